// Frame pacing. With vertical sync asked for, the game must never present faster than the display
// refreshes. Some displays ignore the request (virtual X servers, remote desktops, some drivers), with
// a message or silently, and the frame loop would then spin through hundreds of frames a second on
// every core it gets. Such a display is caught two ways: the driver's refusal when sync is switched
// on, and the pace of the frames presented, judged over the last ones for as long as the game runs (a
// start on a busy machine may be slow at first and fast later). From then on SFML's frame limiter holds
// the display's rate instead.
#include "motor/plataforma.h"
#include "video/video_interno.h"

#include <SFML/System/Err.hpp>

#include <algorithm>
#include <sstream>
#include <string>

// Frames presented before measuring starts: the first ones carry start-up work.
static const unsigned VIDEO_RITMO_DESCARTADOS = 5;
// A median interval shorter than this share of the refresh period means the sync is not waited for.
static const float VIDEO_RITMO_TOLERANCIA = 0.75f;

static std::string VIDEO_ritmo_pedirSincronia(bool ligar) {
    return VIDEO_escutarErros([ligar] { VIDEO.janela->setVerticalSyncEnabled(ligar); });
}

void VIDEO_ritmo_criarJanela(const std::function<void()>& criar) {
    // A new window switches sync off on its own, and a driver that cannot sync says so even then: that
    // says nothing about our request, so only that line is dropped. The media library reports a driver
    // that cannot sync only on its error stream, which is the one sign we get.
    std::istringstream dito(VIDEO_escutarErros(criar));
    for (std::string linha; std::getline(dito, linha);)
        if (linha.find("vertical sync") == std::string::npos) sf::err() << linha << std::endl;
}

static void VIDEO_ritmo_limitar(const char* motivo) {
    VIDEO_logar(motivo, -1);
    VIDEO_logar("Limitando quadros por segundo a", VIDEO.ritmo.taxa);
    VIDEO.ritmo.limitado = 'S';
    VIDEO.ritmo.medindo = 'N';
    VIDEO_ritmo_pedirSincronia(false); // never both: the limiter alone sets the pace
    VIDEO.janela->setFramerateLimit(static_cast<unsigned>(VIDEO.ritmo.taxa));
}

void VIDEO_ritmo_iniciar() {
    VIDEO.ritmo.medindo = 'N';
    VIDEO.janela->setFramerateLimit(0);
    if (VIDEO.vsync != 'S') {
        // Off as asked; a driver that cannot sync has nothing to switch off, which is no news.
        VIDEO_ritmo_pedirSincronia(false);
        return;
    }
    if (VIDEO.ritmo.taxa == 0) VIDEO.ritmo.taxa = plataforma_pegarTaxaTela();
    // A window opened again (full screen switched) is on the same display: its verdict stands.
    if (VIDEO.ritmo.limitado == 'S') {
        VIDEO_ritmo_limitar("Sincronia vertical ignorada por esta tela");
        return;
    }
    if (!VIDEO_ritmo_pedirSincronia(true).empty()) {
        VIDEO_ritmo_limitar("Sincronia vertical nao suportada por esta tela");
        return;
    }
    VIDEO.ritmo.medindo = 'S';
    VIDEO.ritmo.apresentados = 0;
}

void VIDEO_ritmo_apresentar() {
    VIDEO.janela->display();
    if (VIDEO.ritmo.medindo != 'S') return;
    float intervalo = VIDEO.ritmo.relogio.restart().asSeconds();
    unsigned n = VIDEO.ritmo.apresentados++;
    if (n < VIDEO_RITMO_DESCARTADOS) return;
    // The last VIDEO_RITMO_AMOSTRAS intervals, oldest overwritten.
    VIDEO.ritmo.intervalos[(n - VIDEO_RITMO_DESCARTADOS) % VIDEO_RITMO_AMOSTRAS] = intervalo;
    if (n + 1 < VIDEO_RITMO_DESCARTADOS + VIDEO_RITMO_AMOSTRAS) return;

    // The median: a few slow frames (loading, a busy moment) must not hide a display that does not wait.
    float ultimos[VIDEO_RITMO_AMOSTRAS];
    std::copy(VIDEO.ritmo.intervalos, VIDEO.ritmo.intervalos + VIDEO_RITMO_AMOSTRAS, ultimos);
    float* meio = ultimos + VIDEO_RITMO_AMOSTRAS / 2;
    std::nth_element(ultimos, meio, ultimos + VIDEO_RITMO_AMOSTRAS);
    if (*meio < VIDEO_RITMO_TOLERANCIA / static_cast<float>(VIDEO.ritmo.taxa))
        VIDEO_ritmo_limitar("Sincronia vertical ignorada por esta tela");
}
