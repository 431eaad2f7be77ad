// A destroyed entity's handle goes to the next entity made. Nothing in the old one's name may reach the
// new one: its timed events, input and collision subscriptions, and what drove or read its body.
#include "motor/engine.h"
#include "motor/entidades.h"
#include "motor/entrada.h"
#include "motor/fisica.h"
#include "motor/tempo.h"

#include <SFML/Window/Event.hpp>
#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

std::vector<std::string> chamadas; // "<function>:<entity>"

const unsigned CHAO = 60, CAIXA = 61; // bodies of no entity

long ler(unsigned propriedade, unsigned corpo) {
    return engine_propriedade_pegarValor(ENGINE_MODULO_FISICA, FISICA_MODELO_CORPO, propriedade, corpo,
                                         nullptr);
}

const char* escrever(unsigned propriedade, unsigned corpo, long valor) {
    return engine_propriedade_mudarValor(ENGINE_MODULO_FISICA, FISICA_MODELO_CORPO, propriedade, corpo,
                                         valor);
}

// A w x h rectangle (tenths of a pixel) centred on a body at (0, y).
void caixa(unsigned corpo, long y, int w, int h, bool dinamico) {
    ASSERT_EQ(fisica_criarCorpo(corpo, 0, y), corpo);
    ASSERT_EQ(fisica_anexarFigura(corpo, fisica_criarRetangulo(w, h), -w / 2, -h / 2), nullptr);
    if (dinamico) {
        ASSERT_EQ(escrever(FISICA_CORPO_DINAMICO, corpo, 'S'), nullptr);
    }
}

class Destruir : public ::testing::Test {
  protected:
    void SetUp() override {
        chamadas.clear();
        engine_iniciar(true);
        ASSERT_EQ(tempo_iniciar('N', 1000), 1);
        ASSERT_EQ(fisica_iniciar('N', 1000), 1);
        ASSERT_EQ(entrada_iniciar('N', nullptr), 1);
        entidades_mudarRegistro([]() -> const char* { return nullptr; }); // no game content
        ASSERT_EQ(entidades_iniciar('N'), nullptr);
        modelo = entidades_criarModelo(nullptr);
        entidades_modelo_criarFuncao(modelo, "a",
                                     [](unsigned e) { chamadas.push_back("a:" + std::to_string(e)); });
    }
    void TearDown() override { fisica_finalizar(); }
    unsigned modelo = 0;
};

TEST_F(Destruir, NothingInADestroyedEntitysNameReachesTheNextOneGivenItsHandle) {
    unsigned velha = entidades_criarEntidade(modelo, 1000, 0);
    ASSERT_NE(velha, 0u);
    // Everything that can act in an entity's name or on its body.
    ASSERT_NE(tempo_criarEvento(velha, "a", 50), 0u);
    ASSERT_NE(entrada_criarEventoPressionar(velha, "a"), 0u);
    ASSERT_NE(entrada_criarEventoFechar(velha, "a"), 0u);
    caixa(CHAO, 2000, 4000, 100, false);
    caixa(CAIXA, 1000, 100, 100, true);
    ASSERT_EQ(fisica_tratarColisoes(velha, CHAO, "a"), nullptr);
    unsigned config = fisica_configurarCorpo();
    ASSERT_EQ(fisica_config_passarTempo(config, 100), nullptr);
    ASSERT_EQ(engine_config_mudarPropriedadeContinua(ENGINE_MODULO_FISICA, FISICA_MODELO_CORPO, config,
                                                     FISICA_CORPO_X, 9000),
              nullptr);
    ASSERT_NE(fisica_aplicarConfiguracao(config, velha), 0u);
    unsigned constante = engine_criarOperacao(4321, ENGINE_OPERACAO_CONSTANTE, 0);
    ASSERT_EQ(engine_propriedade_mudarRecurso(ENGINE_MODULO_FISICA, FISICA_MODELO_CORPO, FISICA_CORPO_Y,
                                              velha, constante),
              nullptr);
    unsigned leitura =
        engine_criarReferencia(ENGINE_MODULO_FISICA, FISICA_MODELO_CORPO, FISICA_CORPO_X, velha);
    unsigned recursos = engine_pegarQuantidadeRecursos();

    entidades_destruirEntidade(velha);
    unsigned nova = entidades_criarEntidade(modelo, 3000, 500);
    ASSERT_EQ(nova, velha) << "the next entity takes the freed handle";
    EXPECT_EQ(engine_pegarQuantidadeRecursos(), recursos - 1) << "the reference to the old body's X is gone";
    (void)leitura;

    // Time passes, keys are pressed, a close is asked for and the box lands on the floor.
    sf::Event tecla{};
    tecla.type = sf::Event::KeyPressed;
    tecla.key.code = sf::Keyboard::Space;
    entrada_adicionarEvento(tecla);
    sf::Event fechar{};
    fechar.type = sf::Event::Closed;
    entrada_adicionarEvento(fechar);
    for (int quadro = 0; quadro < 60; quadro++) {
        tempo_avancar(17);
        entrada_atualizar();
        fisica_atualizar(17);
    }
    EXPECT_EQ(chamadas, std::vector<std::string>{});
    EXPECT_EQ(ler(FISICA_CORPO_X, nova), 3000) << "the old body's configuration does not drive the new one";
    EXPECT_EQ(
        engine_propriedade_pegarGerenciada(ENGINE_MODULO_FISICA, FISICA_MODELO_CORPO, FISICA_CORPO_Y, nova),
        'N');
    EXPECT_EQ(ler(FISICA_CORPO_Y, nova), 500) << "the old body's binding does not hold the new one";
    long y = ler(FISICA_CORPO_Y, CAIXA);
    EXPECT_TRUE(y > 1500 && y < 1950) << y << ": the box fell onto the floor, so the collision happened";
}

} // namespace
