// Engine core internals: the vector records, the registry records and the core's state. Only the
// engine's own sources (and its tests) include this header; modules use motor/engine.h.
#pragma once

#include "motor/engine.h"

#include <cstdint>

// --- Handle vectors (1-based positions; spare capacity beyond quantidade is never visible) ---

struct _engine_vetorPonteiro {
    void** itens;        // slot p is itens[p - 1]; slots may be null
    unsigned quantidade; // slots in use
    unsigned capacidade; // slots allocated
};

struct _engine_vetorInteiro {
    long* itens;
    unsigned quantidade;
    unsigned capacidade;
};

struct _engine_vetorPersistente {
    void** itens;        // owned: removing a position frees its item
    unsigned quantidade; // highest position in use; that slot is never empty
    unsigned capacidade;
    unsigned* livres; // freed slots below quantidade, oldest first
    unsigned quantidadeLivres;
    unsigned capacidadeLivres;
};

// An entry of a name index: a pointer vector kept in ascending strcmp order of lower-cased names.
struct _engine_indice {
    void* valor;
    char* nome; // lower-cased heap copy, owned by the index
};

unsigned ENGINE_inserirPonteiro(_engine_vetorPonteiro* vetor, void* ponteiro);
const char* ENGINE_inserirPonteiroEm(_engine_vetorPonteiro* vetor, void* ponteiro, unsigned posicao);
const char* ENGINE_apagarPonteiro(_engine_vetorPonteiro* vetor, unsigned posicao, char liberar);
const char* ENGINE_limparPonteiro(_engine_vetorPonteiro* vetor, unsigned posicao);
void ENGINE_liberarVetorPonteiro(_engine_vetorPonteiro* vetor);

unsigned ENGINE_inserirNumero(_engine_vetorInteiro* vetor, long numero);
const char* ENGINE_apagarNumero(_engine_vetorInteiro* vetor, unsigned posicao);
void ENGINE_liberarVetorInteiro(_engine_vetorInteiro* vetor);

void ENGINE_construirVetorPersistente(_engine_vetorPersistente* vetor);
unsigned ENGINE_inserirPersistente(_engine_vetorPersistente* vetor, void* ponteiro);
const char* ENGINE_apagarPersistente(_engine_vetorPersistente* vetor, unsigned posicao);
void* ENGINE_pegarPersistente(const _engine_vetorPersistente* vetor, unsigned posicao);
// Frees the slot arrays; liberarItens 'S' also frees every item still held.
void ENGINE_liberarVetorPersistente(_engine_vetorPersistente* vetor, char liberarItens);

unsigned ENGINE_inserirIndice(_engine_vetorPonteiro* vetor, const char* nome, void* valor);
void* ENGINE_pegarValorEmIndice(const _engine_vetorPonteiro* vetor, const char* nome);
const char* ENGINE_apagarIndice(_engine_vetorPonteiro* vetor, const char* nome, char liberar);

// The item at a 1-based position, or null when the position is 0 or beyond the end.
inline void* ENGINE_pegarPonteiro(const _engine_vetorPonteiro* vetor, unsigned posicao) {
    return posicao >= 1 && posicao <= vetor->quantidade ? vetor->itens[posicao - 1] : nullptr;
}

// --- Registry records ---

struct _engine_modulo {
    _engine_vetorPersistente vetoresPonteiro;    // of _engine_vetorPonteiro
    _engine_vetorPersistente vetoresInteiro;     // of _engine_vetorInteiro
    _engine_vetorPersistente vetoresPersistente; // of _engine_vetorPersistente
    _engine_vetorPonteiro modelos;               // of _engine_modelo, by model number
};

struct _engine_modelo {
    _engine_vetorPonteiro propriedades;     // of _engine_propriedade, by property number
    _engine_vetorPersistente configuracoes; // configuration records
    _engine_vetorPersistente aplicacoes;    // applied-configuration records
    unsigned aplicadaEmCurso;               // the application configurar is writing through, 0 for none
};

// A value the engine manages: bound to a resource, or referenced by one.
struct _engine_posicao {
    long valorBase;                   // last written through the engine, or read from the getter
    long valorEfetivo;                // what readers see
    unsigned recurso;                 // bound resource, 0 for none
    char valido;                      // 'S' when valorEfetivo is up to date
    _engine_vetorInteiro dependentes; // resources referencing this value, in creation order
};

struct _engine_propriedade {
    _engine_getter pegar;
    _engine_setter mudar;
    unsigned modulo, modelo, numero; // where it is registered, told to the write observer
    const char* nome;                // from the property table; null when registered one by one
    _engine_vetorPonteiro posicoes;  // of _engine_posicao, by position; empty where not managed
    char ansioso;                    // 'S': recompute and push at every invalidation
    bool volatil;                    // drawn afresh by its module: references read it on every evaluation
};

enum { ENGINE_RECURSO_REFERENCIA = 0, ENGINE_RECURSO_OPERACAO = 1 };

struct _engine_recurso {
    // Reference: the value at (modulo, modelo, propriedade, posicao).
    unsigned modulo, modelo, propriedade, posicao;
    // Operation: resource handles (for a constant, primeiro is the constant itself) and the type.
    long primeiro, segundo, tipo;
    long valor;                       // cached value
    char tipoRecurso;                 // ENGINE_RECURSO_REFERENCIA or ENGINE_RECURSO_OPERACAO
    char valido;                      // 'S' when valor may be used
    char invalidando;                 // 'S' while its invalidation cascade runs (cuts cycles)
    _engine_vetorInteiro dependentes; // operations using this resource, in creation order
    // Positions bound to this resource, in binding order: four parallel lists.
    _engine_vetorInteiro modulos, modelos, propriedades, posicoes;
};

// --- Configurations: timed scripts of property targets for one model ---

// One step: targets indexed by property number (both vectors always have the same length) and a duration.
struct _engine_passo {
    _engine_vetorPonteiro continuas; // heap long per targeted property, moved to gradually
    _engine_vetorPonteiro discretas; // heap long per targeted property, written when the step ends
    long duracao;                    // module time units (milliseconds)
};

struct _engine_trecho {
    _engine_vetorPonteiro passos; // of _engine_passo, in order
    unsigned destino;             // section jumped to by the end action, counted from 0
    long acao;                    // -1 jump, -2 next (jump after the last), -3 hold, n >= 0 repeat n times
};

struct _engine_config {
    _engine_vetorPonteiro trechos;   // of _engine_trecho, in order
    _engine_vetorInteiro aplicacoes; // handles of its applications, in the order applied
    unsigned velocidade;             // resource giving the speed in thousandths; 0 for normal speed
};

struct _engine_configAplicada {
    unsigned config;         // configuration handle in the same model
    unsigned trecho;         // current section, from 0; past the last one means finished
    unsigned passo;          // current step in the section, from 0
    uint32_t inicioPasso;    // module time the current step began
    long carregaVelocidade;  // thousandths of a time unit left over by the speed correction
    uint32_t ultimoRestante; // remaining time at the last interpolation; 0 before the first
    float* carregas;         // per property (index j - 1): fraction of a unit not yet written, x 2^32
    unsigned quantidadeCarregas;
    long* repeticoes; // per section: times its end action has jumped back
    unsigned quantidadeRepeticoes;
    unsigned posicao; // the object driven
    bool cancelada;   // cancelled by one of its own writes: freed once its advance returns
};

void ENGINE_liberarConfig(_engine_config* config);
// Frees an application's record and hands its handle back.
const char* ENGINE_liberarAplicada(_engine_modelo* registro, unsigned aplicada);

// Module numbers the start-failure record has room for.
enum { ENGINE_MODULOS_MAXIMO = 15 };
// Bytes kept of the last refused call's text, its terminating zero included.
enum { ENGINE_RECUSA_MAXIMO = 160 };

// The core's whole state, reset by engine_iniciar (the refused texts already said excepted).
struct _engine_estado {
    _engine_vetorPonteiro modulos;     // of _engine_modulo, by module number
    _engine_vetorPersistente recursos; // of _engine_recurso; handles are positions
    bool iniciado;                     // as given to engine_iniciar; kept, not used
    unsigned long geracaoGerencia;     // counts every position becoming managed or unmanaged
    const char* falhasInicio[ENGINE_MODULOS_MAXIMO + 1]; // by module number: why its start failed
    char iniciados[ENGINE_MODULOS_MAXIMO + 1];           // by module number: 'S' from its start to its end
    char recusada[ENGINE_RECUSA_MAXIMO];                 // the last refused call; empty for none
    _engine_vetorPonteiro recusadas; // heap copies of every text refused in the process, each said once
    _engine_chamador chamador;       // the entities module's call by name; null before it starts
    _engine_observador observador;   // told of every write reaching a setter; null when none watches
};

extern _engine_estado ENGINE;

// --- Registry internals ---

_engine_modulo* ENGINE_pegarModulo(unsigned modulo);
// A lower-cased copy for the name indexes (ASCII letters only), or null when memory runs out.
char* ENGINE_copiarMinusculo(const char* texto);
// Resolves module, model and property; on failure returns null and, when erro is given, the message.
_engine_propriedade* ENGINE_pegarPropriedade(unsigned modulo, unsigned modelo, unsigned propriedade,
                                             const char** erro);
inline _engine_posicao* ENGINE_pegarPosicao(const _engine_propriedade* propriedade, unsigned posicao) {
    return static_cast<_engine_posicao*>(ENGINE_pegarPonteiro(&propriedade->posicoes, posicao));
}
// Hands the value to the property's setter, telling the write observer first when there is one.
inline const char* ENGINE_chamarSetter(_engine_propriedade* propriedade, unsigned posicao, long valor) {
    if (ENGINE.observador)
        ENGINE.observador(propriedade->modulo, propriedade->modelo, propriedade->numero, posicao, valor);
    return propriedade->mudar(posicao, valor);
}
// The engine's write: the setter for an unmanaged value, base and invalidation for a managed one.
const char* ENGINE_escreverValor(_engine_propriedade* propriedade, unsigned posicao, long valor);
_engine_modelo* ENGINE_pegarModelo(unsigned modulo, unsigned modelo, const char** erro);
// Creates the record of an unmanaged position with its base from the getter; null for position 0.
_engine_posicao* ENGINE_criarPosicao(_engine_propriedade* propriedade, unsigned posicao);
const char* ENGINE_corrigirPosicao(_engine_posicao* posicao, char* valido);
// Recomputes a position that is not valid and pushes the result into the module object if it differs.
long ENGINE_lerPosicao(_engine_propriedade* propriedade, unsigned posicao, _engine_posicao* registro);
void ENGINE_invalidarPosicao(_engine_propriedade* propriedade, unsigned posicao, _engine_posicao* registro);

// --- Resource internals ---

_engine_recurso* ENGINE_pegarRecurso(unsigned recurso);
long ENGINE_pegarValor(unsigned recurso, char* valido);
void ENGINE_invalidarRecurso(unsigned recurso);
void ENGINE_liberarRecursos();
