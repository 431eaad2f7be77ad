// The process's standard error stream at the descriptor level. Libraries below the media library (the
// sound drivers and the OpenAL implementation) write there directly, past SFML's own error stream.
#include "motor/plataforma.h"

#include <cstdio>
#include <iostream>
#include <unistd.h>

std::string plataforma_capturarSaidaDeErros(void (*fazer)(void*), void* dados) {
    fflush(stderr);
    std::cerr.flush();
    FILE* temporario = tmpfile();
    int original = temporario ? dup(STDERR_FILENO) : -1;
    if (original < 0 || dup2(fileno(temporario), STDERR_FILENO) < 0) {
        // Nowhere to divert it: the text goes where it would have gone.
        if (original >= 0) close(original);
        if (temporario) fclose(temporario);
        fazer(dados);
        return "";
    }
    fazer(dados);
    fflush(stderr);
    std::cerr.flush();
    dup2(original, STDERR_FILENO);
    close(original);
    std::string texto;
    rewind(temporario);
    char bloco[1024];
    for (size_t lidos; (lidos = fread(bloco, 1, sizeof bloco, temporario)) > 0;)
        texto.append(bloco, lidos);
    fclose(temporario);
    return texto;
}
