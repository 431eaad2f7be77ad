#include "motor/plataforma.h"
#include "pasta_de_saida.h"
#include "principal/principal.h"

#include <SFML/Graphics/Image.hpp>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <sys/wait.h>
#include <vector>

namespace {

_principal_opcoes ler(std::vector<std::string> argumentos) {
    std::vector<char*> argv;
    static char programa[] = "mossrover2";
    argv.push_back(programa);
    for (std::string& a : argumentos)
        argv.push_back(a.data());
    return principal_lerOpcoes(static_cast<int>(argv.size()), argv.data());
}

TEST(Opcoes, OnlyExactArgumentsChangeTheDefaults) {
    struct Caso {
        std::vector<std::string> argumentos;
        char log, telaCheia, vsync, ajuda;
    } casos[] = {
        {{}, 'N', 'N', 'S', 'N'},
        {{"-log"}, 'S', 'N', 'S', 'N'},
        {{"-telacheia"}, 'N', 'S', 'S', 'N'},
        {{"-vsyncOff"}, 'N', 'N', 'N', 'N'},
        {{"-log", "-log", "-vsyncOff", "-telacheia"}, 'S', 'S', 'N', 'N'},
        {{"-LOG", "-TelaCheia", "-vsyncoff"}, 'N', 'N', 'S', 'N'},
        {{"-logx", "log", "--log", "-vsyncOff2", ""}, 'N', 'N', 'S', 'N'},
        {{"qualquer", "-telacheia", "coisa"}, 'N', 'S', 'S', 'N'},
        {{"--help"}, 'N', 'N', 'S', 'S'},
        {{"-log", "-h"}, 'S', 'N', 'S', 'S'},
        {{"-help", "--HELP", "-H", "help", "--help=x"}, 'N', 'N', 'S', 'N'},
    };
    for (const Caso& c : casos) {
        _principal_opcoes o = ler(c.argumentos);
        std::string rotulo;
        for (const std::string& a : c.argumentos)
            rotulo += a + " ";
        EXPECT_EQ(o.log, c.log) << rotulo;
        EXPECT_EQ(o.telaCheia, c.telaCheia) << rotulo;
        EXPECT_EQ(o.vsync, c.vsync) << rotulo;
        EXPECT_EQ(o.ajuda, c.ajuda) << rotulo;
    }
}

// Runs a shell command; its standard error stream is appended to *erros. The exit status, where a
// death by signal shows as 128 + the signal (the shell's way of saying it).
int executar(const std::string& comando, std::string* erros) {
    FILE* saida = popen((comando + " 2>&1 >/dev/null").c_str(), "r");
    if (!saida) return -1;
    char linha[512];
    while (fgets(linha, sizeof linha, saida))
        *erros += linha;
    int status = pclose(saida);
    return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}

// Without a display the game and every tool that opens a window stop before the window exists: one
// line that says so and what to do, a failure status, and no signal (no core file).
TEST(Programa, WithoutADisplayEveryWindowProgramSaysSoAndFails) {
    const char* programas[] = {MOSSROVER2_BINARIO, SIMULADOR_BINARIO " 0.01 16 S",
                               MAPA_BINARIO " /tmp/nada.png"};
    const char* telas[] = {"env -u DISPLAY", "env DISPLAY=:7919"}; // none, and one nobody serves
    for (const char* programa : programas) {
        for (const char* tela : telas) {
            std::string erros;
            std::string comando = std::string("cd \"$(mktemp -d)\" && ") + tela + " " + programa;
            EXPECT_EQ(executar(comando, &erros), 1) << comando << "\n" << erros;
            EXPECT_EQ(erros.rfind("Erro ao abrir a tela: ", 0), 0u) << comando << "\n" << erros;
            EXPECT_NE(erros.find("xvfb-run -a"), std::string::npos) << erros;
            EXPECT_EQ(std::count(erros.begin(), erros.end(), '\n'), 1) << comando << "\n" << erros;
        }
    }
}

// The harness drawing nothing opens no window, so it plays the level with no display at all, or with
// one nobody serves.
TEST(Programa, HarnessWithoutDrawingNeedsNoDisplay) {
    for (const char* tela : {"env -u DISPLAY", "env DISPLAY=:7919"}) {
        std::string comando = std::string("cd \"$(mktemp -d)\" && ") + tela + " ALSOFT_DRIVERS=null " +
                              SIMULADOR_BINARIO + " 0.3 2>&1";
        std::string saida;
        FILE* tubo = popen(comando.c_str(), "r");
        ASSERT_NE(tubo, nullptr);
        char bloco[4096];
        size_t lidos;
        while ((lidos = fread(bloco, 1, sizeof bloco, tubo)) > 0)
            saida.append(bloco, lidos);
        int status = pclose(tubo);
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << comando << "\n" << saida;
        EXPECT_NE(saida.find("18.000 s of game time"), std::string::npos) << saida;
        EXPECT_NE(saida.find("; character at x "), std::string::npos) << saida;
    }
}

// Asking for help needs no display and starts nothing: the options and controls on the standard output,
// nothing on the error stream, status 0, whatever else is on the line.
TEST(Programa, HelpPrintsTheOptionsAndControlsWithoutADisplay) {
    for (const char* pedido : {"--help", "-h", "-log --help -telacheia"}) {
        std::string comando =
            std::string("cd \"$(mktemp -d)\" && env -u DISPLAY " MOSSROVER2_BINARIO " ") + pedido;
        std::string erros;
        EXPECT_EQ(executar(comando, &erros), 0) << comando << "\n" << erros;
        EXPECT_EQ(erros, "") << comando;
        std::string ajuda;
        FILE* saida = popen((comando + " 2>/dev/null").c_str(), "r");
        ASSERT_NE(saida, nullptr);
        char bloco[4096];
        size_t lidos;
        while ((lidos = fread(bloco, 1, sizeof bloco, saida)) > 0)
            ajuda.append(bloco, lidos);
        pclose(saida);
        EXPECT_EQ(ajuda.rfind("mossrover2 - ", 0), 0u) << ajuda;
        for (const char* parte : {"Usage: mossrover2", "\n  -log ", "\n  -telacheia ", "\n  -vsyncOff ",
                                  "\n  -h, --help ", "\nControls:\n", "Space", "\nExit status:\n"})
            EXPECT_NE(ajuda.find(parte), std::string::npos) << parte << "\n" << ajuda;
    }
}

// A virtual display that resets when its last client leaves (plain xvfb-run, as the README suggests)
// refuses connections meanwhile: asking whether there is a display must not be that last client, or
// the window that follows is refused and the media library aborts. Ten fresh servers, ten starts.
TEST(Programa, StartsEveryTimeUnderAFreshVirtualDisplay) {
    for (int i = 0; i < 10; i++) {
        std::string erros;
        // Its own range of display numbers: two xvfb-run -a started at once can pick the same free one. Its
        // own authority file too: the temporary folder xvfb-run would make for one is sometimes not
        // removable when it ends on a busy machine, and it then reports status 5 whatever the game did.
        int status = executar("(a=$(mktemp) && xvfb-run -a -n 400 -f \"$a\" -s '-screen 0 640x360x24' sh -c "
                              "'\"" MOSSROVER2_BINARIO
                              "\" -vsyncOff & p=$!; sleep 1; kill $p; wait $p'; s=$?; rm -f \"$a\"; exit $s)",
                              &erros);
        EXPECT_EQ(status, 128 + 15) << "start " << i << " did not survive its first second\n" << erros;
    }
}

// With vertical sync asked for, the game never presents faster than the display refreshes, also on a
// display that ignores the request (this one, under Xvfb). Asked to run unpaced, it does not complain
// that the display cannot sync.
TEST(Programa, FramesNeverOutpaceTheDisplayWhenSyncIsAskedFor) {
    const double segundos = 3;
    std::string erros;
    executar("timeout " + std::to_string(segundos) + " \"" MOSSROVER2_BINARIO "\" -log", &erros);
    long quadros = 0;
    for (size_t p = erros.find("VIDEO - Terminando impress"); p != std::string::npos;
         p = erros.find("VIDEO - Terminando impress", p + 1))
        quadros++;
    int taxa = plataforma_pegarTaxaTela();
    EXPECT_GT(quadros, 0) << erros.substr(0, 2000);
    // The first 35 frames are timed unpaced, to find out whether the display waits for sync.
    EXPECT_LE(quadros, static_cast<long>((segundos * taxa + 35) * 1.1)) << "display at " << taxa << " Hz";

    erros.clear();
    executar("timeout 2 \"" MOSSROVER2_BINARIO "\" -vsyncOff", &erros);
    EXPECT_EQ(erros.find("vertical sync"), std::string::npos) << erros;
}

// The game from the build folder, where its resource archive is: once its window is up, the whole
// screen is photographed every half second for five seconds and the game stopped. The level is drawn
// from the start, under the white screen that covers the window until 12 s (the level in view: the real
// run below); a busy machine may take a moment to present the first frame, so one white shot suffices.
TEST(Programa, OpensItsWindowUnderTheWhiteScreen) {
    const int fotos = 10;
    const std::string foto = arquivoDeSaida("primeiro-quadro-");
    std::string saida;
    std::string comando =
        std::string("\"") + MOSSROVER2_BINARIO +
        "\" -vsyncOff & jogo=$!; "
        "for i in $(seq 100); do xdotool search --name '^Moss Rover 2$' >/dev/null && break; "
        "sleep 0.1; done; for i in $(seq 0 " +
        std::to_string(fotos - 1) + "); do sleep 0.5; import -window root \"" + foto +
        "$i.png\"; done; kill $jogo; wait $jogo";
    FILE* p = popen(comando.c_str(), "r");
    ASSERT_NE(p, nullptr);
    char linha[256];
    while (fgets(linha, sizeof linha, p))
        saida += linha;
    pclose(p);

    std::string vistas;
    bool branca = false;
    for (int i = 0; i < fotos && !branca; i++) {
        sf::Image tela;
        if (!tela.loadFromFile(foto + std::to_string(i) + ".png")) continue;
        auto cor = [&](double x, double y) {
            return tela.getPixel(static_cast<unsigned>(x * tela.getSize().x),
                                 static_cast<unsigned>(y * tela.getSize().y));
        };
        branca = true;
        for (sf::Color c : {cor(0.3, 0.15), cor(0.85, 0.8), cor(0.02, 0.98)}) {
            branca = branca && c == sf::Color::White;
            vistas += std::to_string(c.r) + "," + std::to_string(c.g) + "," + std::to_string(c.b) + " ";
        }
        vistas += "\n";
    }
    EXPECT_TRUE(branca) << "colours seen at three places of each shot:\n" << vistas << saida;
}

} // namespace

namespace {

// The share of pixels that differ clearly between two screenshots of the same size.
double diferenca(const sf::Image& a, const sf::Image& b) {
    if (a.getSize() != b.getSize()) return 1;
    long diferentes = 0;
    for (unsigned y = 0; y < a.getSize().y; y += 4)
        for (unsigned x = 0; x < a.getSize().x; x += 4) {
            sf::Color p = a.getPixel(x, y), q = b.getPixel(x, y);
            if (std::abs(p.r - q.r) + std::abs(p.g - q.g) + std::abs(p.b - q.b) > 60) diferentes++;
        }
    return diferentes / (double(a.getSize().x / 4) * (a.getSize().y / 4));
}

// A real run on a display of its own: the opening, the level with the character, the arrow key held
// for a second (the view follows the character), and the small size zoomed in. The screenshots go to
// the test's output folder, kept when it fails.
TEST(Programa, ARealRunOpensWithTheLogoThenTheArrowKeysMoveTheView) {
    std::string saida;
    const std::string pasta = pastaDeSaida();
    std::string comando =
        "PASTA=\"" + pasta +
        "\" xvfb-run -a -n 500 -s '-screen 0 1280x720x24' sh -c '\"" MOSSROVER2_BINARIO
        "\" -vsyncOff & jogo=$!; "
        "for i in $(seq 100); do j=$(xdotool search --name \"^Moss Rover 2$\") && break; sleep 0.1; done; "
        "xdotool windowfocus --sync $j; "
        "sleep 3; import -window root \"$PASTA/jogo-3s.png\"; "
        "sleep 10; import -window root \"$PASTA/jogo-13s.png\"; "
        "sleep 1.5; import -window root \"$PASTA/jogo-antes.png\"; "
        "xdotool keydown Right; sleep 1; xdotool keyup Right; sleep 0.2; import -window root "
        "\"$PASTA/jogo-depois.png\"; "
        "sleep 5.5; import -window root \"$PASTA/jogo-21s.png\"; "
        "kill $jogo; wait $jogo' 2>&1";
    FILE* p = popen(comando.c_str(), "r");
    ASSERT_NE(p, nullptr);
    char linha[256];
    while (fgets(linha, sizeof linha, p))
        saida += linha;
    pclose(p);

    sf::Image logo, nivel, antes, depois, pequeno;
    ASSERT_TRUE(logo.loadFromFile(pasta + "/jogo-3s.png")) << saida;
    ASSERT_TRUE(nivel.loadFromFile(pasta + "/jogo-13s.png")) << saida;
    ASSERT_TRUE(antes.loadFromFile(pasta + "/jogo-antes.png")) << saida;
    ASSERT_TRUE(depois.loadFromFile(pasta + "/jogo-depois.png")) << saida;
    ASSERT_TRUE(pequeno.loadFromFile(pasta + "/jogo-21s.png")) << saida;
    // At 3 s the white screen covers the world and the logo is fading in over it.
    sf::Color canto = logo.getPixel(2, 2);
    EXPECT_GT(canto.r + canto.g + canto.b, 600)
        << "corner " << int(canto.r) << "," << int(canto.g) << "," << int(canto.b);
    // From 14 s the level shows: little of the picture is white.
    sf::Image branco(antes);
    for (unsigned y = 0; y < branco.getSize().y; y++)
        for (unsigned x = 0; x < branco.getSize().x; x++)
            branco.setPixel(x, y, sf::Color::White);
    EXPECT_GT(diferenca(antes, branco), 0.9);
    // Walking for a second moves the view with the character; the level itself stands still.
    EXPECT_GT(diferenca(antes, depois), 0.05);
    // Small from 21 s: the camera magnifies 2.5 times, so the picture is not the big one's.
    EXPECT_GT(diferenca(antes, pequeno), 0.05);
}

} // namespace

namespace {

// A session that cannot be played back stops the game before it looks for a display, and a recording
// that cannot be written stops it before it plays: one line naming the file, status 2.
TEST(Programa, ASessionFileItCannotUseIsOneLineAndStatusTwo) {
    std::string ruim = (std::filesystem::temp_directory_path() / "mossrover2-ruim.sessao").string();
    std::ofstream(ruim) << "mossrover2-sessao 1\nsemente 7\nopcoes N S\nq 16\ne tecla + 999 0000\n";
    struct Caso {
        std::string comando, linha;
    } casos[] = {
        {"env -u DISPLAY " MOSSROVER2_BINARIO " -reproduzir " + ruim, ruim + ":5: tecla inexistente\n"},
        {"env ALSOFT_DRIVERS=null " MOSSROVER2_BINARIO " -gravar /nao/existe/x.sessao",
         "/nao/existe/x.sessao: No such file or directory\n"},
    };
    for (const Caso& c : casos) {
        std::string erros;
        EXPECT_EQ(executar(c.comando, &erros), 2) << c.comando;
        EXPECT_EQ(erros, c.linha) << c.comando;
    }
    std::filesystem::remove(ruim);
}

} // namespace
