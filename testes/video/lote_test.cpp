// Free-standing animations are batched by picture and keep what they worked out between frames; these
// tests look at the real window for the faults that could hide there: a batch that reorders a layer, a
// kept drawing that misses a change, a body read too seldom, an impression culled for good.
#include "video_teste.h"

#include "motor/fisica.h"

#include <cstdlib>
#include <functional>
#include <string>

namespace {

class Lote : public JanelaTeste {
  protected:
    unsigned cores = 0, grade = 0;
    Lote() { fisicaReal = true; } // bodies followed are the physics module's own
    void SetUp() override {
        JanelaTeste::SetUp();
        cores = abrirImagem("cores.png", 2, 1); // 32 x 32 frames: red, green
        grade = abrirImagem("grade.png", 10, 2);
        ASSERT_NE(cores, 0u);
        ASSERT_NE(grade, 0u);
    }
    // An animation of the picture on the screen, its top-left corner at (x, y) pixels.
    unsigned animacao(unsigned textura, long x, long y, long quadro = 0) {
        unsigned h = video_criarAnimacao(textura);
        escrever(VIDEO_IMPRESSAO_X, h, x * 10);
        escrever(VIDEO_IMPRESSAO_Y, h, y * 10);
        escrever(VIDEO_ANIMACAO_QUADRO_X, h, quadro);
        return h;
    }
    static std::string nome(sf::Color c) {
        return std::to_string(c.r) + "," + std::to_string(c.g) + "," + std::to_string(c.b);
    }
    // The grade picture's first frame is dark blue (blue 50) everywhere; red and green have no blue.
    static bool eGrade(sf::Color c) { return c.b == 50 && c.r < 32; }
};

// Red, grade, green, red, overlapping left to right in one layer: the two pictures alternate, so a
// batch that gathered a picture across another would put the grade over the green or under the red.
TEST_F(Lote, InterleavedPicturesKeepTheLayerOrder) {
    animacao(cores, 100, 100);
    animacao(grade, 116, 100);
    animacao(cores, 132, 100, 1);
    animacao(cores, 148, 100);
    video_atualizar(16);
    sf::Image imagem = tela();
    guardar(imagem, "lote-ordem");
    EXPECT_EQ(imagem.getPixel(108, 116), sf::Color::Red) << "first red alone";
    EXPECT_TRUE(eGrade(imagem.getPixel(124, 116)))
        << "grade over the first red: " << nome(imagem.getPixel(124, 116));
    EXPECT_EQ(imagem.getPixel(140, 116), sf::Color::Green) << "green over the grade";
    EXPECT_EQ(imagem.getPixel(156, 116), sf::Color::Red) << "second red over the green, in the same batch";
    EXPECT_EQ(imagem.getPixel(172, 116), sf::Color::Red);
    EXPECT_EQ(imagem.getPixel(190, 116), sf::Color::Black);
}

// A red frame at (200, 100) is drawn once, then one thing it is drawn from changes: the next frame must
// show the change, never the kept drawing.
TEST_F(Lote, AKeptDrawingGivesWayToEveryChange) {
    struct {
        const char* mudanca;
        std::function<void(VideoTeste*, unsigned, unsigned)> mudar;
        unsigned x, y;
        std::function<bool(sf::Color)> esperado;
    } casos[] = {
        {"frame", [](VideoTeste*, unsigned h, unsigned) { escrever(VIDEO_ANIMACAO_QUADRO_X, h, 1); }, 216,
         116, [](sf::Color c) { return c == sf::Color::Green; }},
        {"texture", [](VideoTeste*, unsigned h, unsigned g) { escrever(VIDEO_ANIMACAO_TEXTURA, h, g); }, 216,
         116, [](sf::Color c) { return eGrade(c); }},
        {"position", [](VideoTeste*, unsigned h, unsigned) { escrever(VIDEO_IMPRESSAO_X, h, 3000); }, 316,
         116, [](sf::Color c) { return c == sf::Color::Red; }},
        {"old place after moving",
         [](VideoTeste*, unsigned h, unsigned) { escrever(VIDEO_IMPRESSAO_X, h, 3000); }, 216, 116,
         [](sf::Color c) { return c == sf::Color::Black; }},
        {"width", [](VideoTeste*, unsigned h, unsigned) { escrever(VIDEO_IMPRESSAO_LARGURA, h, 640); }, 240,
         116, [](sf::Color c) { return c == sf::Color::Red; }},
        {"rotation", [](VideoTeste*, unsigned h, unsigned) { escrever(VIDEO_IMPRESSAO_ROTACAO, h, 1800); },
         216, 116, [](sf::Color c) { return c == sf::Color::Black; }},
        {"colour", [](VideoTeste*, unsigned h, unsigned) { escrever(VIDEO_IMPRESSAO_VERMELHO, h, 0); }, 216,
         116, [](sf::Color c) { return c == sf::Color::Black; }},
        {"transparency",
         [](VideoTeste*, unsigned h, unsigned) { escrever(VIDEO_IMPRESSAO_TRANSPARENCIA, h, 1000); }, 216,
         116, [](sf::Color c) { return c == sf::Color::Black; }},
    };
    for (auto& c : casos) {
        unsigned h = animacao(cores, 200, 100);
        video_atualizar(16);
        ASSERT_EQ(tela().getPixel(216, 116), sf::Color::Red) << c.mudanca;
        c.mudar(this, h, grade);
        video_atualizar(16);
        sf::Color visto = tela().getPixel(c.x, c.y);
        EXPECT_TRUE(c.esperado(visto)) << c.mudanca << ": " << nome(visto);
        video_destruirImpressao(h);
    }
}

// The body's placement is kept between frames while its version holds; the physics module gives the body
// a new one as it moves.
TEST_F(Lote, AFollowedBodyIsReadAgainWhenItMovesOrWhenItsPlacementIsBound) {
    colocarCorpo(2, 1000, 1000);
    unsigned h = animacao(cores, 0, 0);
    escrever(VIDEO_IMPRESSAO_ENTIDADE, h, 2);
    video_atualizar(16);
    EXPECT_EQ(tela().getPixel(116, 116), sf::Color::Red);

    colocarCorpo(2, 3000, 1000);
    video_atualizar(16);
    sf::Image imagem = tela();
    EXPECT_EQ(imagem.getPixel(316, 116), sf::Color::Red) << "moved body";
    EXPECT_EQ(imagem.getPixel(116, 116), sf::Color::Black) << "moved body";

    // Bound to body 3's X, the effective X follows body 3.
    colocarCorpo(3, 5000, 0);
    unsigned referencia =
        engine_criarReferencia(ENGINE_MODULO_FISICA, FISICA_MODELO_CORPO, FISICA_CORPO_X, 3);
    ASSERT_EQ(engine_propriedade_mudarRecurso(ENGINE_MODULO_FISICA, FISICA_MODELO_CORPO, FISICA_CORPO_X, 2,
                                              referencia),
              nullptr);
    video_atualizar(16);
    imagem = tela();
    EXPECT_EQ(imagem.getPixel(516, 116), sf::Color::Red) << "bound body";
    EXPECT_EQ(imagem.getPixel(316, 116), sf::Color::Black) << "bound body";
    ASSERT_EQ(
        engine_propriedade_mudarValor(ENGINE_MODULO_FISICA, FISICA_MODELO_CORPO, FISICA_CORPO_X, 3, 4000),
        nullptr);
    video_atualizar(16);
    imagem = tela();
    guardar(imagem, "lote-corpo");
    EXPECT_EQ(imagem.getPixel(416, 116), sf::Color::Red) << "bound body after its expression changed";
    EXPECT_EQ(imagem.getPixel(516, 116), sf::Color::Black) << "bound body after its expression changed";
}

// Seen through a camera that follows body 2: an animation far out of the view is left out, and shows as
// soon as it is moved into the view.
TEST_F(Lote, AnAnimationOutOfEveryViewShowsOnceItComesIntoOne) {
    colocarCorpo(2, 2000, 1000);
    unsigned alvo = video_criarAnimacao(cores);
    escrever(VIDEO_IMPRESSAO_ENTIDADE, alvo, 2);
    unsigned camera = video_criarCamera(), referencia = video_criarReferencia(2);
    video_referencia_mudarMargemEsq(referencia, 50);
    video_referencia_mudarMargemDir(referencia, 50);
    video_referencia_mudarMargemCim(referencia, 50);
    video_referencia_mudarMargemBai(referencia, 50);
    video_camera_adicionarReferencia(camera, referencia);
    unsigned h = video_criarAnimacao(cores);
    escrever(VIDEO_ANIMACAO_QUADRO_X, h, 1);
    escrever(VIDEO_IMPRESSAO_ENTIDADE, h, 2);
    escrever(VIDEO_IMPRESSAO_X, h, 500000);
    auto verdes = [this] {
        sf::Image imagem = tela();
        int n = 0;
        for (unsigned y = 0; y < 360; y += 4)
            for (unsigned x = 0; x < 640; x += 4)
                n += imagem.getPixel(x, y) == sf::Color::Green;
        return n;
    };
    video_atualizar(16);
    EXPECT_EQ(verdes(), 0);
    escrever(VIDEO_IMPRESSAO_X, h, 0);
    video_atualizar(16);
    EXPECT_GT(verdes(), 0);
}

} // namespace
