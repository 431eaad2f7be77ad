// The log line every module writes through its own MODULO_logar.
#include "motor/engine.h"

#include <cstdio>

void engine_logar(char log, const char* prefixo, const char* texto, long valor) {
    if (log != 'S') return;
    fprintf(stderr, prefixo, texto);
    if (valor != -1) fprintf(stderr, "; Valor: %ld", valor);
    fputc('\n', stderr);
    fflush(stderr);
}
