/*
 * Tests the time module against a fake wall clock installed through tempo_mudarRelogio; it moves
 * only when a test calls andar, and the module's waits set it straight to their deadline. Each
 * test starts a fresh engine with the time, physics and input modules. It also makes one entity
 * whose model has functions "a" and "b" that log their calls, so the tests see which timed events
 * fire and in what order, and how ticks come out of microseconds.
 */
#include "motor/engine.h"
#include "motor/entidades.h"
#include "motor/entrada.h"
#include "motor/fisica.h"
#include "motor/tempo.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// A wall clock that only moves when told to, and whose waits jump straight to their deadline.
long segundos = 1000, microssegundos = 0;
// Hands the module the fake time as whole seconds plus microseconds.
void ler(long* s, long* us) {
    *s = segundos;
    *us = microssegundos;
}
// Receives the deadline in seconds and nanoseconds and stores it in microseconds, dropping
// anything below a microsecond.
void esperarAte(long s, long ns) {
    segundos = s;
    microssegundos = ns / 1000;
}
// Carries whole seconds out of the microsecond count, which stays below 1000000: from 1000 s and
// 0, andar(1500000) gives 1001 s and 500000.
void andar(long us) {
    microssegundos += us;
    segundos += microssegundos / 1000000;
    microssegundos %= 1000000;
}

// The log shared by both functions, cleared at the end of SetUp so nothing done during setup
// counts.
std::vector<std::string> chamadas;
void registrarA(unsigned entidade) {
    chamadas.push_back("a" + std::to_string(entidade));
}
void registrarB(unsigned entidade) {
    chamadas.push_back("b" + std::to_string(entidade));
}

class Tempo : public ::testing::Test {
  protected:
    unsigned entidade = 0;
    void SetUp() override {
        // Static, so the clock handed to tempo_mudarRelogio stays valid after SetUp returns.
        static const _tempo_relogio falso = {ler, esperarAte};
        tempo_mudarRelogio(&falso);
        engine_iniciar(true);
        ASSERT_EQ(tempo_iniciar('N', 1000), 1);
        fisica_iniciar('N', 1000);
        entrada_iniciar('N', nullptr);
        entidades_mudarRegistro([]() -> const char* { return nullptr; }); // no game content
        ASSERT_EQ(entidades_iniciar('N'), nullptr);
        unsigned modelo = entidades_criarModelo(nullptr);
        entidades_modelo_criarFuncao(modelo, "a", registrarA);
        entidades_modelo_criarFuncao(modelo, "b", registrarB);
        entidade = entidades_criarEntidade(modelo, 0, 0);
        chamadas.clear();
    }
    // Clears the fake clock set in SetUp.
    void TearDown() override {
        fisica_finalizar();
        tempo_mudarRelogio(nullptr);
    }
};

// A tick is 1000 µs: 3400 µs gives 3 ticks and carries 400, then 400 + 700 gives 1 and carries
// 100.
TEST_F(Tempo, WholeTicksAreReturnedAndTheRestCarried) {
    andar(3400);
    EXPECT_EQ(tempo_aguardar(), 3u);
    andar(700);
    EXPECT_EQ(tempo_aguardar(), 1u); // 400 + 700 microseconds
    andar(900);
    EXPECT_EQ(tempo_aguardar(), 1u); // 100 + 900
    EXPECT_EQ(tempo_tempoAtual(), 5u);
}

// A call 300 µs into a tick waits for the rest of it; the fake wait jumps the clock by at least
// 700 µs.
TEST_F(Tempo, ACallWithinATickWaitsForIt) {
    andar(300);
    long antes = segundos * 1000000 + microssegundos;
    EXPECT_EQ(tempo_aguardar(), 1u);
    EXPECT_GE(segundos * 1000000 + microssegundos - antes, 700);
}

// A 5 s stall is counted as between 1000 and 2000 ticks, not 5000.
TEST_F(Tempo, AStallCountsAtMostAboutTwoSeconds) {
    andar(5000000);
    unsigned ticks = tempo_aguardar();
    EXPECT_LE(ticks, 2000u);
    EXPECT_GE(ticks, 1000u);
}

// Events with no delay do not fire in the call that made them. The test expects the event named
// "B" to reach the function registered as "b".
TEST_F(Tempo, EventsFireOnALaterFrameFromTheHighestPositionDown) {
    tempo_criarEvento(entidade, "a", 0);
    tempo_criarEvento(entidade, "B", 0);
    EXPECT_TRUE(chamadas.empty());
    andar(1000);
    tempo_aguardar();
    std::string e = std::to_string(entidade);
    EXPECT_EQ(chamadas, (std::vector<std::string>{"b" + e, "a" + e}));
    andar(1000);
    tempo_aguardar();
    EXPECT_EQ(chamadas.size(), 2u); // each fires once
}

// A delay of 5 fires on the fifth 1 ms tick, not the fourth; an event destroyed before its tick
// never calls its function.
TEST_F(Tempo, EventsWaitForTheirDelayAndDestroyedOnesNeverFire) {
    tempo_criarEvento(entidade, "a", 5);
    unsigned cancelado = tempo_criarEvento(entidade, "b", 1);
    // Success is a null message; failures return a text.
    EXPECT_EQ(tempo_destruirEvento(cancelado), nullptr);
    for (int i = 0; i < 4; i++) {
        andar(1000);
        tempo_aguardar();
    }
    EXPECT_TRUE(chamadas.empty());
    andar(1000);
    tempo_aguardar();
    EXPECT_EQ(chamadas.size(), 1u);
}

// The count covers only pending events: a fired or destroyed event leaves it, and a new event may
// reuse its slot.
TEST_F(Tempo, PendingEventsAreCountedUntilTheyFireOrAreDestroyed) {
    unsigned antes = tempo_pegarQuantidadeEventos();
    tempo_criarEvento(entidade, "a", 0);
    unsigned cancelado = tempo_criarEvento(entidade, "b", 5);
    tempo_criarEvento(entidade, "c", 5);
    EXPECT_EQ(tempo_pegarQuantidadeEventos(), antes + 3);
    tempo_destruirEvento(cancelado);
    EXPECT_EQ(tempo_pegarQuantidadeEventos(), antes + 2);
    andar(1000);
    tempo_aguardar();
    EXPECT_EQ(tempo_pegarQuantidadeEventos(), antes + 1);
    tempo_criarEvento(entidade, "d", 5); // into the slot a fired event left
    EXPECT_EQ(tempo_pegarQuantidadeEventos(), antes + 2);
}

// Events for a missing entity or function call nothing, but are still removed when due. Destroying
// them afterwards gives the same "Posicao invalida" as id 0 or a chronometer never made.
TEST_F(Tempo, EventsForMissingEntitiesOrFunctionsStillFireAndGo) {
    unsigned semEntidade = tempo_criarEvento(999, "a", 0);
    unsigned semFuncao = tempo_criarEvento(entidade, "nenhuma", 0);
    andar(1000);
    tempo_aguardar();
    EXPECT_TRUE(chamadas.empty());
    EXPECT_STREQ(tempo_destruirEvento(semEntidade), "Posicao invalida");
    EXPECT_STREQ(tempo_destruirEvento(semFuncao), "Posicao invalida");
    EXPECT_STREQ(tempo_destruirEvento(0), "Posicao invalida");
    EXPECT_STREQ(tempo_destruirCronometro(3), "Posicao invalida");
}

// 60 steps of 16667 µs make 1000020 µs, just over one second, so that second counts 60 frames.
TEST_F(Tempo, FramesPerSecondAndSpeedAfterOneSimulatedSecond) {
    for (int i = 0; i < 60; i++) {
        andar(16667);
        tempo_aguardar();
    }
    EXPECT_EQ(tempo_pegarFPS(), 60u);
    EXPECT_NEAR(tempo_pegarVelocidade(), 1000, 2);
}

TEST_F(Tempo, ChronometerReadsElapsedTicksThroughTheEngine) {
    // tempo_avancar moves module time directly, without the wall clock.
    tempo_avancar(10);
    unsigned cronometro = tempo_criarCronometro();
    tempo_avancar(25);
    // A chronometer made at 10 and read after 25 more reads 25, the time since its creation, and
    // an id with no chronometer reads 0.
    EXPECT_EQ(engine_propriedade_pegarValor(ENGINE_MODULO_TEMPO, TEMPO_MODELO_CRONOMETRO,
                                            TEMPO_CRONOMETRO_TEMPO, cronometro, nullptr),
              25);
    EXPECT_EQ(engine_propriedade_pegarValor(ENGINE_MODULO_TEMPO, TEMPO_MODELO_CRONOMETRO,
                                            TEMPO_CRONOMETRO_TEMPO, cronometro + 1, nullptr),
              0);
    EXPECT_EQ(tempo_destruirCronometro(cronometro), nullptr);
}

// The literal numbers are what levels, tools and the other modules hold on to.
TEST_F(Tempo, ChronometerKeepsItsPublishedNumbers) {
    EXPECT_EQ(ENGINE_MODULO_TEMPO, 8);
    EXPECT_EQ(TEMPO_MODELO_CRONOMETRO, 1);
    EXPECT_EQ(TEMPO_CRONOMETRO_TEMPO, 1);
    unsigned cronometro = tempo_criarCronometro();
    tempo_avancar(40);
    EXPECT_EQ(engine_propriedade_pegarValor(8, 1, 1, cronometro, nullptr), 40);
}

// The end destroys every event and chronometer: none fires afterwards and none can be made; a new engine
// starts the module again.
TEST_F(Tempo, EndingTheModuleDestroysItsEventsAndItStartsAgain) {
    tempo_criarEvento(entidade, "a", 0);
    tempo_criarEvento(entidade, "b", 5);
    tempo_criarCronometro();
    // The chronometer is not in the event count, which stays at 2.
    ASSERT_EQ(tempo_pegarQuantidadeEventos(), 2u);

    EXPECT_EQ(tempo_finalizar(), 1);
    EXPECT_EQ(tempo_pegarQuantidadeEventos(), 0u);
    EXPECT_EQ(engine_pegarIniciado(ENGINE_MODULO_TEMPO), 'N');
    tempo_avancar(10);
    EXPECT_TRUE(chamadas.empty());
    // After the end, creation gives 0 for both events and chronometers.
    EXPECT_EQ(tempo_criarEvento(entidade, "a", 0), 0u);
    EXPECT_EQ(tempo_criarCronometro(), 0u);
    EXPECT_EQ(tempo_pegarQuantidadeEventos(), 0u);

    engine_iniciar(true);
    ASSERT_EQ(tempo_iniciar('N', 1000), 1);
    // A restarted module numbers events and chronometers from 1 again.
    EXPECT_EQ(tempo_criarEvento(entidade, "a", 0), 1u);
    EXPECT_EQ(tempo_criarCronometro(), 1u);
    EXPECT_EQ(tempo_pegarQuantidadeEventos(), 1u);
}

} // namespace
