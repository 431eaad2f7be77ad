// Links: a chain of copies of one template impression laid from one body towards another, remade every
// frame from the bodies' positions. Segments have either a fixed length (the count follows the distance
// and the last one is cut to what remains) or a fixed count (they stretch to share the distance). A link
// sits in its layer's link list and is drawn under the layer's impressions.
#include "motor/engine.h"
#include "motor/fisica.h"
#include "motor/video.h"
#include "video/video_interno.h"

#include <cmath>
#include <cstdlib>

static constexpr char VIDEO_LIGACAO_INVALIDA[] = "Ligacao invalida";

_video_ligacao* VIDEO_pegarLigacao(unsigned ligacao) {
    return static_cast<_video_ligacao*>(
        engine_vetorPersistente_pegarPonteiro(ENGINE_MODULO_VIDEO, VIDEO.ligacoes, ligacao));
}

unsigned video_criarLigacao(unsigned entidadeA, unsigned entidadeB, unsigned impressao) {
    if (engine_exigirInicio(ENGINE_MODULO_VIDEO, __func__) != 'S') return 0;
    _video_camada* camada = VIDEO_pegarCamada(VIDEO_CAMADA_INICIAL);
    _video_impressao* modelo = VIDEO_pegarImpressao(impressao);
    if (!camada || !modelo || fisica_existeCorpo(entidadeA) != 'S' || fisica_existeCorpo(entidadeB) != 'S')
        return 0;
    _video_ligacao* l = static_cast<_video_ligacao*>(calloc(1, sizeof(_video_ligacao)));
    if (l) l->segmentos = engine_criarVetorInteiro(ENGINE_MODULO_VIDEO);
    unsigned h = l && l->segmentos
                     ? engine_vetorPersistente_adicionarPonteiro(ENGINE_MODULO_VIDEO, VIDEO.ligacoes, l)
                     : 0;
    if (h && !engine_vetorInteiro_adicionarNumero(ENGINE_MODULO_VIDEO, camada->ligacoes, h)) {
        engine_destruirVetorInteiro(ENGINE_MODULO_VIDEO, l->segmentos);
        engine_vetorPersistente_removerPosicao(ENGINE_MODULO_VIDEO, VIDEO.ligacoes, h);
        return 0;
    }
    if (!h) {
        if (l && l->segmentos) engine_destruirVetorInteiro(ENGINE_MODULO_VIDEO, l->segmentos);
        free(l);
        return 0;
    }
    l->entidadeA = entidadeA;
    l->entidadeB = entidadeB;
    l->forma = VIDEO_LIGACAO_QUANTIDADE_FIXA;
    l->valor = 1;
    l->impressao = impressao;
    l->camada = VIDEO_CAMADA_INICIAL;
    l->posicao = h;
    VIDEO_tomarModelo(modelo);
    return h;
}

// Destroys segments from the last until count remain.
static void VIDEO_encurtar(_video_ligacao* l, unsigned quantidade) {
    for (unsigned n = engine_vetorInteiro_pegarTamanho(ENGINE_MODULO_VIDEO, l->segmentos); n > quantidade;
         n = engine_vetorInteiro_pegarTamanho(ENGINE_MODULO_VIDEO, l->segmentos)) {
        _video_impressao* s = VIDEO_pegarImpressao(
            static_cast<unsigned>(engine_vetorInteiro_pegarNumero(ENGINE_MODULO_VIDEO, l->segmentos, n)));
        if (s) VIDEO_destruirPosse(s);
        // A handle whose impression is gone is dropped too, so the list always shrinks.
        if (engine_vetorInteiro_pegarTamanho(ENGINE_MODULO_VIDEO, l->segmentos) == n)
            engine_vetorInteiro_removerNumero(ENGINE_MODULO_VIDEO, l->segmentos, n);
    }
}

// Copies of the template until count; false when a copy cannot be made.
static bool VIDEO_alongar(_video_ligacao* l, unsigned quantidade) {
    while (engine_vetorInteiro_pegarTamanho(ENGINE_MODULO_VIDEO, l->segmentos) < quantidade) {
        unsigned h = video_copiarImpressao(static_cast<unsigned>(l->impressao));
        if (!h) return false;
        if (!engine_vetorInteiro_adicionarNumero(ENGINE_MODULO_VIDEO, l->segmentos, h)) {
            VIDEO_descartarCopia(h);
            return false;
        }
        VIDEO_pegarImpressao(h)->ligacao = l->posicao;
    }
    return true;
}

const char* video_destruirLigacao(unsigned ligacao) {
    _video_ligacao* l = VIDEO_pegarLigacao(ligacao);
    if (!l) return nullptr;
    VIDEO_encurtar(l, 0);
    engine_destruirVetorInteiro(ENGINE_MODULO_VIDEO, l->segmentos);
    VIDEO_devolverModelo(l->impressao);
    _video_camada* camada = VIDEO_buscarCamada(l->camada);
    if (camada && VIDEO_removerDaLista(camada->ligacoes, ligacao)) VIDEO_descartarSeVazia(camada);
    engine_vetorPersistente_removerPosicao(ENGINE_MODULO_VIDEO, VIDEO.ligacoes, ligacao);
    return nullptr;
}

void VIDEO_ligacao_soltar(_video_impressao* segmento) {
    _video_ligacao* l = VIDEO_pegarLigacao(static_cast<unsigned>(segmento->ligacao));
    segmento->ligacao = 0;
    if (!l) return;
    segmento->camada = l->camada;
    VIDEO_removerDaLista(l->segmentos, segmento->posicao);
}

using VIDEO_Ligacoes = engine_propriedades<_video_ligacao, VIDEO_pegarLigacao, VIDEO_LIGACAO_INVALIDA>;

static const char* VIDEO_ligacao_trocarModelo(_video_ligacao* l, long impressao) {
    _video_impressao* modelo = VIDEO_pegarImpressao(static_cast<unsigned>(impressao));
    if (!modelo) return "Impressao invalida";
    if (static_cast<unsigned long>(impressao) == l->impressao) return nullptr;
    VIDEO_devolverModelo(l->impressao);
    l->impressao = static_cast<unsigned long>(impressao);
    VIDEO_tomarModelo(modelo);
    VIDEO_encurtar(l, 0);
    return nullptr;
}

const char* video_ligacao_mudarImpressao(unsigned ligacao, unsigned impressao) {
    return VIDEO_Ligacoes::mudar<VIDEO_ligacao_trocarModelo>(ligacao, impressao);
}

// Form and value change together: a value means nothing without its form.
const char* video_ligacao_mudarPreenchimento(unsigned ligacao, int forma, unsigned valor) {
    _video_ligacao* l = VIDEO_pegarLigacao(ligacao);
    if (!l) return VIDEO_LIGACAO_INVALIDA;
    if (forma != VIDEO_LIGACAO_COMPRIMENTO_FIXO && forma != VIDEO_LIGACAO_QUANTIDADE_FIXA)
        return "Forma de preenchimento invalida";
    l->forma = forma;
    l->valor = valor;
    return nullptr;
}

unsigned video_ligacao_pegarImpressao(unsigned ligacao) {
    return static_cast<unsigned>(VIDEO_Ligacoes::pegar<&_video_ligacao::impressao>(ligacao));
}

long video_ligacao_pegarFormaPreenchimento(unsigned ligacao) {
    return VIDEO_Ligacoes::pegar<&_video_ligacao::forma>(ligacao);
}

unsigned video_ligacao_pegarValorPreenchimento(unsigned ligacao) {
    return static_cast<unsigned>(VIDEO_Ligacoes::pegar<&_video_ligacao::valor>(ligacao));
}

// ---------------------------------------------------------------------------------------------------
// Drawing
// ---------------------------------------------------------------------------------------------------

// Fixed length: as many steps as reach B along the longer axis, the last cut to what remains. A
// distance that is a whole number of segments leaves nothing to cut, so the last one is drawn whole.
static void VIDEO_tracarComprimento(const _video_ligacao* l, long dx, long dy, float theta,
                                    _video_tracado& t) {
    long L = static_cast<long>(l->valor) * 10;
    t = _video_tracado{};
    if (L <= 0) return;
    t.sx = dx == 0 ? 0 : static_cast<long>(static_cast<float>(L) * std::cos(theta));
    t.sy = dy == 0 ? 0 : static_cast<long>(static_cast<float>(L) * std::sin(theta));
    if (dx < 0) t.sx = -t.sx, t.sy = -t.sy;
    // Rounded up on the absolute values: with a negative step the written form, (s - 1 + d) / s,
    // rounds the wrong way and lays one whole segment past B.
    if (t.sx != 0 && std::labs(t.sx) > std::labs(t.sy))
        t.n = (std::labs(t.sx) - 1 + std::labs(dx)) / std::labs(t.sx);
    else if (t.sy != 0)
        t.n = (std::labs(t.sy) - 1 + std::labs(dy)) / std::labs(t.sy);
    double d = std::floor(std::sqrt(static_cast<double>(dx) * dx + static_cast<double>(dy) * dy));
    t.preenchimento = static_cast<long>(std::fmod(d, static_cast<double>(L)));
}

static void VIDEO_tracarQuantidade(const _video_ligacao* l, long dx, long dy, _video_tracado& t) {
    t = _video_tracado{};
    t.n = l->valor > VIDEO_LIGACAO_SEGMENTOS_MAXIMO ? static_cast<long>(VIDEO_LIGACAO_SEGMENTOS_MAXIMO)
                                                    : static_cast<long>(l->valor);
    if (t.n == 0) return;
    t.sx = dx / t.n;
    t.sy = dy / t.n;
    t.comprimento = static_cast<unsigned>(
        std::floor(std::sqrt(static_cast<double>(t.sx) * t.sx + static_cast<double>(t.sy) * t.sy)));
}

static long VIDEO_lerCorpo(unsigned long entidade, unsigned propriedade) {
    return engine_propriedade_pegarValor(ENGINE_MODULO_FISICA, FISICA_MODELO_CORPO, propriedade,
                                         static_cast<unsigned>(entidade), nullptr);
}

_video_tracado VIDEO_tracarLigacao(const _video_ligacao* l, long dx, long dy) {
    // Bodies at the same point: the chain hangs straight down from A.
    float theta = 1.5707963f;
    if (dx != 0)
        theta = std::atan(static_cast<float>(dy) / static_cast<float>(dx));
    else if (dy < 0)
        theta = 4.712389f;
    _video_tracado t;
    if (l->forma == VIDEO_LIGACAO_COMPRIMENTO_FIXO)
        VIDEO_tracarComprimento(l, dx, dy, theta, t);
    else
        VIDEO_tracarQuantidade(l, dx, dy, t);
    if (t.n > VIDEO_LIGACAO_SEGMENTOS_MAXIMO) t.n = VIDEO_LIGACAO_SEGMENTOS_MAXIMO;
    // Straight up or down in whole degrees: single-precision pi/2 would turn the chain a tenth off.
    double a = dx == 0 ? (dy < 0 ? 270.0 : 90.0) : theta * 57.29577951308232 + (dx < 0 ? 180.0 : 0.0);
    t.rotacao = static_cast<long>(std::floor((a + 90.0) * 10.0)) + 1800;
    return t;
}

const char* VIDEO_desenharLigacao(_video_ligacao* l, unsigned duracao) {
    if (!l) return VIDEO_LIGACAO_INVALIDA;
    if (fisica_existeCorpo(static_cast<unsigned>(l->entidadeA)) != 'S' ||
        fisica_existeCorpo(static_cast<unsigned>(l->entidadeB)) != 'S')
        return "Entidades da ligacao invalidas";
    if (!VIDEO_pegarImpressao(static_cast<unsigned>(l->impressao)))
        return "Impressao base de ligacao invalida";
    long xa = VIDEO_lerCorpo(l->entidadeA, FISICA_CORPO_X), ya = VIDEO_lerCorpo(l->entidadeA, FISICA_CORPO_Y);
    _video_tracado t = VIDEO_tracarLigacao(l, VIDEO_lerCorpo(l->entidadeB, FISICA_CORPO_X) - xa,
                                           VIDEO_lerCorpo(l->entidadeB, FISICA_CORPO_Y) - ya);
    VIDEO_encurtar(l, static_cast<unsigned>(t.n));
    if (!VIDEO_alongar(l, static_cast<unsigned>(t.n)))
        t.n = engine_vetorInteiro_pegarTamanho(ENGINE_MODULO_VIDEO, l->segmentos);
    for (long k = 1; k <= t.n; k++) {
        _video_impressao* s = VIDEO_pegarImpressao(static_cast<unsigned>(
            engine_vetorInteiro_pegarNumero(ENGINE_MODULO_VIDEO, l->segmentos, static_cast<unsigned>(k))));
        if (!s) continue;
        bool ultimo = k == t.n;
        VIDEO_desenharPosse(s, xa + (k - 1) * t.sx, ya + (k - 1) * t.sy,
                            static_cast<int>(ultimo ? t.rotacao % 3600 : t.rotacao), 1000, 1000,
                            t.comprimento, ultimo ? t.preenchimento : 0, duracao);
    }
    return nullptr;
}
