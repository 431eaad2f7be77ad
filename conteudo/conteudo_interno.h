// What the game content's files share: entity variables, body and impression properties, timed events
// and configurations named by variables, and the collision a handler is looking at. Only the files of
// conteudo/ include it.
#pragma once

#include "conteudo/conteudo.h"

#include "dados/dados.h"
#include "engine/engine.h"
#include "fisica/fisica.h"
#include "tempo/tempo.h"
#include "video/video.h"

// --- Variables and properties ---

inline long CONTEUDO_var(unsigned dono, const char* nome) {
    return dados_pegarVariavel(dono, nome, 0);
}

inline void CONTEUDO_mudarVar(unsigned dono, const char* nome, long valor) {
    dados_mudarVariavel(dono, nome, valor, 0);
}

// A variable holding a handle.
inline unsigned CONTEUDO_handle(unsigned dono, const char* nome) {
    return static_cast<unsigned>(dados_pegarVariavel(dono, nome, 0));
}

inline long CONTEUDO_corpo(unsigned entidade, unsigned propriedade) {
    return engine_propriedade_pegarValor(ENGINE_MODULO_FISICA, FISICA_MODELO_CORPO, propriedade, entidade,
                                         nullptr);
}

inline void CONTEUDO_mudarCorpo(unsigned entidade, unsigned propriedade, long valor) {
    engine_propriedade_mudarValor(ENGINE_MODULO_FISICA, FISICA_MODELO_CORPO, propriedade, entidade, valor);
}

// Both scales of a body (thousandths): the level's bodies and objects are drawn and shaped at a tenth.
inline void CONTEUDO_mudarEscala(unsigned entidade, long escala) {
    CONTEUDO_mudarCorpo(entidade, FISICA_CORPO_ESCALA_X, escala);
    CONTEUDO_mudarCorpo(entidade, FISICA_CORPO_ESCALA_Y, escala);
}

inline long CONTEUDO_impressao(unsigned impressao, unsigned propriedade) {
    return engine_propriedade_pegarValor(ENGINE_MODULO_VIDEO, VIDEO_MODELO_IMPRESSAO, propriedade, impressao,
                                         nullptr);
}

inline void CONTEUDO_mudarImpressao(unsigned impressao, unsigned propriedade, long valor) {
    engine_propriedade_mudarValor(ENGINE_MODULO_VIDEO, VIDEO_MODELO_IMPRESSAO, propriedade, impressao, valor);
}

// A rectangle attached to the body with its top-left corner at (x, y) in the body's frame.
inline unsigned CONTEUDO_anexarRetangulo(unsigned entidade, long largura, long altura, long x, long y) {
    unsigned figura = fisica_criarRetangulo(static_cast<int>(largura), static_cast<int>(altura));
    fisica_anexarFigura(entidade, figura, static_cast<int>(x), static_cast<int>(y));
    return figura;
}

// --- Timed events. A fired event's handle is handed out again to later events, so a variable that
// names a pending event is zeroed once it fires or is cancelled: cancelling a stale handle would
// cancel someone else's event. ---

inline void CONTEUDO_cancelarEvento(unsigned dono, const char* variavel) {
    unsigned evento = CONTEUDO_handle(dono, variavel);
    if (evento) tempo_destruirEvento(evento);
    CONTEUDO_mudarVar(dono, variavel, 0);
}

inline void CONTEUDO_substituirEvento(unsigned dono, const char* variavel, const char* funcao, long atraso) {
    CONTEUDO_cancelarEvento(dono, variavel);
    CONTEUDO_mudarVar(dono, variavel, tempo_criarEvento(dono, funcao, atraso));
}

// --- Configurations, started at the game's current time ---

inline unsigned CONTEUDO_aplicar(unsigned modulo, unsigned modelo, unsigned config, unsigned posicao) {
    return engine_config_aplicar(modulo, modelo, config, posicao, tempo_tempoAtual());
}

inline unsigned CONTEUDO_aplicarImpressao(unsigned config, unsigned impressao) {
    return CONTEUDO_aplicar(ENGINE_MODULO_VIDEO, VIDEO_MODELO_IMPRESSAO, config, impressao);
}

inline unsigned CONTEUDO_aplicarCorpo(unsigned config, unsigned entidade) {
    return CONTEUDO_aplicar(ENGINE_MODULO_FISICA, FISICA_MODELO_CORPO, config, entidade);
}

// Destroys the configuration a variable names (which cancels its applications) and zeroes the variable.
inline void CONTEUDO_destruirConfig(unsigned dono, const char* variavel, unsigned modulo, unsigned modelo) {
    unsigned config = CONTEUDO_handle(dono, variavel);
    if (config) engine_destruirConfig(modulo, modelo, config);
    CONTEUDO_mudarVar(dono, variavel, 0);
}

// --- Collisions, inside a collision handler ---

// The body the object meets: the collision's first body, or its second when the first is `proprio`.
inline unsigned CONTEUDO_outroCorpo(unsigned colisao, unsigned proprio) {
    unsigned primeiro = fisica_colisao_pegarPrimeiroCorpo(colisao);
    return primeiro == proprio ? fisica_colisao_pegarSegundoCorpo(colisao) : primeiro;
}

// The objects react only to the player's character.
inline bool CONTEUDO_ehPersonagem(unsigned corpo) {
    return corpo != 0 && dados_pegarVariavel(corpo, "jogador", 0) == 'S';
}

// --- The character's size-change listeners ("avisar tamanho") ---

// Adds the object after the character's last listener and remembers where, in the object's "pos".
// Listeners that left cleared their entries to 0; the live ones are first moved down over those gaps,
// in their order, so that the list stays as long as the objects the character touches at once rather
// than growing by one entry at every visit to a trampoline or a bridge.
inline void CONTEUDO_avisarTamanho(unsigned objeto, unsigned personagem) {
    unsigned tamanho = dados_variavel_pegarTamanho(personagem, "avisar tamanho", 0);
    unsigned vivos = 0;
    for (unsigned i = 1; i <= tamanho; i++) {
        long outro = dados_pegarVariavel(personagem, "avisar tamanho", 1, i);
        if (!outro) continue;
        if (++vivos == i) continue;
        dados_mudarVariavel(personagem, "avisar tamanho", outro, 1, vivos);
        dados_mudarVariavel(personagem, "avisar tamanho", 0, 1, i);
        CONTEUDO_mudarVar(static_cast<unsigned>(outro), "pos", vivos);
    }
    dados_mudarVariavel(personagem, "avisar tamanho", static_cast<long>(objeto), 1, vivos + 1);
    CONTEUDO_mudarVar(objeto, "pos", vivos + 1);
}

// Clears the object's entry (to 0: the character skips it).
inline void CONTEUDO_pararDeAvisarTamanho(unsigned objeto, unsigned personagem) {
    unsigned pos = CONTEUDO_handle(objeto, "pos");
    if (pos && personagem) dados_mudarVariavel(personagem, "avisar tamanho", 0, 1, pos);
}
