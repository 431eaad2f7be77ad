// Key presses and releases scripted in the harness reach the real game through the input module.
#include "motor/entidades.h"
#include "motor/entrada.h"
#include "motor/fisica.h"
#include "motor/tempo.h"
#include "simulacao.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

struct Visto {
    bool pressionou;
    int tecla;
    unsigned tempo;
    char espacoPreso; // Space read as held at that moment
};
std::vector<Visto> vistos;

template <bool PRESSIONOU>
void ver(unsigned) {
    vistos.push_back({PRESSIONOU, entrada_pegarElemento(), tempo_tempoAtual(),
                      entrada_pegarBotaoPressionado(0, sf::Keyboard::Space)});
}

TEST(SimulacaoEntrada, ScriptedKeysArriveInTheFrameAfterTheirTimeAndAreHeldBetween) {
    ASSERT_TRUE(simulacao_iniciar());
    // The pointer's body was made before the level's entities, none of which is number 1.
    EXPECT_EQ(fisica_existeCorpo(1), 'S');
    EXPECT_STREQ(entidades_entidade_chamarFuncao(1, "qualquer"), "Entidade invalida");

    unsigned modelo = entidades_criarModelo(nullptr);
    entidades_modelo_criarFuncao(modelo, "pressionar", ver<true>);
    entidades_modelo_criarFuncao(modelo, "soltar", ver<false>);
    unsigned ouvinte = entidades_criarEntidade(modelo, 0, 0);
    entrada_criarEventoPressionar(ouvinte, "pressionar");
    entrada_criarEventoSoltar(ouvinte, "soltar");

    vistos.clear();
    unsigned inicio = tempo_tempoAtual();
    simulacao_executar(1000, 16,
                       {simulacao_pressionar(inicio + 100, sf::Keyboard::Space),
                        simulacao_pressionar(inicio + 300, sf::Keyboard::Left),
                        simulacao_soltar(inicio + 500, sf::Keyboard::Space),
                        simulacao_soltar(inicio + 700, sf::Keyboard::Left)});
    ASSERT_EQ(vistos.size(), 4u);
    struct Esperado {
        bool pressionou;
        int tecla;
        unsigned tempo;
        char espacoPreso;
    } esperados[] = {
        {true, 57, 100, 'S'}, {true, 71, 300, 'S'}, {false, 57, 500, 'N'}, {false, 71, 700, 'N'}};
    for (size_t i = 0; i < vistos.size(); i++) {
        EXPECT_EQ(vistos[i].pressionou, esperados[i].pressionou) << i;
        EXPECT_EQ(vistos[i].tecla, esperados[i].tecla) << i;
        // The first frame that starts at or after the action's time, 16 ms long.
        EXPECT_GE(vistos[i].tempo, inicio + esperados[i].tempo) << i;
        EXPECT_LE(vistos[i].tempo, inicio + esperados[i].tempo + 32) << i;
        EXPECT_EQ(vistos[i].espacoPreso, esperados[i].espacoPreso) << i;
    }
    simulacao_finalizar();
}

} // namespace
