// A notice over the picture: the whole picture dimmed and one line of text centred on it, drawn after
// every layer, outside the impressions, so that showing it changes nothing of what the game holds.
#include "motor/video.h"
#include "video/video_interno.h"

#include <SFML/Graphics/RectangleShape.hpp>
#include <SFML/Graphics/RenderWindow.hpp>
#include <SFML/Graphics/Text.hpp>

#include <cstring>
#include <new>

namespace {

// The veil's darkness out of 255, and the notice's size on the logical screen, pixels.
const sf::Uint8 VIDEO_AVISO_VEU = 150;
const unsigned VIDEO_AVISO_TAMANHO = 40;

} // namespace

const char* video_mudarAviso(const char* texto, unsigned fonte) {
    if (!texto) {
        delete VIDEO.aviso;
        VIDEO.aviso = nullptr;
        return nullptr;
    }
    _video_fonte* registro = VIDEO_pegarFonte(fonte);
    if (!registro || !registro->fonte) return "Fonte invalida";
    auto* aviso = new (std::nothrow)
        sf::Text(sf::String::fromUtf8(texto, texto + strlen(texto)), *registro->fonte, VIDEO_AVISO_TAMANHO);
    if (!aviso) return ENGINE_MEMORIA_INSUFICIENTE;
    aviso->setFillColor(sf::Color::White);
    aviso->setOutlineColor(sf::Color::Black);
    aviso->setOutlineThickness(2.f);
    delete VIDEO.aviso;
    VIDEO.aviso = aviso;
    return nullptr;
}

void VIDEO_desenharAviso() {
    if (!VIDEO.aviso) return;
    VIDEO_usarVisaoPadrao(); // the layers leave the last camera's view on the window
    sf::Vector2f tela(static_cast<float>(VIDEO.larguraInterna), static_cast<float>(VIDEO.alturaInterna));
    sf::RectangleShape veu(tela);
    veu.setFillColor(sf::Color(0, 0, 0, VIDEO_AVISO_VEU));
    VIDEO.janela->draw(veu);
    // Centred by the text's own bounds, whose top is not at 0: glyphs start below the line's top.
    sf::FloatRect limites = VIDEO.aviso->getLocalBounds();
    VIDEO.aviso->setPosition(
        static_cast<float>(static_cast<int>((tela.x - limites.width) / 2 - limites.left)),
        static_cast<float>(static_cast<int>((tela.y - limites.height) / 2 - limites.top)));
    VIDEO.janela->draw(*VIDEO.aviso);
}
