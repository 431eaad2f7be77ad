/*
 * Tests the entities module on a freshly started engine with time, physics and input running. It
 * covers making models and entities, calling an entity's named functions in any letter case,
 * destroying entities and reusing their handles, and walking the live handles. An entity gets a
 * physics body under its own number and runs its model's start function when made. The callbacks
 * append "<function>:<entity>" to chamadas so tests can check which calls happened. The last tests
 * use the allocation-failure hooks to refuse each allocation in turn and show that a call either
 * completes or leaves nothing behind.
 */
#include "falhas/alocacao.h"
#include "motor/engine.h"
#include "motor/entidades.h"
#include "motor/entrada.h"
#include "motor/fisica.h"
#include "motor/tempo.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

std::vector<std::string> chamadas; // "<function>:<entity>" in call order

// The modules an entity is made of and ended with, started as the program starts them, on a fresh engine.
void iniciarAbaixo() {
    engine_iniciar(true);
    ASSERT_EQ(tempo_iniciar('N', 1000), 1);
    ASSERT_EQ(fisica_iniciar('N', 1000), 1);
    ASSERT_EQ(entrada_iniciar('N', nullptr), 1);
}

class Entidades : public ::testing::Test {
  protected:
    void SetUp() override {
        chamadas.clear();
        iniciarAbaixo();
        entidades_mudarRegistro([]() -> const char* { return nullptr; }); // no game content
        ASSERT_EQ(entidades_iniciar('N'), nullptr);
        modelo = entidades_criarModelo([](unsigned e) { chamadas.push_back("inicio:" + std::to_string(e)); });
        entidades_modelo_criarFuncao(modelo, "Pular",
                                     [](unsigned e) { chamadas.push_back("pular:" + std::to_string(e)); });
    }
    void TearDown() override { fisica_finalizar(); }
    unsigned modelo = 0;
};

TEST_F(Entidades, FirstEntityIsTwoWithItsBodyAndStartFunction) {
    unsigned e = entidades_criarEntidade(modelo, 100, 200);
    // The first entity handle is 2, and handle 1 is refused as "Entidade invalida" in a later
    // test.
    EXPECT_EQ(e, 2u);
    EXPECT_EQ(fisica_existeCorpo(2), 'S');
    EXPECT_EQ(
        engine_propriedade_pegarValor(ENGINE_MODULO_FISICA, FISICA_MODELO_CORPO, FISICA_CORPO_X, 2, nullptr),
        100);
    EXPECT_EQ(
        engine_propriedade_pegarValor(ENGINE_MODULO_FISICA, FISICA_MODELO_CORPO, FISICA_CORPO_Y, 2, nullptr),
        200);
    EXPECT_EQ(chamadas, std::vector<std::string>{"inicio:2"});
    // modelo + 1 was never created, so no entity is made.
    EXPECT_EQ(entidades_criarEntidade(modelo + 1, 0, 0), 0u) << "unknown model";
}

TEST_F(Entidades, FunctionsAreCalledByNameInAnyLetterCase) {
    unsigned e = entidades_criarEntidade(modelo, 0, 0);
    chamadas.clear();
    // Only letter case may differ. A prefix such as "pula" is refused in the next test.
    for (const char* nome : {"pular", "PULAR", "Pular"})
        EXPECT_EQ(entidades_entidade_chamarFuncao(e, nome), nullptr) << nome;
    EXPECT_EQ(chamadas, (std::vector<std::string>{"pular:2", "pular:2", "pular:2"}));
}

TEST_F(Entidades, BadCallsGiveTheirTextsAndCallNothing) {
    unsigned e = entidades_criarEntidade(modelo, 0, 0);
    chamadas.clear();
    struct Caso {
        unsigned entidade;
        const char* nome;
        const char* erro;
    } casos[] = {
        {0, "pular", "Entidade invalida"},     {1, "pular", "Entidade invalida"},
        {e + 1, "pular", "Entidade invalida"}, {e, "correr", "Funcao invalida"},
        {e, "pula", "Funcao invalida"},
    };
    // Every case fails before any function runs, so chamadas must stay empty.
    for (const Caso& c : casos)
        EXPECT_STREQ(entidades_entidade_chamarFuncao(c.entidade, c.nome), c.erro)
            << c.entidade << " " << c.nome;
    EXPECT_TRUE(chamadas.empty());
    EXPECT_STREQ(entidades_modelo_criarFuncao(modelo + 5, "x", nullptr), "Modelo invalido");
}

TEST_F(Entidades, ModelWithoutStartFunctionStillMakesEntityAndBody) {
    unsigned vazio = entidades_criarModelo(nullptr);
    unsigned e = entidades_criarEntidade(vazio, 5, 5);
    EXPECT_EQ(e, 2u);
    EXPECT_EQ(fisica_existeCorpo(e), 'S');
}

TEST_F(Entidades, DestroyedHandleIsReusedWithAFreshBody) {
    unsigned a = entidades_criarEntidade(modelo, 0, 0);
    unsigned b = entidades_criarEntidade(modelo, 0, 0);
    unsigned c = entidades_criarEntidade(modelo, 0, 0);
    ASSERT_EQ(b, 3u);
    // Destroying returns 0 and removes the body. The handle is then refused until creation reuses
    // it with a new body at the new coordinates.
    EXPECT_EQ(entidades_destruirEntidade(b), 0u);
    EXPECT_EQ(fisica_existeCorpo(b), 'N');
    EXPECT_STREQ(entidades_entidade_chamarFuncao(b, "pular"), "Entidade invalida");
    EXPECT_EQ(entidades_criarEntidade(modelo, 70, 0), 3u);
    EXPECT_EQ(fisica_existeCorpo(3), 'S');
    EXPECT_EQ(
        engine_propriedade_pegarValor(ENGINE_MODULO_FISICA, FISICA_MODELO_CORPO, FISICA_CORPO_X, 3, nullptr),
        70);
    EXPECT_EQ(entidades_entidade_chamarFuncao(3, "pular"), nullptr);
    (void)a;
    (void)c;
}

TEST_F(Entidades, WalkingEntitiesGoesUpTheLiveHandlesAcrossGaps) {
    auto percorrer = [] {
        std::vector<unsigned> vistas;
        // 0 starts the walk and 0 ends it. Each call returns the next live handle above the one
        // given and skips destroyed handles.
        for (unsigned e = entidades_pegarProximaEntidade(0); e; e = entidades_pegarProximaEntidade(e))
            vistas.push_back(e);
        return vistas;
    };
    EXPECT_EQ(percorrer(), std::vector<unsigned>{});
    for (int i = 0; i < 4; i++)
        entidades_criarEntidade(modelo, 0, 0);
    entidades_destruirEntidade(2);
    entidades_destruirEntidade(4);
    EXPECT_EQ(percorrer(), (std::vector<unsigned>{3, 5}));
    EXPECT_EQ(entidades_pegarProximaEntidade(5), 0u);
    // ~0u is the largest handle, so no handle lies above it.
    EXPECT_EQ(entidades_pegarProximaEntidade(~0u), 0u);
    entidades_criarEntidade(modelo, 0, 0); // takes 2, freed first
    EXPECT_EQ(percorrer(), (std::vector<unsigned>{2, 3, 5}));
}

// Each allocation in turn is the one refused (with every one after it) until the call gets through: a
// refused call says so and leaves nothing behind, so the next one gets what the refused one would have.
TEST_F(Entidades, WithoutMemoryEachCallDoesItsWholeJobOrNothing) {
    unsigned e = entidades_criarEntidade(modelo, 0, 0);
    unsigned novo = 0;
    // n is how many allocations succeed before the rest are refused. It grows until the call gets
    // through and is capped at 50, so a call that never succeeds fails the test instead of
    // looping.
    for (unsigned long n = 0; !novo; n++) {
        ASSERT_LT(n, 50u);
        alocacao_falharDepoisDe(n);
        novo = entidades_criarModelo(nullptr);
        alocacao_restaurar();
    }
    // Refused attempts must not use up a model number, so the model made is the one right after
    // modelo.
    EXPECT_EQ(novo, modelo + 1);

    for (unsigned long n = 0;; n++) {
        ASSERT_LT(n, 50u);
        alocacao_falharDepoisDe(n);
        const char* erro = entidades_modelo_criarFuncao(
            modelo, "Correr", [](unsigned e) { chamadas.push_back("correr:" + std::to_string(e)); });
        alocacao_restaurar();
        if (!erro) break;
        EXPECT_STREQ(erro, "Memoria insuficiente");
        // After each refusal, the function must not be callable under any letter case.
        EXPECT_STREQ(entidades_entidade_chamarFuncao(e, "correr"), "Funcao invalida");
    }
    EXPECT_EQ(entidades_entidade_chamarFuncao(e, "correr"), nullptr);

    // The entity's own record refused: no body, no start function, and the handle stays free.
    chamadas.clear();
    alocacao_falharDepoisDe(0);
    unsigned recusada = entidades_criarEntidade(modelo, 0, 0);
    alocacao_restaurar();
    EXPECT_EQ(recusada, 0u);
    EXPECT_TRUE(chamadas.empty());
    EXPECT_EQ(fisica_existeCorpo(e + 1), 'N');
    // The refused creation used no handle, so the next successful one gets e + 1.
    EXPECT_EQ(entidades_criarEntidade(modelo, 0, 0), e + 1);
}

const char* semConteudo() {
    return nullptr;
}

TEST(EntidadesSemCorpo, AnEntityWhoseBodyCannotBeMadeIsNotMade) {
    chamadas.clear();
    iniciarAbaixo();
    entidades_mudarRegistro(semConteudo);
    ASSERT_EQ(entidades_iniciar('N'), nullptr);
    unsigned m = entidades_criarModelo([](unsigned e) { chamadas.push_back("inicio:" + std::to_string(e)); });
    engine_mudarIniciado(ENGINE_MODULO_FISICA, 'N'); // the physics module refuses every body
    // Creation fails without running the start function. Once physics counts as started again,
    // creation succeeds with handle 2, so the failed attempt used no handle.
    EXPECT_EQ(entidades_criarEntidade(m, 0, 0), 0u);
    EXPECT_TRUE(chamadas.empty());
    engine_mudarIniciado(ENGINE_MODULO_FISICA, 'S');
    EXPECT_EQ(entidades_criarEntidade(m, 0, 0), 2u);
    EXPECT_EQ(chamadas, std::vector<std::string>{"inicio:2"});
    fisica_finalizar();
}

// Start reports success only when the module then works, whichever allocation was refused.
TEST(EntidadesSemMemoria, StartSucceedsOnlyWhenTheModuleWorks) {
    // Each attempt starts from freshly started lower modules and finishes physics before the next,
    // with the same cap of 50 attempts.
    for (unsigned long n = 0;; n++) {
        ASSERT_LT(n, 50u);
        iniciarAbaixo();
        entidades_mudarRegistro(semConteudo);
        alocacao_falharDepoisDe(n);
        const char* erro = entidades_iniciar('N');
        alocacao_restaurar();
        if (!erro) break;
        fisica_finalizar();
    }
    EXPECT_NE(entidades_criarModelo(nullptr), 0u);
    fisica_finalizar();
}

} // namespace
