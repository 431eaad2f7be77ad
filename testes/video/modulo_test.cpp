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

} // namespace
