// Command-line numbers of the tools and benchmarks. A tool given a number it cannot use prints its usage
// and exits with status 2 (the usual status for a wrong command line), rather than running for ever, on
// a huge size, or on a silent 0.
#pragma once

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <filesystem>

enum { FERRAMENTAS_SAIDA_USO = 2 };

// The whole of texto as a decimal integer within [minimo, maximo].
inline bool ferramentas_lerInteiro(const char* texto, long minimo, long maximo, long* valor) {
    if (!texto || !*texto) return false;
    char* fim = nullptr;
    errno = 0;
    long lido = strtol(texto, &fim, 10);
    if (errno || *fim || lido < minimo || lido > maximo) return false;
    *valor = lido;
    return true;
}

// The whole of texto as a finite decimal number within [minimo, maximo].
inline bool ferramentas_lerReal(const char* texto, double minimo, double maximo, double* valor) {
    if (!texto || !*texto) return false;
    char* fim = nullptr;
    errno = 0;
    double lido = strtod(texto, &fim);
    // NaN fails both comparisons, so it is refused with everything out of range.
    if (errno || *fim || !(lido >= minimo && lido <= maximo)) return false;
    *valor = lido;
    return true;
}

// The benchmarks' one optional argument, a number of frames from 1 to 100000; *quadros keeps its
// default when the argument is absent. False for anything else (more arguments included).
inline bool ferramentas_lerQuadros(int argc, char** argv, long* quadros) {
    return argc < 2 || (argc == 2 && ferramentas_lerInteiro(argv[1], 1, 100000, quadros));
}

// Prints the usage on the standard error stream and gives the status to exit with.
inline int ferramentas_usar(const char* uso) {
    fprintf(stderr, "%s", uso);
    return FERRAMENTAS_SAIDA_USO;
}

// The tools that run the game read recursos.dad from the working folder, as the game does. Started
// from anywhere else (the repository root, say), they move to the build folder they were built in,
// where the build leaves the archive. Relative paths the user gave must be resolved before this.
inline void ferramentas_irParaPastaDoJogo() {
#ifdef MOSSROVER2_PASTA_BUILD
    std::error_code erro;
    if (!std::filesystem::exists("recursos.dad", erro))
        std::filesystem::current_path(MOSSROVER2_PASTA_BUILD, erro);
#endif
}
