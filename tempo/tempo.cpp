// Time module: the frame clock. Each frame measures the wall clock, waits out the rest of a tick if
// needed, turns whole ticks into game time (keeping the sub-tick carry), and fires due timed events.
// Depends on the engine core (vectors, registry, calls of entity functions by name), started first.
#include "motor/tempo.h"

#include "motor/engine.h"

#include <condition_variable>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <sys/time.h>

struct _tempo_evento {
    unsigned entidade;
    char* funcao;        // own copy of the caller's name
    unsigned vencimento; // ticks
    unsigned long lote;  // the advance during which it was made: it fires only in a later one
};

struct _tempo_cronometro {
    unsigned inicio; // ticks
};

struct _tempo_estado {
    char log;            // 'S' to trace to the standard error stream
    int32_t duracaoTick; // microseconds per tick
    unsigned janela;     // ticks in one measurement window (one second)
    long ultimoSegundos; // wall clock at the last measurement
    long ultimoMicrossegundos;
    int32_t carga;          // microseconds measured, not yet whole ticks
    unsigned atual;         // current time, ticks since start
    unsigned quadrosJanela; // frames in the current window
    unsigned ticksJanela;   // ticks in the current window
    unsigned fps;           // frames in the last complete window
    unsigned velocidade;    // ticks of the last complete window x 1000 / window length
    unsigned long lote;     // advances made so far
    unsigned eventos;       // persistent vector of _tempo_evento
    unsigned cronometros;   // persistent vector of _tempo_cronometro
    char pausado;           // 'S' while the game clock holds
    _tempo_relogio relogio;
};

static _tempo_estado TEMPO = {};
static const unsigned M = ENGINE_MODULO_TEMPO;

// ---------------------------------------------------------------------------------------------------
// The system clock and the timed wait
// ---------------------------------------------------------------------------------------------------

static void TEMPO_lerSistema(long* segundos, long* microssegundos) {
    timeval agora;
    gettimeofday(&agora, nullptr);
    *segundos = agora.tv_sec;
    *microssegundos = agora.tv_usec;
}

// A timed wait on a condition that nobody signals: sub-millisecond sleeps on the wall clock.
static void TEMPO_esperarSistema(long segundos, long nanossegundos) {
    static std::mutex trava;
    static std::condition_variable condicao;
    auto prazo = std::chrono::system_clock::time_point(std::chrono::seconds(segundos) +
                                                       std::chrono::nanoseconds(nanossegundos));
    std::unique_lock<std::mutex> bloqueio(trava);
    while (condicao.wait_until(bloqueio, prazo) != std::cv_status::timeout) {
    }
}

void tempo_mudarRelogio(const _tempo_relogio* relogio) {
    TEMPO.relogio = relogio ? *relogio : _tempo_relogio{TEMPO_lerSistema, TEMPO_esperarSistema};
}

// Microseconds since the last measurement, 32-bit. More than a second (or a clock going backwards)
// counts as the sub-second part plus one second, so a stall never weighs more than about two.
static int32_t TEMPO_medir() {
    long segundos, microssegundos;
    TEMPO.relogio.ler(&segundos, &microssegundos);
    int32_t passou = static_cast<int32_t>(static_cast<uint32_t>(segundos - TEMPO.ultimoSegundos) * 1000000u +
                                          static_cast<uint32_t>(microssegundos - TEMPO.ultimoMicrossegundos));
    if (static_cast<uint32_t>(passou) > 1000000u)
        passou = static_cast<int32_t>(microssegundos - TEMPO.ultimoMicrossegundos) + 1000000;
    TEMPO.ultimoSegundos = segundos;
    TEMPO.ultimoMicrossegundos = microssegundos;
    return passou;
}

// ---------------------------------------------------------------------------------------------------
// Engine property (8, 1, 1): chronometers
// ---------------------------------------------------------------------------------------------------

static long TEMPO_cronometro_pegarTempo(unsigned cronometro) {
    auto* registro = static_cast<_tempo_cronometro*>(
        engine_vetorPersistente_pegarPonteiro(M, TEMPO.cronometros, cronometro));
    return registro ? static_cast<long>(TEMPO.atual - registro->inicio) : 0;
}

static const char* TEMPO_cronometro_mudarTempo(unsigned, long) {
    return nullptr;
}

// ---------------------------------------------------------------------------------------------------
// Module
// ---------------------------------------------------------------------------------------------------

// The start's result is only 1 or 0: the reason goes to the engine for the program to print.
static int TEMPO_recusarInicio(const char* erro) {
    engine_mudarFalhaInicio(M, erro);
    return 0;
}

int tempo_iniciar(char log, unsigned taxa) {
    TEMPO.log = log;
    if (engine_pegarIniciado(ENGINE_MODULO_ENGINE) != 'S')
        return TEMPO_recusarInicio("o modulo engine deve ser iniciado antes do de tempo");
    if (const char* erro = engine_registrarModulo(M)) return TEMPO_recusarInicio(erro);
    if (taxa == 0) taxa = 1000;
    if (!TEMPO.relogio.ler) tempo_mudarRelogio(nullptr);
    TEMPO.duracaoTick = static_cast<int32_t>(1000000u / taxa);
    if (TEMPO.duracaoTick < 1) TEMPO.duracaoTick = 1;
    TEMPO.janela = taxa;
    TEMPO.carga = 0;
    TEMPO.atual = 0;
    TEMPO.quadrosJanela = TEMPO.ticksJanela = 0;
    TEMPO.fps = TEMPO.velocidade = 0;
    TEMPO.lote = 0;
    TEMPO.pausado = 'N';
    TEMPO.relogio.ler(&TEMPO.ultimoSegundos, &TEMPO.ultimoMicrossegundos);
    TEMPO.eventos = engine_criarVetorPersistente(M);
    TEMPO.cronometros = engine_criarVetorPersistente(M);
    if (!TEMPO.eventos || !TEMPO.cronometros) return TEMPO_recusarInicio(ENGINE_MEMORIA_INSUFICIENTE);
    const char* erro = engine_registrarModelo(M, TEMPO_MODELO_CRONOMETRO);
    if (!erro)
        erro = engine_registrarPropriedade(M, TEMPO_MODELO_CRONOMETRO, TEMPO_CRONOMETRO_TEMPO,
                                           TEMPO_cronometro_pegarTempo, TEMPO_cronometro_mudarTempo, 'S');
    if (erro) return TEMPO_recusarInicio(erro);
    engine_mudarIniciado(M, 'S');
    return 1;
}

int tempo_finalizar() {
    tempo_descartarObjetos();
    engine_destruirVetorPersistente(M, TEMPO.eventos);
    engine_destruirVetorPersistente(M, TEMPO.cronometros);
    TEMPO.eventos = TEMPO.cronometros = 0;
    engine_mudarIniciado(M, 'N');
    return 1;
}

unsigned tempo_aguardar() {
    int32_t acumulado = TEMPO_medir() + TEMPO.carga;
    while (acumulado < TEMPO.duracaoTick) {
        long segundos, microssegundos;
        TEMPO.relogio.ler(&segundos, &microssegundos);
        long alvo = microssegundos + (TEMPO.duracaoTick - acumulado);
        TEMPO.relogio.esperarAte(segundos + alvo / 1000000, (alvo % 1000000) * 1000);
        acumulado += TEMPO_medir();
    }
    acumulado += TEMPO_medir();
    if (TEMPO.pausado == 'S') {
        TEMPO.carga = 0;
        return 0;
    }
    TEMPO.carga = acumulado % TEMPO.duracaoTick;
    return tempo_avancar(static_cast<unsigned>(acumulado / TEMPO.duracaoTick));
}

// Due events fire from the highest position down; an event made while they fire waits for the next
// advance, so a delay of 0 always means the next frame.
static void TEMPO_dispararEventos() {
    unsigned quantidade = engine_vetorPersistente_pegarTamanho(M, TEMPO.eventos);
    for (unsigned h = quantidade; h >= 1; h--) {
        auto* evento =
            static_cast<_tempo_evento*>(engine_vetorPersistente_pegarPonteiro(M, TEMPO.eventos, h));
        if (!evento || evento->lote >= TEMPO.lote || evento->vencimento > TEMPO.atual) continue;
        char* funcao = evento->funcao;
        evento->funcao = nullptr;
        engine_chamarFuncao(evento->entidade, funcao);
        free(funcao);
        // The call may have destroyed the event itself; remove it only if it is still this one.
        auto* depois =
            static_cast<_tempo_evento*>(engine_vetorPersistente_pegarPonteiro(M, TEMPO.eventos, h));
        if (depois == evento && !evento->funcao) engine_vetorPersistente_removerPosicao(M, TEMPO.eventos, h);
    }
}

unsigned tempo_avancar(unsigned ticks) {
    if (TEMPO.pausado == 'S') return 0;
    TEMPO.quadrosJanela++;
    TEMPO.ticksJanela += ticks;
    if (TEMPO.ticksJanela >= TEMPO.janela) {
        TEMPO.fps = TEMPO.quadrosJanela;
        TEMPO.velocidade =
            static_cast<unsigned>(static_cast<unsigned long>(TEMPO.ticksJanela) * 1000 / TEMPO.janela);
        TEMPO.quadrosJanela = TEMPO.ticksJanela = 0;
    }
    TEMPO.atual += ticks;
    TEMPO.lote++;
    TEMPO_dispararEventos();
    return ticks;
}

void tempo_mudarPausa(char pausado) {
    TEMPO.pausado = pausado == 'S' ? 'S' : 'N';
}

char tempo_pegarPausa() {
    return TEMPO.pausado == 'S' ? 'S' : 'N';
}

void tempo_recomecarMedida() {
    TEMPO_medir();
    TEMPO.carga = 0;
}

unsigned tempo_tempoAtual() {
    return TEMPO.atual;
}
unsigned tempo_pegarFPS() {
    return TEMPO.fps;
}
unsigned tempo_pegarVelocidade() {
    return TEMPO.velocidade;
}

// ---------------------------------------------------------------------------------------------------
// Events and chronometers
// ---------------------------------------------------------------------------------------------------

unsigned tempo_criarEvento(unsigned entidade, const char* funcao, long atraso) {
    if (engine_exigirInicio(M, __func__) != 'S') return 0;
    auto* evento = static_cast<_tempo_evento*>(calloc(1, sizeof(_tempo_evento)));
    if (!evento) return 0;
    evento->entidade = entidade;
    evento->funcao = funcao ? strdup(funcao) : strdup("");
    evento->vencimento = TEMPO.atual + static_cast<unsigned>(atraso);
    evento->lote = TEMPO.lote;
    unsigned handle =
        evento->funcao ? engine_vetorPersistente_adicionarPonteiro(M, TEMPO.eventos, evento) : 0;
    if (!handle) {
        free(evento->funcao);
        free(evento);
    }
    return handle;
}

const char* tempo_destruirEvento(unsigned evento) {
    auto* registro =
        static_cast<_tempo_evento*>(engine_vetorPersistente_pegarPonteiro(M, TEMPO.eventos, evento));
    char* funcao = registro ? registro->funcao : nullptr;
    const char* erro = engine_vetorPersistente_removerPosicao(M, TEMPO.eventos, evento);
    if (!erro) free(funcao);
    return erro;
}

unsigned tempo_cancelarEventos(unsigned entidade) {
    unsigned cancelados = 0;
    unsigned tamanho = engine_vetorPersistente_pegarTamanho(M, TEMPO.eventos);
    for (unsigned h = 1; h <= tamanho; h++) {
        auto* evento =
            static_cast<_tempo_evento*>(engine_vetorPersistente_pegarPonteiro(M, TEMPO.eventos, h));
        if (evento && evento->entidade == entidade && !tempo_destruirEvento(h)) cancelados++;
    }
    return cancelados;
}

unsigned tempo_criarCronometro() {
    if (engine_exigirInicio(M, __func__) != 'S') return 0;
    auto* cronometro = static_cast<_tempo_cronometro*>(malloc(sizeof(_tempo_cronometro)));
    if (!cronometro) return 0;
    cronometro->inicio = TEMPO.atual;
    unsigned handle = engine_vetorPersistente_adicionarPonteiro(M, TEMPO.cronometros, cronometro);
    if (!handle) free(cronometro);
    return handle;
}

const char* tempo_destruirCronometro(unsigned cronometro) {
    return engine_vetorPersistente_removerPosicao(M, TEMPO.cronometros, cronometro);
}

unsigned tempo_pegarQuantidadeEventos() {
    return engine_vetorPersistente_pegarQuantidade(M, TEMPO.eventos);
}

void tempo_descartarObjetos() {
    for (unsigned h = engine_vetorPersistente_pegarTamanho(M, TEMPO.eventos); h >= 1; h--)
        tempo_destruirEvento(h);
    for (unsigned h = engine_vetorPersistente_pegarTamanho(M, TEMPO.cronometros); h >= 1; h--)
        tempo_destruirCronometro(h);
}
