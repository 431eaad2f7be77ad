// Decodes every generated resource and checks what the game relies on: the exact member set, picture
// sizes and frame grids, tiles cut along the terrain and meeting without seams, the character's wheel
// on the ground, the text box holding its two lines, and sounds that are long enough, audible, and loop
// without a click. The packed archive is then read back through the game's own loaders.
#include "motor/arquivo.h"
#include "motor/engine.h"
#include "motor/plataforma.h"
#include "motor/video.h"
#include "principal/principal.h"

#include <SFML/Audio/InputSoundFile.hpp>
#include <SFML/Graphics.hpp>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <memory>
#include <set>
#include <string>
#include <vector>

namespace {

const std::string PASTA = RECURSOS_PASTA;

// One GL context for the whole program: without it SFML opens and closes the X display around every
// texture and font page, and a fast reconnect is sometimes refused.
sf::Context& contexto() {
    static sf::Context c;
    return c;
}

std::string caminho(const std::string& nome) {
    return PASTA + "/" + nome;
}

sf::Image abrir(const std::string& nome) {
    sf::Image img;
    EXPECT_TRUE(img.loadFromFile(caminho(nome))) << nome;
    return img;
}

const std::vector<std::string> BLOCOS = {"CSL",  "CMM",  "STR",  "STM",  "STL",  "SMM",  "SSL",
                                         "SSR",  "SSL2", "SSR2", "SHBL", "SHBM", "SHBR", "SSBL",
                                         "SHTH", "SHTM", "SHTR", "SFMM", "SFSL"};

TEST(ResourceFolder, HoldsExactlyTheArchiveMembers) {
    std::set<std::string> esperado = {"fundo.png",          "personagem.png",
                                      "trampolim.png",      "meia mola.png",
                                      "mola.png",           "ponte.png",
                                      "ventilador.png",     "ventilador 2.png",
                                      "caixa de texto.png", "botao pressionado.png",
                                      "botao solto.png",    "branco.png",
                                      "logo.png",           "fim1.png",
                                      "fim2.png",           "kawaii donut.png",
                                      "Pumpkin.otf",        "japanese_jingle.ogg",
                                      "Ufo Speeding.ogg",   "shoulder_angelv2_novocals.ogg",
                                      "pulo.ogg",           "aterrissagem.ogg",
                                      "trampolim.ogg",      "ponte abrindo.ogg",
                                      "ponte fechando.ogg", "vento.ogg",
                                      "encolher.ogg",       "crescer.ogg"};
    for (const auto& b : BLOCOS)
        esperado.insert(b + ".png");
    esperado.insert("relogio.png"); // the assisted mode's size clock
    ASSERT_EQ(esperado.size(), 48u);
    std::set<std::string> achado;
    for (const auto& e : std::filesystem::directory_iterator(PASTA))
        achado.insert(e.path().filename().string());
    EXPECT_EQ(achado, esperado);
}

struct Figura {
    std::string nome;
    unsigned largura, altura; // 0: any size, but then the aspect below must hold
    unsigned colunas, linhas;
    float aspecto; // width / height for pictures the game stretches to a fixed size
};

std::vector<Figura> todasAsFiguras() {
    std::vector<Figura> figuras = {
        // Drawn at a tenth of their size on bodies of scale 100: a 70-pixel tile column, a 70 x 20
        // bridge half, the 70 x 42.4 trampoline, 35 and 17.5 pixel spring strands, 70 x 70 fan frames.
        {"ponte.png", 700, 200, 1, 1, 0},
        {"trampolim.png", 700, 424, 1, 1, 0},
        {"mola.png", 400, 50, 1, 1, 0},
        {"meia mola.png", 225, 50, 1, 1, 0},
        {"ventilador.png", 700, 4200, 1, 6, 0},
        {"ventilador 2.png", 700, 4200, 1, 6, 0},
        // The character sheet: 31 x 3 cells of 75 x 100.
        {"personagem.png", 2325, 300, 31, 3, 0},
        // Screen pictures drawn at their own size on the 640 x 360 screen.
        {"fundo.png", 640, 360, 1, 1, 0},
        {"caixa de texto.png", 610, 120, 1, 1, 0},
        {"botao solto.png", 48, 30, 1, 1, 0},
        {"botao pressionado.png", 48, 19, 1, 1, 0},
        // Stretched by the game to 640 x 360 or to a square.
        {"branco.png", 0, 0, 1, 1, 640.0f / 360},
        {"logo.png", 0, 0, 1, 1, 640.0f / 360},
        {"fim1.png", 0, 0, 1, 1, 640.0f / 360},
        {"fim2.png", 0, 0, 1, 1, 640.0f / 360},
        {"kawaii donut.png", 0, 0, 1, 1, 1.0f},
        // The size clock: 40 x 2 cells of 80 x 80, shown at 40 x 40.
        {"relogio.png", 3200, 160, 40, 2, 0},
    };
    for (const auto& b : BLOCOS)
        figuras.push_back({b + ".png", 700, 700, 1, 1, 0});
    return figuras;
}

TEST(Pictures, DecodeAndUploadWithTheSizeAndGridTheGameUses) {
    contexto();
    for (const Figura& f : todasAsFiguras()) {
        SCOPED_TRACE(f.nome);
        sf::Image img = abrir(f.nome);
        sf::Vector2u t = img.getSize();
        if (f.largura) {
            EXPECT_EQ(t.x, f.largura);
            EXPECT_EQ(t.y, f.altura);
        } else {
            EXPECT_NEAR((float)t.x / t.y, f.aspecto, 0.01f);
        }
        EXPECT_EQ(t.x % f.colunas, 0u);
        EXPECT_EQ(t.y % f.linhas, 0u);
        sf::Texture textura;
        EXPECT_TRUE(textura.loadFromImage(img));
    }
}

bool opaco(const sf::Image& img, unsigned x, unsigned y) {
    return img.getPixel(x, y).a > 250;
}
bool vazio(const sf::Image& img, unsigned x, unsigned y) {
    return img.getPixel(x, y).a < 5;
}

TEST(Tiles, AreCutAlongTheTerrainTheyDraw) {
    struct Caso {
        std::string bloco;
        std::vector<sf::Vector2u> solido, vazio;
    };
    const std::vector<sf::Vector2u> bordas = {{350, 2}, {350, 697}, {2, 350}, {697, 350}, {350, 350}};
    const std::vector<Caso> casos = {
        {"SMM", bordas, {}},
        {"STM", bordas, {}},
        {"SSL2", bordas, {}},
        {"SSR2", bordas, {}},
        {"CMM", bordas, {}},
        {"SFMM", bordas, {}},
        {"STR", {{2, 2}, {350, 350}}, {{699, 0}}},                   // rounded top-right end
        {"STL", {{697, 2}, {350, 350}}, {{0, 0}}},                   // rounded top-left end
        {"SSL", {{100, 600}, {300, 320}}, {{600, 100}, {320, 300}}}, // solid below the falling diagonal
        {"CSL", {{100, 600}, {300, 320}}, {{600, 100}, {320, 280}}},
        {"SFSL", {{100, 600}, {300, 320}}, {{600, 100}, {320, 300}}},
        {"SSR", {{600, 600}, {400, 320}}, {{100, 100}, {300, 360}}},  // solid below the rising diagonal
        {"SSBL", {{100, 100}, {330, 350}}, {{600, 600}, {370, 350}}}, // solid above: an overhang
        {"SHBM", {{440, 10}, {440, 340}}, {{440, 360}, {440, 690}}},  // upper half
        {"SHBL", {{440, 340}}, {{440, 360}, {0, 349}}},
        {"SHBR", {{440, 340}}, {{440, 360}, {699, 349}}},
        {"SHTM", {{350, 360}, {350, 690}}, {{350, 340}, {350, 10}}}, // lower half
        {"SHTR", {{350, 360}}, {{350, 340}, {699, 351}}},
        // The ledge's gap, 45 to 60 world pixels in, lets only the small character through.
        {"SHTH", {{440, 500}, {610, 500}}, {{460, 500}, {525, 690}, {590, 500}}},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.bloco);
        sf::Image img = abrir(c.bloco + ".png");
        for (auto p : c.solido)
            EXPECT_TRUE(opaco(img, p.x, p.y)) << p.x << "," << p.y;
        for (auto p : c.vazio)
            EXPECT_TRUE(vazio(img, p.x, p.y)) << p.x << "," << p.y;
    }
}

// Mean colour step between two pixel lines, counted where both are opaque.
double degrau(const sf::Image& a, const sf::Image& b, bool vertical, unsigned ia, unsigned ib) {
    double soma = 0;
    int n = 0;
    for (unsigned k = 0; k < 700; k++) {
        sf::Color p = vertical ? a.getPixel(k, ia) : a.getPixel(ia, k);
        sf::Color q = vertical ? b.getPixel(k, ib) : b.getPixel(ib, k);
        if (p.a < 250 || q.a < 250) continue;
        soma += std::abs(p.r - q.r) + std::abs(p.g - q.g) + std::abs(p.b - q.b);
        n++;
    }
    return n ? soma / n : 0;
}

TEST(Tiles, NeighboursFromTheMapMeetWithoutASeam) {
    // Pairs the level lays side by side (left | right) or one over the other (top / bottom).
    struct Par {
        std::string a, b;
        bool vertical;
    };
    const std::vector<Par> pares = {
        {"SMM", "SMM", false},   {"SMM", "SMM", true},   {"CMM", "CMM", false},   {"CMM", "CMM", true},
        {"SFMM", "SFMM", false}, {"SFMM", "SFMM", true}, {"STM", "STM", false},   {"SHBM", "SHBM", false},
        {"SSL2", "STM", false},  {"STM", "SSR2", false}, {"SSL", "SSL2", true},   {"SSR", "SSR2", true},
        {"SMM", "SHBM", true},   {"STM", "SMM", true},   {"SHBM", "SHBR", false}, {"CSL", "CMM", true},
    };
    for (const Par& p : pares) {
        SCOPED_TRACE(p.a + (p.vertical ? " / " : " | ") + p.b);
        sf::Image a = abrir(p.a + ".png"), b = abrir(p.b + ".png");
        double costura = degrau(a, b, p.vertical, 699, 0);
        // Against the ordinary step between two neighbouring lines inside each picture.
        double dentro = std::max(degrau(a, a, p.vertical, 349, 350), degrau(b, b, p.vertical, 349, 350));
        EXPECT_LE(costura, 2.0 * dentro + 6.0);
    }
}

TEST(CharacterSheet, EveryCellIsDrawnAndGroundFramesStandOnTheCellBottom) {
    sf::Image img = abrir("personagem.png");
    const unsigned w = 75, h = 100;
    for (unsigned linha = 0; linha < 3; linha++)
        for (unsigned coluna = 0; coluna < 31; coluna++) {
            unsigned maisBaixo = 0, pixels = 0;
            for (unsigned y = 0; y < h; y++)
                for (unsigned x = 0; x < w; x++)
                    if (img.getPixel(coluna * w + x, linha * h + y).a > 128) maisBaixo = y, pixels++;
            SCOPED_TRACE("column " + std::to_string(coluna) + " row " + std::to_string(linha));
            EXPECT_GT(pixels, 800u);
            // The body's foot circle ends at the cell's bottom edge, so the wheel must too.
            bool noChao = coluna <= 18 || coluna >= 27;
            if (noChao) {
                EXPECT_GE(maisBaixo, h - 2);
            }
        }
}

TEST(CharacterSheet, TurnedFramesMirrorTheFacingOnesSoTheFlipDoesNotJump) {
    // After a turn the game mirrors the sprite: a turned cell (13 on the ground, 30 crouching to jump)
    // must look like its facing twin (10, 17) mirrored.
    sf::Image img = abrir("personagem.png");
    const unsigned w = 75, h = 100;
    for (auto par : {std::pair<unsigned, unsigned>{10, 13}, {17, 30}})
        for (unsigned linha = 0; linha < 3; linha++) {
            double diferenca = 0;
            for (unsigned y = 0; y < h; y++)
                for (unsigned x = 0; x < w; x++) {
                    sf::Color a = img.getPixel(par.first * w + x, linha * h + y);
                    sf::Color b = img.getPixel(par.second * w + (w - 1 - x), linha * h + y);
                    diferenca += std::abs(a.a - b.a);
                }
            EXPECT_LT(diferenca / (w * h), 2.0) << par.first << "/" << par.second << " row " << linha;
        }
}

TEST(Fans, SpinThroughSixDistinctFramesAndFaceOppositeWays) {
    sf::Image a = abrir("ventilador.png"), b = abrir("ventilador 2.png");
    auto quadro = [](const sf::Image& img, unsigned q, unsigned x, unsigned y) {
        return img.getPixel(x, q * 700 + y);
    };
    for (unsigned q = 0; q < 6; q++) {
        unsigned diferentes = 0, espelhoErrado = 0;
        for (unsigned y = 0; y < 700; y += 2)
            for (unsigned x = 0; x < 700; x += 2) {
                if (quadro(a, q, x, y) != quadro(a, (q + 1) % 6, x, y)) diferentes++;
                if (quadro(a, q, x, y) != quadro(b, q, 699 - x, y)) espelhoErrado++;
            }
        EXPECT_GT(diferentes, 500u) << "frame " << q;
        EXPECT_EQ(espelhoErrado, 0u) << "frame " << q;
    }
}

TEST(TextBox, HoldsTheTwoLinesOfSizeTwentyClearOfTheKey) {
    contexto();
    sf::Font fonte;
    ASSERT_TRUE(fonte.loadFromFile(caminho("Pumpkin.otf")));
    const std::string frase = "Your size change device was damaged!\nCan you explore the planet like this?";
    sf::Text texto(sf::String::fromUtf8(frase.begin(), frase.end()), fonte, 20);
    texto.setPosition(23, 238);
    sf::FloatRect r = texto.getGlobalBounds();
    // The box is drawn at (15, 225), the released key at (560, 309).
    sf::Image caixa = abrir("caixa de texto.png");
    sf::FloatRect area(15, 225, (float)caixa.getSize().x, (float)caixa.getSize().y);
    EXPECT_GE(r.left, area.left + 4);
    EXPECT_GE(r.top, area.top + 4);
    EXPECT_LE(r.left + r.width, area.left + area.width - 4);
    EXPECT_LE(r.top + r.height, 309.0f);
    // Dark green text (026300) needs a light box under it.
    for (float x = r.left; x < r.left + r.width; x += 20) {
        sf::Color c = caixa.getPixel((unsigned)(x - 15), (unsigned)(r.top + r.height / 2 - 225));
        EXPECT_GT(0.2126 * c.r + 0.7152 * c.g + 0.0722 * c.b, 200.0);
        EXPECT_GT(c.a, 230);
    }
}

struct Som {
    std::string nome;
    double minimo, maximo; // seconds
    bool repete;
    double inicio, fim; // the part the game plays, seconds
};

TEST(Sounds, AreAudibleThroughoutTheirPlayedPartAndLoopWithoutAClick) {
    const std::vector<Som> sons = {
        {"japanese_jingle.ogg", 12.0, 20.0, false, 2.0, 12.0},
        {"Ufo Speeding.ogg", 15.0, 60.0, true, 0, 0},
        {"shoulder_angelv2_novocals.ogg", 15.0, 60.0, true, 0, 0},
    };
    for (const Som& s : sons) {
        SCOPED_TRACE(s.nome);
        sf::InputSoundFile f;
        ASSERT_TRUE(f.openFromFile(caminho(s.nome)));
        const unsigned canais = f.getChannelCount(), taxa = f.getSampleRate();
        std::vector<sf::Int16> a(f.getSampleCount());
        ASSERT_EQ(f.read(a.data(), a.size()), a.size());
        double duracao = (double)a.size() / canais / taxa;
        EXPECT_GE(duracao, s.minimo);
        EXPECT_LE(duracao, s.maximo);
        // Every second of the played part carries sound.
        double ini = s.repete ? 0 : s.inicio, fim = s.repete ? duracao : s.fim;
        for (double t = ini; t + 1 <= fim + 1e-9; t += 1) {
            size_t i0 = (size_t)(t * taxa) * canais, i1 = (size_t)((t + 1) * taxa) * canais;
            double soma = 0;
            for (size_t i = i0; i < i1 && i < a.size(); i++)
                soma += (double)a[i] * a[i];
            EXPECT_GT(std::sqrt(soma / (i1 - i0)), 500.0) << "silent around " << t << " s";
        }
        if (!s.repete) continue;
        // The step from the last frame back to the first is no bigger than the track's own steps.
        std::vector<int> passos;
        for (size_t i = canais; i < a.size(); i++)
            passos.push_back(std::abs(a[i] - a[i - canais]));
        std::nth_element(passos.begin(), passos.begin() + passos.size() * 999 / 1000, passos.end());
        int limite = passos[passos.size() * 999 / 1000];
        for (unsigned c = 0; c < canais; c++)
            EXPECT_LE(std::abs(a[c] - a[a.size() - canais + c]), limite) << "channel " << c;
    }
}

struct Efeito {
    std::string nome;
    double minimo, maximo; // seconds
    bool repete;
};

// Effects are mixed under the music: mono, so the sound library can place them; short; faded at both
// ends (a loop instead wraps without a step), so starting or cutting one never clicks; and never as
// loud as the music's peaks.
TEST(Sounds, EffectsAreShortMonoFadedAndQuieterThanTheMusic) {
    const std::vector<Efeito> efeitos = {
        {"pulo.ogg", 0.2, 0.4, false},           {"aterrissagem.ogg", 0.2, 0.5, false},
        {"trampolim.ogg", 0.4, 1.0, false},      {"ponte abrindo.ogg", 0.5, 1.0, false},
        {"ponte fechando.ogg", 0.5, 1.0, false}, {"vento.ogg", 2.0, 8.0, true},
        {"encolher.ogg", 0.6, 1.0, false},       {"crescer.ogg", 0.6, 1.0, false},
    };
    auto ler = [](const std::string& nome, unsigned* canais, unsigned* taxa) {
        sf::InputSoundFile f;
        EXPECT_TRUE(f.openFromFile(caminho(nome)));
        *canais = f.getChannelCount(), *taxa = f.getSampleRate();
        std::vector<sf::Int16> a(f.getSampleCount());
        EXPECT_EQ(f.read(a.data(), a.size()), a.size());
        return a;
    };
    auto pico = [](const std::vector<sf::Int16>& a) {
        int p = 0;
        for (sf::Int16 v : a)
            p = std::max(p, std::abs((int)v));
        return p;
    };
    unsigned canais, taxa;
    int picoMusica = pico(ler("Ufo Speeding.ogg", &canais, &taxa));
    for (const Efeito& e : efeitos) {
        SCOPED_TRACE(e.nome);
        std::vector<sf::Int16> a = ler(e.nome, &canais, &taxa);
        ASSERT_EQ(canais, 1u);
        ASSERT_GT(a.size(), 0u);
        double duracao = (double)a.size() / taxa;
        EXPECT_GE(duracao, e.minimo);
        EXPECT_LE(duracao, e.maximo);
        EXPECT_LE(pico(a), picoMusica * 3 / 4);
        // Its first tenth of a second is clearly heard.
        double soma = 0;
        for (size_t i = 0; i < taxa / 10; i++)
            soma += (double)a[i] * a[i];
        EXPECT_GT(std::sqrt(soma / (taxa / 10)), 1000.0);
        if (e.repete) {
            std::vector<int> passos;
            for (size_t i = 1; i < a.size(); i++)
                passos.push_back(std::abs(a[i] - a[i - 1]));
            std::nth_element(passos.begin(), passos.begin() + passos.size() * 999 / 1000, passos.end());
            EXPECT_LE(std::abs(a[0] - a.back()), passos[passos.size() * 999 / 1000]);
        } else {
            // Both ends within 1 % of full scale.
            EXPECT_LE(std::abs(a.front()), 330);
            EXPECT_LE(std::abs(a.back()), 330);
        }
    }
}

// The archive the build packs, opened as the game opens it: every picture through the video module's
// open function with its grid (an animation of it is one frame large, its pixels those of the loose
// file), the font likewise, and every sound decoded from its member stream by the decoder the sound
// lists use.
TEST(PackedArchive, EveryMemberOpensThroughTheGamesLoaders) {
    contexto();
    engine_iniciar(true);
    sf::RenderWindow janela; // closed: opening pictures and fonts needs no window
    video_iniciar('N', 'N', 'N', &janela);
    arquivo_iniciar('N');
    principal_nomearRecursos();
    ASSERT_EQ(plataforma_iniciar('N'), nullptr) << "run from the build folder, where recursos.dad is";
    for (const Figura& f : todasAsFiguras()) {
        SCOPED_TRACE(f.nome);
        unsigned textura = video_abrirImagem(f.nome.c_str(), f.colunas, f.linhas);
        ASSERT_NE(textura, 0u);
        sf::Vector2u tamanho;
        ASSERT_EQ(video_textura_pegarTamanho(textura, &tamanho.x, &tamanho.y), nullptr);
        if (f.largura) {
            EXPECT_EQ(tamanho, sf::Vector2u(f.largura, f.altura));
        }
        // The game's decoder gives the very pixels the media library's gives for the loose file.
        std::unique_ptr<unsigned char, decltype(&free)> naGpu(video_textura_copiarPixels(textura), free);
        sf::Image solta = abrir(f.nome);
        ASSERT_NE(naGpu, nullptr);
        ASSERT_EQ(tamanho, solta.getSize());
        EXPECT_EQ(memcmp(naGpu.get(), solta.getPixelsPtr(), 4 * tamanho.x * tamanho.y), 0);
        unsigned animacao = video_criarAnimacao(textura);
        EXPECT_EQ(engine_propriedade_pegarValor(ENGINE_MODULO_VIDEO, VIDEO_MODELO_IMPRESSAO,
                                                VIDEO_IMPRESSAO_LARGURA, animacao, nullptr),
                  long(tamanho.x / f.colunas) * 10);
        EXPECT_EQ(engine_propriedade_pegarValor(ENGINE_MODULO_VIDEO, VIDEO_MODELO_IMPRESSAO,
                                                VIDEO_IMPRESSAO_ALTURA, animacao, nullptr),
                  long(tamanho.y / f.linhas) * 10);
    }
    EXPECT_NE(video_abrirFonte("Pumpkin.otf"), 0u);
    for (const char* nome : {"japanese_jingle.ogg", "Ufo Speeding.ogg", "shoulder_angelv2_novocals.ogg"}) {
        SCOPED_TRACE(nome);
        std::unique_ptr<Recurso> recurso(plataforma_pegarRecurso(const_cast<char*>(nome)));
        ASSERT_GT(recurso->getSize(), 0);
        sf::InputSoundFile som; // declared after the stream, so it is closed first
        ASSERT_TRUE(som.openFromStream(*recurso));
        EXPECT_GE(som.getDuration().asSeconds(), 12.0f);
        std::vector<sf::Int16> amostras(som.getChannelCount() * som.getSampleRate());
        EXPECT_EQ(som.read(amostras.data(), amostras.size()), amostras.size());
    }
    arquivo_finalizar();
    video_finalizar();
}

} // namespace
