// The game binary played in real time and recorded: the second end's walkthrough, key by key through
// xdotool at the game's own times, played once with -gravar. Whether or not real frames carried the
// character to the end this time (the throw across the cave is touchy, and frames are neither even nor
// alike from run to run), the recorded session played back, in the simulator without a window and in
// the game with one, must end in the very state the game ended in: the three closing lines equal. When
// the closing was on screen, the playback stands at the end too. The session kept in the repository
// (testes/simulacao/sessoes) is a successful one, played back by the simulator's tests every run.
//
// The game's clock is not the wall clock: a frame longer than a second counts for one or two, so a
// level that takes seconds to load leaves the game's clock whole seconds behind. The test sets its
// clock by the opening's white screen, which starts to fade at a known game time.
#include "pasta_de_saida.h"
#include "tela_propria.h"

#include "processos.h"
#include "roteiro.h"

#include <SFML/Graphics/Image.hpp>
#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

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

// How the screenshot compares with the closing picture stretched over the screen: the share of pixels
// that match it, and the number of pixels of the donut's pink icing, which the picture does not have.
struct Comparacao {
    double iguais;
    unsigned rosa;
};

Comparacao comparar(const sf::Image& tela, const sf::Image& fim) {
    if (tela.getSize().x == 0 || fim.getSize().x == 0) return {0, 0};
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

// Share of the screen's pixels that are white, or all but white.
double brancura(const sf::Image& tela, int minimo) {
    sf::Vector2u t = tela.getSize();
    unsigned long brancos = 0;
    for (unsigned y = 0; y < t.y; y++) {
        for (unsigned x = 0; x < t.x; x++) {
            sf::Color p = tela.getPixel(x, y);
            if (p.r >= minimo && p.g >= minimo && p.b >= minimo) brancos++;
        }
    }
    return t.x && t.y ? static_cast<double>(brancos) / (static_cast<double>(t.x) * t.y) : 0;
}

// The output of a program run to its end, its standard output only; its exit status in *status.
std::string executar(const std::string& comando, int* status) {
    std::string saida;
    FILE* p = popen((comando + " 2>/dev/null").c_str(), "r");
    if (!p) return saida;
    char bloco[512];
    while (fgets(bloco, sizeof bloco, p))
        saida += bloco;
    int s = pclose(p);
    *status = WIFEXITED(s) ? WEXITSTATUS(s) : -1;
    return saida;
}
// The game started with -gravar, its closing line going to a file: the process, found window and files.
// A failed assertion leaves the game running: it is killed then.
struct JogoGravando {
    std::string sessao, linha;
    pid_t jogo = -1;
    JanelaX janela = 0;

    explicit JogoGravando(const std::string& nome)
        : sessao(arquivoDeSaida(nome + ".sessao")), linha(arquivoDeSaida(nome + "-jogo.txt")) {
        jogo = fork();
        if (jogo == 0) {
            freopen("/dev/null", "w", stderr);
            freopen(linha.c_str(), "w", stdout);
            execl(MOSSROVER2_BINARIO, "mossrover2", "-gravar", sessao.c_str(), static_cast<char*>(nullptr));
            _exit(127);
        }
        for (auto limite = Relogio::now() + std::chrono::seconds(60);
             jogo > 0 && !janela && Relogio::now() < limite;) {
            janela = procurarJanela("Moss Rover 2");
            if (!janela) std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
    }
    ~JogoGravando() {
        if (jogo > 0 && waitpid(jogo, nullptr, WNOHANG) == 0) {
            kill(jogo, SIGKILL);
            waitpid(jogo, nullptr, 0);
        }
    }
    // Asks the window to close as a manager would and waits for the game: its closing line, or "" when
    // it did not end with status 0.
    std::string fechar() {
        if (!pedirFechamento(janela)) return "";
        int status = 0;
        waitpid(jogo, &status, 0);
        jogo = -1;
        return WIFEXITED(status) && WEXITSTATUS(status) == 0 ? lerArquivo(linha) : "";
    }
};

// The recorded session played back by the simulator without a window, then by the game in its window:
// each must end on the recording's own closing line, status 0.
void esperarMesmaReproducao(const std::string& sessao, const std::string& final) {
    int saida = -1;
    EXPECT_EQ(executar(std::string(SIMULADOR_BINARIO) + " -reproduzir " + sessao, &saida), final);
    EXPECT_EQ(saida, 0);
    EXPECT_EQ(executar(std::string(MOSSROVER2_BINARIO) + " -reproduzir " + sessao, &saida), final);
    EXPECT_EQ(saida, 0);
}

// The game takes no keys before this: the steps from here on are one attempt.
const unsigned PRIMEIRA_TECLA = 12500;
// The opening's white screen starts to fade at 12 s of game time; a screen that is no longer mostly
// pure white has been drawn a frame or so after that.
const unsigned DESBOTA = 12100;

TEST(FimReal, TheSecondEndsWalkthroughPlayedInRealTimeAndRecordedPlaysBackToTheSameState) {
    std::string caminho = std::string(MOSSROVER2_ROTEIROS) + "/fim2.txt";
    _simulacao_roteiro roteiro;
    std::string erro;
    ASSERT_TRUE(simulacao_interpretarRoteiro(lerArquivo(caminho), caminho, &roteiro, &erro)) << erro;
    for (const _simulacao_passo& passo : roteiro.passos)
        ASSERT_NE(nomeX(passo.tecla), nullptr) << simulacao_pegarNomeTecla(passo.tecla);
    std::vector<_simulacao_passo> abertura, tentativa;
    for (const _simulacao_passo& passo : roteiro.passos)
        (passo.tempo < PRIMEIRA_TECLA ? abertura : tentativa).push_back(passo);
    ASSERT_FALSE(tentativa.empty());
    ASSERT_GT(tentativa.front().tempo, DESBOTA + 300);
    sf::Image fim;
    ASSERT_TRUE(fim.loadFromFile("recursos/fim2.png"));

    JogoGravando jogo("fim2");
    const JanelaX janela = jogo.janela;
    ASSERT_NE(janela, 0u) << "the game opened no window";
    ASSERT_TRUE(esperarVisivel(janela));
    ASSERT_EQ(xdotool("windowfocus --sync " + std::to_string(janela)), 0);

    // The game's clock runs from its start, but a frame longer than a second (the first one, after the
    // level has loaded, on a busy machine) counts for less than a second or two: the game's clock can
    // trail the wall clock by whole seconds. Until the opening shows where the game's clock is, count
    // from the window, which appears in the first frame, a second or so into the game.
    auto inicio = Relogio::now() - std::chrono::milliseconds(1000);
    auto tecla = [](const _simulacao_passo& passo) {
        return xdotool(std::string(passo.pressionar ? "keydown " : "keyup ") + nomeX(passo.tecla));
    };
    // The white screen, once the logo over it is gone, starts to fade at a known game time: the test's
    // clock is set by it. The screen is watched from the start, while the opening's keys go.
    sf::Image tela;
    size_t enviados = 0;
    bool branca = false, desbotou = false;
    while (!desbotou && Relogio::now() < inicio + std::chrono::milliseconds(DESBOTA + 15000)) {
        for (; enviados < abertura.size() &&
               Relogio::now() >= inicio + std::chrono::milliseconds(abertura[enviados].tempo);
             enviados++)
            ASSERT_EQ(tecla(abertura[enviados]), 0);
        ASSERT_TRUE(capturarTela(&tela));
        double b = brancura(tela, 250);
        branca = branca || b > 0.9;
        desbotou = branca && b < 0.5;
        if (!desbotou) std::this_thread::sleep_for(std::chrono::milliseconds(40));
    }
    ASSERT_TRUE(desbotou) << "the opening's white screen " << (branca ? "did not fade" : "was not seen");
    // No key stays down.
    for (; enviados < abertura.size(); enviados++)
        ASSERT_EQ(tecla(abertura[enviados]), 0);
    inicio = Relogio::now() - std::chrono::milliseconds(DESBOTA);

    auto tocar = [&](const std::vector<_simulacao_passo>& passos, unsigned atraso) {
        for (const _simulacao_passo& passo : passos) {
            std::this_thread::sleep_until(inicio + std::chrono::milliseconds(passo.tempo + atraso));
            ASSERT_EQ(tecla(passo), 0);
        }
    };
    tocar(tentativa, 0);
    ASSERT_FALSE(HasFatalFailure());
    // The donut comes 2 s after the closing starts, and turns there from then on.
    std::this_thread::sleep_until(inicio + std::chrono::milliseconds(roteiro.fim));
    Comparacao c = {0, 0};
    for (int i = 0; i < 6 && (c.iguais <= 0.5 || c.rosa <= 5000); i++) {
        if (i) std::this_thread::sleep_for(std::chrono::milliseconds(500));
        ASSERT_TRUE(capturarTela(&tela));
        c = comparar(tela, fim);
    }
    const bool chegou = c.iguais > 0.5 && c.rosa > 5000;
    tela.saveToFile(arquivoDeSaida("fim2-real.png"));
    RecordProperty("reached", chegou ? 1 : 0);
    std::printf("the real play %s the end\n", chegou ? "reached" : "did not reach");

    std::string final = jogo.fechar();
    ASSERT_EQ(final.rfind("tempo ", 0), 0u) << "the recording's closing line: " << final;
    esperarMesmaReproducao(jogo.sessao, final);
    if (chegou) {
        // "... personagem X Y ...": the character stands in the pit under bridge 2.
        long x = 0, y = 0;
        ASSERT_EQ(sscanf(final.c_str(), "tempo %*u quadros %*u personagem %ld %ld", &x, &y), 2) << final;
        EXPECT_GE(y, 18000) << final;
    }
}

} // namespace

namespace {

// A session of everything a player may press, recorded by the game under real keys: the text box
// dismissed, walking both ways, a jump, a pause held and let go, a restart and play after it. Played back
// without a window and in a window, it ends in the recorded state.
TEST(SessaoReal, APlayWithPauseAndRestartRecordedUnderRealKeysPlaysBackToTheSameState) {
    JogoGravando jogo("real");
    const JanelaX janela = jogo.janela;
    ASSERT_NE(janela, 0u) << "the game opened no window";
    ASSERT_TRUE(esperarVisivel(janela));
    ASSERT_EQ(xdotool("windowfocus --sync " + std::to_string(janela)), 0);
    // Past the opening (its keys count for nothing, but are recorded all the same).
    const char* passos[] = {"sleep 14",    "key Return",   "sleep 1",     "keydown Right", "sleep 1.2",
                            "key space",   "sleep 0.4",    "keyup Right", "key p",         "sleep 1",
                            "key p",       "keydown Left", "sleep 0.8",   "keyup Left",    "key r",
                            "sleep 1",     "key Return",   "sleep 0.8",   "keydown Right", "sleep 1",
                            "keyup Right", "sleep 0.5"};
    for (const char* passo : passos)
        ASSERT_EQ(xdotool(passo), 0) << passo;
    std::string final = jogo.fechar();
    ASSERT_EQ(final.rfind("tempo ", 0), 0u) << "the recording's closing line: " << final;
    const std::string gravado = lerArquivo(jogo.sessao);
    for (const char* evento : {"e tecla + 15 ", "e tecla + 17 ", "e tecla + 71 ", "e tecla + 72 "})
        EXPECT_NE(gravado.find(evento), std::string::npos) << evento << " was not recorded";
    esperarMesmaReproducao(jogo.sessao, final);
}

} // namespace

namespace {

// A recording is flushed frame by frame: a game killed while it plays leaves a session whose every line
// is whole, which plays back to its last frame.
TEST(SessaoReal, AGameKilledWhileRecordingLeavesASessionThatPlaysBack) {
    JogoGravando jogo("morto");
    ASSERT_NE(jogo.janela, 0u) << "the game opened no window";
    ASSERT_TRUE(esperarVisivel(jogo.janela));
    std::this_thread::sleep_for(std::chrono::seconds(4));
    kill(jogo.jogo, SIGKILL);
    waitpid(jogo.jogo, nullptr, 0);
    jogo.jogo = -1;
    const std::string gravado = lerArquivo(jogo.sessao);
    ASSERT_FALSE(gravado.empty());
    EXPECT_EQ(gravado.back(), '\n') << "the last line was cut";
    EXPECT_EQ(gravado.find("\nfim "), std::string::npos) << "a killed game writes no closing line";
    size_t quadros = 0;
    for (size_t p = gravado.find("\nq "); p != std::string::npos; p = gravado.find("\nq ", p + 1))
        quadros++;
    ASSERT_GT(quadros, 0u);
    int saida = -1;
    std::string linha = executar(std::string(SIMULADOR_BINARIO) + " -reproduzir " + jogo.sessao, &saida);
    EXPECT_EQ(saida, 0) << linha;
    EXPECT_NE(linha.find(" quadros " + std::to_string(quadros) + " "), std::string::npos) << linha;
}

} // namespace
