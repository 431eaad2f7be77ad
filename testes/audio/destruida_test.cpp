// A destroyed list hands its handle to the next list created: nothing that acted on the old one may act
// on the new one.
#include "modulo_teste.h"
#include "objeto_destruido.h"

namespace {

using ListaDestruida = AudioTeste;

TEST_F(ListaDestruida, NothingOfTheOldListActsOnTheNextOneGivenItsHandle) {
    verificarQueNadaPassaAoSeguinte({"Lista", ENGINE_MODULO_AUDIO, AUDIO_MODELO_LISTA, audio_criarLista,
                                     [](unsigned h) { EXPECT_EQ(audio_destruirLista(h), nullptr); },
                                     [] { return AUDIO.relogio; }, [](int passo) { audio_atualizar(passo); },
                                     AUDIO_LISTA_X, AUDIO_LISTA_VOLUME, AUDIO_LISTA_Y, 5000});
}

} // namespace
