// Configurations: building the script (sections of steps of targets), applying it to objects,
// cancelling applications and destroying configurations. Running them is config_execucao.cpp.
#include "engine/engine_interno.h"

#include <cstdlib>
#include <initializer_list>

static const char* const ENGINE_CONFIG_INVALIDA = "Configuracao invalida";
static const char* const ENGINE_APLICADA_INVALIDA = "Configuracao aplicada invalida";

// Returns the configuration record for a handle in the model's persistent vector. Callers treat a
// null result as an invalid configuration.
static _engine_config* ENGINE_pegarConfig(_engine_modelo* modelo, unsigned config) {
    return static_cast<_engine_config*>(ENGINE_pegarPersistente(&modelo->configuracoes, config));
}

// ---------------------------------------------------------------------------------------------------
// Records
// ---------------------------------------------------------------------------------------------------

static _engine_passo* ENGINE_criarPasso(long duracao) {
    // calloc leaves both target vectors empty, so a new step starts with no continuous or discrete
    // targets.
    auto* passo = static_cast<_engine_passo*>(calloc(1, sizeof(_engine_passo)));
    if (passo) passo->duracao = duracao;
    return passo;
}

// Each item is a long that ENGINE_colocarAlvo allocated with malloc. Empty slots hold null, and
// free ignores null.
static void ENGINE_liberarAlvos(_engine_vetorPonteiro* alvos) {
    for (unsigned i = 0; i < alvos->quantidade; i++)
        free(alvos->itens[i]);
    ENGINE_liberarVetorPonteiro(alvos);
}

static void ENGINE_liberarPasso(_engine_passo* passo) {
    ENGINE_liberarAlvos(&passo->continuas);
    ENGINE_liberarAlvos(&passo->discretas);
    free(passo);
}

static void ENGINE_liberarTrecho(_engine_trecho* trecho) {
    for (unsigned i = 0; i < trecho->passos.quantidade; i++)
        ENGINE_liberarPasso(static_cast<_engine_passo*>(trecho->passos.itens[i]));
    ENGINE_liberarVetorPonteiro(&trecho->passos);
    free(trecho);
}

// A section holding one step of duration 0; its target vectors sized to `propriedades` empty slots.
static _engine_trecho* ENGINE_criarTrecho(unsigned propriedades) {
    auto* trecho = static_cast<_engine_trecho*>(calloc(1, sizeof(_engine_trecho)));
    if (!trecho) return nullptr;
    _engine_passo* passo = ENGINE_criarPasso(0);
    if (!passo || !ENGINE_inserirPonteiro(&trecho->passos, passo)) {
        // Until the insertion succeeds the section does not own the step, so the step is freed on
        // its own here.
        if (passo) ENGINE_liberarPasso(passo);
        ENGINE_liberarTrecho(trecho);
        return nullptr;
    }
    // ENGINE_inserirPonteiroEm reports failure with a non-null result, while
    // ENGINE_inserirPonteiro reports success with a true result. Both conventions appear in this
    // file, so check which one a call uses before changing its test.
    if (propriedades > 0 && (ENGINE_inserirPonteiroEm(&passo->continuas, nullptr, propriedades) ||
                             ENGINE_inserirPonteiroEm(&passo->discretas, nullptr, propriedades))) {
        ENGINE_liberarTrecho(trecho);
        return nullptr;
    }
    return trecho;
}

// Frees the sections, their steps and targets, and the applications list, but not the record
// itself; engine_criarConfig frees that separately after calling this.
void ENGINE_liberarConfig(_engine_config* config) {
    for (unsigned i = 0; i < config->trechos.quantidade; i++)
        ENGINE_liberarTrecho(static_cast<_engine_trecho*>(config->trechos.itens[i]));
    ENGINE_liberarVetorPonteiro(&config->trechos);
    ENGINE_liberarVetorInteiro(&config->aplicacoes);
}

// ---------------------------------------------------------------------------------------------------
// Building
// ---------------------------------------------------------------------------------------------------

unsigned engine_criarConfig(unsigned modulo, unsigned modelo) {
    _engine_modelo* registro = ENGINE_pegarModelo(modulo, modelo, nullptr);
    if (!registro) return 0;
    auto* config = static_cast<_engine_config*>(calloc(1, sizeof(_engine_config)));
    if (!config) return 0;
    // A new configuration starts with one section holding one step of duration 0 and no pre-sized
    // targets. Because of this, ENGINE_ultimoPasso and the other builders always find a last
    // section and a last step.
    _engine_trecho* trecho = ENGINE_criarTrecho(0);
    if (!trecho || !ENGINE_inserirPonteiro(&config->trechos, trecho)) {
        if (trecho) ENGINE_liberarTrecho(trecho);
        free(config);
        return 0;
    }
    // A handle of 0 means the insertion failed, and the caller gets 0.
    unsigned handle = ENGINE_inserirPersistente(&registro->configuracoes, config);
    if (!handle) {
        ENGINE_liberarConfig(config);
        free(config);
    }
    return handle;
}

// Resolves module, model and configuration; on failure null and the message in *erro.
static _engine_config* ENGINE_resolverConfig(unsigned modulo, unsigned modelo, unsigned config,
                                             _engine_modelo** registroModelo, const char** erro) {
    _engine_modelo* registro = ENGINE_pegarModelo(modulo, modelo, erro);
    if (!registro) return nullptr;
    _engine_config* registroConfig = ENGINE_pegarConfig(registro, config);
    // When the model is found but the configuration is not, the error is set and *registroModelo
    // is still filled in.
    if (!registroConfig) *erro = ENGINE_CONFIG_INVALIDA;
    if (registroModelo) *registroModelo = registro;
    return registroConfig;
}

static _engine_passo* ENGINE_ultimoPasso(_engine_config* config) {
    // Relies on every configuration holding at least one section and every section at least one
    // step, which ENGINE_criarTrecho and engine_criarConfig guarantee.
    auto* trecho = static_cast<_engine_trecho*>(config->trechos.itens[config->trechos.quantidade - 1]);
    return static_cast<_engine_passo*>(trecho->passos.itens[trecho->passos.quantidade - 1]);
}

// Stores the target at the property's number in `alvos`, emptying that number in `outros`, so each
// property has one target per step and both vectors reach the highest targeted property.
static const char* ENGINE_colocarAlvo(_engine_vetorPonteiro* alvos, _engine_vetorPonteiro* outros,
                                      unsigned propriedade, long valor) {
    long* alvo = static_cast<long*>(malloc(sizeof(long)));
    if (!alvo) return "Memoria insuficiente";
    *alvo = valor;
    // Vectors are indexed by property number minus one. Both vectors are grown with empty slots up
    // to propriedade. For example, property 3 on an empty step grows both to 3 slots; this vector
    // gets the target in slot 2 and the other vector stays null there.
    for (_engine_vetorPonteiro* v : {alvos, outros}) {
        if (propriedade <= v->quantidade) continue;
        if (ENGINE_inserirPonteiroEm(v, nullptr, propriedade)) {
            free(alvo);
            return "Memoria insuficiente";
        }
    }
    // Emptying the other vector makes the last write in a step win, whichever kind it is. Freeing
    // the old target in this vector replaces a repeated write to the same property.
    free(outros->itens[propriedade - 1]);
    outros->itens[propriedade - 1] = nullptr;
    free(alvos->itens[propriedade - 1]);
    alvos->itens[propriedade - 1] = alvo;
    return nullptr;
}

static const char* ENGINE_mudarPropriedade(unsigned modulo, unsigned modelo, unsigned config,
                                           unsigned propriedade, long valor, bool continua) {
    const char* erro = nullptr;
    _engine_modelo* registro = nullptr;
    _engine_config* registroConfig = ENGINE_resolverConfig(modulo, modelo, config, &registro, &erro);
    if (!registroConfig) return erro;
    // The property number must exist in the model's property list. Otherwise no target is stored.
    if (!ENGINE_pegarPonteiro(&registro->propriedades, propriedade)) return "Propriedade invalida";
    _engine_passo* passo = ENGINE_ultimoPasso(registroConfig);
    return continua ? ENGINE_colocarAlvo(&passo->continuas, &passo->discretas, propriedade, valor)
                    : ENGINE_colocarAlvo(&passo->discretas, &passo->continuas, propriedade, valor);
}

const char* engine_config_mudarPropriedadeContinua(unsigned modulo, unsigned modelo, unsigned config,
                                                   unsigned propriedade, long valor) {
    return ENGINE_mudarPropriedade(modulo, modelo, config, propriedade, valor, true);
}

const char* engine_config_mudarPropriedadeDiscreta(unsigned modulo, unsigned modelo, unsigned config,
                                                   unsigned propriedade, long valor) {
    return ENGINE_mudarPropriedade(modulo, modelo, config, propriedade, valor, false);
}

// Appends a new step with the given duration to the last section, and later property writes go
// into that step. Unlike the first step of a section, its target vectors start empty and grow on
// demand.
const char* engine_config_passarTempo(unsigned modulo, unsigned modelo, unsigned config, long tempo) {
    const char* erro = nullptr;
    _engine_config* registroConfig = ENGINE_resolverConfig(modulo, modelo, config, nullptr, &erro);
    if (!registroConfig) return erro;
    auto* trecho =
        static_cast<_engine_trecho*>(registroConfig->trechos.itens[registroConfig->trechos.quantidade - 1]);
    _engine_passo* passo = ENGINE_criarPasso(tempo);
    if (!passo || !ENGINE_inserirPonteiro(&trecho->passos, passo)) {
        // A step that was never inserted has no target vectors yet, so a plain free releases it
        // completely.
        free(passo);
        return "Memoria insuficiente";
    }
    return nullptr;
}

// Closes the current last section by recording destino and acao on it, then opens a new section
// pre-sized to the model's property count. It returns the new section's number: the first point of
// a configuration returns 2. Both fields are set only after the insertion succeeds, so a failure
// leaves the old section unchanged.
unsigned engine_config_criarPonto(unsigned modulo, unsigned modelo, unsigned config, unsigned destino,
                                  long acao) {
    const char* erro = nullptr;
    _engine_modelo* registro = nullptr;
    _engine_config* registroConfig = ENGINE_resolverConfig(modulo, modelo, config, &registro, &erro);
    if (!registroConfig) return 0;
    _engine_trecho* novo = ENGINE_criarTrecho(registro->propriedades.quantidade);
    if (!novo) return 0;
    auto* ultimo =
        static_cast<_engine_trecho*>(registroConfig->trechos.itens[registroConfig->trechos.quantidade - 1]);
    if (!ENGINE_inserirPonteiro(&registroConfig->trechos, novo)) {
        ENGINE_liberarTrecho(novo);
        return 0;
    }
    ultimo->destino = destino;
    ultimo->acao = acao;
    return registroConfig->trechos.quantidade;
}

const char* engine_config_vincularVelocidade(unsigned modulo, unsigned modelo, unsigned config,
                                             unsigned recurso) {
    const char* erro = nullptr;
    _engine_config* registroConfig = ENGINE_resolverConfig(modulo, modelo, config, nullptr, &erro);
    if (!registroConfig) return erro;
    // Stores a resource handle. A handle of 0 unbinds the speed, so engine_config_pegarVelocidade
    // reads 1000 again.
    registroConfig->velocidade = recurso;
    return nullptr;
}

long engine_config_pegarVelocidade(unsigned modulo, unsigned modelo, unsigned config) {
    const char* erro = nullptr;
    _engine_config* registroConfig = ENGINE_resolverConfig(modulo, modelo, config, nullptr, &erro);
    if (!registroConfig) return 0;
    if (!registroConfig->velocidade) return 1000;
    // The validity flag written by ENGINE_pegarValor is not checked, so the resource's value is
    // returned as it is.
    char valido = 'S';
    return ENGINE_pegarValor(registroConfig->velocidade, &valido);
}

// ---------------------------------------------------------------------------------------------------
// Applying, cancelling, destroying
// ---------------------------------------------------------------------------------------------------

unsigned engine_config_aplicar(unsigned modulo, unsigned modelo, unsigned config, unsigned posicao,
                               unsigned long inicio) {
    const char* erro = nullptr;
    _engine_modelo* registro = nullptr;
    _engine_config* registroConfig = ENGINE_resolverConfig(modulo, modelo, config, &registro, &erro);
    if (!registroConfig) return 0;
    auto* aplicada = static_cast<_engine_configAplicada*>(calloc(1, sizeof(_engine_configAplicada)));
    if (!aplicada) return 0;
    aplicada->config = config;
    // The start is kept in 32 bits, so values at or above 2^32 are truncated.
    aplicada->inicioPasso = static_cast<uint32_t>(inicio);
    aplicada->posicao = posicao;
    aplicada->quantidadeCarregas = registro->propriedades.quantidade;
    aplicada->quantidadeRepeticoes = registroConfig->trechos.quantidade;
    // The arrays are zeroed: one float per model property and one long per section, each with one
    // spare slot. Their sizes come from the counts at the moment of applying.
    aplicada->carregas = static_cast<float*>(calloc(aplicada->quantidadeCarregas + 1, sizeof(float)));
    aplicada->repeticoes = static_cast<long*>(calloc(aplicada->quantidadeRepeticoes + 1, sizeof(long)));
    // The record is inserted only when both arrays were allocated. A handle of 0 then leads to the
    // cleanup below.
    unsigned handle = aplicada->carregas && aplicada->repeticoes
                          ? ENGINE_inserirPersistente(&registro->aplicacoes, aplicada)
                          : 0;
    if (!handle) {
        free(aplicada->carregas);
        free(aplicada->repeticoes);
        free(aplicada);
        return 0;
    }
    // The handle is also listed on the configuration so that engine_destruirConfig can cancel it.
    // If listing fails, the arrays are freed and the persistent slot is erased.
    if (!ENGINE_inserirNumero(&registroConfig->aplicacoes, handle)) {
        free(aplicada->carregas);
        free(aplicada->repeticoes);
        ENGINE_apagarPersistente(&registro->aplicacoes, handle);
        return 0;
    }
    return handle;
}

unsigned engine_configAplicada_pegarPosicao(unsigned modulo, unsigned modelo, unsigned aplicada) {
    _engine_modelo* registro = ENGINE_pegarModelo(modulo, modelo, nullptr);
    if (!registro) return 0;
    auto* registroAplicada =
        static_cast<_engine_configAplicada*>(ENGINE_pegarPersistente(&registro->aplicacoes, aplicada));
    // An application that is cancelled but still held because its write is in progress reports
    // position 0, like a missing one.
    return registroAplicada && !registroAplicada->cancelada ? registroAplicada->posicao : 0;
}

const char* engine_config_cancelar(unsigned modulo, unsigned modelo, unsigned aplicada) {
    const char* erro = nullptr;
    _engine_modelo* registro = ENGINE_pegarModelo(modulo, modelo, &erro);
    if (!registro) return erro;
    auto* registroAplicada =
        static_cast<_engine_configAplicada*>(ENGINE_pegarPersistente(&registro->aplicacoes, aplicada));
    if (!registroAplicada || registroAplicada->cancelada) return ENGINE_APLICADA_INVALIDA;
    _engine_config* config = ENGINE_pegarConfig(registro, registroAplicada->config);
    if (config) {
        // Scans the configuration's list from the end and removes only the first matching handle.
        for (unsigned i = config->aplicacoes.quantidade; i >= 1; i--) {
            if (config->aplicacoes.itens[i - 1] != static_cast<long>(aplicada)) continue;
            ENGINE_apagarNumero(&config->aplicacoes, i);
            break;
        }
    }
    // A setter it is writing through destroyed its object: the record must outlive that write.
    if (registro->aplicadaEmCurso == aplicada) {
        // Only the flag is set: the record stays so the write in progress can finish. A second
        // cancel on this handle returns the invalid-application error.
        registroAplicada->cancelada = true;
        return nullptr;
    }
    return ENGINE_liberarAplicada(registro, aplicada);
}

// Frees both arrays, then releases the slot. Returns the error text for a handle that is not live.
const char* ENGINE_liberarAplicada(_engine_modelo* registro, unsigned aplicada) {
    auto* registroAplicada =
        static_cast<_engine_configAplicada*>(ENGINE_pegarPersistente(&registro->aplicacoes, aplicada));
    if (!registroAplicada) return ENGINE_APLICADA_INVALIDA;
    free(registroAplicada->carregas);
    free(registroAplicada->repeticoes);
    return ENGINE_apagarPersistente(&registro->aplicacoes, aplicada);
}

unsigned engine_config_cancelarPosicao(unsigned modulo, unsigned modelo, unsigned posicao) {
    _engine_modelo* registro = ENGINE_pegarModelo(modulo, modelo, nullptr);
    if (!registro || posicao == 0) return 0;
    unsigned canceladas = 0;
    // Walks every application handle from last to first and counts only those whose cancel
    // returned no error. Position 0 never matches, and applications already flagged as cancelled
    // are not counted.
    for (unsigned a = registro->aplicacoes.quantidade; a >= 1; a--) {
        auto* aplicada =
            static_cast<_engine_configAplicada*>(ENGINE_pegarPersistente(&registro->aplicacoes, a));
        if (aplicada && aplicada->posicao == posicao && !engine_config_cancelar(modulo, modelo, a))
            canceladas++;
    }
    return canceladas;
}

const char* engine_destruirConfig(unsigned modulo, unsigned modelo, unsigned config) {
    const char* erro = nullptr;
    _engine_modelo* registro = nullptr;
    _engine_config* registroConfig = ENGINE_resolverConfig(modulo, modelo, config, &registro, &erro);
    if (!registroConfig) return erro;
    // A successful cancel removes the handle from this list itself. When cancel fails (a missing
    // or already flagged application), the loop removes the last entry directly, so the loop
    // always ends.
    while (registroConfig->aplicacoes.quantidade > 0) {
        unsigned aplicada = static_cast<unsigned>(
            registroConfig->aplicacoes.itens[registroConfig->aplicacoes.quantidade - 1]);
        if (engine_config_cancelar(modulo, modelo, aplicada))
            ENGINE_apagarNumero(&registroConfig->aplicacoes, registroConfig->aplicacoes.quantidade);
    }
    // The applications list is empty by now. The contents are freed, then the slot is released.
    ENGINE_liberarConfig(registroConfig);
    return ENGINE_apagarPersistente(&registro->configuracoes, config);
}

// ---------------------------------------------------------------------------------------------------
// Live counts
// ---------------------------------------------------------------------------------------------------

// Items held by one persistent vector of every model of every module.
static unsigned ENGINE_contarEmModelos(_engine_vetorPersistente _engine_modelo::*colecao) {
    unsigned total = 0;
    for (unsigned m = 1; m <= ENGINE.modulos.quantidade; m++) {
        _engine_modulo* modulo = ENGINE_pegarModulo(m);
        if (!modulo) continue;
        for (unsigned i = 1; i <= modulo->modelos.quantidade; i++) {
            auto* modelo = static_cast<_engine_modelo*>(ENGINE_pegarPonteiro(&modulo->modelos, i));
            // Live items are the slots minus the free ones: 5 slots with 2 freed count as 3.
            if (modelo) total += (modelo->*colecao).quantidade - (modelo->*colecao).quantidadeLivres;
        }
    }
    return total;
}

unsigned engine_pegarQuantidadeConfiguracoes() {
    return ENGINE_contarEmModelos(&_engine_modelo::configuracoes);
}

unsigned engine_pegarQuantidadeAplicacoes() {
    return ENGINE_contarEmModelos(&_engine_modelo::aplicacoes);
}

static unsigned ENGINE_contarNoModelo(unsigned modulo, unsigned modelo,
                                      _engine_vetorPersistente _engine_modelo::*colecao) {
    _engine_modelo* registro = ENGINE_pegarModelo(modulo, modelo, nullptr);
    // An unknown module or model counts as 0.
    return registro ? (registro->*colecao).quantidade - (registro->*colecao).quantidadeLivres : 0;
}

unsigned engine_modelo_pegarQuantidadeConfiguracoes(unsigned modulo, unsigned modelo) {
    return ENGINE_contarNoModelo(modulo, modelo, &_engine_modelo::configuracoes);
}

unsigned engine_modelo_pegarQuantidadeAplicacoes(unsigned modulo, unsigned modelo) {
    return ENGINE_contarNoModelo(modulo, modelo, &_engine_modelo::aplicacoes);
}

void engine_descartarObjetos() {
    for (unsigned m = 1; m <= ENGINE.modulos.quantidade; m++) {
        _engine_modulo* modulo = ENGINE_pegarModulo(m);
        if (!modulo) continue;
        for (unsigned i = 1; i <= modulo->modelos.quantidade; i++) {
            auto* modelo = static_cast<_engine_modelo*>(ENGINE_pegarPonteiro(&modulo->modelos, i));
            if (!modelo) continue;
            // Destroys every live configuration of every model, from the highest handle down;
            // destroying a configuration also cancels its applications. All live resources are
            // destroyed afterwards.
            for (unsigned c = modelo->configuracoes.quantidade; c >= 1; c--)
                if (ENGINE_pegarPersistente(&modelo->configuracoes, c)) engine_destruirConfig(m, i, c);
        }
    }
    for (unsigned r = ENGINE.recursos.quantidade; r >= 1; r--)
        if (ENGINE_pegarPersistente(&ENGINE.recursos, r)) engine_destruirRecurso(r);
}
