// Drawing cost of text impressions against plain SFML texts, side by side in one run (absolute times
// drift on shared machines; the ratio is what counts), and the heap allocations each frame makes. 200
// texts are drawn through the video module's frame, then 200 sf::Text with the same strings and places,
// then the 200 texts again as cut link segments, which go through the module's off-screen picture.
// A frame of texts must allocate no more than a frame of plain texts does (the graphics driver's own
// allocations are in both); the program fails otherwise. Cut segments are only reported: each one
// switches the drawing to the off-screen picture and back, and the driver allocates on every switch.
//
// Usage: bench_escrituras [frames per round]   (needs a display; under Xvfb for tests)
#include "ferramentas/alocacoes.h"
#include "ferramentas/argumentos.h"
#include "motor/engine.h"
#include "motor/plataforma.h"
#include "motor/video.h"
#include "video/video_interno.h"

#include <SFML/Graphics.hpp>

#include <chrono>
#include <cstddef>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace {

const int QUANTIDADE = 200;
const unsigned TAMANHO = 20; // character size, pixels
const int RODADAS = 5;       // rounds, alternating the three cases
const char* const FONTE = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";

double agora() {
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

void posicao(int i, long* x, long* y) {
    *x = (i * 37 % 500) * 10;
    *y = (i * 53 % 330) * 10;
}

// A font record of the module, loaded from a file as it would come from the archive.
unsigned abrirFonte(sf::Font* fonte) {
    _video_fonte* registro = static_cast<_video_fonte*>(calloc(1, sizeof(_video_fonte)));
    registro->fonte = fonte;
    registro->caminho = strdup("bench.ttf");
    return engine_vetorPersistente_adicionarPonteiro(ENGINE_MODULO_VIDEO, VIDEO.fontes, registro);
}

struct Medida {
    double tempo = 0;            // ms
    unsigned long alocacoes = 0; // heap allocations
    void somar(double inicio, unsigned long alocacoesAntes) {
        tempo += agora() - inicio;
        alocacoes += ferramentas_pegarAlocacoes() - alocacoesAntes;
    }
};

} // namespace

static const char* const BENCH_ESCRITURAS_USO =
    "uso: bench_escrituras [quadros]   (inteiro de 1 a 100000, padrao 30)\n";

int main(int argc, char** argv) {
    long quadros = 30;
    if (!ferramentas_lerQuadros(argc, argv, &quadros)) return ferramentas_usar(BENCH_ESCRITURAS_USO);
    if (const char* erro = plataforma_verificarTela()) {
        fprintf(stderr, "%s\n", erro);
        return 1;
    }
    sf::Font fonte;
    if (!fonte.loadFromFile(FONTE)) {
        fprintf(stderr, "sem a fonte %s\n", FONTE);
        return 1;
    }

    sf::RenderWindow janela;
    engine_iniciar(true);
    video_iniciar('N', 'N', 'N', &janela);
    video_mudarLargura(640);
    video_mudarAltura(360);
    unsigned f = abrirFonte(&fonte);

    std::vector<unsigned> escrituras;
    std::vector<sf::Text> textos;
    for (int i = 0; i < QUANTIDADE; i++) {
        char texto[32];
        snprintf(texto, sizeof texto, "Texto %d \xC3\xA7\xC3\xA3o", i);
        unsigned h = video_criarEscritura(f, texto, TAMANHO);
        long x, y;
        posicao(i, &x, &y);
        engine_propriedade_mudarValor(ENGINE_MODULO_VIDEO, VIDEO_MODELO_IMPRESSAO, VIDEO_IMPRESSAO_X, h, x);
        engine_propriedade_mudarValor(ENGINE_MODULO_VIDEO, VIDEO_MODELO_IMPRESSAO, VIDEO_IMPRESSAO_Y, h, y);
        escrituras.push_back(h);
        sf::Text t(sf::String::fromUtf8(texto, texto + strlen(texto)), fonte, TAMANHO);
        t.setPosition(x * 0.1f, y * 0.1f);
        textos.push_back(t);
    }

    // Cut segments: a copy of each text (in no layer, as a link's segments are) anchored at the text's
    // place, cut halfway down its height.
    std::vector<unsigned> copias;
    for (unsigned h : escrituras) {
        unsigned copia = video_copiarImpressao(h);
        engine_propriedade_mudarValor(ENGINE_MODULO_VIDEO, VIDEO_MODELO_IMPRESSAO, VIDEO_IMPRESSAO_X, copia,
                                      0);
        engine_propriedade_mudarValor(ENGINE_MODULO_VIDEO, VIDEO_MODELO_IMPRESSAO, VIDEO_IMPRESSAO_Y, copia,
                                      0);
        copias.push_back(copia);
    }
    auto segmentos = [&] {
        janela.clear(sf::Color::Black);
        for (int i = 0; i < QUANTIDADE; i++) {
            _video_impressao* copia = VIDEO_pegarImpressao(copias[static_cast<size_t>(i)]);
            long x, y;
            posicao(i, &x, &y);
            VIDEO_desenharImpressao(copia, x, y, 0, 1000, 1000, 0, copia->altura / 2 + 60, 0);
        }
        janela.display();
    };

    // A first frame of each kind: glyphs, views and the off-screen picture are made once.
    video_atualizar(1);
    segmentos();

    Medida modulo, sfml, cortados;
    for (int rodada = 0; rodada < RODADAS; rodada++) {
        // display() waits for the software renderer to finish each frame, so wall time is the cost.
        double inicio = agora();
        unsigned long antes = ferramentas_pegarAlocacoes();
        for (int q = 0; q < quadros; q++)
            video_atualizar(16);
        modulo.somar(inicio, antes);

        inicio = agora();
        antes = ferramentas_pegarAlocacoes();
        for (int q = 0; q < quadros; q++) {
            janela.clear(sf::Color::Black);
            for (const sf::Text& t : textos)
                janela.draw(t);
            janela.display();
        }
        sfml.somar(inicio, antes);

        inicio = agora();
        antes = ferramentas_pegarAlocacoes();
        for (int q = 0; q < quadros; q++)
            segmentos();
        cortados.somar(inicio, antes);
    }

    double total = static_cast<double>(quadros * RODADAS);
    printf("%.0f frames of %d texts each, 640 x 360 window, character size %u\n", total, QUANTIDADE, TAMANHO);
    printf("texts:                 %8.3f ms/frame  %8.1f allocations/frame\n", modulo.tempo / total,
           static_cast<double>(modulo.alocacoes) / total);
    printf("sf::Text:              %8.3f ms/frame  %8.1f allocations/frame\n", sfml.tempo / total,
           static_cast<double>(sfml.alocacoes) / total);
    printf("cut segments:          %8.3f ms/frame  %8.1f allocations/frame\n", cortados.tempo / total,
           static_cast<double>(cortados.alocacoes) / total);
    printf("texts / sf::Text:      %8.2f\n", modulo.tempo / sfml.tempo);
    printf("cut / sf::Text:        %8.2f\n", cortados.tempo / sfml.tempo);
    return modulo.alocacoes <= sfml.alocacoes ? 0 : 1;
}
