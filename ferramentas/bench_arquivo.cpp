// Resource archive benchmark: each figure is measured side by side with its reference in one run,
// since absolute times drift on shared machines. For synthetic content and for the game's own archive:
//   - packing the archive vs `xz -9e` of the same content as one file;
//   - sequential read of every member vs `xz -dc` of that file;
//   - (game archive) the block decodes of a full verification pass, against the number of blocks.
// Then the cipher's ECB throughput vs `openssl speed -evp aes-128-ecb` without AES-NI.
// Usage: see BENCH_USO.
#include "motor/AES.h"
#include "motor/arquivo.h"
#include "motor/dados.h"
#include "motor/engine.h"
#include "motor/plataforma.h"
#include "principal/principal.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include <fcntl.h>
#include <unistd.h>

namespace fs = std::filesystem;
using Relogio = std::chrono::steady_clock;
using Membros = std::vector<std::pair<std::string, std::vector<unsigned char>>>;

static const char* const BENCH_USO =
    "uso: bench_arquivo [megabytes [arquivo.dad]]\n"
    "  megabytes     synthetic content to pack and read: a whole number from 1 to 1024 (default 10)\n"
    "  arquivo.dad   the game's archive, measured too (default: the build's recursos.dad, when present)\n";
static const unsigned long BENCH_MEGAS_MAXIMO = 1024;

static unsigned char BENCH_chave[16];

// A whole decimal number within [minimo, maximo]; signs, blanks, fractions and trailing text are refused
// (strtoul alone would take "-1" as a huge size).
static bool BENCH_lerNumero(const char* texto, unsigned long minimo, unsigned long maximo,
                            unsigned long* valor) {
    if (!*texto || strlen(texto) > 9 || strspn(texto, "0123456789") != strlen(texto)) return false;
    *valor = strtoul(texto, nullptr, 10);
    return *valor >= minimo && *valor <= maximo;
}

static double BENCH_segundos(Relogio::time_point inicio) {
    return std::chrono::duration<double>(Relogio::now() - inicio).count();
}

static double BENCH_comando(const std::string& comando) {
    Relogio::time_point inicio = Relogio::now();
    if (system(comando.c_str()) != 0) fprintf(stderr, "falhou: %s\n", comando.c_str());
    return BENCH_segundos(inicio);
}

// Resources are mostly already compressed (pictures, sounds) with some that compress well (fonts, text).
static std::vector<unsigned char> BENCH_membro(size_t n, unsigned i) {
    std::vector<unsigned char> v(n);
    uint64_t s = i * 2654435761u + 1;
    if (i % 3 != 2) {
        for (auto& b : v) {
            s = s * 6364136223846793005ull + 1442695040888963407ull;
            b = static_cast<unsigned char>(s >> 56);
        }
        return v;
    }
    static const char* palavras[] = {"glyph ",   "kerning ", "outline ", "hinting ",
                                     "contour ", "\n",       "0x1F ",    "moss "};
    std::string t;
    while (t.size() < n) {
        s = s * 6364136223846793005ull + 1442695040888963407ull;
        t += palavras[(s >> 40) % 8];
        if ((s >> 20) % 5 == 0) t += std::to_string((s >> 8) % 100000) + " ";
    }
    memcpy(v.data(), t.data(), n);
    return v;
}

static size_t BENCH_tamanho(const Membros& membros) {
    size_t total = 0;
    for (const auto& m : membros)
        total += m.second.size();
    return total;
}

// Packs the members, in their order, through the whole writing stack as the archive tool does; returns
// the seconds taken. The archive writer prints a line per member: it is silenced meanwhile.
static double BENCH_empacotar(const std::string& caminho, const Membros& membros) {
    fflush(stdout);
    int saida = dup(1), nulo = open("/dev/null", O_WRONLY);
    dup2(nulo, 1);
    close(nulo);
    dados_gerador_semear(1);
    Relogio::time_point inicio = Relogio::now();
    std::string c = caminho;
    unsigned arquivos = arquivo_criarArquivos(
        arquivo_criarXZ(arquivo_criarAES(plataforma_criarArquivo(c.data()), BENCH_chave)));
    for (const auto& [nome, bytes] : membros) {
        _arquivo* m = arquivo_criarArquivo(arquivos, const_cast<char*>(nome.c_str()));
        m->escrever(m, const_cast<unsigned char*>(bytes.data()), unsigned(bytes.size()));
        m->fechar(m);
    }
    arquivo_finalizarArquivos(arquivos);
    double segundos = BENCH_segundos(inicio);
    fflush(stdout);
    dup2(saida, 1);
    close(saida);
    return segundos;
}

// The reading stack over caminho; *compactado is its XZ reader (owned by the archive) and *blocos its
// block count. 0 when a layer refuses the file.
static unsigned BENCH_abrir(const std::string& caminho, _arquivo** compactado, unsigned* blocos) {
    std::string c = caminho;
    _arquivo* arquivo = plataforma_lerArquivo(c.data());
    if (!arquivo) return 0;
    _arquivo* cifrado = arquivo_lerAES(arquivo, BENCH_chave);
    if (!cifrado) {
        arquivo->fechar(arquivo);
        return 0;
    }
    // One full block and its table entry take 65,540 bytes; a final block and its entry never more.
    *blocos = (cifrado->tamanho(cifrado) + 65539) / 65540;
    *compactado = arquivo_lerXZ(cifrado);
    if (!*compactado) {
        cifrado->fechar(cifrado);
        return 0;
    }
    unsigned arquivos = arquivo_lerArquivos(*compactado);
    if (!arquivos) (*compactado)->fechar(*compactado);
    return arquivos;
}

// Reads a stream to its end; with destino, keeps the bytes.
static size_t BENCH_lerAteOFim(_arquivo* fluxo, std::vector<unsigned char>* destino) {
    static std::vector<unsigned char> pedaco(64 * 1024);
    size_t total = 0;
    unsigned n;
    while ((n = fluxo->ler(fluxo, pedaco.data(), unsigned(pedaco.size()))) > 0) {
        total += n;
        if (destino) destino->insert(destino->end(), pedaco.begin(), pedaco.begin() + n);
    }
    return total;
}

// Every member, opened by name and read to its end; with membros, their names and bytes are kept.
static size_t BENCH_lerMembros(unsigned arquivos, Membros* membros) {
    size_t total = 0;
    for (unsigned i = 1; i <= arquivo_pegarQuantidade(arquivos); i++) {
        std::string nome = arquivo_pegarNome(arquivos, i, nullptr);
        _arquivo* m = arquivo_lerArquivo(arquivos, nome.data());
        if (!m) continue;
        std::vector<unsigned char> bytes;
        total += BENCH_lerAteOFim(m, membros ? &bytes : nullptr);
        if (membros) membros->emplace_back(nome, std::move(bytes));
        m->fechar(m);
    }
    return total;
}

// Seconds to open the archive, read every member and close it.
static double BENCH_lerTudo(const std::string& caminho, size_t esperado) {
    Relogio::time_point inicio = Relogio::now();
    _arquivo* compactado;
    unsigned blocos;
    unsigned arquivos = BENCH_abrir(caminho, &compactado, &blocos);
    size_t total = arquivos ? BENCH_lerMembros(arquivos, nullptr) : 0;
    arquivo_fecharArquivos(arquivos);
    double segundos = BENCH_segundos(inicio);
    if (total != esperado) fprintf(stderr, "read %zu bytes of %zu\n", total, esperado);
    return segundos;
}

// The pass of `dad verificar`: every layer's checks as the stack opens, the whole content read once
// (here through a second reader of the archive's XZ layer), every member read to its end. Returns the
// block decodes it took.
static unsigned BENCH_verificar(const std::string& caminho, unsigned* blocos) {
    unsigned antes = arquivo_pegarBlocosDecodificados();
    _arquivo* compactado;
    unsigned arquivos = BENCH_abrir(caminho, &compactado, blocos);
    if (!arquivos) return 0;
    _arquivo* conteudo = compactado->criar(compactado);
    if (conteudo) {
        if (BENCH_lerAteOFim(conteudo, nullptr) != conteudo->tamanho(conteudo))
            fprintf(stderr, "%s: bloco XZ danificado\n", caminho.c_str());
        conteudo->fechar(conteudo);
    }
    BENCH_lerMembros(arquivos, nullptr);
    arquivo_fecharArquivos(arquivos);
    return arquivo_pegarBlocosDecodificados() - antes;
}

// Packs and reads the members against xz; the read side measures the archive at leitura (the one just
// packed when empty).
static void BENCH_comparar(const Membros& membros, const fs::path& pasta, const std::string& leitura) {
    std::string bruto = (pasta / "conteudo.bin").string(), dad = (pasta / "conteudo.dad").string();
    FILE* f = fopen(bruto.c_str(), "wb");
    for (const auto& m : membros)
        fwrite(m.second.data(), 1, m.second.size(), f);
    fclose(f);

    unsigned execucoes = arquivo_pegarBlocosComprimidos();
    double empacotar = BENCH_empacotar(dad, membros);
    execucoes = arquivo_pegarBlocosComprimidos() - execucoes;
    double xz9e = BENCH_comando("xz -9e -T1 -k -f -c " + bruto + " > " + bruto + ".xz");
    uintmax_t tamanho = fs::file_size(dad);
    printf(
        "  pack:  archive %.2f s, xz -9e %.2f s, ratio %.2f (target at most 1.5); sizes %ju vs %ju bytes;\n"
        "         %u encoder runs for %ju blocks\n",
        empacotar, xz9e, empacotar / xz9e, tamanho, uintmax_t(fs::file_size(bruto + ".xz")), execucoes,
        (tamanho + 65539) / 65540);

    // Best of three, alternated with the reference; without and with the second decoding thread.
    const std::string& lido = leitura.empty() ? dad : leitura;
    double sozinho = 1e9, antecipando = 1e9, xzdc = 1e9;
    for (int r = 0; r < 3; r++) {
        arquivo_definirLeituraAntecipada('N');
        sozinho = std::min(sozinho, BENCH_lerTudo(lido, BENCH_tamanho(membros)));
        arquivo_definirLeituraAntecipada('S');
        antecipando = std::min(antecipando, BENCH_lerTudo(lido, BENCH_tamanho(membros)));
        xzdc = std::min(xzdc, BENCH_comando("xz -dc " + bruto + ".xz > /dev/null"));
    }
    printf("  read:  every member %.3f s without prefetch, %.3f s with it; xz -dc %.3f s\n"
           "         speed ratios %.2f without (target at least 0.8), %.2f with (target at least 1.0)\n",
           sozinho, antecipando, xzdc, xzdc / sozinho, xzdc / antecipando);
}

// ECB throughput of the cipher over 64 MiB, against OpenSSL with AES-NI masked off.
static void BENCH_cifra() {
    std::vector<unsigned int> bloco(64 * 1024 * 1024 / 4, 0x5a5a5a5au);
    AES aes;
    aes.makeKey(BENCH_chave, 128, AES::DIR_ENCRYPT);
    Relogio::time_point inicio = Relogio::now();
    for (size_t i = 0; i < bloco.size(); i += 4)
        aes.encrypt(&bloco[i], &bloco[i]);
    double aesMBs = bloco.size() * 4 / BENCH_segundos(inicio) / 1e6;
    double opensslMBs = 0;
    FILE* p = popen("OPENSSL_ia32cap='~0x200000200000000' openssl speed -elapsed -seconds 2 -bytes 16384 "
                    "-evp aes-128-ecb 2>/dev/null",
                    "r");
    char linha[512];
    while (p && fgets(linha, sizeof linha, p)) {
        if (strncasecmp(linha, "aes-128-ecb", 11) != 0) continue;
        const char* ultimo = strrchr(linha, ' ');
        if (ultimo)
            opensslMBs = strtod(ultimo + 1, nullptr) / 1000; // figures in thousands of bytes per second
    }
    if (p) pclose(p);
    printf("cipher: %.0f MB/s, openssl without AES-NI %.0f MB/s, ratio %.2f (target at least 0.5)\n", aesMBs,
           opensslMBs, opensslMBs > 0 ? aesMBs / opensslMBs : 0);
    if (bloco[7] == 0) printf("\n"); // keeps the enciphering from being optimised away
}

int main(int argc, char** argv) {
    unsigned long megas = 10;
    if (argc > 3 || (argc >= 2 && !BENCH_lerNumero(argv[1], 1, BENCH_MEGAS_MAXIMO, &megas))) {
        fputs(BENCH_USO, stderr);
        return 2;
    }
    std::string recursos = argc == 3 ? argv[2] : BENCH_RECURSOS;
    if (argc == 3 && !fs::is_regular_file(recursos)) {
        fprintf(stderr, "bench_arquivo: %s nao existe\n%s", recursos.c_str(), BENCH_USO);
        return 1;
    }
    engine_iniciar(true);
    arquivo_iniciar('N');
    memcpy(BENCH_chave, principal_pegarChave(), 16);
    fs::path pasta = fs::temp_directory_path() / ("bench_arquivo-" + std::to_string(getpid()));
    fs::create_directories(pasta);

    Membros sinteticos;
    for (unsigned i = 0; i < megas * 4; i++)
        sinteticos.emplace_back("membro" + std::to_string(i), BENCH_membro(256 * 1024, i));
    printf("synthetic content: %zu members, %.1f MB\n", sinteticos.size(), BENCH_tamanho(sinteticos) / 1e6);
    BENCH_comparar(sinteticos, pasta, "");

    _arquivo* compactado;
    unsigned blocos = 0,
             arquivos = fs::is_regular_file(recursos) ? BENCH_abrir(recursos, &compactado, &blocos) : 0;
    if (arquivos) {
        Membros jogo;
        BENCH_lerMembros(arquivos, &jogo);
        arquivo_fecharArquivos(arquivos);
        printf("game archive %s: %zu members, %.1f MB in %u blocks\n", recursos.c_str(), jogo.size(),
               BENCH_tamanho(jogo) / 1e6, blocos);
        BENCH_comparar(jogo, pasta, recursos);
        arquivo_definirLeituraAntecipada('N');
        unsigned sozinho = BENCH_verificar(recursos, &blocos);
        arquivo_definirLeituraAntecipada('S');
        unsigned antecipando = BENCH_verificar(recursos, &blocos);
        printf("  verify: block decodes of a full pass %u without prefetch, %u with it, for %u blocks "
               "(target: equal)\n",
               sozinho, antecipando, blocos);
    } else {
        printf("game archive %s: not read, measured synthetic content only\n", recursos.c_str());
    }

    BENCH_cifra();
    fs::remove_all(pasta);
    return 0;
}
