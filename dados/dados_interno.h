// Data module internals: the module's state and its log line.
#pragma once

struct _dados_estado {
    char log;            // 'S' to trace to the standard error stream
    unsigned valores;    // persistent vector of top-level variable nodes; position = engine position
    unsigned donos;      // pointer vector: slot dono + 1 holds the handle of that owner's name index
    unsigned aleatorios; // persistent vector of random-number records
    unsigned long tempo; // module clock, milliseconds: sum of the positive frame times
};

extern _dados_estado DADOS;

void DADOS_logar(const char* texto, long valor);
// The variable's engine position without creating it; 0 when missing.
unsigned DADOS_variavel_buscarPosicao(unsigned dono, const char* nome);
long DADOS_variavel_pegarValor(unsigned posicao);
const char* DADOS_variavel_mudarValor(unsigned posicao, long valor);
long DADOS_numeroAleatorio_pegarValor(unsigned numero);
const char* DADOS_numeroAleatorio_mudarValor(unsigned numero, long valor);
