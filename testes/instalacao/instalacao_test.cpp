// The installation as a player gets it: the build's install rules run into a temporary prefix whose
// path has a space, the installed command started from another folder (on the test program's own X
// server), and the Debian package CPack makes from the same rules, as Debian's checker sees it. None of
// it leaves anything in the build folder.
#include "entrada/janela/tela_propria.h"
#include "processos.h"

#include <SFML/Graphics/Image.hpp>
#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace fs = std::filesystem;

namespace {

using Relogio = std::chrono::steady_clock;

// Every file the installation holds, relative to a prefix such as a home folder. Tests, tools,
// benchmarks and libraries must not be among them. Under /usr the command goes to games/ instead.
const std::set<std::string> ARQUIVOS_INSTALADOS = {
    "bin/mossrover2",
    "libexec/mossrover2/mossrover2",
    "share/games/mossrover2/recursos.dad",
    "share/applications/mossrover2.desktop",
    "share/icons/hicolor/48x48/apps/mossrover2.png",
    "share/icons/hicolor/128x128/apps/mossrover2.png",
    "share/icons/hicolor/256x256/apps/mossrover2.png",
    "share/man/man6/mossrover2.6.gz",
    "share/doc/mossrover2/copyright",
    "share/doc/mossrover2/changelog.gz",
};

// What the build folder's install manifest is before and after: the tests must not write one there (a
// player's own, from a real install, says what to remove later).
std::string estadoDoRegistro() {
    fs::path registro = fs::path(PASTA_BUILD) / "install_manifest.txt";
    std::error_code erro;
    if (!fs::exists(registro, erro)) return "none";
    return std::to_string(fs::last_write_time(registro).time_since_epoch().count()) + " " +
           std::to_string(fs::file_size(registro));
}

class Instalacao : public ::testing::Test {
  protected:
    static fs::path temporaria, prefixo;
    static std::string saidaInstalacao, registroAntes;
    static int statusInstalacao;

    static void SetUpTestSuite() {
        char modelo[] = "/tmp/mossrover2-instalacao-XXXXXX";
        temporaria = mkdtemp(modelo);
        // The launcher must quote every path it builds.
        prefixo = temporaria / "prefixo com espaço";
        registroAntes = estadoDoRegistro();
        // What `cmake --install build --prefix` runs, but for the manifest the top-level script adds.
        statusInstalacao = executar({CMAKE_BINARIO, "-DCMAKE_INSTALL_PREFIX=" + prefixo.string(), "-P",
                                     std::string(PASTA_BUILD) + "/instalacao/cmake_install.cmake"},
                                    &saidaInstalacao);
    }
    static void TearDownTestSuite() { fs::remove_all(temporaria); }
    void SetUp() override { ASSERT_EQ(statusInstalacao, 0) << saidaInstalacao; }
};
fs::path Instalacao::temporaria, Instalacao::prefixo;
std::string Instalacao::saidaInstalacao, Instalacao::registroAntes;
int Instalacao::statusInstalacao = -1;

TEST_F(Instalacao, PutsTheGameItsArchiveTheMenuEntryAndTheIconsInTheirUsualPlaces) {
    std::set<std::string> achados;
    for (const fs::directory_entry& e : fs::recursive_directory_iterator(prefixo))
        if (!e.is_directory()) achados.insert(fs::relative(e.path(), prefixo).string());
    EXPECT_EQ(achados, ARQUIVOS_INSTALADOS);

    for (const char* programa : {"bin/mossrover2", "libexec/mossrover2/mossrover2"})
        EXPECT_EQ(access((prefixo / programa).c_str(), X_OK), 0) << programa;
    // Stripped as the package's is: no symbol table, no debugging information.
    std::string secoes;
    ASSERT_EQ(
        executar({"readelf", "-S", "-W", (prefixo / "libexec/mossrover2/mossrover2").string()}, &secoes), 0)
        << secoes;
    for (const char* secao : {" .symtab ", " .debug_info "})
        EXPECT_EQ(secoes.find(secao), std::string::npos) << secao << " left in the installed game";
    EXPECT_EQ(estadoDoRegistro(), registroAntes) << "the install wrote the build folder's manifest";
    EXPECT_TRUE(lerArquivo(prefixo / "share/games/mossrover2/recursos.dad") ==
                lerArquivo(fs::path(PASTA_BUILD) / "recursos.dad"))
        << "the installed archive differs from the build's";

    std::string entrada = lerArquivo(prefixo / "share/applications/mossrover2.desktop");
    EXPECT_EQ(entrada.rfind("[Desktop Entry]\n", 0), 0u) << entrada;
    for (const char* linha : {"\nType=Application\n", "\nName=Moss Rover 2\n", "\nExec=mossrover2\n",
                              "\nIcon=mossrover2\n", "\nCategories=Game;ArcadeGame;\n"})
        EXPECT_NE(entrada.find(linha), std::string::npos) << linha << entrada;

    // Each icon has the size its folder names and shows something: the character, not an empty square.
    for (unsigned tamanho : {48u, 128u, 256u}) {
        std::string lado = std::to_string(tamanho);
        sf::Image icone;
        ASSERT_TRUE(icone.loadFromFile(
            (prefixo / ("share/icons/hicolor/" + lado + "x" + lado + "/apps/mossrover2.png")).string()));
        EXPECT_EQ(icone.getSize(), sf::Vector2u(tamanho, tamanho));
        unsigned opacos = 0, transparentes = 0;
        for (unsigned y = 0; y < tamanho; y++)
            for (unsigned x = 0; x < tamanho; x++) {
                sf::Uint8 a = icone.getPixel(x, y).a;
                opacos += a == 255;
                transparentes += a == 0;
            }
        EXPECT_GT(opacos, tamanho * tamanho / 10) << lado;
        EXPECT_GT(transparentes, tamanho * tamanho / 5) << lado;
        EXPECT_EQ(icone.getPixel(0, 0).a, 0) << lado << ": the corners stay transparent";
    }
}

// As a menu entry starts it: by name through PATH, from a folder that holds no archive. The launcher
// replaces itself with the game, so the process started is the game, with the options given.
TEST_F(Instalacao, InstalledCommandStartsTheGameInItsDataFolderFromAnyFolder) {
    fs::path log = temporaria / "jogo.log";
    std::string caminho = (prefixo / "bin").string() + ":" + getenv("PATH");
    pid_t jogo = fork();
    ASSERT_GE(jogo, 0);
    if (jogo == 0) {
        int saida = open(log.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        dup2(saida, STDERR_FILENO);
        if (chdir("/") != 0) _exit(126);
        setenv("PATH", caminho.c_str(), 1);
        execlp("mossrover2", "mossrover2", "-log", static_cast<char*>(nullptr));
        _exit(127);
    }
    JanelaX janela = 0;
    int status = 0;
    pid_t saiu = 0;
    for (auto fim = Relogio::now() + std::chrono::seconds(30); !janela && !saiu && Relogio::now() < fim;) {
        janela = procurarJanela("Moss Rover 2");
        if (!janela) saiu = waitpid(jogo, &status, WNOHANG);
        if (!janela && !saiu) std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    std::error_code erro;
    fs::path pastaDoJogo = fs::read_symlink("/proc/" + std::to_string(jogo) + "/cwd", erro);
    bool visivel = janela && esperarVisivel(janela);
    bool fechou = visivel && pedirFechamento(janela);
    for (auto fim = Relogio::now() + std::chrono::seconds(10); saiu == 0 && Relogio::now() < fim;) {
        saiu = waitpid(jogo, &status, WNOHANG);
        if (saiu == 0) std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    if (saiu == 0) {
        kill(jogo, SIGKILL);
        waitpid(jogo, nullptr, 0);
    }
    std::string registro = lerArquivo(log);
    ASSERT_NE(janela, 0u) << "the installed command opened no window\n" << registro.substr(0, 3000);
    EXPECT_TRUE(visivel);
    EXPECT_TRUE(fechou);
    EXPECT_EQ(fs::weakly_canonical(pastaDoJogo), fs::weakly_canonical(prefixo / "share/games/mossrover2"));
    ASSERT_EQ(saiu, jogo) << "still running 10 s after the close request";
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0) << registro.substr(0, 3000);
    EXPECT_NE(registro.find("VIDEO - Criando janela"), std::string::npos) << "-log did not reach the game";
}

// The package holds the same files under /usr, the command where Debian puts games, names the
// libraries the game needs, and Debian's checker finds nothing wrong with it.
TEST(PacoteDeb, HoldsTheInstalledFilesUnderUsrAndPassesDebiansChecks) {
    char modelo[] = "/tmp/mossrover2-deb-XXXXXX";
    fs::path pasta = mkdtemp(modelo);
    std::string registroAntes = estadoDoRegistro();
    std::string saida;
    int status = executar({CPACK_BINARIO, "--config", std::string(PASTA_BUILD) + "/CPackConfig.cmake", "-G",
                           "DEB", "-B", pasta},
                          &saida);
    ASSERT_EQ(status, 0) << saida;
    fs::path pacote;
    for (const fs::directory_entry& e : fs::directory_iterator(pasta))
        if (e.path().extension() == ".deb") pacote = e.path();
    ASSERT_FALSE(pacote.empty()) << saida;

    std::string conteudo;
    ASSERT_EQ(executar({"dpkg-deb", "-c", pacote}, &conteudo), 0) << conteudo;
    std::set<std::string> arquivos, esperados;
    std::istringstream linhas(conteudo);
    for (std::string linha; std::getline(linhas, linha);) {
        std::string caminho = linha.substr(linha.rfind(' ') + 1);
        if (caminho.back() != '/') arquivos.insert(caminho);
    }
    for (const std::string& a : ARQUIVOS_INSTALADOS)
        esperados.insert("./usr/" + (a == "bin/mossrover2" ? "games/mossrover2" : a));
    EXPECT_EQ(arquivos, esperados);
    EXPECT_EQ(estadoDoRegistro(), registroAntes) << "packing wrote the build folder's manifest";

    std::string campos;
    ASSERT_EQ(executar({"dpkg-deb", "-f", pacote, "Package", "Depends", "Maintainer"}, &campos), 0) << campos;
    EXPECT_NE(campos.find("Package: mossrover2\n"), std::string::npos) << campos;
    EXPECT_NE(campos.find("Maintainer: "), std::string::npos) << campos;
    for (const char* biblioteca : {"libsfml-graphics", "libsfml-audio", "libbullet", "liblzma", "libpng16"})
        EXPECT_NE(campos.find(biblioteca), std::string::npos) << biblioteca << "\n" << campos;

    // Errors and warnings of the normal profile; informational tags are not counted.
    std::string relato;
    int statusLintian = executar({"lintian", "--fail-on", "error,warning", pacote.string()}, &relato);
    std::istringstream tags(relato);
    std::string queixas;
    for (std::string linha; std::getline(tags, linha);)
        if (linha.rfind("E: ", 0) == 0 || linha.rfind("W: ", 0) == 0) queixas += linha + "\n";
    EXPECT_EQ(queixas, "");
    ASSERT_EQ(statusLintian, 0) << relato;
    fs::remove_all(pasta);
}

} // namespace
