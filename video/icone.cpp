// The window's icon: a rectangle of a picture from the resource archive, named by the game and set on
// the window each time it is created (a recreated window starts without one). The rectangle is cut when
// the picture is decoded for a texture, or read from the archive when the window needs it first; only
// the cut square is kept.
#include "motor/plataforma.h"
#include "motor/video.h"
#include "video/video_interno.h"

#include <SFML/Graphics/Image.hpp>
#include <SFML/Graphics/RenderWindow.hpp>

#include <algorithm>
#include <cstdlib>
#include <string>
#include <strings.h>

const char* video_mudarIcone(const char* imagem, long x, long y, long largura, long altura) {
    if (imagem && (x < 0 || y < 0 || largura <= 0 || altura <= 0)) return "Retangulo invalido";
    _video_icone& icone = VIDEO.icone;
    icone.imagem = imagem ? imagem : "";
    icone.x = x;
    icone.y = y;
    icone.largura = largura;
    icone.altura = altura;
    icone.recortado = sf::Image();
    if (VIDEO.janela && VIDEO.janela->isOpen()) VIDEO_aplicarIcone();
    return nullptr;
}

// Centred on a transparent square, as the menu entry's icon is: window systems scale icons to a square,
// and a tall picture would otherwise be stretched. False when the rectangle does not fit the picture.
static bool VIDEO_recortarIcone(const sf::Image& folha) {
    _video_icone& icone = VIDEO.icone;
    sf::Vector2u tamanho = folha.getSize();
    if (icone.x + icone.largura > static_cast<long>(tamanho.x) ||
        icone.y + icone.altura > static_cast<long>(tamanho.y))
        return false;
    auto lado = static_cast<unsigned>(std::max(icone.largura, icone.altura));
    icone.recortado.create(lado, lado, sf::Color::Transparent);
    icone.recortado.copy(folha, static_cast<unsigned>((static_cast<long>(lado) - icone.largura) / 2),
                         static_cast<unsigned>((static_cast<long>(lado) - icone.altura) / 2),
                         sf::IntRect(static_cast<int>(icone.x), static_cast<int>(icone.y),
                                     static_cast<int>(icone.largura), static_cast<int>(icone.altura)));
    return true;
}

void VIDEO_guardarIcone(const char* caminho, const sf::Image& imagem) {
    const _video_icone& icone = VIDEO.icone;
    if (icone.imagem.empty() || icone.recortado.getSize().x > 0 || !caminho) return;
    // Members are found by name ignoring case, as the archive does.
    if (strcasecmp(caminho, icone.imagem.c_str()) == 0) VIDEO_recortarIcone(imagem);
}

// The picture from the archive, when no texture of it was made before the window.
static bool VIDEO_lerIcone() {
    _video_icone& icone = VIDEO.icone;
    Recurso* recurso = plataforma_pegarRecurso(const_cast<char*>(icone.imagem.c_str())); // only read
    sf::Image folha;
    bool lida = false;
    std::string motivo;
    if (recurso->getSize() > 0)
        motivo = VIDEO_escutarErros([&] { lida = plataforma_carregarImagem(folha, *recurso); });
    delete recurso;
    if (!lida) {
        VIDEO_avisarRecurso("Icone ausente ou danificado no arquivo de recursos", icone.imagem.c_str(),
                            motivo);
        return false;
    }
    if (!VIDEO_recortarIcone(folha)) {
        VIDEO_avisarRecurso("Icone fora da imagem", icone.imagem.c_str(), "");
        return false;
    }
    return true;
}

void VIDEO_aplicarIcone() {
    _video_icone& icone = VIDEO.icone;
    if (icone.imagem.empty() || !VIDEO.janela || !VIDEO.janela->isOpen()) return;
    if (icone.recortado.getSize().x == 0 && !VIDEO_lerIcone()) return;
    sf::Vector2u lado = icone.recortado.getSize();
    VIDEO.janela->setIcon(lado.x, lado.y, icone.recortado.getPixelsPtr());
    VIDEO_logar("\xCD"
                "cone da janela com lado",
                static_cast<int>(lado.x));
}
