// A destroyed figure hands its handle to the next figure created: nothing that acted on the old one may
// act on the new one.
#include "fisica_teste.h"
#include "objeto_destruido.h"

namespace {

using FiguraDestruida = Fisica;

TEST_F(FiguraDestruida, NothingOfTheOldFigureActsOnTheNextOneGivenItsHandle) {
    verificarQueNadaPassaAoSeguinte(
        {"Figura", ENGINE_MODULO_FISICA, FISICA_MODELO_FIGURA, [] { return fisica_criarRetangulo(200, 100); },
         [](unsigned h) { EXPECT_EQ(fisica_destruirFigura(h), nullptr); }, [] { return FISICA.tempoAtual; },
         [](int passo) { fisica_atualizar(passo); }, FISICA_FIGURA_ATRITO, FISICA_FIGURA_AMORTECIMENTO,
         FISICA_FIGURA_DENSIDADE, 900});
}

} // namespace
