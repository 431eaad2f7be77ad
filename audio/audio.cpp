// Audio module: lists (playlists streamed from the resource archive) as engine objects with volume,
// place and action properties, one global volume, configurations of lists, and the per-frame placement
// of every list from the cameras.
//
// Depends on the engine core (registry, persistent and integer vectors, configurations), the platform
// module (archive members as streams; the standard error stream while the device opens), the physics
// module (the position of a followed body), the video module (placement seen from the cameras) and
// SFML's audio module over OpenAL. All of it runs on the main thread; each list streams on threads of
// its own (motor/lista.h).
#include "motor/audio.h"
#include "audio/audio_interno.h"

#include "motor/engine.h"
#include "motor/fisica.h"
#include "motor/plataforma.h"
#include "motor/propriedades.h"
#include "motor/video.h"

#include <AL/alc.h>
#include <SFML/Audio/AlResource.hpp>
#include <SFML/Audio/Listener.hpp>
#include <SFML/System/Err.hpp>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <new>
#include <sstream>

namespace {
const unsigned M = ENGINE_MODULO_AUDIO;
constexpr char LISTA_INVALIDA[] = "Lista invalida";
} // namespace

// Holding one of these keeps SFML's audio device open: the device is opened with the first sound
// object and closed with the last.
struct AUDIO_Dispositivo : sf::AlResource {};

_audio_estado AUDIO = {'N', 'N', 'N', {}, 0, 0, nullptr, {}, 1000, 'N', {}, nullptr};

int AUDIO_logar(const char* texto, int valor) {
    engine_logar(AUDIO.log, "AUDIO - %s", texto, valor);
    return 1;
}

sf::Lista* AUDIO_pegarLista(unsigned lista) {
    if (AUDIO.ativo != 'S') return nullptr;
    return static_cast<sf::Lista*>(engine_vetorPersistente_pegarPonteiro(M, AUDIO.listas, lista));
}

// Runs fazer; without a sound device, every OpenAL call a sound object makes fails and SFML would say so
// on its error stream, call after call: the missing device was reported once already.
template <typename F>
static void AUDIO_semDispositivo(F fazer) {
    if (AUDIO.semSom != 'S') {
        fazer();
        return;
    }
    std::ostringstream descartado;
    std::streambuf* antes = sf::err().rdbuf(descartado.rdbuf());
    fazer();
    sf::err().rdbuf(antes);
}

// A missing or undecodable sound, reported once by name whatever the log flag: the game goes on without it.
static void AUDIO_avisarRecurso(const char* falta, const char* nome, const std::string& motivo) {
    std::string chave = nome ? nome : "";
    if (!AUDIO.avisados.insert(chave).second) return;
    fprintf(stderr, "AUDIO - %s: %s%s%s\n", falta, chave.c_str(), motivo.empty() ? "" : " - ",
            motivo.c_str());
    fflush(stderr);
}

// Sounds the list found damaged after they opened (on its own threads), named here on the main thread.
static void AUDIO_avisarDanos(sf::Lista* l) {
    for (const _audio_dano& dano : l->pegarDanos())
        AUDIO_avisarRecurso(AUDIO_ITEM_DANIFICADO, dano.nome.c_str(), dano.motivo);
}

// The stream factory of every list: members of the resource archive.
static sf::InputStream* AUDIO_abrirRecurso(char* nome) {
    return plataforma_pegarRecurso(nome);
}

// A gain for the sound library, in percent: OpenAL refuses a negative one.
static float AUDIO_percentual(long decimos) {
    return static_cast<float>(std::max(0L, decimos)) * 0.1f;
}

// ---------------------------------------------------------------------------------------------------
// Properties
// ---------------------------------------------------------------------------------------------------

// The listener's own while it hears the game; the kept one while everything is muted. Rounded: 33.3 % is
// held as 33.2999992 and would read back as 332.
long AUDIO_pegarVolumeGlobal(unsigned) {
    if (AUDIO.mudo == 'S') return AUDIO.volumeGlobal;
    return std::lround(sf::Listener::getGlobalVolume() * 10.0f);
}

// The listener hears the game's volume unless everything is muted.
static void AUDIO_aplicarVolumeGlobal() {
    sf::Listener::setGlobalVolume(AUDIO.mudo == 'S' ? 0.f : static_cast<float>(AUDIO.volumeGlobal) * 0.1f);
}

const char* AUDIO_mudarVolumeGlobal(unsigned, long valor) {
    AUDIO.volumeGlobal = std::clamp(valor, 0L, 1000L);
    AUDIO_aplicarVolumeGlobal();
    return nullptr;
}

// Lists, declared once per text a setter gives for a handle that names no list: each property's text says
// which kind of change failed, and depth and distance share the volume's, as the placement they feed.
constexpr char LISTA_INVALIDA_VOLUME[] = "Lista invalida ao mudar volume";
constexpr char LISTA_INVALIDA_VELOCIDADE[] = "Lista invalida ao mudar velocidade";
constexpr char LISTA_INVALIDA_LOCAL[] = "Lista invalida ao mudar local";
using AUDIO_Listas = engine_propriedades<sf::Lista, AUDIO_pegarLista, LISTA_INVALIDA>;
using AUDIO_ListasVolume = engine_propriedades<sf::Lista, AUDIO_pegarLista, LISTA_INVALIDA_VOLUME>;
using AUDIO_ListasVelocidade = engine_propriedades<sf::Lista, AUDIO_pegarLista, LISTA_INVALIDA_VELOCIDADE>;
using AUDIO_ListasLocal = engine_propriedades<sf::Lista, AUDIO_pegarLista, LISTA_INVALIDA_LOCAL>;
using AUDIO_Configuracoes = engine_configuracoes<M, AUDIO_MODELO_LISTA>;

// The stored volume also reaches the stream at once; the frame's placement scales it later.
static const char* AUDIO_lista_mudarVolume(sf::Lista* l, long valor) {
    l->volume = valor;
    if (AUDIO.semSom != 'S') l->setVolume(AUDIO_percentual(valor));
    return nullptr;
}

// An action is not a state: it always reads 0, so every write sends it again.
static long AUDIO_lista_pegarAcao(unsigned) {
    return 0;
}

static const char* AUDIO_lista_agir(sf::Lista* l, long valor) {
    switch (valor) {
    case AUDIO_ACAO_REPRODUZIR:
        l->play();
        break;
    case AUDIO_ACAO_PAUSAR:
        l->pause();
        break;
    case AUDIO_ACAO_PARAR:
        AUDIO_semDispositivo([l] { l->stop(); });
        break;
    default:
        break;
    }
    return nullptr;
}

// Null, or the first registration's error text.
static const char* AUDIO_registrarPropriedades() {
    const char* erro = engine_registrarModelo(M, AUDIO_MODELO_OUVINTE);
    const _engine_registroPropriedade ouvinte[] = {
        {AUDIO_OUVINTE_VOLUME, AUDIO_pegarVolumeGlobal, AUDIO_mudarVolumeGlobal, 'S', "volume"},
    };
    if (!erro) erro = engine_registrarTabela(M, AUDIO_MODELO_OUVINTE, ouvinte);
    if (!erro) erro = engine_registrarModelo(M, AUDIO_MODELO_LISTA);
    using L = sf::Lista;
    const _engine_registroPropriedade lista[] = {
        AUDIO_ListasVolume::propriedade<&L::volume, AUDIO_lista_mudarVolume>(AUDIO_LISTA_VOLUME, "volume"),
        AUDIO_ListasVelocidade::propriedade<&L::velocidade>(AUDIO_LISTA_VELOCIDADE, "velocidade"),
        AUDIO_ListasLocal::propriedade<&L::local>(AUDIO_LISTA_LOCAL, "local"),
        AUDIO_ListasLocal::propriedade<&L::x>(AUDIO_LISTA_X, "x", 'N'),
        AUDIO_ListasLocal::propriedade<&L::y>(AUDIO_LISTA_Y, "y", 'N'),
        AUDIO_ListasVolume::propriedade<&L::profundidade>(AUDIO_LISTA_PROFUNDIDADE, "profundidade", 'N'),
        AUDIO_ListasVolume::propriedade<&L::distancia>(AUDIO_LISTA_DISTANCIA, "distancia", 'N'),
        AUDIO_Listas::propriedade<AUDIO_lista_pegarAcao, AUDIO_lista_agir>(AUDIO_LISTA_ACAO, "acao"),
    };
    if (!erro) erro = engine_registrarTabela(M, AUDIO_MODELO_LISTA, lista);
    return erro;
}

// ---------------------------------------------------------------------------------------------------
// Module
// ---------------------------------------------------------------------------------------------------

static void AUDIO_criarDispositivo(void*) {
    AUDIO.dispositivo = new AUDIO_Dispositivo();
}

// The reason the drivers gave, from what they wrote while the device failed to open.
static std::string AUDIO_motivoSemDispositivo(const std::string& dito) {
    std::istringstream linhas(dito);
    std::string linha, motivo;
    while (std::getline(linhas, linha)) {
        size_t erro = linha.find("(EE) ");
        if (erro != std::string::npos) motivo = linha.substr(erro + 5);
    }
    return motivo;
}

// Opens the sound device once for the module's life. The drivers of a machine without sound (no audio
// server, no ALSA device) write lines of their own while they fail; they are kept back, and one line
// says what it means for the player once the game runs (a game that cannot start has other news).
static void AUDIO_abrirDispositivo() {
    if (AUDIO.dispositivo) return;
    std::string dito = plataforma_capturarSaidaDeErros(AUDIO_criarDispositivo, nullptr);
    AUDIO.semSom = alcGetCurrentContext() ? 'N' : 'S';
    AUDIO.avisoSemSom.clear();
    if (AUDIO.semSom == 'S') {
        std::string motivo = AUDIO_motivoSemDispositivo(dito);
        AUDIO.avisoSemSom = "AUDIO - Nenhum dispositivo de som: o jogo segue sem som";
        if (!motivo.empty()) AUDIO.avisoSemSom += " (" + motivo + ")";
        AUDIO.avisoSemSom += "\n";
    } else if (!dito.empty()) {
        fputs(dito.c_str(), stderr);
        fflush(stderr);
    }
}

static void AUDIO_avisarSemSom() {
    if (AUDIO.avisoSemSom.empty()) return;
    fputs(AUDIO.avisoSemSom.c_str(), stderr);
    fflush(stderr);
    AUDIO.avisoSemSom.clear();
}

// The start's result is only 1 or 0: the reason goes to the engine for the program to print.
static int AUDIO_recusarInicio(const char* erro) {
    auto logar = [](const char* texto, long valor) { AUDIO_logar(texto, static_cast<int>(valor)); };
    engine_recusarInicio(M, logar,
                         "Falha ao iniciar m\xF3"
                         "dulo de audio",
                         erro);
    return 0;
}

int audio_iniciar(char log) {
    AUDIO.log = log;
    AUDIO_logar("Iniciando m\xF3"
                "dulo de audio",
                -1);
    if (engine_pegarIniciado(ENGINE_MODULO_ENGINE) != 'S')
        return AUDIO_recusarInicio("o modulo engine deve ser iniciado antes do de audio");
    if (const char* erro = engine_registrarModulo(M)) return AUDIO_recusarInicio(erro);
    AUDIO.relogio = 0;
    AUDIO.falhaItem = nullptr;
    // A mute never outlives its run.
    bool mudo = AUDIO.mudo == 'S';
    AUDIO.mudo = 'N';
    AUDIO.pausadas.clear();
    AUDIO.listas = engine_criarVetorPersistente(M);
    if (!AUDIO.listas) return AUDIO_recusarInicio(ENGINE_MEMORIA_INSUFICIENTE);
    AUDIO.avisados.clear();
    if (const char* erro = AUDIO_registrarPropriedades()) return AUDIO_recusarInicio(erro);
    try {
        AUDIO_abrirDispositivo();
    } catch (const std::bad_alloc&) {
        return AUDIO_recusarInicio(ENGINE_MEMORIA_INSUFICIENTE);
    }
    if (mudo) AUDIO_aplicarVolumeGlobal();
    AUDIO.ativo = 'S';
    engine_mudarIniciado(M, 'S');
    AUDIO_logar("M\xF3"
                "dulo de audio iniciado com sucesso",
                -1);
    return 1;
}

char audio_pegarSemSom() {
    return AUDIO.semSom == 'S' ? 'S' : 'N';
}

int audio_atualizar(int passo) {
    if (AUDIO.ativo != 'S') return 1;
    AUDIO_avisarSemSom();
    // The clock only moves forward: a negative step would wrap it.
    if (passo > 0) AUDIO.relogio += static_cast<unsigned long>(passo);
    AUDIO_logar("Atualizando m\xF3"
                "dulo de audio com tempo atual",
                static_cast<int>(AUDIO.relogio));
    engine_config_configurar(M, AUDIO_MODELO_OUVINTE, AUDIO.relogio, passo);
    AUDIO_Configuracoes::configurar(AUDIO.relogio, passo);

    for (unsigned h = engine_vetorPersistente_pegarTamanho(M, AUDIO.listas); h >= 1; h--) {
        sf::Lista* l = AUDIO_pegarLista(h);
        if (!l) continue;
        AUDIO_avisarDanos(l);
        long distancia =
            engine_propriedade_pegarValor(M, AUDIO_MODELO_LISTA, AUDIO_LISTA_DISTANCIA, h, nullptr);
        long profundidade =
            engine_propriedade_pegarValor(M, AUDIO_MODELO_LISTA, AUDIO_LISTA_PROFUNDIDADE, h, nullptr);
        long y = engine_propriedade_pegarValor(M, AUDIO_MODELO_LISTA, AUDIO_LISTA_Y, h, nullptr);
        long x = engine_propriedade_pegarValor(M, AUDIO_MODELO_LISTA, AUDIO_LISTA_X, h, nullptr);
        _video_som* som;
        if (l->local != 0) {
            unsigned corpo = static_cast<unsigned>(l->local);
            long cx = engine_propriedade_pegarValor(ENGINE_MODULO_FISICA, FISICA_MODELO_CORPO, FISICA_CORPO_X,
                                                    corpo, nullptr);
            long cy = engine_propriedade_pegarValor(ENGINE_MODULO_FISICA, FISICA_MODELO_CORPO, FISICA_CORPO_Y,
                                                    corpo, nullptr);
            som = video_calcularAudio(cx + x, cy + y, static_cast<int>(profundidade),
                                      static_cast<int>(distancia), 'S');
        } else {
            som = video_calcularAudio(x, y, static_cast<int>(profundidade), static_cast<int>(distancia), 'N');
        }
        if (!som) continue;
        if (AUDIO.semSom != 'S') {
            l->setPosition(static_cast<float>(som->x), static_cast<float>(som->y),
                           static_cast<float>(som->z));
            // Thousandths of the placement times tenths of a percent: 1000 x 1000 is 100 %.
            l->setVolume(static_cast<float>(std::max(0L, som->volume * l->volume)) * 0.0001f);
        }
        free(som);
    }
    AUDIO_logar("Modulo de audio atualizado com sucesso", -1);
    return 1;
}

int audio_finalizar() {
    AUDIO_logar("Finalizando m\xF3"
                "dulo de audio",
                -1);
    if (AUDIO.ativo == 'S') {
        // Lists still playing would go on streaming from the archive on their own threads past the end
        // of the program: each is stopped and its threads joined.
        for (unsigned h = engine_vetorPersistente_pegarTamanho(M, AUDIO.listas); h >= 1; h--)
            audio_destruirLista(h);
    }
    AUDIO.ativo = 'N';
    engine_mudarIniciado(M, 'N');
    AUDIO_semDispositivo([] { delete AUDIO.dispositivo; });
    AUDIO.dispositivo = nullptr;
    AUDIO.semSom = 'N';
    return 1;
}

// ---------------------------------------------------------------------------------------------------
// Lists
// ---------------------------------------------------------------------------------------------------

unsigned int audio_criarLista() {
    if (engine_exigirInicio(M, __func__) != 'S') return 0;
    AUDIO_logar("Criando lista", -1);
    if (AUDIO.ativo != 'S') return 0;
    AUDIO_avisarSemSom();
    void* memoria = malloc(sizeof(sf::Lista));
    if (!memoria) return 0;
    sf::Lista* l = nullptr;
    AUDIO_semDispositivo([&] { l = new (memoria) sf::Lista(AUDIO_abrirRecurso, AUDIO.semSom == 'S'); });
    unsigned configuracoes = engine_criarVetorInteiro(M);
    unsigned h = configuracoes ? engine_vetorPersistente_adicionarPonteiro(M, AUDIO.listas, l) : 0;
    if (!h) {
        AUDIO_semDispositivo([l] { l->~Lista(); });
        free(memoria);
        engine_destruirVetorInteiro(M, configuracoes);
        return 0;
    }
    l->configuracoes = configuracoes;
    AUDIO_logar("Lista criada com sucesso com c\xF3"
                "digo",
                static_cast<int>(h));
    return h;
}

const char* audio_lista_pegarFalhaItem() {
    return AUDIO.falhaItem;
}

// The result is 0 for the first item as for a failure, so the failure is kept beside it
// (audio_lista_pegarFalhaItem). A program's mistake (no module, no list, no name) is refused on the
// standard error stream; a sound the archive lacks or cannot play is named there once.
int audio_lista_adicionarItem(unsigned int lista, char* nome, long inicio, long fim) {
    AUDIO.falhaItem = nullptr;
    if (engine_exigirInicio(M, __func__) != 'S') {
        AUDIO.falhaItem = AUDIO_ITEM_SEM_MODULO;
        return 0;
    }
    AUDIO_logar("Adicionando som na lista", static_cast<int>(lista));
    AUDIO_logar(nome ? nome : "", static_cast<int>(inicio));
    AUDIO_logar("...at\xE9", static_cast<int>(fim));
    sf::Lista* l = AUDIO_pegarLista(lista);
    if (!l) {
        AUDIO_logar("Erro: Lista inv\xE1lida", static_cast<int>(lista));
        AUDIO.falhaItem = AUDIO_ITEM_LISTA_INVALIDA;
        engine_recusarChamada("AUDIO - audio_lista_adicionarItem com lista invalida");
        return 0;
    }
    if (!nome) {
        AUDIO_logar("Erro: Som inexistente", static_cast<int>(lista));
        AUDIO.falhaItem = AUDIO_ITEM_SEM_NOME;
        engine_recusarChamada("AUDIO - audio_lista_adicionarItem sem nome");
        return 0;
    }
    // The member is opened once here only to learn whether the archive has it.
    Recurso* recurso = plataforma_pegarRecurso(nome);
    bool existe = recurso && recurso->getSize() > 0;
    delete recurso;
    if (!existe) {
        AUDIO_logar("Erro: Som inexistente", static_cast<int>(lista));
        AUDIO_avisarRecurso(AUDIO_ITEM_AUSENTE, nome, "");
        AUDIO.falhaItem = AUDIO_ITEM_AUSENTE;
        return 0;
    }
    std::string motivo;
    long indice = -1;
    AUDIO_semDispositivo(
        [&] { indice = l->adicionarItem(nome, inicio, inicio < fim ? fim - inicio : 0, &motivo); });
    if (indice < 0) {
        AUDIO_logar("Erro ao adicionar som", static_cast<int>(lista));
        AUDIO_avisarRecurso(AUDIO_ITEM_DANIFICADO, nome, motivo);
        AUDIO.falhaItem = AUDIO_ITEM_DANIFICADO;
        return 0;
    }
    AUDIO_avisarDanos(l); // a file cut short plays up to the cut
    AUDIO_logar("Som adicionado com sucesso como item numero", static_cast<int>(indice));
    return static_cast<int>(indice);
}

const char* audio_lista_pularPara(unsigned int lista, unsigned int destino, long repeticoes) {
    sf::Lista* l = AUDIO_pegarLista(lista);
    if (!l) return LISTA_INVALIDA;
    if (l->quantidade == 0) return "Adicione um item antes de pular";
    if (repeticoes < AUDIO_PULAR_DEPOIS_ULTIMO) return "Numero de pulos invalido";
    l->mudarPulo(destino, repeticoes);
    return nullptr;
}

const char* audio_lista_reproduzir(unsigned int lista) {
    return AUDIO_Listas::mudar<AUDIO_lista_agir>(lista, AUDIO_ACAO_REPRODUZIR);
}

const char* audio_lista_pausar(unsigned int lista) {
    return AUDIO_Listas::mudar<AUDIO_lista_agir>(lista, AUDIO_ACAO_PAUSAR);
}

const char* audio_lista_parar(unsigned int lista) {
    return AUDIO_Listas::mudar<AUDIO_lista_agir>(lista, AUDIO_ACAO_PARAR);
}

// Drops every record of the application from the list's vector.
static void AUDIO_esquecerAplicacao(sf::Lista* l, unsigned aplicada) {
    for (unsigned i = engine_vetorInteiro_pegarTamanho(M, l->configuracoes); i >= 1; i--)
        if (static_cast<unsigned>(engine_vetorInteiro_pegarNumero(M, l->configuracoes, i)) == aplicada)
            engine_vetorInteiro_removerNumero(M, l->configuracoes, i);
}

// Cancels every application recorded with the list and forgets them all.
static void AUDIO_cancelarAplicacoes(sf::Lista* l, unsigned lista) {
    while (engine_vetorInteiro_pegarTamanho(M, l->configuracoes) > 0) {
        unsigned aplicada = static_cast<unsigned>(engine_vetorInteiro_pegarNumero(M, l->configuracoes, 1));
        // An application cancelled elsewhere may have handed its handle to another object's.
        if (AUDIO_Configuracoes::pegarPosicao(aplicada) == lista) audio_cancelarConfigLista(aplicada);
        AUDIO_esquecerAplicacao(l, aplicada);
    }
}

const char* audio_destruirLista(unsigned int lista) {
    sf::Lista* l = AUDIO_pegarLista(lista);
    if (!l) return nullptr;
    AUDIO_cancelarAplicacoes(l, lista);
    // Those the game applied straight through the engine are not recorded with the list: none may write
    // into the list once it is gone, or into the next list given its handle, nor may a value bound on it.
    engine_esquecerPosicao(M, AUDIO_MODELO_LISTA, lista);
    engine_destruirVetorInteiro(M, l->configuracoes);
    AUDIO_avisarDanos(l);
    AUDIO_semDispositivo([l] { l->~Lista(); }); // stops the stream and joins every thread
    return engine_vetorPersistente_removerPosicao(M, AUDIO.listas, lista); // frees the storage
}

int audio_mudarVolumeGlobal(int valor) {
    AUDIO_mudarVolumeGlobal(0, valor);
    return 0;
}

int audio_pegarVolumeGlobal() {
    return static_cast<int>(AUDIO_pegarVolumeGlobal(0));
}

// ---------------------------------------------------------------------------------------------------
// Configurations
// ---------------------------------------------------------------------------------------------------

unsigned int audio_configurarLista() {
    if (engine_exigirInicio(M, __func__) != 'S') return 0;
    AUDIO_logar("Configurando lista", -1);
    return AUDIO_Configuracoes::criar();
}

unsigned int audio_config_criarPonto(unsigned int config, unsigned int destino, long acao) {
    if (engine_exigirInicio(M, __func__) != 'S') return 0;
    AUDIO_logar("Criando ponto para a configura\xE7\xE3o de lista", static_cast<int>(config));
    return AUDIO_Configuracoes::criarPonto(config, destino, acao);
}

const char* audio_config_passarTempo(unsigned int config, long tempo) {
    AUDIO_logar("Passando", static_cast<int>(tempo));
    AUDIO_logar("...na configura\xE7\xE3o", static_cast<int>(config));
    return AUDIO_Configuracoes::passarTempo(config, tempo);
}

const char* audio_config_mudarVolume(unsigned int config, int volume) {
    return AUDIO_Configuracoes::continua(config, AUDIO_LISTA_VOLUME, volume);
}

const char* audio_config_mudarVelocidade(unsigned int config, int velocidade) {
    return AUDIO_Configuracoes::continua(config, AUDIO_LISTA_VELOCIDADE, velocidade);
}

const char* audio_config_mudarX(unsigned int config, long x) {
    return AUDIO_Configuracoes::continua(config, AUDIO_LISTA_X, x);
}

const char* audio_config_mudarY(unsigned int config, long y) {
    return AUDIO_Configuracoes::continua(config, AUDIO_LISTA_Y, y);
}

const char* audio_config_mudarProfundidade(unsigned int config, int profundidade) {
    return AUDIO_Configuracoes::continua(config, AUDIO_LISTA_PROFUNDIDADE, profundidade);
}

const char* audio_config_mudarDistancia(unsigned int config, int distancia) {
    return AUDIO_Configuracoes::continua(config, AUDIO_LISTA_DISTANCIA, distancia);
}

const char* audio_config_mudarLocal(unsigned int config, unsigned int corpo) {
    return AUDIO_Configuracoes::discreta(config, AUDIO_LISTA_LOCAL, static_cast<long>(corpo));
}

const char* audio_config_reproduzir(unsigned int config) {
    return AUDIO_Configuracoes::discreta(config, AUDIO_LISTA_ACAO, AUDIO_ACAO_REPRODUZIR);
}

const char* audio_config_pausar(unsigned int config) {
    return AUDIO_Configuracoes::discreta(config, AUDIO_LISTA_ACAO, AUDIO_ACAO_PAUSAR);
}

const char* audio_config_parar(unsigned int config) {
    return AUDIO_Configuracoes::discreta(config, AUDIO_LISTA_ACAO, AUDIO_ACAO_PARAR);
}

unsigned int audio_aplicarConfigLista(unsigned int config, unsigned int lista) {
    sf::Lista* l = AUDIO_pegarLista(lista);
    if (!l) return 0;
    unsigned aplicada = AUDIO_Configuracoes::aplicar(config, lista, AUDIO.relogio);
    if (!aplicada) return 0;
    // Recorded with the list so that destroying the list cancels it; one that cannot be recorded is undone.
    if (!engine_vetorInteiro_adicionarNumero(M, l->configuracoes, aplicada)) {
        AUDIO_Configuracoes::cancelar(aplicada);
        return 0;
    }
    return aplicada;
}

const char* audio_cancelarConfigLista(unsigned int aplicada) {
    unsigned lista = AUDIO_Configuracoes::pegarPosicao(aplicada);
    if (sf::Lista* l = AUDIO_pegarLista(lista)) AUDIO_esquecerAplicacao(l, aplicada);
    return AUDIO_Configuracoes::cancelar(aplicada);
}

unsigned audio_lista_pegarQuantidadeItens(unsigned int lista) {
    sf::Lista* l = AUDIO_pegarLista(lista);
    return l ? l->quantidade : 0;
}

char audio_lista_pegarTocando(unsigned int lista) {
    sf::Lista* l = AUDIO_pegarLista(lista);
    return l && l->getStatus() == sf::SoundSource::Playing ? 'S' : 'N';
}

// ---------------------------------------------------------------------------------------------------
// The program's hold on every sound: pause, mute, and a restart's clearing
// ---------------------------------------------------------------------------------------------------

int audio_mudarPausa(char pausado) {
    if (pausado == 'S') {
        if (!AUDIO.pausadas.empty()) return 1; // already held: the lists paused then stay the ones to resume
        for (unsigned h = engine_vetorPersistente_pegarTamanho(M, AUDIO.listas); h >= 1; h--)
            if (audio_lista_pegarTocando(h) == 'S' && !audio_lista_pausar(h)) AUDIO.pausadas.push_back(h);
        return 1;
    }
    for (unsigned lista : AUDIO.pausadas)
        audio_lista_reproduzir(lista);
    AUDIO.pausadas.clear();
    return 1;
}

int audio_mudarMudo(char mudo) {
    if (mudo == 'S' && AUDIO.mudo != 'S') AUDIO.volumeGlobal = AUDIO_pegarVolumeGlobal(0);
    AUDIO.mudo = mudo == 'S' ? 'S' : 'N';
    AUDIO_aplicarVolumeGlobal();
    return 1;
}

char audio_pegarMudo() {
    return AUDIO.mudo == 'S' ? 'S' : 'N';
}

unsigned audio_pegarQuantidadeListas() {
    return engine_vetorPersistente_pegarQuantidade(M, AUDIO.listas);
}

void audio_descartarObjetos(unsigned manter) {
    AUDIO.pausadas.clear();
    for (unsigned h = engine_vetorPersistente_pegarTamanho(M, AUDIO.listas); h >= 1; h--)
        if (h != manter) audio_destruirLista(h);
    sf::Lista* l = AUDIO_pegarLista(manter);
    if (!l) return;
    // The kept list plays on as it is, driven by nothing of the game that made it.
    AUDIO_cancelarAplicacoes(l, manter);
    engine_config_cancelarPosicao(M, AUDIO_MODELO_LISTA, manter);
}
