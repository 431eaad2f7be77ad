#include "video_teste.h"

#include <algorithm>
#include <string>

namespace {

using Texturas = VideoTeste;

TEST_F(Texturas, SameNameSharesOneTextureUntilItsLastClose) {
    unsigned t = video_abrirImagem(const_cast<char*>("grade.png"), 10, 2);
    ASSERT_NE(t, 0u);
    // The second open keeps the first grid.
    EXPECT_EQ(video_abrirImagem(const_cast<char*>("grade.png"), 4, 4), t);
    EXPECT_EQ(VIDEO_pegarTextura(t)->quadrosX, 10u);
    EXPECT_EQ(VIDEO_pegarTextura(t)->quadrosY, 2u);
    EXPECT_EQ(video_destruirTextura(t), nullptr);
    EXPECT_NE(VIDEO_pegarTextura(t), nullptr);
    EXPECT_EQ(video_destruirTextura(t), nullptr);
    EXPECT_EQ(VIDEO_pegarTextura(t), nullptr);
    EXPECT_STREQ(video_destruirTextura(t), "Textura invalida");
    // The reuse search compares names exactly, while the archive finds the member in any case.
    unsigned maiusculo = video_abrirImagem(const_cast<char*>("GRADE.png"), 1, 1);
    unsigned minusculo = video_abrirImagem(const_cast<char*>("grade.png"), 1, 1);
    EXPECT_NE(maiusculo, 0u);
    EXPECT_NE(minusculo, maiusculo);
}

TEST_F(Texturas, FrameSizeDropsTheRemainderOfThePicture) {
    unsigned t = video_abrirImagem(const_cast<char*>("grade.png"), 31, 1);
    EXPECT_EQ(VIDEO_pegarTextura(t)->imagem->getSize(), sf::Vector2u(320, 64));
    EXPECT_EQ(ler(VIDEO_IMPRESSAO_LARGURA, video_criarAnimacao(t)), 100);
}

TEST_F(Texturas, FontsAreSharedAndClosedTheSameWay) {
    unsigned f = video_abrirFonte(const_cast<char*>("fonte.ttf"));
    ASSERT_NE(f, 0u);
    EXPECT_EQ(video_abrirFonte(const_cast<char*>("fonte.ttf")), f);
    EXPECT_EQ(video_fecharFonte(f), nullptr);
    EXPECT_EQ(video_fecharFonte(f), nullptr);
    EXPECT_STREQ(video_fecharFonte(f), "Fonte invalida");
}

// A missing or undecodable picture or font leaves a hole in the scene: the player is told which one,
// once per name, logging or not; the module's own log line follows the log flag as ever.
TEST_F(Texturas, MissingOrDamagedResourcesAreReportedOnceByName) {
    struct {
        const char* nome;
        bool imagem;
        const char* inicio; // of the one line reported
        bool temHandle;
    } casos[] = {
        {"nada.png", true, "VIDEO - Imagem ausente do arquivo de recursos: nada.png\n", false},
        {"nada.ttf", false, "VIDEO - Fonte ausente do arquivo de recursos: nada.ttf\n", false},
        {"quebrada.png", true, "VIDEO - Imagem danificada no arquivo de recursos: quebrada.png - Failed",
         true},
    };
    auto abrir = [](const char* nome, bool imagem) {
        return imagem ? video_abrirImagem(nome, 1, 1) : video_abrirFonte(nome);
    };
    for (auto& c : casos) {
        ::testing::internal::CaptureStderr();
        unsigned h = abrir(c.nome, c.imagem);
        std::string linha = ::testing::internal::GetCapturedStderr();
        EXPECT_EQ(linha.rfind(c.inicio, 0), 0u) << linha;
        EXPECT_EQ(std::count(linha.begin(), linha.end(), '\n'), 1) << linha;
        EXPECT_EQ(h != 0, c.temHandle) << c.nome;
        if (!c.temHandle) {
            ::testing::internal::CaptureStderr();
            abrir(c.nome, c.imagem);
            EXPECT_EQ(::testing::internal::GetCapturedStderr(), "") << c.nome << " reported twice";
        }
    }
    EXPECT_EQ(engine_vetorPersistente_pegarTamanho(ENGINE_MODULO_VIDEO, VIDEO.fontes), 0u);

    VIDEO.logar = 'S';
    ::testing::internal::CaptureStderr();
    abrir("outra.png", true);
    EXPECT_EQ(::testing::internal::GetCapturedStderr(),
              "VIDEO - Caminho para imagem inv\xE1lido.\n"
              "VIDEO - Imagem ausente do arquivo de recursos: outra.png\n");
}

} // namespace
