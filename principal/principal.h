// Program entry: reads the command line, starts every module in a fixed order, runs the frame loop
// while the game window is open, and shuts the modules down.
#pragma once

#include <string>

namespace sf {
class RenderWindow;
}

// The command-line flags, each 'S' or 'N'.
struct _principal_opcoes {
    char log;               // "-log": every module writes its trace to the standard error stream
    char telaCheia;         // "-telacheia": full screen
    char vsync;             // "-vsyncOff" turns vertical sync off
    char ajuda;             // "-h" or "--help": print the help and start nothing
    char assistido;         // "-assistido": the size clock and the other helps; 0 counts as 'N'
    char semEfeitos;        // "-semefeitos": no sound effects; 0 counts as 'N'
    const char* gravar;     // "-gravar <file>": the session is recorded there; null for none
    const char* reproduzir; // "-reproduzir <file>": that recorded session is played back; null for none
};

// Arguments are compared whole and case-sensitively; anything else is ignored, repeats are harmless (the
// last file named wins). An option that takes a file and has none after it is ignored.
_principal_opcoes principal_lerOpcoes(int argc, char** argv);
// One module's start as the program runs it: null, or why the module could not start.
struct _principal_modulo {
    const char* prefixo; // of the failure line, naming the module
    const char* (*iniciar)(const _principal_opcoes* opcoes, sf::RenderWindow* janela);
    const char* (*motivo)(); // null, or what the line adds after the error: why, in more detail
};
// Every module in the one order that lets each find what it needs already registered, the game content
// last (through the entities module).
extern const _principal_modulo PRINCIPAL_MODULOS[];
extern const unsigned PRINCIPAL_QUANTIDADE_MODULOS;

// The game's resource archive: its 16-byte key, and naming it (path and key) to the platform module, as
// the platform's start does. Tests and tools that open the game's archive themselves name it first.
const unsigned char* principal_pegarChave();
void principal_nomearRecursos();

// Seeds the generator and starts every module in order, the game content and the window included.
// Without a window (null) nothing needs a display: the game logic runs, nothing is drawn or read from
// the keyboard, and texts have no size. Returns false at the first module that could not start, after one
// line on the standard error stream naming the module and the reason: then the game must not run, only
// the shut-down.
bool principal_iniciar(const _principal_opcoes* opcoes, sf::RenderWindow* janela);
// One frame after the clock has advanced by `passo` milliseconds: every module's update, in order, then
// what the program's own keys asked for in it (principal_atenderControles). While the game is held only
// the input is read and the picture drawn again.
void principal_atualizar(int passo);
// The game's part of a frame, after the input: data, physics, picture and sound.
void principal_atualizarJogo(int passo);

// --- The program's own controls: R or a pad's Back restarts, P, Pause or a pad's Start pauses (and the
// window losing the focus), M mutes, F11 or Alt+Enter switches full screen. Nothing acts until pressed. ---

// Installs the keys' filter on the input module and forgets any pause; principal_iniciar calls it.
void principal_instalarControles();
// Carries out what the keys asked during the frame: a restart, then a pause or its end, a switch of screen.
void principal_atenderControles();
// Holds the game ('S') or lets it go on ('N'): the game clock, and with it physics, configurations and
// timed events, stops, the sound lists pause, the picture dims under "Paused".
void principal_mudarPausa(char pausado);
char principal_pegarPausa();
// 'N' keeps the window losing the focus from holding the game (test windows share one display, and the
// focus goes to whichever opened last); 'S', the default, restores it. Kept across starts.
void principal_mudarPausaPorFoco(char pausar);
// Destroys every object of the running level in every module (the music and the pointer's body kept) and
// builds the level again as at start-up, then runs its opening ahead at a fixed step without drawing or
// effects. Null, or why the level could not be built again.
const char* principal_reiniciar();
// 'S' once a restart could not build the level again (the game then ended).
char principal_pegarFalhaReinicio();
// Shuts the modules down; `jogou` tells whether the game ran (its entities are finalised first).
void principal_finalizar(bool jogou);
// Whether a window can be opened here; when not, one line on the standard error stream says why and
// what to do. Call it before any window object exists (the game and every tool that opens a window).
bool principal_verificarTela();

// Exit statuses: a launcher or script can tell a game that never started from one that was closed, and
// both from a session file it was given that cannot be played back (or went otherwise than recorded).
enum { PRINCIPAL_SAIDA_OK = 0, PRINCIPAL_SAIDA_FALHA = 1, PRINCIPAL_SAIDA_SESSAO = 2 };

// --- Random numbers: the seed principal_iniciar gives the generator ---

// 0, the default, seeds from the clock; any other seed is used as it is (a session played back).
void principal_mudarSemente(unsigned semente);
// The seed the last start used.
unsigned principal_pegarSemente();

// --- Recorded sessions (principal/sessao.cpp) ---
// A recording writes every frame's duration and every event the window delivered in it, with the state's
// hash every second of game time and at the end; a playback runs those frames with those events instead
// of the clock and the devices, and must come out with the same hashes. Both end on one line:
// "tempo T quadros N personagem X Y estado H".

// Starts recording into the file (replaced) once the game has started: the devices are read from their
// events alone from now on. False, with the file and the reason in *erro, when it cannot be written.
bool principal_iniciarGravacao(const char* caminho, std::string* erro);
// principal_atualizar calls these around each frame while recording.
void principal_gravarInicioDoQuadro(unsigned passo);
void principal_gravarFimDoQuadro();
// Closes the recording with its last line, which it returns; "" when nothing was recorded.
std::string principal_encerrarGravacao();
// Reads a recorded session whole, before the game starts (it sets the seed and the game's choices the
// session had). False, with "<file>:<line>: <what is wrong>" in *erro, for a file that cannot be read, is
// cut short, names another format or version, or holds a line that is not right.
bool principal_abrirReproducao(const char* caminho, std::string* erro);
// Once the game has started: the window's events but its close request go unheard from now on.
void principal_comecarReproducao();
// Plays the next frame: 1, 0 when there are no more, -1 when the state's hash differs from the one
// recorded after that frame (*erro says from which frame and the line). noRitmo 'S' waits out each frame's
// duration on the wall clock, so the session plays at the pace it was recorded.
int principal_reproduzirQuadro(char noRitmo, std::string* erro);
// Ends the playback and returns its last line; *erro is set when the recording's own last line names
// another final state (left alone otherwise).
std::string principal_encerrarReproducao(std::string* erro);

// --- The game's state, for exact replays ---

// 64-bit FNV-1a over the running game's state, in a fixed order: each entity's body (handles ascending;
// position, rotation and velocities, in the physics module's units), every variable of every owner in the
// data module's visiting order (a variable the content lists as text hashed by its text), then the live
// counts of every module and the game time; numbers go in as 8 bytes, least significant first, texts with
// their terminating zero. Equal states give equal hashes in any build and run: no address goes in, and no
// order depends on which positions were freed and reused. Managed values are read as the game reads them.
unsigned long long principal_pegarHashEstado();
// The hash as 16 lower-case hexadecimal digits in saida, which it returns.
const char* principal_formatarHash(unsigned long long hash, char saida[17]);

// The options and controls, as the manual page has them, on the standard output.
void principal_mostrarAjuda();

// The whole run: PRINCIPAL_SAIDA_OK after the window was closed or the help was printed,
// PRINCIPAL_SAIDA_FALHA when the game could not start (no display, no readable resource archive, a module
// that could not start).
int principal_executar(int argc, char** argv);
