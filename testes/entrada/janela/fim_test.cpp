// The game binary played in real time: the second end's walkthrough, key by key through xdotool at its
// wall-clock times, reaches the end sequence, and the screen then shows the closing picture with the
// donut over it.
//
// Disabled until the walkthrough holds in real time: its mount onto trampoline 1 and its flight across
// the cave were found at 16 ms frames, and the game's own frames under Xvfb differ enough (and its
// clock starts a little apart from the test's) that the character overshoots the board or misses the
// bridge. Run it with --gtest_also_run_disabled_tests.
#include "tela_propria.h"

#include "roteiro.h"

#include <SFML/Graphics/Image.hpp>
#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

namespace {

using Relogio = std::chrono::steady_clock;

// The X key names of the keys the walkthroughs use; null for any other.
const char* nomeX(sf::Keyboard::Key tecla) {
    switch (tecla) {
    case sf::Keyboard::Left:
        return "Left";
    case sf::Keyboard::Right:
        return "Right";
    case sf::Keyboard::Up:
        return "Up";
    case sf::Keyboard::Down:
        return "Down";
    case sf::Keyboard::Space:
        return "space";
    case sf::Keyboard::Escape:
        return "Escape";
    case sf::Keyboard::Enter:
        return "Return";
    default:
        return nullptr;
    }
}

std::string lerArquivo(const std::string& caminho) {
    std::ifstream arquivo(caminho, std::ios::binary);
    std::stringstream lido;
    lido << arquivo.rdbuf();
    return lido.str();
}

// How the screenshot compares with the closing picture stretched over the screen: the share of pixels
// that match it, and the number of pixels of the donut's pink icing, which the picture does not have.
struct Comparacao {
    double iguais;
    unsigned rosa;
};

Comparacao comparar(const sf::Image& tela, const sf::Image& fim) {
    sf::Vector2u t = tela.getSize(), f = fim.getSize();
    unsigned long iguais = 0;
    Comparacao c = {0, 0};
    for (unsigned y = 0; y < t.y; y++) {
        for (unsigned x = 0; x < t.x; x++) {
            sf::Color a = tela.getPixel(x, y);
            sf::Color b = fim.getPixel(x * f.x / t.x, y * f.y / t.y);
            if (std::abs(a.r - b.r) + std::abs(a.g - b.g) + std::abs(a.b - b.b) < 60) iguais++;
            if (std::abs(a.r - 245) + std::abs(a.g - 148) + std::abs(a.b - 190) < 60) c.rosa++;
        }
    }
    c.iguais = static_cast<double>(iguais) / (static_cast<double>(t.x) * t.y);
    return c;
}

TEST(FimReal, DISABLED_TheSecondEndsWalkthroughPlayedWithKeysInRealTimeEndsOnTheClosingPictureAndTheDonut) {
    std::string caminho = std::string(MOSSROVER2_ROTEIROS) + "/fim2.txt";
    _simulacao_roteiro roteiro;
    std::string erro;
    ASSERT_TRUE(simulacao_interpretarRoteiro(lerArquivo(caminho), caminho, &roteiro, &erro)) << erro;
    for (const _simulacao_passo& passo : roteiro.passos)
        ASSERT_NE(nomeX(passo.tecla), nullptr) << simulacao_pegarNomeTecla(passo.tecla);

    // The game clock starts with the program, well within the slack the walkthrough leaves.
    auto inicio = Relogio::now();
    pid_t jogo = fork();
    ASSERT_GE(jogo, 0);
    if (jogo == 0) {
        freopen("/dev/null", "w", stderr);
        execl(MOSSROVER2_BINARIO, "mossrover2", static_cast<char*>(nullptr));
        _exit(127);
    }
    JanelaX janela = 0;
    while (!janela && Relogio::now() - inicio < std::chrono::seconds(30)) {
        janela = procurarJanela("Moss Rover 2");
        if (!janela) std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    ASSERT_NE(janela, 0u) << "the game opened no window";
    ASSERT_TRUE(esperarVisivel(janela));
    ASSERT_EQ(xdotool("windowfocus --sync " + std::to_string(janela)), 0);

    for (const _simulacao_passo& passo : roteiro.passos) {
        std::this_thread::sleep_until(inicio + std::chrono::milliseconds(passo.tempo));
        ASSERT_EQ(xdotool(std::string(passo.pressionar ? "keydown " : "keyup ") + nomeX(passo.tecla)), 0);
    }
    std::this_thread::sleep_until(inicio + std::chrono::milliseconds(roteiro.fim));
    std::string foto = "fim2-real.png";
    ASSERT_EQ(system(("import -window root " + foto).c_str()), 0);

    ASSERT_TRUE(pedirFechamento(janela));
    int status = 0;
    waitpid(jogo, &status, 0);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);

    sf::Image tela, fim;
    ASSERT_TRUE(tela.loadFromFile(foto));
    ASSERT_TRUE(fim.loadFromFile("recursos/fim2.png"));
    Comparacao c = comparar(tela, fim);
    EXPECT_GT(c.iguais, 0.5) << "the closing picture is not on screen (see " << foto << ")";
    EXPECT_GT(c.rosa, 5000u) << "no donut on screen (see " << foto << ")";
}

} // namespace
