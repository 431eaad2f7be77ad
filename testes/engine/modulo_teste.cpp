/*
 * Storage for the test module's shared statics, which registrar() clears before each test.
 */
#include "modulo_teste.h"

std::map<std::pair<unsigned, unsigned>, long> ModuloTeste::valores;
std::vector<std::pair<unsigned, long>> ModuloTeste::gravacoes;
int ModuloTeste::leituras = 0;
