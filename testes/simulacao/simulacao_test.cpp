/*
 * Checks the fixed-step harness: ten simulated minutes with two timed actions, and that shutting
 * the game down releases the resource archive. An action runs before the first frame whose clock
 * has reached its time, so one at 300000 sees a clock from 300000 up to less than one 16 ms step
 * later.
 */
#include "motor/dados.h"
#include "motor/plataforma.h"
#include "motor/tempo.h"
#include "simulacao.h"

#include <gtest/gtest.h>

#include <chrono>

namespace {

TEST(Simulacao, TenMinutesOfTheGameRunFarFasterThanRealTimeWithTimedActions) {
    ASSERT_TRUE(simulacao_iniciar());
    std::vector<unsigned> vistos;
    auto inicio = std::chrono::steady_clock::now();
    unsigned long quadros = simulacao_executar(600000, 16,
                                               {{1000, [] { dados_mudarVariavel(0, "marca", 1, 0); }},
                                                {300000, [&] { vistos.push_back(tempo_tempoAtual()); }}});
    double segundos = std::chrono::duration<double>(std::chrono::steady_clock::now() - inicio).count();
    // 600000 is a whole number of 16 ms steps, so there is no overshoot frame.
    EXPECT_EQ(quadros, 37500u); // 600000 / 16
    EXPECT_LT(segundos, 30.0);
    EXPECT_EQ(dados_pegarVariavel(0, "marca", 0), 1);
    ASSERT_EQ(vistos.size(), 1u);
    EXPECT_GE(vistos[0], 300000u);
    EXPECT_LT(vistos[0], 300016u);
    RecordProperty("quadros", static_cast<int>(quadros));
    simulacao_finalizar();
}

} // namespace

// The archive the game read its pictures, fonts and music from is closed with the game, not left open
// until the process ends.
TEST(Simulacao, ShuttingTheGameDownClosesItsResourceArchive) {
    char nome[] = "logo.png";
    ASSERT_TRUE(simulacao_iniciar());
    EXPECT_NE(Recurso(nome).membro, nullptr);
    simulacao_finalizar();
    EXPECT_EQ(Recurso(nome).membro, nullptr);
}
