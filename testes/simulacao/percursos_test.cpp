// Level 0 played to each of its two ends from the level's walkthrough files, at the fixed step of the
// game's frames: the end reached plays its closing once, as a player sees and hears it.
#include "conteudo/conteudo.h"
#include "leitura.h"
#include "motor/audio.h"
#include "motor/dados.h"
#include "motor/engine.h"
#include "motor/fisica.h"
#include "motor/tempo.h"
#include "motor/video.h"
#include "roteiro.h"
#include "simulacao.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

namespace {

// The end music can only be heard to start on a sound device. OpenAL chooses its driver once per
// process, at the first device opened, so its null device (which plays to nowhere) is named before any
// test of this program starts the game; a driver or configuration the caller gave is kept.
const bool SOM_NULO = [] {
    if (!getenv("ALSOFT_DRIVERS") && !getenv("ALSOFT_CONF")) setenv("ALSOFT_DRIVERS", "null", 0);
    return true;
}();

const unsigned PASSO = 16;      // ms, one frame at 60 Hz
const unsigned LIMITE = 60000;  // ms: each end is reached, and its closing played, in the first minute
const long QUADRO_FIM = 30500;  // layer of the closing picture
const long DONUT = 31000;       // layer of the donut
const long TRANSPARENTE = 1000; // transparency of what is not seen

unsigned handle(unsigned dono, const char* nome) {
    return static_cast<unsigned>(dados_pegarVariavel(dono, nome, 0));
}
long corpo(unsigned entidade, unsigned propriedade) {
    return engine_propriedade_pegarValor(ENGINE_MODULO_FISICA, FISICA_MODELO_CORPO, propriedade, entidade,
                                         nullptr);
}
long impressao(unsigned h, unsigned propriedade) {
    return engine_propriedade_pegarValor(ENGINE_MODULO_VIDEO, VIDEO_MODELO_IMPRESSAO, propriedade, h,
                                         nullptr);
}
std::vector<unsigned> naCamada(long camada) {
    return impressoesNaCamada(camada);
}

// The ends in the order the level makes them, last of all its entities.
enum Fim { FIM_ALTO, FIM_FOSSO }; // up at the right; the pit under bridge 2

struct Percurso : ::testing::Test {
    void TearDown() override { simulacao_finalizar(); }

    void percorrer(const char* roteiro, Fim esperado) {
        std::vector<_simulacao_acao> acoes;
        unsigned duracao = 0;
        std::string erro;
        ASSERT_TRUE(simulacao_lerRoteiro(roteiro, &acoes, &duracao, &erro)) << erro;
        ASSERT_LE(duracao, LIMITE);
        ASSERT_TRUE(simulacao_iniciar());
        ASSERT_EQ(audio_pegarSemSom(), 'N')
            << "no sound device: OpenAL chose its driver before this program could";

        unsigned ultima = 2;
        while (fisica_existeCorpo(ultima + 1) == 'S')
            ultima++;
        unsigned fins[2] = {ultima - 1, ultima};
        for (unsigned f : fins)
            ASSERT_NE(handle(f, "img fim"), 0u) << "entity " << f << " is no end";
        unsigned fim = fins[esperado], outro = fins[1 - esperado];
        unsigned personagem = handle(handle(0, "jogador"), "personagem");
        unsigned comeco = 0; // game time at which the end met the character
        for (unsigned t = 0; t < duracao; t += PASSO)
            acoes.push_back({t, [&] {
                                 if (!comeco && dados_pegarVariavel(fim, CONTEUDO_COLISOES, 0))
                                     comeco = tempo_tempoAtual();
                             }});
        simulacao_executar(duracao, PASSO, std::move(acoes));
        ASSERT_NE(comeco, 0u) << "the end was not reached";
        SCOPED_TRACE("the closing began at " + std::to_string(comeco) + " ms");

        // The closing ran once, on the character, and only at this end.
        EXPECT_EQ(handle(fim, "personagem backup"), personagem);
        EXPECT_EQ(dados_pegarVariavel(outro, CONTEUDO_COLISOES, 0), 0);
        std::vector<unsigned> quadros = naCamada(QUADRO_FIM), donuts = naCamada(DONUT);
        ASSERT_EQ(quadros.size(), 1u);
        ASSERT_EQ(donuts.size(), 1u);
        // This end's picture and the donut have faded in over the screen.
        EXPECT_EQ(impressao(quadros[0], VIDEO_ANIMACAO_TEXTURA), dados_pegarVariavel(fim, "img fim", 0));
        EXPECT_EQ(impressao(quadros[0], VIDEO_IMPRESSAO_TRANSPARENCIA), 0);
        EXPECT_EQ(impressao(donuts[0], VIDEO_ANIMACAO_TEXTURA), dados_pegarVariavel(0, "img donut", 0));
        EXPECT_EQ(impressao(donuts[0], VIDEO_IMPRESSAO_TRANSPARENCIA), 0);
        auto girando = static_cast<unsigned>(impressao(donuts[0], VIDEO_IMPRESSAO_ENTIDADE));
        EXPECT_EQ(fisica_existeCorpo(girando), 'S');
        // The character is switched off: held still and hidden.
        EXPECT_EQ(corpo(personagem, FISICA_CORPO_DINAMICO), 'N');
        EXPECT_EQ(impressao(handle(personagem, "animacao"), VIDEO_IMPRESSAO_TRANSPARENCIA), TRANSPARENTE);
        // The music has faded out and the end music plays.
        EXPECT_EQ(engine_propriedade_pegarValor(ENGINE_MODULO_AUDIO, AUDIO_MODELO_LISTA, AUDIO_LISTA_VOLUME,
                                                handle(0, "musica"), nullptr),
                  0);
        EXPECT_EQ(audio_lista_pegarTocando(handle(0, "som fim")), 'S');
    }
};

TEST_F(Percurso, UpThroughBothTrampolinesToTheUpperRightEnd) {
    percorrer(ROTEIROS_PASTA "/fim1.txt", FIM_ALTO);
}

TEST_F(Percurso, AcrossTheCaveOntoBridgeTwoAndIntoThePit) {
    percorrer(ROTEIROS_PASTA "/fim2.txt", FIM_FOSSO);
}

} // namespace
