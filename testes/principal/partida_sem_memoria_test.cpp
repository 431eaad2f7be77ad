// Every module's start, as the program runs them in order, without memory: each allocation of one start in
// turn is refused (with every one after it) until the start gets through.
#include "falhas/alocacao.h"
#include "motor/engine.h"
#include "motor/entidades.h"
#include "principal/principal.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

namespace {

const char* semConteudo() {
    return nullptr;
}

// The modules' numbers in the order the program starts them (the platform module registers none).
const unsigned NUMEROS[] = {ENGINE_MODULO_ENGINE,   ENGINE_MODULO_TEMPO,   ENGINE_MODULO_FISICA,
                            ENGINE_MODULO_VIDEO,    ENGINE_MODULO_AUDIO,   ENGINE_MODULO_DADOS,
                            ENGINE_MODULO_ENTRADA,  ENGINE_MODULO_ARQUIVO, 0,
                            ENGINE_MODULO_ENTIDADES};

struct Partida {
    const char* erro;
    bool escapou; // an exception out of a start ends the program
    unsigned long recusadas;
    unsigned propriedades; // what the module registered
};

// Starts the modules before k, then module k with every allocation after the first n refused (none
// refused for n < 0), and shuts everything down again.
Partida iniciar(unsigned k, long n) {
    const _principal_opcoes opcoes = {'N', 'N', 'S', 'N', 'N', 'N', nullptr, nullptr};
    Partida p = {};
    for (unsigned i = 0; i < k; i++)
        if (PRINCIPAL_MODULOS[i].iniciar(&opcoes, nullptr)) ADD_FAILURE() << PRINCIPAL_MODULOS[i].prefixo;
    if (n >= 0) alocacao_falharDepoisDe(static_cast<unsigned long>(n));
    try {
        p.erro = PRINCIPAL_MODULOS[k].iniciar(&opcoes, nullptr);
    } catch (...) {
        p.escapou = true;
    }
    p.recusadas = alocacao_recusadas();
    alocacao_restaurar();
    p.propriedades = NUMEROS[k] ? engine_pegarQuantidadePropriedades(NUMEROS[k]) : 0;
    principal_finalizar(false);
    return p;
}

// A refused start says why and leaves a shut-down that runs; a start that says it succeeded registered
// everything a start with memory registers, so no half-started module passes for a working one. (Some
// refusals are absorbed whole: the C library's stream buffers, a sound device that could not open and
// leaves the game silent, as on a machine without one.)
TEST(PartidaSemMemoria, EachModulesStartFailsCleanlyAtEveryRefusedAllocation) {
    // The sound drivers below OpenAL keep global state that a refusal inside them leaves broken for the
    // next start in the same process; a game that failed to start never makes a next one.
    setenv("ALSOFT_DRIVERS", "null", 1);
    entidades_mudarRegistro(semConteudo); // the content's own building is not a module's start
    ASSERT_EQ(sizeof NUMEROS / sizeof *NUMEROS, PRINCIPAL_QUANTIDADE_MODULOS);
    for (unsigned k = 0; k < PRINCIPAL_QUANTIDADE_MODULOS; k++) {
        const char* modulo = PRINCIPAL_MODULOS[k].prefixo;
        Partida inteira = iniciar(k, -1);
        ASSERT_EQ(inteira.erro, nullptr) << modulo;
        for (long n = 0;; n++) {
            ASSERT_LT(n, 2000) << modulo;
            Partida p = iniciar(k, n);
            ASSERT_FALSE(p.escapou) << modulo << "threw at refused allocation " << n;
            if (!p.erro) {
                EXPECT_EQ(p.propriedades, inteira.propriedades) << modulo << "refused allocation " << n;
                if (p.recusadas == 0) break;
                continue;
            }
            EXPECT_NE(std::string(p.erro), "") << modulo << n;
        }
    }
}

} // namespace
