// The gamepad on the real level at a fixed step: the lowest-numbered joystick connected walks the
// character with its d-pad or left stick and jumps with its bottom face button, alongside the keys.
#include "conteudo/level_0_mapa.h"
#include "motor/dados.h"
#include "motor/engine.h"
#include "motor/entrada.h"
#include "motor/fisica.h"
#include "motor/tempo.h"
#include "motor/video.h"
#include "simulacao.h"

#include <SFML/Window/Event.hpp>
#include <SFML/Window/Joystick.hpp>
#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using K = sf::Keyboard;
using J = sf::Joystick;
// The fixed step of every run here. The jump counters sample the body once per step, so a jump is
// seen at 16 ms resolution.
const unsigned PASSO = 16;
// 13000 is half a second past that release. The cases start here, and the second test presses its
// button 500 ms later still.
const unsigned LIVRE = 13000; // the opening holds the input until 12.5 s

// The player entity is read from owner 0's "jogador" variable and is 0 when it is unset. Each
// helper reads it again on every call, so it always gives the current entities.
unsigned jogador() {
    return static_cast<unsigned>(dados_pegarVariavel(0, "jogador", 0));
}
unsigned personagem() {
    return static_cast<unsigned>(dados_pegarVariavel(jogador(), "personagem", 0));
}
long var(unsigned dono, const char* nome) {
    return dados_pegarVariavel(dono, nome, 0);
}
// Reads one physics body property of the current character, such as its force or vertical
// velocity.
long corpo(unsigned propriedade) {
    return engine_propriedade_pegarValor(ENGINE_MODULO_FISICA, FISICA_MODELO_CORPO, propriedade, personagem(),
                                         nullptr);
}

// The lambda holds its own copy of the event, so the action can run long after this helper
// returns.
_simulacao_acao entregar(unsigned t, sf::Event e) {
    return {t, [e] { entrada_adicionarEvento(e); }};
}
_simulacao_acao conexao(unsigned t, unsigned pad, bool conectado) {
    // Value-initialised, so every union field the case does not set reads as zero.
    sf::Event e{};
    e.type = conectado ? sf::Event::JoystickConnected : sf::Event::JoystickDisconnected;
    e.joystickConnect.joystickId = pad;
    return entregar(t, e);
}
_simulacao_acao eixo(unsigned t, unsigned pad, J::Axis qual, float posicao) {
    sf::Event e{};
    e.type = sf::Event::JoystickMoved;
    e.joystickMove.joystickId = pad;
    e.joystickMove.axis = qual;
    e.joystickMove.position = posicao;
    return entregar(t, e);
}
// A single press or release. The callers pair them 50 ms apart, inside the 100 ms before the next
// step.
_simulacao_acao botao(unsigned t, unsigned pad, unsigned qual, bool pressionado) {
    sf::Event e{};
    e.type = pressionado ? sf::Event::JoystickButtonPressed : sf::Event::JoystickButtonReleased;
    e.joystickButton.joystickId = pad;
    e.joystickButton.button = qual;
    return entregar(t, e);
}

struct Controle : ::testing::Test {
    // Headless: the keys and the pads come only from handed-in events.
    void SetUp() override { ASSERT_TRUE(simulacao_iniciar('N', 'N')); }
    void TearDown() override { simulacao_finalizar(); }
    // Runs the simulation to the absolute game time `ate` at PASSO steps. If the clock is already
    // there, nothing runs and the actions are dropped. From 13000, ate(14700) runs 1700 ms.
    void ate(unsigned ate, std::vector<_simulacao_acao> acoes = {}) {
        if (tempo_tempoAtual() < ate) simulacao_executar(ate - tempo_tempoAtual(), PASSO, std::move(acoes));
    }
};

// Each case starts from standing with no pad connected and no key held; its steps come 100 ms apart.
TEST_F(Controle, TheFirstConnectedPadWalksAndJumpsAlongsideTheKeys) {
    enum Tipo { CONECTA, DESCONECTA, EIXO, BOTAO, APERTA, SOLTA };
    struct Passo {
        Tipo tipo;
        unsigned pad;  // or the key
        int qual = 0;  // axis or button
        float pos = 0; // axis position, -100 to 100 as SFML gives it
    };
    struct Caso {
        const char* nome;
        std::vector<Passo> passos;
        // 'S' or 'N', compared with the character's "andando" variable after the case's last step.
        char andando;
        long dir; // expected "dir" when walking
        // Jumps expected, counted on rising edges of the fall in vertical velocity.
        int pulos;
    } casos[] = {
        {"stick just past the dead zone walks left", {{CONECTA, 0}, {EIXO, 0, J::X, -25}}, 'S', -1, 0},
        {"stick inside the dead zone and the vertical axes do nothing",
         {{CONECTA, 0}, {EIXO, 0, J::X, 24.9f}, {EIXO, 0, J::Y, -100}, {EIXO, 0, J::PovY, 100}},
         'N',
         0,
         0},
        {"d-pad right walks", {{CONECTA, 0}, {EIXO, 0, J::PovX, 100}}, 'S', 1, 0},
        {"stick flicked across, then back inside the dead zone: stops",
         {{CONECTA, 0}, {EIXO, 0, J::X, -100}, {EIXO, 0, J::X, 100}, {EIXO, 0, J::X, 10}},
         'N',
         0,
         0},
        {"bottom face button jumps, the others do not",
         {{CONECTA, 0}, {BOTAO, 0, 1}, {BOTAO, 0, 2}, {BOTAO, 0, 3}, {BOTAO, 0, 0}},
         'N',
         0,
         1},
        {"a pad never connected does nothing", {{EIXO, 0, J::PovX, -100}, {BOTAO, 0, 0}}, 'N', 0, 0},
        {"only the lowest-numbered pad connected steers",
         {{CONECTA, 1}, {CONECTA, 2}, {EIXO, 2, J::PovX, 100}, {BOTAO, 2, 0}},
         'N',
         0,
         0},
        {"disconnected mid-walk: stops",
         {{CONECTA, 0}, {EIXO, 0, J::PovX, -100}, {DESCONECTA, 0}},
         'N',
         0,
         0},
        {"disconnected mid-walk with a key held: the key's way",
         {{CONECTA, 0}, {APERTA, K::Right}, {EIXO, 0, J::X, -100}, {DESCONECTA, 0}},
         'S',
         1,
         0},
        {"the second pad, first once the first leaves, takes over",
         {{CONECTA, 0}, {CONECTA, 1}, {EIXO, 1, J::X, 100}, {EIXO, 0, J::X, -100}, {DESCONECTA, 0}},
         'S',
         1,
         0},
        {"pad pressed after a key wins",
         {{CONECTA, 0}, {APERTA, K::Left}, {EIXO, 0, J::PovX, 100}},
         'S',
         1,
         0},
        {"key pressed after the pad wins",
         {{CONECTA, 0}, {EIXO, 0, J::PovX, 100}, {APERTA, K::A}},
         'S',
         -1,
         0},
        {"key released: the pad's way",
         {{CONECTA, 0}, {EIXO, 0, J::PovX, 100}, {APERTA, K::Left}, {SOLTA, K::Left}},
         'S',
         1,
         0},
        {"pad centred: the key's way",
         {{CONECTA, 0}, {APERTA, K::D}, {EIXO, 0, J::X, -100}, {EIXO, 0, J::X, 0}},
         'S',
         1,
         0},
    };
    // The level's text box holds the input until a press dismisses it.
    ate(LIVRE, {simulacao_pressionar(2000, K::Escape), simulacao_soltar(2050, K::Escape)});
    // Each case's start time. It moves on by the case's steps plus 4 s of walking and settling.
    unsigned t = LIVRE;
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        std::vector<_simulacao_acao> acoes;
        // Steps come 100 ms apart. Two steps from 13000 put k at 13200, so the checks run at
        // 14700.
        unsigned k = t;
        for (const Passo& p : c.passos) {
            switch (p.tipo) {
            case CONECTA:
            case DESCONECTA:
                acoes.push_back(conexao(k, p.pad, p.tipo == CONECTA));
                break;
            case EIXO:
                acoes.push_back(eixo(k, p.pad, static_cast<J::Axis>(p.qual), p.pos));
                break;
            case BOTAO:
                acoes.push_back(botao(k, p.pad, static_cast<unsigned>(p.qual), true));
                // The release is always sent, so a held button never leaks into the next case.
                acoes.push_back(botao(k + 50, p.pad, static_cast<unsigned>(p.qual), false));
                break;
            case APERTA:
            case SOLTA:
                // For key steps, the pad field carries the key code, which is cast back to a key
                // here.
                acoes.push_back({k, [p] {
                                     sf::Event e{};
                                     e.type =
                                         p.tipo == APERTA ? sf::Event::KeyPressed : sf::Event::KeyReleased;
                                     e.key.code = static_cast<K::Key>(p.pad);
                                     entrada_adicionarEvento(e);
                                 }});
                break;
            }
            k += 100;
        }
        int pulos = 0;
        long vyAntes = 0;
        // A jump is counted once when vertical velocity first drops below -2000 after being at or
        // above it. A jump that lasts several steps therefore counts one. The lambdas hold pulos
        // and vyAntes by reference, and ate returns before they go out of scope.
        for (unsigned q = t; q < k + 1500; q += PASSO)
            acoes.push_back({q, [&] {
                                 long vy = corpo(FISICA_CORPO_VELOCIDADE_Y);
                                 if (vy < -2000 && vyAntes >= -2000) pulos++;
                                 vyAntes = vy;
                             }});
        // The run goes 1.5 s past the last step, long enough for a jump to show and a walk to
        // stop.
        ate(k + 1500, acoes);
        EXPECT_EQ(var(personagem(), "andando"), c.andando);
        EXPECT_EQ(pulos, c.pulos);
        if (c.andando == 'S') {
            EXPECT_EQ(var(personagem(), "dir"), c.dir);
            // The force must push the way "dir" says. With dir -1 and a negative force, the
            // product is positive.
            EXPECT_GT(c.dir * corpo(FISICA_CORPO_FORCA_X), 0);
        } else {
            // A character that is not walking must have no horizontal force left, not just an
            // "andando" of 'N'.
            EXPECT_EQ(corpo(FISICA_CORPO_FORCA_X), 0);
        }
        // Let go of everything and let the character settle before the next case.
        std::vector<_simulacao_acao> soltar;
        // Disconnects every pad id and releases every key the cases use, whether or not the case
        // touched them.
        for (unsigned pad : {0u, 1u, 2u})
            soltar.push_back(conexao(k + 1500, pad, false));
        for (K::Key tecla : {K::Left, K::Right, K::A, K::D})
            soltar.push_back(simulacao_soltar(k + 1500, tecla));
        // 2.5 s after the release, the next case starts from standing. The check below confirms
        // the character stopped.
        t = k + 4000;
        ate(t, soltar);
        EXPECT_EQ(var(personagem(), "andando"), 'N');
    }
}

// The text event's entity, found where the level puts it.
unsigned eventoDeTexto() {
    // Scans entity handles 2 to 999 for a body with a nonzero "texto" variable at the level
    // place's x. It returns the first match, or 0 when none matches.
    const _conteudo_objetoNivel& lugar = *conteudo_level_0_pegarObjeto(CONTEUDO_LUGAR_EVENTO);
    for (unsigned h = 2; h < 1000; h++)
        if (fisica_existeCorpo(h) == 'S' && var(h, "texto") != 0 &&
            engine_propriedade_pegarValor(ENGINE_MODULO_FISICA, FISICA_MODELO_CORPO, FISICA_CORPO_X, h,
                                          nullptr) == lugar.x)
            return h;
    return 0;
}

// The pad held through the opening and through the text box acts when the input comes back, and the
// button that dismisses the box does not also jump.
TEST_F(Controle, APadButtonDismissesTheTextBoxAndAPadHeldThroughAPauseActsWhenItEnds) {
    unsigned e = eventoDeTexto();
    ASSERT_NE(e, 0u);
    const unsigned BOTAO = LIVRE + 500;
    int pulos = 0;
    long vyAntes = 0;
    // The pad connects at 1 s and the d-pad is held right from 8 s, both while the opening still
    // holds the input. Button 0 is pressed at BOTAO.
    std::vector<_simulacao_acao> acoes = {conexao(1000, 0, true), eixo(8000, 0, J::PovX, 100),
                                          botao(BOTAO, 0, 0, true), botao(BOTAO + 50, 0, 0, false)};
    for (unsigned q = 8000; q < BOTAO + 1500; q += PASSO)
        acoes.push_back({q, [&] {
                             long vy = corpo(FISICA_CORPO_VELOCIDADE_Y);
                             if (vy < -2000 && vyAntes >= -2000) pulos++;
                             vyAntes = vy;
                             // Held by the opening and the box, then free half a second after the press.
                             unsigned agora = tempo_tempoAtual();
                             char andando = var(personagem(), "andando");
                             // The character must stand until half a second after the press lands,
                             // and walk from two steps later. The steps in between are left
                             // unchecked.
                             if (agora < BOTAO + PASSO + 500) {
                                 EXPECT_EQ(andando, 'N') << agora;
                             } else if (agora >= BOTAO + 3 * PASSO + 500) {
                                 EXPECT_EQ(andando, 'S') << agora;
                             }
                         }});
    // One step before the press, the player is held and the text event is waiting for a press.
    acoes.push_back({BOTAO - PASSO, [&] {
                         EXPECT_EQ(var(jogador(), "parado"), 'S');
                         EXPECT_NE(var(e, "pressionou"), 0); // listening for the press
                     }});
    ate(BOTAO + 1500, acoes);
    // Afterwards the event no longer waits, and the box's print is at transparency 1000. The d-pad
    // held since 8 s has turned the character right.
    EXPECT_EQ(var(e, "pressionou"), 0);
    EXPECT_EQ(engine_propriedade_pegarValor(ENGINE_MODULO_VIDEO, VIDEO_MODELO_IMPRESSAO,
                                            VIDEO_IMPRESSAO_TRANSPARENCIA,
                                            static_cast<unsigned>(var(e, "anm caixa")), nullptr),
              1000);
    EXPECT_EQ(pulos, 0);
    EXPECT_EQ(var(personagem(), "dir"), 1);

    // Centring the pad stops the walk it started after the pause.
    ate(BOTAO + 2000, {eixo(BOTAO + 1500, 0, J::PovX, 0)});
    EXPECT_EQ(var(personagem(), "andando"), 'N');
}

} // namespace
