// Text impressions on a real window: what they draw, read back from the screen and set against the same
// text drawn straight with the media library.
#include "video_teste.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace {

// Whatever is lighter than this counts as background.
const int TINTA = 60;

bool comTinta(sf::Color c) {
    return std::max({c.r, c.g, c.b}) > TINTA;
}

class EscriturasNaJanela : public JanelaTeste {
  protected:
    unsigned fonte = 0;
    const sf::Font* fonteSFML = nullptr;
    void SetUp() override {
        JanelaTeste::SetUp();
        fonte = video_abrirFonte("fonte.ttf");
        ASSERT_NE(fonte, 0u);
        fonteSFML = VIDEO_pegarFonte(fonte)->fonte;
    }

    // The text straight from the font: the UTF-8 bytes decoded, or each byte taken as its own character
    // (Latin-1).
    sf::Text direto(const char* texto, unsigned tamanho, sf::Uint32 estilo = sf::Text::Regular,
                    bool latin1 = false) {
        sf::String s = sf::String::fromUtf8(texto, texto + strlen(texto));
        if (latin1) {
            s.clear();
            for (const char* c = texto; *c; c++)
                s += sf::String(static_cast<sf::Uint32>(static_cast<unsigned char>(*c)));
        }
        sf::Text t(s, *fonteSFML, tamanho);
        t.setStyle(estilo);
        return t;
    }
    // One frame of the video module, as the screen shows it.
    sf::Image quadro(const std::string& nome) {
        video_atualizar(16);
        sf::Image imagem = tela();
        guardar(imagem, nome);
        return imagem;
    }
    // The text drawn alone at (x, y) pixels through the window's current view.
    sf::Image sozinho(const sf::Text& texto, float x, float y, const std::string& nome) {
        sf::Text t = texto;
        t.setPosition(x, y);
        janela->clear();
        janela->draw(t);
        janela->display();
        sf::Image imagem = tela();
        guardar(imagem, nome);
        return imagem;
    }
    // The impression drawn alone by the module, anchored at (x, y) tenths of a pixel.
    sf::Image pelaImpressao(unsigned h, long x, long y, int rotacao, unsigned comprimento, long preenchimento,
                            const std::string& nome) {
        janela->clear();
        EXPECT_EQ(VIDEO_desenharImpressao(VIDEO_pegarImpressao(h), x, y, rotacao, 1000, 1000, comprimento,
                                          preenchimento, 0),
                  nullptr);
        janela->display();
        sf::Image imagem = tela();
        guardar(imagem, nome);
        return imagem;
    }

    // The smallest rectangle holding every inked pixel; empty when there is none.
    static sf::IntRect tinta(const sf::Image& imagem) {
        sf::Vector2u t = imagem.getSize();
        int esquerda = static_cast<int>(t.x), topo = static_cast<int>(t.y), direita = -1, baixo = -1;
        for (unsigned y = 0; y < t.y; y++)
            for (unsigned x = 0; x < t.x; x++)
                if (comTinta(imagem.getPixel(x, y))) {
                    esquerda = std::min(esquerda, static_cast<int>(x));
                    direita = std::max(direita, static_cast<int>(x));
                    topo = std::min(topo, static_cast<int>(y));
                    baixo = std::max(baixo, static_cast<int>(y));
                }
        if (direita < 0) return {};
        return {esquerda, topo, direita - esquerda + 1, baixo - topo + 1};
    }
    // Pixels of the region where the two pictures differ by more than the tolerance in some channel.
    static int diferentes(const sf::Image& a, const sf::Image& b, sf::IntRect regiao, int tolerancia) {
        int n = 0;
        for (int y = regiao.top; y < regiao.top + regiao.height; y++)
            for (int x = regiao.left; x < regiao.left + regiao.width; x++) {
                sf::Color p = a.getPixel(x, y), q = b.getPixel(x, y);
                if (std::abs(p.r - q.r) > tolerancia || std::abs(p.g - q.g) > tolerancia ||
                    std::abs(p.b - q.b) > tolerancia)
                    n++;
            }
        return n;
    }
    static int pixelsComTinta(const sf::Image& imagem, sf::IntRect regiao) {
        int n = 0;
        for (int y = regiao.top; y < regiao.top + regiao.height; y++)
            for (int x = regiao.left; x < regiao.left + regiao.width; x++)
                n += comTinta(imagem.getPixel(x, y));
        return n;
    }
    static const sf::IntRect tudo;
};

const sf::IntRect EscriturasNaJanela::tudo(0, 0, 640, 360);

TEST_F(EscriturasNaJanela, NewTextIsDrawnAtItsNaturalSize) {
    unsigned h = video_criarEscritura(fonte, "Natural size", 20);
    escrever(VIDEO_IMPRESSAO_X, h, 1000);
    escrever(VIDEO_IMPRESSAO_Y, h, 500);
    sf::Image desenho = quadro("text-natural");
    sf::Image esperado = sozinho(direto("Natural size", 20), 100, 50, "text-natural-expected");
    sf::IntRect caixa = tinta(esperado);
    ASSERT_GT(caixa.width, 80);
    EXPECT_EQ(tinta(desenho), caixa);
    EXPECT_LE(diferentes(desenho, esperado, tudo, 40), 3);
}

TEST_F(EscriturasNaJanela, WidthStretchesTheInkAndASizeChangeBringsBackTheNaturalWidth) {
    unsigned h = video_criarEscritura(fonte, "Stretch", 20);
    escrever(VIDEO_IMPRESSAO_X, h, 1000);
    escrever(VIDEO_IMPRESSAO_Y, h, 500);
    sf::IntRect natural = tinta(quadro("text-width-natural"));
    ASSERT_GT(natural.width, 40);

    escrever(VIDEO_IMPRESSAO_LARGURA, h, 2 * ler(VIDEO_IMPRESSAO_LARGURA, h));
    sf::IntRect dobrada = tinta(quadro("text-width-doubled"));
    // Twice as far from the anchor and twice as wide; the height stays.
    EXPECT_NEAR(dobrada.left - 100, 2 * (natural.left - 100), 1);
    EXPECT_NEAR(dobrada.width, 2 * natural.width, 2);
    EXPECT_EQ(dobrada.top, natural.top);
    EXPECT_EQ(dobrada.height, natural.height);

    ASSERT_EQ(escrever(VIDEO_ESCRITURA_TAMANHO, h, 30), nullptr);
    sf::Image desenho = quadro("text-width-resized");
    sf::Image esperado = sozinho(direto("Stretch", 30), 100, 50, "text-width-resized-expected");
    EXPECT_EQ(tinta(desenho), tinta(esperado));
    EXPECT_LE(diferentes(desenho, esperado, tudo, 40), 3);
}

// Each text is drawn by the module and set against how it must look and how it must not.
TEST_F(EscriturasNaJanela, TextIsDrawnAsItsDecodedLettersInItsStyle) {
    struct Caso {
        const char* nome;
        const char* criado;        // the text it is created with
        void (*mudar)(unsigned h); // changes after creation, or null
        const char* mostrado;      // what it must show
        sf::Uint32 estilo;         // in this style
        const char* errado;        // what it must not show
        sf::Uint32 estiloErrado;
        bool latin1Errado; // the wrong one is the bytes read as Latin-1
    };
    static const char* const acao = "a\xC3\xA7\xC3\xA3o"; // "ação"
    static const char* const voce = "Voc\xC3\xAA";        // "Você"
    Caso casos[] = {
        {"utf8-acao", acao, nullptr, acao, sf::Text::Regular, acao, sf::Text::Regular, true},
        {"utf8-voce", voce, nullptr, voce, sf::Text::Regular, voce, sf::Text::Regular, true},
        {"italic-after-text-change", "Upright",
         [](unsigned h) {
             escrever(VIDEO_ESCRITURA_ITALICO, h, 'S');
             escrever(VIDEO_ESCRITURA_TEXTO, h, reinterpret_cast<long>("Slanted letters"));
         },
         "Slanted letters", sf::Text::Italic, "Slanted letters", sf::Text::Regular, false},
    };
    for (auto& c : casos) {
        unsigned h = video_criarEscritura(fonte, c.criado, 40);
        escrever(VIDEO_IMPRESSAO_X, h, 1000);
        escrever(VIDEO_IMPRESSAO_Y, h, 500);
        if (c.mudar) c.mudar(h);
        sf::Image desenho = quadro(std::string("text-") + c.nome);
        sf::Image certo =
            sozinho(direto(c.mostrado, 40, c.estilo), 100, 50, std::string("text-") + c.nome + "-right");
        sf::Image errado = sozinho(direto(c.errado, 40, c.estiloErrado, c.latin1Errado), 100, 50,
                                   std::string("text-") + c.nome + "-wrong");
        int tintaCerta = pixelsComTinta(certo, tudo);
        ASSERT_GT(tintaCerta, 200) << c.nome;
        EXPECT_LE(diferentes(desenho, certo, tudo, 40), 3) << c.nome;
        EXPECT_GT(diferentes(desenho, errado, tudo, 40), tintaCerta / 10) << c.nome;
        video_destruirImpressao(h);
    }
}

TEST_F(EscriturasNaJanela, LineFeedStartsASecondLine) {
    unsigned h = video_criarEscritura(
        fonte, "Your size change device was damaged!\nCan you explore the planet like this?", 20);
    escrever(VIDEO_IMPRESSAO_X, h, 200);
    escrever(VIDEO_IMPRESSAO_Y, h, 500);
    sf::Image desenho = quadro("text-two-lines");
    // Bands of rows with ink, top to bottom.
    std::vector<std::pair<int, int>> faixas;
    for (unsigned y = 0; y < 360; y++) {
        bool linha = false;
        for (unsigned x = 0; x < 640 && !linha; x++)
            linha = comTinta(desenho.getPixel(x, y));
        if (!linha) continue;
        if (faixas.empty() || faixas.back().second != static_cast<int>(y) - 1)
            faixas.push_back({static_cast<int>(y), static_cast<int>(y)});
        else
            faixas.back().second = static_cast<int>(y);
    }
    ASSERT_EQ(faixas.size(), 2u);
    // One line under the other: narrower than the two side by side, and as tall as the text's size.
    sf::IntRect caixa = tinta(desenho);
    EXPECT_LT(caixa.width, 400);
    EXPECT_NEAR(ler(VIDEO_IMPRESSAO_ALTURA, h) / 10, caixa.height, 1);
}

TEST_F(EscriturasNaJanela, TextWhoseFontClosedKeepsDrawing) {
    unsigned h = video_criarEscritura(fonte, "Still here", 30);
    escrever(VIDEO_IMPRESSAO_X, h, 1000);
    escrever(VIDEO_IMPRESSAO_Y, h, 500);
    sf::Image antes = quadro("text-font-open");
    ASSERT_EQ(video_fecharFonte(fonte), nullptr);
    EXPECT_STREQ(escrever(VIDEO_ESCRITURA_TAMANHO, h, 40), "Fonte invalida");
    sf::Image depois = quadro("text-font-closed");
    EXPECT_GT(pixelsComTinta(depois, tudo), 200);
    EXPECT_EQ(diferentes(antes, depois, tudo, 0), 0);
}

TEST_F(EscriturasNaJanela, CopyDrawsOnAfterItsSourceChangesAndGoes) {
    unsigned h = video_criarEscritura(fonte, "Copied", 30);
    unsigned copia = video_copiarImpressao(h);
    escrever(VIDEO_ESCRITURA_TEXTO, h, reinterpret_cast<long>("Changed"));
    ASSERT_EQ(video_destruirImpressao(h), nullptr);
    sf::Image desenho = pelaImpressao(copia, 1000, 500, 0, 0, 0, "text-copy");
    sf::Image esperado = sozinho(direto("Copied", 30), 100, 50, "text-copy-expected");
    EXPECT_GT(pixelsComTinta(esperado, tudo), 200);
    EXPECT_LE(diferentes(desenho, esperado, tudo, 40), 3);
}

// A text that follows a body belongs to the world: a camera's view shows it where the view shows the
// body.
TEST_F(EscriturasNaJanela, TextFollowingABodyIsSeenThroughTheCamera) {
    unsigned h = video_criarEscritura(fonte, "World", 30);
    escrever(VIDEO_IMPRESSAO_ENTIDADE, h, 2);
    CorposTeste::colocar(2, 20000, 10000);
    unsigned camera = video_criarCamera();
    unsigned referencia = video_criarReferencia(2);
    video_referencia_mudarMargemEsq(referencia, 100);
    video_referencia_mudarMargemCim(referencia, 100);
    video_camera_adicionarReferencia(camera, referencia);
    sf::Image desenho = quadro("text-world");
    ASSERT_EQ(VIDEO_pegarQuantidadeVisoes(), 1u);
    janela->setView(*VIDEO_pegarVisao(1)->visao);
    sf::Image esperado = sozinho(direto("World", 30), 2000, 1000, "text-world-expected");
    VIDEO_usarVisaoPadrao();
    EXPECT_GT(pixelsComTinta(esperado, tudo), 100);
    EXPECT_LE(diferentes(desenho, esperado, tudo, 40), 3);
}

// A link segment cut at a fill level keeps the part of the text nearer its anchor than the fill, along
// the anchor's Y axis, whatever the text's own rotation; the kept part is what the whole text shows
// there.
TEST_F(EscriturasNaJanela, CutSegmentShowsInkOnlyUpToTheCut) {
    struct {
        const char* nome;
        int rotacao;         // anchor's, tenths of a degree
        long propria;        // the text's own rotation
        long preenchimento;  // tenths
        sf::IntRect mantida; // the screen region that must match the whole text
        sf::IntRect cortada; // the screen region that must be black
    } casos[] = {
        {"cut-20", 0, 0, 200, {0, 0, 640, 120}, {0, 120, 640, 240}},
        {"cut-35", 0, 0, 350, {0, 0, 640, 135}, {0, 135, 640, 225}},
        {"cut-fraction", 0, 0, 255, {0, 0, 640, 125}, {0, 126, 640, 234}},
        // The anchor turned a quarter: its Y axis points left, so the cut keeps the right-hand side.
        {"cut-turned-anchor", 900, 0, 200, {301, 0, 339, 360}, {0, 0, 299, 360}},
        // Turned about its own origin, the text lies above and left of the anchor: nothing is cut.
        {"cut-turned-text", 0, 1800, 50, {0, 0, 640, 360}, {0, 0, 0, 0}},
    };
    for (auto& c : casos) {
        unsigned h = video_criarEscritura(fonte, "Cut here", 40);
        escrever(VIDEO_IMPRESSAO_ROTACAO, h, c.propria);
        sf::Image inteiro =
            pelaImpressao(h, 3200, 1000, c.rotacao, 0, 0, std::string("text-") + c.nome + "-whole");
        sf::Image cortado =
            pelaImpressao(h, 3200, 1000, c.rotacao, 0, c.preenchimento, std::string("text-") + c.nome);
        ASSERT_GT(pixelsComTinta(inteiro, c.mantida), 100) << c.nome;
        EXPECT_LE(diferentes(cortado, inteiro, c.mantida, 2), 0) << c.nome;
        if (c.cortada.width > 0) {
            ASSERT_GT(pixelsComTinta(inteiro, c.cortada), 100) << c.nome << ": nothing there to cut";
            EXPECT_EQ(pixelsComTinta(cortado, c.cortada), 0) << c.nome;
        }
        video_destruirImpressao(h);
    }
}

// A segment's length stretches the text along its Y axis before the cut.
TEST_F(EscriturasNaJanela, SegmentLengthStretchesTheTextHeight) {
    unsigned h = video_criarEscritura(fonte, "Tall", 20);
    long altura = ler(VIDEO_IMPRESSAO_ALTURA, h);
    sf::IntRect normal = tinta(pelaImpressao(h, 1000, 500, 0, 0, 0, "text-length-normal"));
    sf::IntRect esticada =
        tinta(pelaImpressao(h, 1000, 500, 0, static_cast<unsigned>(3 * altura), 0, "text-length-tripled"));
    EXPECT_NEAR(esticada.height, 3 * normal.height, 3);
    EXPECT_EQ(esticada.width, normal.width);
    // Cut across the stretched text: ink up to the cut only.
    sf::IntRect cortada = tinta(pelaImpressao(h, 1000, 500, 0, static_cast<unsigned>(3 * altura),
                                              (esticada.top - 50 + 20) * 10, "text-length-cut"));
    EXPECT_EQ(cortada.top, esticada.top);
    EXPECT_EQ(cortada.top + cortada.height, esticada.top + 20);
}

} // namespace
