#include "video_teste.h"

#include <cstdlib>
#include <functional>
#include <string>

namespace {

using Esperado = std::function<sf::Color(unsigned i, unsigned j)>;

class Desenho : public JanelaTeste {
  protected:
    // Pixels of the region (x, y, largura, altura) of the screen that differ from esperado(i, j), i and j
    // counted from the region's corner; the first few are described in *relato.
    int diferencas(const sf::Image& tela, unsigned x, unsigned y, unsigned largura, unsigned altura,
                   const Esperado& esperado, std::string* relato, int tolerancia = 0) {
        int erradas = 0;
        for (unsigned j = 0; j < altura; j++)
            for (unsigned i = 0; i < largura; i++) {
                sf::Color visto = tela.getPixel(x + i, y + j), quer = esperado(i, j);
                if (std::abs(visto.r - quer.r) > tolerancia || std::abs(visto.g - quer.g) > tolerancia ||
                    std::abs(visto.b - quer.b) > tolerancia) {
                    if (erradas++ < 3)
                        *relato += "(" + std::to_string(x + i) + "," + std::to_string(y + j) + ") is " +
                                   std::to_string(visto.r) + "," + std::to_string(visto.g) + "," +
                                   std::to_string(visto.b) + " wanted " + std::to_string(quer.r) + "," +
                                   std::to_string(quer.g) + "," + std::to_string(quer.b) + "; ";
                }
            }
        return erradas;
    }
    // True when the screen is black on the whole region.
    bool preto(const sf::Image& tela, unsigned x, unsigned y, unsigned largura, unsigned altura) {
        std::string relato;
        return diferencas(
                   tela, x, y, largura, altura, [](unsigned, unsigned) { return sf::Color::Black; },
                   &relato) == 0;
    }
    // Draws one frame and reads it; kept on disk under the given name for a look when a test fails.
    sf::Image quadro(const std::string& nome) {
        video_atualizar(16);
        sf::Image imagem = tela();
        guardar(imagem, nome);
        return imagem;
    }
};

TEST_F(Desenho, FrameShowsItsRectangleOfThePictureMirroredInPlaceByNegativeSizes) {
    unsigned grade = abrirImagem("grade.png", 10, 2);
    unsigned h = video_criarAnimacao(grade);
    EXPECT_EQ(ler(VIDEO_IMPRESSAO_LARGURA, h), 320);
    EXPECT_EQ(ler(VIDEO_IMPRESSAO_ALTURA, h), 320);
    escrever(VIDEO_ANIMACAO_QUADRO_X, h, 3);
    escrever(VIDEO_ANIMACAO_QUADRO_Y, h, 1);
    escrever(VIDEO_IMPRESSAO_X, h, 1000);
    escrever(VIDEO_IMPRESSAO_Y, h, 500);
    struct {
        const char* nome;
        long largura, altura;
        Esperado esperado;
    } casos[] = {
        {"frame", 320, 320, [](unsigned i, unsigned j) { return corDaGrade(96 + i, 32 + j); }},
        {"mirrored-x", -320, 320, [](unsigned i, unsigned j) { return corDaGrade(96 + 31 - i, 32 + j); }},
        {"mirrored-y", 320, -320, [](unsigned i, unsigned j) { return corDaGrade(96 + i, 32 + 31 - j); }},
    };
    for (auto& c : casos) {
        escrever(VIDEO_IMPRESSAO_LARGURA, h, c.largura);
        escrever(VIDEO_IMPRESSAO_ALTURA, h, c.altura);
        video_atualizar(16);
        sf::Image imagem = tela();
        std::string relato;
        EXPECT_EQ(diferencas(imagem, 100, 50, 32, 32, c.esperado, &relato), 0) << c.nome << ": " << relato;
        // Nothing outside the frame's place.
        EXPECT_TRUE(preto(imagem, 99, 50, 1, 32)) << c.nome;
        EXPECT_TRUE(preto(imagem, 132, 50, 1, 32)) << c.nome;
        EXPECT_TRUE(preto(imagem, 100, 49, 32, 1)) << c.nome;
        EXPECT_TRUE(preto(imagem, 100, 82, 32, 1)) << c.nome;
        if (HasFailure()) guardar(imagem, c.nome);
    }
}

// A window of another shape than the picture, as a player's resizing leaves it: the picture keeps its
// shape, whole and centred between black bars, and the pointer is read on the picture.
TEST_F(Desenho, ResizedWindowShowsThePictureWholeBetweenBlackBars) {
    unsigned cores = abrirImagem("cores.png", 2, 1);
    unsigned tudo = video_criarAnimacao(cores);
    escrever(VIDEO_IMPRESSAO_LARGURA, tudo, 6400); // red over the whole logical screen
    escrever(VIDEO_IMPRESSAO_ALTURA, tudo, 3600);
    struct {
        unsigned largura, altura;
        sf::IntRect imagem; // where the picture must be, window pixels
    } casos[] = {
        {640, 480, {0, 60, 640, 360}},  // taller: bars above and below
        {800, 360, {80, 0, 640, 360}},  // wider: bars left and right
        {961, 540, {0, 0, 960, 540}},   // an odd pixel left over, on the right
        {1280, 720, {0, 0, 1280, 720}}, // the same shape: the whole window
    };
    for (auto& c : casos) {
        redimensionar(c.largura, c.altura);
        video_atualizar(16); // the software renderer may draw the first frame after a resize at the old size
        sf::Image imagem = quadro("resized-" + std::to_string(c.largura) + "x" + std::to_string(c.altura));
        ASSERT_EQ(imagem.getSize(), sf::Vector2u(c.largura, c.altura));
        std::string relato;
        auto vermelho = [](unsigned, unsigned) { return sf::Color::Red; };
        EXPECT_EQ(diferencas(imagem, static_cast<unsigned>(c.imagem.left),
                             static_cast<unsigned>(c.imagem.top), static_cast<unsigned>(c.imagem.width),
                             static_cast<unsigned>(c.imagem.height), vermelho, &relato),
                  0)
            << c.largura << "x" << c.altura << ": " << relato;
        EXPECT_TRUE(preto(imagem, 0, 0, static_cast<unsigned>(c.imagem.left), c.altura));
        EXPECT_TRUE(preto(imagem, 0, 0, c.largura, static_cast<unsigned>(c.imagem.top)));
        EXPECT_TRUE(preto(imagem, static_cast<unsigned>(c.imagem.left + c.imagem.width), 0,
                          c.largura - static_cast<unsigned>(c.imagem.left + c.imagem.width), c.altura));
        EXPECT_TRUE(preto(imagem, 0, static_cast<unsigned>(c.imagem.top + c.imagem.height), c.largura,
                          c.altura - static_cast<unsigned>(c.imagem.top + c.imagem.height)));
        // The picture's corners are the corners of a window of the size it was opened at (640 x 360).
        int x = c.imagem.left, y = c.imagem.top;
        video_converterPonto(&x, &y);
        EXPECT_EQ(sf::Vector2i(x, y), sf::Vector2i(0, 0)) << c.largura << "x" << c.altura;
        x = c.imagem.left + c.imagem.width;
        y = c.imagem.top + c.imagem.height;
        video_converterPonto(&x, &y);
        EXPECT_EQ(sf::Vector2i(x, y), sf::Vector2i(640, 360)) << c.largura << "x" << c.altura;
    }
    redimensionar(640, 360); // the window is shared with the next tests
    video_atualizar(16);
}

TEST_F(Desenho, HigherLayerCoversLowerAndTransparencyBlends) {
    unsigned cores = abrirImagem("cores.png", 2, 1);
    unsigned vermelha = video_criarAnimacao(cores);
    unsigned verde = video_criarAnimacao(cores);
    escrever(VIDEO_ANIMACAO_QUADRO_X, verde, 1);
    for (unsigned h : {vermelha, verde}) {
        escrever(VIDEO_IMPRESSAO_X, h, 2000);
        escrever(VIDEO_IMPRESSAO_Y, h, 1000);
    }
    escrever(VIDEO_IMPRESSAO_CAMADA, vermelha, 2000);
    escrever(VIDEO_IMPRESSAO_CAMADA, verde, 1000);
    std::string relato;
    auto uniforme = [](sf::Color c) { return [c](unsigned, unsigned) { return c; }; };

    sf::Image imagem = quadro("layers-red-on-top");
    EXPECT_EQ(diferencas(imagem, 200, 100, 32, 32, uniforme(sf::Color::Red), &relato), 0) << relato;

    escrever(VIDEO_IMPRESSAO_CAMADA, vermelha, 500);
    imagem = quadro("layers-green-on-top");
    EXPECT_EQ(diferencas(imagem, 200, 100, 32, 32, uniforme(sf::Color::Green), &relato), 0) << relato;

    // Alpha 255 - 500 * 255 / 1000 = 128, over green and, beside it, over black.
    escrever(VIDEO_IMPRESSAO_CAMADA, vermelha, 2000);
    escrever(VIDEO_IMPRESSAO_TRANSPARENCIA, vermelha, 500);
    escrever(VIDEO_IMPRESSAO_X, verde, 2160);
    imagem = quadro("transparency");
    EXPECT_EQ(diferencas(imagem, 200, 100, 16, 32, uniforme(sf::Color(128, 0, 0)), &relato, 1), 0) << relato;
    EXPECT_EQ(diferencas(imagem, 216, 100, 16, 32, uniforme(sf::Color(128, 127, 0)), &relato, 1), 0)
        << relato;
}

TEST_F(Desenho, ColourChannelsTintThePicture) {
    unsigned cores = abrirImagem("cores.png", 1, 1);
    unsigned h = video_criarAnimacao(cores);
    escrever(VIDEO_IMPRESSAO_COR, h, reinterpret_cast<long>("80FF00"));
    std::string relato;
    sf::Image imagem = quadro("tint");
    EXPECT_EQ(diferencas(
                  imagem, 0, 0, 32, 32, [](unsigned, unsigned) { return sf::Color(128, 0, 0); }, &relato, 1),
              0)
        << relato;
    EXPECT_EQ(diferencas(
                  imagem, 32, 0, 32, 32, [](unsigned, unsigned) { return sf::Color(0, 255, 0); }, &relato, 1),
              0)
        << relato;
}

TEST_F(Desenho, ImpressionFollowsItsEntitysPositionScaleAndRotation) {
    unsigned cores = abrirImagem("cores.png", 2, 1);
    unsigned h = video_criarAnimacao(cores);
    escrever(VIDEO_IMPRESSAO_ENTIDADE, h, 2);
    struct {
        const char* nome;
        long x, y, rotacao, escalaX, escalaY, deslocamentoX;
        unsigned esquerda, topo, largura, altura; // where the red frame must be, in pixels
    } casos[] = {
        {"entity-position", 2000, 1000, 0, 1000, 1000, 0, 200, 100, 32, 32},
        // Scale X doubles the width and the impression's own X offset.
        {"entity-scale", 2000, 1000, 0, 2000, 1000, 100, 220, 100, 64, 32},
        // A quarter turn about the anchor: the frame swings to the anchor's left.
        {"entity-rotation", 2000, 1000, 900, 1000, 1000, 0, 168, 100, 32, 32},
    };
    for (auto& c : casos) {
        CorposTeste::colocar(2, c.x, c.y, c.rotacao, c.escalaX, c.escalaY);
        escrever(VIDEO_IMPRESSAO_X, h, c.deslocamentoX);
        sf::Image imagem = quadro(c.nome);
        std::string relato;
        EXPECT_EQ(diferencas(
                      imagem, c.esquerda, c.topo, c.largura, c.altura,
                      [](unsigned, unsigned) { return sf::Color::Red; }, &relato),
                  0)
            << c.nome << ": " << relato;
        EXPECT_TRUE(preto(imagem, c.esquerda - 1, c.topo, 1, c.altura)) << c.nome;
        EXPECT_TRUE(preto(imagem, c.esquerda + c.largura, c.topo, 1, c.altura)) << c.nome;
        EXPECT_TRUE(preto(imagem, c.esquerda, c.topo - 1, c.largura, 1)) << c.nome;
        EXPECT_TRUE(preto(imagem, c.esquerda, c.topo + c.altura, c.largura, 1)) << c.nome;
        if (HasFailure()) guardar(imagem, c.nome);
    }
}

TEST_F(Desenho, FillCutKeepsTheUpperPartWithTheFrameSqueezedIntoIt) {
    unsigned grade = abrirImagem("grade.png", 10, 2);
    unsigned h = video_criarAnimacao(grade);
    // The cut is measured from the frame's own centre, so the frame is placed by its anchor.
    _video_impressao* impressao = VIDEO_pegarImpressao(h);
    struct {
        long preenchimento;
        unsigned alturaMantida;
        unsigned passo; // picture rows per kept row
    } casos[] = {{320, 32, 1}, {160, 16, 2}};
    for (auto& c : casos) {
        janela->clear();
        EXPECT_EQ(VIDEO_desenharImpressao(impressao, 1000, 500, 0, 1000, 1000, 0, c.preenchimento, 0),
                  nullptr);
        janela->display();
        sf::Image imagem = tela();
        std::string relato;
        // The whole frame is spread over the kept rows; a squeezed row may sample either of its two
        // picture rows (their green differs by 3).
        unsigned passo = c.passo;
        EXPECT_EQ(diferencas(
                      imagem, 100, 50, 32, c.alturaMantida,
                      [passo](unsigned i, unsigned j) { return corDaGrade(i, passo * j + passo - 1); },
                      &relato, passo == 1 ? 0 : 3),
                  0)
            << c.preenchimento << ": " << relato;
        EXPECT_TRUE(preto(imagem, 100, 50 + c.alturaMantida, 32, 32 - c.alturaMantida + 1))
            << c.preenchimento;
        if (HasFailure()) guardar(imagem, "fill-" + std::to_string(c.preenchimento));
    }
}

TEST_F(Desenho, EmptyDurationLeavesThePreviousFrameAndAdvancesNothing) {
    unsigned cores = abrirImagem("cores.png", 2, 1);
    unsigned h = video_criarAnimacao(cores);
    unsigned config = video_configurarImpressao();
    video_configuracao_impressao_passarTempo(config, 100);
    video_configuracao_impressao_mudarX(config, 1000);
    video_aplicarConfiguracaoImpressao(config, h);

    sf::Image antes = quadro("before");
    long tempo = VIDEO.tempoVideo;
    long x = ler(VIDEO_IMPRESSAO_X, h);
    escrever(VIDEO_IMPRESSAO_Y, h, 1500); // would move the frame if anything were drawn
    for (int duracao : {0, -5}) {
        EXPECT_EQ(video_atualizar(duracao), 0);
        EXPECT_EQ(VIDEO.tempoVideo, tempo) << duracao;
        EXPECT_EQ(ler(VIDEO_IMPRESSAO_X, h), x) << duracao;
        sf::Image depois = tela();
        std::string relato;
        EXPECT_EQ(diferencas(
                      depois, 0, 0, 640, 360, [&](unsigned i, unsigned j) { return antes.getPixel(i, j); },
                      &relato),
                  0)
            << duracao << ": " << relato;
    }
    video_atualizar(16);
    EXPECT_EQ(VIDEO.tempoVideo, tempo + 16);
    EXPECT_GT(ler(VIDEO_IMPRESSAO_X, h), x);
}

TEST_F(Desenho, AnimationsOfOnePictureShareOneUploadWhateverChanges) {
    unsigned grade = abrirImagem("grade.png", 10, 2);
    unsigned a = video_criarAnimacao(grade);
    unsigned b = video_criarAnimacao(grade);
    for (int quadro = 0; quadro < 5; quadro++) {
        for (unsigned h : {a, b}) {
            escrever(VIDEO_IMPRESSAO_X, h, quadro * 10);
            escrever(VIDEO_IMPRESSAO_Y, h, quadro * 20);
            escrever(VIDEO_IMPRESSAO_TRANSPARENCIA, h, quadro * 100);
            escrever(VIDEO_IMPRESSAO_COR, h, reinterpret_cast<long>("A0B0C0"));
            escrever(VIDEO_ANIMACAO_QUADRO_X, h, quadro);
        }
        video_atualizar(16);
    }
    EXPECT_EQ(VIDEO.envios, 1u);
    // A texture that is gone draws nothing and reports it.
    ASSERT_EQ(video_destruirTextura(grade), nullptr);
    EXPECT_STREQ(VIDEO_desenharImpressao(VIDEO_pegarImpressao(a), 0, 0, 0, 1000, 1000, 0, 0, 0),
                 "Textura n\xE3o encontrada");
}

} // namespace

namespace {

// A display that ignores vertical sync is caught whenever frames come faster than it refreshes, not only
// at the start: on a busy machine the first frames are slow and say nothing about the display.
TEST_F(JanelaTeste, FrameLimiterTakesOverWhenFramesSpeedUpAfterASlowStart) {
    VIDEO.ritmo.taxa = 60;
    VIDEO.ritmo.limitado = 'N';
    VIDEO.ritmo.medindo = 'S';
    VIDEO.ritmo.apresentados = 0;
    janela->setFramerateLimit(0);
    // A slow start: frames 25 ms apart, slower than the display's 16.7 ms.
    for (int i = 0; i < 45; i++) {
        sf::sleep(sf::milliseconds(25));
        VIDEO_ritmo_apresentar();
    }
    EXPECT_EQ(VIDEO.ritmo.limitado, 'N');
    // Then as fast as this display lets them go (it ignores sync): the limiter takes over within the
    // window of judged frames, and holds the display's rate.
    for (int i = 0; i < 60 && VIDEO.ritmo.limitado != 'S'; i++)
        VIDEO_ritmo_apresentar();
    EXPECT_EQ(VIDEO.ritmo.limitado, 'S');
    sf::Clock relogio;
    for (int i = 0; i < 30; i++)
        VIDEO_ritmo_apresentar();
    EXPECT_GT(relogio.getElapsedTime().asSeconds(), 0.8f * 30 / 60);
    // Slow frames again do not switch it off.
    sf::sleep(sf::milliseconds(100));
    VIDEO_ritmo_apresentar();
    EXPECT_EQ(VIDEO.ritmo.limitado, 'S');
    janela->setFramerateLimit(0); // the window is shared with the next tests
    VIDEO.ritmo.limitado = 'N';
    VIDEO.ritmo.medindo = 'N';
}

} // namespace
