// Running configurations: once per frame each module brings every application of a model up to its
// clock. Steps that ran out have their targets written, sections follow their end actions, and the
// step in progress moves each continuous target a proportional part of the remaining way.
#include "engine/engine_interno.h"

#include <cstdlib>
#include <cstring>

// Steps one application may run out in one call. Durations of 1 ms over the longest frame stay far
// below it; a cycle of sections that takes no time at all is cut here and resumes next frame.
static const unsigned ENGINE_PASSOS_POR_CHAMADA = 10000;

// The interpolation scales by 2^32 + 2 rather than 2^32 so that rounding never falls short of the target.
static const long double ENGINE_FATOR = 4294967298.0L;
static const long double ENGINE_2_32 = 4294967296.0L;

// Grows a zero-filled per-index array so that index `necessario - 1` exists: the model may have gained
// properties, or the configuration sections, since the application was made.
template <typename T>
static T* ENGINE_item(T** itens, unsigned* quantidade, unsigned necessario) {
    if (necessario == 0) return nullptr;
    if (necessario > *quantidade) {
        T* novos = static_cast<T*>(realloc(*itens, necessario * sizeof(T)));
        if (!novos) return nullptr;
        memset(novos + *quantidade, 0, (necessario - *quantidade) * sizeof(T));
        *itens = novos;
        *quantidade = necessario;
    }
    return &(*itens)[necessario - 1];
}

static float* ENGINE_carrega(_engine_configAplicada* aplicada, unsigned propriedade) {
    return ENGINE_item(&aplicada->carregas, &aplicada->quantidadeCarregas, propriedade);
}

static long* ENGINE_repeticao(_engine_configAplicada* aplicada, unsigned trecho) {
    return ENGINE_item(&aplicada->repeticoes, &aplicada->quantidadeRepeticoes, trecho + 1);
}

static long* ENGINE_alvo(const _engine_vetorPonteiro* alvos, unsigned propriedade) {
    return static_cast<long*>(ENGINE_pegarPonteiro(alvos, propriedade));
}

// Speed resource: the step start moves back by (speed - 1000) thousandths of the frame time.
static void ENGINE_corrigirVelocidade(_engine_configAplicada* aplicada, const _engine_config* config,
                                      int passo) {
    if (!config->velocidade) return;
    char valido = 'S';
    long velocidade = ENGINE_pegarValor(config->velocidade, &valido);
    long x = (velocidade - 1000) * passo + aplicada->carregaVelocidade;
    long quociente = x / 1000;
    aplicada->inicioPasso -= static_cast<uint32_t>(quociente);
    aplicada->carregaVelocidade = x - quociente * 1000;
}

// A step ran out: every target is written, continuous before discrete for each property.
static void ENGINE_escreverAlvos(_engine_modelo* modelo, _engine_configAplicada* aplicada,
                                 const _engine_passo* passo) {
    for (unsigned j = 1; j <= passo->continuas.quantidade; j++) {
        auto* propriedade = static_cast<_engine_propriedade*>(ENGINE_pegarPonteiro(&modelo->propriedades, j));
        if (!propriedade) continue;
        if (long* alvo = ENGINE_alvo(&passo->continuas, j)) {
            ENGINE_escreverValor(propriedade, aplicada->posicao, *alvo);
            if (aplicada->cancelada) return;
            if (float* carrega = ENGINE_carrega(aplicada, j)) *carrega = 0;
        }
        if (long* alvo = ENGINE_alvo(&passo->discretas, j)) {
            ENGINE_escreverValor(propriedade, aplicada->posicao, *alvo);
            if (aplicada->cancelada) return;
        }
    }
}

// The section ran out: its end action picks the next section. Returns false to hold (-3).
static bool ENGINE_terminarTrecho(_engine_configAplicada* aplicada, const _engine_config* config,
                                  const _engine_trecho* trecho) {
    aplicada->passo = 0;
    if (trecho->acao == -1) {
        aplicada->trecho = trecho->destino;
    } else if (trecho->acao == -2) {
        bool ultimo = aplicada->trecho + 1 >= config->trechos.quantidade;
        aplicada->trecho = ultimo ? trecho->destino : aplicada->trecho + 1;
    } else if (trecho->acao == -3) {
        aplicada->passo = trecho->passos.quantidade - 1;
        return false;
    } else {
        long* repeticoes = ENGINE_repeticao(aplicada, aplicada->trecho);
        if (repeticoes && *repeticoes < trecho->acao) {
            (*repeticoes)++;
            aplicada->trecho = trecho->destino;
        } else {
            if (repeticoes) *repeticoes = 0;
            aplicada->trecho++;
        }
    }
    return true;
}

// Runs out every step whose end is not after `agora`. Returns false when the walk was cut short.
static bool ENGINE_percorrerPassos(_engine_modelo* modelo, _engine_configAplicada* aplicada,
                                   const _engine_config* config, uint32_t agora) {
    unsigned orcamento = ENGINE_PASSOS_POR_CHAMADA;
    while (aplicada->trecho < config->trechos.quantidade) {
        auto* trecho = static_cast<_engine_trecho*>(config->trechos.itens[aplicada->trecho]);
        if (aplicada->passo >= trecho->passos.quantidade) aplicada->passo = trecho->passos.quantidade - 1;
        auto* passo = static_cast<_engine_passo*>(trecho->passos.itens[aplicada->passo]);
        uint32_t fim = aplicada->inicioPasso + static_cast<uint32_t>(passo->duracao);
        if (agora < fim) return true;
        if (orcamento-- == 0) return false;

        ENGINE_escreverAlvos(modelo, aplicada, passo);
        if (aplicada->cancelada) return false;
        aplicada->inicioPasso = fim;
        aplicada->ultimoRestante = 0;
        aplicada->passo++;
        if (aplicada->passo < trecho->passos.quantidade) continue;
        if (!ENGINE_terminarTrecho(aplicada, config, trecho)) return true;
    }
    return true;
}

// Moves each continuous target of the step in progress by the share of the remaining way that the
// time since the last call represents. Values are read afresh, so disturbed values are chased.
static void ENGINE_interpolar(_engine_modelo* modelo, _engine_configAplicada* aplicada,
                              const _engine_passo* passo, uint32_t agora) {
    uint32_t duracao = static_cast<uint32_t>(passo->duracao);
    uint32_t restante = aplicada->inicioPasso + duracao + 1 - agora;
    uint32_t anterior = aplicada->ultimoRestante ? aplicada->ultimoRestante : duracao + 1;
    if (anterior <= restante) return;
    aplicada->ultimoRestante = restante;
    float fracao = static_cast<float>(static_cast<long double>(anterior - restante) / anterior);

    for (unsigned j = 1; j <= passo->continuas.quantidade; j++) {
        long* alvo = ENGINE_alvo(&passo->continuas, j);
        auto* propriedade = static_cast<_engine_propriedade*>(ENGINE_pegarPonteiro(&modelo->propriedades, j));
        float* carrega = ENGINE_carrega(aplicada, j);
        if (!alvo || !propriedade || !carrega) continue;
        _engine_posicao* gerenciada = ENGINE_pegarPosicao(propriedade, aplicada->posicao);
        long atual = gerenciada ? gerenciada->valorBase : propriedade->pegar(aplicada->posicao);

        int32_t distancia = static_cast<int32_t>(static_cast<uint32_t>(*alvo) - static_cast<uint32_t>(atual));
        int64_t produto = static_cast<int64_t>(static_cast<uint64_t>(static_cast<int64_t>(distancia)) *
                                               static_cast<uint64_t>(ENGINE_FATOR));
        long double s = static_cast<long double>(produto) * fracao + *carrega;
        long double unidades = s / ENGINE_2_32;
        if (unidades > INT32_MAX) unidades = INT32_MAX;
        if (unidades < INT32_MIN) unidades = INT32_MIN;
        int32_t mover = static_cast<int32_t>(unidades);
        *carrega = static_cast<float>(s - static_cast<long double>(mover) * ENGINE_FATOR);
        if (s >= ENGINE_2_32 || s <= -ENGINE_2_32) {
            ENGINE_escreverValor(propriedade, aplicada->posicao, atual + mover);
            if (aplicada->cancelada) return;
        }
    }
}

static void ENGINE_avancarAplicacao(_engine_modelo* modelo, _engine_configAplicada* aplicada,
                                    const _engine_config* config, uint32_t agora, int passo) {
    ENGINE_corrigirVelocidade(aplicada, config, passo);
    if (agora < aplicada->inicioPasso || aplicada->trecho >= config->trechos.quantidade) return;
    if (!ENGINE_percorrerPassos(modelo, aplicada, config, agora)) return;
    if (aplicada->trecho >= config->trechos.quantidade || agora <= aplicada->inicioPasso) return;
    auto* trecho = static_cast<_engine_trecho*>(config->trechos.itens[aplicada->trecho]);
    ENGINE_interpolar(modelo, aplicada, static_cast<_engine_passo*>(trecho->passos.itens[aplicada->passo]),
                      agora);
}

const char* engine_config_configurar(unsigned modulo, unsigned modelo, unsigned long agora, int passo) {
    const char* erro = nullptr;
    _engine_modelo* registro = ENGINE_pegarModelo(modulo, modelo, &erro);
    if (!registro) return erro;
    for (unsigned h = 1; h <= registro->aplicacoes.quantidade; h++) {
        auto* aplicada =
            static_cast<_engine_configAplicada*>(ENGINE_pegarPersistente(&registro->aplicacoes, h));
        if (!aplicada) continue;
        auto* config =
            static_cast<_engine_config*>(ENGINE_pegarPersistente(&registro->configuracoes, aplicada->config));
        if (!config) continue;
        // A write may destroy the object driven, and with it this application: it is only marked then.
        unsigned anterior = registro->aplicadaEmCurso;
        registro->aplicadaEmCurso = h;
        ENGINE_avancarAplicacao(registro, aplicada, config, static_cast<uint32_t>(agora), passo);
        registro->aplicadaEmCurso = anterior;
        if (aplicada->cancelada) ENGINE_liberarAplicada(registro, h);
    }
    return nullptr;
}
