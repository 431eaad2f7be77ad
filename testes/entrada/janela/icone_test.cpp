// The game window's icon, as a window manager reads it: the character's first frame from the resource
// archive, the picture of the menu entry's icon.
#include "tela_propria.h"

#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

namespace {

using Relogio = std::chrono::steady_clock;

// Checks the icon the running game gives its window against one built here: the sheet's first 75
// by 100 frame, copied 12 pixels in on a transparent 100 by 100 square, so its 25 spare columns
// split 12 left and 13 right. The game is forked and polled for up to 30 s until its window shows
// up and its icon can be read. It is then asked to close as a window manager would, given 10 s,
// and killed if it has not ended. Every assertion comes after that cleanup, so a failing check
// cannot leave the game running. Each pixel must match exactly, with over 1000 opaque pixels and a
// transparent corner.
TEST(IconeJanela, GameWindowShowsTheCharactersFirstFrameCentredOnATransparentSquare) {
    // The sheet the build packed into the archive, in the working folder's recursos/.
    sf::Image folha;
    ASSERT_TRUE(folha.loadFromFile("recursos/personagem.png"));
    sf::Image esperado;
    esperado.create(100, 100, sf::Color::Transparent);
    esperado.copy(folha, 12, 0, sf::IntRect(0, 0, 75, 100));

    pid_t jogo = fork();
    ASSERT_GE(jogo, 0);
    if (jogo == 0) {
        execl(MOSSROVER2_BINARIO, "mossrover2", static_cast<char*>(nullptr));
        _exit(127);
    }
    JanelaX janela = 0;
    sf::Image icone;
    bool temIcone = false;
    for (auto fim = Relogio::now() + std::chrono::seconds(30); !temIcone && Relogio::now() < fim;) {
        if (!janela) janela = procurarJanela("Moss Rover 2");
        temIcone = janela && lerIcone(janela, &icone);
        if (!temIcone) std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    bool fechou = janela && pedirFechamento(janela);
    int status = 0;
    pid_t saiu = 0;
    for (auto fim = Relogio::now() + std::chrono::seconds(10); fechou && !saiu && Relogio::now() < fim;) {
        saiu = waitpid(jogo, &status, WNOHANG);
        if (!saiu) std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    if (!saiu) {
        kill(jogo, SIGKILL);
        waitpid(jogo, nullptr, 0);
    }
    ASSERT_NE(janela, 0u) << "the game opened no window";
    ASSERT_TRUE(temIcone) << "the window has no icon";
    ASSERT_EQ(icone.getSize(), sf::Vector2u(100, 100));
    unsigned diferentes = 0, opacos = 0;
    for (unsigned y = 0; y < 100; y++)
        for (unsigned x = 0; x < 100; x++) {
            diferentes += icone.getPixel(x, y) != esperado.getPixel(x, y);
            opacos += icone.getPixel(x, y).a == 255;
        }
    EXPECT_EQ(diferentes, 0u);
    EXPECT_GT(opacos, 1000u) << "an empty picture";
    EXPECT_EQ(icone.getPixel(0, 0).a, 0) << "the corners stay transparent";
}

} // namespace
