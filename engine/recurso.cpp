// Resources: nodes of integer expressions over property values. A reference reads one value, an
// operation combines one or two resources or holds a constant. Values are cached along the graph and
// invalidated by a cascade from the changed position outward; a reference to a random number is
// volatile and is never cached, nor is anything computed from it.
#include "engine/engine_interno.h"

#include <climits>
#include <cmath>
#include <cstdint>
#include <cstdlib>

// Handles are 1-based slots of ENGINE.recursos; handle 0, a handle past the end or a slot freed by
// engine_destruirRecurso gives nullptr.
_engine_recurso* ENGINE_pegarRecurso(unsigned recurso) {
    return static_cast<_engine_recurso*>(ENGINE_pegarPersistente(&ENGINE.recursos, recurso));
}

// Frees the dependant list and the four parallel binding lists, whose i-th items together name one
// bound position (module, model, property, position); the record itself is left in place.
static void ENGINE_liberarListas(_engine_recurso* recurso) {
    ENGINE_liberarVetorInteiro(&recurso->dependentes);
    ENGINE_liberarVetorInteiro(&recurso->modulos);
    ENGINE_liberarVetorInteiro(&recurso->modelos);
    ENGINE_liberarVetorInteiro(&recurso->propriedades);
    ENGINE_liberarVetorInteiro(&recurso->posicoes);
}

// Empties every live resource's lists, skipping freed (null) slots, and only then frees the
// records together with the vector itself.
void ENGINE_liberarRecursos() {
    for (unsigned r = 1; r <= ENGINE.recursos.quantidade; r++) {
        _engine_recurso* recurso = ENGINE_pegarRecurso(r);
        if (recurso) ENGINE_liberarListas(recurso);
    }
    ENGINE_liberarVetorPersistente(&ENGINE.recursos, 'S');
}

// Returns the new 1-based handle, or 0 when the vector could not grow; in that case the record is
// freed here, so callers only need to return 0.
static unsigned ENGINE_guardarRecurso(_engine_recurso* recurso) {
    unsigned handle = ENGINE_inserirPersistente(&ENGINE.recursos, recurso);
    if (!handle) free(recurso);
    return handle;
}

// ---------------------------------------------------------------------------------------------------
// Creation, binding, destruction
// ---------------------------------------------------------------------------------------------------

unsigned engine_criarReferencia(unsigned modulo, unsigned modelo, unsigned propriedade, unsigned posicao) {
    _engine_propriedade* registro = ENGINE_pegarPropriedade(modulo, modelo, propriedade, nullptr);
    if (!registro) return 0;
    // A position record is needed to list the new dependant; position 0 cannot have one.
    _engine_posicao* gerenciada = ENGINE_pegarPosicao(registro, posicao);
    if (!gerenciada && posicao == 0) return 0;

    auto* recurso = static_cast<_engine_recurso*>(calloc(1, sizeof(_engine_recurso)));
    if (!recurso) return 0;
    recurso->tipoRecurso = ENGINE_RECURSO_REFERENCIA;
    // Starts invalid, so the first ENGINE_pegarValor goes through the position instead of the
    // zeroed cache.
    recurso->valido = 'N';
    recurso->modulo = modulo;
    recurso->modelo = modelo;
    recurso->propriedade = propriedade;
    recurso->posicao = posicao;
    unsigned handle = ENGINE_guardarRecurso(recurso);
    if (!handle) return 0;

    // This is the first reference to an unmanaged position. The position becomes managed, taking
    // its base from the module's getter, and is invalidated so an eager property recomputes at
    // once. If the record cannot be made, the already stored resource is destroyed, so no handle
    // is left behind.
    if (!gerenciada) {
        gerenciada = ENGINE_criarPosicao(registro, posicao);
        if (!gerenciada) {
            engine_destruirRecurso(handle);
            return 0;
        }
        ENGINE_invalidarPosicao(registro, posicao, gerenciada);
    }
    // Listing the reference as a dependant of the position is what makes a later write to that
    // position invalidate it.
    ENGINE_inserirNumero(&gerenciada->dependentes, handle);
    return handle;
}

// Operand handles must name live resources for every type except the constant; both are checked
// even for the absolute value, which reads only the first.
unsigned engine_criarOperacao(unsigned primeiro, int tipo, unsigned segundo) {
    if (tipo != ENGINE_OPERACAO_CONSTANTE &&
        (!ENGINE_pegarRecurso(primeiro) || !ENGINE_pegarRecurso(segundo)))
        return 0;
    auto* recurso = static_cast<_engine_recurso*>(calloc(1, sizeof(_engine_recurso)));
    if (!recurso) return 0;
    recurso->tipoRecurso = ENGINE_RECURSO_OPERACAO;
    recurso->valido = 'N';
    // A constant arrives as the 32-bit pattern of a signed value: -9 passed here must read -9, not 2^32 - 9.
    recurso->primeiro = tipo == ENGINE_OPERACAO_CONSTANTE ? static_cast<long>(static_cast<int32_t>(primeiro))
                                                          : static_cast<long>(primeiro);
    recurso->segundo = segundo;
    recurso->tipo = tipo;
    unsigned handle = ENGINE_guardarRecurso(recurso);
    // A constant depends on nothing, so it is registered with no operand.
    if (!handle || tipo == ENGINE_OPERACAO_CONSTANTE) return handle;
    // Each operand lists the operation as a dependant, so its invalidation cascades up here;
    // passing the same handle twice lists the operation twice.
    ENGINE_inserirNumero(&ENGINE_pegarRecurso(primeiro)->dependentes, handle);
    ENGINE_inserirNumero(&ENGINE_pegarRecurso(segundo)->dependentes, handle);
    return handle;
}

// Binds a resource to a position, so the position's effective value becomes the resource's value;
// handle 0 unbinds. A nonzero handle naming no resource is refused before anything changes.
const char* engine_propriedade_mudarRecurso(unsigned modulo, unsigned modelo, unsigned propriedade,
                                            unsigned posicao, unsigned recurso) {
    _engine_recurso* registroRecurso = ENGINE_pegarRecurso(recurso);
    if (recurso && !registroRecurso) return "Recurso invalido";
    const char* erro = nullptr;
    _engine_propriedade* registro = ENGINE_pegarPropriedade(modulo, modelo, propriedade, &erro);
    if (!registro) return erro;
    _engine_posicao* gerenciada = ENGINE_pegarPosicao(registro, posicao);
    // Binding or unbinding makes an unmanaged position managed.
    if (!gerenciada) gerenciada = ENGINE_criarPosicao(registro, posicao);
    if (!gerenciada) return "Erro ao inserir posicao";

    gerenciada->recurso = recurso;
    if (registroRecurso) {
        // The four parallel lists record this position on the resource at the same index, so
        // invalidating the resource reaches back here through ENGINE_invalidarPosicaoVinculada.
        ENGINE_inserirNumero(&registroRecurso->modulos, modulo);
        ENGINE_inserirNumero(&registroRecurso->modelos, modelo);
        ENGINE_inserirNumero(&registroRecurso->propriedades, propriedade);
        ENGINE_inserirNumero(&registroRecurso->posicoes, posicao);
    } else {
        // Unbinding: the base is re-read from the module's getter, so the module's current value
        // becomes the plain value again.
        gerenciada->valorBase = registro->pegar(posicao);
    }
    // Either branch ends invalidated, so the next read (or an eager property right now) applies
    // the new binding.
    ENGINE_invalidarPosicao(registro, posicao, gerenciada);
    return nullptr;
}

// Frees the lists and the record; the slot joins the free list, so its handle may later be handed
// to a new resource.
const char* engine_destruirRecurso(unsigned recurso) {
    _engine_recurso* registro = ENGINE_pegarRecurso(recurso);
    if (!registro) return "Recurso invalido";
    ENGINE_liberarListas(registro);
    return ENGINE_apagarPersistente(&ENGINE.recursos, recurso);
}

// ---------------------------------------------------------------------------------------------------
// Evaluation
// ---------------------------------------------------------------------------------------------------

// Integer arithmetic of the operation types. Overflow wraps; division, remainder and roots by zero
// give 0; results that do not fit a long (powers) or are not numbers give 0 or the nearest limit.
static long ENGINE_truncar(double valor) {
    // NaN, such as pow of a negative base to a fractional exponent (root of -8 with b = 3), gives
    // 0; the clamps keep the cast to long defined.
    if (std::isnan(valor)) return 0;
    if (valor >= static_cast<double>(LONG_MAX)) return LONG_MAX;
    if (valor <= static_cast<double>(LONG_MIN)) return LONG_MIN;
    return static_cast<long>(valor);
}

static long ENGINE_calcular(long tipo, long a, long b) {
    // Sums, differences and products are done unsigned, so overflow wraps instead of being
    // undefined: LONG_MAX + 1 gives LONG_MIN.
    unsigned long ua = static_cast<unsigned long>(a), ub = static_cast<unsigned long>(b);
    switch (tipo) {
    case ENGINE_OPERACAO_SOMA:
        return static_cast<long>(ua + ub);
    case ENGINE_OPERACAO_SUBTRACAO:
        return static_cast<long>(ua - ub);
    case ENGINE_OPERACAO_MULTIPLICACAO:
        return static_cast<long>(ua * ub);
    case ENGINE_OPERACAO_DIVISAO:
        if (b == 0) return 0;
        // Dividing by -1 negates through unsigned arithmetic, so LONG_MIN / -1 wraps to LONG_MIN
        // instead of trapping.
        if (b == -1) return static_cast<long>(0ul - ua);
        return a / b;
    case ENGINE_OPERACAO_RESTO:
        // Any remainder by -1 is 0, which also avoids evaluating LONG_MIN % -1.
        return b == 0 || b == -1 ? 0 : a % b;
    case ENGINE_OPERACAO_POTENCIA:
        // Negative exponents pass through the double and truncate: 2 to the -1 is 0.5, giving 0.
        return ENGINE_truncar(pow(static_cast<double>(a), static_cast<double>(b)));
    case ENGINE_OPERACAO_RAIZ:
        // The b-th root is taken as a fractional power and truncated toward zero, so 64 with b = 3
        // yields 3, since pow returns slightly under 4.
        return b == 0 ? 0 : ENGINE_truncar(pow(static_cast<double>(a), 1.0 / static_cast<double>(b)));
    case ENGINE_OPERACAO_ABSOLUTO:
        // The negation is done unsigned, so the absolute value of LONG_MIN wraps back to LONG_MIN.
        return a < 0 ? static_cast<long>(0ul - ua) : a;
    case ENGINE_OPERACAO_MINIMO:
        return a < b ? a : b;
    case ENGINE_OPERACAO_MAXIMO:
        return a > b ? a : b;
    default:
        return 0;
    }
}

// Gets a reference's value from its managed position, correcting the position first if it is
// stale. `valido` is in-out and comes back 'N' when the value must not be cached.
static long ENGINE_avaliarReferencia(_engine_recurso* recurso, char* valido) {
    _engine_propriedade* registro =
        ENGINE_pegarPropriedade(recurso->modulo, recurso->modelo, recurso->propriedade, nullptr);
    if (!registro) return 0;
    // Volatility reaches the caller through `valido`, so no operation built on this reference
    // caches its value.
    bool volatil = registro->volatil;
    if (volatil) *valido = 'N';
    _engine_posicao* gerenciada = ENGINE_pegarPosicao(registro, recurso->posicao);
    if (!gerenciada) {
        // Not managed (its record was removed): read through, and read again next time.
        recurso->valor = registro->pegar(recurso->posicao);
        return recurso->valor;
    }
    // A stale position is corrected with the flag reset to 'S', so the position's own validity
    // reflects only its binding.
    if (gerenciada->valido != 'S') {
        if (volatil) {
            // Volatile: the base is re-read from the getter on every evaluation, and the flag is
            // forced back to 'N' afterwards.
            gerenciada->valorBase = registro->pegar(recurso->posicao);
            *valido = 'S';
            ENGINE_corrigirPosicao(gerenciada, valido);
            *valido = 'N';
        } else {
            *valido = 'S';
            ENGINE_corrigirPosicao(gerenciada, valido);
            // Non-volatile: the reference is cached exactly when the position's correction was
            // cacheable.
            recurso->valido = *valido;
        }
    }
    // When the position was already valid, the value is copied but the reference stays marked
    // invalid, so the next evaluation goes through the position again.
    recurso->valor = gerenciada->valorEfetivo;
    return recurso->valor;
}

// Evaluates a resource, returning its cache when it is marked valid. `valido` should be 'S' on
// entry and comes back 'N' if a volatile reference was reached. An unknown handle gives 0 and
// leaves the flag unchanged.
long ENGINE_pegarValor(unsigned handle, char* valido) {
    _engine_recurso* recurso = ENGINE_pegarRecurso(handle);
    if (!recurso) return 0;
    if (recurso->valido == 'S') return recurso->valor;
    if (recurso->tipoRecurso == ENGINE_RECURSO_REFERENCIA) return ENGINE_avaliarReferencia(recurso, valido);

    long a = 0, b = 0;
    char validade;
    // A constant's validity is whatever the caller passed in.
    if (recurso->tipo == ENGINE_OPERACAO_CONSTANTE) {
        a = recurso->primeiro;
        validade = *valido;
    } else if (recurso->tipo == ENGINE_OPERACAO_ABSOLUTO) {
        a = ENGINE_pegarValor(static_cast<unsigned>(recurso->primeiro), valido);
        validade = *valido;
    } else {
        // Binary operations save the first operand's flag and reset it to 'S', so the second
        // operand is judged on its own.
        a = ENGINE_pegarValor(static_cast<unsigned>(recurso->primeiro), valido);
        validade = *valido;
        *valido = 'S';
        b = ENGINE_pegarValor(static_cast<unsigned>(recurso->segundo), valido);
    }
    // A getter reached while evaluating the operands may have destroyed this resource.
    recurso = ENGINE_pegarRecurso(handle);
    if (!recurso) return 0;
    // The result is cached only if both operands were: 3 plus a volatile reference stays 'N' and
    // is recomputed on every read.
    recurso->valido = validade == 'S' && *valido == 'S' ? 'S' : 'N';
    *valido = recurso->valido;
    recurso->valor = recurso->tipo == ENGINE_OPERACAO_CONSTANTE ? a : ENGINE_calcular(recurso->tipo, a, b);
    return recurso->valor;
}

// ---------------------------------------------------------------------------------------------------
// Invalidation
// ---------------------------------------------------------------------------------------------------

// Invalidates the i-th position bound to the resource, if it is still valid, and what depends on it.
static void ENGINE_invalidarPosicaoVinculada(_engine_recurso* recurso, unsigned i) {
    _engine_propriedade* registro =
        ENGINE_pegarPropriedade(static_cast<unsigned>(recurso->modulos.itens[i - 1]),
                                static_cast<unsigned>(recurso->modelos.itens[i - 1]),
                                static_cast<unsigned>(recurso->propriedades.itens[i - 1]), nullptr);
    // A binding whose property no longer resolves is skipped.
    if (!registro) return;
    unsigned posicao = static_cast<unsigned>(recurso->posicoes.itens[i - 1]);
    _engine_posicao* gerenciada = ENGINE_pegarPosicao(registro, posicao);
    // Positions that are already invalid stop here, so a position reached twice in one cascade is
    // walked once.
    if (!gerenciada || gerenciada->valido != 'S') return;
    gerenciada->valido = 'N';
    // An eager property is recomputed and written to its module before its dependants are
    // invalidated.
    if (registro->ansioso == 'S') ENGINE_lerPosicao(registro, posicao, gerenciada);
    // Walked from the end by index with a bounds check, because the eager setter above may have
    // changed the list.
    for (unsigned d = gerenciada->dependentes.quantidade; d >= 1; d--)
        if (d <= gerenciada->dependentes.quantidade)
            ENGINE_invalidarRecurso(static_cast<unsigned>(gerenciada->dependentes.itens[d - 1]));
}

// Depth first. An eager position bound to an expression of itself is recomputed inside its own cascade;
// the `invalidando` mark stops the cascade from running into itself again.
void ENGINE_invalidarRecurso(unsigned handle) {
    _engine_recurso* recurso = ENGINE_pegarRecurso(handle);
    if (!recurso || recurso->invalidando == 'S') return;
    // The mark is set before any recursion, so a cycle through bound positions and dependants
    // returns at the guard above.
    recurso->invalidando = 'S';
    recurso->valido = 'N';
    for (unsigned i = recurso->posicoes.quantidade; i >= 1; i--) {
        // The record is fetched again on each pass, because the cascade reaches getters and
        // setters that may destroy this resource and leave its slot null.
        if ((recurso = ENGINE_pegarRecurso(handle)) == nullptr) return;
        if (i <= recurso->posicoes.quantidade) ENGINE_invalidarPosicaoVinculada(recurso, i);
    }
    for (unsigned d = recurso->dependentes.quantidade; d >= 1; d--) {
        if ((recurso = ENGINE_pegarRecurso(handle)) == nullptr) return;
        if (d <= recurso->dependentes.quantidade)
            ENGINE_invalidarRecurso(static_cast<unsigned>(recurso->dependentes.itens[d - 1]));
    }
    if ((recurso = ENGINE_pegarRecurso(handle)) != nullptr) recurso->invalidando = 'N';
}

// Counts slots in use. Trailing freed slots are already dropped from quantidade, and inner freed
// slots sit on the free list.
unsigned engine_pegarQuantidadeRecursos() {
    return ENGINE.recursos.quantidade - ENGINE.recursos.quantidadeLivres;
}
