// The archive tool run as a process on real folders and archives, as a modder runs it: what it must never
// do to their files (lose, truncate, replace or leak one), and how it answers mistakes.
#include "motor/arquivo.h"
#include "motor/engine.h"
#include "motor/plataforma.h"
#include "nome_do_caso.h"
#include "principal/principal.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace fs = std::filesystem;

namespace {

struct Resultado {
    int codigo; // exit status; -1 when a signal ended the tool
    int sinal;  // the signal, or 0
    std::string saida, erros;
};

// Each test runs in a fresh folder of its own.
class Dad : public testing::Test {
  protected:
    void SetUp() override {
        anterior = fs::current_path();
        std::string teste = testing::UnitTest::GetInstance()->current_test_info()->name();
        std::replace(teste.begin(), teste.end(), '/', '-'); // a case's test name holds a slash
        pasta = fs::temp_directory_path() / ("dad-" + std::to_string(getpid()) + "-" + teste);
        fs::remove_all(pasta);
        fs::create_directories(pasta);
        fs::current_path(pasta);
        engine_iniciar(true);
        arquivo_iniciar('N');
    }
    void TearDown() override {
        fs::current_path(anterior);
        fs::remove_all(pasta);
    }

    // Runs the tool through sh: antes is shell text run first (limits), lancador a program the tool runs
    // under. The standard error stream is kept outside the test's folders.
    Resultado rodar(const std::string& argumentos, const std::string& antes = "",
                    const std::string& lancador = "") {
        const std::string erros = (pasta.parent_path() / (pasta.filename().string() + ".erros")).string();
        std::string comando =
            antes + "exec " + lancador + " \"" DAD_BINARIO "\" " + argumentos + " 2>" + erros;
        Resultado r = {};
        FILE* p = popen(comando.c_str(), "r");
        char linha[512];
        while (p && fgets(linha, sizeof linha, p))
            r.saida += linha;
        int status = p ? pclose(p) : -1;
        r.codigo = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
        r.sinal = WIFSIGNALED(status) ? WTERMSIG(status) : 0;
        r.erros = ler(erros);
        fs::remove(erros);
        return r;
    }

    static void escrever(const fs::path& caminho, const std::string& conteudo) {
        std::ofstream(caminho, std::ios::binary) << conteudo;
    }
    static std::string ler(const fs::path& caminho) {
        std::ifstream f(caminho, std::ios::binary);
        std::stringstream s;
        s << f.rdbuf();
        return s.str();
    }
    // Bytes that do not compress, so a member spans several XZ blocks.
    static std::string aleatorio(size_t n) {
        std::string s(n, '\0');
        uint32_t x = 12345;
        for (char& c : s)
            c = char((x = x * 1103515245u + 12345u) >> 23);
        return s;
    }
    // Files the tool left half-made: its temporary files.
    static int temporarios(const fs::path& onde) {
        int n = 0;
        for (const auto& e : fs::directory_iterator(onde))
            n += e.path().filename().string().rfind(".dad-", 0) == 0;
        return n;
    }
    // An archive written with the library, entries in the given order, repeats and case twins included.
    static void escreverArquivo(const std::string& caminho,
                                const std::vector<std::pair<std::string, std::string>>& membros) {
        std::string c = caminho;
        unsigned char chave[16];
        memcpy(chave, principal_pegarChave(), 16);
        unsigned arquivos = arquivo_criarArquivos(
            arquivo_criarXZ(arquivo_criarAES(plataforma_criarArquivo(c.data()), chave)));
        for (auto [nome, dados] : membros) {
            _arquivo* m = arquivo_criarArquivo(arquivos, nome.data());
            m->escrever(m, reinterpret_cast<unsigned char*>(dados.data()), unsigned(dados.size()));
            m->fechar(m);
        }
        testing::internal::CaptureStdout();
        arquivo_finalizarArquivos(arquivos);
        testing::internal::GetCapturedStdout();
    }
    // Two small files in "in".
    static void pastaDeEntrada() {
        fs::create_directories("in");
        escrever("in/a.png", "imagem");
        escrever("in/b.txt", "texto");
    }

    fs::path anterior, pasta;
};

TEST_F(Dad, PackingNeverReadsItsOwnOutputAndRefusesToReplaceAnInput) {
    pastaDeEntrada();
    ASSERT_EQ(rodar("empacotar in fora.dad").codigo, 0);

    // Into the folder being packed, again and again: the archive never holds itself.
    for (int vez = 1; vez <= 2; vez++) {
        Resultado r = rodar("empacotar in in/saida.dad");
        ASSERT_EQ(r.codigo, 0) << r.erros;
        EXPECT_EQ(rodar("listar in/saida.dad").saida, "         6 a.png\n         5 b.txt\n")
            << "pack " << vez;
        EXPECT_EQ(ler("in/saida.dad"), ler("fora.dad")) << "pack " << vez;
        EXPECT_EQ(temporarios("in"), 0);
    }

    // An output that is one of the inputs, however it is reached, is refused and left as it was.
    fs::create_directory_symlink("in", "via");
    fs::create_symlink("in/b.txt", "liga.dad");
    fs::create_hard_link("in/a.png", "duro.dad");
    struct Caso {
        const char* argumentos;
        const char* entrada;
    } casos[] = {
        {"empacotar in in/a.png", "in/a.png"},  {"empacotar in in/../in/b.txt", "in/b.txt"},
        {"empacotar via in/a.png", "in/a.png"}, {"empacotar in via/b.txt", "in/b.txt"},
        {"empacotar in liga.dad", "in/b.txt"},  {"empacotar in duro.dad", "in/a.png"},
    };
    for (const Caso& c : casos) {
        const std::string antes = ler(c.entrada);
        Resultado r = rodar(c.argumentos);
        EXPECT_EQ(r.codigo, 1) << c.argumentos;
        EXPECT_NE(r.erros.find("e um dos arquivos a empacotar"), std::string::npos)
            << c.argumentos << r.erros;
        EXPECT_EQ(ler(c.entrada), antes) << c.argumentos;
        EXPECT_EQ(temporarios("in") + temporarios("."), 0) << c.argumentos;
    }
}

// As root, permissions only hold once the capabilities that override them are dropped.
const std::string SEM_PRIVILEGIO =
    geteuid() == 0 ? "setpriv --bounding-set=-dac_override,-dac_read_search" : "";
struct Falha {
    const char* nome;
    const char* antes;
    std::string lancador;
    fs::perms permissoes; // of the file added to the folder
    const char* motivo;
};
const Falha falhas[] = {
    {"unreadable input", "", SEM_PRIVILEGIO, fs::perms::none, strerror(EACCES)},
    {"output past the file size limit", "ulimit -f 1; ", "", fs::perms::owner_read, strerror(EFBIG)},
};

// An archive packed from "in", then a large file added there that the next pack fails on.
class PacoteFalho : public Dad, public testing::WithParamInterface<Falha> {
  protected:
    void SetUp() override {
        Dad::SetUp();
        pastaDeEntrada();
        fs::create_directories("saida");
        ASSERT_EQ(rodar("empacotar in saida/um.dad").codigo, 0);
        velho = ler("saida/um.dad");
        escrever("in/extra", aleatorio(200000));
        fs::permissions("in/extra", GetParam().permissoes);
    }
    std::string velho;
};

TEST_P(PacoteFalho, FailedPackLeavesTheOldArchiveAsItWas) {
    const Falha& c = GetParam();
    Resultado r = rodar("empacotar in saida/um.dad", c.antes, c.lancador);
    EXPECT_EQ(r.codigo, 1);
    EXPECT_NE(r.erros.find(c.motivo), std::string::npos) << r.erros;
    EXPECT_EQ(ler("saida/um.dad"), velho);
    EXPECT_EQ(temporarios("saida"), 0);
}

INSTANTIATE_TEST_SUITE_P(Dad, PacoteFalho, testing::ValuesIn(falhas), nomeDoCaso<Falha>);

TEST_F(Dad, PackingTakesOnlyTheFolderRegularFilesAndNamesEverythingItLeavesOut) {
    fs::create_directories("in/sub");
    escrever("in/a.txt", "a");
    escrever("in/sub/dentro.txt", "sub");
    escrever("segredo.txt", "senha");
    fs::create_symlink("a.txt", "in/irmao");
    fs::create_symlink(fs::absolute("segredo.txt"), "in/fora");
    fs::create_symlink("/etc/passwd", "in/sistema");
    fs::create_symlink("nada", "in/quebrado");
    ASSERT_EQ(mkfifo("in/fila", 0644), 0);
    std::vector<std::pair<std::string, std::string>> deixados = {
        {"fila", "fifo"},
        {"fora", "link simbolico"},
        {"irmao", "link simbolico"},
        {"quebrado", "link simbolico"},
        {"sistema", "link simbolico"},
        {"sub", "subpasta"},
    };
    if (mknod("in/nulo", S_IFCHR | 0666, makedev(1, 3)) == 0) deixados.push_back({"nulo", "dispositivo"});

    Resultado r = rodar("empacotar in um.dad");
    ASSERT_EQ(r.codigo, 0) << r.erros;
    EXPECT_EQ(rodar("listar um.dad").saida, "         1 a.txt\n");
    for (const auto& [nome, tipo] : deixados)
        EXPECT_NE(r.erros.find("dad: in/" + nome + ": " + tipo + ", deixado de fora\n"), std::string::npos)
            << nome << ":\n"
            << r.erros;
    EXPECT_EQ(size_t(std::count(r.erros.begin(), r.erros.end(), '\n')), deixados.size()) << r.erros;
}

TEST_F(Dad, ExtractionWritesOnlyWholeMembersAndReplacesNothingUnasked) {
    pastaDeEntrada();
    ASSERT_EQ(rodar("empacotar in um.dad").codigo, 0);

    // An existing file stays unless the option says otherwise; the other members still come out.
    fs::create_directories("out");
    escrever("out/a.png", "meu");
    Resultado r = rodar("extrair um.dad out");
    EXPECT_EQ(r.codigo, 1);
    EXPECT_NE(r.erros.find("-sobrescrever"), std::string::npos) << r.erros;
    EXPECT_EQ(ler("out/a.png"), "meu");
    EXPECT_EQ(ler("out/b.txt"), "texto");
    EXPECT_EQ(rodar("-sobrescrever extrair um.dad out").codigo, 0);
    EXPECT_EQ(ler("out/a.png"), "imagem");
    EXPECT_EQ(temporarios("out"), 0);

    // A damaged block: that member is not written at all, the intact one is.
    fs::create_directories("grande");
    escrever("grande/a", aleatorio(300000));
    escrever("grande/b", "inteiro");
    ASSERT_EQ(rodar("empacotar grande grande.dad").codigo, 0);
    {
        std::fstream f("grande.dad", std::ios::in | std::ios::out | std::ios::binary);
        f.seekp(5); // inside the first block's header, whose checksum then fails
        f.put('\x5a');
    }
    r = rodar("extrair grande.dad danificado");
    EXPECT_EQ(r.codigo, 1);
    EXPECT_NE(r.erros.find("a: membro danificado"), std::string::npos) << r.erros;
    EXPECT_FALSE(fs::exists("danificado/a"));
    EXPECT_EQ(ler("danificado/b"), "inteiro");
    EXPECT_EQ(temporarios("danificado"), 0);

    // When a member cannot be written, the system's reason is given and nothing is left behind.
    fs::create_directories("pasta_no_lugar/a.png");
    escrever("arquivo_comum", "");
    fs::create_directories("limite");
    escrever("limite/b", aleatorio(2000));
    ASSERT_EQ(rodar("empacotar limite limite.dad").codigo, 0);
    struct Caso {
        const char* antes;
        const char* argumentos;
        const char* motivo;
        const char* pasta;
    } casos[] = {
        {"", "-sobrescrever extrair um.dad pasta_no_lugar a.png", strerror(EISDIR), "pasta_no_lugar"},
        {"ulimit -f 1; ", "extrair limite.dad limitado", strerror(EFBIG), "limitado"},
        {"", "extrair um.dad arquivo_comum/dentro", strerror(ENOTDIR), "."},
    };
    for (const Caso& c : casos) {
        r = rodar(c.argumentos, c.antes);
        EXPECT_EQ(r.codigo, 1) << c.argumentos;
        EXPECT_NE(r.erros.find(c.motivo), std::string::npos) << c.argumentos << ": " << r.erros;
        EXPECT_EQ(temporarios(c.pasta), 0) << c.argumentos;
    }
    EXPECT_TRUE(fs::is_directory("pasta_no_lugar/a.png"));
    EXPECT_FALSE(fs::exists("limitado/b"));

    // Nothing to extract: no folder is made.
    EXPECT_EQ(rodar("extrair um.dad nova nada").codigo, 1);
    EXPECT_FALSE(fs::exists("nova"));
}

TEST_F(Dad, MembersDifferingOnlyInCaseAreToldApartAndReported) {
    escreverArquivo("gemeos.dad", {{"leia.txt", "minusculo"},
                                   {"LEIA.TXT", "MAIUSCULO"},
                                   {"dup", "velho"},
                                   {"dup", "novo"},
                                   {"outro", "x"}});

    // By name: the exact name first, else the entry the game would read (the last one).
    struct Caso {
        const char* pedido;
        const char* arquivo;
        const char* conteudo;
    } casos[] = {
        {"leia.txt", "leia.txt", "minusculo"},
        {"LEIA.TXT", "LEIA.TXT", "MAIUSCULO"},
        {"Leia.Txt", "LEIA.TXT", "MAIUSCULO"},
        {"dup", "dup", "novo"},
    };
    int n = 0;
    for (const Caso& c : casos) {
        const std::string destino = "um" + std::to_string(n++);
        Resultado r = rodar("extrair gemeos.dad " + destino + " " + c.pedido);
        EXPECT_EQ(r.codigo, 0) << c.pedido << ": " << r.erros;
        EXPECT_EQ(ler(destino + "/" + c.arquivo), c.conteudo) << c.pedido;
        EXPECT_EQ(std::distance(fs::directory_iterator(destino), fs::directory_iterator()), 1) << c.pedido;
    }

    // Everything: each twin with its own bytes; of the exact repeats the last, with a word about it.
    Resultado r = rodar("extrair gemeos.dad todos");
    EXPECT_EQ(r.codigo, 0) << r.erros;
    EXPECT_EQ(ler("todos/leia.txt"), "minusculo");
    EXPECT_EQ(ler("todos/LEIA.TXT"), "MAIUSCULO");
    EXPECT_EQ(ler("todos/dup"), "novo");
    EXPECT_NE(r.erros.find("\"dup\" se repete"), std::string::npos) << r.erros;

    // listar shows every entry and warns; verificar fails. Both name the clashing entries.
    r = rodar("listar gemeos.dad");
    EXPECT_EQ(r.codigo, 0);
    EXPECT_EQ(r.saida,
              "         9 leia.txt\n         9 LEIA.TXT\n         5 dup\n         4 dup\n         1 outro\n");
    Resultado v = rodar("verificar gemeos.dad");
    EXPECT_EQ(v.codigo, 1);
    EXPECT_EQ(v.saida, "");
    for (const std::string& erros : {r.erros, v.erros}) {
        EXPECT_NE(erros.find("\"leia.txt\", \"LEIA.TXT\"; o jogo le so \"LEIA.TXT\""), std::string::npos)
            << erros;
        EXPECT_NE(erros.find("\"dup\", \"dup\""), std::string::npos) << erros;
        EXPECT_EQ(erros.find("outro"), std::string::npos) << erros;
    }
}

TEST_F(Dad, MistakesEndWithAMessageAndAStatusNeverASignal) {
    escrever("x.dad", "not an archive");
    escrever("ruido.dad", aleatorio(64));
    fs::create_directories("pasta");
    struct Caso {
        const char* argumentos;
        int codigo;
        std::string mensagem;
    } casos[] = {
        {"", 2, "uso:"},
        {"listar", 2, "uso:"},
        {"extrair x.dad", 2, "uso:"},
        {"empacotar pasta", 2, "uso:"},
        {"listar x.dad -chave", 2, "uso:"},
        {"listar x.dad", 1, "x.dad: nao e um arquivo .dad"},
        {"listar ruido.dad", 1, "ruido.dad: camada AES recusada"},
        {"verificar falta.dad", 1, std::string("falta.dad: ") + strerror(ENOENT)},
        {"extrair x.dad saida", 1, "x.dad: nao e um arquivo .dad"},
        {"listar pasta", 1, "pasta: e uma pasta"},
        {"verificar pasta", 1, "pasta: e uma pasta"},
        {"extrair pasta saida", 1, "pasta: e uma pasta"},
        {"empacotar pasta saida.dad", 1, "nao tem arquivos"},
        {"empacotar falta saida.dad", 1, strerror(ENOENT)},
        {"empacotar x.dad saida.dad", 1, strerror(ENOTDIR)},
        {"empacotar pasta pasta", 1, "pasta e uma pasta"},
        {"empacotar pasta falta/saida.dad", 1, strerror(ENOENT)},
    };
    for (const Caso& c : casos) {
        Resultado r = rodar(c.argumentos);
        EXPECT_EQ(r.sinal, 0) << c.argumentos;
        EXPECT_EQ(r.codigo, c.codigo) << c.argumentos << ": " << r.erros;
        EXPECT_NE(r.erros.find(c.mensagem), std::string::npos) << c.argumentos << ": " << r.erros;
    }
    EXPECT_FALSE(fs::exists("saida"));
    EXPECT_FALSE(fs::exists("saida.dad"));
}

} // namespace
