// Heap allocation counting for the benchmarks: a program linked with alocacoes.cpp counts every call
// of malloc, calloc and realloc (operator new and the libraries' own allocations included).
#pragma once

// Allocations made since the program started.
unsigned long ferramentas_pegarAlocacoes();
