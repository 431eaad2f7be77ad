/*
 * Replaces malloc, calloc and realloc with versions that hand each call to glibc's __libc_
 * functions until alocacao_falharDepoisDe starts a countdown. After the allowed number of calls,
 * each one returns null with ENOMEM and is counted, until alocacao_restaurar. free always passes
 * through.
 */
#include "falhas/alocacao.h"
#include <cerrno>

#include <cstddef>

extern "C" {
void* __libc_malloc(size_t);
void* __libc_calloc(size_t, size_t);
void* __libc_realloc(void*, size_t);
void __libc_free(void*);
}

namespace {

bool recusando = false;       // refusing once `permitidas` is spent
unsigned long permitidas = 0; // allocations still allowed while refusing
unsigned long recusadas = 0;

// After alocacao_falharDepoisDe(2), the first two calls pass and the third and later ones are
// refused, so recusadas reaches 1, 2 and so on.
bool recusar() {
    if (!recusando) return false;
    if (permitidas > 0) {
        permitidas--;
        return false;
    }
    recusadas++;
    errno = ENOMEM; // as the C library's own refusal: callers such as pthread_create rely on it
    return true;
}

} // namespace

void alocacao_falharDepoisDe(unsigned long n) {
    permitidas = n;
    recusadas = 0;
    recusando = true;
}

void alocacao_restaurar() {
    recusando = false;
}

unsigned long alocacao_recusadas() {
    return recusadas;
}

extern "C" void* malloc(size_t tamanho) noexcept {
    return recusar() ? nullptr : __libc_malloc(tamanho);
}
extern "C" void* calloc(size_t quantidade, size_t tamanho) noexcept {
    return recusar() ? nullptr : __libc_calloc(quantidade, tamanho);
}
extern "C" void* realloc(void* ponteiro, size_t tamanho) noexcept {
    return recusar() ? nullptr : __libc_realloc(ponteiro, tamanho);
}
// Never refused, so blocks taken before or during refusal can still be released.
extern "C" void free(void* ponteiro) noexcept {
    __libc_free(ponteiro);
}
