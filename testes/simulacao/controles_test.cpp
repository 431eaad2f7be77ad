// The program's own keys on the real level at a fixed step: a restart builds the level again and leaves
// nothing of the old one behind, however often; a pause holds everything and resumes exactly.
#include "conteudo/conteudo.h"
#include "motor/audio.h"
#include "motor/dados.h"
#include "motor/engine.h"
#include "motor/entidades.h"
#include "motor/entrada.h"
#include "motor/fisica.h"
#include "motor/tempo.h"
#include "motor/video.h"
#include "principal/principal.h"
#include "roteiro.h"
#include "simulacao.h"

#include <SFML/Graphics/RenderWindow.hpp>
#include <SFML/Window/Event.hpp>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <malloc.h>
#include <string>
#include <vector>

namespace {

using K = sf::Keyboard;
const unsigned PASSO = 10; // the step a restart runs the opening at: runs compared frame for frame

unsigned personagem() {
    unsigned jogador = static_cast<unsigned>(dados_pegarVariavel(0, "jogador", 0));
    return static_cast<unsigned>(dados_pegarVariavel(jogador, "personagem", 0));
}

long corpo(unsigned entidade, unsigned propriedade) {
    return engine_propriedade_pegarValor(ENGINE_MODULO_FISICA, FISICA_MODELO_CORPO, propriedade, entidade,
                                         nullptr);
}

// Every live count the modules give, and the bytes the allocator has handed out.
struct Contagem {
    unsigned entidades, corpos, colisoes, impressoes, cameras, listas, variaveis, eventos, configs,
        aplicacoes, recursos;
    size_t heap;
};

Contagem contar() {
    return {entidades_pegarQuantidadeEntidades(),  fisica_pegarQuantidadeCorpos(),
            fisica_pegarQuantidadeColisoes(),      video_pegarQuantidadeImpressoes(),
            video_pegarQuantidadeCameras(),        audio_pegarQuantidadeListas(),
            dados_pegarQuantidadeVariaveis(),      tempo_pegarQuantidadeEventos(),
            engine_pegarQuantidadeConfiguracoes(), engine_pegarQuantidadeAplicacoes(),
            engine_pegarQuantidadeRecursos(),      mallinfo2().uordblks};
}

void esperarIguais(const Contagem& a, const Contagem& b, const std::string& quando) {
    EXPECT_EQ(a.entidades, b.entidades) << quando;
    EXPECT_EQ(a.corpos, b.corpos) << quando;
    EXPECT_EQ(a.colisoes, b.colisoes) << quando;
    EXPECT_EQ(a.impressoes, b.impressoes) << quando;
    EXPECT_EQ(a.cameras, b.cameras) << quando;
    EXPECT_EQ(a.listas, b.listas) << quando;
    EXPECT_EQ(a.variaveis, b.variaveis) << quando;
    EXPECT_EQ(a.eventos, b.eventos) << quando;
    EXPECT_EQ(a.configs, b.configs) << quando;
    EXPECT_EQ(a.aplicacoes, b.aplicacoes) << quando;
    EXPECT_EQ(a.recursos, b.recursos) << quando;
}

// The actions still to come after game time `t`.
std::vector<_simulacao_acao> depois(const std::vector<_simulacao_acao>& acoes, unsigned t) {
    std::vector<_simulacao_acao> restantes;
    for (const _simulacao_acao& a : acoes)
        if (a.tempo > t) restantes.push_back(a);
    return restantes;
}

// Walks right, jumps, and lets a size change or two happen: the level has made and dropped objects.
std::vector<_simulacao_acao> jogar(unsigned desde) {
    return {simulacao_pressionar(desde + 200, K::Right), simulacao_pressionar(desde + 900, K::Space),
            simulacao_soltar(desde + 1000, K::Space), simulacao_soltar(desde + 2500, K::Right)};
}

class Controles : public ::testing::Test {
  protected:
    void SetUp() override { ASSERT_TRUE(simulacao_iniciar('N', 'N')); }
    void TearDown() override { simulacao_finalizar(); }
};

TEST_F(Controles, ARestartStandsWhereAFreshStartStandsAfterItsOpening) {
    simulacao_executar(CONTEUDO_MS_ABERTURA, PASSO);
    const long x = corpo(personagem(), FISICA_CORPO_X), y = corpo(personagem(), FISICA_CORPO_Y);
    const unsigned entidades = entidades_pegarQuantidadeEntidades(),
                   impressoes = video_pegarQuantidadeImpressoes();
    const unsigned musica = conteudo_pegarMusica();

    unsigned agora = tempo_tempoAtual();
    simulacao_executar(9000, PASSO, jogar(agora));
    ASSERT_NE(corpo(personagem(), FISICA_CORPO_X), x) << "the play moved the character";
    ASSERT_EQ(principal_reiniciar(), nullptr);

    EXPECT_EQ(corpo(personagem(), FISICA_CORPO_X), x);
    EXPECT_EQ(corpo(personagem(), FISICA_CORPO_Y), y);
    EXPECT_EQ(entidades_pegarQuantidadeEntidades(), entidades);
    EXPECT_EQ(video_pegarQuantidadeImpressoes(), impressoes);
    EXPECT_EQ(conteudo_pegarMusica(), musica) << "the music is the same list, playing on";
}

TEST_F(Controles, TheRKeyRestartsAtTheEndOfItsFrameAndTheGameGoesOn) {
    simulacao_executar(CONTEUDO_MS_ABERTURA + 3000, 16, jogar(CONTEUDO_MS_ABERTURA));
    unsigned antes = tempo_tempoAtual();
    simulacao_executar(100, 16, {simulacao_pressionar(antes, K::R), simulacao_soltar(antes + 50, K::R)});
    // The opening ran ahead, in game time, within the frames asked for.
    EXPECT_GE(tempo_tempoAtual(), antes + CONTEUDO_MS_ABERTURA);
    const long x = corpo(personagem(), FISICA_CORPO_X);
    unsigned agora = tempo_tempoAtual();
    simulacao_executar(3000, 16, jogar(agora));
    EXPECT_GT(corpo(personagem(), FISICA_CORPO_X), x) << "the player steers at once";
}

TEST_F(Controles, AHundredRestartsLeaveWhatOneLeaves) {
    simulacao_executar(CONTEUDO_MS_ABERTURA + 4000, 16, jogar(CONTEUDO_MS_ABERTURA));
    // The allocator's bytes move with the sound streams' buffers in flight: the least of ten restarts'
    // readings is what the level itself holds.
    size_t primeiros = SIZE_MAX, ultimos = SIZE_MAX;
    Contagem uma{};
    for (int i = 1; i <= 100; i++) {
        ASSERT_EQ(principal_reiniciar(), nullptr) << i;
        if (i == 1) uma = contar();
        size_t heap = mallinfo2().uordblks;
        if (i <= 10) primeiros = std::min(primeiros, heap);
        if (i > 90) ultimos = std::min(ultimos, heap);
        simulacao_executar(4000, 16, jogar(tempo_tempoAtual()));
    }
    ASSERT_EQ(principal_reiniciar(), nullptr);
    esperarIguais(uma, contar(), "after 100 restarts");
    // A level's worth is megabytes. The main arena's count drifts up by some 300 bytes a restart although
    // a trace of every allocation over 30 restarts finds nothing more alive than after one (allocations
    // moving between the allocator's arenas and its mapped chunks): the bound leaves room for that drift.
    EXPECT_LT(ultimos, primeiros + 64 * 1024) << primeiros << " -> " << ultimos;
}

TEST_F(Controles, APausedRunResumesExactlyWhereAnUnpausedOneIs) {
    // Two runs of the same play, one held for 200 frames in the middle of it.
    auto jogada = [](bool pausar) {
        std::vector<_simulacao_acao> acoes = jogar(CONTEUDO_MS_ABERTURA);
        simulacao_executar(CONTEUDO_MS_ABERTURA + 700, PASSO, acoes);
        if (pausar) {
            unsigned agora = tempo_tempoAtual();
            simulacao_executar(PASSO, PASSO,
                               {simulacao_pressionar(agora, K::P), simulacao_soltar(agora, K::P)});
            EXPECT_EQ(principal_pegarPausa(), 'S');
            unsigned parado = tempo_tempoAtual();
            for (int i = 0; i < 200; i++)
                simulacao_executar(PASSO, PASSO);
            EXPECT_EQ(tempo_tempoAtual(), parado) << "the game clock holds";
            simulacao_executar(PASSO, PASSO, {simulacao_pressionar(parado, K::P)});
            EXPECT_EQ(principal_pegarPausa(), 'N');
            simulacao_executar(PASSO, PASSO, {simulacao_soltar(parado, K::P)});
        }
        simulacao_executar(CONTEUDO_MS_ABERTURA + 4000 - tempo_tempoAtual(), PASSO,
                           depois(acoes, tempo_tempoAtual()));
        return std::vector<long>{tempo_tempoAtual(),
                                 corpo(personagem(), FISICA_CORPO_X),
                                 corpo(personagem(), FISICA_CORPO_Y),
                                 corpo(personagem(), FISICA_CORPO_VELOCIDADE_X),
                                 corpo(personagem(), FISICA_CORPO_VELOCIDADE_Y),
                                 dados_pegarVariavel(personagem(), "tamanho", 0)};
    };
    std::vector<long> seguida = jogada(false);
    simulacao_finalizar();
    ASSERT_TRUE(simulacao_iniciar('N', 'N'));
    std::vector<long> pausada = jogada(true);
    EXPECT_EQ(pausada, seguida);
}

// A focus event as the window delivers it.
_simulacao_acao foco(unsigned tempo, bool ganhou) {
    return {tempo, [ganhou] {
                sf::Event evento{};
                evento.type = ganhou ? sf::Event::GainedFocus : sf::Event::LostFocus;
                entrada_adicionarEvento(evento);
            }};
}

TEST_F(Controles, TheWindowLosingTheFocusHoldsTheGameUntilAKey) {
    principal_mudarPausaPorFoco('S'); // as in the game: the harness turns it off
    simulacao_executar(CONTEUDO_MS_ABERTURA, PASSO);
    unsigned t = tempo_tempoAtual();
    // Lost and found within one frame, as a new window settles in: nothing is held.
    simulacao_executar(PASSO, PASSO, {foco(t, false), foco(t, true)});
    EXPECT_EQ(principal_pegarPausa(), 'N');
    t = tempo_tempoAtual();
    simulacao_executar(PASSO, PASSO, {foco(t, false)});
    EXPECT_EQ(principal_pegarPausa(), 'S');
    simulacao_executar(PASSO, PASSO, {foco(tempo_tempoAtual(), true)});
    EXPECT_EQ(principal_pegarPausa(), 'S') << "the focus coming back is not enough";
    const long vy = corpo(personagem(), FISICA_CORPO_VELOCIDADE_Y);
    simulacao_executar(PASSO, PASSO, {simulacao_pressionar(tempo_tempoAtual(), K::Space)});
    EXPECT_EQ(principal_pegarPausa(), 'N');
    simulacao_executar(5 * PASSO, PASSO, {simulacao_soltar(tempo_tempoAtual(), K::Space)});
    EXPECT_EQ(corpo(personagem(), FISICA_CORPO_VELOCIDADE_Y), vy) << "the key that resumed did not jump";
    principal_mudarPausaPorFoco('N');
}

TEST_F(Controles, MuteSilencesEverythingAndKeepsTheVolume) {
    const int volume = audio_pegarVolumeGlobal();
    unsigned t = tempo_tempoAtual();
    simulacao_executar(2 * PASSO, PASSO, {simulacao_pressionar(t, K::M), simulacao_soltar(t + PASSO, K::M)});
    EXPECT_EQ(audio_pegarMudo(), 'S');
    EXPECT_EQ(audio_pegarVolumeGlobal(), volume);
    t = tempo_tempoAtual();
    simulacao_executar(2 * PASSO, PASSO, {simulacao_pressionar(t, K::M), simulacao_soltar(t + PASSO, K::M)});
    EXPECT_EQ(audio_pegarMudo(), 'N');
}

TEST_F(Controles, ARestartAfterAnEndBringsTheLevelsMusicBack) {
    std::vector<_simulacao_acao> acoes;
    unsigned fim = 0;
    std::string erro;
    ASSERT_TRUE(simulacao_lerRoteiro(ROTEIROS_PASTA "/fim1.txt", &acoes, &fim, &erro)) << erro;
    simulacao_executar(fim, 16, acoes);
    const unsigned musica = conteudo_pegarMusica();
    const unsigned somFim = static_cast<unsigned>(dados_pegarVariavel(0, "som fim", 0));
    ASSERT_EQ(audio_lista_pegarTocando(somFim), 'S') << "the walkthrough reached the end";
    ASSERT_EQ(principal_reiniciar(), nullptr);
    simulacao_executar(1000, 16);
    EXPECT_EQ(conteudo_pegarMusica(), musica);
    EXPECT_EQ(audio_lista_pegarTocando(musica), 'S');
    EXPECT_EQ(engine_propriedade_pegarValor(ENGINE_MODULO_AUDIO, AUDIO_MODELO_LISTA, AUDIO_LISTA_VOLUME,
                                            musica, nullptr),
              500);
    // Only the level's own lists stand: the old end music is gone, its successor waits.
    EXPECT_EQ(audio_lista_pegarTocando(static_cast<unsigned>(dados_pegarVariavel(0, "som fim", 0))), 'N');
}

// Full screen and back, as the keys ask, on a real window: the game plays on in the window made again.
TEST(ControlesJanela, F11AndAltEnterSwitchBetweenWindowAndFullScreen) {
    ASSERT_TRUE(simulacao_iniciar('N', 'S'));
    EXPECT_EQ(video_pegarTelaCheia(), 'N');
    unsigned t = tempo_tempoAtual();
    simulacao_executar(32, 16, {simulacao_pressionar(t, K::F11), simulacao_soltar(t + 16, K::F11)});
    EXPECT_EQ(video_pegarTelaCheia(), 'S');
    EXPECT_TRUE(simulacao_pegarJanela()->isOpen());
    t = tempo_tempoAtual();
    simulacao_executar(32, 16, {{t, [] {
                                     sf::Event evento{};
                                     evento.type = sf::Event::KeyPressed;
                                     evento.key.code = K::Enter;
                                     evento.key.alt = true;
                                     entrada_adicionarEvento(evento);
                                 }}});
    EXPECT_EQ(video_pegarTelaCheia(), 'N');
    EXPECT_TRUE(simulacao_pegarJanela()->isOpen());
    const unsigned antes = tempo_tempoAtual();
    simulacao_executar(500, 16);
    EXPECT_GE(tempo_tempoAtual(), antes + 500) << "the game goes on";
    simulacao_finalizar();
}

} // namespace
