// Input module (module 9): turns the window's events into calls of entity functions. Entities subscribe
// a function, by name, to one of seven kinds of event; when such an event arrives the module records
// what happened (device, element, focus, typed text) and calls every subscribed function, the most
// recent subscription first. The called function asks the module what the event was and may poll any
// key, button or axis. The module also keeps physics body 1 at the mouse pointer.
//
// Devices and elements: device 0 is the keyboard (elements are sf::Keyboard::Key numbers: A = 0,
// Space = 57, Left = 71...); device 1 the mouse (buttons 0 to 4 as sf::Mouse::Button, 5 the wheel
// turned forward, 6 backward; axes 0 = X and 1 = Y); device 2 + n joystick n (buttons as SFML numbers
// them, axes as sf::Joystick::Axis).
//
// Axis values run from -1000 to 1000; flags are 'S' or 'N'; texts are UTF-8.
#pragma once

namespace sf {
class RenderWindow;
class Event;
} // namespace sf

enum { ENTRADA_TECLADO = 0, ENTRADA_MOUSE = 1, ENTRADA_JOYSTICK = 2 }; // joystick n is device 2 + n
enum { ENTRADA_RODA_FRENTE = 5, ENTRADA_RODA_TRAS = 6 };               // mouse elements of the wheel
enum { ENTRADA_EIXO_X = 0, ENTRADA_EIXO_Y = 1 };                       // mouse axes

// The text collected in one update is cut, at a whole character, at this many bytes.
enum { ENTRADA_TEXTO_MAXIMO = 65536 };

// --- Module ---

// Registers module 9, creates body 1 at the pointer and the seven subscription lists, after the engine
// core and the physics module. The window (owned by the caller, may be closed or null) is the one whose
// events are read. 1, or 0 when it could not start (a module it needs not started, the engine refused
// the module, or body 1 or a list could not be made), with the reason in engine_pegarFalhaInicio; the
// module then stays inactive.
int entrada_iniciar(char logar, sf::RenderWindow* janela);
// Ends the module: every subscription ends, queued events and the state they held are dropped, the window
// is let go and body 1 destroyed (while the physics module runs). Nothing is handled or subscribed until
// it starts again (which, as for every module, takes a new engine_iniciar: the module's number stays
// registered). The program's settings below are kept. Logs nothing. Returns 1.
int entrada_finalizar();
// Moves body 1 to the pointer, then handles every pending event in order: the window's, then those
// given to entrada_adicionarEvento. Handlers run inside. 1, or 0 when the module is not running.
int entrada_atualizar();
// Queues an event as if the window had delivered it; the next entrada_atualizar handles it through
// the same path. It also stands for the device's state from now on: a key or button pressed this way
// reads as held until released this way, a mouse move places the pointer until the real pointer
// moves over the window, and a joystick's axis move or (dis)connection holds until the real device
// reads otherwise than it did then. A joystick disconnected this way releases its buttons and centres
// its axes. 1, or 0 when the module is not running.
int entrada_adicionarEvento(const sf::Event& evento);
// Closes the window; the main loop ends after the current frame. Returns 0.
int entrada_fechar();
// The program's look at every event before any subscriber, the window's and handed-in ones alike: true
// keeps the event from the subscribers (a key the program itself answers, such as pause). Null, the
// default, lets every event through. Kept across starts.
typedef bool (*_entrada_filtro)(const sf::Event& evento);
void entrada_mudarFiltro(_entrada_filtro filtro);
// Hears every event the window delivers, in order, before it is handled (a recording of the session).
// Null, the default, for none. Kept across starts.
typedef void (*_entrada_gravador)(const sf::Event& evento);
void entrada_mudarGravador(_entrada_gravador gravador);
// 'S': the keys, buttons, pointer and joysticks read as the events handled so far say, the window's and
// handed-in ones alike, each changing as its event is handled; the devices themselves are never asked.
// A session recorded so can be played back exactly from its events. 'N', the default, asks the devices
// too. Kept across starts.
void entrada_mudarSoEventos(char soEventos);
// 'S': of the window's own events only its close request is handled (the rest are dropped unread), as
// when a recorded session's events stand for the devices. 'N', the default. Kept across starts.
void entrada_mudarJanelaMuda(char muda);

// --- Subscriptions. Each creation stores the entity and a copy of the function name and returns the
// subscription's handle (0 when it cannot be stored; before the module's start the call is also refused
// on the standard error stream, engine_exigirInicio); each destruction returns null, or the vector's
// text: "Modulo invalido", "Vetor persistente invalido", "Posicao invalida". ---

// Subscriptions of every kind not yet ended.
unsigned entrada_pegarQuantidadeInscricoes();

// Ends every subscription of every kind the entity holds (it is being destroyed: its handle will be an
// other entity's). Returns how many were ended.
unsigned entrada_cancelarInscricoes(unsigned entidade);
// The window's close request. With at least one subscriber whose function runs, the window stays
// open (a handler may call entrada_fechar); otherwise it closes.
unsigned entrada_criarEventoFechar(unsigned entidade, const char* funcao);
const char* entrada_destruirEventoFechar(unsigned evento);
// The window losing or gaining the focus (entrada_pegarFoco).
unsigned entrada_criarEventoFoco(unsigned entidade, const char* funcao);
const char* entrada_destruirEventoFoco(unsigned evento);
// A typed character (entrada_pegarTexto).
unsigned entrada_criarEventoTexto(unsigned entidade, const char* funcao);
const char* entrada_destruirEventoTexto(unsigned evento);
// A key, mouse button or joystick button going down; each notch of the wheel.
unsigned entrada_criarEventoPressionar(unsigned entidade, const char* funcao);
const char* entrada_destruirEventoPressionar(unsigned evento);
// A key, mouse button or joystick button going up; each notch of the wheel, after its press.
unsigned entrada_criarEventoSoltar(unsigned entidade, const char* funcao);
const char* entrada_destruirEventoSoltar(unsigned evento);
// The mouse moving (once per update: X, then Y); a joystick axis moving.
unsigned entrada_criarEventoEixo(unsigned entidade, const char* funcao);
const char* entrada_destruirEventoEixo(unsigned evento);
// A joystick connected or disconnected.
unsigned entrada_criarEventoDispositivos(unsigned entidade, const char* funcao);
const char* entrada_destruirEventoDispositivos(unsigned evento);

// --- What the last event was ---

// 'S' while the window has the focus.
char entrada_pegarFoco();
// The text collected in the update of the last text event: every character typed in it so far, with
// Ctrl+V replaced by the clipboard's text and each Backspace erasing the character before it (one
// that has nothing before it stays at the front, for the receiver to apply to its own text). The
// module's storage, valid until the next text event.
const char* entrada_pegarTexto();
unsigned entrada_pegarDispositivo();
int entrada_pegarElemento();

// --- Current state of the devices ---

// Mouse: the pointer's position over the window, -1000 at the left (top) edge to 1000 at the right
// (bottom) edge. Joystick: the axis' position. 0 for the keyboard and anything unknown.
int entrada_pegarValor(unsigned dispositivo, unsigned elemento);
// 'S' when the key or button is down now; the wheel elements never are.
char entrada_pegarBotaoPressionado(unsigned dispositivo, unsigned elemento);
// 'S' for the keyboard and the mouse; for a joystick, whether it is connected.
char entrada_pegarDispositivoConectado(unsigned dispositivo);
