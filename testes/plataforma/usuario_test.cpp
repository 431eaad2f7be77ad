// The user's data folder, chosen from the environment, and whole files read and replaced there.
#include "motor/plataforma.h"
#include "nome_do_caso.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

// Sets or unsets a variable for the test's lifetime.
class Variavel {
  public:
    // Remembers whether the variable was set and its old text before changing it, so the
    // destructor can put it back; a null value unsets the variable instead of setting it.
    Variavel(const char* nome, const char* valor) : nome(nome) {
        if (const char* v = getenv(nome)) tinha = true, antes = v;
        if (valor)
            setenv(nome, valor, 1);
        else
            unsetenv(nome);
    }
    ~Variavel() {
        if (tinha)
            setenv(nome, antes.c_str(), 1);
        else
            unsetenv(nome);
    }

  private:
    // Only the pointer is kept, so the name must outlive the object; every use here passes a
    // string literal.
    const char* nome;
    std::string antes;
    bool tinha = false;
};

struct CasoPasta {
    const char* nome;
    const char* xdg;  // XDG_DATA_HOME; null: unset
    const char* home; // HOME; null: unset
    const char* pasta;
};

// Only an absolute XDG_DATA_HOME is used. Empty, unset or relative falls back to HOME plus
// .local/share, so "dados/u" gives "/casa/u/.local/share/mossrover2". An unset or relative HOME
// gives an empty folder.
const CasoPasta casosPasta[] = {
    {"absolute XDG_DATA_HOME", "/dados/u", "/casa/u", "/dados/u/mossrover2"},
    {"empty XDG_DATA_HOME", "", "/casa/u", "/casa/u/.local/share/mossrover2"},
    {"unset XDG_DATA_HOME", nullptr, "/casa/u", "/casa/u/.local/share/mossrover2"},
    {"relative XDG_DATA_HOME", "dados/u", "/casa/u", "/casa/u/.local/share/mossrover2"},
    {"no HOME", nullptr, nullptr, ""},
    {"relative HOME", "rel", "casa", ""},
};

struct PastaDeDados : ::testing::TestWithParam<CasoPasta> {};

TEST_P(PastaDeDados, FollowsTheBaseDirectoriesRules) {
    const CasoPasta& c = GetParam();
    // The destructors run in reverse order when the case ends, restoring HOME and then
    // XDG_DATA_HOME, so no case's environment leaks into the next.
    Variavel xdg("XDG_DATA_HOME", c.xdg), home("HOME", c.home);
    EXPECT_EQ(plataforma_pegarPastaDeDados("mossrover2"), c.pasta);
}

INSTANTIATE_TEST_SUITE_P(Usuario, PastaDeDados, ::testing::ValuesIn(casosPasta), nomeDoCaso<CasoPasta>);

struct ArquivoDoUsuario : ::testing::Test {
    // The process id in the name keeps separate test processes from sharing one folder.
    fs::path raiz = fs::temp_directory_path() / ("usuario-" + std::to_string(getpid()));
    void SetUp() override {
        // Removing first clears anything an earlier crashed run with the same id left behind.
        fs::remove_all(raiz);
        fs::create_directories(raiz);
    }
    void TearDown() override { fs::remove_all(raiz); }
    std::string ler(const fs::path& caminho, int esperado) {
        // "(nada)" seeds the output, so a read that must leave it alone, such as a missing file,
        // shows it untouched.
        std::string texto = "(nada)", erro;
        EXPECT_EQ(plataforma_lerArquivoDoUsuario(caminho.string(), &texto, &erro), esperado) << caminho;
        // An error text is expected exactly when the result is ILEGIVEL. That text is then
        // returned, so callers can check that it names the path.
        EXPECT_EQ(erro.empty(), esperado != PLATAFORMA_ARQUIVO_ILEGIVEL) << erro;
        return esperado == PLATAFORMA_ARQUIVO_ILEGIVEL ? erro : texto;
    }
    size_t entradas(const fs::path& pasta) {
        return static_cast<size_t>(std::distance(fs::directory_iterator(pasta), fs::directory_iterator()));
    }
};

TEST_F(ArquivoDoUsuario, IsReplacedWholeMakingItsFoldersAndLeavingNothingElse) {
    fs::path arquivo = raiz / "a" / "b" / "r.txt";
    // A file whose folders do not exist yet reads as absent, not as an error.
    EXPECT_EQ(ler(arquivo, PLATAFORMA_ARQUIVO_AUSENTE), "(nada)");
    std::string erro;
    ASSERT_TRUE(plataforma_gravarArquivoDoUsuario(arquivo.string(), "primeiro\n", &erro)) << erro;
    EXPECT_EQ(ler(arquivo, PLATAFORMA_ARQUIVO_LIDO), "primeiro\n");
    // The explicit length keeps the embedded zero byte and the "x" after it. Reading them back
    // checks that contents are handled as bytes, not as C strings.
    ASSERT_TRUE(plataforma_gravarArquivoDoUsuario(arquivo.string(), std::string("2\0x", 3), &erro)) << erro;
    EXPECT_EQ(ler(arquivo, PLATAFORMA_ARQUIVO_LIDO), std::string("2\0x", 3));
    // Counting only the direct entries of r.txt's folder shows whether a temporary file was left
    // beside it.
    EXPECT_EQ(entradas(arquivo.parent_path()), 1u) << "a temporary file was left behind";
}

TEST_F(ArquivoDoUsuario, RefusesWithOneLineWhenItCannotBeWritten) {
    // The data folder's place holds a regular file.
    std::ofstream(raiz / "arquivo") << "x";
    // This path runs through a regular file, so its folders cannot be made, yet reading it still
    // counts as absent.
    fs::path abaixo = raiz / "arquivo" / "pasta" / "r.txt";
    EXPECT_EQ(ler(abaixo, PLATAFORMA_ARQUIVO_AUSENTE), "(nada)");
    std::string erro;
    EXPECT_FALSE(plataforma_gravarArquivoDoUsuario(abaixo.string(), "x", &erro));
    // The message must name the folder that could not be made and stay on one line.
    EXPECT_NE(erro.find((raiz / "arquivo" / "pasta").string()), std::string::npos) << erro;
    EXPECT_EQ(erro.find('\n'), std::string::npos) << erro;

    // A folder stands where the file should be: reading and replacing it both fail, and nothing is left.
    fs::path pasta = raiz / "r.txt";
    fs::create_directories(pasta);
    EXPECT_NE(ler(pasta, PLATAFORMA_ARQUIVO_ILEGIVEL).find(pasta.string()), std::string::npos);
    erro.clear();
    EXPECT_FALSE(plataforma_gravarArquivoDoUsuario(pasta.string(), "x", &erro));
    EXPECT_NE(erro.find(pasta.string()), std::string::npos) << erro;
    EXPECT_TRUE(fs::is_directory(pasta));
    // Only "arquivo" and the "r.txt" folder should remain in raiz.
    EXPECT_EQ(entradas(raiz), 2u) << "a temporary file was left behind";
}

} // namespace
