// The display the game window opens on, asked about before any window exists: SFML aborts the process
// when it cannot reach the display, so the program asks first and can stop cleanly instead. On X11 the
// display is the X server named by DISPLAY; elsewhere there is always one.
#include "motor/plataforma.h"
#include "plataforma/plataforma_interno.h"

#if defined(__unix__) && !defined(__APPLE__)
#include <X11/Xlib.h>
#include <X11/extensions/Xrandr.h>
#define PLATAFORMA_X11 1
#endif

#include <cstdlib>
#include <string>

static const int PLATAFORMA_TAXA_PADRAO = 60; // Hz, when the display does not say

#ifdef PLATAFORMA_X11
// Our own connection to the display, opened at the first question and kept for the whole run. A
// virtual server (Xvfb) resets when its last client leaves and refuses connections meanwhile: closing
// this one before the window connects could leave SFML refused, and SFML aborts when refused.
static Display* PLATAFORMA_tela() {
    static Display* tela = nullptr;
    if (!tela) tela = XOpenDisplay(nullptr);
    return tela;
}
#endif

const char* plataforma_verificarTela() {
#ifdef PLATAFORMA_X11
    if (PLATAFORMA_tela()) return nullptr;
    static std::string mensagem;
    const char* nome = getenv("DISPLAY");
    mensagem = nome && *nome ? "Erro ao abrir a tela: o servidor grafico \"" + std::string(nome) +
                                   "\" recusou a conexao"
                             : std::string("Erro ao abrir a tela: nenhuma tela definida (DISPLAY vazio)");
    mensagem += "; rode numa sessao grafica, ou sem tela precedido de: xvfb-run -a";
    return mensagem.c_str();
#else
    return nullptr;
#endif
}

int plataforma_pegarTaxaTela() {
#ifdef PLATAFORMA_X11
    Display* tela = PLATAFORMA_tela();
    if (!tela) return PLATAFORMA_TAXA_PADRAO;
    int taxa = 0, eventos = 0, erros = 0;
    if (XRRQueryExtension(tela, &eventos, &erros)) {
        XRRScreenConfiguration* config = XRRGetScreenInfo(tela, DefaultRootWindow(tela));
        if (config) {
            taxa = XRRConfigCurrentRate(config);
            XRRFreeScreenConfigInfo(config);
        }
    }
    // Some servers report 0 or nonsense (virtual displays): fall back to the common rate.
    return taxa >= 20 && taxa <= 500 ? taxa : PLATAFORMA_TAXA_PADRAO;
#else
    return PLATAFORMA_TAXA_PADRAO;
#endif
}

#ifdef PLATAFORMA_X11
// The watched window, set from the main thread; read by the error handler, which Xlib calls on the thread
// whose request failed (ours: SFML draws and polls on the main thread).
static struct {
    unsigned long janela;                    // X window id; 0 when nothing is watched
    char perdida;                            // 'S' once an error said the window no longer exists
    int (*anterior)(Display*, XErrorEvent*); // the handler ours stands in front of
} PLATAFORMA_VIGIA = {0, 'N', nullptr};

// Another program destroying the window shows as errors on it at the next drawing (BadDrawable from the
// picture sent to it, BadWindow from a window request): marked, and swallowed, because the X library's
// default handler prints them and ends the process before any module could shut down. Errors about
// anything else keep their old handling.
static int PLATAFORMA_tratarErroX(Display* tela, XErrorEvent* erro) {
    bool dela = PLATAFORMA_VIGIA.janela != 0 && erro->resourceid == PLATAFORMA_VIGIA.janela;
    if (dela && (erro->error_code == BadWindow || erro->error_code == BadDrawable)) {
        PLATAFORMA_VIGIA.perdida = 'S';
        return 0;
    }
    // Once gone, the window's other requests (the GL context's, its own closing) fail with other codes.
    if (dela && PLATAFORMA_VIGIA.perdida == 'S') return 0;
    return PLATAFORMA_VIGIA.anterior ? PLATAFORMA_VIGIA.anterior(tela, erro) : 0;
}
#endif

void plataforma_vigiarJanela(unsigned long janela) {
#ifdef PLATAFORMA_X11
    // Installed once: a handler put back later could be one SFML set for a moment around its own calls.
    static bool instalado = false;
    if (!instalado) {
        PLATAFORMA_VIGIA.anterior = XSetErrorHandler(PLATAFORMA_tratarErroX);
        instalado = true;
    }
    PLATAFORMA_VIGIA.janela = janela;
    PLATAFORMA_VIGIA.perdida = 'N';
#else
    (void)janela;
#endif
}

char plataforma_pegarJanelaPerdida() {
#ifdef PLATAFORMA_X11
    return PLATAFORMA_VIGIA.perdida;
#else
    return 'N';
#endif
}

void PLATAFORMA_prepararAreaDeTransferencia() {
#ifdef PLATAFORMA_X11
    static bool pronto = false;
    if (pronto) return;
    Display* tela = PLATAFORMA_tela();
    if (!tela) return;
    XInternAtom(tela, "UTF8_STRING", False);
    pronto = true;
#endif
}
