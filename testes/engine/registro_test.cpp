/*
 * Tests the engine's registry through the test module. A position with no reference or resource
 * passes straight through to getter and setter, and unknown module, model or property numbers are
 * refused with fixed texts. Registration errors come back as strings the caller frees, and
 * engine_iniciar resets everything but the engine's own module. The remaining tests cover managed
 * positions: bindings to the position's own reference, eager pushes against lazy recomputation on
 * read, the change flag, rewriting an unchanged base, invalidation from the module side, removing
 * a position, and the write observer.
 */
#include "modulo_teste.h"

#include <cstdlib>
#include <string>
#include <vector>

namespace {

using T = ModuloTeste;
using Registro = EngineTeste;

// Building a std::string from a null pointer is undefined. Mapping null to "<null>" makes a
// missing error fail the comparison readably.
std::string texto(const char* t) {
    return t ? t : "<null>";
}

// Position 4 has no reference or resource, so the engine keeps nothing for it. Every read calls
// the getter, the flag stays untouched, and the write goes to the setter.
TEST_F(Registro, UnmanagedValuesPassStraightThrough) {
    T::valores[{T::PREGUICOSA, 4}] = 42;
    char mudou = 'N';
    EXPECT_EQ(T::ler(T::PREGUICOSA, 4, &mudou), 42);
    EXPECT_EQ(T::ler(T::PREGUICOSA, 4), 42);
    EXPECT_EQ(T::leituras, 2); // the getter every time
    EXPECT_EQ(mudou, 'N');
    EXPECT_TRUE(T::gravacoes.empty());
    EXPECT_EQ(T::escrever(T::PREGUICOSA, 4, 7), nullptr);
    EXPECT_EQ(T::valores[(std::pair<unsigned, unsigned>{T::PREGUICOSA, 4})], 7);
}

// Modules 0, 5 and 99 are unknown. Module 1 is accepted as a module but has no model 1, and
// property 3 is unknown because the test module registers only 1 and 2.
TEST_F(Registro, UnknownModuleModelOrPropertyIsRefused) {
    struct Caso {
        unsigned modulo, modelo, propriedade;
        const char* erro;
    } casos[] = {{0, 1, 1, "Modulo invalido"},      {5, 1, 1, "Modulo invalido"},
                 {99, 1, 1, "Modulo invalido"},     {2, 0, 1, "Modelo invalido"},
                 {2, 2, 1, "Modelo invalido"},      {2, 1, 0, "Propriedade invalida"},
                 {2, 1, 3, "Propriedade invalida"}, {1, 1, 1, "Modelo invalido"}};
    for (const Caso& c : casos) {
        EXPECT_EQ(engine_propriedade_pegarValor(c.modulo, c.modelo, c.propriedade, 1, nullptr), 0);
        EXPECT_STREQ(engine_propriedade_mudarValor(c.modulo, c.modelo, c.propriedade, 1, 5), c.erro);
        EXPECT_STREQ(engine_propriedade_invalidar(c.modulo, c.modelo, c.propriedade, 1), c.erro);
        EXPECT_STREQ(engine_propriedade_removerPosicao(c.modulo, c.modelo, c.propriedade, 1), c.erro);
        EXPECT_STREQ(engine_propriedade_mudarRecurso(c.modulo, c.modelo, c.propriedade, 1, 0), c.erro);
        EXPECT_EQ(engine_criarReferencia(c.modulo, c.modelo, c.propriedade, 1), 0u);
    }
    // No refused call reaches the test module's getter or setter.
    EXPECT_EQ(T::leituras, 0);
    EXPECT_TRUE(T::gravacoes.empty());
}

// Model 3 gets properties 3 and 1 only. Property 2 between them reads 0 even though valores holds
// 22, so registering 3 first shifted nothing.
TEST_F(Registro, RegistrationLeavesGapsAndRefusesTakenNumbers) {
    engine_registrarModelo(T::MODULO, 3);
    engine_registrarPropriedade(T::MODULO, 3, 3, T::pegar<3>, T::mudar<3>, 'N');
    engine_registrarPropriedade(T::MODULO, 3, 1, T::pegar<1>, T::mudar<1>, 'N');
    T::valores[{3, 1}] = 33;
    T::valores[{1, 1}] = 11;
    T::valores[{2, 1}] = 22;
    EXPECT_EQ(engine_propriedade_pegarValor(T::MODULO, 3, 2, 1, nullptr), 0);
    EXPECT_EQ(engine_propriedade_pegarValor(T::MODULO, 3, 3, 1, nullptr), 33);
    // A second registration of a taken number is an error and moves nothing: every value keeps
    // answering under its own number (a push-up would make 3 answer as 4, and 1 as the newcomer).
    struct Caso {
        const char* (*registrar)();
        const char* erro;
    } casos[] = {
        {[] { return engine_registrarModulo(T::MODULO); }, "Erro ao registrar modulo: Posicao ocupada"},
        {[] { return engine_registrarModulo(ENGINE_MODULO_ENGINE); },
         "Erro ao registrar modulo: Posicao ocupada"},
        {[] { return engine_registrarModelo(T::MODULO, 3); }, "Erro ao registrar modelo: Posicao ocupada"},
        {[] { return engine_registrarPropriedade(T::MODULO, 3, 1, T::pegar<2>, T::mudar<2>, 'N'); },
         "Erro ao registrar propriedade: Posicao ocupada"},
    };
    for (const Caso& c : casos) {
        // Each error is a heap string the caller owns, so it is freed after the comparison. If a
        // registration wrongly succeeds, free(nullptr) does nothing.
        char* erro = const_cast<char*>(c.registrar());
        EXPECT_EQ(texto(erro), c.erro);
        free(erro);
    }
    EXPECT_EQ(engine_propriedade_pegarValor(T::MODULO, 3, 1, 1, nullptr), 11);
    EXPECT_EQ(engine_propriedade_pegarValor(T::MODULO, 3, 2, 1, nullptr), 0);
    EXPECT_EQ(engine_propriedade_pegarValor(T::MODULO, 3, 3, 1, nullptr), 33);
    EXPECT_EQ(T::ler(T::PREGUICOSA, 1), T::valores[(std::pair<unsigned, unsigned>{T::PREGUICOSA, 1})]);
    // The engine's own module survived the refused re-registration, so creating a pointer vector
    // there still gives a nonzero handle.
    EXPECT_NE(engine_criarVetorPonteiro(ENGINE_MODULO_ENGINE), 0u);
}

// Number 0 at each level returns an owned error string. An unknown module or model, or a null
// getter or setter, is skipped silently with nullptr, and the writes to properties 5 and 6 confirm
// nothing was registered.
TEST_F(Registro, RegistrationErrorsAndSilentRefusals) {
    char* erro = const_cast<char*>(engine_registrarModulo(0));
    EXPECT_EQ(texto(erro), "Erro ao registrar modulo: Posicao invalida");
    free(erro);
    erro = const_cast<char*>(engine_registrarModelo(T::MODULO, 0));
    EXPECT_EQ(texto(erro), "Erro ao registrar modelo: Posicao invalida");
    free(erro);
    erro = const_cast<char*>(
        engine_registrarPropriedade(T::MODULO, T::MODELO, 0, T::pegar<1>, T::mudar<1>, 'N'));
    EXPECT_EQ(texto(erro), "Erro ao registrar propriedade: Posicao invalida");
    free(erro);
    // Unknown module or model, or a missing accessor: nothing registered, and no error.
    EXPECT_EQ(engine_registrarModelo(50, 1), nullptr);
    EXPECT_EQ(engine_registrarPropriedade(50, 1, 1, T::pegar<1>, T::mudar<1>, 'N'), nullptr);
    EXPECT_EQ(engine_registrarPropriedade(T::MODULO, 9, 1, T::pegar<1>, T::mudar<1>, 'N'), nullptr);
    EXPECT_EQ(engine_registrarPropriedade(T::MODULO, T::MODELO, 5, nullptr, T::mudar<1>, 'N'), nullptr);
    EXPECT_EQ(engine_registrarPropriedade(T::MODULO, T::MODELO, 6, T::pegar<1>, nullptr, 'N'), nullptr);
    EXPECT_STREQ(T::escrever(5, 1, 1), "Propriedade invalida");
    EXPECT_STREQ(T::escrever(6, 1, 1), "Propriedade invalida");
}

// The reference exists before the restart. Afterwards the test module is gone and the handle is
// unknown, while the engine's own module still answers.
TEST_F(Registro, EngineStartResetsEverythingButItsOwnModule) {
    unsigned r = T::referencia(T::PREGUICOSA, 1);
    ASSERT_NE(r, 0u);
    engine_iniciar(true);
    EXPECT_STREQ(T::escrever(T::PREGUICOSA, 1, 1), "Modulo invalido");
    EXPECT_STREQ(engine_destruirRecurso(r), "Recurso invalido");
    EXPECT_NE(engine_criarVetorPonteiro(ENGINE_MODULO_ENGINE), 0u);
}

// Position 1 is bound to three times its own reference. Writing 500 sets the base the reference
// reads, so the read gives 1500 instead of feeding 1500 back in. Writing 600 then gives 1800, not
// 4500.
TEST_F(Registro, SelfScaledValueMultipliesTheWrittenBase) {
    unsigned tres = engine_criarOperacao(3, ENGINE_OPERACAO_CONSTANTE, 0);
    unsigned vezes =
        engine_criarOperacao(T::referencia(T::PREGUICOSA, 1), ENGINE_OPERACAO_MULTIPLICACAO, tres);
    ASSERT_EQ(T::vincular(T::PREGUICOSA, 1, vezes), nullptr);
    T::escrever(T::PREGUICOSA, 1, 500);
    EXPECT_EQ(T::ler(T::PREGUICOSA, 1), 1500);
    T::escrever(T::PREGUICOSA, 1, 600);
    EXPECT_EQ(T::ler(T::PREGUICOSA, 1), 1800);
    EXPECT_EQ(T::valores[(std::pair<unsigned, unsigned>{T::PREGUICOSA, 1})], 1800); // pushed on read
}

// The same binding on the eager property pushes 1500 to the setter on the write itself. The next
// write pushes 1800, so the push is not taken as a new base.
TEST_F(Registro, EagerSelfScaledValueSettlesWithoutLooping) {
    unsigned tres = engine_criarOperacao(3, ENGINE_OPERACAO_CONSTANTE, 0);
    unsigned vezes = engine_criarOperacao(T::referencia(T::ANSIOSA, 1), ENGINE_OPERACAO_MULTIPLICACAO, tres);
    T::vincular(T::ANSIOSA, 1, vezes);
    T::escrever(T::ANSIOSA, 1, 500);
    EXPECT_EQ(T::valores[(std::pair<unsigned, unsigned>{T::ANSIOSA, 1})], 1500);
    EXPECT_EQ(T::ler(T::ANSIOSA, 1), 1500);
    T::escrever(T::ANSIOSA, 1, 600);
    EXPECT_EQ(T::valores[(std::pair<unsigned, unsigned>{T::ANSIOSA, 1})], 1800);
}

// Both positions add 5 to position 1; one is eager and one is lazy. Position 3 is read once first
// so it holds a computed value before counting starts. Writing 10 makes one setter call, 15 to
// eager position 2, and lazy position 3 gets its 15 only when read.
TEST_F(Registro, EagerWritePushesAtOnceLazyOnlyOnRead) {
    unsigned cinco = engine_criarOperacao(5, ENGINE_OPERACAO_CONSTANTE, 0);
    unsigned maisCincoA = engine_criarOperacao(T::referencia(T::PREGUICOSA, 1), ENGINE_OPERACAO_SOMA, cinco);
    unsigned maisCincoB = engine_criarOperacao(T::referencia(T::PREGUICOSA, 1), ENGINE_OPERACAO_SOMA, cinco);
    T::vincular(T::ANSIOSA, 2, maisCincoA);    // eager
    T::vincular(T::PREGUICOSA, 3, maisCincoB); // lazy
    T::ler(T::PREGUICOSA, 3);
    T::gravacoes.clear();

    T::escrever(T::PREGUICOSA, 1, 10);
    ASSERT_EQ(T::gravacoes.size(), 1u);
    EXPECT_EQ(T::gravacoes[0], (std::pair<unsigned, long>{2, 15}));
    char mudou = 'N';
    EXPECT_EQ(T::ler(T::PREGUICOSA, 3, &mudou), 15);
    EXPECT_EQ(mudou, 'S');
    EXPECT_EQ(T::gravacoes.back(), (std::pair<unsigned, long>{3, 15}));
    // Valid now: the flag stays as the caller set it and nothing is pushed again.
    mudou = 'N';
    T::gravacoes.clear();
    EXPECT_EQ(T::ler(T::PREGUICOSA, 3, &mudou), 15);
    EXPECT_EQ(mudou, 'N');
    EXPECT_TRUE(T::gravacoes.empty());
}

// The getter would now return 100, but writing 4 matches the base the engine kept. Nothing is
// invalidated, so dobro still reads 8 and the flag stays 'N'.
TEST_F(Registro, WritingTheSameBaseInvalidatesNothing) {
    T::valores[{T::PREGUICOSA, 1}] = 4;
    unsigned ref = T::referencia(T::PREGUICOSA, 1);
    unsigned dobro = engine_criarOperacao(ref, ENGINE_OPERACAO_SOMA, ref);
    T::vincular(T::PREGUICOSA, 2, dobro);
    EXPECT_EQ(T::ler(T::PREGUICOSA, 2), 8);
    T::valores[{T::PREGUICOSA, 1}] = 100; // changed behind the engine's back
    EXPECT_EQ(T::escrever(T::PREGUICOSA, 1, 4), nullptr);
    char mudou = 'N';
    EXPECT_EQ(T::ler(T::PREGUICOSA, 2, &mudou), 8);
    EXPECT_EQ(mudou, 'N');
}

// The bound constant overrides the written 99. Binding resource 0 unbinds the position, and reads
// then go to the getter and see the module's 31.
TEST_F(Registro, BoundValueIgnoresWritesUntilUnbound) {
    unsigned sete = engine_criarOperacao(7, ENGINE_OPERACAO_CONSTANTE, 0);
    T::vincular(T::PREGUICOSA, 1, sete);
    EXPECT_EQ(T::ler(T::PREGUICOSA, 1), 7);
    T::escrever(T::PREGUICOSA, 1, 99);
    EXPECT_EQ(T::ler(T::PREGUICOSA, 1), 7);
    T::valores[{T::PREGUICOSA, 1}] = 31; // the module's current value
    T::vincular(T::PREGUICOSA, 1, 0);
    EXPECT_EQ(T::ler(T::PREGUICOSA, 1), 31);
}

// The module changes position 1 itself and reports it with invalidar, and the eager dependant gets
// 21 + 21 = 42 at once. Position 9, never managed, and position 0 are refused.
TEST_F(Registro, ModuleSideChangeRefreshesBaseAndDependants) {
    unsigned ref = T::referencia(T::PREGUICOSA, 1);
    unsigned dobro = engine_criarOperacao(ref, ENGINE_OPERACAO_SOMA, ref);
    T::vincular(T::ANSIOSA, 1, dobro);
    T::valores[{T::PREGUICOSA, 1}] = 21;
    EXPECT_EQ(engine_propriedade_invalidar(T::MODULO, T::MODELO, T::PREGUICOSA, 1), nullptr);
    EXPECT_EQ(T::valores[(std::pair<unsigned, unsigned>{T::ANSIOSA, 1})], 42);
    EXPECT_STREQ(engine_propriedade_invalidar(T::MODULO, T::MODELO, T::PREGUICOSA, 9), "Posicao invalida");
    EXPECT_STREQ(engine_propriedade_invalidar(T::MODULO, T::MODELO, T::PREGUICOSA, 0), "Posicao invalida");
}

// Removal destroys the reference made to the position, so that handle becomes unknown, and a
// second removal finds nothing.
TEST_F(Registro, RemovingAPositionDestroysItsReferencesAndUnmanagesIt) {
    unsigned ref = T::referencia(T::PREGUICOSA, 1);
    EXPECT_EQ(engine_propriedade_removerPosicao(T::MODULO, T::MODELO, T::PREGUICOSA, 1), nullptr);
    EXPECT_STREQ(engine_destruirRecurso(ref), "Recurso invalido");
    EXPECT_STREQ(engine_propriedade_removerPosicao(T::MODULO, T::MODELO, T::PREGUICOSA, 1),
                 "Posicao invalida");
    T::leituras = 0;
    T::ler(T::PREGUICOSA, 1);
    T::ler(T::PREGUICOSA, 1);
    EXPECT_EQ(T::leituras, 2); // unmanaged again: the getter every time
}

// The write observer hears exactly the setter calls, with where they went: plain writes, eager pushes
// and lazy recomputations alike, and nothing for writes the engine refuses or keeps to itself.
std::vector<std::vector<long>> observadas;
// Stores each notification as module, model, property, position and value, for comparison with the
// expected rows.
void observar(unsigned modulo, unsigned modelo, unsigned propriedade, unsigned posicao, long valor) {
    observadas.push_back({long(modulo), long(modelo), long(propriedade), long(posicao), valor});
}

// Eager position 2 and lazy position 3 each read position 1 + 5. Position 3 is read once so the
// counting below starts from a settled state.
TEST_F(Registro, TheWriteObserverHearsEverySetterCallAndIsForgottenAtStart) {
    observadas.clear();
    engine_mudarObservador(observar);
    unsigned cinco = engine_criarOperacao(5, ENGINE_OPERACAO_CONSTANTE, 0);
    T::vincular(T::ANSIOSA, 2,
                engine_criarOperacao(T::referencia(T::PREGUICOSA, 1), ENGINE_OPERACAO_SOMA, cinco));
    T::vincular(T::PREGUICOSA, 3,
                engine_criarOperacao(T::referencia(T::PREGUICOSA, 1), ENGINE_OPERACAO_SOMA, cinco));
    T::ler(T::PREGUICOSA, 3);
    T::gravacoes.clear();
    observadas.clear();

    T::escrever(T::PREGUICOSA, 4, 7);  // unmanaged: straight to the setter
    T::escrever(T::PREGUICOSA, 1, 10); // managed base: position 2 pushed at once, 3 on its read
    T::ler(T::PREGUICOSA, 3);
    T::escrever(T::PREGUICOSA, 1, 10); // the same base: no setter runs
    T::escrever(T::PREGUICOSA, 5, 0);  // a value equal to the getter's is still handed over
    EXPECT_STREQ(engine_propriedade_mudarValor(T::MODULO, T::MODELO, 9, 1, 1), "Propriedade invalida");
    using L = std::vector<long>;
    const long M = T::MODULO, N = T::MODELO;
    EXPECT_EQ(observadas, (std::vector<L>{{M, N, T::PREGUICOSA, 4, 7},
                                          {M, N, T::ANSIOSA, 2, 15},
                                          {M, N, T::PREGUICOSA, 3, 15},
                                          {M, N, T::PREGUICOSA, 5, 0}}));
    // Observer and setter calls must match one to one, in the same order.
    ASSERT_EQ(T::gravacoes.size(), observadas.size());
    for (size_t i = 0; i < observadas.size(); i++)
        EXPECT_EQ(T::gravacoes[i], (std::pair<unsigned, long>{unsigned(observadas[i][3]), observadas[i][4]}));

    // A configuration's writes go through the same path.
    unsigned config = engine_criarConfig(T::MODULO, T::MODELO);
    engine_config_mudarPropriedadeDiscreta(T::MODULO, T::MODELO, config, T::PREGUICOSA, 42);
    engine_config_passarTempo(T::MODULO, T::MODELO, config, 10);
    ASSERT_NE(engine_config_aplicar(T::MODULO, T::MODELO, config, 6, 0), 0u);
    observadas.clear();
    engine_config_configurar(T::MODULO, T::MODELO, 20, 20);
    EXPECT_EQ(observadas, (std::vector<L>{{M, N, T::PREGUICOSA, 6, 42}}));

    // A null observer silences notifications while the setter still runs. Setting it again before
    // registrar shows the restart drops it, and the single recorded call is the write of 9.
    engine_mudarObservador(nullptr);
    observadas.clear();
    T::escrever(T::PREGUICOSA, 4, 8);
    EXPECT_TRUE(observadas.empty());
    engine_mudarObservador(observar);
    T::registrar(); // a new start forgets it
    T::escrever(T::PREGUICOSA, 4, 9);
    EXPECT_TRUE(observadas.empty());
    EXPECT_EQ(T::gravacoes.size(), 1u);
}

} // namespace
