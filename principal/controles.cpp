// The program's own controls, answered before the game hears any key: restart, pause, mute and full
// screen. None of them is on a key the game itself uses, and none acts until its key is pressed, so a
// player who never presses them plays the game exactly as it always was.
//
// Requests made while the modules update (a key handled inside the input module's update) are carried
// out at the end of that frame, once every module has had its part of it: a frame is never cut in two.
#include "principal/principal.h"

#include "conteudo/conteudo.h"
#include "motor/audio.h"
#include "motor/dados.h"
#include "motor/engine.h"
#include "motor/entidades.h"
#include "motor/entrada.h"
#include "motor/fisica.h"
#include "motor/tempo.h"
#include "motor/video.h"

#include <SFML/Window/Event.hpp>
#include <cstdio>

namespace {

// Gamepad buttons as the media library numbers a common pad's (Xbox layout on Linux).
enum { PRINCIPAL_BOTAO_VOLTAR = 6, PRINCIPAL_BOTAO_INICIAR = 7 };

const unsigned PRINCIPAL_PONTEIRO = 1;         // the pointer's body, the input module's, kept by a restart
const unsigned PRINCIPAL_PASSO_ADIANTADO = 10; // ms: the fixed step a restart runs the opening at
const char PRINCIPAL_FONTE[] = "Pumpkin.otf";  // the game's font, for the pause notice
const char PRINCIPAL_AVISO_PAUSA[] = "Paused"; // shown over the held game

struct _principal_controles {
    char pausado;       // 'S' while the game is held
    char porFoco;       // 'S' when the window losing the focus held it: any key resumes it
    char pedirPausa;    // 'S' or 'N': a change of pause asked this frame; 0 for none
    char pedirReinicio; // 'S' when a restart was asked this frame
    char pedirTela;     // 'S' when a switch between window and full screen was asked this frame
    char reiniciando;   // 'S' while a restart runs the new level ahead
    char falhou;        // 'S' once a restart could not build the level again
    unsigned fonte;     // the notice's font, opened at the first pause
} PRINCIPAL_CONTROLES = {};

// Whether the window losing the focus holds the game: a setting, kept across starts.
char PRINCIPAL_pausaPorFoco = 'S';

// Holds or releases everything that moves: the game clock (so no physics, configuration or timed event
// advances), the sound lists, and the picture, dimmed with the notice while held.
void PRINCIPAL_aplicarPausa(char pausado) {
    if (pausado == PRINCIPAL_CONTROLES.pausado) return;
    PRINCIPAL_CONTROLES.pausado = pausado;
    tempo_mudarPausa(pausado);
    audio_mudarPausa(pausado);
    if (pausado == 'S') {
        if (!PRINCIPAL_CONTROLES.fonte) PRINCIPAL_CONTROLES.fonte = video_abrirFonte(PRINCIPAL_FONTE);
        video_mudarAviso(PRINCIPAL_AVISO_PAUSA, PRINCIPAL_CONTROLES.fonte);
    } else {
        PRINCIPAL_CONTROLES.porFoco = 'N';
        video_mudarAviso(nullptr, 0);
    }
}

void PRINCIPAL_pedirPausa(char pausado, char porFoco) {
    PRINCIPAL_CONTROLES.pedirPausa = pausado;
    if (pausado == 'S') PRINCIPAL_CONTROLES.porFoco = porFoco;
}

// P, Pause and the pad's Start turn the pause over.
void PRINCIPAL_alternarPausa() {
    PRINCIPAL_pedirPausa(PRINCIPAL_CONTROLES.pausado == 'S' ? 'N' : 'S', 'N');
}

// Any other press: a game the focus held goes on; a held game hears none (true keeps it from the game).
bool PRINCIPAL_outraPressao() {
    bool pausado = PRINCIPAL_CONTROLES.pausado == 'S';
    if (pausado && PRINCIPAL_CONTROLES.porFoco == 'S') PRINCIPAL_pedirPausa('N', 'N');
    return pausado;
}

// A key going down: the program's own, or any other.
bool PRINCIPAL_tecla(const sf::Event::KeyEvent& tecla) {
    switch (tecla.code) {
    case sf::Keyboard::R:
        PRINCIPAL_CONTROLES.pedirReinicio = 'S';
        return true;
    case sf::Keyboard::P:
    case sf::Keyboard::Pause:
        PRINCIPAL_alternarPausa();
        return true;
    case sf::Keyboard::M:
        audio_mudarMudo(audio_pegarMudo() == 'S' ? 'N' : 'S');
        return true;
    case sf::Keyboard::F11:
        PRINCIPAL_CONTROLES.pedirTela = 'S';
        return true;
    case sf::Keyboard::Enter:
        if (!tecla.alt) break;
        PRINCIPAL_CONTROLES.pedirTela = 'S';
        return true;
    default:
        break;
    }
    return PRINCIPAL_outraPressao();
}

// A key going up: the program's own keys are kept from the game.
bool PRINCIPAL_soltarTecla(sf::Keyboard::Key tecla) {
    switch (tecla) {
    case sf::Keyboard::R:
    case sf::Keyboard::P:
    case sf::Keyboard::Pause:
    case sf::Keyboard::M:
    case sf::Keyboard::F11:
        return true;
    default:
        // Releases reach the game even while it is held: a key let go during a pause is up when it resumes.
        return false;
    }
}

// A gamepad button going down: Back restarts, Start pauses, any other is any other press.
bool PRINCIPAL_botao(unsigned botao) {
    if (botao == PRINCIPAL_BOTAO_VOLTAR) {
        PRINCIPAL_CONTROLES.pedirReinicio = 'S';
        return true;
    }
    if (botao == PRINCIPAL_BOTAO_INICIAR) {
        PRINCIPAL_alternarPausa();
        return true;
    }
    return PRINCIPAL_outraPressao();
}

// The input module's filter: true keeps the event from the game.
bool PRINCIPAL_filtrar(const sf::Event& evento) {
    if (PRINCIPAL_CONTROLES.reiniciando == 'S') return false;
    bool pausado = PRINCIPAL_CONTROLES.pausado == 'S';
    switch (evento.type) {
    case sf::Event::KeyPressed:
        return PRINCIPAL_tecla(evento.key);
    case sf::Event::KeyReleased:
        return PRINCIPAL_soltarTecla(evento.key.code);
    case sf::Event::JoystickButtonPressed:
        return PRINCIPAL_botao(evento.joystickButton.button);
    case sf::Event::JoystickButtonReleased:
        return evento.joystickButton.button == PRINCIPAL_BOTAO_VOLTAR ||
               evento.joystickButton.button == PRINCIPAL_BOTAO_INICIAR;
    case sf::Event::LostFocus:
        if (!pausado && PRINCIPAL_pausaPorFoco == 'S') PRINCIPAL_pedirPausa('S', 'S');
        return false; // the game hears of the focus as it always did
    case sf::Event::GainedFocus:
        // Focus lost and found within one frame (a new window settling in) holds nothing.
        if (PRINCIPAL_CONTROLES.pedirPausa == 'S' && PRINCIPAL_CONTROLES.porFoco == 'S')
            PRINCIPAL_CONTROLES.pedirPausa = 0;
        return false;
    case sf::Event::MouseButtonPressed:
    case sf::Event::MouseWheelScrolled:
    case sf::Event::JoystickMoved:
    case sf::Event::TextEntered:
        return pausado;
    default:
        return false;
    }
}

// Runs the level's first moments at the fixed step, unseen and unheard, as the harness runs a level: the
// new level stands where a first start stands once its opening has played.
void PRINCIPAL_adiantar(unsigned duracao) {
    char desenhar = video_pegarDesenho();
    video_mudarDesenho('N');
    conteudo_mudarSilencio('S');
    for (unsigned feito = 0; feito < duracao; feito += PRINCIPAL_PASSO_ADIANTADO) {
        tempo_avancar(PRINCIPAL_PASSO_ADIANTADO);
        principal_atualizarJogo(PRINCIPAL_PASSO_ADIANTADO);
    }
    conteudo_mudarSilencio('N');
    video_mudarDesenho(desenhar);
    tempo_recomecarMedida();
}

} // namespace

void principal_instalarControles() {
    PRINCIPAL_CONTROLES = {};
    PRINCIPAL_CONTROLES.pausado = 'N';
    tempo_mudarPausa('N');
    entrada_mudarFiltro(PRINCIPAL_filtrar);
}

void principal_mudarPausaPorFoco(char pausar) {
    PRINCIPAL_pausaPorFoco = pausar == 'N' ? 'N' : 'S';
}

char principal_pegarPausa() {
    return PRINCIPAL_CONTROLES.pausado == 'S' ? 'S' : 'N';
}

void principal_mudarPausa(char pausado) {
    PRINCIPAL_aplicarPausa(pausado == 'S' ? 'S' : 'N');
}

const char* principal_reiniciar() {
    PRINCIPAL_aplicarPausa('N');
    PRINCIPAL_CONTROLES.reiniciando = 'S';
    // The music plays on; everything else the level made goes, module by module, from the top down.
    unsigned musica = conteudo_pegarMusica();
    entidades_descartarEntidades();
    video_descartarObjetos();
    audio_descartarObjetos(musica);
    fisica_descartarObjetos(PRINCIPAL_PONTEIRO);
    tempo_descartarObjetos();
    dados_descartarObjetos();
    engine_descartarObjetos();
    conteudo_manterMusica(musica);
    const char* erro = entidades_registrarDeNovo();
    if (!erro) PRINCIPAL_adiantar(CONTEUDO_MS_ABERTURA);
    conteudo_manterMusica(0);
    PRINCIPAL_CONTROLES.reiniciando = 'N';
    return erro;
}

void principal_atenderControles() {
    // The window is made again for the other mode: not while its events are being read.
    if (PRINCIPAL_CONTROLES.pedirTela == 'S') {
        PRINCIPAL_CONTROLES.pedirTela = 0;
        video_mudarTelaCheia(video_pegarTelaCheia() == 'S' ? 'N' : 'S');
    }
    if (PRINCIPAL_CONTROLES.pedirReinicio == 'S') {
        PRINCIPAL_CONTROLES.pedirReinicio = 0;
        PRINCIPAL_CONTROLES.pedirPausa = 0;
        if (const char* erro = principal_reiniciar()) {
            // Nothing is left to play: the game ends, saying why, as a start that fails does.
            fprintf(stderr, "Erro ao reiniciar o nivel: %s\n", erro);
            PRINCIPAL_CONTROLES.falhou = 'S';
            entrada_fechar();
        }
    }
    if (PRINCIPAL_CONTROLES.pedirPausa) {
        PRINCIPAL_aplicarPausa(PRINCIPAL_CONTROLES.pedirPausa);
        PRINCIPAL_CONTROLES.pedirPausa = 0;
    }
}

char principal_pegarFalhaReinicio() {
    return PRINCIPAL_CONTROLES.falhou == 'S' ? 'S' : 'N';
}
