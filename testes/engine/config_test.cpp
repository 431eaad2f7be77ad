/*
 * Tests the engine's configurations, scripts for one model's properties. Each step passes a length
 * of time and its targets are reached when it ends: continuous ones approached linearly over the
 * step, discrete ones written at its end; targets set before any time passes act at once. Points
 * close sections, and each point's destination and action decide what follows the section. An
 * application runs a configuration on one object position from a start time, and
 * engine_config_configurar moves every application of the model by one frame. ModuloTeste keeps
 * property values in valores, keyed by property and position, and logs each write in gravacoes as
 * position and value.
 */
#include "engine/engine_interno.h"
#include "modulo_teste.h"

namespace {

using T = ModuloTeste;

// Drives configurations of the test module's model over a clock of its own, frame by frame.
class Configuracoes : public EngineTeste {
  protected:
    // The fixture's clock in ms; aplicar starts applications at its current value, and only
    // avancar moves it.
    unsigned long agora = 0;

    // A configuration for the test module's model; 0 means refused.
    unsigned criar() { return engine_criarConfig(T::MODULO, T::MODELO); }
    void continua(unsigned c, unsigned p, long v) {
        // The ASSERT helpers stop the test when the engine answers with an error text instead of
        // null.
        ASSERT_EQ(engine_config_mudarPropriedadeContinua(T::MODULO, T::MODELO, c, p, v), nullptr);
    }
    void discreta(unsigned c, unsigned p, long v) {
        ASSERT_EQ(engine_config_mudarPropriedadeDiscreta(T::MODULO, T::MODELO, c, p, v), nullptr);
    }
    void passar(unsigned c, long tempo) {
        ASSERT_EQ(engine_config_passarTempo(T::MODULO, T::MODELO, c, tempo), nullptr);
    }
    unsigned ponto(unsigned c, unsigned destino, long acao) {
        return engine_config_criarPonto(T::MODULO, T::MODELO, c, destino, acao);
    }
    unsigned aplicar(unsigned c, unsigned posicao = 1) {
        // Starting at agora, nothing of the script runs before the next avancar.
        return engine_config_aplicar(T::MODULO, T::MODELO, c, posicao, agora);
    }
    void avancar(int passo) {
        // The clock moves first, so the engine gets the frame's end time together with its length.
        agora += passo;
        engine_config_configurar(T::MODULO, T::MODELO, agora, passo);
    }
    // operator[] inserts 0 for a pair never written, so an untouched property reads 0.
    long valor(unsigned p = T::PREGUICOSA, unsigned posicao = 1) { return T::valores[{p, posicao}]; }
    // The values written to position 1 by the setter, in order.
    std::vector<long> escritos() {
        std::vector<long> v;
        // Only the position, not the property, is filtered, so writes of different properties to
        // position 1 interleave in the order made.
        for (auto& g : T::gravacoes)
            if (g.first == 1) v.push_back(g.second);
        return v;
    }
};

TEST_F(Configuracoes, ContinuousTargetMovesLinearlyAndLandsExactly) {
    T::valores[{T::PREGUICOSA, 1}] = 100;
    unsigned c = criar();
    // 100 to 200 over 300 ms: each 100 ms frame adds a third of 100, about 133 then 166, and the
    // last frame lands exactly on 200.
    passar(c, 300);
    continua(c, T::PREGUICOSA, 200);
    aplicar(c);
    avancar(100);
    EXPECT_NEAR(valor(), 133, 1);
    avancar(100);
    EXPECT_NEAR(valor(), 166, 1);
    avancar(100);
    EXPECT_EQ(valor(), 200);
}

TEST_F(Configuracoes, SlowChangeAdvancesThroughTheCarry) {
    unsigned c = criar();
    passar(c, 1000);
    continua(c, T::PREGUICOSA, 3);
    aplicar(c);
    std::vector<long> aos;
    // Each 16 ms frame owes 3 × 16 / 1000 = 0.048, which alone would round to nothing; the
    // fraction is carried, so at 336 ms 1.008 gives 1 and at 672 ms 2.016 gives 2.
    for (int quadro = 1; quadro <= 62; quadro++) { // 992 ms
        avancar(16);
        if (quadro == 21 || quadro == 42) aos.push_back(valor()); // 336 ms, 672 ms
    }
    EXPECT_EQ(aos, (std::vector<long>{1, 2}));
    // The 63rd frame reaches 1008 ms, past the step's 1000, and lands on 3.
    avancar(16);
    EXPECT_EQ(valor(), 3);
}

TEST_F(Configuracoes, ContinuousTargetChasesAValueMovedMeanwhile) {
    unsigned c = criar();
    passar(c, 400);
    continua(c, T::PREGUICOSA, 400);
    aplicar(c);
    // A quarter of 400 ms takes 0 to 100.
    avancar(100);
    EXPECT_NEAR(valor(), 100, 1);
    T::valores[{T::PREGUICOSA, 1}] = 1000; // something else moves it
    avancar(100);
    // The remaining 300 ms now start from 1000: one of them, a third, brings 1000 to 800 toward
    // 400.
    EXPECT_NEAR(valor(), 800, 3); // a third of the way from 1000 back to 400
    avancar(200);
    EXPECT_EQ(valor(), 400);
}

TEST_F(Configuracoes, DiscreteTargetsWaitForTheirStepAndLongFramesWriteEveryStepInOrder) {
    unsigned c = criar();
    passar(c, 100);
    discreta(c, T::PREGUICOSA, 7);
    continua(c, T::ANSIOSA, 50);
    passar(c, 100);
    discreta(c, T::PREGUICOSA, 8);
    aplicar(c);
    // 99 ms is short of the first step's 100, so the discrete 7 is not written; writes made
    // meanwhile by the continuous target are cleared so the next frame's writes stand alone.
    avancar(99);
    EXPECT_EQ(valor(), 0);
    T::gravacoes.clear();
    // At 400 ms both steps have ended: step one writes 7 and lands 50, then step two writes 8.
    avancar(301);                                         // runs out both steps in one call
    EXPECT_EQ(escritos(), (std::vector<long>{7, 50, 8})); // property 1, then 2, then the next step
    EXPECT_EQ(valor(T::ANSIOSA), 50);
}

TEST_F(Configuracoes, JumpBackForeverRepeatsTheWholeScript) {
    unsigned c = criar();
    discreta(c, T::PREGUICOSA, 1);
    passar(c, 100);
    discreta(c, T::PREGUICOSA, 2);
    // Point (0, -1) sends the end of the only section back to section 0 forever.
    ponto(c, 0, -1);
    aplicar(c);
    // The first frame writes 1 at once, 2 at 100 ms and 1 again on the jump; each further frame
    // adds 2 and 1, so five frames give eleven writes.
    for (int i = 0; i < 5; i++)
        avancar(100);
    EXPECT_EQ(escritos(), (std::vector<long>{1, 2, 1, 2, 1, 2, 1, 2, 1, 2, 1}));
}

TEST_F(Configuracoes, RepeatCountPlaysASectionThreeTimesEachTimeItIsReached) {
    unsigned c = criar();
    discreta(c, T::PREGUICOSA, 10);
    passar(c, 100);
    // Each pass ends at 100 ms and writes 10 as the section restarts: 10 at 0, 100 and 200, then
    // 20 at 300; the forever jump at 400 resets the count, so 10 returns three times and 20 again
    // at 700.
    ponto(c, 0, 2); // section 0 jumps to itself twice
    discreta(c, T::PREGUICOSA, 20);
    passar(c, 100);
    ponto(c, 0, -1);
    aplicar(c);
    for (int i = 0; i < 8; i++)
        avancar(100);
    EXPECT_EQ(escritos(), (std::vector<long>{10, 10, 10, 20, 10, 10, 10, 20, 10}));
}

TEST_F(Configuracoes, NextSectionThenJumpAfterTheLast) {
    unsigned c = criar();
    discreta(c, T::PREGUICOSA, 1);
    passar(c, 100);
    // Action 0 goes on to the next section.
    ponto(c, 0, 0);
    discreta(c, T::PREGUICOSA, 2);
    passar(c, 100);
    ponto(c, 0, -2); // not the last section: simply goes on
    discreta(c, T::PREGUICOSA, 3);
    passar(c, 100);
    // The last section always holds what follows the last point, so its end action is set here directly.
    auto* modelo = ENGINE_pegarModelo(T::MODULO, T::MODELO, nullptr);
    auto* config = static_cast<_engine_config*>(ENGINE_pegarPersistente(&modelo->configuracoes, c));
    auto* ultimo = static_cast<_engine_trecho*>(config->trechos.itens[config->trechos.quantidade - 1]);
    ultimo->destino = 1;
    ultimo->acao = -2;
    // 1, 2, 3 at 0, 100 and 200 ms; from 300 ms each end of the last section jumps to section 1,
    // giving 2, 3, 2, 3, 2 through 700 ms.
    aplicar(c);
    for (int i = 0; i < 7; i++)
        avancar(100);
    EXPECT_EQ(escritos(), (std::vector<long>{1, 2, 3, 2, 3, 2, 3, 2}));
}

TEST_F(Configuracoes, HoldRewritesTheLastStepAndPullsDisturbedValuesBack) {
    unsigned c = criar();
    passar(c, 100);
    continua(c, T::PREGUICOSA, 500);
    ponto(c, 0, 0);
    passar(c, 100);
    continua(c, T::PREGUICOSA, 100);
    // Action -3 holds the last step: it runs again and again over its 100 ms.
    ponto(c, 1, -3);
    aplicar(c);
    avancar(100);
    EXPECT_EQ(valor(), 500);
    avancar(100);
    EXPECT_EQ(valor(), 100);
    // Moved to 300, the value comes back over the held step: half of 100 ms takes it halfway to
    // 100, about 200, and the rest lands it.
    T::valores[{T::PREGUICOSA, 1}] = 300;
    avancar(50);
    EXPECT_NEAR(valor(), 200, 2);
    avancar(50);
    EXPECT_EQ(valor(), 100);
}

TEST_F(Configuracoes, SpeedResourceStopsOrDoublesThePlayback) {
    unsigned c = criar();
    passar(c, 1000);
    discreta(c, T::PREGUICOSA, 9);
    T::valores[{T::ANSIOSA, 7}] = 0;
    // Speed is in thousandths: 1000 plays in real time, and a resource reading 0 stops playback.
    EXPECT_EQ(engine_config_pegarVelocidade(T::MODULO, T::MODELO, c), 1000); // none bound: normal
    engine_config_vincularVelocidade(T::MODULO, T::MODELO, c, T::referencia(T::ANSIOSA, 7));
    EXPECT_EQ(engine_config_pegarVelocidade(T::MODULO, T::MODELO, c), 0);
    aplicar(c);
    for (int i = 0; i < 200; i++)
        avancar(16);
    EXPECT_EQ(valor(), 0);

    // At 2000 the script runs twice as fast: 31 frames make 496 ms, 992 ms of script, short of the
    // 1000 ms step; the 32nd frame reaches 1024 and writes 9.
    engine_propriedade_mudarValor(T::MODULO, T::MODELO, T::ANSIOSA, 7, 2000);
    for (int i = 0; i < 31; i++)
        avancar(16); // 496 ms of frames
    EXPECT_EQ(valor(), 0);
    avancar(16);
    EXPECT_EQ(valor(), 9);
    EXPECT_EQ(engine_config_pegarVelocidade(T::MODULO, T::MODELO, c), 2000);
    // A handle that was never created reports speed 0.
    EXPECT_EQ(engine_config_pegarVelocidade(T::MODULO, T::MODELO, c + 1), 0);
}

TEST_F(Configuracoes, FutureStartWritesNothingUntilItsTime) {
    unsigned c = criar();
    discreta(c, T::PREGUICOSA, 4);
    // Applied with start time 500: frames up to 400 write nothing, and the frame reaching 500
    // writes the 4.
    engine_config_aplicar(T::MODULO, T::MODELO, c, 1, 500);
    for (int i = 0; i < 4; i++)
        avancar(100);
    EXPECT_TRUE(escritos().empty());
    avancar(100);
    EXPECT_EQ(escritos(), (std::vector<long>{4}));
}

TEST_F(Configuracoes, EmptyConfigurationWritesNothingAndFinishes) {
    unsigned c = criar();
    unsigned a = aplicar(c);
    avancar(10);
    avancar(10);
    EXPECT_TRUE(T::gravacoes.empty());
    auto* modelo = ENGINE_pegarModelo(T::MODULO, T::MODELO, nullptr);
    // With nothing in its script, the application still exists after it finishes; its trecho field
    // reads 1 and it keeps its position.
    auto* aplicada = static_cast<_engine_configAplicada*>(ENGINE_pegarPersistente(&modelo->aplicacoes, a));
    EXPECT_EQ(aplicada->trecho, 1u);
    EXPECT_EQ(engine_configAplicada_pegarPosicao(T::MODULO, T::MODELO, a), 1u);
}

TEST_F(Configuracoes, PointsCancellingAndDestroying) {
    unsigned c = criar();
    // The first point returns 2 and the next 3.
    EXPECT_EQ(ponto(c, 0, -1), 2u);
    EXPECT_EQ(ponto(c, 0, -1), 3u);
    unsigned a = aplicar(c, 1);
    EXPECT_EQ(engine_config_cancelar(T::MODULO, T::MODELO, a), nullptr);
    EXPECT_STREQ(engine_config_cancelar(T::MODULO, T::MODELO, a), "Configuracao aplicada invalida");

    unsigned aplicadas[] = {aplicar(c, 1), aplicar(c, 2), aplicar(c, 3)};
    // Destroying a configuration ends all its applications: each then reports position 0 and
    // refuses to be cancelled.
    EXPECT_EQ(engine_destruirConfig(T::MODULO, T::MODELO, c), nullptr);
    for (unsigned h : aplicadas) {
        EXPECT_EQ(engine_configAplicada_pegarPosicao(T::MODULO, T::MODELO, h), 0u);
        EXPECT_STREQ(engine_config_cancelar(T::MODULO, T::MODELO, h), "Configuracao aplicada invalida");
    }
    EXPECT_STREQ(engine_destruirConfig(T::MODULO, T::MODELO, c), "Configuracao invalida");
    // The freed handle is the one given to the next configuration.
    EXPECT_EQ(criar(), c); // the handle is reused
}

// An object about to be destroyed: every application driving it goes, from any configuration, and the
// applications driving other objects stay and keep running.
TEST_F(Configuracoes, CancellingAnObjectsApplicationsLeavesOthersRunning) {
    unsigned c1 = criar(), c2 = criar();
    passar(c1, 100);
    discreta(c1, T::PREGUICOSA, 7);
    passar(c2, 100);
    discreta(c2, T::PREGUICOSA, 9);
    unsigned sobre2[] = {aplicar(c1, 2), aplicar(c2, 2), aplicar(c1, 2)};
    unsigned sobre3 = aplicar(c2, 3);
    // Three applications drive position 2, from both configurations, and all three go; the one on
    // position 3 stays.
    EXPECT_EQ(engine_config_cancelarPosicao(T::MODULO, T::MODELO, 2), 3u);
    for (unsigned a : sobre2)
        EXPECT_EQ(engine_configAplicada_pegarPosicao(T::MODULO, T::MODELO, a), 0u);
    EXPECT_EQ(engine_configAplicada_pegarPosicao(T::MODULO, T::MODELO, sobre3), 3u);
    // After 100 ms position 3 has its 9, and position 2 was never written.
    avancar(100);
    EXPECT_EQ(valor(T::PREGUICOSA, 2), 0);
    EXPECT_EQ(valor(T::PREGUICOSA, 3), 9);
    EXPECT_EQ(engine_config_cancelarPosicao(T::MODULO, T::MODELO, 2), 0u);
    // With nothing left on position 2 the count is 0, and an unknown model gives 0 too.
    EXPECT_EQ(engine_config_cancelarPosicao(T::MODULO, 99, 3), 0u); // no such model
}

// A setter may destroy its object, and its module then forgets it: the application writing through that
// setter stops at once, every other one driving the object goes, and those driving others run on.
TEST_F(Configuracoes, AWriteThatDestroysItsObjectEndsEveryApplicationDrivingIt) {
    constexpr unsigned DESTRUIR = 3, DEPOIS = 4;
    // This setter makes the module forget the object at the written position, as destroying it
    // would.
    _engine_setter destruir = [](unsigned posicao, long) -> const char* {
        engine_esquecerPosicao(T::MODULO, T::MODELO, posicao);
        return nullptr;
    };
    // Properties 3 and 4 are registered here because the test module's model does not otherwise
    // accept them.
    ASSERT_EQ(engine_registrarPropriedade(T::MODULO, T::MODELO, DESTRUIR, T::pegar<DESTRUIR>, destruir, 'N'),
              nullptr);
    ASSERT_EQ(
        engine_registrarPropriedade(T::MODULO, T::MODELO, DEPOIS, T::pegar<DEPOIS>, T::mudar<DEPOIS>, 'N'),
        nullptr);
    unsigned aplicacoes = engine_pegarQuantidadeAplicacoes();
    unsigned c = criar(), d = criar();
    passar(c, 100);
    discreta(c, DESTRUIR, 1);
    // DEPOIS is written after DESTRUIR in the same step, so its 0 shows that c stopped within the
    // step.
    discreta(c, DEPOIS, 7); // same step, after the destruction
    passar(c, 100);
    discreta(c, T::PREGUICOSA, 8);
    passar(d, 150);
    discreta(d, T::PREGUICOSA, 9);
    unsigned sobre1 = aplicar(c, 1);
    aplicar(d, 1);
    unsigned sobre2 = aplicar(d, 2);
    // c dies at 100 ms before writing DEPOIS or its second step's 8; d on position 1 goes with the
    // object, while d on position 2 writes 9 at 150 ms and is the one application left.
    avancar(300); // every step runs out in this one frame
    EXPECT_EQ(valor(DEPOIS, 1), 0);
    EXPECT_EQ(valor(T::PREGUICOSA, 1), 0);
    EXPECT_EQ(valor(T::PREGUICOSA, 2), 9);
    EXPECT_EQ(engine_pegarQuantidadeAplicacoes(), aplicacoes + 1);
    EXPECT_EQ(engine_configAplicada_pegarPosicao(T::MODULO, T::MODELO, sobre2), 2u);
    EXPECT_STREQ(engine_config_cancelar(T::MODULO, T::MODELO, sobre1), "Configuracao aplicada invalida");
    // Its applications gone, configuration c can still be destroyed normally.
    EXPECT_EQ(engine_destruirConfig(T::MODULO, T::MODELO, c), nullptr);
}

TEST_F(Configuracoes, BadHandlesGiveTheirTexts) {
    unsigned c = criar();
    struct Caso {
        unsigned modulo, modelo, config;
        const char* erro;
    } casos[] = {{0, 1, c, "Modulo invalido"},
                 {7, 1, c, "Modulo invalido"},
                 {T::MODULO, 0, c, "Modelo invalido"},
                 {T::MODULO, 5, c, "Modelo invalido"},
                 {T::MODULO, T::MODELO, 0, "Configuracao invalida"},
                 {T::MODULO, T::MODELO, c + 1, "Configuracao invalida"}};
    // Each case breaks exactly one of module, model and configuration; calls returning text give
    // the matching error, and those returning a handle give 0.
    for (const Caso& k : casos) {
        EXPECT_STREQ(engine_config_mudarPropriedadeContinua(k.modulo, k.modelo, k.config, 1, 1), k.erro);
        EXPECT_STREQ(engine_config_mudarPropriedadeDiscreta(k.modulo, k.modelo, k.config, 1, 1), k.erro);
        EXPECT_STREQ(engine_config_passarTempo(k.modulo, k.modelo, k.config, 1), k.erro);
        EXPECT_STREQ(engine_config_vincularVelocidade(k.modulo, k.modelo, k.config, 1), k.erro);
        EXPECT_STREQ(engine_destruirConfig(k.modulo, k.modelo, k.config), k.erro);
        EXPECT_EQ(engine_config_criarPonto(k.modulo, k.modelo, k.config, 0, -1), 0u);
        EXPECT_EQ(engine_config_aplicar(k.modulo, k.modelo, k.config, 1, 0), 0u);
    }
    EXPECT_EQ(engine_criarConfig(0, 1), 0u);
    EXPECT_EQ(engine_criarConfig(T::MODULO, 9), 0u);
    EXPECT_STREQ(engine_config_cancelar(0, 1, 1), "Modulo invalido");
    EXPECT_STREQ(engine_config_cancelar(T::MODULO, 9, 1), "Modelo invalido");
    EXPECT_STREQ(engine_config_configurar(0, 1, 0, 0), "Modulo invalido");
    EXPECT_STREQ(engine_config_configurar(T::MODULO, 9, 0, 0), "Modelo invalido");
    // Properties 0, 3 and 99 are not registered on the test module's model.
    for (unsigned p : {0u, 3u, 99u}) {
        EXPECT_STREQ(engine_config_mudarPropriedadeContinua(T::MODULO, T::MODELO, c, p, 1),
                     "Propriedade invalida");
        EXPECT_STREQ(engine_config_mudarPropriedadeDiscreta(T::MODULO, T::MODELO, c, p, 1),
                     "Propriedade invalida");
    }
}

TEST_F(Configuracoes, ZeroDurationCycleDoesNotHangTheFrame) {
    unsigned c = criar();
    discreta(c, T::PREGUICOSA, 1);
    // The script holds no time and jumps back forever; two frames must return, with 1 written.
    ponto(c, 0, -1);
    aplicar(c);
    avancar(16);
    avancar(16);
    EXPECT_FALSE(escritos().empty());
    EXPECT_EQ(valor(), 1);
}

TEST_F(Configuracoes, LateChangesToTargetsSectionsAndPropertiesAreSafe) {
    unsigned c = criar();
    continua(c, T::PREGUICOSA, 5);
    // One target per property in a step: the discrete 6 replaces the continuous 5, and acting at
    // time 0 it is written in the first 1 ms frame.
    discreta(c, T::PREGUICOSA, 6); // replaces the continuous target for the same property
    passar(c, 100);
    aplicar(c);
    avancar(1);
    EXPECT_EQ(escritos(), (std::vector<long>{6}));
    // After applying: a new section with a repeat count, and a property beyond the carries.
    discreta(c, T::PREGUICOSA, 7);
    ponto(c, 1, 1);
    engine_registrarPropriedade(T::MODULO, T::MODELO, 5, T::pegar<5>, T::mudar<5>, 'N');
    continua(c, 5, 1000);
    passar(c, 100);
    // Six frames of 50 ms take the script past 300 ms, far enough for 7 and for property 5 to land
    // on 1000.
    for (int i = 0; i < 6; i++)
        avancar(50);
    EXPECT_EQ(T::valores[(std::pair<unsigned, unsigned>{5, 1})], 1000);
    EXPECT_EQ(escritos(), (std::vector<long>{6, 7, 1000}));
}

// What a long run reads to see that nothing piles up: configurations and applications alive, whatever
// freed slots lie below the highest handle.
TEST_F(Configuracoes, LiveCountsFollowApplyingCancellingAndDestroying) {
    // Counts are read first, so only the change this test makes is checked.
    unsigned configs = engine_pegarQuantidadeConfiguracoes(), aplicacoes = engine_pegarQuantidadeAplicacoes();
    unsigned a = criar(), b = criar(), c = criar();
    passar(a, 10);
    unsigned a1 = aplicar(a), a2 = aplicar(a, 2);
    aplicar(b);
    EXPECT_NE(a2, 0u);
    EXPECT_EQ(engine_pegarQuantidadeConfiguracoes(), configs + 3);
    EXPECT_EQ(engine_pegarQuantidadeAplicacoes(), aplicacoes + 3);
    // Only this model's: the test module has no other.
    EXPECT_EQ(engine_modelo_pegarQuantidadeConfiguracoes(T::MODULO, T::MODELO), configs + 3);
    EXPECT_EQ(engine_modelo_pegarQuantidadeAplicacoes(T::MODULO, T::MODELO), aplicacoes + 3);
    EXPECT_EQ(engine_modelo_pegarQuantidadeConfiguracoes(T::MODULO, 9), 0u);
    for (int i = 0; i < 3; i++)
        avancar(10); // finished applications are still held
    EXPECT_EQ(engine_pegarQuantidadeAplicacoes(), aplicacoes + 3);
    ASSERT_EQ(engine_config_cancelar(T::MODULO, T::MODELO, a1), nullptr);
    EXPECT_EQ(engine_pegarQuantidadeAplicacoes(), aplicacoes + 2);
    // Destroying a ends a2, the application still tied to it, and a itself.
    ASSERT_EQ(engine_destruirConfig(T::MODULO, T::MODELO, a), nullptr); // takes a2 with it
    EXPECT_EQ(engine_pegarQuantidadeConfiguracoes(), configs + 2);
    EXPECT_EQ(engine_pegarQuantidadeAplicacoes(), aplicacoes + 1);
    EXPECT_EQ(engine_modelo_pegarQuantidadeConfiguracoes(T::MODULO, T::MODELO), configs + 2);
    EXPECT_EQ(engine_modelo_pegarQuantidadeAplicacoes(T::MODULO, T::MODELO), aplicacoes + 1);
    // Creating again reuses a's handle and raises the count by one only.
    EXPECT_EQ(criar(), a); // the freed handle again: counted once
    EXPECT_EQ(engine_pegarQuantidadeConfiguracoes(), configs + 3);
    ASSERT_EQ(engine_destruirConfig(T::MODULO, T::MODELO, c), nullptr);
    EXPECT_EQ(engine_pegarQuantidadeConfiguracoes(), configs + 2);
}

} // namespace
