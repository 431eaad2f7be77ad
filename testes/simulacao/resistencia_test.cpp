// The long-run checks over figures read minute by minute: what counts as flat and what as growth.
#include "resistencia.h"

#include <gtest/gtest.h>

#include <functional>

namespace {

// `n` minutes of the same figures, then changed by `mudar` (minute index from 0).
std::vector<_simulacao_minuto> minutos(unsigned n, std::function<void(unsigned, _simulacao_minuto*)> mudar) {
    std::vector<_simulacao_minuto> m(n, _simulacao_minuto{100000, 50000, 9, 31, 31, 3, 649, 54, 1, 3, 1});
    for (unsigned i = 0; i < n; i++)
        mudar(i, &m[i]);
    return m;
}

TEST(Resistencia, FlatFiguresPassAndAnyGrowthFails) {
    struct Caso {
        const char* nome;
        unsigned quantos;
        std::function<void(unsigned, _simulacao_minuto*)> mudar;
        bool passa;
    };
    const Caso casos[] = {
        {"flat", 30, [](unsigned, _simulacao_minuto*) {}, true},
        {"memory 5 % up at the end", 30,
         [](unsigned i, _simulacao_minuto* m) { m->memoria += i == 29 ? 5000 : 0; }, true},
        {"memory 5.1 % up at the end", 30,
         [](unsigned i, _simulacao_minuto* m) { m->memoria += i == 29 ? 5100 : 0; }, false},
        {"memory 5.1 % down", 30, [](unsigned i, _simulacao_minuto* m) { m->memoria -= i == 10 ? 5100 : 0; },
         false},
        {"memory unreadable", 30,
         [](unsigned i, _simulacao_minuto* m) { m->memoria = i == 3 ? -1 : m->memoria; }, false},
        // Reference minutes are the first third: a high figure there raises the bound.
        {"a peak among the first ten minutes", 30,
         [](unsigned i, _simulacao_minuto* m) { m->colisoes += i == 9 ? 20 : 0; }, true},
        {"the same peak at minute 11", 30,
         [](unsigned i, _simulacao_minuto* m) { m->colisoes += i == 10 ? 20 : 0; }, false},
        {"within the allowance", 30,
         [](unsigned i, _simulacao_minuto* m) { m->eventos += i >= 10 ? SIMULACAO_RESISTENCIA_FOLGA : 0; },
         true},
        {"one entry a minute", 30, [](unsigned i, _simulacao_minuto* m) { m->avisos += i; }, false},
        {"impressions piling up", 30, [](unsigned i, _simulacao_minuto* m) { m->impressoes += i; }, false},
        {"applications piling up", 30, [](unsigned i, _simulacao_minuto* m) { m->aplicacoes += 2 * i; },
         false},
        {"configurations piling up", 30, [](unsigned i, _simulacao_minuto* m) { m->configs += 2 * i; },
         false},
        {"resources piling up", 30, [](unsigned i, _simulacao_minuto* m) { m->recursos += i; }, false},
        // A short run compares its first two minutes with the rest.
        {"short run, flat", 3, [](unsigned, _simulacao_minuto*) {}, true},
        {"short run, growing", 5, [](unsigned i, _simulacao_minuto* m) { m->avisos += 5 * i; }, false},
        {"too short to compare", 2, [](unsigned, _simulacao_minuto*) {}, false},
    };
    for (const Caso& c : casos) {
        FILE* nada = fopen("/dev/null", "w");
        EXPECT_EQ(simulacao_verificarResistencia(minutos(c.quantos, c.mudar), nada), c.passa) << c.nome;
        fclose(nada);
    }
}

TEST(Resistencia, ResidentMemoryIsReadFromTheSystem) {
    long kb = simulacao_pegarMemoria();
    EXPECT_GT(kb, 1000); // a test program with GoogleTest and the engine's libraries holds some MB
    std::vector<char> bloco(64 << 20, 1); // touched: resident
    EXPECT_GT(simulacao_pegarMemoria(), kb + 60000);
    EXPECT_EQ(bloco[12345], 1);
}

} // namespace
