// The input module on a real window: xdotool presses keys, turns the wheel, moves the pointer and types
// through the X server, and the events come in through the window's own event queue.
#include "entrada/entrada_teste.h"
#include "tela_propria.h"

#include "motor/fisica.h"
#include "motor/plataforma.h"

#include <chrono>
#include <string>
#include <thread>
#include <vector>

namespace {

using V = std::vector<std::string>;

class JanelaReal : public EntradaTeste {
  protected:
    JanelaX janelaX = 0;

    void SetUp() override {
        EntradaTeste::SetUp();
        ASSERT_FALSE(HasFatalFailure());
        video_criarJanela();
        janelaX = static_cast<JanelaX>(janela->getSystemHandle());
        ASSERT_TRUE(esperarVisivel(janelaX));
        ASSERT_EQ(xdotool("windowfocus --sync " + std::to_string(janelaX)), 0);
        agir(""); // what the window got on opening (focus, the pointer entering) is not the tests' concern
        chamadas.clear();
    }

    // Runs xdotool, lets the X server deliver what it made, then one update reads it all.
    void agir(const std::string& comando) {
        if (!comando.empty()) {
            ASSERT_EQ(xdotool(comando), 0) << comando;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(200));
        entrada_atualizar();
    }
    std::string naJanela(int x, int y) {
        return "mousemove --window " + std::to_string(janelaX) + " " + std::to_string(x) + " " +
               std::to_string(y);
    }
};

TEST_F(JanelaReal, SpaceGivesOnePressAndOneReleaseMostRecentSubscriberFirst) {
    entrada_criarEventoPressionar(gravador, "a");
    entrada_criarEventoSoltar(gravador, "b");
    entrada_criarEventoPressionar(gravador, "c");
    agir("key space");
    ASSERT_EQ(funcoes(), (V{"c", "a", "b"}));
    for (const Chamada& c : chamadas) {
        EXPECT_EQ(c.dispositivo, 0u);
        EXPECT_EQ(c.elemento, 57);
    }
}

TEST_F(JanelaReal, TwoWheelNotchesBackwardGiveTwoPressesAndTwoReleases) {
    entrada_criarEventoPressionar(gravador, "a");
    entrada_criarEventoSoltar(gravador, "b");
    agir(naJanela(300, 300));
    agir("click 5 click 5"); // button 5: the wheel turned toward the user
    ASSERT_EQ(funcoes(), (V{"a", "b", "a", "b"}));
    for (const Chamada& c : chamadas) {
        EXPECT_EQ(c.dispositivo, 1u);
        EXPECT_EQ(c.elemento, 6);
    }
}

TEST_F(JanelaReal, PointerMovesNotifyOncePerUpdateAndSetTheAxes) {
    entrada_criarEventoEixo(gravador, "a");
    agir(naJanela(100, 100) + " " + naJanela(200, 150));
    ASSERT_EQ(chamadas.size(), 2u);
    EXPECT_EQ(chamadas[0].dispositivo, 1u);
    EXPECT_EQ(chamadas[0].elemento, 0);
    EXPECT_EQ(chamadas[1].elemento, 1);
    entrada_atualizar(); // the body follows the pointer at the start of each update
    EXPECT_EQ(
        engine_propriedade_pegarValor(ENGINE_MODULO_FISICA, FISICA_MODELO_CORPO, FISICA_CORPO_X, 1, nullptr),
        2000);
    EXPECT_EQ(
        engine_propriedade_pegarValor(ENGINE_MODULO_FISICA, FISICA_MODELO_CORPO, FISICA_CORPO_Y, 1, nullptr),
        1500);

    int largura = static_cast<int>(video_pegarLargura()), altura = static_cast<int>(video_pegarAltura());
    ASSERT_EQ(janela->getSize(), sf::Vector2u(static_cast<unsigned>(largura), static_cast<unsigned>(altura)));
    agir(naJanela(largura / 2, altura / 2));
    entrada_atualizar();
    EXPECT_EQ(entrada_pegarValor(1, 0), 0);
    EXPECT_EQ(entrada_pegarValor(1, 1), 0);
    agir(naJanela(0, altura / 2));
    entrada_atualizar();
    EXPECT_EQ(entrada_pegarValor(1, 0), -1000);
}

TEST_F(JanelaReal, TypedTextGrowsWithinAnUpdateWithBackspaceAndPaste) {
    entrada_criarEventoTexto(gravador, "a");
    agir("key a b");
    EXPECT_EQ(textos(), (V{"a", "ab"}));
    chamadas.clear();
    agir("key a BackSpace");
    EXPECT_EQ(textos(), (V{"a", ""}));
    chamadas.clear();
    char copiado[] = "colado \xE9";
    plataforma_copiarTexto(copiado);
    agir("key x ctrl+v");
    EXPECT_EQ(textos(), (V{"x", "xcolado é"}));
}

} // namespace
