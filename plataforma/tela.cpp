// The display the game window opens on, asked about before any window exists: SFML aborts the process
// when it cannot reach the display, so the program asks first and can stop cleanly instead. On X11 the
// display is the X server named by DISPLAY; elsewhere there is always one.
#include "plataforma/plataforma.h"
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
