// A destroyed object's handle goes to the next object created, so destroying one must leave nothing
// acting on that handle: no configuration applied to the old object, no value bound on it, no resource
// reading one of its values. Shared by the tests of every module whose objects the game destroys.
#pragma once

#include "motor/engine.h"

#include <gtest/gtest.h>

#include <ostream>

// One kind of object, with three plain numeric properties of its model that take small positive values.
struct ObjetoDestruido {
    const char* nome; // names the case
    unsigned modulo, modelo;
    unsigned (*criar)();
    void (*destruir)(unsigned objeto); // for good: the handle is free afterwards
    unsigned long (*relogio)();        // the module's clock, where applications start
    void (*avancar)(int passo);        // one frame of the module: its configurations advance by passo ms
    unsigned configurada, vinculada, referida;
    long alvo; // what the configuration writes: never a new object's own value
};

inline void PrintTo(const ObjetoDestruido& tipo, std::ostream* saida) {
    *saida << tipo.nome;
}

inline void verificarQueNadaPassaAoSeguinte(const ObjetoDestruido& t) {
    auto ler = [&t](unsigned propriedade, unsigned objeto) {
        return engine_propriedade_pegarValor(t.modulo, t.modelo, propriedade, objeto, nullptr);
    };
    const long constante = 3, escrito = 11;
    unsigned antigo = t.criar();
    ASSERT_NE(antigo, 0u);

    // A configuration still running when the object goes: it writes at the end of its 1 s step.
    unsigned config = engine_criarConfig(t.modulo, t.modelo);
    ASSERT_EQ(engine_config_passarTempo(t.modulo, t.modelo, config, 1000), nullptr);
    ASSERT_EQ(engine_config_mudarPropriedadeDiscreta(t.modulo, t.modelo, config, t.configurada, t.alvo),
              nullptr);
    ASSERT_NE(engine_config_aplicar(t.modulo, t.modelo, config, antigo, t.relogio()), 0u);
    unsigned recurso = engine_criarOperacao(static_cast<unsigned>(constante), ENGINE_OPERACAO_CONSTANTE, 0);
    ASSERT_EQ(engine_propriedade_mudarRecurso(t.modulo, t.modelo, t.vinculada, antigo, recurso), nullptr);
    ASSERT_EQ(ler(t.vinculada, antigo), constante);
    ASSERT_NE(engine_criarReferencia(t.modulo, t.modelo, t.referida, antigo), 0u);
    t.avancar(100);
    unsigned aplicacoes = engine_pegarQuantidadeAplicacoes(), recursos = engine_pegarQuantidadeRecursos();

    t.destruir(antigo);
    unsigned novo = t.criar();
    ASSERT_EQ(novo, antigo); // the handle is handed out again

    EXPECT_EQ(engine_pegarQuantidadeAplicacoes(), aplicacoes - 1);
    EXPECT_EQ(engine_pegarQuantidadeRecursos(), recursos - 1); // the reference; the constant is ours
    for (unsigned propriedade : {t.vinculada, t.referida})
        EXPECT_EQ(engine_propriedade_pegarGerenciada(t.modulo, t.modelo, propriedade, novo), 'N')
            << "property " << propriedade;
    long proprio = ler(t.configurada, novo);
    ASSERT_NE(proprio, t.alvo);
    for (int i = 0; i < 3; i++)
        t.avancar(500);
    EXPECT_EQ(ler(t.configurada, novo), proprio);
    EXPECT_EQ(engine_propriedade_mudarValor(t.modulo, t.modelo, t.vinculada, novo, escrito), nullptr);
    EXPECT_EQ(ler(t.vinculada, novo), escrito);
}
