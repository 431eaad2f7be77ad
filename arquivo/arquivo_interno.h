// File module internals shared by its layers.
#pragma once

#include "motor/arquivo.h"

#include <cstdint>

// The module's log line ("ARQUIVO - %s"), also used by the XZ and AES layers.
int ARQUIVO_logar(const char* texto, int valor);

// Closes every archive still open for reading; their handles died with the engine's registries.
void ARQUIVO_liberarAbertos();

// Little-endian 32-bit integers of the on-disk formats.
inline uint32_t ARQUIVO_lerU32(const unsigned char* p) {
    return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24;
}
inline void ARQUIVO_escreverU32(unsigned char* p, uint32_t v) {
    p[0] = uint8_t(v);
    p[1] = uint8_t(v >> 8);
    p[2] = uint8_t(v >> 16);
    p[3] = uint8_t(v >> 24);
}

// Reads exactly n bytes from a stream; false when it delivers fewer.
inline bool ARQUIVO_lerTudo(_arquivo* base, unsigned char* destino, unsigned int n) {
    return base->ler(base, destino, n) == n;
}
