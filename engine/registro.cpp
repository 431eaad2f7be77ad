// Registry of modules, models and properties, and the managed values behind them.
//
// An unmanaged value is only passed through to its module's getter and setter. A value becomes managed
// when a resource is bound to it or references it: the engine then keeps a base value, a cached
// effective value and the resources that depend on it, and recomputes lazily (or at once for eager
// properties) after every change.
#include "engine/engine_interno.h"

#include <cstdlib>

// Holds the single engine state: the module registry, the resources, the generation counter and
// the start-up bookkeeping. It is zero-initialized until engine_iniciar runs.
_engine_estado ENGINE = {};

// ---------------------------------------------------------------------------------------------------
// Reset
// ---------------------------------------------------------------------------------------------------

static void ENGINE_liberarPosicoes(_engine_propriedade* propriedade) {
    // Slots left null by engine_propriedade_removerPosicao are skipped when freeing lists;
    // free(nullptr) does nothing.
    for (unsigned p = 1; p <= propriedade->posicoes.quantidade; p++) {
        _engine_posicao* posicao = ENGINE_pegarPosicao(propriedade, p);
        if (posicao) ENGINE_liberarVetorInteiro(&posicao->dependentes);
        free(posicao);
    }
    ENGINE_liberarVetorPonteiro(&propriedade->posicoes);
}

// Frees every property with its positions, then the configuration records through
// ENGINE_liberarConfig, then the arrays each applied configuration owns, and finally both
// persistent vectors together with their records.
static void ENGINE_liberarModelo(_engine_modelo* modelo) {
    for (unsigned p = 1; p <= modelo->propriedades.quantidade; p++) {
        _engine_propriedade* propriedade =
            static_cast<_engine_propriedade*>(ENGINE_pegarPonteiro(&modelo->propriedades, p));
        if (propriedade) ENGINE_liberarPosicoes(propriedade);
        free(propriedade);
    }
    ENGINE_liberarVetorPonteiro(&modelo->propriedades);
    for (unsigned c = 1; c <= modelo->configuracoes.quantidade; c++) {
        auto* config = static_cast<_engine_config*>(ENGINE_pegarPersistente(&modelo->configuracoes, c));
        if (config) ENGINE_liberarConfig(config);
    }
    for (unsigned a = 1; a <= modelo->aplicacoes.quantidade; a++) {
        auto* aplicada =
            static_cast<_engine_configAplicada*>(ENGINE_pegarPersistente(&modelo->aplicacoes, a));
        if (!aplicada) continue;
        free(aplicada->carregas);
        free(aplicada->repeticoes);
    }
    ENGINE_liberarVetorPersistente(&modelo->configuracoes, 'S');
    ENGINE_liberarVetorPersistente(&modelo->aplicacoes, 'S');
}

// Frees a module's vector records and their arrays; the items of its pointer vectors are the module's.
static void ENGINE_liberarModulo(_engine_modulo* modulo) {
    for (unsigned v = 1; v <= modulo->vetoresPonteiro.quantidade; v++) {
        auto* vetor =
            static_cast<_engine_vetorPonteiro*>(ENGINE_pegarPersistente(&modulo->vetoresPonteiro, v));
        if (vetor) ENGINE_liberarVetorPonteiro(vetor);
    }
    for (unsigned v = 1; v <= modulo->vetoresInteiro.quantidade; v++) {
        auto* vetor = static_cast<_engine_vetorInteiro*>(ENGINE_pegarPersistente(&modulo->vetoresInteiro, v));
        if (vetor) ENGINE_liberarVetorInteiro(vetor);
    }
    for (unsigned v = 1; v <= modulo->vetoresPersistente.quantidade; v++) {
        auto* vetor =
            static_cast<_engine_vetorPersistente*>(ENGINE_pegarPersistente(&modulo->vetoresPersistente, v));
        if (vetor) ENGINE_liberarVetorPersistente(vetor, 'S');
    }
    ENGINE_liberarVetorPersistente(&modulo->vetoresPonteiro, 'S');
    ENGINE_liberarVetorPersistente(&modulo->vetoresInteiro, 'S');
    ENGINE_liberarVetorPersistente(&modulo->vetoresPersistente, 'S');
    // Models go last, each with its properties, positions and configurations.
    for (unsigned m = 1; m <= modulo->modelos.quantidade; m++) {
        _engine_modelo* modelo = static_cast<_engine_modelo*>(ENGINE_pegarPonteiro(&modulo->modelos, m));
        if (modelo) ENGINE_liberarModelo(modelo);
        free(modelo);
    }
    ENGINE_liberarVetorPonteiro(&modulo->modelos);
}

// Tears down every module, model, property, position and resource, then starts over with only the
// engine's own module registered and marked started. Calling it again resets everything. It
// returns that registration's error, if any.
const char* engine_iniciar(bool iniciado) {
    for (unsigned m = 1; m <= ENGINE.modulos.quantidade; m++) {
        _engine_modulo* modulo = ENGINE_pegarModulo(m);
        if (modulo) ENGINE_liberarModulo(modulo);
        free(modulo);
    }
    ENGINE_liberarVetorPonteiro(&ENGINE.modulos);
    // Resources are freed after the modules; freeing them touches only their own lists.
    ENGINE_liberarRecursos();
    ENGINE.iniciado = iniciado;
    // Bumped so that code comparing engine_pegarGeracaoGerencia notices that every managed
    // position is gone.
    ENGINE.geracaoGerencia++;
    for (const char*& falha : ENGINE.falhasInicio)
        falha = nullptr;
    for (char& iniciado : ENGINE.iniciados)
        iniciado = 'N';
    ENGINE.recusada[0] = '\0';
    ENGINE.chamador = nullptr;
    ENGINE.observador = nullptr;
    // The module table was just emptied, so this registration can fail only on allocation.
    const char* erro = engine_registrarModulo(ENGINE_MODULO_ENGINE);
    if (!erro) engine_mudarIniciado(ENGINE_MODULO_ENGINE, 'S');
    return erro;
}

// ---------------------------------------------------------------------------------------------------
// Registration
// ---------------------------------------------------------------------------------------------------

// Stores a zeroed record at `numero` in `tabela`; on failure, the composed message "<prefixo><error>".
// A number already taken is refused: inserting there would push the occupant and every later entry up
// one, so module 3's values would answer as module 4's while the caller was told all went well.
static const char* ENGINE_registrar(_engine_vetorPonteiro* tabela, unsigned numero, size_t tamanho,
                                    const char* prefixo, void** registro) {
    if (ENGINE_pegarPonteiro(tabela, numero)) return engine_comporErro(prefixo, "Posicao ocupada");
    void* novo = calloc(1, tamanho);
    // With occupied slots refused above, the insertion either fills an empty slot in place or
    // grows the table, leaving empty slots below `numero`.
    const char* erro = novo ? ENGINE_inserirPonteiroEm(tabela, novo, numero) : "Memoria insuficiente";
    if (erro) {
        free(novo);
        return engine_comporErro(prefixo, erro);
    }
    // `registro`, when given, receives the zeroed record for the caller to fill.
    if (registro) *registro = novo;
    return nullptr;
}

const char* engine_registrarModulo(unsigned modulo) {
    return ENGINE_registrar(&ENGINE.modulos, modulo, sizeof(_engine_modulo),
                            "Erro ao registrar modulo: ", nullptr);
}

const char* engine_registrarModelo(unsigned modulo, unsigned modelo) {
    _engine_modulo* registro = ENGINE_pegarModulo(modulo);
    // An unknown module registers nothing and reports no error.
    if (!registro) return nullptr;
    return ENGINE_registrar(&registro->modelos, modelo, sizeof(_engine_modelo),
                            "Erro ao registrar modelo: ", nullptr);
}

const char* engine_registrarPropriedade(unsigned modulo, unsigned modelo, unsigned propriedade,
                                        _engine_getter pegar, _engine_setter mudar, char ansioso) {
    _engine_modulo* registroModulo = ENGINE_pegarModulo(modulo);
    // An unknown module, a missing getter or setter, or an unknown model registers nothing and
    // reports no error.
    if (!registroModulo || !pegar || !mudar) return nullptr;
    auto* registroModelo =
        static_cast<_engine_modelo*>(ENGINE_pegarPonteiro(&registroModulo->modelos, modelo));
    if (!registroModelo) return nullptr;
    void* novo = nullptr;
    const char* erro =
        ENGINE_registrar(&registroModelo->propriedades, propriedade, sizeof(_engine_propriedade),
                         "Erro ao registrar propriedade: ", &novo);
    if (erro) return erro;
    auto* registro = static_cast<_engine_propriedade*>(novo);
    registro->pegar = pegar;
    registro->mudar = mudar;
    registro->modulo = modulo;
    registro->modelo = modelo;
    registro->numero = propriedade;
    // With 'S', every invalidation recomputes the value and calls the setter at once, instead of
    // waiting for the next read.
    registro->ansioso = ansioso;
    // Volatility is not chosen by the caller: it holds only for the data module's volatile model,
    // whose values are re-read on each evaluation.
    registro->volatil = modulo == ENGINE_MODULO_DADOS && modelo == ENGINE_MODELO_VOLATIL;
    return nullptr;
}

const char* engine_registrarPropriedades(unsigned modulo, unsigned modelo,
                                         const _engine_registroPropriedade* tabela, unsigned quantidade) {
    const char* primeiro = nullptr;
    // Every entry is attempted even after a failure, and the first error message is returned.
    for (unsigned i = 0; i < quantidade; i++) {
        const _engine_registroPropriedade& p = tabela[i];
        const char* erro = engine_registrarPropriedade(modulo, modelo, p.numero, p.pegar, p.mudar, p.ansioso);
        if (erro && !primeiro) primeiro = erro;
        // The name is attached only to entries registered by this call. It is kept as the pointer
        // given, so its storage must outlive the registry.
        if (_engine_propriedade* registro =
                erro ? nullptr : ENGINE_pegarPropriedade(modulo, modelo, p.numero, nullptr))
            registro->nome = p.nome;
    }
    return primeiro;
}

// Gives nullptr for an unknown property, or for one registered through
// engine_registrarPropriedade, whose name stays zeroed.
const char* engine_propriedade_pegarNome(unsigned modulo, unsigned modelo, unsigned propriedade) {
    _engine_propriedade* registro = ENGINE_pegarPropriedade(modulo, modelo, propriedade, nullptr);
    return registro ? registro->nome : nullptr;
}

// ---------------------------------------------------------------------------------------------------
// Lookup
// ---------------------------------------------------------------------------------------------------

_engine_modulo* ENGINE_pegarModulo(unsigned modulo) {
    return static_cast<_engine_modulo*>(ENGINE_pegarPonteiro(&ENGINE.modulos, modulo));
}

// `erro`, when not null, names the level that failed first; it is left untouched on success.
_engine_modelo* ENGINE_pegarModelo(unsigned modulo, unsigned modelo, const char** erro) {
    _engine_modulo* registroModulo = ENGINE_pegarModulo(modulo);
    if (!registroModulo) {
        if (erro) *erro = "Modulo invalido";
        return nullptr;
    }
    auto* registroModelo =
        static_cast<_engine_modelo*>(ENGINE_pegarPonteiro(&registroModulo->modelos, modelo));
    if (!registroModelo && erro) *erro = "Modelo invalido";
    return registroModelo;
}

_engine_propriedade* ENGINE_pegarPropriedade(unsigned modulo, unsigned modelo, unsigned propriedade,
                                             const char** erro) {
    _engine_modelo* registroModelo = ENGINE_pegarModelo(modulo, modelo, erro);
    if (!registroModelo) return nullptr;
    auto* registro =
        static_cast<_engine_propriedade*>(ENGINE_pegarPonteiro(&registroModelo->propriedades, propriedade));
    if (!registro && erro) *erro = "Propriedade invalida";
    return registro;
}

// ---------------------------------------------------------------------------------------------------
// Managed values
// ---------------------------------------------------------------------------------------------------

_engine_posicao* ENGINE_criarPosicao(_engine_propriedade* propriedade, unsigned posicao) {
    // Position 0 is never managed, since the position vector is 1-based and refuses slot 0.
    if (posicao == 0) return nullptr;
    auto* registro = static_cast<_engine_posicao*>(calloc(1, sizeof(_engine_posicao)));
    if (!registro) return nullptr;
    // Callers reach this only after ENGINE_pegarPosicao found no record, so the slot is empty or
    // beyond the end.
    if (ENGINE_inserirPonteiroEm(&propriedade->posicoes, registro, posicao)) {
        free(registro);
        return nullptr;
    }
    // A new managed position changes what is managed, so the generation counter moves.
    ENGINE.geracaoGerencia++;
    // Starts invalid, so the first read runs ENGINE_corrigirPosicao even though the effective
    // value already equals the base.
    registro->valido = 'N';
    registro->valorBase = propriedade->pegar(posicao);
    registro->valorEfetivo = registro->valorBase;
    return registro;
}

// The base is taken before the resource is evaluated, so a resource referencing this very position
// reads its base: that is how a written value is scaled by an expression of itself.
const char* ENGINE_corrigirPosicao(_engine_posicao* posicao, char* valido) {
    if (!posicao) return "Posicao invalida";
    if (posicao->valido == 'S') return nullptr;
    // Marked valid before the resource runs, which also ends the recursion a self-reference would
    // otherwise start.
    posicao->valido = 'S';
    posicao->valorEfetivo = posicao->valorBase;
    if (posicao->recurso) posicao->valorEfetivo = ENGINE_pegarValor(posicao->recurso, valido);
    // The caller's flag decides: a volatile value anywhere in the bound expression leaves the
    // position invalid.
    posicao->valido = *valido;
    return nullptr;
}

// Corrects the position, then pushes the effective value to the module only when the getter
// disagrees. With base 10 and a resource doubling it, the effective value is 20, and
// ENGINE_chamarSetter gets 20 while the module still reports 10.
long ENGINE_lerPosicao(_engine_propriedade* propriedade, unsigned posicao, _engine_posicao* registro) {
    char valido = 'S';
    ENGINE_corrigirPosicao(registro, &valido);
    long efetivo = registro->valorEfetivo;
    if (propriedade->pegar(posicao) != efetivo) ENGINE_chamarSetter(propriedade, posicao, efetivo);
    return efetivo;
}

void ENGINE_invalidarPosicao(_engine_propriedade* propriedade, unsigned posicao, _engine_posicao* registro) {
    // Runs after every change of base or binding; it clears this position's cache and then every
    // reference to it.
    registro->valido = 'N';
    if (propriedade->ansioso == 'S') ENGINE_lerPosicao(propriedade, posicao, registro);
    // Walk by index and re-check the bounds: a setter may add dependants while we go.
    for (unsigned i = registro->dependentes.quantidade; i >= 1; i--) {
        if (i > registro->dependentes.quantidade) continue;
        ENGINE_invalidarRecurso(static_cast<unsigned>(registro->dependentes.itens[i - 1]));
    }
}

long engine_propriedade_pegarValor(unsigned modulo, unsigned modelo, unsigned propriedade, unsigned posicao,
                                   char* mudou) {
    _engine_propriedade* registro = ENGINE_pegarPropriedade(modulo, modelo, propriedade, nullptr);
    if (!registro) return 0;
    _engine_posicao* gerenciada = ENGINE_pegarPosicao(registro, posicao);
    // An unmanaged value is read straight from the module.
    if (!gerenciada) return registro->pegar(posicao);
    if (gerenciada->valido == 'S') return gerenciada->valorEfetivo;
    // `mudou` is only ever set to 'S', here, meaning a recomputation ran; the caller must clear it
    // beforehand.
    if (mudou) *mudou = 'S';
    return ENGINE_lerPosicao(registro, posicao, gerenciada);
}

const char* engine_propriedade_mudarValor(unsigned modulo, unsigned modelo, unsigned propriedade,
                                          unsigned posicao, long valor) {
    const char* erro = nullptr;
    _engine_propriedade* registro = ENGINE_pegarPropriedade(modulo, modelo, propriedade, &erro);
    if (!registro) return erro;
    return ENGINE_escreverValor(registro, posicao, valor);
}

const char* ENGINE_escreverValor(_engine_propriedade* propriedade, unsigned posicao, long valor) {
    _engine_posicao* gerenciada = ENGINE_pegarPosicao(propriedade, posicao);
    // An unmanaged value goes straight to the module's setter.
    if (!gerenciada) return ENGINE_chamarSetter(propriedade, posicao, valor);
    // Writing the current base again changes nothing and starts no cascade.
    if (valor == gerenciada->valorBase) return nullptr;
    // The write goes into the base only. The module receives the effective value when the position
    // is next read, or at once if the property is eager.
    gerenciada->valorBase = valor;
    ENGINE_invalidarPosicao(propriedade, posicao, gerenciada);
    return nullptr;
}

const char* engine_propriedade_invalidar(unsigned modulo, unsigned modelo, unsigned propriedade,
                                         unsigned posicao) {
    const char* erro = nullptr;
    _engine_propriedade* registro = ENGINE_pegarPropriedade(modulo, modelo, propriedade, &erro);
    if (!registro) return erro;
    _engine_posicao* gerenciada = ENGINE_pegarPosicao(registro, posicao);
    if (!gerenciada) return "Posicao invalida";
    // For values the module changed on its own: the base is re-read from the getter and everything
    // downstream is invalidated.
    gerenciada->valorBase = registro->pegar(posicao);
    ENGINE_invalidarPosicao(registro, posicao, gerenciada);
    return nullptr;
}

const char* engine_propriedade_removerPosicao(unsigned modulo, unsigned modelo, unsigned propriedade,
                                              unsigned posicao) {
    const char* erro = nullptr;
    _engine_propriedade* registro = ENGINE_pegarPropriedade(modulo, modelo, propriedade, &erro);
    if (!registro) return erro;
    _engine_posicao* gerenciada = ENGINE_pegarPosicao(registro, posicao);
    if (!gerenciada) return "Posicao invalida";
    // A position's dependants are the references to it, and each one is destroyed.
    for (unsigned i = 1; i <= gerenciada->dependentes.quantidade; i++)
        engine_destruirRecurso(static_cast<unsigned>(gerenciada->dependentes.itens[i - 1]));
    ENGINE_liberarVetorInteiro(&gerenciada->dependentes);
    // The record is freed and its slot left null rather than removed, so the numbers of later
    // positions stay the same.
    ENGINE_limparPonteiro(&registro->posicoes, posicao);
    // Removal changes the managed set, so the generation counter moves, as it does on creation.
    ENGINE.geracaoGerencia++;
    return nullptr;
}

void engine_esquecerPosicao(unsigned modulo, unsigned modelo, unsigned posicao) {
    // Configurations are cancelled first, even for position 0 or an unknown model.
    engine_config_cancelarPosicao(modulo, modelo, posicao);
    _engine_modelo* registro = ENGINE_pegarModelo(modulo, modelo, nullptr);
    if (!registro || posicao == 0) return;
    // Every registered property of the model drops its record for this position.
    for (unsigned p = 1; p <= registro->propriedades.quantidade; p++)
        if (ENGINE_pegarPonteiro(&registro->propriedades, p))
            engine_propriedade_removerPosicao(modulo, modelo, p,
                                              posicao); // "Posicao invalida" when unmanaged
}

char engine_propriedade_pegarGerenciada(unsigned modulo, unsigned modelo, unsigned propriedade,
                                        unsigned posicao) {
    _engine_propriedade* registro = ENGINE_pegarPropriedade(modulo, modelo, propriedade, nullptr);
    // 'S' only while the engine keeps a record for this position, that is, while it is bound or
    // referenced.
    return registro && ENGINE_pegarPosicao(registro, posicao) ? 'S' : 'N';
}

// Counts changes of the managed set: each creation or removal of a position and each
// engine_iniciar.
unsigned long engine_pegarGeracaoGerencia() {
    return ENGINE.geracaoGerencia;
}

unsigned engine_pegarQuantidadePropriedades(unsigned modulo) {
    _engine_modulo* registro = ENGINE_pegarModulo(modulo);
    if (!registro) return 0;
    unsigned quantidade = 0;
    // Counts registered properties across every model of the module, skipping empty model and
    // property slots.
    for (unsigned m = 1; m <= registro->modelos.quantidade; m++) {
        auto* modelo = static_cast<_engine_modelo*>(ENGINE_pegarPonteiro(&registro->modelos, m));
        for (unsigned p = 1; modelo && p <= modelo->propriedades.quantidade; p++)
            if (ENGINE_pegarPonteiro(&modelo->propriedades, p)) quantidade++;
    }
    return quantidade;
}
