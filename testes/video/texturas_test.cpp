#include "video_teste.h"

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

TEST_F(Texturas, MissingNamesReturnZeroAndLogTheirMessage) {
    VIDEO.logar = 'S';
    struct {
        const char* nome;
        bool imagem;
        const char* linha;
    } casos[] = {
        {"nada.png", true, "VIDEO - Caminho para imagem inv\xE1lido.\n"},
        {"nada.ttf", false, "VIDEO - Caminho para fonte inv\xE1lido.\n"},
    };
    for (auto& c : casos) {
        ::testing::internal::CaptureStderr();
        unsigned h = c.imagem ? video_abrirImagem(const_cast<char*>(c.nome), 1, 1)
                              : video_abrirFonte(const_cast<char*>(c.nome));
        EXPECT_EQ(::testing::internal::GetCapturedStderr(), c.linha) << c.nome;
        EXPECT_EQ(h, 0u) << c.nome;
    }
    EXPECT_EQ(engine_vetorPersistente_pegarTamanho(ENGINE_MODULO_VIDEO, VIDEO.texturas), 0u);
    EXPECT_EQ(engine_vetorPersistente_pegarTamanho(ENGINE_MODULO_VIDEO, VIDEO.fontes), 0u);
}

} // namespace
