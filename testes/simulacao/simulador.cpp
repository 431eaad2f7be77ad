// Runs the real game for a simulated time with a fixed step and reports how long that took.
//   simulador [minutes] [step in ms] [S to draw every frame]
#include "simulacao.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>

int main(int argc, char** argv) {
    double minutos = argc > 1 ? atof(argv[1]) : 10;
    unsigned passo = argc > 2 ? static_cast<unsigned>(atoi(argv[2])) : 16;
    char desenhar = argc > 3 && argv[3][0] == 'S' ? 'S' : 'N';
    if (!simulacao_iniciar(desenhar)) {
        fprintf(stderr, "O jogo nao pode iniciar\n");
        return 1;
    }
    auto inicio = std::chrono::steady_clock::now();
    unsigned long quadros = simulacao_executar(static_cast<unsigned>(minutos * 60000), passo);
    double segundos = std::chrono::duration<double>(std::chrono::steady_clock::now() - inicio).count();
    printf("%.1f simulated minutes, %lu frames of %u ms, in %.2f s (%.0f frames/s)\n", minutos, quadros,
           passo, segundos, quadros / (segundos > 0 ? segundos : 1e-9));
    simulacao_finalizar();
    return 0;
}
