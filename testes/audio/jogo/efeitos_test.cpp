// The sound effects as a player hears them: the real game at a fixed step, with OpenAL Soft writing what
// it plays to a WAV file. The run goes through the opening as fast as it can, stops the music so that
// only effects are left to hear, and from there keeps pace with the sound: it jumps onto trampoline 1,
// waits on it pressed down, shrinks there and is thrown. The same run with effects off is the reference.
#include "../sons_teste.h"

#include "conteudo/conteudo.h"
#include "motor/audio.h"
#include "motor/dados.h"
#include "motor/engine.h"
#include "motor/fisica.h"
#include "simulacao.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <thread>
#include <vector>

namespace {

using Relogio = std::chrono::steady_clock;

const unsigned PASSO = 16;
const long PEQUENO = 2;        // the character's "tamanho" when small
const long GRANDE = 1;         // and big
const unsigned CALADO = 14100; // game ms: the jingle is over and the music has risen; both are stopped
const unsigned FIM = 22500;    // game ms: the throw is well under way
// Game ms: effects are held back for a second while the character waits on the pressed board.
const unsigned RETIDOS = CALADO + 2000, SOLTOS = CALADO + 3000;

// What the run listens for, in the order it happens.
enum Momento { DECOLAGEM, ATERRISSAGEM, ENCOLHER, LANCAMENTO, MOMENTOS };
const char* const NOMES[MOMENTOS] = {"take-off", "landing on the board", "shrinking", "trampoline throw"};

struct Execucao {
    Captura captura;
    double momentos[MOMENTOS] = {-1, -1, -1, -1}; // capture ms at each moment's frame; -1 never
    double calado = -1;                           // capture ms once the music is stopped
    bool efeitosNaAbertura = false;               // an effect list played under the opening's white
    unsigned listas = 0;                          // lists the game made
    double atraso = 0;                            // ms the capture's writer was behind at its end
    // Capture ms of a game time past CALADO, from which the game keeps pace with the sound.
    double emJogo(unsigned t) const { return calado + (t - CALADO); }
};

unsigned handle(unsigned dono, const char* nome) {
    return static_cast<unsigned>(dados_pegarVariavel(dono, nome, 0));
}

// The player's two music lists are the first the game makes: the jingle, then the level's music.
const unsigned JINGLE = 1;

// The capture is placed on the wall clock from its end: the device's closing, less the capture's length.
// But the sound library's file writer runs behind the wall clock whenever the machine keeps its thread
// waiting, and what it had not yet written when the device closed is never written: the capture is then
// shorter than the time it covers, and every moment falls that much early in it. The lag is found as the
// one shift (none to 250 ms) that makes the four moments loudest together; each moment is then still
// checked where it lies against the others.
void alinhar(Execucao* e) {
    double melhor = 0, atraso = 0;
    for (double d = 0; d <= 250; d += 5) {
        double soma = 0;
        for (double momento : e->momentos)
            soma += e->captura.rms(momento + d - 30, momento + d + 250);
        if (soma > melhor) melhor = soma, atraso = d;
    }
    for (double& momento : e->momentos)
        if (momento >= 0) momento += atraso;
    e->calado += atraso;
    e->atraso = atraso;
}

Execucao executar(char efeitos) {
    Execucao e;
    _conteudo_opcoes opcoes = {'N', efeitos};
    conteudo_mudarOpcoes(&opcoes);
    auto inicio = Relogio::now();
    auto msDesdeInicio = [&] {
        return std::chrono::duration<double, std::milli>(Relogio::now() - inicio).count();
    };
    double paredeMs[MOMENTOS] = {-1, -1, -1, -1};
    double paredeCalado = -1;
    if (!simulacao_iniciar()) {
        ADD_FAILURE() << "the game did not start";
        return e;
    }
    unsigned g = handle(handle(0, "jogador"), "personagem");

    std::vector<_simulacao_acao> acoes = {
        // The text box the character lands on at the start is dismissed during the logo.
        simulacao_pressionar(2000, sf::Keyboard::Escape),
        simulacao_soltar(2050, sf::Keyboard::Escape),
        // Walk right and jump onto trampoline 1; let go over the board, which the big character presses.
        simulacao_pressionar(CALADO + 100, sf::Keyboard::Right),
        simulacao_pressionar(CALADO + 300, sf::Keyboard::Space),
        simulacao_soltar(CALADO + 400, sf::Keyboard::Space),
        simulacao_soltar(CALADO + 1200, sf::Keyboard::Right),
        {CALADO,
         [&] {
             audio_lista_parar(JINGLE);
             audio_lista_parar(handle(0, "musica"));
             paredeCalado = msDesdeInicio();
         }},
        {RETIDOS, [] { conteudo_mudarSilencio('S'); }},
        {SOLTOS, [] { conteudo_mudarSilencio('N'); }},
    };
    // Under the white screen the character has landed and changed size: nothing of it was heard.
    for (unsigned t = 0; t < 11000; t += PASSO)
        acoes.push_back(
            {t, [&] {
                 for (const char* som : {"som pulo", "som aterrissagem", "som encolher", "som crescer"})
                     if (audio_lista_pegarTocando(handle(0, som)) == 'S') e.efeitosNaAbertura = true;
             }});
    // From the music's stop the game keeps pace with the sound, and every frame looks for the moments.
    for (unsigned t = CALADO; t <= FIM; t += PASSO)
        acoes.push_back(
            {t, [&, t] {
                 std::this_thread::sleep_until(
                     inicio + std::chrono::duration<double, std::milli>(paredeCalado + (t - CALADO)));
                 long vy = engine_propriedade_pegarValor(ENGINE_MODULO_FISICA, FISICA_MODELO_CORPO,
                                                         FISICA_CORPO_VELOCIDADE_Y, g, nullptr);
                 long tamanho = dados_pegarVariavel(g, "tamanho", 0);
                 long chao = dados_pegarVariavel(0, "plataformas", 1, GRANDE);
                 double agora = msDesdeInicio();
                 if (paredeMs[DECOLAGEM] < 0 && vy < -2000) paredeMs[DECOLAGEM] = agora;
                 if (paredeMs[DECOLAGEM] >= 0 && paredeMs[ATERRISSAGEM] < 0 && vy >= 0 && chao > 0)
                     paredeMs[ATERRISSAGEM] = agora;
                 if (paredeMs[ENCOLHER] < 0 && tamanho == PEQUENO) paredeMs[ENCOLHER] = agora;
                 if (paredeMs[ENCOLHER] >= 0 && paredeMs[LANCAMENTO] < 0 && vy < -8000)
                     paredeMs[LANCAMENTO] = agora;
             }});
    simulacao_executar(FIM + PASSO, PASSO, std::move(acoes));
    // The capture runs from the sound device's opening, early in the start-up, to its closing here.
    double fechado = msDesdeInicio();
    while (audio_lista_pegarQuantidadeItens(e.listas + 1) > 0)
        e.listas++;
    simulacao_finalizar();
    conteudo_mudarOpcoes(nullptr);
    e.captura = lerCaptura();
    double aberto = fechado - e.captura.duracaoMs();
    for (int m = 0; m < MOMENTOS; m++)
        if (paredeMs[m] >= 0) e.momentos[m] = paredeMs[m] - aberto;
    e.calado = paredeCalado - aberto;
    alinhar(&e);
    return e;
}

TEST(EfeitosSonoros, EachEffectSoundsAtItsMomentAndNothingWithEffectsOff) {
    capturarSom();
    Execucao com = executar('S');
    Execucao sem = executar('N');
    ASSERT_GT(com.captura.duracaoMs(), 0);
    ASSERT_GT(sem.captura.duracaoMs(), 0);
    bool mostrar = getenv("AUDIO_MOSTRAR");

    // The wind of fan 1, above the trampoline, is all there is while the character waits on the board
    // for the shrink; held back, it stops within a few of the fan's checks, and it comes back after.
    double vento = com.captura.rms(com.emJogo(SOLTOS + 500), com.momentos[ENCOLHER] - 200);
    double retido = com.captura.rms(com.emJogo(RETIDOS + 400), com.emJogo(SOLTOS));
    if (mostrar)
        fprintf(stderr, "writer behind by %.0f ms; wind %.4f, held back %.5f\n", com.atraso, vento, retido);
    EXPECT_GT(vento, 0.002) << "the fan is heard from the trampoline";
    EXPECT_LT(retido, 0.001) << "the wind stops while effects are held back";
    EXPECT_FALSE(com.efeitosNaAbertura) << "effects are held under the opening's white screen";

    for (int m = 0; m < MOMENTOS; m++) {
        SCOPED_TRACE(NOMES[m]);
        ASSERT_GE(com.momentos[m], 0) << "the moment never came";
        ASSERT_GE(sem.momentos[m], 0) << "the moment never came without effects";
        double ouvido = com.captura.rms(com.momentos[m] - 30, com.momentos[m] + 250);
        double semEfeitos = sem.captura.rms(sem.momentos[m] - 30, sem.momentos[m] + 250);
        if (mostrar)
            fprintf(stderr, "%s at %.0f / %.0f ms: %.4f with effects, %.5f without\n", NOMES[m],
                    com.momentos[m], sem.momentos[m], ouvido, semEfeitos);
        EXPECT_GT(ouvido, 0.01) << [&] {
            // Where the loudest 50 ms near the moment lie, to tell a late sound from a missing one.
            double maior = 0, quando = 0;
            for (double t = com.momentos[m] - 300; t < com.momentos[m] + 1000; t += 10)
                if (double r = com.captura.rms(t, t + 50); r > maior) maior = r, quando = t;
            return "loudest 50 ms near it: " + std::to_string(maior) + " at " +
                   std::to_string(quando - com.momentos[m]) + " ms from the moment";
        }();
        EXPECT_GT(ouvido, 1.5 * vento) << "heard over the wind";
        EXPECT_LT(semEfeitos, 0.001);
    }
    // Without effects nothing of them is made (the player's three music lists only), and once the music
    // is stopped the game is silent.
    EXPECT_EQ(sem.listas, 3u);
    EXPECT_GT(com.listas, 3u);
    EXPECT_LT(sem.captura.rms(sem.calado + 200, sem.captura.duracaoMs()), 0.0005);
}

} // namespace
