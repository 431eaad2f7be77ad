// File module (number 10): its lifecycle and log line. The streams live in their own sources:
// xz.cpp (compressed blocks), cifrado.cpp (AES layer), AES.cpp (the cipher), arquivos.cpp (container).
#include "arquivo/arquivo_interno.h"

#include "motor/engine.h"

// Module state.
static struct {
    char log; // 'S': write the trace to the standard error stream
} ARQUIVO = {'N'};

int ARQUIVO_logar(const char* texto, int valor) {
    engine_logar(ARQUIVO.log, "ARQUIVO - %s", texto, valor);
    return 1;
}

void arquivo_iniciar(char log) {
    ARQUIVO.log = log;
    ARQUIVO_liberarAbertos();
    ARQUIVO_logar("Iniciando m\xf3"
                  "dulo de arquivo",
                  -1);
    const char* erro = engine_pegarIniciado(ENGINE_MODULO_ENGINE) == 'S'
                           ? engine_registrarModulo(ENGINE_MODULO_ARQUIVO)
                           : "o modulo engine deve ser iniciado antes do de arquivo";
    if (erro) {
        ARQUIVO_logar("Falha ao iniciar m\xf3"
                      "dulo de arquivo",
                      -1);
        ARQUIVO_logar(erro, -1);
        engine_mudarFalhaInicio(ENGINE_MODULO_ARQUIVO, erro); // for the program to print
        return;
    }
    engine_mudarIniciado(ENGINE_MODULO_ARQUIVO, 'S');
    ARQUIVO_logar("M\xf3"
                  "dulo de arquivo iniciado com sucesso",
                  -1);
}

void arquivo_atualizar() {}

void arquivo_finalizar() {
    engine_mudarIniciado(ENGINE_MODULO_ARQUIVO, 'N');
    ARQUIVO_logar("Finalizando m\xf3"
                  "dulo de arquivo",
                  -1);
}
