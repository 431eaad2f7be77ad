// Which modules are started, and calls refused for being made out of order: one line each on the standard
// error stream, once per text in the process, the last one kept for the program to ask.
#include "motor/engine.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// Module number 5 is nobody's: no other test starts it, and its texts are this file's own.
const unsigned NINGUEM = 5;

std::string texto(const char* t) {
    return t ? t : "<null>";
}

TEST(ModulosIniciados, OnlyTheCoreIsStartedAfterTheEngineStartsAndEachEndUnmarksItsModule) {
    engine_iniciar(true);
    engine_mudarIniciado(ENGINE_MODULO_FISICA, 'S');
    engine_mudarIniciado(99, 'S'); // no room for it: ignored
    EXPECT_EQ(engine_pegarIniciado(ENGINE_MODULO_FISICA), 'S');
    EXPECT_EQ(engine_pegarIniciado(99), 'N');
    engine_mudarIniciado(ENGINE_MODULO_FISICA, 'N');
    EXPECT_EQ(engine_pegarIniciado(ENGINE_MODULO_FISICA), 'N');

    engine_mudarIniciado(ENGINE_MODULO_VIDEO, 'S');
    engine_iniciar(true);
    for (unsigned modulo = 0; modulo <= 16; modulo++)
        EXPECT_EQ(engine_pegarIniciado(modulo), modulo == ENGINE_MODULO_ENGINE ? 'S' : 'N') << modulo;
}

TEST(ChamadasRecusadas, ACreationBeforeItsModuleIsSaidOnceNamingTheFunctionAndTheStart) {
    engine_iniciar(true);
    EXPECT_EQ(engine_pegarChamadaRecusada(), nullptr);
    const std::string linha = "TESTE - teste_criarCoisa antes de teste_iniciar";
    for (const char* vez : {"first", "second"}) {
        testing::internal::CaptureStderr();
        EXPECT_EQ(engine_exigirInicio(NINGUEM, "teste_criarCoisa"), 'N') << vez;
        EXPECT_EQ(testing::internal::GetCapturedStderr(), vez == std::string("first") ? linha + "\n" : "");
        EXPECT_EQ(texto(engine_pegarChamadaRecusada()), linha) << vez;
    }

    // Another text is said in its turn and becomes the last; the first one, refused again, is the last
    // again without a second line.
    testing::internal::CaptureStderr();
    engine_recusarChamada("TESTE - teste_mudarCoisa com coisa invalida");
    EXPECT_EQ(texto(engine_pegarChamadaRecusada()), "TESTE - teste_mudarCoisa com coisa invalida");
    engine_exigirInicio(NINGUEM, "teste_criarCoisa");
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "TESTE - teste_mudarCoisa com coisa invalida\n");
    EXPECT_EQ(texto(engine_pegarChamadaRecusada()), linha);

    // Started, the module's creations go through and leave the last refusal alone.
    engine_mudarIniciado(NINGUEM, 'S');
    testing::internal::CaptureStderr();
    EXPECT_EQ(engine_exigirInicio(NINGUEM, "teste_criarOutra"), 'S');
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
    EXPECT_EQ(texto(engine_pegarChamadaRecusada()), linha);

    // A new engine forgets the last refusal, not what the process has already said.
    engine_iniciar(true);
    EXPECT_EQ(engine_pegarChamadaRecusada(), nullptr);
    testing::internal::CaptureStderr();
    EXPECT_EQ(engine_exigirInicio(NINGUEM, "teste_criarCoisa"), 'N');
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
    EXPECT_EQ(texto(engine_pegarChamadaRecusada()), linha);
}

TEST(ChamadasRecusadas, ATextLongerThanTheKeptRoomIsCutNotOverrun) {
    engine_iniciar(true);
    std::string longo = "TESTE - " + std::string(400, 'x');
    testing::internal::CaptureStderr();
    engine_recusarChamada(longo.c_str());
    std::string dito = testing::internal::GetCapturedStderr();
    std::string guardado = texto(engine_pegarChamadaRecusada());
    EXPECT_LT(guardado.size(), longo.size());
    EXPECT_EQ(longo.compare(0, guardado.size(), guardado), 0);
    EXPECT_EQ(dito, guardado + "\n");
}

} // namespace
