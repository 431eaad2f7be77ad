// Fixtures of the video tests: a fresh engine with the video module started, a stand-in physics module
// (the body's X, Y, rotation, scale X and Y under the physics module's own numbers) whose values a test
// sets directly, a few small pictures, and one real window shared by the window tests.
#pragma once

#include "motor/engine.h"
#include "motor/fisica.h"
#include "motor/video.h"
#include "video/video_interno.h"

#include <SFML/Graphics.hpp>
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <utility>

struct CorposTeste {
    static std::map<std::pair<unsigned, unsigned>, long> valores; // (property, body) -> value

    template <unsigned P>
    static long pegar(unsigned corpo) {
        return valores[{P, corpo}];
    }
    template <unsigned P>
    static const char* mudar(unsigned corpo, long valor) {
        valores[{P, corpo}] = valor;
        return nullptr;
    }
    static void registrar();
    // A body at (x, y) tenths of a pixel, turned by rotacao tenths of a degree, scaled in thousandths.
    static void colocar(unsigned corpo, long x, long y, long rotacao = 0, long escalaX = 1000,
                        long escalaY = 1000);
};

// The pictures the tests open, by name:
//   "grade.png"  320 x 64; every pixel tells its own coordinates (see corDaGrade)
//   "cores.png"  64 x 32; left half red, right half green
//   "quebrada.png"  bytes that are no picture
//   "fonte.ttf"  a TrueType font
sf::Color corDaGrade(unsigned x, unsigned y);

// Opens a picture of the test archive (video_abrirImagem).
unsigned abrirImagem(const char* nome, unsigned quadrosX, unsigned quadrosY);

class VideoTeste : public ::testing::Test {
  protected:
    // Made at the first test, not at load time: listing the tests must work without a display.
    static sf::RenderWindow* janela;
    // Set before SetUp by tests whose bodies must exist as the video module asks the physics module
    // (links, bodies whose placement is kept between frames): the real module then stands in for the
    // stand-in, and bodies are made and moved through it (colocarCorpo).
    bool fisicaReal = false;
    void SetUp() override;
    void TearDown() override;
    // A body of the real physics module at (x, y), tenths of a pixel, made if it does not exist yet.
    static void colocarCorpo(unsigned corpo, long x, long y);

    static long ler(unsigned propriedade, unsigned h) {
        return engine_propriedade_pegarValor(ENGINE_MODULO_VIDEO, VIDEO_MODELO_IMPRESSAO, propriedade, h,
                                             nullptr);
    }
    static const char* escrever(unsigned propriedade, unsigned h, long valor) {
        return engine_propriedade_mudarValor(ENGINE_MODULO_VIDEO, VIDEO_MODELO_IMPRESSAO, propriedade, h,
                                             valor);
    }
    // The impression handles in a layer's list, in drawing order; empty when the layer does not exist.
    static std::vector<unsigned> camada(unsigned long numero);
    static bool camadaExiste(unsigned long numero);
};

// Tests that draw: the window is opened once, 640 x 360 pixels so that one logical pixel is one window
// pixel, and what is on screen is read back from the window's front buffer.
class JanelaTeste : public VideoTeste {
  protected:
    void SetUp() override;
    // What the window shows now.
    sf::Image tela();
    // Resizes the window as a player would, and waits until the X server has it at that size: the
    // drawing that follows must not go to the old one.
    void redimensionar(unsigned largura, unsigned altura);
    // Saves the screen in the test's output folder (pasta_de_saida.h), kept when a test fails.
    void guardar(const sf::Image& imagem, const std::string& nome);
};
