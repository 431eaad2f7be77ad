#include "video_teste.h"

#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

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
    EXPECT_EQ(VIDEO_pegarTextura(t)->tamanho, sf::Vector2u(320, 64));
    EXPECT_EQ(ler(VIDEO_IMPRESSAO_LARGURA, video_criarAnimacao(t)), 100);
}

// A picture goes to the GPU as it opens and its pixels go; animations made before and after still take
// the picture's size.
TEST_F(Texturas, UploadedPictureKeepsItsSizeWithoutItsPixels) {
    unsigned t = abrirImagem("grade.png", 31, 1);
    EXPECT_EQ(VIDEO.envios, 1u);
    EXPECT_EQ(VIDEO_pegarTextura(t)->imagem, nullptr);
    unsigned antes = video_criarAnimacao(t);
    sf::Texture* gpu = VIDEO_textura_pegarGPU(VIDEO_pegarTextura(t));
    ASSERT_NE(gpu, nullptr);
    EXPECT_EQ(gpu->getSize(), sf::Vector2u(320, 64));
    EXPECT_EQ(VIDEO_textura_pegarGPU(VIDEO_pegarTextura(t)), gpu);
    EXPECT_EQ(VIDEO.envios, 1u);
    unsigned depois = video_criarAnimacao(t);
    for (unsigned h : {antes, depois}) {
        EXPECT_EQ(ler(VIDEO_IMPRESSAO_LARGURA, h), 100);
        EXPECT_EQ(ler(VIDEO_IMPRESSAO_ALTURA, h), 640);
    }
}

TEST_F(Texturas, APicturesNameSizeAndGpuPixelsReadBackThroughTheInterface) {
    unsigned t = abrirImagem("grade.png", 31, 1);
    ASSERT_NE(t, 0u);
    EXPECT_STREQ(video_textura_pegarCaminho(t), "grade.png");
    unsigned largura = 0, altura = 0;
    ASSERT_EQ(video_textura_pegarTamanho(t, &largura, &altura), nullptr);
    EXPECT_EQ(largura, 320u);
    EXPECT_EQ(altura, 64u);
    unsigned char* pixels = video_textura_copiarPixels(t);
    ASSERT_NE(pixels, nullptr);
    for (auto [x, y] : {std::pair<unsigned, unsigned>{0, 0}, {319, 0}, {5, 63}, {300, 40}}) {
        const unsigned char* p = pixels + 4 * (y * largura + x);
        EXPECT_EQ(sf::Color(p[0], p[1], p[2], p[3]), corDaGrade(x, y)) << x << ", " << y;
    }
    free(pixels);
    EXPECT_EQ(VIDEO.envios, 1u) << "read from the copy already on the GPU";

    unsigned h = video_criarAnimacao(t);
    EXPECT_EQ(video_existeImpressao(h), 'S');
    video_destruirImpressao(h);
    EXPECT_EQ(video_existeImpressao(h), 'N');
    EXPECT_EQ(video_existeImpressao(0), 'N');
    video_destruirTextura(t);
    EXPECT_EQ(video_textura_pegarCaminho(t), nullptr);
    largura = 7;
    EXPECT_STREQ(video_textura_pegarTamanho(t, &largura, &altura), "Textura invalida");
    EXPECT_EQ(largura, 7u);
    EXPECT_EQ(video_textura_copiarPixels(t), nullptr);
}

// What a run of opens leaves: each handle, its picture's size and pixels, and what was reported.
struct Aberturas {
    std::vector<unsigned> handles;
    std::vector<sf::Vector2u> tamanhos;
    std::vector<std::vector<sf::Uint8>> pixels;
    std::string relato;
};

// Opens a sound picture, a damaged one, a missing one, one name in two cases and a name again; with
// antecipar, the pictures are decoded ahead meanwhile.
Aberturas abrirComOuSemAntecipacao(bool antecipar) {
    Aberturas a;
    if (antecipar) video_anteciparImagens();
    ::testing::internal::CaptureStderr();
    for (const char* nome :
         {"cores.png", "quebrada.png", "nada.png", "GRADE.png", "grade.png", "cores.png"}) {
        unsigned h = abrirImagem(nome, 1, 1);
        a.handles.push_back(h);
        _video_textura* t = VIDEO_pegarTextura(h);
        a.tamanhos.push_back(t ? t->tamanho : sf::Vector2u());
        // Read back from the GPU copy: the pixels themselves are gone once uploaded.
        sf::Image copia = t && t->texturaGPU ? t->texturaGPU->copyToImage() : sf::Image();
        const sf::Uint8* p = copia.getPixelsPtr();
        a.pixels.emplace_back(p, p ? p + copia.getSize().x * copia.getSize().y * 4 : p);
    }
    a.relato = ::testing::internal::GetCapturedStderr();
    video_encerrarAntecipacao();
    return a;
}

TEST_F(Texturas, PicturesDecodedAheadGiveTheSameHandlesPixelsAndReports) {
    Aberturas sem = abrirComOuSemAntecipacao(false);
    SetUp();
    unsigned antes = VIDEO_pegarAntecipadasTomadas();
    Aberturas com = abrirComOuSemAntecipacao(true);
    // cores.png and GRADE.png come from the worker; the damaged one is decoded where it is asked for.
    EXPECT_EQ(VIDEO_pegarAntecipadasTomadas() - antes, 2u);
    EXPECT_EQ(com.handles, sem.handles);
    EXPECT_EQ(com.tamanhos, sem.tamanhos);
    EXPECT_EQ(com.pixels, sem.pixels);
    EXPECT_EQ(com.relato, sem.relato);
    EXPECT_NE(sem.relato.find("Imagem danificada no arquivo de recursos: quebrada.png - Failed"),
              std::string::npos)
        << sem.relato;
    EXPECT_EQ(sem.tamanhos[3], sf::Vector2u(320, 64));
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
