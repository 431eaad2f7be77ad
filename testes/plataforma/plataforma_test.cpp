#include "arquivo/arquivo.h"
#include "engine/engine.h"
#include "plataforma/plataforma.h"

#include <SFML/Window/Window.hpp>
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace fs = std::filesystem;

namespace {

// Each test runs in a fresh empty directory, since the archive is looked up by a relative path.
class Plataforma : public testing::Test {
  protected:
    void SetUp() override {
        anterior = fs::current_path();
        pasta = fs::temp_directory_path() / ("plataforma-" + std::to_string(getpid()) + "-" +
                                             testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::create_directories(pasta);
        fs::current_path(pasta);
        engine_iniciar(true);
        arquivo_iniciar('N');
    }
    void TearDown() override {
        fs::current_path(anterior);
        fs::remove_all(pasta);
    }

    // Writes recursos.dad with the given members and key.
    void escreverRecursos(const std::vector<std::pair<std::string, std::string>>& membros,
                          const unsigned char* chave) {
        char caminho[] = "recursos.dad";
        unsigned char k[16];
        memcpy(k, chave, 16);
        unsigned arquivos =
            arquivo_criarArquivos(arquivo_criarXZ(arquivo_criarAES(plataforma_criarArquivo(caminho), k)));
        for (const auto& [nome, dados] : membros) {
            _arquivo* m = arquivo_criarArquivo(arquivos, const_cast<char*>(nome.c_str()));
            m->escrever(m, reinterpret_cast<unsigned char*>(const_cast<char*>(dados.data())),
                        unsigned(dados.size()));
            m->fechar(m);
        }
        testing::internal::CaptureStdout();
        arquivo_finalizarArquivos(arquivos);
        testing::internal::GetCapturedStdout();
    }

    fs::path anterior, pasta;
};

TEST_F(Plataforma, PlainReaderKeepsItsPositionWhileMeasuringAndDuplicates) {
    FILE* f = fopen("a.bin", "wb");
    fputs("0123456789", f);
    fclose(f);
    char nome[] = "a.bin";
    _arquivo* a = plataforma_lerArquivo(nome);
    ASSERT_NE(a, nullptr);
    unsigned char b[4];
    a->irPara(a, 4);
    EXPECT_EQ(a->tamanho(a), 10u);
    EXPECT_EQ(a->posicao(a), 4u);
    _arquivo* outro = a->criar(a);
    EXPECT_EQ(outro->posicao(outro), 0u);
    EXPECT_EQ(a->ler(a, b, 4), 4u);
    EXPECT_EQ(std::string(b, b + 4), "4567");
    EXPECT_EQ(a->ler(a, b, 4), 2u);
    EXPECT_EQ(a->ler(a, b, 4), 0u);
    EXPECT_EQ(a->escrever(a, b, 4), 0u);
    outro->fechar(outro);
    a->fechar(a);
}

TEST_F(Plataforma, PlainWriterCountsBytesIgnoresSeeksAndRecreatesOnDuplicate) {
    char nome[] = "b.bin";
    _arquivo* w = plataforma_criarArquivo(nome);
    unsigned char dados[5] = {1, 2, 3, 4, 5};
    EXPECT_EQ(w->escrever(w, dados, 5), 5u);
    w->irPara(w, 1);
    EXPECT_EQ(w->posicao(w), 5u);
    EXPECT_EQ(w->ler(w, dados, 5), 0u);
    w->fechar(w);
    EXPECT_EQ(fs::file_size("b.bin"), 5u);
    _arquivo* w2 = plataforma_criarArquivo(nome);
    _arquivo* w3 = w2->criar(w2);
    EXPECT_EQ(fs::file_size("b.bin"), 0u);
    w3->fechar(w3);
    w2->fechar(w2);
}

TEST_F(Plataforma, MissingFileLogsWhyWhenLogging) {
    char nome[] = "nao-existe.bin";
    EXPECT_EQ(plataforma_lerArquivo(nome), nullptr);
    testing::internal::CaptureStderr();
    EXPECT_STREQ(plataforma_iniciar('S'), "Erro ao abrir arquivo de recursos");
    std::string log = testing::internal::GetCapturedStderr();
    EXPECT_NE(log.find("PLATAFORMA - Tentando ler arquivo:\nPLATAFORMA - recursos.dad\n"
                       "PLATAFORMA - Erro ao abrir arquivo:\nPLATAFORMA - No such file or directory\n"),
              std::string::npos)
        << log;
    EXPECT_NE(log.find("PLATAFORMA - Erro ao abrir arquivo de recursos\n"), std::string::npos);
}

TEST_F(Plataforma, ResourcesAreMembersOfTheArchiveAsInputStreams) {
    escreverRecursos({{"fonte.ttf", "abcdefghij"}, {"vazio", ""}}, plataforma_pegarChave());
    EXPECT_EQ(plataforma_iniciar('N'), nullptr);
    char nome[] = "FONTE.TTF";
    Recurso* r = plataforma_pegarRecurso(nome);
    EXPECT_EQ(r->getSize(), 10);
    char b[8] = {};
    EXPECT_EQ(r->seek(6), 6);
    EXPECT_EQ(r->read(b, 8), 4);
    EXPECT_EQ(std::string(b, 4), "ghij");
    EXPECT_EQ(r->seek(3), 3);
    EXPECT_EQ(r->seek(50), 50); // past the end: reported as asked, ignored by the member
    EXPECT_EQ(r->tell(), 3);
    EXPECT_EQ(r->seek(-1), -1);
    EXPECT_EQ(r->tell(), 3);
    EXPECT_EQ(r->seek(10), 10); // exactly the end: where a decoder measures the stream's length
    EXPECT_EQ(r->tell(), 10);
    EXPECT_EQ(r->read(b, 8), 0);
    EXPECT_EQ(r->seek(2), 2);
    EXPECT_EQ(r->read(b, 2), 2);
    EXPECT_EQ(std::string(b, 2), "cd");
    delete r;
    char faltando[] = "nada.png";
    Recurso* ausente = plataforma_pegarRecurso(faltando);
    EXPECT_EQ(ausente->membro, nullptr);
    EXPECT_EQ(ausente->getSize(), 0);
    delete ausente;
}

// An archive that cannot be opened as a whole leaves the game nothing to show: the start fails as for a
// missing file, and the reason names the layer that refused it.
TEST_F(Plataforma, AnArchiveNoLayerAcceptsFailsTheStartWithItsReason) {
    const unsigned char outra[17] = "outra chave 1234";
    struct Caso {
        const char* nome;
        std::function<void()> preparar;
        const char* motivo; // the reason starts with this
    } casos[] = {
        {"missing", [] {}, "recursos.dad nao pode ser lido em "},
        {"folder", [] { fs::create_directory("recursos.dad"); }, "recursos.dad e uma pasta, nao um arquivo"},
        {"another key",
         [&] {
             escreverRecursos({{"fonte.ttf", "abc"}}, outra);
         },
         "recursos.dad recusado pela camada de cifra: chave errada"},
        {"random bytes",
         [] {
             std::string lixo(4096, '\0');
             for (size_t i = 0; i < lixo.size(); i++)
                 lixo[i] = static_cast<char>(i * 7919 % 251);
             std::ofstream("recursos.dad", std::ios::binary) << lixo;
         },
         "recursos.dad recusado pela camada de cifra"},
        {"truncated",
         [&] {
             escreverRecursos({{"a", std::string(200000, 'a')}}, plataforma_pegarChave());
             fs::resize_file("recursos.dad", 4096);
         },
         "recursos.dad recusado pela camada de cifra"},
    };
    for (const Caso& c : casos) {
        fs::remove_all("recursos.dad");
        c.preparar();
        EXPECT_STREQ(plataforma_iniciar('N'), "Erro ao abrir arquivo de recursos") << c.nome;
        const char* motivo = plataforma_pegarMotivo();
        ASSERT_NE(motivo, nullptr) << c.nome;
        EXPECT_EQ(std::string(motivo).rfind(c.motivo, 0), 0u) << c.nome << ": " << motivo;
    }
    escreverRecursos({{"fonte.ttf", "abc"}}, plataforma_pegarChave());
    EXPECT_EQ(plataforma_iniciar('N'), nullptr);
    EXPECT_EQ(plataforma_pegarMotivo(), nullptr);
}

TEST_F(Plataforma, ClipboardCarriesText) {
    if (!getenv("DISPLAY")) GTEST_SKIP() << "no display";
    char texto[] = "musgo 42";
    plataforma_copiarTexto(texto);
    EXPECT_STREQ(plataforma_pegarTextoCopiado(), texto);
    // Windows-1252 letters beyond ASCII come back whole, even before any window has named the UTF-8
    // text type on this display; a window made afterwards still opens.
    char acentos[] = "a\xE7\xE3o \x80 \xFF";
    plataforma_copiarTexto(acentos);
    EXPECT_STREQ(plataforma_pegarTextoCopiado(), acentos);
    sf::Window janela(sf::VideoMode(64, 64), "depois da area de transferencia");
    EXPECT_TRUE(janela.isOpen());
}

// --- The program and the archive tool, run as processes ---

int executar(const std::string& comando, std::string* saida) {
    FILE* p = popen(comando.c_str(), "r");
    if (!p) return -1;
    char linha[512];
    while (fgets(linha, sizeof linha, p))
        *saida += linha;
    int status = pclose(p);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

TEST_F(Plataforma, ProgramWithoutAReadableArchivePrintsWhyAndFails) {
    std::string erros;
    EXPECT_EQ(executar("\"" MOSSROVER2_BINARIO "\" 2>&1 >/dev/null", &erros), 1);
    EXPECT_EQ(erros.rfind("Erro ao abrir arquivo de recursos\nrecursos.dad nao pode ser lido em ", 0), 0u)
        << erros;
    // With an archive the game starts and runs until its window is closed: stop it after a while. Its
    // pictures are missing, and each is named once.
    escreverRecursos({{"x", "y"}}, plataforma_pegarChave());
    erros.clear();
    EXPECT_EQ(executar("timeout 3 \"" MOSSROVER2_BINARIO "\" 2>&1 >/dev/null", &erros), 124);
    EXPECT_EQ(erros.find("Erro"), std::string::npos) << erros; // the X server may add its own notes
    EXPECT_NE(erros.find("VIDEO - Imagem ausente do arquivo de recursos: fundo.png\n"), std::string::npos)
        << erros;
    EXPECT_EQ(erros.find("fundo.png"), erros.rfind("fundo.png")) << "reported more than once";
}

TEST_F(Plataforma, ArchiveToolPacksReproduciblyListsExtractsAndVerifies) {
    fs::create_directories("in");
    for (auto [nome, tamanho] : {std::pair<const char*, int>{"b.txt", 70000}, {"a.png", 3}, {"vazio", 0}}) {
        FILE* f = fopen((std::string("in/") + nome).c_str(), "wb");
        for (int i = 0; i < tamanho; i++)
            fputc((i * 31 + i / 7) & 0xff, f);
        fclose(f);
    }
    const std::string dad = "\"" DAD_BINARIO "\" ";
    std::string saida;
    ASSERT_EQ(executar(dad + "empacotar in um.dad", &saida), 0);
    EXPECT_EQ(saida,
              "a.png, 3 bytes finalizados\nb.txt, 70000 bytes finalizados\nvazio, 0 bytes finalizados\n");
    ASSERT_EQ(executar(dad + "empacotar in dois.dad", &saida), 0);
    std::string cmp;
    EXPECT_EQ(executar("cmp um.dad dois.dad", &cmp), 0) << "packing must be reproducible";
    saida.clear();
    ASSERT_EQ(executar(dad + "listar um.dad", &saida), 0);
    EXPECT_EQ(saida, "         3 a.png\n     70000 b.txt\n         0 vazio\n");
    ASSERT_EQ(executar(dad + "verificar um.dad", &saida), 0);
    ASSERT_EQ(executar(dad + "extrair um.dad out", &saida), 0);
    EXPECT_EQ(executar("diff -r in out", &saida), 0);
    ASSERT_EQ(executar(dad + "extrair um.dad so B.TXT", &saida), 0);
    EXPECT_TRUE(fs::exists("so/b.txt"));
    EXPECT_FALSE(fs::exists("so/a.png"));

    // The key option, usage errors and damaged archives give a non-zero status.
    EXPECT_EQ(executar(dad + "-chave 0123456789abcdefXYZ empacotar in outra.dad >/dev/null", &saida), 0);
    EXPECT_NE(executar(dad + "verificar outra.dad 2>/dev/null", &saida), 0);
    EXPECT_EQ(executar(dad + "verificar outra.dad -chave 0123456789abcdef", &saida), 0);
    EXPECT_NE(executar(dad + "-chave curta listar um.dad 2>/dev/null", &saida), 0);
    EXPECT_NE(executar(dad + "2>/dev/null", &saida), 0);
    EXPECT_NE(executar(dad + "listar 2>/dev/null", &saida), 0);
    EXPECT_NE(executar(dad + "extrair um.dad out nada 2>/dev/null", &saida), 0);
    fs::resize_file("um.dad", fs::file_size("um.dad") - 16);
    EXPECT_NE(executar(dad + "verificar um.dad 2>/dev/null", &saida), 0);
}

} // namespace
