// Level start-up and frame costs, measured side by side in one run (under an X display; it reads
// recursos.dad and the loose resources in recursos/ from the build folder):
//   1. decoding the level's 20 pictures from loose PNG files, against the game's start-up up to its
//      first presented frame (which reads the same pictures through the archive);
//   2. the frame time of the level with the player walking right (after the opening, whose white screen
//      hides the level), against an empty clear-and-present frame, and the heap allocations per frame.
#include "conteudo/level_0_mapa.h"
#include "entrada/entrada.h"
#include "ferramentas/alocacoes.h"
#include "ferramentas/argumentos.h"
#include "principal/principal.h"
#include "tempo/tempo.h"
#include "video/video.h"

#include <SFML/Graphics.hpp>
#include <SFML/Window/Event.hpp>
#include <chrono>
#include <cstdio>
#include <string>

namespace {

double agora() {
    return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

double decodificarSoltas() {
    double inicio = agora();
    sf::Image imagem;
    imagem.loadFromFile("recursos/fundo.png");
    for (unsigned i = 0; i < CONTEUDO_QUANTIDADE_IMAGENS_TILES; i++)
        imagem.loadFromFile(std::string("recursos/") + CONTEUDO_IMAGENS_TILES[i]);
    return agora() - inicio;
}

// One frame of the game at a fixed step, its clock advanced as the frame loop's wait would.
void quadro(unsigned passo) {
    tempo_avancar(passo);
    principal_atualizar(static_cast<int>(passo));
}

// Runs the opening undrawn until input is taken (12.5 s) and sets the player walking right.
void andarDepoisDaAbertura() {
    video_mudarDesenho('N');
    while (tempo_tempoAtual() < 13000)
        quadro(16);
    video_mudarDesenho('S');
    sf::Event evento{};
    evento.type = sf::Event::KeyPressed;
    evento.key.code = sf::Keyboard::Right;
    entrada_adicionarEvento(evento);
}

} // namespace

static const char* const BENCH_NIVEL_USO =
    "uso: bench_nivel [quadros]   (inteiro de 1 a 100000, padrao 300)\n";

int main(int argc, char** argv) {
    long quadros = 300;
    if (!ferramentas_lerQuadros(argc, argv, &quadros)) return ferramentas_usar(BENCH_NIVEL_USO);
    ferramentas_irParaPastaDoJogo();
    if (!principal_verificarTela()) return 1;
    double soltas = decodificarSoltas();

    double inicio = agora();
    sf::RenderWindow janela;
    _principal_opcoes opcoes = {'N', 'N', 'N'};
    if (!principal_iniciar(&opcoes, &janela)) {
        principal_finalizar(false);
        return 1;
    }
    quadro(1);
    double primeiroQuadro = agora() - inicio;

    andarDepoisDaAbertura();
    unsigned long alocacoes = ferramentas_pegarAlocacoes();
    inicio = agora();
    for (int i = 0; i < quadros; i++)
        quadro(16);
    double cena = (agora() - inicio) / quadros;
    double alocacoesPorQuadro = static_cast<double>(ferramentas_pegarAlocacoes() - alocacoes) / quadros;

    inicio = agora();
    for (int i = 0; i < quadros; i++) {
        janela.clear();
        janela.display();
    }
    double vazio = (agora() - inicio) / quadros;
    principal_finalizar(true);

    printf("start-up to first frame %.3f s; loose PNG decoding of the same pictures %.3f s; ratio %.2f\n",
           primeiroQuadro, soltas, primeiroQuadro / soltas);
    printf("level frame, player walking %.3f ms; empty clear-and-present %.3f ms; ratio %.2f; heap "
           "allocations per level frame %.1f\n",
           cena * 1000, vazio * 1000, cena / vazio, alocacoesPorQuadro);
    return 0;
}
