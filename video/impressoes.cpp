// Layers and impressions: the record every drawable shares, the numbered layers that order them, the
// shared properties (entity, layer, position, size, rotation, colour, transparency), copies,
// destruction and the configuration functions of impressions.
#include "motor/engine.h"
#include "motor/fisica.h"
#include "motor/video.h"
#include "video/video_interno.h"

#include <cstdlib>
#include <cstring>

// Declared as a character array rather than a pointer, unlike the layer message below, because it
// is passed as a template argument to engine_propriedades further down as well as returned by
// video_destruirImpressao.
static constexpr char VIDEO_IMPRESSAO_INVALIDA[] = "Impressao invalida";
static const char* const VIDEO_CAMADA_INVALIDA = "Camada invalida";

// Callers treat a null result as a handle that names no impression; every public entry point below
// checks it before touching the record.
_video_impressao* VIDEO_pegarImpressao(unsigned impressao) {
    return static_cast<_video_impressao*>(
        engine_vetorPersistente_pegarPonteiro(ENGINE_MODULO_VIDEO, VIDEO.impressoes, impressao));
}

// ---------------------------------------------------------------------------------------------------
// Layers
// ---------------------------------------------------------------------------------------------------

_video_camada* VIDEO_pegarCamada(unsigned long numero) {
    // Layers are numbered 0 to VIDEO_CAMADA_MAXIMA and kept at position numero + 1 of the pointer
    // vector, whose positions start at 1: layer 0 sits at position 1, layer 5 at position 6.
    if (numero > VIDEO_CAMADA_MAXIMA) return nullptr;
    unsigned posicao = static_cast<unsigned>(numero) + 1;
    _video_camada* camada = static_cast<_video_camada*>(
        engine_vetorPonteiro_pegarPonteiro(ENGINE_MODULO_VIDEO, VIDEO.camadas, posicao));
    // An existing layer is returned as it is; otherwise it is made on demand, so asking for a
    // layer can allocate.
    if (camada) return camada;
    // Made whole or not at all: a layer without its lists could never hold anything.
    camada = static_cast<_video_camada*>(calloc(1, sizeof(_video_camada)));
    if (camada) camada->impressoes = engine_criarVetorInteiro(ENGINE_MODULO_VIDEO);
    if (camada && camada->impressoes) camada->ligacoes = engine_criarVetorInteiro(ENGINE_MODULO_VIDEO);
    // A nonzero result from placing the layer at its position counts as failure, and everything
    // made so far (either list, the record) is undone before returning null.
    if (!camada || !camada->ligacoes ||
        engine_vetorPonteiro_adicionarPonteiroEm(ENGINE_MODULO_VIDEO, VIDEO.camadas, camada, posicao)) {
        if (camada && camada->impressoes)
            engine_destruirVetorInteiro(ENGINE_MODULO_VIDEO, camada->impressoes);
        if (camada && camada->ligacoes) engine_destruirVetorInteiro(ENGINE_MODULO_VIDEO, camada->ligacoes);
        free(camada);
        return nullptr;
    }
    // The number is kept so that VIDEO_descartarSeVazia can find the layer's position again from
    // the record alone.
    camada->numero = numero;
    return camada;
}

// Unlike VIDEO_pegarCamada this never creates a layer, so it is the one to use when removing from
// a layer that may not exist.
_video_camada* VIDEO_buscarCamada(unsigned long numero) {
    if (numero > VIDEO_CAMADA_MAXIMA) return nullptr;
    return static_cast<_video_camada*>(engine_vetorPonteiro_pegarPonteiro(ENGINE_MODULO_VIDEO, VIDEO.camadas,
                                                                          static_cast<unsigned>(numero) + 1));
}

// Searches from the end and stops at the first match, so a handle listed twice loses only its
// later entry; with an empty list the loop starts at 0 and does not run.
bool VIDEO_removerDaLista(unsigned lista, unsigned long h) {
    for (unsigned i = engine_vetorInteiro_pegarTamanho(ENGINE_MODULO_VIDEO, lista); i >= 1; i--) {
        if (static_cast<unsigned long>(engine_vetorInteiro_pegarNumero(ENGINE_MODULO_VIDEO, lista, i)) == h) {
            engine_vetorInteiro_removerNumero(ENGINE_MODULO_VIDEO, lista, i);
            return true;
        }
    }
    return false;
}

// A layer goes only when both its impressions and its links are gone; after this call the caller
// must not use the layer's lists again.
void VIDEO_descartarSeVazia(_video_camada* camada) {
    if (engine_vetorInteiro_pegarTamanho(ENGINE_MODULO_VIDEO, camada->impressoes) == 0 &&
        engine_vetorInteiro_pegarTamanho(ENGINE_MODULO_VIDEO, camada->ligacoes) == 0) {
        engine_destruirVetorInteiro(ENGINE_MODULO_VIDEO, camada->impressoes);
        engine_destruirVetorInteiro(ENGINE_MODULO_VIDEO, camada->ligacoes);
        engine_vetorPonteiro_limparPonteiro(ENGINE_MODULO_VIDEO, VIDEO.camadas,
                                            static_cast<unsigned>(camada->numero) + 1);
    }
}

// Takes h out of the layer, which goes away when that leaves it empty.
static bool VIDEO_retirarDaCamada(_video_camada* camada, unsigned long h) {
    // False when the layer does not exist or h is not in its list, which
    // VIDEO_impressao_trocarCamada uses to tell a listed impression from an unlisted one.
    if (!camada || !VIDEO_removerDaLista(camada->impressoes, h)) return false;
    VIDEO_descartarSeVazia(camada);
    return true;
}

// The layer is fetched before the record is reset, so a failure to get it leaves the impression
// untouched.
const char* VIDEO_construirImpressao(_video_impressao* impressao, int tipo, unsigned posicao) {
    _video_camada* camada = VIDEO_pegarCamada(VIDEO_CAMADA_INICIAL);
    if (!camada) return VIDEO_CAMADA_INVALIDA;
    *impressao = _video_impressao{};
    impressao->camada = VIDEO_CAMADA_INICIAL;
    // Channels are in thousandths (drawing scales them by 255 / 1000), so 1000 each makes a new
    // impression white, with transparency 0.
    impressao->vermelho = impressao->verde = impressao->azul = 1000;
    impressao->tipo = tipo;
    impressao->posicao = posicao;
    // An impression in no list would never be drawn: refused like a layer that cannot be had, and a
    // layer made for it alone goes again.
    if (!engine_vetorInteiro_adicionarNumero(ENGINE_MODULO_VIDEO, camada->impressoes, posicao)) {
        VIDEO_descartarSeVazia(camada);
        return VIDEO_CAMADA_INVALIDA;
    }
    return nullptr;
}

// ---------------------------------------------------------------------------------------------------
// Drawing
// ---------------------------------------------------------------------------------------------------

const char* VIDEO_desenharImpressao(_video_impressao* impressao, long x, long y, int rotacao, int escalaX,
                                    int escalaY, unsigned comprimento, long preenchimento, unsigned duracao) {
    // Types not listed draw nothing and report no error.
    switch (impressao->tipo) {
    case VIDEO_TIPO_ANIMACAO:
        // Brings a binding on the texture up to date before the drawing reads the record.
        engine_propriedade_pegarValor(ENGINE_MODULO_VIDEO, VIDEO_MODELO_IMPRESSAO, VIDEO_ANIMACAO_TEXTURA,
                                      static_cast<unsigned>(impressao->posicao), nullptr);
        // The same fill value reaches each kind differently: as a float for animations, as an
        // unsigned cut for texts, and unchanged for particles.
        return VIDEO_desenharAnimacao(impressao, static_cast<_video_animacao*>(impressao->registro), x, y,
                                      rotacao, escalaX, escalaY, comprimento,
                                      static_cast<float>(preenchimento));
    case VIDEO_TIPO_ESCRITURA:
        return VIDEO_desenharEscritura(impressao, static_cast<_video_escritura*>(impressao->registro), x, y,
                                       rotacao, escalaX, escalaY, comprimento,
                                       static_cast<unsigned>(preenchimento));
    case VIDEO_TIPO_PARTICULAS:
        return VIDEO_desenharParticulas(impressao, static_cast<_video_particulas*>(impressao->registro), x, y,
                                        rotacao, escalaX, escalaY, comprimento, preenchimento, duracao);
    default:
        return nullptr;
    }
}

// Animations and texts that follow an entity (handles from 2; 1 is the mouse pointer's body) belong to
// the world and are seen through the cameras; everything else is drawn on the logical screen.
static bool VIDEO_noMundo(const _video_impressao* impressao) {
    // Entity 0 follows nothing and entity 1 is the pointer, so only handles of 2 and above count;
    // particles and anything else stay on the screen even when following.
    return impressao->entidade > 1 &&
           (impressao->tipo == VIDEO_TIPO_ANIMACAO || impressao->tipo == VIDEO_TIPO_ESCRITURA);
}

void VIDEO_desenharPosse(_video_impressao* impressao, long x, long y, int rotacao, int escalaX, int escalaY,
                         unsigned comprimento, long preenchimento, unsigned duracao) {
    // With no views, or for a screen impression, it is drawn once with whatever view is current;
    // otherwise once through each view, after which the default view is restored for later screen
    // drawing.
    unsigned visoes = VIDEO_pegarQuantidadeVisoes();
    if (visoes == 0 || !VIDEO_noMundo(impressao)) {
        VIDEO_desenharImpressao(impressao, x, y, rotacao, escalaX, escalaY, comprimento, preenchimento,
                                duracao);
        return;
    }
    for (unsigned v = 1; v <= visoes; v++) {
        _video_visao* visao = VIDEO_pegarVisao(v);
        // A view number without a view is skipped rather than ending the loop.
        if (!visao) continue;
        VIDEO.janela->setView(*visao->visao);
        VIDEO_desenharImpressao(impressao, x, y, rotacao, escalaX, escalaY, comprimento, preenchimento,
                                duracao);
    }
    VIDEO_usarVisaoPadrao();
}

// A destroyed system stays until its last particle is gone; the frame that finds it empty removes it.
static bool VIDEO_terminado(const _video_impressao* impressao) {
    // Only particle systems ever finish on their own; every other type stays until destroyed.
    if (impressao->tipo != VIDEO_TIPO_PARTICULAS) return false;
    const _video_particulas* p = static_cast<const _video_particulas*>(impressao->registro);
    return p->finalizando == 'S' &&
           engine_vetorPonteiro_pegarTamanho(ENGINE_MODULO_VIDEO, p->particulas) == 0;
}

static void VIDEO_desenharLigacoes(_video_camada* camada, unsigned duracao) {
    // Links are drawn in list order; a handle whose link is gone is skipped.
    unsigned lista = camada->ligacoes;
    for (unsigned i = 1; i <= engine_vetorInteiro_pegarTamanho(ENGINE_MODULO_VIDEO, lista); i++) {
        _video_ligacao* ligacao = VIDEO_pegarLigacao(
            static_cast<unsigned>(engine_vetorInteiro_pegarNumero(ENGINE_MODULO_VIDEO, lista, i)));
        if (ligacao) VIDEO_desenharLigacao(ligacao, duracao);
    }
}

// Without an entity the anchor is the identity: origin, no rotation and scale 1000 thousandths on
// both axes; the array must hold five values.
void VIDEO_lerAncora(const _video_impressao* impressao, long* ancora) {
    ancora[0] = ancora[1] = ancora[2] = 0;
    ancora[3] = ancora[4] = 1000;
    if (impressao->entidade == 0) return;
    // The entity handle is its body's handle in the physics module.
    unsigned corpo = static_cast<unsigned>(impressao->entidade);
    const unsigned propriedades[] = {FISICA_CORPO_X, FISICA_CORPO_Y, FISICA_CORPO_ROTACAO,
                                     FISICA_CORPO_ESCALA_X, FISICA_CORPO_ESCALA_Y};
    // The order of reads fixes the array layout callers rely on: x, y, rotation, scale X, scale Y.
    for (int i = 0; i < 5; i++)
        ancora[i] = engine_propriedade_pegarValor(ENGINE_MODULO_FISICA, FISICA_MODELO_CORPO, propriedades[i],
                                                  corpo, nullptr);
}

// Free-standing animations join the batch; anything else draws the batch first, so that the order of
// the layer is kept.
static void VIDEO_desenharNaCamada(_video_impressao* impressao, unsigned duracao) {
    // Animations only queue here; the batch is drawn when something else comes, when the view
    // changes or when the layer ends.
    if (impressao->tipo == VIDEO_TIPO_ANIMACAO) {
        VIDEO_loteAdicionarAnimacao(impressao);
        return;
    }
    VIDEO_loteDesenhar();
    long a[5];
    VIDEO_lerAncora(impressao, a);
    // Length 0 makes a text keep its natural height and fill 0 means no cut, so impressions drawn
    // on their own in a layer are never stretched or cut.
    VIDEO_desenharImpressao(impressao, a[0], a[1], static_cast<int>(a[2]), static_cast<int>(a[3]),
                            static_cast<int>(a[4]), 0, 0, duracao);
}

void VIDEO_desenharCamada(_video_camada* camada, unsigned duracao) {
    VIDEO_logar("Imprimindo camada", static_cast<int>(camada->numero));
    // The layer's links first, under its impressions.
    VIDEO_desenharLigacoes(camada, duracao);
    unsigned lista = camada->impressoes;
    // Kept apart because destroying a finished system can empty and discard the layer, after which
    // its record must not be read.
    unsigned long numero = camada->numero;
    unsigned visoes = VIDEO_pegarQuantidadeVisoes();
    // Reread the size each time: a drawing may remove impressions from the list (and the layer).
    for (unsigned i = 1; i <= engine_vetorInteiro_pegarTamanho(ENGINE_MODULO_VIDEO, lista);) {
        _video_impressao* impressao = VIDEO_pegarImpressao(
            static_cast<unsigned>(engine_vetorInteiro_pegarNumero(ENGINE_MODULO_VIDEO, lista, i)));
        if (!impressao) {
            i++;
            continue;
        }
        if (VIDEO_terminado(impressao)) {
            // Leaves the list (and maybe the layer with it): the same position now holds the next one.
            video_destruirImpressao(static_cast<unsigned>(impressao->posicao));
            continue;
        }
        if (visoes == 0 || !VIDEO_noMundo(impressao)) {
            VIDEO_desenharNaCamada(impressao, duracao);
            i++;
            continue;
        }
        // A run of world impressions is drawn through each view in turn, one change of view per view
        // rather than per impression. Views never overlap in the window, so the picture is the one that
        // drawing each impression through every view would give.
        unsigned fim = i + 1;
        for (; fim <= engine_vetorInteiro_pegarTamanho(ENGINE_MODULO_VIDEO, lista); fim++) {
            _video_impressao* seguinte = VIDEO_pegarImpressao(
                static_cast<unsigned>(engine_vetorInteiro_pegarNumero(ENGINE_MODULO_VIDEO, lista, fim)));
            if (seguinte && !VIDEO_noMundo(seguinte)) break;
        }
        // Queued screen animations must be drawn before the view changes, or they would be drawn
        // through the first camera.
        VIDEO_loteDesenhar();
        for (unsigned v = 1; v <= visoes; v++) {
            _video_visao* visao = VIDEO_pegarVisao(v);
            if (!visao) continue;
            VIDEO.janela->setView(*visao->visao);
            for (unsigned k = i; k < fim; k++) {
                _video_impressao* mundo = VIDEO_pegarImpressao(
                    static_cast<unsigned>(engine_vetorInteiro_pegarNumero(ENGINE_MODULO_VIDEO, lista, k)));
                if (mundo) VIDEO_desenharNaCamada(mundo, duracao);
            }
            // Flushed once per view, so the animations of the run queued under this view are drawn
            // through it before the next view is set.
            VIDEO_loteDesenhar();
        }
        VIDEO_usarVisaoPadrao();
        // The run's end is the next index to look at, skipping the impressions just drawn through
        // the views.
        i = fim;
    }
    // Draws animations still queued at the end of the layer, so none carry over into the next
    // layer.
    VIDEO_loteDesenhar();
    VIDEO_logar("Camada impressa", static_cast<int>(numero));
}

// ---------------------------------------------------------------------------------------------------
// Shared properties
// ---------------------------------------------------------------------------------------------------

using VIDEO_Impressoes =
    engine_propriedades<_video_impressao, VIDEO_pegarImpressao, VIDEO_IMPRESSAO_INVALIDA>;

static const char* VIDEO_impressao_seguir(_video_impressao* i, long entidade) {
    // Stored as given, so a negative value is kept as a large unsigned number; a particle system
    // is told the entity only when it is positive, and 0 otherwise.
    i->entidade = static_cast<unsigned long>(entidade);
    if (i->tipo == VIDEO_TIPO_PARTICULAS)
        VIDEO_particulas_referenciar(static_cast<_video_particulas*>(i->registro),
                                     entidade > 0 ? i->entidade : 0);
    return nullptr;
}

// Impressions that are in no list (particles, segments, templates) only take the number.
static const char* VIDEO_impressao_trocarCamada(_video_impressao* i, unsigned h, long numero) {
    // Numbers outside 0 to VIDEO_CAMADA_MAXIMA are refused before anything changes.
    if (numero < 0 || numero > VIDEO_CAMADA_MAXIMA) return VIDEO_CAMADA_INVALIDA;
    // A listed impression is appended to its new layer's list and so drawn after those already
    // there; moving to its own layer therefore brings it to the top.
    if (VIDEO_retirarDaCamada(VIDEO_buscarCamada(i->camada), h)) {
        i->camada = static_cast<unsigned long>(numero);
        _video_camada* nova = VIDEO_pegarCamada(i->camada);
        if (nova) engine_vetorInteiro_adicionarNumero(ENGINE_MODULO_VIDEO, nova->impressoes, h);
        return nullptr;
    }
    i->camada = static_cast<unsigned long>(numero);
    return nullptr;
}

const char* VIDEO_impressao_mudarCamada(unsigned h, long numero) {
    // The handle is resolved to its record before VIDEO_impressao_trocarCamada runs, so the handle
    // and record reach it together.
    return VIDEO_Impressoes::mudar<VIDEO_impressao_trocarCamada>(h, numero);
}

// ---------------------------------------------------------------------------------------------------
// Colour as text: three pairs of hexadecimal digits, red, green, blue
// ---------------------------------------------------------------------------------------------------

// Only '0'-'9' and upper-case 'A'-'F' count; anything else reads as 0.
int VIDEO_valorHex(char digito) {
    // Lower-case digits read as 0, so "ff" gives channel 0, not 255.
    if (digito >= '0' && digito <= '9') return digito - '0';
    if (digito >= 'A' && digito <= 'F') return digito - 'A' + 10;
    return 0;
}

char VIDEO_charHex(int digito) {
    // For 0 to 15 this is the inverse of VIDEO_valorHex: 11 gives 'B'.
    return static_cast<char>(digito < 10 ? digito + '0' : digito - 10 + 'A');
}

// The caller frees the three-byte text; for 0 to 255 it is exactly two digits, values up to 15
// getting a leading '0': 200 gives 200 / 16 = 12 and 200 % 16 = 8, "C8".
char* VIDEO_codigoHex(int valor) {
    char* texto = static_cast<char*>(malloc(3));
    if (!texto) return nullptr;
    texto[0] = valor <= 15 ? '0' : VIDEO_charHex(valor / 16);
    texto[1] = VIDEO_charHex(valor % 16);
    texto[2] = '\0';
    return texto;
}

// Six digits and the terminator; the first byte is cleared so strcat starts from an empty text.
// Red 255, green 128, blue 0 give "FF8000", which the caller frees.
char* VIDEO_codigoCor(int vermelho, int verde, int azul) {
    char* texto = static_cast<char*>(malloc(7));
    if (!texto) return nullptr;
    texto[0] = '\0';
    for (int canal : {vermelho, verde, azul}) {
        char* par = VIDEO_codigoHex(canal);
        if (!par) {
            free(texto);
            return nullptr;
        }
        strcat(texto, par);
        free(par);
    }
    return texto;
}

static long VIDEO_lerCanal(const char* texto) {
    // Two digits in thousandths: "FF" gives 255 * 1000 / 255 = 1000, "80" gives 128 * 1000 / 255 =
    // 501.
    return (VIDEO_valorHex(texto[0]) * 16 + VIDEO_valorHex(texto[1])) * 1000L / 255;
}

// Channels are set one by one, so a short text changes the leading ones and reports the shortfall.
static const char* VIDEO_impressao_mudarCor(_video_impressao* i, long valor) {
    // The property value carries a pointer to the caller's text, which is only read.
    const char* texto = reinterpret_cast<const char*>(valor);
    // A null text is treated like an empty one and refused by the first length check.
    size_t tamanho = texto ? strlen(texto) : 0;
    if (tamanho < 2) return "Texto usado como cor com menos de 2 caracteres";
    i->vermelho = VIDEO_lerCanal(texto);
    if (tamanho < 4) return "Texto usado como cor com menos de 4 caracteres";
    i->verde = VIDEO_lerCanal(texto + 2);
    if (tamanho < 6) return "Texto usado como cor com menos de 6 caracteres";
    i->azul = VIDEO_lerCanal(texto + 4);
    return nullptr;
}

// A new text owned by the caller.
static long VIDEO_impressao_pegarCor(_video_impressao* i) {
    // Thousandths back to 0 to 255, truncating: after "80" is set the channel holds 501, and 501 *
    // 255 / 1000 = 127, so reading the colour back gives "7F".
    return reinterpret_cast<long>(VIDEO_codigoCor(static_cast<int>(i->vermelho * 255 / 1000),
                                                  static_cast<int>(i->verde * 255 / 1000),
                                                  static_cast<int>(i->azul * 255 / 1000)));
}

// ---------------------------------------------------------------------------------------------------
// Copy and destruction
// ---------------------------------------------------------------------------------------------------

unsigned video_copiarImpressao(unsigned impressao) {
    // Nothing can be copied before the module has started.
    if (engine_exigirInicio(ENGINE_MODULO_VIDEO, __func__) != 'S') return 0;
    _video_impressao* origem = VIDEO_pegarImpressao(impressao);
    if (!origem) return 0;
    _video_impressao* copia = static_cast<_video_impressao*>(calloc(1, sizeof(_video_impressao)));
    if (!copia) return 0;
    // The handle is taken first so that the copy can record its own position before its type
    // record is made.
    unsigned h = engine_vetorPersistente_adicionarPonteiro(ENGINE_MODULO_VIDEO, VIDEO.impressoes, copia);
    if (!h) {
        free(copia);
        return 0;
    }
    *copia = *origem;
    // The copy belongs to no link or system and is used by none, whatever the source's state; no
    // layer list receives it here, so its layer number stands without its being listed.
    copia->sistema = 0;
    copia->ligacao = 0;
    copia->usos = 0;
    copia->posicao = h;
    copia->registro = nullptr;
    // The animation record is copied field by field; when that allocation fails registro stays
    // null and the copy is abandoned below.
    if (origem->tipo == VIDEO_TIPO_ANIMACAO) {
        _video_animacao* animacao = static_cast<_video_animacao*>(malloc(sizeof(_video_animacao)));
        if (animacao) {
            *animacao = *static_cast<_video_animacao*>(origem->registro);
            // What the original worked out was for its own handle.
            animacao->montagem = _video_montagem{};
        }
        copia->registro = animacao;
    } else if (origem->tipo == VIDEO_TIPO_ESCRITURA) {
        copia->registro = VIDEO_copiarEscritura(static_cast<_video_escritura*>(origem->registro));
    } else if (origem->tipo == VIDEO_TIPO_PARTICULAS) {
        copia->registro = VIDEO_copiarParticulas(static_cast<_video_particulas*>(origem->registro), copia);
    }
    // A failed record copy, or a type with no record copy, gives up the reserved handle and
    // returns 0.
    if (!copia->registro) {
        engine_vetorPersistente_removerPosicao(ENGINE_MODULO_VIDEO, VIDEO.impressoes, h);
        return 0;
    }
    return h;
}

// A system freed from its owner stands in its layer again; a system destroyed for the first time only
// stops emitting and stays until its particles are gone. True when the impression must stay.
static bool VIDEO_adiarSistema(_video_impressao* i, bool solto) {
    // Only particle systems can be kept back; any other type is always destroyed at once.
    if (i->tipo != VIDEO_TIPO_PARTICULAS) return false;
    if (solto) {
        // A released system is listed in its layer again, so its remaining particles keep being
        // drawn and VIDEO_desenharCamada can find it empty and remove it.
        _video_camada* camada = VIDEO_pegarCamada(i->camada);
        if (camada) engine_vetorInteiro_adicionarNumero(ENGINE_MODULO_VIDEO, camada->impressoes, i->posicao);
    }
    _video_particulas* p = static_cast<_video_particulas*>(i->registro);
    // A system already finishing is destroyed for real on this second request.
    if (p->finalizando == 'S') return false;
    p->finalizando = 'S';
    // Frequency 0 stops new particles while the ones alive run out.
    p->frequencia = 0;
    return true;
}

const char* video_destruirImpressao(unsigned impressao) {
    _video_impressao* i = VIDEO_pegarImpressao(impressao);
    if (!i) return VIDEO_IMPRESSAO_INVALIDA;
    // Refused while links or systems use it as a template; VIDEO_devolverModelo lowers the count.
    if (i->usos > 0) return "Proibido destruir impressoes usadas em ligacoes ou particulas";
    // Whether it belonged to a link or a system is noted before it is released from its owner.
    bool solto = i->ligacao != 0 || i->sistema != 0;
    if (i->ligacao != 0)
        VIDEO_ligacao_soltar(i);
    else if (i->sistema != 0)
        VIDEO_particulas_soltar(i);
    // Kept back: success is reported while the impression stays until its particles are gone.
    if (VIDEO_adiarSistema(i, solto)) return nullptr;
    // The handle goes to the next impression made: nothing driving or bound to this one may follow it.
    engine_esquecerPosicao(ENGINE_MODULO_VIDEO, VIDEO_MODELO_IMPRESSAO, impressao);
    // An impression in no list (a copy, a template, a segment) makes this a harmless no-op.
    VIDEO_retirarDaCamada(VIDEO_buscarCamada(i->camada), impressao);
    if (i->tipo == VIDEO_TIPO_ANIMACAO) VIDEO_liberarAnimacao(static_cast<_video_animacao*>(i->registro));
    if (i->tipo == VIDEO_TIPO_ESCRITURA) VIDEO_liberarEscritura(static_cast<_video_escritura*>(i->registro));
    if (i->tipo == VIDEO_TIPO_PARTICULAS)
        VIDEO_liberarParticulas(static_cast<_video_particulas*>(i->registro));
    // The type's own parts are released first; the record itself is freed the same way for every
    // type.
    free(i->registro);
    // The handle is given up last, after everything reached through it is gone.
    engine_vetorPersistente_removerPosicao(ENGINE_MODULO_VIDEO, VIDEO.impressoes, impressao);
    return nullptr;
}

void VIDEO_tomarModelo(_video_impressao* modelo) {
    // The first use takes the template out of its layer so it is no longer drawn on its own; later
    // uses only count.
    if (modelo->usos == 0) VIDEO_retirarDaCamada(VIDEO_buscarCamada(modelo->camada), modelo->posicao);
    modelo->usos++;
}

void VIDEO_devolverModelo(unsigned long modelo) {
    // The handle may already be gone; the count never goes below zero, and reaching zero does not
    // put the template back in a layer.
    _video_impressao* i = VIDEO_pegarImpressao(static_cast<unsigned>(modelo));
    if (i && i->usos > 0) i->usos--;
}

void VIDEO_destruirPosse(_video_impressao* impressao) {
    // A null result means the impression was destroyed; on a refusal, such as one still in use, it
    // is at least released from its link or system.
    if (!video_destruirImpressao(static_cast<unsigned>(impressao->posicao))) return;
    if (impressao->ligacao != 0)
        VIDEO_ligacao_soltar(impressao);
    else if (impressao->sistema != 0)
        VIDEO_particulas_soltar(impressao);
}

void VIDEO_descartarCopia(unsigned h) {
    _video_impressao* i = VIDEO_pegarImpressao(h);
    // Marking the system as finishing first makes VIDEO_adiarSistema destroy it at once instead of
    // letting its particles run out.
    if (i && i->tipo == VIDEO_TIPO_PARTICULAS)
        static_cast<_video_particulas*>(i->registro)->finalizando = 'S';
    video_destruirImpressao(h);
}

// Fits the property table's setter signature; the value is ignored.
const char* VIDEO_impressao_destruirImpressao(unsigned h, long) {
    return video_destruirImpressao(h);
}

// The simple attributes only store their value: an animation draws from its picture's shared GPU
// texture and applies position, size, rotation and colour at drawing time.
const char* VIDEO_registrarPropriedadesImpressao() {
    using I = _video_impressao;
    using P = VIDEO_Impressoes;
    const _engine_registroPropriedade propriedades[] = {
        P::propriedade<&I::entidade, VIDEO_impressao_seguir>(VIDEO_IMPRESSAO_ENTIDADE, "entidade"),
        P::propriedade<&I::camada, VIDEO_impressao_trocarCamada>(VIDEO_IMPRESSAO_CAMADA, "camada"),
        P::propriedade<&I::x>(VIDEO_IMPRESSAO_X, "x"),
        P::propriedade<&I::y>(VIDEO_IMPRESSAO_Y, "y"),
        P::propriedade<&I::largura>(VIDEO_IMPRESSAO_LARGURA, "largura"),
        P::propriedade<&I::altura>(VIDEO_IMPRESSAO_ALTURA, "altura"),
        P::propriedade<&I::rotacao>(VIDEO_IMPRESSAO_ROTACAO, "rotacao"),
        P::propriedade<VIDEO_impressao_pegarCor, VIDEO_impressao_mudarCor>(VIDEO_IMPRESSAO_COR, "cor"),
        P::propriedade<&I::vermelho>(VIDEO_IMPRESSAO_VERMELHO, "vermelho"),
        P::propriedade<&I::verde>(VIDEO_IMPRESSAO_VERDE, "verde"),
        P::propriedade<&I::azul>(VIDEO_IMPRESSAO_AZUL, "azul"),
        P::propriedade<&I::transparencia>(VIDEO_IMPRESSAO_TRANSPARENCIA, "transparencia"),
        P::propriedade<VIDEO_pegar, VIDEO_impressao_destruirImpressao>(VIDEO_IMPRESSAO_DESTRUIR, "destruir"),
    };
    // The shared table comes first, then animation, text and particle properties; the first error
    // stops the rest and is returned.
    const char* erro = engine_registrarTabela(ENGINE_MODULO_VIDEO, VIDEO_MODELO_IMPRESSAO, propriedades);
    if (!erro) erro = VIDEO_registrarPropriedadesAnimacao();
    if (!erro) erro = VIDEO_registrarPropriedadesEscritura();
    if (!erro) erro = VIDEO_registrarPropriedadesParticulas();
    return erro;
}

// ---------------------------------------------------------------------------------------------------
// Configurations of impressions
// ---------------------------------------------------------------------------------------------------

using VIDEO_Configuracoes = engine_configuracoes<ENGINE_MODULO_VIDEO, VIDEO_MODELO_IMPRESSAO>;

unsigned video_configurarImpressao() {
    if (engine_exigirInicio(ENGINE_MODULO_VIDEO, __func__) != 'S') return 0;
    // A configuration is only created here; points and values are added with the functions below
    // and it is applied separately.
    return VIDEO_Configuracoes::criar();
}

unsigned video_aplicarConfiguracaoImpressao(unsigned config, unsigned impressao) {
    // An impression handle that names nothing gives 0 before the configuration is consulted; the
    // current video time is passed as the time it is applied at.
    if (!VIDEO_pegarImpressao(impressao)) return 0;
    return VIDEO_Configuracoes::aplicar(config, impressao, static_cast<unsigned long>(VIDEO.tempoVideo));
}

const char* video_cancelarConfiguracaoImpressao(unsigned aplicada) {
    return VIDEO_Configuracoes::cancelar(aplicada);
}

unsigned video_configuracao_impressao_criarPonto(unsigned config, unsigned destino, long acao) {
    if (engine_exigirInicio(ENGINE_MODULO_VIDEO, __func__) != 'S') return 0;
    return VIDEO_Configuracoes::criarPonto(config, destino, acao);
}

const char* video_configuracao_impressao_passarTempo(unsigned config, long tempo) {
    return VIDEO_Configuracoes::passarTempo(config, tempo);
}

const char* video_configuracao_animacao_mudarQuadroX(unsigned c, long v) {
    // The numeric properties (frame, size, layer, position, rotation, channels, transparency) are
    // set through continua; handles, flags, the colour text and the destroy action go through
    // discreta below.
    return VIDEO_Configuracoes::continua(c, VIDEO_ANIMACAO_QUADRO_X, v);
}
const char* video_configuracao_animacao_mudarQuadroY(unsigned c, long v) {
    return VIDEO_Configuracoes::continua(c, VIDEO_ANIMACAO_QUADRO_Y, v);
}
const char* video_configuracao_escritura_mudarTamanho(unsigned c, long v) {
    return VIDEO_Configuracoes::continua(c, VIDEO_ESCRITURA_TAMANHO, v);
}
const char* video_configuracao_impressao_mudarCamada(unsigned c, long v) {
    return VIDEO_Configuracoes::continua(c, VIDEO_IMPRESSAO_CAMADA, v);
}
const char* video_configuracao_impressao_mudarX(unsigned c, long v) {
    return VIDEO_Configuracoes::continua(c, VIDEO_IMPRESSAO_X, v);
}
const char* video_configuracao_impressao_mudarY(unsigned c, long v) {
    return VIDEO_Configuracoes::continua(c, VIDEO_IMPRESSAO_Y, v);
}
const char* video_configuracao_impressao_mudarRotacao(unsigned c, long v) {
    return VIDEO_Configuracoes::continua(c, VIDEO_IMPRESSAO_ROTACAO, v);
}
const char* video_configuracao_impressao_mudarVermelho(unsigned c, long v) {
    return VIDEO_Configuracoes::continua(c, VIDEO_IMPRESSAO_VERMELHO, v);
}
const char* video_configuracao_impressao_mudarVerde(unsigned c, long v) {
    return VIDEO_Configuracoes::continua(c, VIDEO_IMPRESSAO_VERDE, v);
}
const char* video_configuracao_impressao_mudarAzul(unsigned c, long v) {
    return VIDEO_Configuracoes::continua(c, VIDEO_IMPRESSAO_AZUL, v);
}
const char* video_configuracao_impressao_mudarTransparencia(unsigned c, long v) {
    return VIDEO_Configuracoes::continua(c, VIDEO_IMPRESSAO_TRANSPARENCIA, v);
}

const char* video_configuracao_animacao_mudarTextura(unsigned c, unsigned v) {
    return VIDEO_Configuracoes::discreta(c, VIDEO_ANIMACAO_TEXTURA, v);
}
const char* video_configuracao_escritura_mudarFonte(unsigned c, unsigned v) {
    return VIDEO_Configuracoes::discreta(c, VIDEO_ESCRITURA_FONTE, v);
}
const char* video_configuracao_escritura_mudarNegrito(unsigned c, char v) {
    return VIDEO_Configuracoes::discreta(c, VIDEO_ESCRITURA_NEGRITO, v);
}
const char* video_configuracao_escritura_mudarItalico(unsigned c, char v) {
    return VIDEO_Configuracoes::discreta(c, VIDEO_ESCRITURA_ITALICO, v);
}
const char* video_configuracao_escritura_mudarSublinhado(unsigned c, char v) {
    return VIDEO_Configuracoes::discreta(c, VIDEO_ESCRITURA_SUBLINHADO, v);
}
const char* video_configuracao_particulas_mudarImpressao(unsigned c, unsigned v) {
    return VIDEO_Configuracoes::discreta(c, VIDEO_PARTICULAS_IMPRESSAO, v);
}
const char* video_configuracao_particulas_adicionarConfiguracao(unsigned c, unsigned v) {
    return VIDEO_Configuracoes::discreta(c, VIDEO_PARTICULAS_ADICIONAR_CONFIGURACAO, v);
}
const char* video_configuracao_particulas_removerConfiguracao(unsigned c, unsigned v) {
    return VIDEO_Configuracoes::discreta(c, VIDEO_PARTICULAS_REMOVER_CONFIGURACAO, v);
}
const char* video_configuracao_particulas_limparConfiguracoes(unsigned c) {
    // Clearing takes no argument of its own, so 0 is passed as the value.
    return VIDEO_Configuracoes::discreta(c, VIDEO_PARTICULAS_LIMPAR_CONFIGURACOES, 0);
}
const char* video_configuracao_particulas_mudarTipo(unsigned c, long v) {
    return VIDEO_Configuracoes::discreta(c, VIDEO_PARTICULAS_TIPO, v);
}
const char* video_configuracao_particulas_mudarCentralidade(unsigned c, long v) {
    return VIDEO_Configuracoes::discreta(c, VIDEO_PARTICULAS_CENTRALIDADE, v);
}
const char* video_configuracao_particulas_mudarVelocidadeX(unsigned c, long v) {
    return VIDEO_Configuracoes::discreta(c, VIDEO_PARTICULAS_VELOCIDADE_X, v);
}
const char* video_configuracao_particulas_mudarVelocidadeY(unsigned c, long v) {
    return VIDEO_Configuracoes::discreta(c, VIDEO_PARTICULAS_VELOCIDADE_Y, v);
}
const char* video_configuracao_particulas_mudarMargemVelocidadeX(unsigned c, long v) {
    return VIDEO_Configuracoes::discreta(c, VIDEO_PARTICULAS_MARGEM_VELOCIDADE_X, v);
}
const char* video_configuracao_particulas_mudarMargemVelocidadeY(unsigned c, long v) {
    return VIDEO_Configuracoes::discreta(c, VIDEO_PARTICULAS_MARGEM_VELOCIDADE_Y, v);
}
const char* video_configuracao_particulas_mudarEstagnacao(unsigned c, long v) {
    return VIDEO_Configuracoes::discreta(c, VIDEO_PARTICULAS_ESTAGNACAO, v);
}
const char* video_configuracao_particulas_mudarAceleracaoX(unsigned c, long v) {
    return VIDEO_Configuracoes::discreta(c, VIDEO_PARTICULAS_ACELERACAO_X, v);
}
const char* video_configuracao_particulas_mudarAceleracaoY(unsigned c, long v) {
    return VIDEO_Configuracoes::discreta(c, VIDEO_PARTICULAS_ACELERACAO_Y, v);
}
const char* video_configuracao_particulas_mudarFrequencia(unsigned c, long v) {
    return VIDEO_Configuracoes::discreta(c, VIDEO_PARTICULAS_FREQUENCIA, v);
}
const char* video_configuracao_particulas_mudarConstancia(unsigned c, long v) {
    return VIDEO_Configuracoes::discreta(c, VIDEO_PARTICULAS_CONSTANCIA, v);
}
const char* video_configuracao_impressao_mudarEntidade(unsigned c, unsigned v) {
    return VIDEO_Configuracoes::discreta(c, VIDEO_IMPRESSAO_ENTIDADE, v);
}
const char* video_configuracao_impressao_mudarCor(unsigned c, char* cor) {
    // The text travels as a pointer inside the long value, as VIDEO_impressao_mudarCor expects to
    // read it.
    return VIDEO_Configuracoes::discreta(c, VIDEO_IMPRESSAO_COR, reinterpret_cast<long>(cor));
}
const char* video_configuracao_impressao_destruirImpressao(unsigned c) {
    // Destruction is recorded like any other discrete change, with 0 as its unused value.
    return VIDEO_Configuracoes::discreta(c, VIDEO_IMPRESSAO_DESTRUIR, 0);
}

char video_existeImpressao(unsigned impressao) {
    // Answers with 'S' or 'N', the character flags used throughout the module.
    return VIDEO_pegarImpressao(impressao) ? 'S' : 'N';
}
