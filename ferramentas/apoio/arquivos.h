// Helpers shared by the archive tests and fuzzers: reproducible contents, whole-stream reads, a fresh module.
#pragma once

#include "motor/arquivo.h"
#include "motor/dados.h"
#include "motor/engine.h"

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

// Bytes that LZMA cannot shrink.
inline std::vector<unsigned char> aleatorio(size_t n, uint32_t semente) {
    std::vector<unsigned char> v(n);
    uint64_t s = semente * 2654435761u + 1;
    for (auto& b : v) {
        s = s * 6364136223846793005ull + 1442695040888963407ull;
        b = static_cast<unsigned char>(s >> 56);
    }
    return v;
}

// Text-like bytes that compress several times over.
inline std::vector<unsigned char> texto(size_t n, uint32_t semente) {
    static const char* palavras[] = {"musgo ", "rover ", "pulo ",  "trampolim ",
                                     "ponte ", "vento ", "nivel\n"};
    std::vector<unsigned char> v;
    uint32_t s = semente;
    while (v.size() < n) {
        s = s * 214013u + 2531011u;
        const char* p = palavras[(s >> 16) % 7];
        v.insert(v.end(), p, p + strlen(p));
    }
    v.resize(n);
    return v;
}

inline std::vector<unsigned char> lerTudo(_arquivo* a) {
    std::vector<unsigned char> v;
    unsigned char pedaco[4096];
    unsigned n;
    while ((n = a->ler(a, pedaco, sizeof pedaco)) > 0)
        v.insert(v.end(), pedaco, pedaco + n);
    return v;
}

// Engine registries reset and module 10 registered, as at program start.
inline void iniciarModulo() {
    engine_iniciar(true);
    arquivo_iniciar('N');
}

inline unsigned char CHAVE[17] = "quilo7702vento?k";
