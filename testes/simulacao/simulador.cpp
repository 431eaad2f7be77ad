// Runs the real game for a simulated time with a fixed step and reports how long that took.
//   simulador [minutes] [step in ms] [S to draw every frame]
#include "simulacao.h"

#include "ferramentas/argumentos.h"

#include <chrono>
#include <cstdio>
#include <cstring>

static const char* const SIMULADOR_USO =
    "uso: simulador [minutos] [passo] [S|N]\n"
    "  minutos  tempo de jogo simulado, de 0.001 a 1440 (padrao 10)\n"
    "  passo    duracao de cada quadro em ms, inteiro de 1 a 1000 (padrao 16)\n"
    "  S        desenha cada quadro (padrao N: so a logica do jogo)\n";

int main(int argc, char** argv) {
    double minutos = 10;
    long passo = 16;
    if (argc > 4 || (argc > 1 && !ferramentas_lerReal(argv[1], 0.001, 1440, &minutos)) ||
        (argc > 2 && !ferramentas_lerInteiro(argv[2], 1, 1000, &passo)) ||
        (argc > 3 && strcmp(argv[3], "S") != 0 && strcmp(argv[3], "N") != 0))
        return ferramentas_usar(SIMULADOR_USO);
    char desenhar = argc > 3 ? argv[3][0] : 'N';
    ferramentas_irParaPastaDoJogo();
    if (!simulacao_iniciar(desenhar)) { // the reason is already on the error stream
        simulacao_finalizar();
        return 1;
    }
    auto inicio = std::chrono::steady_clock::now();
    unsigned long quadros =
        simulacao_executar(static_cast<unsigned>(minutos * 60000), static_cast<unsigned>(passo));
    double segundos = std::chrono::duration<double>(std::chrono::steady_clock::now() - inicio).count();
    printf("%.1f simulated minutes, %lu frames of %ld ms, in %.2f s (%.0f frames/s)\n", minutos, quadros,
           passo, segundos, quadros / (segundos > 0 ? segundos : 1e-9));
    simulacao_finalizar();
    return 0;
}
