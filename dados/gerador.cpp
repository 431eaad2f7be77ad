// The program's single pseudo-random generator. It reproduces the classic Windows C runtime
// sequence so that every seed gives the same draws on every platform; encrypted archives depend on it.
#include "motor/dados.h"

#include <cstdint>

static uint32_t DADOS_estadoGerador = 1; // the C runtime's default seed

void dados_gerador_semear(unsigned semente) {
    DADOS_estadoGerador = semente;
}

int dados_gerador_sortear() {
    DADOS_estadoGerador = DADOS_estadoGerador * 214013u + 2531011u;
    return static_cast<int>((DADOS_estadoGerador >> 16) & 0x7FFF);
}
