#include "video_teste.h"

#include <string>

namespace {

TEST(ModuloVideo, StartLogsOnlyWhenAskedAndSetsTheLogicalScreen) {
    sf::RenderWindow janela;
    for (char log : {'N', 'S'}) {
        engine_iniciar(true);
        ::testing::internal::CaptureStderr();
        EXPECT_EQ(video_iniciar(log, 'N', 'S', &janela), nullptr);
        video_finalizar();
        std::string escrito = ::testing::internal::GetCapturedStderr();
        if (log == 'N')
            EXPECT_EQ(escrito, "");
        else
            EXPECT_EQ(escrito, "VIDEO - Iniciando m\xF3"
                               "dulo de v\xED"
                               "deo\nVIDEO - M\xF3"
                               "dulo de v\xED"
                               "deo iniciado com sucesso\nVIDEO - Finalizando m\xF3"
                               "dulo de v\xED"
                               "deo\n");
    }
    EXPECT_EQ(video_pegarLarguraInterna(), 640);
    EXPECT_EQ(video_pegarAlturaInterna(), 360);
    EXPECT_EQ(video_pegarTelaCheia(), 'N');
    // The title is the program's: kept from before the start, unchanged by it.
    video_mudarTitulo("Outro jogo");
    engine_iniciar(true);
    EXPECT_EQ(video_iniciar('N', 'N', 'S', &janela), nullptr);
    EXPECT_EQ(VIDEO.titulo, "Outro jogo");
    video_mudarTitulo(nullptr);
    EXPECT_EQ(VIDEO.titulo, "");
    video_finalizar();
}

// video_criarJanela answers 0 whatever happens: a window not made is said beside it, in
// video_pegarFalhaJanela and on the standard error stream, and a missing window object is no crash.
TEST(ModuloVideo, AWindowThatCannotBeMadeIsSaidBesideTheZeroResult) {
    struct Caso {
        const char* nome;
        bool iniciar;
        sf::RenderWindow* janela;
        const char* falha;
        const char* linha; // on the standard error stream
    };
    sf::RenderWindow janela;
    const Caso casos[] = {
        {"video not started", false, nullptr, VIDEO_JANELA_SEM_MODULO,
         "VIDEO - video_criarJanela antes de video_iniciar\n"},
        {"no window object", true, nullptr, VIDEO_JANELA_SEM_OBJETO,
         "VIDEO - video_criarJanela sem janela dada a video_iniciar\n"},
        {"a window", true, &janela, nullptr, ""},
    };
    auto falha = [] { return std::string(video_pegarFalhaJanela() ? video_pegarFalhaJanela() : "null"); };
    for (const Caso& c : casos) {
        engine_iniciar(true);
        if (c.iniciar) {
            ASSERT_EQ(video_iniciar('N', 'N', 'S', c.janela), nullptr) << c.nome;
            EXPECT_EQ(falha(), "null") << c.nome << ": nothing tried yet";
        }
        ::testing::internal::CaptureStderr();
        EXPECT_EQ(video_criarJanela(), 0) << c.nome;
        EXPECT_EQ(falha(), c.falha ? c.falha : "null") << c.nome;
        // Reopening for another mode says it again in the query, not again on the error stream.
        EXPECT_EQ(video_mudarTelaCheia('N'), 0) << c.nome;
        EXPECT_EQ(falha(), c.falha ? c.falha : "null") << c.nome;
        EXPECT_EQ(::testing::internal::GetCapturedStderr(), c.linha) << c.nome;
        EXPECT_EQ(janela.isOpen(), c.janela != nullptr) << c.nome;
        if (c.iniciar) video_finalizar();
    }
    janela.close();
}

} // namespace
