// Each allocation in turn is the one refused (with every one after it) until the call gets through: a
// refused call says so and leaves nothing behind.
#include "falhas/alocacao.h"
#include "fisica_teste.h"

namespace {

using SemMemoria = Fisica;

TEST_F(SemMemoria, EachCallDoesItsWholeJobOrNothing) {
    // A body: only its record can be refused here, since Bullet's own constructors do not survive a
    // refusal of their inner allocations.
    alocacao_falharDepoisDe(0);
    unsigned recusado = fisica_criarCorpo(3, 1000, 0);
    alocacao_restaurar();
    EXPECT_EQ(recusado, 0u);
    EXPECT_EQ(fisica_existeCorpo(3), 'N');
    ASSERT_EQ(fisica_criarCorpo(3, 1000, 0), 3u);

    unsigned tratadores = fisica_corpo(3)->tratadores;
    for (unsigned long n = 0;; n++) {
        ASSERT_LT(n, 50u);
        alocacao_falharDepoisDe(n);
        const char* erro = fisica_tratarColisoes(gravador, 3, "a");
        alocacao_restaurar();
        if (!erro) break;
        EXPECT_STREQ(erro, "Erro ao tratar colisoes");
        EXPECT_EQ(engine_vetorPonteiro_pegarTamanho(ENGINE_MODULO_FISICA, tratadores), 0u);
    }
    EXPECT_EQ(engine_vetorPonteiro_pegarTamanho(ENGINE_MODULO_FISICA, tratadores), 1u);

    // An application the body could not list would run on with no way to cancel it through the body.
    unsigned config = fisica_configurarCorpo();
    ASSERT_EQ(fisica_config_passarTempo(config, 100), nullptr);
    ASSERT_EQ(engine_config_mudarPropriedadeContinua(ENGINE_MODULO_FISICA, FISICA_MODELO_CORPO, config,
                                                     FISICA_CORPO_X, 5000),
              nullptr);
    for (unsigned long n = 0;; n++) {
        ASSERT_LT(n, 50u);
        alocacao_falharDepoisDe(n);
        unsigned aplicada = fisica_aplicarConfiguracao(config, 3);
        alocacao_restaurar();
        if (aplicada) {
            EXPECT_EQ(fisica_cancelarConfiguracao(aplicada), nullptr);
            break;
        }
    }
    atualizar(50, 3);
    EXPECT_EQ(ler(FISICA_CORPO_X, 3), 1000) << "no application was left running";

    // A refused cancellation still says why when there is no room to compose its text.
    alocacao_falharDepoisDe(0);
    const char* erro = fisica_cancelarConfiguracao(999);
    alocacao_restaurar();
    EXPECT_NE(erro, nullptr);
}

} // namespace
