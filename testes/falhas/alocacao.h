// Heap allocations that fail on demand, for tests of what a module does when memory runs out. A test
// program that links alocacao.cpp has malloc, calloc and realloc replaced (glibc allows a program to
// replace them); they hand every call on to the C library until told to refuse.
#pragma once

// The next `permitidas` allocations succeed; every one after them returns null until
// alocacao_restaurar(). Nothing else may allocate in between (no test assertions while refusing).
void alocacao_falharDepoisDe(unsigned long permitidas);
void alocacao_restaurar();
// Allocations refused since the last alocacao_falharDepoisDe.
unsigned long alocacao_recusadas();
