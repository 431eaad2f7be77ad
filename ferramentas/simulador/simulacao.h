// Fixed-step runs of the real game: the same modules, started in the same order with the real game
// content, advanced frame by frame with a fixed step and no waiting on the wall clock. Scripted actions
// run at given game times, before the frame that reaches them.
#pragma once

#include <SFML/Window/Keyboard.hpp>

#include <functional>
#include <string>
#include <vector>

namespace sf {
class RenderWindow;
}

struct _simulacao_acao {
    unsigned tempo;              // game time in milliseconds at which it runs
    std::function<void()> fazer; // e.g. press a key, read a variable, check a position
};

// Starts every module as the game does. Returns false when the game could not start. Frames are drawn
// only when `desenhar` is 'S': the game logic does not depend on drawing, and skipping it is far faster.
// With `janela` 'N', drawing nothing and recording no frames, it opens no window and needs no display:
// keys come only from simulacao_pressionar, and texts have no size. The window losing the focus does not
// pause the game (principal_mudarPausaPorFoco turns it back on).
bool simulacao_iniciar(char desenhar = 'N', char janela = 'S');
// Runs frames of `passo` milliseconds until the game time reaches `duracao` milliseconds from now,
// running each action when its time comes. Returns the number of frames run. A frame that leaves the
// game paused ends the run early: its time no longer moves, so nothing timed could come (each further
// call then runs one held frame).
unsigned long simulacao_executar(unsigned duracao, unsigned passo, std::vector<_simulacao_acao> acoes = {});
// Shuts the modules down as the game does, and stops recording frames.
void simulacao_finalizar();

// From the next frame run on, writes every `cada`-th frame's window picture as PNG into `pasta`, named by
// the game time after that frame in milliseconds, zero-padded so the names sort ("00012500.png"), and
// draws every frame (the pictures must show what a player sees). May come before simulacao_iniciar. The
// folder is made if missing, parents included, and tried once with a file of its own. False when it
// cannot be made or written, with the reason in *erro; nothing is recorded then. `cada` 0 stops.
bool simulacao_gravarQuadros(const char* pasta, unsigned cada, std::string* erro);
// Pictures written since simulacao_gravarQuadros. A picture that could not be written stops the
// recording; *erro (when given) then says which and why, and is emptied otherwise.
unsigned long simulacao_pegarQuadrosGravados(std::string* erro = nullptr);

// Timed actions that press or release a key as the window would deliver it: the input module handles it
// in the frame that runs next, and the key reads as held from the press to the release.
_simulacao_acao simulacao_pressionar(unsigned tempo, sf::Keyboard::Key tecla);
_simulacao_acao simulacao_soltar(unsigned tempo, sf::Keyboard::Key tecla);
// The game's window (null before simulacao_iniciar, and when started without one).
sf::RenderWindow* simulacao_pegarJanela();
