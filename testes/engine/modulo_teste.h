// A small test module registered with the engine: module 2, model 1, properties 1 (lazy) and 2 (eager),
// whose objects are plain numbers, with every setter call recorded.
#pragma once

#include "motor/engine.h"

#include <gtest/gtest.h>

#include <map>
#include <utility>
#include <vector>

// The engine calls these statics only through the registered pointers, so tests seed values and
// inspect calls through them directly.
struct ModuloTeste {
    // PREGUICOSA is registered with flag 'N' and ANSIOSA with 'S'; these are the numbers every
    // wrapper below passes to the engine.
    static constexpr unsigned MODULO = 2, MODELO = 1, PREGUICOSA = 1, ANSIOSA = 2;

    static std::map<std::pair<unsigned, unsigned>, long> valores; // (property, position) -> value
    static std::vector<std::pair<unsigned, long>> gravacoes;      // (position, value) per setter call
    static int leituras;                                          // getter calls

    // There is one instantiation per property, so each registered getter reads its own keys. A key
    // never seeded reads 0 because operator[] inserts a default.
    template <unsigned P>
    static long pegar(unsigned posicao) {
        leituras++;
        return valores[{P, posicao}];
    }
    // Stores the value and always returns nullptr, so this setter never refuses a write.
    template <unsigned P>
    static const char* mudar(unsigned posicao, long valor) {
        gravacoes.push_back({posicao, valor});
        valores[{P, posicao}] = valor;
        return nullptr;
    }

    // The clears must come with the engine restart. Values, calls and read counts left over from
    // an earlier test would otherwise leak into the next one's expectations.
    static void registrar() {
        valores.clear();
        gravacoes.clear();
        leituras = 0;
        engine_iniciar(true);
        engine_registrarModulo(MODULO);
        engine_registrarModelo(MODULO, MODELO);
        engine_registrarPropriedade(MODULO, MODELO, PREGUICOSA, pegar<PREGUICOSA>, mudar<PREGUICOSA>, 'N');
        engine_registrarPropriedade(MODULO, MODELO, ANSIOSA, pegar<ANSIOSA>, mudar<ANSIOSA>, 'S');
    }

    // These wrappers pin module and model, so tests pass only property and position. When mudou is
    // given, the engine receives it as its change flag.
    static long ler(unsigned propriedade, unsigned posicao, char* mudou = nullptr) {
        return engine_propriedade_pegarValor(MODULO, MODELO, propriedade, posicao, mudou);
    }
    static const char* escrever(unsigned propriedade, unsigned posicao, long valor) {
        return engine_propriedade_mudarValor(MODULO, MODELO, propriedade, posicao, valor);
    }
    static unsigned referencia(unsigned propriedade, unsigned posicao) {
        return engine_criarReferencia(MODULO, MODELO, propriedade, posicao);
    }
    static const char* vincular(unsigned propriedade, unsigned posicao, unsigned recurso) {
        return engine_propriedade_mudarRecurso(MODULO, MODELO, propriedade, posicao, recurso);
    }
};

// Gives each TEST_F a freshly started engine with the test module registered.
class EngineTeste : public ::testing::Test {
  protected:
    void SetUp() override { ModuloTeste::registrar(); }
};
