// The simulator run as a user runs it: walkthrough files, wrong ones refused before the game starts, and
// frame pictures written into a folder, or refused with one line when the folder cannot take them.
#include <SFML/Graphics/Image.hpp>
#include <SFML/Window/VideoMode.hpp>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace fs = std::filesystem;

namespace {

struct Resultado {
    int codigo; // exit status; 128 + the signal when one ended it
    std::string saida, erros;
};

// Each test in a fresh folder of its own, whose name has a space in it, as users' folders may.
class Simulador : public ::testing::Test {
  protected:
    fs::path pasta;
    void SetUp() override {
        pasta = fs::temp_directory_path() / ("simulador " + std::to_string(getpid()) + "-" +
                                             ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(pasta);
        fs::create_directories(pasta);
    }
    void TearDown() override { fs::remove_all(pasta); }

    std::string escrever(const char* nome, const std::string& texto) {
        std::ofstream(pasta / nome, std::ios::binary) << texto;
        return (pasta / nome).string();
    }
    static std::string ler(const fs::path& caminho) {
        std::stringstream s;
        s << std::ifstream(caminho, std::ios::binary).rdbuf();
        return s.str();
    }
    // antes: shell text put before the program (an environment change).
    Resultado rodar(const std::string& argumentos, const std::string& antes = "") {
        fs::path erros = pasta / "erros.txt";
        std::string comando = "timeout 120 " + antes + " \"" SIMULADOR_BINARIO "\" " + argumentos + " 2>\"" +
                              erros.string() + "\"";
        Resultado r{};
        FILE* p = popen(comando.c_str(), "r");
        char linha[512];
        while (p && fgets(linha, sizeof linha, p))
            r.saida += linha;
        int status = p ? pclose(p) : -1;
        r.codigo = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
        r.erros = ler(erros);
        return r;
    }
    static std::string aspas(const std::string& texto) { return "\"" + texto + "\""; }
};

// The summary's last figures are where the character stands: the file's Right press moves it there. The
// walk first dismisses the text box met at the landing, and hops onto trampoline 1, 35 px to the right.
TEST_F(Simulador, AWalkthroughRunsToItsEndAndTellsWhereItsKeysTookTheCharacter) {
    struct Caso {
        const char* nome;
        const char* texto;
        double x;
    } casos[] = {
        {"parado.txt", "# nothing pressed\n14000 fim\n", 0},
        {"direita.txt",
         "2000 pressionar Escape\n2050 soltar Escape\n12600 pressionar Right\n12700 pressionar Space\n"
         "12750 soltar Space\n13900 soltar Right\n14000 fim\n",
         0}};
    for (Caso& c : casos) {
        Resultado r = rodar("-roteiro " + aspas(escrever(c.nome, c.texto)) + " 16 N");
        EXPECT_EQ(r.codigo, 0) << r.erros;
        // 14000 / 16 frames, one line.
        EXPECT_EQ(r.saida.rfind("14.000 s of game time, 875 frames of 16 ms, in ", 0), 0u) << r.saida;
        EXPECT_EQ(std::count(r.saida.begin(), r.saida.end(), '\n'), 1) << r.saida;
        size_t onde = r.saida.find("; character at x ");
        ASSERT_NE(onde, std::string::npos) << r.saida;
        c.x = std::stod(r.saida.substr(onde + 17));
    }
    EXPECT_NEAR(casos[0].x, 700, 10) << "the level puts the character at x 700";
    EXPECT_GT(casos[1].x, casos[0].x + 50);
}

// A wrong walkthrough is refused as a whole before anything starts: no display is needed to learn that.
TEST_F(Simulador, AWrongWalkthroughIsOneLineWithItsFileAndLineAndNothingRuns) {
    std::string errado = escrever("errado.txt", "12500 pressionar Left\n\n13400 soltar Lefty\n30000 fim\n");
    struct Caso {
        std::string argumentos, erros;
    } casos[] = {
        {"-roteiro " + aspas(errado), errado + ":3: tecla desconhecida \"Lefty\"\n"},
        {"-roteiro " + aspas(errado) + " 16 S -quadros " + aspas((pasta / "q").string()) + " 5",
         errado + ":3: tecla desconhecida \"Lefty\"\n"},
        {"-roteiro " + aspas((pasta / "falta.txt").string()),
         (pasta / "falta.txt").string() + ": nao e possivel ler o roteiro: No such file or directory\n"},
    };
    for (const Caso& c : casos) {
        Resultado r = rodar(c.argumentos, "env -u DISPLAY");
        EXPECT_EQ(r.codigo, 1) << c.argumentos;
        EXPECT_EQ(r.erros, c.erros) << c.argumentos;
        EXPECT_EQ(r.saida, "") << c.argumentos;
    }
    EXPECT_FALSE(fs::exists(pasta / "q")); // the walkthrough is read before the pictures' folder is made
}

// 4800 ms at 16 ms are 300 frames: every 100th gives three pictures, named by their game time, each the
// window's size. The first is under the white screen; by the last the logo has faded in over it.
TEST_F(Simulador, FramePicturesAreEveryNthFrameOfTheWindowNamedByGameTime) {
    std::string roteiro = escrever("logo.txt", "4800 fim\n");
    fs::path quadros = pasta / "novas pastas" / "quadros";
    Resultado r = rodar("-roteiro " + aspas(roteiro) + " 16 -quadros " + aspas(quadros.string()) + " 100");
    ASSERT_EQ(r.codigo, 0) << r.erros;
    EXPECT_NE(r.saida.find("; 3 pictures written"), std::string::npos) << r.saida;
    std::vector<std::string> nomes;
    for (const auto& f : fs::directory_iterator(quadros))
        nomes.push_back(f.path().filename().string());
    std::sort(nomes.begin(), nomes.end());
    ASSERT_EQ(nomes, (std::vector<std::string>{"00001600.png", "00003200.png", "00004800.png"}));

    sf::VideoMode tela = sf::VideoMode::getDesktopMode();
    std::vector<sf::Image> imagens(nomes.size());
    for (size_t i = 0; i < nomes.size(); i++) {
        ASSERT_TRUE(imagens[i].loadFromFile((quadros / nomes[i]).string())) << nomes[i];
        EXPECT_EQ(imagens[i].getSize(), sf::Vector2u(tela.width, tela.height)) << nomes[i];
    }
    auto cores = [](const sf::Image& imagem) {
        std::vector<sf::Uint32> vistas;
        for (unsigned y = 0; y < imagem.getSize().y; y += 8)
            for (unsigned x = 0; x < imagem.getSize().x; x += 8)
                vistas.push_back(imagem.getPixel(x, y).toInteger());
        std::sort(vistas.begin(), vistas.end());
        return std::unique(vistas.begin(), vistas.end()) - vistas.begin();
    };
    EXPECT_EQ(imagens.front().getPixel(4, 4), sf::Color::White);
    EXPECT_GT(cores(imagens.back()), 10) << "the logo is missing from the last picture";
}

// Each case stops before the game starts, with one line, and leaves no picture behind.
TEST_F(Simulador, AFolderThatCannotTakeThePicturesIsOneLineBeforeTheRun) {
    std::string roteiro = escrever("ok.txt", "1000 fim\n");
    std::string arquivo = escrever("um arquivo", "not a folder");
    struct Caso {
        std::string pasta;
        int codigo;
        std::string erros; // the start of the line
    } casos[] = {
        {arquivo, 1,
         "simulador: nao e possivel gravar quadros em " + arquivo + ": existe e nao e uma pasta\n"},
        {arquivo + "/dentro", 1, "simulador: nao e possivel gravar quadros em " + arquivo + "/dentro: "},
        {"/proc/quadros", 1, "simulador: nao e possivel gravar quadros em /proc/quadros: "},
    };
    for (const Caso& c : casos) {
        Resultado r = rodar("-roteiro " + aspas(roteiro) + " -quadros " + aspas(c.pasta) + " 10");
        EXPECT_EQ(r.codigo, c.codigo) << c.pasta;
        EXPECT_EQ(r.erros.rfind(c.erros, 0), 0u) << c.pasta << "\n" << r.erros;
        EXPECT_EQ(std::count(r.erros.begin(), r.erros.end(), '\n'), 1) << r.erros;
        EXPECT_EQ(r.saida, "") << c.pasta;
    }
    EXPECT_EQ(ler(arquivo), "not a folder");
}

// Options the tool cannot use print the usage and exit with status 2 before anything is made.
TEST_F(Simulador, WalkthroughAndPictureOptionsItCannotUsePrintTheUsage) {
    std::string roteiro = escrever("ok.txt", "1000 fim\n");
    std::string q = aspas((pasta / "q").string());
    const std::string r = "-roteiro " + aspas(roteiro);
    const std::vector<std::string> casos = {
        "-quadros " + q + " 0",
        "-quadros " + q,
        "-quadros " + q + " 10x",
        "-quadros " + q + " -1",
        "-quadros \"\" 10",
        "-quadros " + q + " 5 -quadros " + q + " 5",
        "-roteiro",
        "-roteiro \"\"",
        r + " " + r,
        r + " 1 16", // minutes come from the walkthrough: "1" is the step, and "16" is not S or N
        r + " 0",
        r + " 16 S N"};
    for (const std::string& argumentos : casos) {
        Resultado resultado = rodar(argumentos);
        EXPECT_EQ(resultado.codigo, 2) << argumentos;
        EXPECT_EQ(resultado.erros.rfind("uso: ", 0), 0u) << argumentos << "\n" << resultado.erros;
    }
    EXPECT_FALSE(fs::exists(pasta / "q"));
}

// Without a display the tool says so in the one line every window program gives, after making the
// folder it was asked for (that needs no display) and before running anything.
TEST_F(Simulador, WithoutADisplayAWalkthroughWithPicturesStopsWithOneLine) {
    std::string roteiro = escrever("ok.txt", "1000 fim\n");
    Resultado r = rodar("-roteiro " + aspas(roteiro) + " -quadros " + aspas((pasta / "q").string()) + " 10",
                        "env -u DISPLAY");
    EXPECT_EQ(r.codigo, 1);
    EXPECT_EQ(r.erros.rfind("Erro ao abrir a tela: ", 0), 0u) << r.erros;
    EXPECT_EQ(std::count(r.erros.begin(), r.erros.end(), '\n'), 1) << r.erros;
    EXPECT_TRUE(fs::is_empty(pasta / "q"));
}

} // namespace

namespace {

// A session the game recorded while its second end's walkthrough was played with real keys in real time:
// played back frame for frame it comes out in the recorded state, every second and at the end, with the
// character in the pit under bridge 2. A change to the level or its physics makes the file another build's
// (the playback says from which frame): record it again as testes/entrada/janela/fim_test.cpp does.
TEST_F(Simulador, TheKeptSessionOfTheSecondEndPlaysBackToItsRecordedEnd) {
    std::string sessao = std::string(SESSOES_PASTA) + "/fim2.sessao";
    std::string fim = ler(sessao);
    fim = fim.substr(fim.rfind("\nfim ") + 5);
    Resultado r = rodar("-reproduzir " + aspas(sessao));
    EXPECT_EQ(r.codigo, 0) << r.erros;
    EXPECT_EQ(r.saida, fim);
    long y = 0;
    ASSERT_EQ(sscanf(r.saida.c_str(), "tempo %*u quadros %*u personagem %*d %ld", &y), 1) << r.saida;
    EXPECT_GE(y, 18000) << r.saida;
}

// A file that cannot be played back is one line naming it and its line, and status 2, before anything
// starts; so is a playback that goes otherwise than recorded, naming the frame.
TEST_F(Simulador, ASessionThatCannotBePlayedBackEndsWithStatusTwoAndOneLine) {
    const std::string cabecalho = "mossrover2-sessao 1\nsemente 7\nopcoes N S\n";
    struct Caso {
        const char* nome;
        std::string texto;
        const char* linha;
    } casos[] = {
        {"tecla.sessao", cabecalho + "q 16\ne tecla + 999 0000\n", ":5: tecla inexistente"},
        {"versao.sessao", "mossrover2-sessao 9\n", ":1: versao 9 do formato"},
        {"outra.sessao", cabecalho + "q 16\nh 16 0123456789abcdef\n",
         ":5: o estado difere do gravado a partir do quadro 1"},
    };
    for (const Caso& c : casos) {
        std::string arquivo = escrever(c.nome, c.texto);
        Resultado r = rodar("-reproduzir " + aspas(arquivo), "env ALSOFT_DRIVERS=null");
        EXPECT_EQ(r.codigo, 2) << c.nome;
        EXPECT_EQ(r.erros.rfind(arquivo + c.linha, 0), 0u) << c.nome << ": " << r.erros;
        EXPECT_EQ(std::count(r.erros.begin(), r.erros.end(), '\n'), 1) << c.nome << ": " << r.erros;
    }
}

} // namespace
