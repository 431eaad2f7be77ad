#include "fisica_teste.h"

#include <cstring>

namespace {

using Mundo = Fisica;

// A falling box with no damping gains 980/60 px/s per internal step, so its speed counts the steps.
class Passos : public Fisica {
  protected:
    void SetUp() override {
        Fisica::SetUp();
        caixa(3, 0, 0, 100, 100, true);
        escrever(FISICA_CORPO_DIFICULDADE_MOV, 3, 0);
    }
    double passos() { return fisica_corpo(3)->rigido->getLinearVelocity().y() / (980.0 / 60.0); }
};

// The positions read between steps run ahead of the latest step by the time left over, never behind:
// after one step (0.27 px) plus 3.3 ms and then 13.3 ms at 16.3 px/s.
TEST_F(Passos, ThreeUpdatesOfTenMillisecondsMakeOneStepInTheSecond) {
    atualizar(10);
    EXPECT_NEAR(passos(), 0, 1e-4);
    EXPECT_EQ(ler(FISICA_CORPO_Y, 3), 0);
    atualizar(10);
    EXPECT_NEAR(passos(), 1, 1e-4);
    EXPECT_EQ(ler(FISICA_CORPO_Y, 3), 3);
    atualizar(10);
    EXPECT_NEAR(passos(), 1, 1e-4);
    EXPECT_EQ(ler(FISICA_CORPO_Y, 3), 4);
    EXPECT_EQ(ler(FISICA_CORPO_VELOCIDADE_Y, 3), 163);
}

TEST_F(Passos, AnUpdateOfOneSecondMakesTenSteps) {
    atualizar(1000);
    EXPECT_NEAR(passos(), 10, 1e-3);
    // Only a remainder of less than one step is carried: the next 17 ms make one or two steps, not 50.
    atualizar(17);
    EXPECT_LE(passos(), 12 + 1e-3);
}

TEST_F(Passos, AnUpdateOfZeroStepsNothingButRefreshesProperties) {
    long y = ler(FISICA_CORPO_Y, 3); // managed from here on: cached by the engine
    engine_criarReferencia(ENGINE_MODULO_FISICA, FISICA_MODELO_CORPO, FISICA_CORPO_Y, 3);
    atualizar(0);
    EXPECT_NEAR(passos(), 0, 1e-6);
    EXPECT_EQ(ler(FISICA_CORPO_Y, 3), y);
    atualizar(17, 3);
    EXPECT_GT(ler(FISICA_CORPO_Y, 3), y) << "the engine's cached value follows the body";
}

// Boxes of several sizes dropped onto a floor and onto one another, with forces, impulses and
// rotations: every position, bit for bit.
std::vector<float> cena() {
    engine_iniciar(true);
    fisica_iniciar('N', 1000);
    fisica_criarCorpo(3, 2000, 3000);
    fisica_anexarFigura(3, fisica_criarRetangulo(6000, 100), -3000, -50);
    for (unsigned i = 0; i < 12; i++) {
        unsigned corpo = 4 + i;
        fisica_criarCorpo(corpo, 300 + 300 * (i % 6), 1000 - 250 * (i / 6));
        fisica_anexarFigura(corpo, i % 3 ? fisica_criarRetangulo(100 + 20 * i, 80) : fisica_criarCirculo(60),
                            -50, -40);
        engine_propriedade_mudarValor(ENGINE_MODULO_FISICA, FISICA_MODELO_CORPO, FISICA_CORPO_ROTACAO, corpo,
                                      100 * i);
        engine_propriedade_mudarValor(ENGINE_MODULO_FISICA, FISICA_MODELO_CORPO, FISICA_CORPO_DINAMICO, corpo,
                                      'S');
        engine_propriedade_mudarValor(ENGINE_MODULO_FISICA, FISICA_MODELO_CORPO, FISICA_CORPO_IMPULSO_X,
                                      corpo, (long)i * 7 - 40);
    }
    engine_propriedade_mudarValor(ENGINE_MODULO_FISICA, FISICA_MODELO_CORPO, FISICA_CORPO_FORCA_X, 5, 30);
    std::vector<float> v;
    for (int q = 0; q < 150; q++) {
        fisica_atualizar(q % 7 == 0 ? 33 : 15);
        for (unsigned c = 4; c < 16; c++) {
            const btTransform& t = fisica_corpo(c)->rigido->getWorldTransform();
            v.push_back(t.getOrigin().x());
            v.push_back(t.getOrigin().y());
            v.push_back(t.getRotation().z());
        }
    }
    fisica_finalizar();
    return v;
}

TEST(Determinismo, SameCallsFromAFreshStartGiveTheSamePositionsBitForBit) {
    std::vector<float> a = cena();
    std::vector<float> b = cena();
    ASSERT_EQ(a.size(), b.size());
    EXPECT_EQ(memcmp(a.data(), b.data(), a.size() * sizeof(float)), 0);
    EXPECT_NE(a[3], a[a.size() - 36]) << "the scene moves";
}

TEST_F(Mundo, LoggingTracesEveryUpdateAndBody) {
    fisica_finalizar();
    engine_iniciar(true);
    testing::internal::CaptureStderr();
    fisica_iniciar('S', 1000);
    fisica_criarCorpo(3, 0, 0);
    fisica_criarCorpo(3, 0, 0);
    fisica_criarCorpo(0, 0, 0);
    fisica_atualizar(16);
    std::string log = testing::internal::GetCapturedStderr();
    for (const char* linha :
         {"F\xCDSICA - Iniciando m\xF3"
          "dulo de f\xEDsica\n",
          "F\xCDSICA - Corpo j\xE1 existe para entidade; Valor: 3\n",
          "F\xCDSICA - Falha ao criar corpo para entidade; Valor: 0\nF\xCDSICA - Posicao invalida\n",
          "F\xCDSICA - Atualizando m\xF3"
          "dulo de f\xEDsica com tempo atual; Valor: 16\n",
          "F\xCDSICA - Ajustando corpo; Valor: 3\nF\xCDSICA - Corpo ajustado; Valor: 3\n"})
        EXPECT_NE(log.find(linha), std::string::npos) << linha;
}

} // namespace
