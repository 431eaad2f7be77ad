// Input module: every event of the game window, and every event a test or the fixed-step harness hands
// in, becomes a call of the entity functions subscribed to its kind. Body 1 follows the mouse pointer.
//
// Depends on the engine core (registry, persistent vectors, property writes, calls of entity functions
// by name) and the physics module (body 1), both started first, the video module (window size), the
// platform module (clipboard, a window destroyed from outside) and SFML's window module (events,
// keyboard, mouse and joystick state).
// Log texts are Windows-1252 bytes, as every module's.
#include "motor/entrada.h"

#include "motor/engine.h"
#include "motor/fisica.h"
#include "motor/plataforma.h"
#include "motor/video.h"

#include <SFML/Graphics/RenderWindow.hpp>
#include <SFML/System/Utf.hpp>
#include <SFML/Window/Event.hpp>
#include <SFML/Window/Joystick.hpp>
#include <SFML/Window/Keyboard.hpp>
#include <SFML/Window/Mouse.hpp>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <deque>
#include <string>
#include <utility>
#include <vector>

namespace {

const unsigned M = ENGINE_MODULO_ENTRADA;
const unsigned PONTEIRO = 1; // body and entity number of the mouse pointer

// The seven kinds of event, in the order their lists are created.
enum {
    ENTRADA_FECHAR,
    ENTRADA_FOCO,
    ENTRADA_TEXTO,
    ENTRADA_PRESSIONAR,
    ENTRADA_SOLTAR,
    ENTRADA_EIXO,
    ENTRADA_DISPOSITIVOS,
    ENTRADA_TIPOS
};

// Wheel notches handled for one event: a real wheel sends one, a handed-in event may claim any number.
const int ENTRADA_ENTALHES_MAXIMOS = 100;

// One subscription. The function's name is copied into the same block, right after the record, so
// the list's free() releases both and the caller's text need not outlive the call.
struct _entrada_evento {
    unsigned entidade;
    unsigned long serie; // creation order, counted over all kinds
    char* funcao;
};

struct _entrada_estado {
    char logar;                     // 'S' to trace to the standard error stream
    char ativo;                     // 'S' between a successful start and the next start
    sf::RenderWindow* janela;       // owned by the program entry; may be closed or null
    unsigned listas[ENTRADA_TIPOS]; // persistent vectors of _entrada_evento; handle = position
    unsigned long series;           // subscriptions made so far
    char foco;                      // 'S' while the window has the focus
    unsigned dispositivo;           // device of the last event that names one
    int elemento;                   // element of the last event that names one
    std::string texto;              // UTF-8 text handed over by the last text event
    std::string digitado;           // UTF-8 text collected in the current update
    char moveuMouse;                // 'S' once the current update has handled a pointer move
    std::deque<sf::Event> fila;     // handed-in events waiting for the next update
    char ponteiroEntregue;          // 'S' while the pointer stands where a handed-in move put it
    sf::Vector2i ponteiro;          // that place, window pixels
    // Keys and buttons held through handed-in events.
    bool teclas[sf::Keyboard::KeyCount];
    bool botoes[sf::Mouse::ButtonCount];
    bool botoesJoystick[sf::Joystick::Count][sf::Joystick::ButtonCount];
    // Joystick axes and connections handed in. Each stands until the real device reads other than it
    // did when the event came, as a handed-in pointer stands until the real one moves.
    struct {
        bool entregue;
        int posicao; // -1000 to 1000
        float real;  // the real axis then, SFML's -100 to 100
    } eixos[sf::Joystick::Count][sf::Joystick::AxisCount];
    struct {
        char entregue; // 'S' or 'N' as handed in; 0 when none stands
        bool real;     // the real connection then
    } conexoes[sf::Joystick::Count];
};

_entrada_estado ENTRADA = {};

// The program's settings, outside the record: a start keeps them.
struct {
    _entrada_filtro filtro;     // sees every event first; null lets all through
    _entrada_gravador gravador; // hears every event the window delivers; null for none
    char soEventos;             // 'S': the devices' state comes from handled events alone
    char janelaMuda;            // 'S': of the window's events only its close request is handled
} ENTRADA_PROGRAMA = {nullptr, nullptr, 'N', 'N'};

void ENTRADA_entregarEixo(unsigned joystick, int eixo, float posicao);
void ENTRADA_entregarConexao(unsigned joystick, bool conectado);

// Whether the devices themselves may be asked: not while their state comes from handled events alone.
bool ENTRADA_lerDispositivos() {
    return ENTRADA_PROGRAMA.soEventos != 'S';
}

void ENTRADA_logar(const char* texto, long valor) {
    engine_logar(ENTRADA.logar, "ENTRADA - %s", texto, valor);
}

// ---------------------------------------------------------------------------------------------------
// Subscriptions
// ---------------------------------------------------------------------------------------------------

unsigned ENTRADA_inscrever(int tipo, unsigned entidade, const char* funcao) {
    if (!funcao) return 0;
    size_t tamanho = strlen(funcao) + 1;
    auto* evento = static_cast<_entrada_evento*>(malloc(sizeof(_entrada_evento) + tamanho));
    if (!evento) return 0;
    evento->entidade = entidade;
    evento->serie = ENTRADA.series + 1;
    evento->funcao = reinterpret_cast<char*>(evento + 1);
    memcpy(evento->funcao, funcao, tamanho);
    unsigned handle = engine_vetorPersistente_adicionarPonteiro(M, ENTRADA.listas[tipo], evento);
    if (!handle) {
        free(evento);
        return 0;
    }
    ENTRADA.series++;
    return handle;
}

const char* ENTRADA_desinscrever(int tipo, unsigned evento) {
    return engine_vetorPersistente_removerPosicao(M, ENTRADA.listas[tipo], evento);
}

_entrada_evento* ENTRADA_evento(int tipo, unsigned handle) {
    return static_cast<_entrada_evento*>(
        engine_vetorPersistente_pegarPonteiro(M, ENTRADA.listas[tipo], handle));
}

// Calls the kind's subscribers, the most recent first. Those that exist when the call starts are the
// ones called: a subscription made by a handler waits for the next event, one destroyed by a handler
// is not called. Returns how many functions ran (a destroyed entity's or a missing function's call
// runs nothing).
unsigned ENTRADA_notificar(int tipo) {
    std::vector<std::pair<unsigned long, unsigned>> inscritos; // (creation order, handle)
    unsigned quantidade = engine_vetorPersistente_pegarTamanho(M, ENTRADA.listas[tipo]);
    for (unsigned h = 1; h <= quantidade; h++)
        if (_entrada_evento* evento = ENTRADA_evento(tipo, h)) inscritos.emplace_back(evento->serie, h);
    std::sort(inscritos.rbegin(), inscritos.rend());
    unsigned chamadas = 0;
    for (const auto& [serie, h] : inscritos) {
        _entrada_evento* evento = ENTRADA_evento(tipo, h);
        if (!evento || evento->serie != serie) continue;
        if (!engine_chamarFuncao(evento->entidade, evento->funcao)) chamadas++;
    }
    return chamadas;
}

// ---------------------------------------------------------------------------------------------------
// Typed text
// ---------------------------------------------------------------------------------------------------

// Appends one character as UTF-8; false when the text has no room left for it.
bool ENTRADA_acrescentar(sf::Uint32 codigo) {
    char bytes[4];
    char* fim = sf::Utf8::encode(codigo, bytes);
    size_t tamanho = static_cast<size_t>(fim - bytes);
    if (ENTRADA.digitado.size() + tamanho > ENTRADA_TEXTO_MAXIMO) return false;
    ENTRADA.digitado.append(bytes, tamanho);
    return true;
}

// Ctrl+V: the clipboard's text, whose bytes are Windows-1252, enters as UTF-8. Its own backspace and
// Ctrl+V bytes are left out: in the typed text they would act as keys.
void ENTRADA_colar() {
    const char* copiado = plataforma_pegarTextoCopiado();
    for (const unsigned char* c = reinterpret_cast<const unsigned char*>(copiado ? copiado : ""); *c; c++) {
        if (*c == 0x08 || *c == 0x16) continue;
        sf::Uint32 codigo = plataforma_unicodeDe1252(*c);
        if (!ENTRADA_acrescentar(codigo ? codigo : '?')) break;
    }
}

// Backspace erases the whole character before it. With nothing typed before it in this update it
// stays at the front, so the receiver can erase from the text it already holds.
void ENTRADA_apagar() {
    std::string& texto = ENTRADA.digitado;
    if (texto.empty() || texto.back() == '\b') {
        ENTRADA_acrescentar('\b');
        return;
    }
    size_t inicio = texto.size() - 1;
    while (inicio > 0 && (static_cast<unsigned char>(texto[inicio]) & 0xC0) == 0x80)
        inicio--;
    texto.erase(inicio);
}

void ENTRADA_digitar(sf::Uint32 codigo) {
    // No character: a zero would end the text early; surrogates and values beyond Unicode have no
    // UTF-8 form.
    if (codigo == 0 || (codigo >= 0xD800 && codigo <= 0xDFFF) || codigo > 0x10FFFF) return;
    if (codigo == 0x16)
        ENTRADA_colar();
    else if (codigo == 0x08)
        ENTRADA_apagar();
    else
        ENTRADA_acrescentar(codigo);
    ENTRADA.texto = ENTRADA.digitado;
    ENTRADA_notificar(ENTRADA_TEXTO);
}

// ---------------------------------------------------------------------------------------------------
// Events
// ---------------------------------------------------------------------------------------------------

void ENTRADA_botao(unsigned dispositivo, int elemento, bool pressionado) {
    ENTRADA.dispositivo = dispositivo;
    ENTRADA.elemento = elemento;
    ENTRADA_notificar(pressionado ? ENTRADA_PRESSIONAR : ENTRADA_SOLTAR);
}

// Whole notches, toward zero; a handed-in event's claim is held to a sane number.
int ENTRADA_entalhes(float delta) {
    if (!(delta == delta)) return 0; // NaN
    delta = std::max(-static_cast<float>(ENTRADA_ENTALHES_MAXIMOS),
                     std::min(delta, static_cast<float>(ENTRADA_ENTALHES_MAXIMOS)));
    return static_cast<int>(delta);
}

// What an event says of the devices from now on: keys and buttons held, the pointer's place, joystick
// axes and connections.
void ENTRADA_registrarEstado(const sf::Event& evento) {
    bool pressionado = false;
    switch (evento.type) {
    case sf::Event::MouseMoved:
        ENTRADA.ponteiro = sf::Vector2i(evento.mouseMove.x, evento.mouseMove.y);
        ENTRADA.ponteiroEntregue = 'S';
        break;
    case sf::Event::KeyPressed:
        pressionado = true;
        [[fallthrough]];
    case sf::Event::KeyReleased:
        if (evento.key.code >= 0 && evento.key.code < sf::Keyboard::KeyCount)
            ENTRADA.teclas[evento.key.code] = pressionado;
        break;
    case sf::Event::MouseButtonPressed:
        pressionado = true;
        [[fallthrough]];
    case sf::Event::MouseButtonReleased:
        if (evento.mouseButton.button >= 0 && evento.mouseButton.button < sf::Mouse::ButtonCount)
            ENTRADA.botoes[evento.mouseButton.button] = pressionado;
        break;
    case sf::Event::JoystickButtonPressed:
        pressionado = true;
        [[fallthrough]];
    case sf::Event::JoystickButtonReleased:
        if (evento.joystickButton.joystickId < sf::Joystick::Count &&
            evento.joystickButton.button < sf::Joystick::ButtonCount)
            ENTRADA.botoesJoystick[evento.joystickButton.joystickId][evento.joystickButton.button] =
                pressionado;
        break;
    case sf::Event::JoystickMoved:
        ENTRADA_entregarEixo(evento.joystickMove.joystickId, evento.joystickMove.axis,
                             evento.joystickMove.position);
        break;
    case sf::Event::JoystickConnected:
    case sf::Event::JoystickDisconnected:
        ENTRADA_entregarConexao(evento.joystickConnect.joystickId,
                                evento.type == sf::Event::JoystickConnected);
        break;
    default:
        break;
    }
}

void ENTRADA_tratar(const sf::Event& evento) {
    if (ENTRADA_PROGRAMA.soEventos == 'S') ENTRADA_registrarEstado(evento);
    if (ENTRADA_PROGRAMA.filtro && ENTRADA_PROGRAMA.filtro(evento)) return;
    switch (evento.type) {
    case sf::Event::Closed:
        // A subscription whose entity is gone must not keep the player from closing the game.
        if (ENTRADA_notificar(ENTRADA_FECHAR) == 0) entrada_fechar();
        break;
    case sf::Event::LostFocus:
    case sf::Event::GainedFocus:
        ENTRADA.foco = evento.type == sf::Event::GainedFocus ? 'S' : 'N';
        ENTRADA_notificar(ENTRADA_FOCO);
        break;
    case sf::Event::TextEntered:
        ENTRADA_digitar(evento.text.unicode);
        break;
    case sf::Event::KeyPressed:
    case sf::Event::KeyReleased:
        ENTRADA_botao(ENTRADA_TECLADO, evento.key.code, evento.type == sf::Event::KeyPressed);
        break;
    case sf::Event::MouseWheelScrolled: {
        // SFML 2.5 also sends MouseWheelMoved for the same notch; that one is left alone.
        if (evento.mouseWheelScroll.wheel != sf::Mouse::VerticalWheel) break;
        int entalhes = ENTRADA_entalhes(evento.mouseWheelScroll.delta);
        ENTRADA.dispositivo = ENTRADA_MOUSE;
        ENTRADA.elemento = entalhes >= 0 ? ENTRADA_RODA_FRENTE : ENTRADA_RODA_TRAS;
        for (int i = std::abs(entalhes); i > 0; i--) {
            ENTRADA_notificar(ENTRADA_PRESSIONAR);
            ENTRADA_notificar(ENTRADA_SOLTAR);
        }
        break;
    }
    case sf::Event::MouseButtonPressed:
    case sf::Event::MouseButtonReleased:
        ENTRADA_botao(ENTRADA_MOUSE, evento.mouseButton.button, evento.type == sf::Event::MouseButtonPressed);
        break;
    case sf::Event::MouseMoved:
        // Body 1 already stands at the pointer: one pair of notifications per update is enough.
        if (ENTRADA.moveuMouse == 'S') break;
        ENTRADA.moveuMouse = 'S';
        ENTRADA.dispositivo = ENTRADA_MOUSE;
        ENTRADA.elemento = ENTRADA_EIXO_X;
        ENTRADA_notificar(ENTRADA_EIXO);
        ENTRADA.elemento = ENTRADA_EIXO_Y;
        ENTRADA_notificar(ENTRADA_EIXO);
        break;
    case sf::Event::JoystickButtonPressed:
    case sf::Event::JoystickButtonReleased:
        ENTRADA_botao(ENTRADA_JOYSTICK + evento.joystickButton.joystickId,
                      static_cast<int>(evento.joystickButton.button),
                      evento.type == sf::Event::JoystickButtonPressed);
        break;
    case sf::Event::JoystickMoved:
        ENTRADA.dispositivo = ENTRADA_JOYSTICK + evento.joystickMove.joystickId;
        ENTRADA.elemento = evento.joystickMove.axis;
        ENTRADA_notificar(ENTRADA_EIXO);
        break;
    case sf::Event::JoystickConnected:
    case sf::Event::JoystickDisconnected:
        ENTRADA.dispositivo = ENTRADA_JOYSTICK + evento.joystickConnect.joystickId;
        ENTRADA_notificar(ENTRADA_DISPOSITIVOS);
        break;
    default: // resizing, the pointer entering or leaving, the second wheel event
        break;
    }
}

// A window destroyed by another program is a close request that cannot be declined: the subscribers hear
// of it as of the close button, and the window is closed whatever they do, since nothing can be shown in
// it any more.
void ENTRADA_perderJanela() {
    if (!ENTRADA.janela || !ENTRADA.janela->isOpen() || plataforma_pegarJanelaPerdida() != 'S') return;
    ENTRADA_logar("Janela destruida por outro programa", -1);
    ENTRADA_notificar(ENTRADA_FECHAR);
    entrada_fechar();
}

// Where the pointer is on the picture, as window pixels of a window the picture fills whole: the window
// may have been resized around a picture that keeps its shape.
sf::Vector2i ENTRADA_lerPonteiro() {
    if (!ENTRADA.janela) return ENTRADA.ponteiro;
    sf::Vector2i p = ENTRADA.ponteiroEntregue == 'S' || !ENTRADA_lerDispositivos()
                         ? ENTRADA.ponteiro
                         : sf::Mouse::getPosition(*ENTRADA.janela); // (0, 0) while closed
    video_converterPonto(&p.x, &p.y);
    return p;
}

// ---------------------------------------------------------------------------------------------------
// Joystick state handed in
// ---------------------------------------------------------------------------------------------------

float ENTRADA_eixoReal(unsigned joystick, unsigned eixo) {
    return ENTRADA_lerDispositivos() && sf::Joystick::isConnected(joystick)
               ? sf::Joystick::getAxisPosition(joystick, static_cast<sf::Joystick::Axis>(eixo))
               : 0.f;
}

void ENTRADA_entregarEixo(unsigned joystick, int eixo, float posicao) {
    if (joystick >= sf::Joystick::Count || eixo < 0 || eixo >= sf::Joystick::AxisCount) return;
    if (!(posicao == posicao)) posicao = 0; // NaN
    posicao = std::max(-100.f, std::min(posicao, 100.f));
    auto& estado = ENTRADA.eixos[joystick][eixo];
    estado.entregue = true;
    estado.posicao = static_cast<int>(posicao * 10);
    estado.real = ENTRADA_eixoReal(joystick, static_cast<unsigned>(eixo));
}

// A device that leaves holds nothing: one that comes back starts centred, with its buttons up.
void ENTRADA_entregarConexao(unsigned joystick, bool conectado) {
    if (joystick >= sf::Joystick::Count) return;
    ENTRADA.conexoes[joystick] = {conectado ? 'S' : 'N',
                                  ENTRADA_lerDispositivos() && sf::Joystick::isConnected(joystick)};
    if (conectado) return;
    memset(ENTRADA.botoesJoystick[joystick], 0, sizeof ENTRADA.botoesJoystick[joystick]);
    for (auto& estado : ENTRADA.eixos[joystick])
        estado.entregue = false;
}

// A handed-in position stands no longer once the real axis has moved: the player has taken over.
bool ENTRADA_eixoEntregue(unsigned joystick, unsigned eixo) {
    auto& estado = ENTRADA.eixos[joystick][eixo];
    if (estado.entregue && estado.real != ENTRADA_eixoReal(joystick, eixo)) estado.entregue = false;
    return estado.entregue;
}

bool ENTRADA_conectado(unsigned joystick) {
    bool real = ENTRADA_lerDispositivos() && sf::Joystick::isConnected(joystick);
    auto& estado = ENTRADA.conexoes[joystick];
    if (estado.entregue && estado.real != real) estado.entregue = 0;
    return estado.entregue ? estado.entregue == 'S' : real;
}

} // namespace

// ---------------------------------------------------------------------------------------------------
// Module
// ---------------------------------------------------------------------------------------------------

// The start's result is only 1 or 0: the reason goes to the engine for the program to print. Nothing
// runs after a refusal: updates and subscriptions wait for a start that succeeds.
static int ENTRADA_recusarInicio(const char* erro) {
    engine_recusarInicio(M, ENTRADA_logar,
                         "Falha ao iniciar m\xF3"
                         "dulo de entrada",
                         erro);
    return 0;
}

// Nothing of an earlier run survives a start, not even a refused one. Emptied in place: a fresh record
// would allocate its queue, and a start must be able to fail without memory.
static void ENTRADA_esquecer() {
    ENTRADA.ativo = 'N';
    ENTRADA.janela = nullptr;
    for (unsigned& lista : ENTRADA.listas)
        lista = 0;
    ENTRADA.series = 0;
    ENTRADA.foco = 0;
    ENTRADA.dispositivo = 0;
    ENTRADA.elemento = 0;
    ENTRADA.texto.clear();
    ENTRADA.digitado.clear();
    ENTRADA.moveuMouse = 0;
    ENTRADA.fila.clear();
    ENTRADA.ponteiroEntregue = 0;
    ENTRADA.ponteiro = sf::Vector2i();
    memset(ENTRADA.teclas, 0, sizeof ENTRADA.teclas);
    memset(ENTRADA.botoes, 0, sizeof ENTRADA.botoes);
    memset(ENTRADA.botoesJoystick, 0, sizeof ENTRADA.botoesJoystick);
    memset(ENTRADA.eixos, 0, sizeof ENTRADA.eixos);
    memset(ENTRADA.conexoes, 0, sizeof ENTRADA.conexoes);
}

int entrada_iniciar(char logar, sf::RenderWindow* janela) {
    ENTRADA_esquecer();
    ENTRADA.logar = logar;
    ENTRADA_logar("Iniciando m\xF3"
                  "dulo de entrada",
                  -1);
    // Body 1 is the physics module's.
    if (engine_pegarIniciado(ENGINE_MODULO_ENGINE) != 'S')
        return ENTRADA_recusarInicio("o modulo engine deve ser iniciado antes do de entrada");
    if (engine_pegarIniciado(ENGINE_MODULO_FISICA) != 'S')
        return ENTRADA_recusarInicio("o modulo de fisica deve ser iniciado antes do de entrada");
    if (const char* erro = engine_registrarModulo(M)) return ENTRADA_recusarInicio(erro);
    ENTRADA.janela = janela;
    // Before any entity, so entities start at 2. The window is not open yet: the body starts at (0, 0)
    // and follows the pointer from the first update.
    sf::Vector2i ponteiro = ENTRADA_lerPonteiro();
    if (!fisica_criarCorpo(PONTEIRO, ponteiro.x * 10L, ponteiro.y * 10L) &&
        fisica_existeCorpo(PONTEIRO) != 'S')
        return ENTRADA_recusarInicio("Erro ao criar o corpo do ponteiro");
    for (unsigned& lista : ENTRADA.listas)
        if (!(lista = engine_criarVetorPersistente(M)))
            return ENTRADA_recusarInicio(ENGINE_MEMORIA_INSUFICIENTE);
    ENTRADA.foco = 'S';
    ENTRADA.dispositivo = 0;
    ENTRADA.elemento = 0;
    ENTRADA.texto.clear();
    ENTRADA.ponteiroEntregue = 'N';
    ENTRADA.ativo = 'S';
    engine_mudarIniciado(M, 'S');
    ENTRADA_logar("M\xF3"
                  "dulo de entrada iniciado com sucesso",
                  -1);
    return 1;
}

int entrada_finalizar() {
    // The pointer's body goes with the module that made it, while the world is still there to leave.
    if (ENTRADA.ativo == 'S' && engine_pegarIniciado(ENGINE_MODULO_FISICA) == 'S')
        fisica_destruirCorpo(PONTEIRO);
    for (unsigned lista : ENTRADA.listas) {
        for (unsigned h = engine_vetorPersistente_pegarTamanho(M, lista); h >= 1; h--)
            engine_vetorPersistente_removerPosicao(M, lista, h); // frees the record and its name
        engine_destruirVetorPersistente(M, lista);
    }
    ENTRADA_esquecer();
    engine_mudarIniciado(M, 'N');
    return 1;
}

unsigned entrada_pegarQuantidadeInscricoes() {
    unsigned quantidade = 0;
    for (unsigned lista : ENTRADA.listas)
        quantidade += engine_vetorPersistente_pegarQuantidade(M, lista);
    return quantidade;
}

int entrada_atualizar() {
    if (ENTRADA.ativo != 'S') return 0;
    ENTRADA_logar("Atualizando modulo de entrada", -1);
    sf::Vector2i ponteiro = ENTRADA_lerPonteiro();
    engine_propriedade_mudarValor(ENGINE_MODULO_FISICA, FISICA_MODELO_CORPO, FISICA_CORPO_X, PONTEIRO,
                                  ponteiro.x * 10L);
    engine_propriedade_mudarValor(ENGINE_MODULO_FISICA, FISICA_MODELO_CORPO, FISICA_CORPO_Y, PONTEIRO,
                                  ponteiro.y * 10L);
    ENTRADA.digitado.clear();
    ENTRADA.moveuMouse = 'N';

    sf::Event evento;
    while (ENTRADA.janela && ENTRADA.janela->pollEvent(evento)) {
        // A session played back speaks for the devices: the window may still be closed, nothing more.
        if (ENTRADA_PROGRAMA.janelaMuda == 'S' && evento.type != sf::Event::Closed) continue;
        if (ENTRADA_PROGRAMA.gravador) ENTRADA_PROGRAMA.gravador(evento);
        // The real pointer moved over the window: from the next update it is followed again.
        if (evento.type == sf::Event::MouseMoved) ENTRADA.ponteiroEntregue = 'N';
        ENTRADA_tratar(evento);
    }
    // Events handed in by the handlers themselves wait for the next update.
    std::deque<sf::Event> entregues;
    entregues.swap(ENTRADA.fila);
    for (const sf::Event& e : entregues)
        ENTRADA_tratar(e);
    ENTRADA_perderJanela();

    ENTRADA_logar("Modulo de entrada atualizado com sucesso", -1);
    return 1;
}

void entrada_mudarFiltro(_entrada_filtro filtro) {
    ENTRADA_PROGRAMA.filtro = filtro;
}

void entrada_mudarGravador(_entrada_gravador gravador) {
    ENTRADA_PROGRAMA.gravador = gravador;
}

void entrada_mudarSoEventos(char soEventos) {
    ENTRADA_PROGRAMA.soEventos = soEventos == 'S' ? 'S' : 'N';
}

void entrada_mudarJanelaMuda(char muda) {
    ENTRADA_PROGRAMA.janelaMuda = muda == 'S' ? 'S' : 'N';
}

int entrada_adicionarEvento(const sf::Event& evento) {
    if (ENTRADA.ativo != 'S') return 0;
    // Read from events alone, the state changes as the event is handled, in its turn.
    if (ENTRADA_PROGRAMA.soEventos != 'S') ENTRADA_registrarEstado(evento);
    ENTRADA.fila.push_back(evento);
    return 1;
}

int entrada_fechar() {
    if (ENTRADA.janela) ENTRADA.janela->close();
    return 0;
}

// ---------------------------------------------------------------------------------------------------
// Subscriptions
// ---------------------------------------------------------------------------------------------------

unsigned entrada_criarEventoFechar(unsigned entidade, const char* funcao) {
    if (engine_exigirInicio(M, __func__) != 'S') return 0;
    return ENTRADA_inscrever(ENTRADA_FECHAR, entidade, funcao);
}
const char* entrada_destruirEventoFechar(unsigned evento) {
    return ENTRADA_desinscrever(ENTRADA_FECHAR, evento);
}
unsigned entrada_cancelarInscricoes(unsigned entidade) {
    unsigned canceladas = 0;
    for (int tipo = 0; tipo < ENTRADA_TIPOS; tipo++) {
        unsigned tamanho = engine_vetorPersistente_pegarTamanho(M, ENTRADA.listas[tipo]);
        for (unsigned h = 1; h <= tamanho; h++) {
            _entrada_evento* evento = ENTRADA_evento(tipo, h);
            if (evento && evento->entidade == entidade && !ENTRADA_desinscrever(tipo, h)) canceladas++;
        }
    }
    return canceladas;
}

unsigned entrada_criarEventoFoco(unsigned entidade, const char* funcao) {
    if (engine_exigirInicio(M, __func__) != 'S') return 0;
    return ENTRADA_inscrever(ENTRADA_FOCO, entidade, funcao);
}
const char* entrada_destruirEventoFoco(unsigned evento) {
    return ENTRADA_desinscrever(ENTRADA_FOCO, evento);
}
unsigned entrada_criarEventoTexto(unsigned entidade, const char* funcao) {
    if (engine_exigirInicio(M, __func__) != 'S') return 0;
    return ENTRADA_inscrever(ENTRADA_TEXTO, entidade, funcao);
}
const char* entrada_destruirEventoTexto(unsigned evento) {
    return ENTRADA_desinscrever(ENTRADA_TEXTO, evento);
}
unsigned entrada_criarEventoPressionar(unsigned entidade, const char* funcao) {
    if (engine_exigirInicio(M, __func__) != 'S') return 0;
    return ENTRADA_inscrever(ENTRADA_PRESSIONAR, entidade, funcao);
}
const char* entrada_destruirEventoPressionar(unsigned evento) {
    return ENTRADA_desinscrever(ENTRADA_PRESSIONAR, evento);
}
unsigned entrada_criarEventoSoltar(unsigned entidade, const char* funcao) {
    if (engine_exigirInicio(M, __func__) != 'S') return 0;
    return ENTRADA_inscrever(ENTRADA_SOLTAR, entidade, funcao);
}
const char* entrada_destruirEventoSoltar(unsigned evento) {
    return ENTRADA_desinscrever(ENTRADA_SOLTAR, evento);
}
unsigned entrada_criarEventoEixo(unsigned entidade, const char* funcao) {
    if (engine_exigirInicio(M, __func__) != 'S') return 0;
    return ENTRADA_inscrever(ENTRADA_EIXO, entidade, funcao);
}
const char* entrada_destruirEventoEixo(unsigned evento) {
    return ENTRADA_desinscrever(ENTRADA_EIXO, evento);
}
unsigned entrada_criarEventoDispositivos(unsigned entidade, const char* funcao) {
    if (engine_exigirInicio(M, __func__) != 'S') return 0;
    return ENTRADA_inscrever(ENTRADA_DISPOSITIVOS, entidade, funcao);
}
const char* entrada_destruirEventoDispositivos(unsigned evento) {
    return ENTRADA_desinscrever(ENTRADA_DISPOSITIVOS, evento);
}

// ---------------------------------------------------------------------------------------------------
// What the last event was, and the devices now
// ---------------------------------------------------------------------------------------------------

char entrada_pegarFoco() {
    return ENTRADA.foco;
}
const char* entrada_pegarTexto() {
    return ENTRADA.texto.c_str();
}
unsigned entrada_pegarDispositivo() {
    return ENTRADA.dispositivo;
}
int entrada_pegarElemento() {
    return ENTRADA.elemento;
}

int entrada_pegarValor(unsigned dispositivo, unsigned elemento) {
    if (dispositivo == ENTRADA_MOUSE) {
        if (elemento != ENTRADA_EIXO_X && elemento != ENTRADA_EIXO_Y) return 0;
        long tamanho = elemento == ENTRADA_EIXO_X ? video_pegarLargura() : video_pegarAltura();
        if (tamanho <= 0) return 0;
        long posicao = engine_propriedade_pegarValor(
            ENGINE_MODULO_FISICA, FISICA_MODELO_CORPO,
            elemento == ENTRADA_EIXO_X ? FISICA_CORPO_X : FISICA_CORPO_Y, PONTEIRO, nullptr);
        return static_cast<int>(posicao * 200 / tamanho - 1000);
    }
    if (dispositivo >= ENTRADA_JOYSTICK) {
        // SFML indexes its tables with these numbers unchecked.
        unsigned joystick = dispositivo - ENTRADA_JOYSTICK;
        if (joystick >= sf::Joystick::Count || elemento >= sf::Joystick::AxisCount ||
            !ENTRADA_conectado(joystick))
            return 0;
        if (ENTRADA_eixoEntregue(joystick, elemento)) return ENTRADA.eixos[joystick][elemento].posicao;
        return static_cast<int>(ENTRADA_eixoReal(joystick, elemento) * 10);
    }
    return 0;
}

char entrada_pegarBotaoPressionado(unsigned dispositivo, unsigned elemento) {
    bool preso = false;
    if (dispositivo == ENTRADA_TECLADO) {
        preso = elemento < sf::Keyboard::KeyCount &&
                (ENTRADA.teclas[elemento] ||
                 (ENTRADA.janela && ENTRADA_lerDispositivos() &&
                  sf::Keyboard::isKeyPressed(static_cast<sf::Keyboard::Key>(elemento))));
    } else if (dispositivo == ENTRADA_MOUSE) {
        preso = elemento < sf::Mouse::ButtonCount &&
                (ENTRADA.botoes[elemento] ||
                 (ENTRADA.janela && ENTRADA_lerDispositivos() &&
                  sf::Mouse::isButtonPressed(static_cast<sf::Mouse::Button>(elemento))));
    } else {
        unsigned joystick = dispositivo - ENTRADA_JOYSTICK;
        preso = joystick < sf::Joystick::Count && elemento < sf::Joystick::ButtonCount &&
                (ENTRADA.botoesJoystick[joystick][elemento] ||
                 (ENTRADA_lerDispositivos() && sf::Joystick::isConnected(joystick) &&
                  sf::Joystick::isButtonPressed(joystick, elemento)));
    }
    return preso ? 'S' : 'N';
}

char entrada_pegarDispositivoConectado(unsigned dispositivo) {
    if (dispositivo == ENTRADA_TECLADO || dispositivo == ENTRADA_MOUSE) return 'S';
    unsigned joystick = dispositivo - ENTRADA_JOYSTICK;
    return joystick < sf::Joystick::Count && ENTRADA_conectado(joystick) ? 'S' : 'N';
}
