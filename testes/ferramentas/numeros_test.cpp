// The tools and benchmarks that run the game, given numbers they cannot use: each prints its usage and
// exits with status 2 at once, instead of running for ever, on a huge size, or on a silent 0.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <sys/wait.h>

namespace {

// Runs a program under a time limit, from the folder given; its standard error stream goes to *erros.
// The exit status, or 128 + the signal that ended it (124 is the time limit).
int executar(const std::string& comando, std::string* erros, const char* pasta = ".") {
    FILE* p =
        popen(("cd " + std::string(pasta) + " && timeout 60 " + comando + " 2>&1 >/dev/null").c_str(), "r");
    if (!p) return -1;
    char linha[512];
    while (fgets(linha, sizeof linha, p))
        *erros += linha;
    int status = pclose(p);
    return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}

TEST(Ferramentas, NumbersOutOfRangeOrNotNumbersPrintTheUsage) {
    struct Caso {
        const char* programa;
        const char* argumentos;
    } casos[] = {
        {SIMULADOR_BINARIO, "-5"},
        {SIMULADOR_BINARIO, "1e12"},
        {SIMULADOR_BINARIO, "99999999999 1"},
        {SIMULADOR_BINARIO, "1 0"},
        {SIMULADOR_BINARIO, "1 -16"},
        {SIMULADOR_BINARIO, "abc"},
        {SIMULADOR_BINARIO, "nan"},
        {SIMULADOR_BINARIO, "1 16x"},
        {SIMULADOR_BINARIO, "1 16 X"},
        {SIMULADOR_BINARIO, "1 16 S mais"},
        {BENCH_NIVEL_BINARIO, "-1"},
        {BENCH_NIVEL_BINARIO, "0"},
        {BENCH_NIVEL_BINARIO, "3.5"},
        {BENCH_VIDEO_BINARIO, "-1"},
        {BENCH_VIDEO_BINARIO, "muitos"},
        {BENCH_ESCRITURAS_BINARIO, "0"},
        {BENCH_ESCRITURAS_BINARIO, "1 2"},
        {BENCH_CAMERAS_BINARIO, "0"},
        {BENCH_CAMERAS_BINARIO, "2 3"},
        {MAPA_BINARIO, "mapa.txt"},
        {MAPA_BINARIO, "a.png b.png"},
    };
    for (const Caso& c : casos) {
        std::string erros, comando = std::string("\"") + c.programa + "\" " + c.argumentos;
        EXPECT_EQ(executar(comando, &erros), 2) << comando << "\n" << erros;
        EXPECT_EQ(erros.rfind("uso: ", 0), 0u) << comando << "\n" << erros;
    }
}

// Numbers in range still run: a short simulation reports its frames, whatever folder it starts from.
TEST(Ferramentas, TheSimulatorRunsFromAnyFolder) {
    std::string erros;
    EXPECT_EQ(executar("\"" SIMULADOR_BINARIO "\" 0.05 10", &erros, "/"), 0) << erros;
}

// The level map names what went wrong, with the system's reason, before it builds anything.
TEST(Ferramentas, TheMapSaysWhyItCannotWriteItsPicture) {
    std::string erros;
    EXPECT_EQ(executar("\"" MAPA_BINARIO "\" /sem/pasta/mapa.png", &erros), 1);
    EXPECT_EQ(erros, "mapa: nao e possivel gravar /sem/pasta/mapa.png: No such file or directory\n");
}

} // namespace
