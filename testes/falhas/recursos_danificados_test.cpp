// The game binary started over damaged resource archives, one case each, on an X server of the test's
// own. An archive no layer accepts ends the start with one line on the standard error stream saying what
// is wrong and a failure status; damage confined to a member lets the game run without that member, say
// so, and close normally. No case may crash, hang or take the machine's memory.
#include "entrada/janela/tela_propria.h"

#include "ferramentas/apoio/memoria.h"
#include "motor/arquivo.h"
#include "motor/engine.h"
#include "motor/plataforma.h"
#include "nome_do_caso.h"
#include "principal/principal.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <sys/resource.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace fs = std::filesystem;
using Bytes = std::vector<unsigned char>;
using Relogio = std::chrono::steady_clock;

namespace {

// Generous for a loaded machine; a run past them is a hang.
const auto FALHA_PRAZO = std::chrono::seconds(20);
const auto JANELA_PRAZO = std::chrono::seconds(40);
const auto FECHAR_PRAZO = std::chrono::seconds(10);
// Peak resident memory of the game, in KiB: the whole level needs far less.
const long MEMORIA_MAXIMA_KB = 1L << 20;
// A full block of the archive's compression layer, in compressed bytes.
const size_t BLOCO_XZ = 65536;

Bytes ler(const fs::path& caminho) {
    std::ifstream f(caminho, std::ios::binary);
    return Bytes(std::istreambuf_iterator<char>(f), {});
}

void escrever(const fs::path& caminho, const Bytes& bytes) {
    std::ofstream(caminho, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()), bytes.size());
}

Bytes lerStream(_arquivo* a) {
    Bytes v(a->tamanho(a));
    unsigned lidos = 0, n;
    while (lidos < v.size() && (n = a->ler(a, v.data() + lidos, unsigned(v.size() - lidos))) > 0)
        lidos += n;
    v.resize(lidos);
    a->fechar(a);
    return v;
}

// The content under the cipher layer of the game's archive: the compression layer's blocks and table.
Bytes decifrarRecursos() {
    char caminho[] = MOSSROVER2_RECURSOS;
    unsigned char chave[16];
    memcpy(chave, principal_pegarChave(), 16);
    _arquivo* arquivo = plataforma_lerArquivo(caminho);
    if (!arquivo) return {};
    _arquivo* cifrado = arquivo_lerAES(arquivo, chave);
    if (!cifrado) {
        arquivo->fechar(arquivo);
        return {};
    }
    return lerStream(cifrado);
}

// Enciphers the content as recursos.dad in the working folder.
void cifrar(const Bytes& conteudo, const unsigned char* chaveDada = principal_pegarChave()) {
    char caminho[] = "recursos.dad";
    unsigned char chave[16];
    memcpy(chave, chaveDada, 16);
    _arquivo* w = arquivo_criarAES(plataforma_criarArquivo(caminho), chave);
    w->escrever(w, const_cast<unsigned char*>(conteudo.data()), unsigned(conteudo.size()));
    w->fechar(w);
}

// Compresses and enciphers container bytes written here as they are, directory included.
void comprimirECifrar(const Bytes& container) {
    char caminho[] = "recursos.dad";
    unsigned char chave[16];
    memcpy(chave, principal_pegarChave(), 16);
    _arquivo* w = arquivo_criarXZ(arquivo_criarAES(plataforma_criarArquivo(caminho), chave));
    w->escrever(w, const_cast<unsigned char*>(container.data()), unsigned(container.size()));
    w->fechar(w);
}

void u32(Bytes* b, uint32_t v) {
    for (int i = 0; i < 4; i++)
        b->push_back(static_cast<unsigned char>(v >> (8 * i)));
}

// Two members' data (300 bytes), a directory of their end offsets and names, and the directory's offset.
Bytes containerCom(uint32_t fim1, uint32_t fim2, uint32_t diretorio) {
    Bytes b(300, 'x');
    for (auto [fim, nome] : {std::pair<uint32_t, std::string>{fim1, "logo.png"}, {fim2, "fundo.png"}}) {
        u32(&b, fim);
        b.push_back(static_cast<unsigned char>(nome.size()));
        b.insert(b.end(), nome.begin(), nome.end());
    }
    u32(&b, diretorio);
    return b;
}

// The member's content offset in the decompressed archive, from the directory's sizes, and its size; -1
// when absent.
long inicioDoMembro(const Bytes& comprimido, const char* nome, unsigned* tamanhoDoMembro = nullptr) {
    _arquivo* xz = arquivo_lerXZ(memoria_ler(comprimido));
    unsigned arquivos = xz ? arquivo_lerArquivos(xz) : 0;
    long inicio = 0, achado = -1;
    unsigned tamanho = 0;
    for (unsigned i = 1; const char* n = arquivo_pegarNome(arquivos, i, &tamanho); i++) {
        if (strcmp(n, nome) == 0) {
            achado = inicio;
            if (tamanhoDoMembro) *tamanhoDoMembro = tamanho;
        }
        inicio += tamanho;
    }
    if (arquivos) arquivo_fecharArquivos(arquivos);
    return achado;
}

// A bit flipped in the compressed data of the block that holds the member's byte at `fracao` of its size
// (its first byte by default). The flip turns the first chunk's control byte into one no decoder accepts,
// so the damage cannot decode unnoticed.
bool virarBitNoBlocoDe(Bytes* comprimido, const char* nome, double fracao = 0) {
    unsigned tamanho = 0;
    long inicio = inicioDoMembro(*comprimido, nome, &tamanho);
    if (inicio < 0) return false;
    inicio += static_cast<long>(fracao * tamanho);
    size_t S = comprimido->size();
    size_t N = (S + BLOCO_XZ + 3) / (BLOCO_XZ + 4);
    const unsigned char* tabela = comprimido->data() + S - 4 * N;
    size_t bloco = 0;
    while (bloco < N &&
           uint32_t(tabela[4 * bloco] | tabela[4 * bloco + 1] << 8 | tabela[4 * bloco + 2] << 16 |
                    uint32_t(tabela[4 * bloco + 3]) << 24) <= uint32_t(inicio))
        bloco++;
    size_t cabecalho = (size_t((*comprimido)[bloco * BLOCO_XZ]) + 1) * 4;
    (*comprimido)[bloco * BLOCO_XZ + cabecalho] ^= 0x80;
    return true;
}

// Packs the files into recursos.dad with the archive tool.
bool empacotar(const std::vector<std::pair<std::string, Bytes>>& membros) {
    fs::create_directory("membros");
    for (const auto& [nome, bytes] : membros)
        escrever(fs::path("membros") / nome, bytes);
    bool feito = system("\"" DAD_BINARIO "\" empacotar membros recursos.dad >/dev/null") == 0;
    fs::remove_all("membros");
    return feito;
}

// A BMP header of 6 x 67,108,993 pixels of 24 bits, and a few bytes of them: the decoder would
// allocate 1.6 GB and read the missing rows as zeros for minutes.
Bytes bmpGigante() {
    Bytes b = {'B', 'M'};
    u32(&b, 154); // file size
    u32(&b, 0);
    u32(&b, 54); // pixel data offset
    u32(&b, 40); // info header size
    u32(&b, 6);
    u32(&b, 0x04000091);
    for (uint8_t x : {1, 0, 24, 0})
        b.push_back(x);
    b.resize(154, 0x5A);
    return b;
}

// The game's archive taken apart with the archive tool, changed by `mudar` in its folder of members, and
// packed again into recursos.dad.
bool reempacotar(const std::function<bool(const fs::path&)>& mudar) {
    bool feito = system("\"" DAD_BINARIO "\" extrair \"" MOSSROVER2_RECURSOS "\" membros >/dev/null") == 0 &&
                 mudar("membros") &&
                 system("\"" DAD_BINARIO "\" empacotar membros recursos.dad >/dev/null") == 0;
    fs::remove_all("membros");
    return feito;
}

Bytes texto(const char* t) {
    return Bytes(t, t + strlen(t));
}

struct Resultado {
    bool terminou = false; // ended by itself within the time allowed
    bool sinal = false;    // ended by a signal (a crash)
    int status = -1;
    bool janela = false; // a window was shown and closed through its close request
    std::string erros;   // the standard error stream
    long memoriaKB = 0;  // peak resident memory
};

// Waits for the child until the deadline; kills it (and marks the result) when it is still running.
void aguardar(pid_t jogo, Relogio::time_point fim, Resultado* r) {
    int status = 0;
    pid_t saiu = 0;
    rusage uso = {};
    while ((saiu = wait4(jogo, &status, WNOHANG, &uso)) == 0 && Relogio::now() < fim)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    if (saiu == 0) {
        kill(jogo, SIGKILL);
        waitpid(jogo, &status, 0);
        return;
    }
    r->terminou = true;
    r->memoriaKB = uso.ru_maxrss;
    r->sinal = WIFSIGNALED(status);
    r->status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// Runs the game in the working folder. When it opens its window, waits for it to be shown, lets it run for
// `ms` and asks it to close as a window manager would.
Resultado jogar(int ms) {
    Resultado r;
    pid_t jogo = fork();
    if (jogo == 0) {
        int erros = open("erros.txt", O_WRONLY | O_CREAT | O_TRUNC, 0644);
        int nada = open("/dev/null", O_WRONLY);
        dup2(erros, STDERR_FILENO);
        dup2(nada, STDOUT_FILENO);
        setenv("ALSOFT_DRIVERS", "null", 1);
        execl(MOSSROVER2_BINARIO, "mossrover2", static_cast<char*>(nullptr));
        _exit(127);
    }
    if (jogo < 0) return r;
    auto inicio = Relogio::now();
    JanelaX janela = 0;
    auto vivo = [jogo] {
        siginfo_t info = {};
        return waitid(P_PID, id_t(jogo), &info, WEXITED | WNOHANG | WNOWAIT) == 0 && info.si_pid == 0;
    };
    while (!janela && vivo() && Relogio::now() - inicio < JANELA_PRAZO) {
        janela = procurarJanela("Moss Rover 2");
        if (!janela) std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    if (janela && esperarVisivel(janela)) {
        std::this_thread::sleep_for(std::chrono::milliseconds(ms)); // frames running
        r.janela = pedirFechamento(janela);
        aguardar(jogo, Relogio::now() + FECHAR_PRAZO, &r);
    } else {
        aguardar(jogo, inicio + FALHA_PRAZO, &r);
    }
    std::stringstream lido;
    lido << std::ifstream("erros.txt", std::ios::binary).rdbuf();
    r.erros = lido.str();
    return r;
}

// The folder the game runs in, as it names it.
const fs::path& pastaDeTrabalho() {
    static const fs::path pasta =
        fs::weakly_canonical(fs::temp_directory_path()) / ("danificados-" + std::to_string(getpid()));
    return pasta;
}

// The game's archive's size less n bytes. Read as the cases are listed, so a missing archive fails its
// cases rather than the listing.
std::string tamanhoDosRecursosMenos(uintmax_t n) {
    std::error_code erro;
    return std::to_string(fs::file_size(MOSSROVER2_RECURSOS, erro) - n);
}

struct Caso {
    const char* nome;
    // Writes recursos.dad in the working folder from the deciphered archive; false if it cannot.
    bool (*danificar)(const Bytes& conteudo);
    // Failure: the one line on the standard error stream, after the error text. Empty: the game runs and
    // closes normally, and says each of `avisos` once.
    std::string linha;
    std::vector<std::string> avisos;
    int jogarMs = 300; // how long the game runs once its window is shown
    // Nothing but `avisos` on the standard error stream, one line each.
    bool soAvisos = false;
};

const Caso casos[] = {
    {"missing file",
     [](const Bytes&) { return true; },
     "recursos.dad nao pode ser lido em " + pastaDeTrabalho().string() +
         ": No such file or directory (o jogo o procura na pasta de trabalho)",
     {}},
    {"empty file",
     [](const Bytes&) {
         escrever("recursos.dad", {});
         return true;
     },
     "recursos.dad esta vazio (0 bytes)",
     {}},
    {"wrong key",
     [](const Bytes& conteudo) {
         const unsigned char outra[17] = "outra chave 1234";
         cifrar(conteudo, outra);
         return true;
     },
     "recursos.dad recusado pela camada de cifra: chave errada ou arquivo danificado",
     {}},
    {"cut inside a cipher block",
     [](const Bytes&) {
         Bytes b = ler(MOSSROVER2_RECURSOS);
         b.resize(b.size() - 7);
         escrever("recursos.dad", b);
         return true;
     },
     "recursos.dad recusado pela camada de cifra: " + tamanhoDosRecursosMenos(7) +
         " bytes nao formam blocos inteiros de 16 (arquivo cortado)",
     {}},
    {"cut at a cipher block boundary",
     [](const Bytes&) {
         Bytes b = ler(MOSSROVER2_RECURSOS);
         b.resize(b.size() - 16 * 1000);
         escrever("recursos.dad", b);
         return true;
     },
     "recursos.dad recusado pela camada de cifra: chave errada ou arquivo danificado",
     {}},
    {"cut in the size table",
     [](const Bytes& conteudo) {
         cifrar(Bytes(conteudo.begin(), conteudo.end() - 2));
         return true;
     },
     "recursos.dad recusado pela camada de compressao: tabela de blocos danificada",
     {}},
    {"directory entry ending past the directory",
     [](const Bytes&) {
         comprimirECifrar(containerCom(100, 400, 300));
         return true;
     },
     "recursos.dad recusado pelo diretorio de membros: arquivo danificado",
     {}},
    {"directory entries going backwards",
     [](const Bytes&) {
         comprimirECifrar(containerCom(200, 100, 300));
         return true;
     },
     "recursos.dad recusado pelo diretorio de membros: arquivo danificado",
     {}},
    {"directory offset past the content",
     [](const Bytes&) {
         comprimirECifrar(containerCom(100, 300, 5000));
         return true;
     },
     "recursos.dad recusado pelo diretorio de membros: arquivo danificado",
     {}},
    {"a bit flipped in the block holding the logo",
     [](const Bytes& conteudo) {
         Bytes b = conteudo;
         if (!virarBitNoBlocoDe(&b, "logo.png")) return false;
         cifrar(b);
         return true;
     },
     "",
     {"VIDEO - Imagem danificada no arquivo de recursos: logo.png - "}},
    {"text for the logo, a header claiming 400 million pixels for the background",
     [](const Bytes&) {
         return empacotar({{"logo.png", texto("isto nao e uma imagem\n")}, {"fundo.png", bmpGigante()}});
     },
     "",
     {"VIDEO - Imagem danificada no arquivo de recursos: logo.png - ",
      "VIDEO - Imagem danificada no arquivo de recursos: fundo.png - "}},
    // The jingle plays seconds 2 to 12 of its file from 2.5 s of game time; its middle block holds
    // neither the start the sound is checked on when it opens nor the end its decoder measures the
    // file from, so the damage shows only while it streams.
    {"a bit flipped in the block holding the middle of the jingle",
     [](const Bytes& conteudo) {
         Bytes b = conteudo;
         if (!virarBitNoBlocoDe(&b, "japanese_jingle.ogg", 0.5)) return false;
         cifrar(b);
         return true;
     },
     "",
     {"AUDIO - Som danificado no arquivo de recursos: japanese_jingle.ogg - "},
     5000,
     true},
    // Named as the level is built: the sound opens without the page that should close it.
    {"the jingle cut in half",
     [](const Bytes&) {
         return reempacotar([](const fs::path& membros) {
             fs::path jingle = membros / "japanese_jingle.ogg";
             if (!fs::exists(jingle)) return false;
             fs::resize_file(jingle, fs::file_size(jingle) / 2);
             return true;
         });
     },
     "",
     {"AUDIO - Som danificado no arquivo de recursos: japanese_jingle.ogg - "},
     300,
     true},
};

// Each case damages the game's own archive in a fresh working folder.
class RecursosDanificados : public testing::TestWithParam<Caso> {
  protected:
    void SetUp() override {
        anterior = fs::current_path();
        pasta = pastaDeTrabalho();
        fs::remove_all(pasta);
        fs::create_directories(pasta);
        fs::current_path(pasta);
        engine_iniciar(true);
        arquivo_iniciar('N');
        const Bytes conteudo = decifrarRecursos();
        ASSERT_GT(conteudo.size(), 2 * BLOCO_XZ) << "the game's archive, deciphered, has several blocks";
        ASSERT_TRUE(GetParam().danificar(conteudo));
    }
    void TearDown() override {
        fs::current_path(anterior);
        fs::remove_all(pasta);
    }
    fs::path anterior, pasta;
};

TEST_P(RecursosDanificados, EachDamageEndsTheStartWithOneLineOrRunsWithoutTheMember) {
    const Caso& c = GetParam();
    const std::string falha = "Erro ao abrir arquivo de recursos: ";
    auto inicio = Relogio::now();
    Resultado r = jogar(c.jogarMs);
    double segundos = std::chrono::duration<double>(Relogio::now() - inicio).count();
    ASSERT_TRUE(r.terminou) << "still running after " << segundos << " s\n" << r.erros;
    ASSERT_FALSE(r.sinal) << r.erros;
    EXPECT_LT(r.memoriaKB, MEMORIA_MAXIMA_KB);
    if (!c.linha.empty()) {
        EXPECT_FALSE(r.janela);
        EXPECT_EQ(r.status, PRINCIPAL_SAIDA_FALHA) << r.erros;
        EXPECT_EQ(r.erros, falha + c.linha + "\n");
    } else {
        EXPECT_TRUE(r.janela) << r.erros;
        EXPECT_EQ(r.status, PRINCIPAL_SAIDA_OK) << r.erros;
        EXPECT_EQ(r.erros.find("Erro ao abrir"), std::string::npos) << r.erros;
        for (const std::string& aviso : c.avisos) {
            size_t linha = r.erros.find(aviso);
            EXPECT_NE(linha, std::string::npos) << aviso << "\n" << r.erros;
            EXPECT_EQ(r.erros.find(aviso, linha + 1), std::string::npos) << "said once\n" << r.erros;
        }
        if (c.soAvisos) {
            EXPECT_EQ(std::count(r.erros.begin(), r.erros.end(), '\n'), long(c.avisos.size())) << r.erros;
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Falhas, RecursosDanificados, testing::ValuesIn(casos), nomeDoCaso<Caso>);

} // namespace
