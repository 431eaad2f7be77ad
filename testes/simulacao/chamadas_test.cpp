// Names of entity functions: the content calls, schedules (timed events) and subscribes (collisions,
// keys) functions by name, and the entities module finds a name only among those the receiving entity's
// model registered, in any letter case. A name no model registered is not an error anywhere: the call
// simply does nothing. These tests hold every name the content can call against what it registers.
#include "conteudo/conteudo.h"
#include "motor/dados.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <set>
#include <string>
#include <utility>

namespace {

// As the entities module's name index keys a function.
std::string chave(const char* nome) {
    char* minusculo = dados_texto_paraMinusculo(nome);
    std::string texto = minusculo ? minusculo : "";
    free(minusculo);
    return texto;
}

std::set<std::pair<unsigned, std::string>> registradas() {
    std::set<std::pair<unsigned, std::string>> funcoes;
    for (unsigned i = 0; i < CONTEUDO_QUANTIDADE_FUNCOES; i++)
        funcoes.insert({CONTEUDO_FUNCOES[i].modelo, chave(CONTEUDO_FUNCOES[i].nome)});
    return funcoes;
}

TEST(ChamadasPorNome, EveryNameTheContentCallsIsRegisteredByEachModelThatReceivesIt) {
    auto funcoes = registradas();
    for (unsigned i = 0; i < CONTEUDO_QUANTIDADE_CHAMADAS; i++) {
        const _conteudo_chamada& c = CONTEUDO_CHAMADAS[i];
        ASSERT_NE(c.nome, nullptr) << "call " << i;
        EXPECT_NE(c.modelos[0], 0u) << "call " << i << " (\"" << c.nome << "\") names no receiving model";
        for (unsigned modelo : c.modelos) {
            if (!modelo) continue;
            EXPECT_TRUE(funcoes.count({modelo, chave(c.nome)}))
                << "\"" << c.nome << "\" is called on model " << modelo << ", which does not register it";
        }
    }
}

// A second function under a name its model already has would replace the first without a word.
TEST(ChamadasPorNome, NoModelRegistersTwoFunctionsUnderOneName) {
    EXPECT_EQ(registradas().size(), CONTEUDO_QUANTIDADE_FUNCOES);
    for (unsigned i = 0; i < CONTEUDO_QUANTIDADE_FUNCOES; i++) {
        const _conteudo_funcao& f = CONTEUDO_FUNCOES[i];
        EXPECT_GE(f.modelo, unsigned{CONTEUDO_MODELO_SIMPLES}) << f.nome;
        EXPECT_LE(f.modelo, unsigned{CONTEUDO_MODELO_LEVEL_0}) << f.nome;
        EXPECT_NE(f.funcao, nullptr) << f.nome;
    }
}

} // namespace
