// The example program exemplos/caixa as an engine user gets it: the engine component of this build
// installed into a fresh prefix, the example configured against that prefix with find_package and built
// with its own archive packed by the installed archive tool, compiled once more with pkg-config's flags
// alone, and both programs played on an X server of this test program's own, with real keys and OpenAL
// writing what they play to a WAV file.
#include "audio/sons_teste.h"
#include "entrada/janela/tela_propria.h"
#include "pasta_de_saida.h"
#include "processos.h"

#include <SFML/Graphics/Image.hpp>
#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <functional>
#include <poll.h>
#include <sstream>
#include <string>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace fs = std::filesystem;

namespace {

using Relogio = std::chrono::steady_clock;

const char* const TITULO = "Caixa - exemplo do motor";
// The example's numbers, tenths of a pixel: the box (32 px) appears at x 304 px and rests on the floor,
// whose top edge is at y 320 px. It slides at 200 px/s.
const long INICIO_X = 3040, POUSO_Y = 3200 - 320, LADO = 320;
const long DESLIZE = 400; // how far an arrow is held: 40 px
// The box's fill colour in caixa.png.
const sf::Color COR_CAIXA(0xC8, 0x78, 0x32);
// What the landing sound is: 0.3 s of a 660 Hz tone.
const double TOM_POUSO = 660;

// One line the example wrote: its event and the box's position.
struct Linha {
    std::string evento;
    long x = 0, y = 0;
};
bool qualquer(const Linha&) {
    return true;
}

// The example running from its build folder (where its archive is), its standard output read line by
// line as it writes them, its standard error kept in a file.
class Exemplo {
  public:
    Exemplo(const fs::path& programa, const fs::path& pasta) : erros(arquivoDeSaida("caixa-erros.log")) {
        int canal[2];
        if (pipe(canal) != 0) return;
        processo = fork();
        if (processo == 0) {
            dup2(canal[1], STDOUT_FILENO);
            int log = open(erros.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
            dup2(log, STDERR_FILENO);
            close(canal[0]);
            close(canal[1]);
            if (chdir(pasta.c_str()) != 0) _exit(126);
            execl(programa.c_str(), "caixa", static_cast<char*>(nullptr));
            _exit(127);
        }
        close(canal[1]);
        saida = canal[0];
    }
    ~Exemplo() {
        if (processo > 0 && !terminou) {
            kill(processo, SIGKILL);
            waitpid(processo, nullptr, 0);
        }
        if (saida >= 0) close(saida);
    }

    // The first line from now on whose event is `evento` and that `aceitar` takes, waiting at most
    // `segundos`; false when none came (the program ended, or the time ran out).
    bool esperar(const std::string& evento, Linha* linha,
                 const std::function<bool(const Linha&)>& aceitar = qualquer, double segundos = 20) {
        auto fim = Relogio::now() + std::chrono::duration<double>(segundos);
        for (;;) {
            size_t quebra;
            while ((quebra = pendente.find('\n')) != std::string::npos) {
                std::string texto = pendente.substr(0, quebra);
                pendente.erase(0, quebra + 1);
                lidas += texto + "\n";
                char nome[32] = "";
                Linha lida;
                if (sscanf(texto.c_str(), "%31s x=%ld y=%ld", nome, &lida.x, &lida.y) != 3) continue;
                lida.evento = nome;
                if (lida.evento == evento && aceitar(lida)) {
                    *linha = lida;
                    return true;
                }
            }
            auto resta = std::chrono::duration_cast<std::chrono::milliseconds>(fim - Relogio::now()).count();
            pollfd espera = {saida, POLLIN, 0};
            if (resta <= 0 || poll(&espera, 1, static_cast<int>(resta)) <= 0) return false;
            char bloco[4096];
            ssize_t n = read(saida, bloco, sizeof bloco);
            if (n <= 0) return false;
            pendente.append(bloco, static_cast<size_t>(n));
        }
    }

    // Its exit status once it ends within `segundos`; -1 when it does not (it is then killed).
    int esperarFim(double segundos = 10) {
        int status = 0;
        for (auto fim = Relogio::now() + std::chrono::duration<double>(segundos); Relogio::now() < fim;) {
            if (waitpid(processo, &status, WNOHANG) == processo) {
                terminou = true;
                return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        return -1;
    }

    // Its window, once shown; 0 when none is within 30 s.
    JanelaX esperarJanela() {
        for (auto fim = Relogio::now() + std::chrono::seconds(30); Relogio::now() < fim;) {
            JanelaX janela = procurarJanela(TITULO);
            if (janela) return esperarVisivel(janela) ? janela : 0;
            if (waitpid(processo, nullptr, WNOHANG) == processo) {
                terminou = true;
                return 0;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
        return 0;
    }

    // What it wrote so far, for failure messages.
    std::string relato() const {
        return "standard output:\n" + lidas + "standard error:\n" + lerArquivo(erros);
    }
    std::string errosEscritos() const { return lerArquivo(erros); }

  private:
    std::string erros;
    pid_t processo = -1;
    bool terminou = false;
    int saida = -1;
    std::string pendente, lidas;
};

// Whether the screen shows the box's fill at the middle of the box whose top-left corner is at (x, y),
// tenths of a logical pixel. The window covers the X screen and stretches the 640 x 360 logical screen
// over it.
::testing::AssertionResult caixaNaTela(long x, long y) {
    sf::Image tela;
    if (!capturarTela(&tela)) return ::testing::AssertionFailure() << "the screen could not be read";
    double escala = tela.getSize().x / 640.0;
    auto px = static_cast<unsigned>((x + LADO / 2) / 10.0 * escala);
    auto py = static_cast<unsigned>((y + LADO / 2) / 10.0 * escala);
    if (px >= tela.getSize().x || py >= tela.getSize().y)
        return ::testing::AssertionFailure() << "(" << px << ", " << py << ") is off the screen";
    sf::Color c = tela.getPixel(px, py);
    if (std::abs(c.r - COR_CAIXA.r) + std::abs(c.g - COR_CAIXA.g) + std::abs(c.b - COR_CAIXA.b) > 30)
        return ::testing::AssertionFailure()
               << "screen pixel (" << px << ", " << py << ") is " << int(c.r) << "," << int(c.g) << ","
               << int(c.b) << ", not the box's colour";
    return ::testing::AssertionSuccess();
}

class ExemploCaixa : public ::testing::Test {
  protected:
    static fs::path pasta, prefixo, construcao;
    static std::string relato;
    static bool construido;

    // Install, configure and build once for every case: what a user does once.
    static void SetUpTestSuite() {
        pasta = fs::path(PASTA_TESTE);
        std::error_code erro;
        fs::remove_all(pasta, erro);
        fs::create_directories(pasta);
        prefixo = pasta / "prefixo";
        construcao = pasta / "construcao";
        // OpenAL's configuration names a capture file in the working folder; every program started
        // from here on writes what it plays there.
        if (chdir(pasta.c_str()) != 0) return;
        capturarSom();

        // What `cmake --install build --component motor --prefix` runs, but for the manifest the
        // top-level script leaves in the build folder.
        construido =
            executar({CMAKE_BINARIO, "-DCMAKE_INSTALL_COMPONENT=motor",
                      "-DCMAKE_INSTALL_PREFIX=" + prefixo.string(), "-P",
                      std::string(PASTA_BUILD) + "/cmake/motor/cmake_install.cmake"},
                     &relato) == 0 &&
            executar({CMAKE_BINARIO, "-S", EXEMPLO_FONTES, "-B", construcao,
                      "-DCMAKE_PREFIX_PATH=" + prefixo.string(), "-DCMAKE_CXX_COMPILER=" CXX_BINARIO},
                     &relato) == 0 &&
            executar({CMAKE_BINARIO, "--build", construcao}, &relato) == 0;
    }
    void SetUp() override { ASSERT_TRUE(construido) << relato; }
};
fs::path ExemploCaixa::pasta, ExemploCaixa::prefixo, ExemploCaixa::construcao;
std::string ExemploCaixa::relato;
bool ExemploCaixa::construido = false;

// The package and the archive tool are the prefix's; the tool knows no game's key, so it asks for one.
TEST_F(ExemploCaixa, FindsTheEngineAndItsArchiveToolInTheInstalledPrefix) {
    std::string cache = lerArquivo(construcao / "CMakeCache.txt");
    for (const std::string& achado : {"Motor_DIR:PATH=" + (prefixo / "lib/cmake/Motor").string(),
                                      "CAIXA_DAD:FILEPATH=" + (prefixo / "bin/dad").string()})
        EXPECT_NE(cache.find(achado + "\n"), std::string::npos) << "not taken from the prefix: " << achado;
    EXPECT_TRUE(fs::exists(construcao / "caixa.dad")) << "no archive beside the program";

    std::string saida;
    EXPECT_EQ(
        executar({(prefixo / "bin/dad").string(), "listar", (construcao / "caixa.dad").string()}, &saida), 2);
    EXPECT_NE(saida.find("falta -chave"), std::string::npos) << saida;
}

TEST_F(ExemploCaixa, TheBoxLandsSlidesWithTheArrowsSoundsAndEscapeEndsTheProgram) {
    Exemplo caixa(construcao / "caixa", construcao);
    JanelaX janela = caixa.esperarJanela();
    ASSERT_NE(janela, 0u) << "no window titled " << TITULO << "\n" << caixa.relato();

    // Straight down onto the floor, and drawn where the body is.
    Linha pouso;
    ASSERT_TRUE(caixa.esperar("pousou", &pouso)) << caixa.relato();
    EXPECT_EQ(pouso.x, INICIO_X);
    EXPECT_NEAR(pouso.y, POUSO_Y, 10) << "not resting on the floor";
    EXPECT_TRUE(caixaNaTela(pouso.x, pouso.y));

    ASSERT_EQ(xdotool("windowfocus --sync " + std::to_string(janela)), 0);
    // Each arrow is held until the box has gone 40 px its way, however long the machine takes.
    Linha linha, direita, esquerda;
    ASSERT_EQ(xdotool("keydown Right"), 0);
    ASSERT_TRUE(caixa.esperar("direita", &linha)) << caixa.relato();
    ASSERT_TRUE(caixa.esperar("posicao", &linha, [&](const Linha& l) { return l.x >= pouso.x + DESLIZE; }))
        << caixa.relato();
    ASSERT_EQ(xdotool("keyup Right"), 0);
    ASSERT_TRUE(caixa.esperar("parou", &direita)) << caixa.relato();
    EXPECT_GE(direita.x, pouso.x + DESLIZE);
    EXPECT_NEAR(direita.y, pouso.y, 10) << "left the floor";

    ASSERT_EQ(xdotool("keydown Left"), 0);
    ASSERT_TRUE(caixa.esperar("esquerda", &linha)) << caixa.relato();
    ASSERT_TRUE(caixa.esperar("posicao", &linha, [&](const Linha& l) { return l.x <= direita.x - DESLIZE; }))
        << caixa.relato();
    ASSERT_EQ(xdotool("keyup Left"), 0);
    ASSERT_TRUE(caixa.esperar("parou", &esquerda)) << caixa.relato();
    EXPECT_LE(esquerda.x, direita.x - DESLIZE);
    EXPECT_NEAR(esquerda.y, pouso.y, 10) << "left the floor";
    // Released, it stays: the next look finds it moved by the last step's few pixels at most (a box
    // still sliding would have gone 20 px), or not at all.
    Linha depois = esquerda;
    caixa.esperar("posicao", &depois, qualquer, 0.5);
    EXPECT_NEAR(depois.x, esquerda.x, 50);
    EXPECT_TRUE(caixaNaTela(depois.x, depois.y));

    ASSERT_EQ(xdotool("key Escape"), 0);
    EXPECT_EQ(caixa.esperarFim(), 0) << caixa.relato();
    // Nothing to say on the way: a missing or unreadable member of the archive would be named here.
    EXPECT_EQ(caixa.errosEscritos(), "");

    // The landing sound was read from the archive and played.
    std::vector<Trecho> ouvidos = trechos(lerCaptura());
    bool ouvido = false;
    for (const Trecho& t : ouvidos)
        ouvido = ouvido || (std::abs(t.hz - TOM_POUSO) < TOM_POUSO * 0.03 && t.duracaoMs() > 200);
    EXPECT_TRUE(ouvido) << "heard: " << descrever(ouvidos);
}

// The same source built from pkg-config's flags alone (the key's header is the one the CMake build
// wrote), then run from the folder holding the archive and closed as a window manager's close button does.
TEST_F(ExemploCaixa, BuiltWithPkgConfigAloneItRunsAndEndsOnTheCloseButton) {
    fs::path programa = pasta / "caixa_pkgconfig";
    fs::path pc;
    for (const fs::directory_entry& e : fs::recursive_directory_iterator(prefixo))
        if (e.path().filename() == "motor.pc") pc = e.path().parent_path();
    ASSERT_FALSE(pc.empty()) << "no motor.pc under " << prefixo;
    std::string saida;
    ASSERT_EQ(
        executar(
            {"sh", "-c",
             "PKG_CONFIG_PATH=\"$1\" && export PKG_CONFIG_PATH && flags=$(pkg-config --cflags --libs motor) "
             "&& exec \"$2\" -std=c++17 \"$3\" -I\"$4\" $flags -o \"$5\"",
             "sh", pc.string(), CXX_BINARIO, std::string(EXEMPLO_FONTES) + "/caixa.cpp",
             (construcao / "gerado").string(), programa.string()},
            &saida),
        0)
        << saida;

    Exemplo caixa(programa, construcao);
    JanelaX janela = caixa.esperarJanela();
    ASSERT_NE(janela, 0u) << caixa.relato();
    Linha pouso;
    ASSERT_TRUE(caixa.esperar("pousou", &pouso)) << caixa.relato();
    ASSERT_TRUE(pedirFechamento(janela));
    EXPECT_EQ(caixa.esperarFim(), 0) << caixa.relato();
    EXPECT_EQ(caixa.errosEscritos(), "");
}

} // namespace
