// Drawing cost of particles and of a long chain against plain SFML sprites, side by side in one run
// (absolute times drift on shared machines; the ratio is what counts), and the heap allocations each
// frame makes. 2,000 moving particles of one animation are drawn through the video module's frame, then
// 2,000 sf::Sprite of the same picture; then a chain of 200 segments between two bodies, then 200
// sprites. Once born, particles must cost no allocation: a frame of particles may allocate no more than a
// frame of sprites does (the graphics driver's own allocations are in both); the program fails otherwise.
//
// Usage: bench_particulas [frames per round]   (needs a display; under Xvfb for tests)
#include "ferramentas/alocacoes.h"
#include "ferramentas/argumentos.h"
#include "motor/engine.h"
#include "motor/fisica.h"
#include "motor/plataforma.h"
#include "motor/video.h"
#include "video/video_interno.h"

#include <SFML/Graphics.hpp>

#include <chrono>
#include <cstdio>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

const int PARTICULAS = 2000;
const int SEGMENTOS = 200;
const int LADO = 32;   // picture side, pixels
const int RODADAS = 5; // rounds, alternating the cases

double agora() {
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

struct Medida {
    double tempo = 0;            // ms
    unsigned long alocacoes = 0; // heap allocations
    void somar(double inicio, unsigned long alocacoesAntes) {
        tempo += agora() - inicio;
        alocacoes += ferramentas_pegarAlocacoes() - alocacoesAntes;
    }
};

void mudar(unsigned h, unsigned propriedade, long valor) {
    engine_propriedade_mudarValor(ENGINE_MODULO_VIDEO, VIDEO_MODELO_IMPRESSAO, propriedade, h, valor);
}

// A system whose particles spread over the screen and drift, emitted in two frames and no more.
unsigned criarSistema(unsigned modelo) {
    unsigned h = video_criarParticulas(modelo);
    mudar(h, VIDEO_IMPRESSAO_X, 3200);
    mudar(h, VIDEO_IMPRESSAO_Y, 1800);
    mudar(h, VIDEO_IMPRESSAO_LARGURA, 6000);
    mudar(h, VIDEO_IMPRESSAO_ALTURA, 3200);
    mudar(h, VIDEO_PARTICULAS_TIPO, 1);
    mudar(h, VIDEO_PARTICULAS_MARGEM_VELOCIDADE_X, 2000);
    mudar(h, VIDEO_PARTICULAS_MARGEM_VELOCIDADE_Y, 2000);
    mudar(h, VIDEO_PARTICULAS_FREQUENCIA, 62500000); // 1,000 per 16 ms frame
    video_atualizar(16);
    video_atualizar(16);
    mudar(h, VIDEO_PARTICULAS_FREQUENCIA, 0);
    return h;
}

} // namespace

static const char* const BENCH_PARTICULAS_USO =
    "uso: bench_particulas [quadros]   (inteiro de 1 a 100000, padrao 30)\n";

int main(int argc, char** argv) {
    long quadros = 30;
    if (!ferramentas_lerQuadros(argc, argv, &quadros)) return ferramentas_usar(BENCH_PARTICULAS_USO);
    if (const char* erro = plataforma_verificarTela()) {
        fprintf(stderr, "%s\n", erro);
        return 1;
    }
    sf::RenderWindow janela;
    engine_iniciar(true);
    fisica_iniciar('N', 60);
    video_iniciar('N', 'N', 'N', &janela);
    video_mudarLargura(640);
    video_mudarAltura(360);

    sf::Image imagem;
    imagem.create(LADO, LADO);
    for (unsigned x = 0; x < LADO; x++)
        for (unsigned y = 0; y < LADO; y++)
            imagem.setPixel(x, y, sf::Color(x * 8, y * 8, 128, 255));
    std::string arquivo = "/tmp/bench_particulas_" + std::to_string(getpid()) + ".png";
    imagem.saveToFile(arquivo);
    sf::FileInputStream fluxo;
    fluxo.open(arquivo);
    unsigned textura = VIDEO_inserirTextura("bench.png", &fluxo, 1, 1);
    std::remove(arquivo.c_str());

    unsigned sistema = criarSistema(video_criarAnimacao(textura));
    long vivas = engine_propriedade_pegarValor(ENGINE_MODULO_VIDEO, VIDEO_MODELO_IMPRESSAO,
                                               VIDEO_PARTICULAS_NUMERO_PARTICULAS, sistema, nullptr);
    if (vivas != PARTICULAS) {
        fprintf(stderr, "esperadas %d particulas, nasceram %ld\n", PARTICULAS, vivas);
        return 1;
    }

    sf::Texture texturaSprites;
    texturaSprites.loadFromImage(imagem);
    std::vector<sf::Sprite> sprites;
    for (int i = 0; i < PARTICULAS; i++) {
        sf::Sprite s(texturaSprites);
        s.setPosition(static_cast<float>(i * 37 % 600), static_cast<float>(i * 53 % 330));
        sprites.push_back(s);
    }
    auto desenharSprites = [&](int quantidade) {
        janela.clear(sf::Color::Black);
        for (int i = 0; i < quantidade; i++)
            janela.draw(sprites[static_cast<size_t>(i)]);
        janela.display();
    };

    Medida particulas, spritesP, cadeia, spritesC;
    unsigned ligacao = 0;
    for (int rodada = 0; rodada < RODADAS; rodada++) {
        // display() waits for the software renderer to finish each frame, so wall time is the cost.
        double inicio = agora();
        unsigned long antes = ferramentas_pegarAlocacoes();
        for (int q = 0; q < quadros; q++)
            video_atualizar(16);
        if (rodada > 0) particulas.somar(inicio, antes); // the first round makes the views and glyph caches

        inicio = agora();
        antes = ferramentas_pegarAlocacoes();
        for (int q = 0; q < quadros; q++)
            desenharSprites(PARTICULAS);
        if (rodada > 0) spritesP.somar(inicio, antes);
    }

    // The chain: the particles go, two bodies 600 pixels apart hold 200 segments.
    video_destruirImpressao(sistema);
    unsigned p = static_cast<_video_particulas*>(VIDEO_pegarImpressao(sistema)->registro)->particulas;
    while (engine_vetorPonteiro_pegarTamanho(ENGINE_MODULO_VIDEO, p) > 0)
        video_destruirImpressao(static_cast<unsigned>(
            static_cast<_video_particula*>(engine_vetorPonteiro_pegarPonteiro(ENGINE_MODULO_VIDEO, p, 1))
                ->impressao));
    video_atualizar(16);
    fisica_criarCorpo(2, 200, 1800);
    fisica_criarCorpo(3, 6200, 1800);
    ligacao = video_criarLigacao(2, 3, video_criarAnimacao(textura));
    video_ligacao_mudarPreenchimento(ligacao, VIDEO_LIGACAO_QUANTIDADE_FIXA, SEGMENTOS);
    video_atualizar(16);
    for (int rodada = 0; rodada < RODADAS; rodada++) {
        double inicio = agora();
        unsigned long antes = ferramentas_pegarAlocacoes();
        for (int q = 0; q < quadros; q++)
            video_atualizar(16);
        cadeia.somar(inicio, antes);

        inicio = agora();
        antes = ferramentas_pegarAlocacoes();
        for (int q = 0; q < quadros; q++)
            desenharSprites(SEGMENTOS);
        spritesC.somar(inicio, antes);
    }

    double nP = static_cast<double>(quadros) * (RODADAS - 1), nC = static_cast<double>(quadros) * RODADAS;
    printf("%d particulas: %.3f ms/quadro, %d sf::Sprite: %.3f ms/quadro, razao %.2f\n", PARTICULAS,
           particulas.tempo / nP, PARTICULAS, spritesP.tempo / nP, particulas.tempo / spritesP.tempo);
    printf("alocacoes por quadro: particulas %.1f, sprites %.1f\n", particulas.alocacoes / nP,
           spritesP.alocacoes / nP);
    printf("cadeia de %d segmentos: %.3f ms/quadro, %d sf::Sprite: %.3f ms/quadro, razao %.2f\n", SEGMENTOS,
           cadeia.tempo / nC, SEGMENTOS, spritesC.tempo / nC, cadeia.tempo / spritesC.tempo);
    printf("alocacoes por quadro: cadeia %.1f, sprites %.1f\n", cadeia.alocacoes / nC,
           spritesC.alocacoes / nC);
    if (particulas.alocacoes > spritesP.alocacoes || cadeia.alocacoes > spritesC.alocacoes) {
        fprintf(stderr, "um quadro do modulo aloca mais que um quadro de sprites\n");
        return 1;
    }
    return 0;
}
