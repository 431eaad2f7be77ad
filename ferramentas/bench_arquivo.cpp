// Resource archive benchmark: each figure is measured side by side with its reference in one run,
// since absolute times drift on shared machines.
//   - sequential read of every member of an archive vs `xz -dc` of the same content as one .xz file;
//   - the cipher's ECB throughput vs `openssl speed -evp aes-128-ecb` without AES-NI;
//   - packing the archive vs `xz -9e` of the same content.
// Usage: see BENCH_USO.
#include "arquivo/AES.h"
#include "arquivo/arquivo.h"
#include "dados/dados.h"
#include "engine/engine.h"
#include "plataforma/plataforma.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include <fcntl.h>
#include <unistd.h>

namespace fs = std::filesystem;
using Relogio = std::chrono::steady_clock;

static const char* const BENCH_USO =
    "uso: bench_arquivo [megabytes]\n"
    "  megabytes   synthetic content to pack and read: a whole number from 1 to "
    "1024 (default 10)\n";
static const unsigned long BENCH_MEGAS_MAXIMO = 1024;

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

int main(int argc, char** argv) {
    unsigned long megas = 10;
    if (argc > 2 || (argc == 2 && !BENCH_lerNumero(argv[1], 1, BENCH_MEGAS_MAXIMO, &megas))) {
        fputs(BENCH_USO, stderr);
        return 2;
    }
    engine_iniciar(true);
    arquivo_iniciar('N');
    fs::path pasta = fs::temp_directory_path() / ("bench_arquivo-" + std::to_string(getpid()));
    fs::create_directories(pasta);
    std::string dad = (pasta / "recursos.dad").string(), bruto = (pasta / "conteudo.bin").string();
    unsigned char chave[16];
    memcpy(chave, plataforma_pegarChave(), 16);

    const size_t tamanhoMembro = 256 * 1024, quantidade = megas * 4;
    std::vector<std::vector<unsigned char>> membros;
    FILE* f = fopen(bruto.c_str(), "wb");
    for (unsigned i = 0; i < quantidade; i++) {
        membros.push_back(BENCH_membro(tamanhoMembro, i));
        fwrite(membros.back().data(), 1, tamanhoMembro, f);
    }
    fclose(f);
    printf("content: %zu members, %.1f MB\n", quantidade, quantidade * tamanhoMembro / 1e6);

    // Packing.
    // The archive writer prints a line per member: silence it while measuring.
    fflush(stdout);
    int saida = dup(1), nulo = open("/dev/null", O_WRONLY);
    dup2(nulo, 1);
    close(nulo);
    Relogio::time_point inicio = Relogio::now();
    unsigned arquivos =
        arquivo_criarArquivos(arquivo_criarXZ(arquivo_criarAES(plataforma_criarArquivo(dad.data()), chave)));
    for (unsigned i = 0; i < quantidade; i++) {
        std::string nome = "membro" + std::to_string(i);
        _arquivo* m = arquivo_criarArquivo(arquivos, nome.data());
        m->escrever(m, membros[i].data(), unsigned(tamanhoMembro));
        m->fechar(m);
    }
    arquivo_finalizarArquivos(arquivos);
    double empacotar = BENCH_segundos(inicio);
    fflush(stdout);
    dup2(saida, 1);
    close(saida);
    double xz9e = BENCH_comando("xz -9e -T1 -k -f -c " + bruto + " > " + bruto + ".xz");
    printf("pack:  archive %.2f s, xz -9e %.2f s, ratio %.2f (target at most 3); sizes %ju vs %ju bytes\n",
           empacotar, xz9e, empacotar / xz9e, uintmax_t(fs::file_size(dad)),
           uintmax_t(fs::file_size(bruto + ".xz")));

    // Sequential read of every member, best of three, against xz -dc.
    double ler = 1e9, xzdc = 1e9;
    std::vector<unsigned char> pedaco(64 * 1024);
    for (int r = 0; r < 3; r++) {
        inicio = Relogio::now();
        _arquivo* a = plataforma_lerArquivo(dad.data());
        unsigned recursos = arquivo_lerArquivos(arquivo_lerXZ(arquivo_lerAES(a, chave)));
        size_t total = 0;
        for (unsigned i = 0; i < quantidade; i++) {
            std::string nome = "membro" + std::to_string(i);
            _arquivo* m = arquivo_lerArquivo(recursos, nome.data());
            unsigned n;
            while ((n = m->ler(m, pedaco.data(), unsigned(pedaco.size()))) > 0)
                total += n;
            m->fechar(m);
        }
        arquivo_fecharArquivos(recursos);
        double t = BENCH_segundos(inicio);
        if (total != quantidade * tamanhoMembro) fprintf(stderr, "read %zu bytes only\n", total);
        ler = std::min(ler, t);
        xzdc = std::min(xzdc, BENCH_comando("xz -dc " + bruto + ".xz > /dev/null"));
    }
    printf("read:  archive %.3f s, xz -dc %.3f s, speed ratio %.2f (target at least 0.8)\n", ler, xzdc,
           xzdc / ler);

    // ECB throughput of the cipher over 64 MiB, against OpenSSL with AES-NI masked off.
    std::vector<unsigned int> bloco(64 * 1024 * 1024 / 4, 0x5a5a5a5au);
    AES aes;
    aes.makeKey(chave, 128, AES::DIR_ENCRYPT);
    inicio = Relogio::now();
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
    fs::remove_all(pasta);
    return 0;
}
