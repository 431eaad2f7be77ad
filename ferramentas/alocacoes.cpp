// glibc lets a program replace malloc and its family; these count every call and hand it on.
#include "ferramentas/alocacoes.h"

#include <cstddef>

extern "C" {
void* __libc_malloc(size_t);
void* __libc_calloc(size_t, size_t);
void* __libc_realloc(void*, size_t);
void __libc_free(void*);
}

static unsigned long FERRAMENTAS_ALOCACOES = 0;

extern "C" void* malloc(size_t tamanho) noexcept {
    FERRAMENTAS_ALOCACOES++;
    return __libc_malloc(tamanho);
}
extern "C" void* calloc(size_t quantidade, size_t tamanho) noexcept {
    FERRAMENTAS_ALOCACOES++;
    return __libc_calloc(quantidade, tamanho);
}
extern "C" void* realloc(void* ponteiro, size_t tamanho) noexcept {
    FERRAMENTAS_ALOCACOES++;
    return __libc_realloc(ponteiro, tamanho);
}
extern "C" void free(void* ponteiro) noexcept {
    __libc_free(ponteiro);
}

unsigned long ferramentas_pegarAlocacoes() {
    return FERRAMENTAS_ALOCACOES;
}
