// Composed error texts, start-up failures, which modules are started, calls refused for being made out of
// order, and the call upward to the entities module.
#include "engine/engine_interno.h"

#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <cstring>

// Returns a heap copy of the prefix followed by the error, owned by the caller; when either text
// is null or malloc fails it hands back erro itself instead.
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
    // The loop runs up to i == bytes so the terminating zero is copied too; each byte goes to
    // tolower as unsigned char so bytes above 127 are not passed as negative values.
    for (size_t i = 0; i <= bytes; i++)
        copia[i] = static_cast<char>(tolower(static_cast<unsigned char>(texto[i])));
    return copia;
}

void engine_mudarFalhaInicio(unsigned modulo, const char* motivo) {
    // Module numbers above ENGINE_MODULOS_MAXIMO are ignored, since falhasInicio only has slots 0
    // to 15.
    if (modulo <= ENGINE_MODULOS_MAXIMO) ENGINE.falhasInicio[modulo] = motivo;
}

const char* engine_recusarInicio(unsigned modulo, void (*logar)(const char*, long), const char* falha,
                                 const char* erro) {
    // Logs the general failure line, then the specific error, each with -1, records the error as
    // the module's start failure and returns it.
    logar(falha, -1);
    logar(erro, -1);
    engine_mudarFalhaInicio(modulo, erro);
    return erro;
}

const char* engine_pegarFalhaInicio(unsigned modulo) {
    return modulo <= ENGINE_MODULOS_MAXIMO ? ENGINE.falhasInicio[modulo] : nullptr;
}

// ---------------------------------------------------------------------------------------------------
// Started modules and calls out of order
// ---------------------------------------------------------------------------------------------------

void engine_mudarIniciado(unsigned modulo, char iniciado) {
    // Any value other than 'S' is stored as 'N'.
    if (modulo <= ENGINE_MODULOS_MAXIMO) ENGINE.iniciados[modulo] = iniciado == 'S' ? 'S' : 'N';
}

char engine_pegarIniciado(unsigned modulo) {
    // Modules out of range and slots never set both read as 'N'.
    return modulo <= ENGINE_MODULOS_MAXIMO && ENGINE.iniciados[modulo] == 'S' ? 'S' : 'N';
}

// Whether the text was refused before in this process; the first time, it is kept (when memory allows:
// without it the line may be said again, never lost).
static bool ENGINE_jaRecusada(const char* texto) {
    for (unsigned i = 1; i <= ENGINE.recusadas.quantidade; i++)
        if (strcmp(static_cast<const char*>(ENGINE_pegarPonteiro(&ENGINE.recusadas, i)), texto) == 0)
            return true;
    char* copia = strdup(texto);
    // A copy that cannot be stored is freed, so that text is not remembered and may be printed
    // again later.
    if (copia && !ENGINE_inserirPonteiro(&ENGINE.recusadas, copia)) free(copia);
    return false;
}

void engine_recusarChamada(const char* texto) {
    if (!texto) return;
    // The text is cut to 159 bytes before it is compared and kept, so two long texts sharing those
    // bytes count as one refusal.
    snprintf(ENGINE.recusada, sizeof ENGINE.recusada, "%s", texto);
    // Only the first refusal of each text reaches stderr; repeats still replace ENGINE.recusada.
    if (ENGINE_jaRecusada(ENGINE.recusada)) return;
    fprintf(stderr, "%s\n", ENGINE.recusada);
    fflush(stderr);
}

const char* engine_pegarChamadaRecusada() {
    return ENGINE.recusada[0] ? ENGINE.recusada : nullptr;
}

char engine_exigirInicio(unsigned modulo, const char* funcao) {
    if (engine_pegarIniciado(modulo) == 'S') return 'S';
    if (!funcao) funcao = "";
    // The module's name is the function's prefix: "video_criarCamera" belongs to "video".
    int prefixo = static_cast<int>(strcspn(funcao, "_"));
    char maiusculo[ENGINE_RECUSA_MAXIMO];
    // prefixo is the length up to the first underscore, or the whole name when there is none.
    snprintf(maiusculo, sizeof maiusculo, "%.*s", prefixo, funcao);
    for (char* c = maiusculo; *c; c++)
        *c = static_cast<char>(toupper(static_cast<unsigned char>(*c)));
    char texto[3 * ENGINE_RECUSA_MAXIMO];
    // For "video_criarCamera", prefixo is 5 and the text is "VIDEO - video_criarCamera antes de
    // video_iniciar".
    snprintf(texto, sizeof texto, "%s - %s antes de %.*s_iniciar", maiusculo, funcao, prefixo, funcao);
    engine_recusarChamada(texto);
    return 'N';
}

// ---------------------------------------------------------------------------------------------------
// Calls upward
// ---------------------------------------------------------------------------------------------------

void engine_mudarChamador(_engine_chamador chamador) {
    ENGINE.chamador = chamador;
}

const char* engine_chamarFuncao(unsigned entidade, const char* funcao) {
    // Until the entities module sets its caller, every call upward fails with this text.
    if (!ENGINE.chamador) return "Entidade invalida";
    return ENGINE.chamador(entidade, funcao);
}

void engine_mudarObservador(_engine_observador observador) {
    // Null stops ENGINE_chamarSetter from telling anyone of writes.
    ENGINE.observador = observador;
}
