#include "motor/arquivo.h"
#include "motor/engine.h"
#include "motor/plataforma.h"
#include "nome_do_caso.h"
#include "principal/principal.h"

#include <SFML/Audio/InputSoundFile.hpp>
#include <SFML/Audio/OutputSoundFile.hpp>
#include <SFML/Graphics/Image.hpp>
#include <SFML/Window/Window.hpp>
#include <gtest/gtest.h>

#include <algorithm>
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

// Writes an archive (by default the game's, recursos.dad) with the given members and key.
void escreverRecursos(const std::vector<std::pair<std::string, std::string>>& membros,
                      const unsigned char* chave, std::string destino = "recursos.dad") {
    char* caminho = destino.data();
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

// Each test runs in a fresh empty directory, since the archive is looked up by a relative path.
class Plataforma : public testing::Test {
  protected:
    void SetUp() override {
        anterior = fs::current_path();
        std::string teste = testing::UnitTest::GetInstance()->current_test_info()->name();
        std::replace(teste.begin(), teste.end(), '/', '-'); // a case's test name holds a slash
        pasta = fs::temp_directory_path() / ("plataforma-" + std::to_string(getpid()) + "-" + teste);
        fs::create_directories(pasta);
        fs::current_path(pasta);
        principal_nomearRecursos();
        engine_iniciar(true);
        arquivo_iniciar('N');
    }
    void TearDown() override {
        fs::current_path(anterior);
        fs::remove_all(pasta);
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
    escreverRecursos({{"fonte.ttf", "abcdefghij"}, {"vazio", ""}}, principal_pegarChave());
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
struct Recusa {
    const char* nome;
    void (*preparar)();
    const char* motivo; // the reason starts with this
};
const unsigned char OUTRA_CHAVE[17] = "outra chave 1234";
const Recusa recusas[] = {
    {"missing", [] {}, "recursos.dad nao pode ser lido em "},
    {"folder", [] { fs::create_directory("recursos.dad"); }, "recursos.dad e uma pasta, nao um arquivo"},
    {"another key",
     [] {
         escreverRecursos({{"fonte.ttf", "abc"}}, OUTRA_CHAVE);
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
     [] {
         escreverRecursos({{"a", std::string(200000, 'a')}}, principal_pegarChave());
         fs::resize_file("recursos.dad", 4096);
     },
     "recursos.dad recusado pela camada de cifra"},
};

class ArquivoRecusado : public Plataforma, public testing::WithParamInterface<Recusa> {
  protected:
    void SetUp() override {
        Plataforma::SetUp();
        GetParam().preparar();
    }
};

TEST_P(ArquivoRecusado, AnArchiveNoLayerAcceptsFailsTheStartWithItsReason) {
    EXPECT_STREQ(plataforma_iniciar('N'), "Erro ao abrir arquivo de recursos");
    const char* motivo = plataforma_pegarMotivo();
    ASSERT_NE(motivo, nullptr);
    EXPECT_EQ(std::string(motivo).rfind(GetParam().motivo, 0), 0u) << motivo;
    // A readable archive in its place then starts, and the reason goes.
    fs::remove_all("recursos.dad");
    escreverRecursos({{"fonte.ttf", "abc"}}, principal_pegarChave());
    EXPECT_EQ(plataforma_iniciar('N'), nullptr);
    EXPECT_EQ(plataforma_pegarMotivo(), nullptr);
}

INSTANTIATE_TEST_SUITE_P(Plataforma, ArquivoRecusado, testing::ValuesIn(recusas), nomeDoCaso<Recusa>);

// The engine opens no archive of its own: only the one the program names, with the program's key, and
// its reasons name that file.
TEST(PlataformaSemNome, NothingNamedNothingOpened) {
    // A fresh process, as a program starts, the modules before this one started.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(
        {
            engine_iniciar(true);
            arquivo_iniciar('N');
            const char* erro = plataforma_iniciar('N');
            const char* motivo = plataforma_pegarMotivo();
            bool certo = erro && !strcmp(erro, "Erro ao abrir arquivo de recursos") && motivo &&
                         strstr(motivo, "plataforma_mudarRecursos") && !plataforma_pegarChave();
            exit(certo ? 0 : 1);
        },
        testing::ExitedWithCode(0), "");
}

TEST_F(Plataforma, OnlyTheArchiveTheProgramNamesIsOpened) {
    escreverRecursos({{"a", "do jogo"}}, principal_pegarChave());
    EXPECT_FALSE(plataforma_mudarRecursos(nullptr, OUTRA_CHAVE));
    EXPECT_FALSE(plataforma_mudarRecursos("", OUTRA_CHAVE));
    EXPECT_FALSE(plataforma_mudarRecursos("outro.dad", nullptr));
    ASSERT_TRUE(plataforma_mudarRecursos("outro.dad", OUTRA_CHAVE));
    EXPECT_EQ(memcmp(plataforma_pegarChave(), OUTRA_CHAVE, 16), 0);
    fs::create_directory("dados");
    std::ofstream("dados/outro.dad") << "cinco";
    fs::current_path("dados");
    EXPECT_STREQ(plataforma_iniciar('N'), "Erro ao abrir arquivo de recursos");
    EXPECT_STREQ(plataforma_pegarMotivo(),
                 "outro.dad recusado pela camada de cifra: 5 bytes nao formam blocos inteiros de 16 "
                 "(arquivo cortado)");
    fs::current_path("..");
    escreverRecursos({{"a", "do outro"}}, OUTRA_CHAVE, "outro.dad");
    ASSERT_EQ(plataforma_iniciar('N'), nullptr) << plataforma_pegarMotivo();
    char nome[] = "a";
    Recurso* r = plataforma_pegarRecurso(nome);
    char lido[16] = {};
    EXPECT_EQ(r->read(lido, sizeof lido), 8);
    EXPECT_STREQ(lido, "do outro");
    delete r;
    plataforma_finalizar();
}

// Decoders stop on what the stream tells them, and SFML 2.5's FLAC reader stops only when tell() reaches
// the size. A member that stops reading short (a damaged block) must look ended, or the reader loops for
// ever on stale bytes; a picture whose header claims billions of pixels must not reach the decoder.
TEST_F(Plataforma, DamagedMembersEndWhereTheyStopAndHugePictureHeadersReadAsEnded) {
    // Two seconds of stereo noise compress to several blocks of the archive's compression layer.
    std::vector<sf::Int16> ruido(2 * 44100 * 2);
    unsigned semente = 7;
    for (sf::Int16& a : ruido)
        a = static_cast<sf::Int16>((semente = semente * 1103515245u + 12345u) >> 16);
    {
        sf::OutputSoundFile som;
        ASSERT_TRUE(som.openFromFile("ruido.flac", 44100, 2));
        som.write(ruido.data(), ruido.size());
    }
    {
        sf::OutputSoundFile som;
        ASSERT_TRUE(som.openFromFile("curto.wav", 44100, 2));
        som.write(ruido.data(), 400);
    }
    auto ler = [](const char* caminho) {
        std::ifstream lido(caminho, std::ios::binary);
        return std::string((std::istreambuf_iterator<char>(lido)), {});
    };
    std::string flac = ler("ruido.flac");
    // The same sound with its data chunk moved before its format chunk: SFML divides by the sample
    // size it has not read yet.
    std::string wav = ler("curto.wav");
    ASSERT_EQ(wav.substr(12, 4), "fmt ");
    std::string semFormato = wav.substr(0, 12) + wav.substr(36) + wav.substr(12, 24);
    std::string bmp = "BM";
    for (uint32_t v : {154u, 0u, 54u, 40u, 6u, 0x04000091u, 0x00180001u}) // 6 x 67 million pixels
        bmp.append(reinterpret_cast<const char*>(&v), 4);
    bmp.resize(154, 'Z');
    escreverRecursos(
        {{"ruido.flac", flac}, {"enorme.bmp", bmp}, {"curto.wav", wav}, {"sem formato.wav", semFormato}},
        principal_pegarChave());

    // The byte after the second block's header is its first chunk's control byte: flipped, no decoder
    // takes it.
    unsigned char chave[16];
    memcpy(chave, principal_pegarChave(), 16);
    char caminho[] = "recursos.dad";
    _arquivo* cifrado = arquivo_lerAES(plataforma_lerArquivo(caminho), chave);
    ASSERT_NE(cifrado, nullptr);
    std::vector<unsigned char> xz(cifrado->tamanho(cifrado));
    ASSERT_EQ(cifrado->ler(cifrado, xz.data(), unsigned(xz.size())), xz.size());
    cifrado->fechar(cifrado);
    ASSERT_GT(xz.size(), 3u * 65536u);
    xz[65536 + (xz[65536] + 1) * 4] ^= 0x80;
    _arquivo* w = arquivo_criarAES(plataforma_criarArquivo(caminho), chave);
    w->escrever(w, xz.data(), unsigned(xz.size()));
    w->fechar(w);
    ASSERT_EQ(plataforma_iniciar('N'), nullptr);

    char nome[] = "ruido.flac";
    Recurso* r = plataforma_pegarRecurso(nome);
    ASSERT_EQ(r->getSize(), sf::Int64(flac.size()));
    std::vector<char> tudo(flac.size());
    sf::Int64 parte = r->read(tudo.data(), sf::Int64(tudo.size()));
    EXPECT_GT(parte, 0);
    EXPECT_LT(parte, sf::Int64(flac.size())) << "the damaged block stops the member";
    EXPECT_EQ(r->read(tudo.data(), 1), 0);
    EXPECT_EQ(r->tell(), r->getSize());
    EXPECT_EQ(r->seek(10), 10);
    EXPECT_EQ(r->tell(), 10) << "a seek goes back into the readable part";
    EXPECT_EQ(r->read(tudo.data(), 4), 4);
    delete r;

    r = plataforma_pegarRecurso(nome);
    sf::InputSoundFile decodificador;
    ASSERT_TRUE(decodificador.openFromStream(*r));
    std::vector<sf::Int16> amostras(4096);
    sf::Uint64 total = 0, n = 0;
    while ((n = decodificador.read(amostras.data(), amostras.size())) > 0 && total < ruido.size())
        total += n;
    EXPECT_LT(total, ruido.size()) << "decoding ends where the member does";
    delete r;

    char enorme[] = "ENORME.BMP";
    r = plataforma_pegarRecurso(enorme);
    EXPECT_EQ(r->getSize(), 154);
    char b[4];
    EXPECT_EQ(r->read(b, 4), 0);
    EXPECT_EQ(r->tell(), 154);
    sf::Image imagem;
    EXPECT_FALSE(imagem.loadFromStream(*r));
    delete r;

    for (auto [membro, abre] :
         {std::pair<const char*, bool>{"curto.wav", true}, {"sem formato.wav", false}}) {
        r = plataforma_pegarRecurso(const_cast<char*>(membro));
        sf::InputSoundFile wavLido;
        EXPECT_EQ(wavLido.openFromStream(*r), abre) << membro;
        delete r;
    }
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
    EXPECT_EQ(erros.rfind("Erro ao abrir arquivo de recursos: recursos.dad nao pode ser lido em ", 0), 0u)
        << erros;
    // With an archive the game starts and runs until its window is closed: stop it after a while. Its
    // pictures are missing, and each is named once.
    escreverRecursos({{"x", "y"}}, principal_pegarChave());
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
