// Module-checked vector operations: a module names one of its own vectors by module number and vector
// handle. Every call checks both first and answers a stale or foreign handle with the error text.
#include "engine/engine_interno.h"

#include <cstdlib>

// Every text-returning call here answers with one of these static texts, or with the engine's own
// text, when something is wrong; callers elsewhere in this document treat a non-null result as
// failure.
static const char* const ENGINE_MODULO_INVALIDO = "Modulo invalido";
static const char* const ENGINE_VETOR_PONTEIRO_INVALIDO = "Vetor de ponteiros invalido";
static const char* const ENGINE_VETOR_INTEIRO_INVALIDO = "Vetor de numeros inteiros invalido";
static const char* const ENGINE_VETOR_PERSISTENTE_INVALIDO = "Vetor persistente invalido";

// A null module falls through to null, so callers can pass ENGINE_pegarModulo's result straight
// in. The handle is a position in the module's own collection of pointer vectors, so another
// module's handle finds nothing here.
static _engine_vetorPonteiro* ENGINE_vetorPonteiro(_engine_modulo* modulo, unsigned vetor) {
    return modulo
               ? static_cast<_engine_vetorPonteiro*>(ENGINE_pegarPersistente(&modulo->vetoresPonteiro, vetor))
               : nullptr;
}

static _engine_vetorInteiro* ENGINE_vetorInteiro(_engine_modulo* modulo, unsigned vetor) {
    return modulo
               ? static_cast<_engine_vetorInteiro*>(ENGINE_pegarPersistente(&modulo->vetoresInteiro, vetor))
               : nullptr;
}

static _engine_vetorPersistente* ENGINE_vetorPersistente(_engine_modulo* modulo, unsigned vetor) {
    return modulo ? static_cast<_engine_vetorPersistente*>(
                        ENGINE_pegarPersistente(&modulo->vetoresPersistente, vetor))
                  : nullptr;
}

// A new zeroed record stored in one of the module's collections; its position is the handle.
template <typename T>
static unsigned ENGINE_criarVetor(unsigned modulo, _engine_vetorPersistente _engine_modulo::*colecao) {
    // All three collections in the module record are persistent vectors, so one template serves
    // all three kinds.
    _engine_modulo* registro = ENGINE_pegarModulo(modulo);
    if (!registro) return 0;
    // calloc zeroes the record, so a new vector starts with a quantidade of 0 and no items.
    T* vetor = static_cast<T*>(calloc(1, sizeof(T)));
    if (!vetor) return 0;
    unsigned handle = ENGINE_inserirPersistente(&(registro->*colecao), vetor);
    // A zero handle means the collection refused the record, which is then freed here because
    // nothing else holds it.
    if (!handle) free(vetor);
    return handle;
}

// ---------------------------------------------------------------------------------------------------
// Pointer vectors
// ---------------------------------------------------------------------------------------------------

unsigned engine_criarVetorPonteiro(unsigned modulo) {
    return ENGINE_criarVetor<_engine_vetorPonteiro>(modulo, &_engine_modulo::vetoresPonteiro);
}

// The vector's contents are released before its record leaves the collection, since the removal
// frees the record and v could no longer be used.
const char* engine_destruirVetorPonteiro(unsigned modulo, unsigned vetor) {
    _engine_modulo* registro = ENGINE_pegarModulo(modulo);
    if (!registro) return ENGINE_MODULO_INVALIDO;
    _engine_vetorPonteiro* v = ENGINE_vetorPonteiro(registro, vetor);
    if (!v) return ENGINE_VETOR_PONTEIRO_INVALIDO;
    ENGINE_liberarVetorPonteiro(v);
    return ENGINE_apagarPersistente(&registro->vetoresPonteiro, vetor);
}

// Zero answers a bad module, a bad handle and a null pointer alike; otherwise the result is
// ENGINE_inserirPonteiro's.
unsigned engine_vetorPonteiro_adicionarPonteiro(unsigned modulo, unsigned vetor, void* ponteiro) {
    _engine_vetorPonteiro* v = ENGINE_vetorPonteiro(ENGINE_pegarModulo(modulo), vetor);
    if (!v || !ponteiro) return 0;
    return ENGINE_inserirPonteiro(v, ponteiro);
}

// Any check of posicao is left to ENGINE_inserirPonteiroEm, whose text becomes the result.
const char* engine_vetorPonteiro_adicionarPonteiroEm(unsigned modulo, unsigned vetor, void* ponteiro,
                                                     unsigned posicao) {
    _engine_modulo* registro = ENGINE_pegarModulo(modulo);
    if (!registro) return ENGINE_MODULO_INVALIDO;
    _engine_vetorPonteiro* v = ENGINE_vetorPonteiro(registro, vetor);
    if (!v) return ENGINE_VETOR_PONTEIRO_INVALIDO;
    return ENGINE_inserirPonteiroEm(v, ponteiro, posicao);
}

void* engine_vetorPonteiro_pegarPonteiro(unsigned modulo, unsigned vetor, unsigned posicao) {
    _engine_vetorPonteiro* v = ENGINE_vetorPonteiro(ENGINE_pegarModulo(modulo), vetor);
    // Null means either a bad module or vector, or whatever ENGINE_pegarPonteiro returns for that
    // position.
    return v ? ENGINE_pegarPonteiro(v, posicao) : nullptr;
}

unsigned engine_vetorPonteiro_pegarTamanho(unsigned modulo, unsigned vetor) {
    _engine_vetorPonteiro* v = ENGINE_vetorPonteiro(ENGINE_pegarModulo(modulo), vetor);
    // Zero does not tell an empty vector from an invalid handle.
    return v ? v->quantidade : 0;
}

const char* engine_vetorPonteiro_limparPonteiro(unsigned modulo, unsigned vetor, unsigned posicao) {
    _engine_modulo* registro = ENGINE_pegarModulo(modulo);
    if (!registro) return ENGINE_MODULO_INVALIDO;
    _engine_vetorPonteiro* v = ENGINE_vetorPonteiro(registro, vetor);
    if (!v) return ENGINE_VETOR_PONTEIRO_INVALIDO;
    return ENGINE_limparPonteiro(v, posicao);
}

const char* engine_vetorPonteiro_removerPonteiro(unsigned modulo, unsigned vetor, unsigned posicao) {
    _engine_modulo* registro = ENGINE_pegarModulo(modulo);
    if (!registro) return ENGINE_MODULO_INVALIDO;
    _engine_vetorPonteiro* v = ENGINE_vetorPonteiro(registro, vetor);
    if (!v) return ENGINE_VETOR_PONTEIRO_INVALIDO;
    // The 'S' flag is what sets this call apart from engine_vetorPonteiro_retirarPonteiro, which
    // passes 'N' and hands the item back.
    return ENGINE_apagarPonteiro(v, posicao, 'S');
}

void* engine_vetorPonteiro_retirarPonteiro(unsigned modulo, unsigned vetor, unsigned posicao) {
    _engine_vetorPonteiro* v = ENGINE_vetorPonteiro(ENGINE_pegarModulo(modulo), vetor);
    if (!v) return nullptr;
    // The item is read before the removal, because afterwards the position no longer holds it. If
    // the removal reports an error, null is returned instead of the item.
    void* item = ENGINE_pegarPonteiro(v, posicao);
    if (ENGINE_apagarPonteiro(v, posicao, 'N')) return nullptr;
    return item;
}

unsigned engine_vetorPonteiro_indice_adicionarPonteiro(unsigned modulo, unsigned vetor, const char* nome,
                                                       void* ponteiro) {
    _engine_vetorPonteiro* v = ENGINE_vetorPonteiro(ENGINE_pegarModulo(modulo), vetor);
    if (v) ENGINE_inserirIndice(v, nome, ponteiro);
    // The result is 0 whether or not the name went in. entidades_modelo_criarFuncao checks by
    // looking the name up again.
    return 0;
}

void* engine_vetorPonteiro_indice_pegarPonteiro(unsigned modulo, unsigned vetor, const char* nome) {
    _engine_vetorPonteiro* v = ENGINE_vetorPonteiro(ENGINE_pegarModulo(modulo), vetor);
    return v ? ENGINE_pegarValorEmIndice(v, nome) : nullptr;
}

void* engine_vetorPonteiro_indice_pegarEntrada(unsigned modulo, unsigned vetor, unsigned posicao,
                                               const char** nome) {
    _engine_vetorPonteiro* v = ENGINE_vetorPonteiro(ENGINE_pegarModulo(modulo), vetor);
    // Each slot of a name index holds an _engine_indice record. Position 1 is the first entry,
    // which ENTIDADES_esvaziarFuncoes reads repeatedly while emptying.
    auto* entrada = v ? static_cast<_engine_indice*>(ENGINE_pegarPonteiro(v, posicao)) : nullptr;
    if (!entrada) return nullptr;
    // The name points into the entry itself, so it is only usable until that entry is removed;
    // ENTIDADES_esvaziarFuncoes copies it first for that reason.
    if (nome) *nome = entrada->nome;
    return entrada->valor;
}

const char* engine_vetorPonteiro_indice_removerPonteiro(unsigned modulo, unsigned vetor, const char* nome,
                                                        char liberar) {
    _engine_modulo* registro = ENGINE_pegarModulo(modulo);
    if (!registro) return ENGINE_MODULO_INVALIDO;
    _engine_vetorPonteiro* v = ENGINE_vetorPonteiro(registro, vetor);
    // A bad vector gets this text, not the pointer-vector text the other calls use.
    if (!v) return "Indice nao encontrado";
    return ENGINE_apagarIndice(v, nome, liberar);
}

// ---------------------------------------------------------------------------------------------------
// Integer vectors
// ---------------------------------------------------------------------------------------------------

unsigned engine_criarVetorInteiro(unsigned modulo) {
    return ENGINE_criarVetor<_engine_vetorInteiro>(modulo, &_engine_modulo::vetoresInteiro);
}

const char* engine_destruirVetorInteiro(unsigned modulo, unsigned vetor) {
    _engine_modulo* registro = ENGINE_pegarModulo(modulo);
    if (!registro) return ENGINE_MODULO_INVALIDO;
    _engine_vetorInteiro* v = ENGINE_vetorInteiro(registro, vetor);
    if (!v) return ENGINE_VETOR_INTEIRO_INVALIDO;
    // The same order as for pointer vectors applies: free the items first, then remove the record.
    ENGINE_liberarVetorInteiro(v);
    return ENGINE_apagarPersistente(&registro->vetoresInteiro, vetor);
}

unsigned engine_vetorInteiro_adicionarNumero(unsigned modulo, unsigned vetor, long numero) {
    _engine_vetorInteiro* v = ENGINE_vetorInteiro(ENGINE_pegarModulo(modulo), vetor);
    return v ? ENGINE_inserirNumero(v, numero) : 0;
}

long engine_vetorInteiro_pegarNumero(unsigned modulo, unsigned vetor, unsigned posicao) {
    _engine_vetorInteiro* v = ENGINE_vetorInteiro(ENGINE_pegarModulo(modulo), vetor);
    // Positions are 1-based. With quantidade 3, posicao 3 reads itens[2], while posicao 0 or 4
    // returns 0, the same as a stored zero.
    if (!v || posicao == 0 || posicao > v->quantidade) return 0;
    return v->itens[posicao - 1];
}

unsigned engine_vetorInteiro_pegarTamanho(unsigned modulo, unsigned vetor) {
    _engine_vetorInteiro* v = ENGINE_vetorInteiro(ENGINE_pegarModulo(modulo), vetor);
    return v ? v->quantidade : 0;
}

const char* engine_vetorInteiro_removerNumero(unsigned modulo, unsigned vetor, unsigned posicao) {
    _engine_modulo* registro = ENGINE_pegarModulo(modulo);
    if (!registro) return ENGINE_MODULO_INVALIDO;
    _engine_vetorInteiro* v = ENGINE_vetorInteiro(registro, vetor);
    if (!v) return ENGINE_VETOR_INTEIRO_INVALIDO;
    return ENGINE_apagarNumero(v, posicao);
}

// ---------------------------------------------------------------------------------------------------
// Persistent vectors
// ---------------------------------------------------------------------------------------------------

unsigned engine_criarVetorPersistente(unsigned modulo) {
    return ENGINE_criarVetor<_engine_vetorPersistente>(modulo, &_engine_modulo::vetoresPersistente);
}

const char* engine_destruirVetorPersistente(unsigned modulo, unsigned vetor) {
    _engine_modulo* registro = ENGINE_pegarModulo(modulo);
    if (!registro) return ENGINE_MODULO_INVALIDO;
    _engine_vetorPersistente* v = ENGINE_vetorPersistente(registro, vetor);
    if (!v) return ENGINE_VETOR_PERSISTENTE_INVALIDO;
    // The items are released in 'N' mode before the record is removed from the module's
    // collection.
    ENGINE_liberarVetorPersistente(v, 'N');
    return ENGINE_apagarPersistente(&registro->vetoresPersistente, vetor);
}

unsigned engine_vetorPersistente_adicionarPonteiro(unsigned modulo, unsigned vetor, void* ponteiro) {
    _engine_vetorPersistente* v = ENGINE_vetorPersistente(ENGINE_pegarModulo(modulo), vetor);
    if (!v || !ponteiro) return 0;
    // The returned handle is the item's position; 0 answers a bad vector, a null pointer or a
    // refused insertion.
    return ENGINE_inserirPersistente(v, ponteiro);
}

void* engine_vetorPersistente_pegarPonteiro(unsigned modulo, unsigned vetor, unsigned posicao) {
    _engine_vetorPersistente* v = ENGINE_vetorPersistente(ENGINE_pegarModulo(modulo), vetor);
    return v ? ENGINE_pegarPersistente(v, posicao) : nullptr;
}

// This counts every position ever used, including freed ones, so loops over 1..tamanho must skip
// empty slots, as entidades_descartarEntidades does.
unsigned engine_vetorPersistente_pegarTamanho(unsigned modulo, unsigned vetor) {
    _engine_vetorPersistente* v = ENGINE_vetorPersistente(ENGINE_pegarModulo(modulo), vetor);
    return v ? v->quantidade : 0;
}

unsigned engine_vetorPersistente_pegarQuantidade(unsigned modulo, unsigned vetor) {
    _engine_vetorPersistente* v = ENGINE_vetorPersistente(ENGINE_pegarModulo(modulo), vetor);
    // Only occupied positions are counted. For example, with 5 positions of which 2 were removed,
    // tamanho is 5 and quantidade is 3.
    return v ? v->quantidade - v->quantidadeLivres : 0;
}

const char* engine_vetorPersistente_removerPosicao(unsigned modulo, unsigned vetor, unsigned posicao) {
    _engine_modulo* registro = ENGINE_pegarModulo(modulo);
    if (!registro) return ENGINE_MODULO_INVALIDO;
    _engine_vetorPersistente* v = ENGINE_vetorPersistente(registro, vetor);
    if (!v) return ENGINE_VETOR_PERSISTENTE_INVALIDO;
    // This is the same removal that drops whole vectors from a module's collections. Here it frees
    // one item's slot without shifting the others, so the remaining handles keep their positions.
    return ENGINE_apagarPersistente(v, posicao);
}
