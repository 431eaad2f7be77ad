// The window's icon: a rectangle of a picture from the resource archive, named by the game and set on
// the window each time it is created (a recreated window starts without one). The picture is read and
// cut only then, and its pixels are not kept: the window system holds its own copy.
#include "plataforma/plataforma.h"
#include "video/video.h"
#include "video/video_interno.h"

#include <SFML/Graphics/Image.hpp>
#include <SFML/Graphics/RenderWindow.hpp>

#include <algorithm>
#include <cstdlib>
#include <string>

static struct {
    std::string imagem;         // member of the resource archive; empty: no icon
    long x, y, largura, altura; // the rectangle cut from it, pixels
} VIDEO_ICONE;

const char* video_mudarIcone(const char* imagem, long x, long y, long largura, long altura) {
    if (imagem && (x < 0 || y < 0 || largura <= 0 || altura <= 0)) return "Retangulo invalido";
    VIDEO_ICONE.imagem = imagem ? imagem : "";
    VIDEO_ICONE.x = x;
    VIDEO_ICONE.y = y;
    VIDEO_ICONE.largura = largura;
    VIDEO_ICONE.altura = altura;
    if (VIDEO.janela && VIDEO.janela->isOpen()) VIDEO_aplicarIcone();
    return nullptr;
}

void VIDEO_aplicarIcone() {
    if (VIDEO_ICONE.imagem.empty() || !VIDEO.janela || !VIDEO.janela->isOpen()) return;
    Recurso* recurso = plataforma_pegarRecurso(const_cast<char*>(VIDEO_ICONE.imagem.c_str())); // only read
    sf::Image folha;
    bool lida = false;
    std::string motivo;
    if (recurso->getSize() > 0)
        motivo = VIDEO_escutarErros([&] { lida = plataforma_carregarImagem(folha, *recurso); });
    delete recurso;
    if (!lida) {
        VIDEO_avisarRecurso("Icone ausente ou danificado no arquivo de recursos", VIDEO_ICONE.imagem.c_str(),
                            motivo);
        return;
    }
    sf::Vector2u tamanho = folha.getSize();
    if (VIDEO_ICONE.x + VIDEO_ICONE.largura > static_cast<long>(tamanho.x) ||
        VIDEO_ICONE.y + VIDEO_ICONE.altura > static_cast<long>(tamanho.y)) {
        VIDEO_avisarRecurso("Icone fora da imagem", VIDEO_ICONE.imagem.c_str(), "");
        return;
    }
    // Centred on a transparent square, as the menu entry's icon is: window systems scale icons to a
    // square, and a tall picture would otherwise be stretched.
    auto lado = static_cast<unsigned>(std::max(VIDEO_ICONE.largura, VIDEO_ICONE.altura));
    sf::Image icone;
    icone.create(lado, lado, sf::Color::Transparent);
    icone.copy(folha, static_cast<unsigned>((static_cast<long>(lado) - VIDEO_ICONE.largura) / 2),
               static_cast<unsigned>((static_cast<long>(lado) - VIDEO_ICONE.altura) / 2),
               sf::IntRect(static_cast<int>(VIDEO_ICONE.x), static_cast<int>(VIDEO_ICONE.y),
                           static_cast<int>(VIDEO_ICONE.largura), static_cast<int>(VIDEO_ICONE.altura)));
    VIDEO.janela->setIcon(lado, lado, icone.getPixelsPtr());
    VIDEO_logar("\xCD"
                "cone da janela com lado",
                static_cast<int>(lado));
}
