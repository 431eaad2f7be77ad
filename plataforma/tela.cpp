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

const char* plataforma_verificarTela() {
#ifdef PLATAFORMA_X11
    Display* tela = XOpenDisplay(nullptr);
    if (tela) {
        XCloseDisplay(tela);
        return nullptr;
    }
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
    Display* tela = XOpenDisplay(nullptr);
    if (!tela) return PLATAFORMA_TAXA_PADRAO;
    int taxa = 0, eventos = 0, erros = 0;
    if (XRRQueryExtension(tela, &eventos, &erros)) {
        XRRScreenConfiguration* config = XRRGetScreenInfo(tela, DefaultRootWindow(tela));
        if (config) {
            taxa = XRRConfigCurrentRate(config);
            XRRFreeScreenConfigInfo(config);
        }
    }
    XCloseDisplay(tela);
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
    Display* tela = XOpenDisplay(nullptr);
    if (!tela) return;
    XInternAtom(tela, "UTF8_STRING", False);
    XCloseDisplay(tela);
    pronto = true;
#endif
}
