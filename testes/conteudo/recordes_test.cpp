// Best times kept in the user's data folder: read once, a better time written over at once, and every
// kind of trouble with the file or its folder costing one line on the standard error stream and never
// the game.
#include "conteudo/conteudo_interno.h"
#include "nome_do_caso.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;

std::string ler(const fs::path& caminho) {
    std::ifstream f(caminho, std::ios::binary);
    std::stringstream texto;
    texto << f.rdbuf();
    return texto.str();
}

size_t linhas(const std::string& texto) {
    return static_cast<size_t>(std::count(texto.begin(), texto.end(), '\n'));
}

const char NADA[] = "";                      // no file at all
const char PASTA[] = "<a folder>";           // a folder where the file should be
const char V1[] = "mossrover2-recordes 1\n"; // this version's first line

enum Lugar {
    NORMAL,      // a data folder that can be made and written
    PAI_ARQUIVO, // XDG_DATA_HOME is a regular file: no folder can be made in it
    SO_LEITURA,  // the game's folder exists but cannot be written (meaningless for root)
};

struct Caso {
    const char* nome;
    Lugar lugar;
    const char* antes;          // the file's content before the game reads it
    unsigned long lido1, lido2; // the best times read
    size_t avisosAoLer;         // lines on the standard error stream as it is read
    unsigned fim;               // then a run reaches this end...
    unsigned long tempo;        // ... in this time
    unsigned long melhor;       // the best time to that end afterwards
    size_t avisosAoGravar;      // lines as the run is counted
    const char* depois;         // the file afterwards; null: as it was before
};

const Caso casos[] = {
    {"missing file starts fresh with one line", NORMAL, NADA, 0, 0, 1, 1, 62400, 62400, 0,
     "mossrover2-recordes 1\nfim1 62400\nfim2 -\n"},
    {"better time on file stays", NORMAL, "mossrover2-recordes 1\nfim1 58100\nfim2 -\n", 58100, 0, 0, 1,
     62400, 58100, 0, nullptr},
    {"worse time on file is beaten", NORMAL, "mossrover2-recordes 1\nfim1 -\nfim2 90000\n", 0, 90000, 0, 2,
     45000, 45000, 0, "mossrover2-recordes 1\nfim1 -\nfim2 45000\n"},
    {"lines in any order and Windows line ends", NORMAL, "mossrover2-recordes 1\r\nfim2 7\r\nfim1 8\r\n", 8,
     7, 0, 2, 9, 7, 0, nullptr},
    {"garbage", NORMAL, "\x89PNG\r\n\x1a\n", 0, 0, 1, 1, 62400, 62400, 0,
     "mossrover2-recordes 1\nfim1 62400\nfim2 -\n"},
    {"empty file", NORMAL, "", 0, 0, 1, 2, 500, 500, 0, "mossrover2-recordes 1\nfim1 -\nfim2 500\n"},
    {"version 0", NORMAL, "mossrover2-recordes 0\nfim1 5\nfim2 6\n", 0, 0, 1, 1, 9, 9, 0,
     "mossrover2-recordes 1\nfim1 9\nfim2 -\n"},
    {"time that is no number", NORMAL, "mossrover2-recordes 1\nfim1 12a\nfim2 -\n", 0, 0, 1, 1, 9, 9, 0,
     "mossrover2-recordes 1\nfim1 9\nfim2 -\n"},
    {"time of zero", NORMAL, "mossrover2-recordes 1\nfim1 0\nfim2 -\n", 0, 0, 1, 1, 9, 9, 0,
     "mossrover2-recordes 1\nfim1 9\nfim2 -\n"},
    {"time too long", NORMAL, "mossrover2-recordes 1\nfim1 12345678901\nfim2 -\n", 0, 0, 1, 1, 9, 9, 0,
     "mossrover2-recordes 1\nfim1 9\nfim2 -\n"},
    {"an end missing", NORMAL, "mossrover2-recordes 1\nfim1 5\n", 0, 0, 1, 1, 9, 9, 0,
     "mossrover2-recordes 1\nfim1 9\nfim2 -\n"},
    {"an end twice", NORMAL, "mossrover2-recordes 1\nfim1 5\nfim1 6\nfim2 -\n", 0, 0, 1, 2, 9, 9, 0,
     "mossrover2-recordes 1\nfim1 -\nfim2 9\n"},
    {"an end the level lacks", NORMAL, "mossrover2-recordes 1\nfim1 5\nfim2 6\nfim3 7\n", 0, 0, 1, 1, 9, 9, 0,
     "mossrover2-recordes 1\nfim1 9\nfim2 -\n"},
    // A later game's file is kept for it: the times count for this session only.
    {"newer version is left alone", NORMAL, "mossrover2-recordes 2\nfim1 5\nfim2 6\nfim3 7\n", 0, 0, 1, 1,
     62400, 62400, 0, nullptr},
    {"a folder in the file's place", NORMAL, PASTA, 0, 0, 1, 1, 62400, 62400, 1, nullptr},
    {"data folder inside a regular file", PAI_ARQUIVO, NADA, 0, 0, 1, 1, 62400, 62400, 1, nullptr},
    {"read only folder", SO_LEITURA, "mossrover2-recordes 1\nfim1 -\nfim2 -\n", 0, 0, 0, 1, 62400, 62400, 1,
     nullptr},
};

struct Recordes : ::testing::TestWithParam<Caso> {
    fs::path raiz, dados;
    std::string xdgAntes;
    bool tinhaXdg = false;

    void SetUp() override {
        std::string nome = ::testing::UnitTest::GetInstance()->current_test_info()->name();
        std::replace(nome.begin(), nome.end(), '/', '.');
        raiz = fs::temp_directory_path() / ("recordes-" + std::to_string(getpid()) + "-" + nome);
        fs::remove_all(raiz);
        fs::create_directories(raiz);
        dados = raiz / "dados";
        if (const char* xdg = getenv("XDG_DATA_HOME")) tinhaXdg = true, xdgAntes = xdg;
        setenv("XDG_DATA_HOME", dados.c_str(), 1);
    }
    void TearDown() override {
        if (tinhaXdg)
            setenv("XDG_DATA_HOME", xdgAntes.c_str(), 1);
        else
            unsetenv("XDG_DATA_HOME");
        std::error_code ignorado;
        fs::permissions(dados / "mossrover2", fs::perms::owner_all, fs::perm_options::add, ignorado);
        fs::remove_all(raiz, ignorado);
    }
};

TEST_P(Recordes, AreReadOnceAndABetterTimeIsWrittenAtOnce) {
    const Caso& c = GetParam();
    if (c.lugar == SO_LEITURA && geteuid() == 0) GTEST_SKIP() << "root writes into read-only folders";
    fs::path arquivo = dados / "mossrover2" / "recordes.txt";
    if (c.lugar == PAI_ARQUIVO) {
        std::ofstream(dados) << "not a folder";
    } else if (c.antes == PASTA) {
        fs::create_directories(arquivo);
    } else if (c.antes != NADA || c.lugar == SO_LEITURA) {
        fs::create_directories(arquivo.parent_path());
        std::ofstream(arquivo, std::ios::binary) << c.antes;
    }
    if (c.lugar == SO_LEITURA)
        fs::permissions(arquivo.parent_path(),
                        fs::perms::owner_write | fs::perms::group_write | fs::perms::others_write,
                        fs::perm_options::remove);
    ASSERT_EQ(CONTEUDO_recordes_caminho(), arquivo.string());

    ::testing::internal::CaptureStderr();
    _conteudo_recordes lidos = CONTEUDO_recordes_pegar();
    std::string avisos = ::testing::internal::GetCapturedStderr();
    EXPECT_EQ(lidos.melhor[0], c.lido1);
    EXPECT_EQ(lidos.melhor[1], c.lido2);
    EXPECT_EQ(linhas(avisos), c.avisosAoLer) << avisos;

    std::string antes = fs::is_regular_file(arquivo) ? ler(arquivo) : "";
    ::testing::internal::CaptureStderr();
    EXPECT_EQ(CONTEUDO_recordes_registrar(c.fim, c.tempo), c.melhor);
    avisos = ::testing::internal::GetCapturedStderr();
    EXPECT_EQ(linhas(avisos), c.avisosAoGravar) << avisos;
    if (c.depois) {
        EXPECT_EQ(ler(arquivo), c.depois);
    } else if (fs::is_regular_file(arquivo)) {
        EXPECT_EQ(ler(arquivo), antes);
    }

    // Within the session the time counts wherever it could not be written, and a worse one is not
    // written or complained about again.
    ::testing::internal::CaptureStderr();
    EXPECT_EQ(CONTEUDO_recordes_registrar(c.fim, c.tempo + 1), c.melhor);
    EXPECT_EQ(CONTEUDO_recordes_pegar().melhor[c.fim - 1], c.melhor);
    EXPECT_EQ(::testing::internal::GetCapturedStderr(), "");
    if (fs::is_directory(arquivo.parent_path())) {
        for (const auto& f : fs::directory_iterator(arquivo.parent_path()))
            EXPECT_EQ(f.path().filename(), "recordes.txt") << "a temporary file was left behind";
    }
}

INSTANTIATE_TEST_SUITE_P(Recordes, Recordes, ::testing::ValuesIn(casos), nomeDoCaso<Caso>);

// Unknown ends and empty times are no runs.
TEST(RecordesSemArquivo, RefuseWhatIsNoRun) {
    for (auto [fim, tempo] : {std::pair<unsigned, unsigned long>{0, 5}, {3, 5}, {1, 0}})
        EXPECT_EQ(CONTEUDO_recordes_registrar(fim, tempo), 0u) << fim << " " << tempo;
}

TEST(TempoFormatado, MinutesSecondsAndTruncatedTenths) {
    const std::pair<unsigned long, const char*> casos[] = {{0, "0:00.0"},       {99, "0:00.0"},
                                                           {62400, "1:02.4"},   {58199, "0:58.1"},
                                                           {600000, "10:00.0"}, {3599999, "59:59.9"}};
    for (const auto& [ms, texto] : casos)
        EXPECT_EQ(CONTEUDO_formatarTempo(ms), texto) << ms;
}

} // namespace
