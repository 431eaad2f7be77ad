// Composed error texts, start-up failures, and the call upward to the entities module.
#include "engine/engine_interno.h"

#include <cctype>
#include <cstdlib>
#include <cstring>

const char* engine_comporErro(const char* prefixo, const char* erro) {
    if (!prefixo || !erro) return erro;
    size_t bytesPrefixo = strlen(prefixo), bytesErro = strlen(erro);
    char* composto = static_cast<char*>(malloc(bytesPrefixo + bytesErro + 1));
    if (!composto) return erro;
    memcpy(composto, prefixo, bytesPrefixo);
    memcpy(composto + bytesPrefixo, erro, bytesErro + 1);
    return composto;
}

char* ENGINE_copiarMinusculo(const char* texto) {
    size_t bytes = strlen(texto);
    char* copia = static_cast<char*>(malloc(bytes + 1));
    if (!copia) return nullptr;
    for (size_t i = 0; i <= bytes; i++)
        copia[i] = static_cast<char>(tolower(static_cast<unsigned char>(texto[i])));
    return copia;
}

void engine_mudarFalhaInicio(unsigned modulo, const char* motivo) {
    if (modulo <= ENGINE_MODULOS_MAXIMO) ENGINE.falhasInicio[modulo] = motivo;
}

const char* engine_recusarInicio(unsigned modulo, void (*logar)(const char*, long), const char* falha,
                                 const char* erro) {
    logar(falha, -1);
    logar(erro, -1);
    engine_mudarFalhaInicio(modulo, erro);
    return erro;
}

const char* engine_pegarFalhaInicio(unsigned modulo) {
    return modulo <= ENGINE_MODULOS_MAXIMO ? ENGINE.falhasInicio[modulo] : nullptr;
}

// ---------------------------------------------------------------------------------------------------
// Calls upward
// ---------------------------------------------------------------------------------------------------

void engine_mudarChamador(_engine_chamador chamador) {
    ENGINE.chamador = chamador;
}

const char* engine_chamarFuncao(unsigned entidade, const char* funcao) {
    if (!ENGINE.chamador) return "Entidade invalida";
    return ENGINE.chamador(entidade, funcao);
}

void engine_mudarObservador(_engine_observador observador) {
    ENGINE.observador = observador;
}
