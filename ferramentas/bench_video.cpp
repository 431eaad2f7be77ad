// Drawing cost of animations against plain SFML sprites, side by side in one run (absolute times drift
// on shared machines; the ratio is what counts). 1,000 animations of one 700 x 700 picture are drawn
// through the video module's frame, then 1,000 sf::Sprite of the same texture with the same size and
// places; then the animations again with X, Y and transparency of every one changed each frame,
// counting the picture uploads that causes.
//
// Usage: bench_video [frames per round]   (needs a display; under Xvfb for tests)
#include "ferramentas/argumentos.h"
#include "motor/engine.h"
#include "motor/plataforma.h"
#include "motor/video.h"
#include "video/video_interno.h"

#include <SFML/Graphics.hpp>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

const int QUANTIDADE = 1000;
const int LADO = 700;     // picture side, pixels
const long TAMANHO = 640; // drawn side, tenths of a pixel (64 pixels)
const int RODADAS = 5;    // rounds, alternating the three cases

double agora() {
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

void posicao(int i, long* x, long* y) {
    *x = (i * 37 % 580) * 10;
    *y = (i * 53 % 300) * 10;
}

} // namespace

static const char* const BENCH_VIDEO_USO =
    "uso: bench_video [quadros]   (inteiro de 1 a 100000, padrao 30)\n";

int main(int argc, char** argv) {
    long quadros = 30;
    if (!ferramentas_lerQuadros(argc, argv, &quadros)) return ferramentas_usar(BENCH_VIDEO_USO);
    if (const char* erro = plataforma_verificarTela()) {
        fprintf(stderr, "%s\n", erro);
        return 1;
    }

    sf::RenderWindow janela;
    engine_iniciar(true);
    video_iniciar('N', 'N', 'N', &janela);
    video_mudarLargura(640);
    video_mudarAltura(360);

    // The picture, from a file as it would come from the archive.
    sf::Image imagem;
    imagem.create(LADO, LADO);
    for (unsigned x = 0; x < LADO; x++)
        for (unsigned y = 0; y < LADO; y++)
            imagem.setPixel(x, y, sf::Color(x % 256, y % 256, (x + y) % 256, 255));
    std::string arquivo = "/tmp/bench_video_" + std::to_string(getpid()) + ".png";
    imagem.saveToFile(arquivo);
    sf::FileInputStream fluxo;
    fluxo.open(arquivo);
    unsigned textura = VIDEO_inserirTextura("bench.png", &fluxo, 1, 1);
    std::remove(arquivo.c_str());

    std::vector<unsigned> animacoes;
    for (int i = 0; i < QUANTIDADE; i++) {
        unsigned h = video_criarAnimacao(textura);
        long x, y;
        posicao(i, &x, &y);
        engine_propriedade_mudarValor(ENGINE_MODULO_VIDEO, VIDEO_MODELO_IMPRESSAO, VIDEO_IMPRESSAO_X, h, x);
        engine_propriedade_mudarValor(ENGINE_MODULO_VIDEO, VIDEO_MODELO_IMPRESSAO, VIDEO_IMPRESSAO_Y, h, y);
        engine_propriedade_mudarValor(ENGINE_MODULO_VIDEO, VIDEO_MODELO_IMPRESSAO, VIDEO_IMPRESSAO_LARGURA, h,
                                      TAMANHO);
        engine_propriedade_mudarValor(ENGINE_MODULO_VIDEO, VIDEO_MODELO_IMPRESSAO, VIDEO_IMPRESSAO_ALTURA, h,
                                      TAMANHO);
        animacoes.push_back(h);
    }

    sf::Texture texturaSprites;
    texturaSprites.loadFromImage(imagem);
    std::vector<sf::Sprite> sprites;
    for (int i = 0; i < QUANTIDADE; i++) {
        sf::Sprite s(texturaSprites);
        long x, y;
        posicao(i, &x, &y);
        s.setPosition(x * 0.1f, y * 0.1f);
        s.setScale(TAMANHO * 0.1f / LADO, TAMANHO * 0.1f / LADO);
        sprites.push_back(s);
    }

    video_atualizar(1); // first drawing uploads the picture once
    unsigned long enviosAntes = VIDEO.envios;

    double tempoAnimacoes = 0, tempoSprites = 0, tempoMudando = 0;
    long passo = 0;
    for (int rodada = 0; rodada < RODADAS; rodada++) {
        // display() waits for the software renderer to finish each frame, so wall time is the cost.
        double inicio = agora();
        for (int q = 0; q < quadros; q++)
            video_atualizar(16);
        tempoAnimacoes += agora() - inicio;

        inicio = agora();
        for (int q = 0; q < quadros; q++) {
            janela.clear(sf::Color::Black);
            for (const sf::Sprite& s : sprites)
                janela.draw(s);
            janela.display();
        }
        tempoSprites += agora() - inicio;

        inicio = agora();
        for (int q = 0; q < quadros; q++) {
            passo++;
            for (int i = 0; i < QUANTIDADE; i++) {
                long x, y;
                posicao(i, &x, &y);
                unsigned h = animacoes[static_cast<size_t>(i)];
                engine_propriedade_mudarValor(ENGINE_MODULO_VIDEO, VIDEO_MODELO_IMPRESSAO, VIDEO_IMPRESSAO_X,
                                              h, x + passo % 10);
                engine_propriedade_mudarValor(ENGINE_MODULO_VIDEO, VIDEO_MODELO_IMPRESSAO, VIDEO_IMPRESSAO_Y,
                                              h, y + passo % 7);
                engine_propriedade_mudarValor(ENGINE_MODULO_VIDEO, VIDEO_MODELO_IMPRESSAO,
                                              VIDEO_IMPRESSAO_TRANSPARENCIA, h, passo * 13 % 1000);
            }
            video_atualizar(16);
        }
        tempoMudando += agora() - inicio;
    }

    int total = quadros * RODADAS;
    double a = tempoAnimacoes / total, s = tempoSprites / total, m = tempoMudando / total;
    printf("%d frames of %d drawings each, 640 x 360 window, %d x %d picture drawn at 64 x 64\n", total,
           QUANTIDADE, LADO, LADO);
    printf("animations:                      %8.3f ms/frame\n", a);
    printf("sf::Sprite:                      %8.3f ms/frame\n", s);
    printf("animations / sprites:            %8.2f\n", a / s);
    printf("animations, X Y alpha changing:  %8.3f ms/frame (%.2f x sprites)\n", m, m / s);
    printf("picture uploads while drawing:   %8lu\n", VIDEO.envios - enviosAntes);
    return VIDEO.envios - enviosAntes == 0 ? 0 : 1;
}
