// Cost of one physics update with 200 dynamic boxes resting on a static floor, and the part of it
// that goes to removing and re-adding every body before the step. Measured side by side: the full
// update, the remove/re-add pass alone, and the same update without that pass. The updates also report
// how many heap allocations each one makes ("alocacoes"), Bullet's included.
#include "ferramentas/alocacoes.h"
#include "fisica/fisica_interno.h"
#include "motor/engine.h"

#include <benchmark/benchmark.h>

#include <cstddef>

namespace {

// Allocations per iteration since `inicio`.
benchmark::Counter alocacoesDesde(unsigned long inicio) {
    return benchmark::Counter((double)(ferramentas_pegarAlocacoes() - inicio),
                              benchmark::Counter::kAvgIterations);
}

const unsigned CAIXAS = 200;

void montar() {
    static bool montado = false;
    if (montado) fisica_finalizar();
    montado = true;
    engine_iniciar(true);
    fisica_iniciar('N', 1000);
    // Floor: body 3, 4000 x 10 px, top at y = 500 px. Boxes: 10 x 10 px, 20 px apart, just above it.
    fisica_criarCorpo(3, 20000, 5050);
    fisica_anexarFigura(3, fisica_criarRetangulo(40000, 100), -20000, -50);
    unsigned figura = fisica_criarRetangulo(100, 100);
    for (unsigned i = 0; i < CAIXAS; i++) {
        unsigned corpo = 4 + i;
        fisica_criarCorpo(corpo, 100 + 200 * i, 4940);
        fisica_anexarFigura(corpo, figura, -50, -50);
        engine_propriedade_mudarValor(ENGINE_MODULO_FISICA, FISICA_MODELO_CORPO, FISICA_CORPO_DINAMICO, corpo,
                                      'S');
    }
    for (int i = 0; i < 120; i++)
        fisica_atualizar(17);
}

void reinserir() {
    unsigned tamanho = engine_vetorPonteiro_pegarTamanho(ENGINE_MODULO_FISICA, FISICA.corpos);
    for (unsigned e = 1; e <= tamanho; e++)
        if (_fisica_corpo* c = fisica_corpo(e)) {
            FISICA.mundo->removeRigidBody(c->rigido);
            FISICA.mundo->addRigidBody(c->rigido);
        }
}

void BM_atualizar200Caixas(benchmark::State& estado) {
    montar();
    unsigned long inicio = ferramentas_pegarAlocacoes();
    for (auto _ : estado)
        fisica_atualizar(17);
    estado.counters["alocacoes"] = alocacoesDesde(inicio);
    // Resting check: a box in the middle of the row, its centre 5 px above the floor's top (tenths).
    estado.counters["y_caixa"] = (double)engine_propriedade_pegarValor(
        ENGINE_MODULO_FISICA, FISICA_MODELO_CORPO, FISICA_CORPO_Y, 4 + CAIXAS / 2, nullptr);
}
BENCHMARK(BM_atualizar200Caixas);

void BM_soReinserir200Corpos(benchmark::State& estado) {
    montar();
    for (auto _ : estado)
        reinserir();
}
BENCHMARK(BM_soReinserir200Corpos);

// The update's other work (configurations, step, property refresh, ending collisions) with the bodies
// left in place: the difference to the full update is the whole price of the re-add, including the
// contact caches the step has to rebuild because of it.
void BM_atualizarSemReinserir(benchmark::State& estado) {
    montar();
    unsigned long agora = FISICA.tempoAtual;
    unsigned long inicio = ferramentas_pegarAlocacoes();
    for (auto _ : estado) {
        agora += 17;
        FISICA.tempoAtual = agora;
        engine_config_configurar(ENGINE_MODULO_FISICA, FISICA_MODELO_CORPO, agora, 17);
        engine_config_configurar(ENGINE_MODULO_FISICA, FISICA_MODELO_FIGURA, agora, 17);
        FISICA.noPasso = true;
        FISICA.mundo->stepSimulation(0.017f, 10, 1.0f / 60.0f);
        FISICA.noPasso = false;
        FISICA_executarAdiadas();
        for (unsigned e = 1; e <= 3 + CAIXAS; e++)
            for (unsigned p :
                 {FISICA_CORPO_X, FISICA_CORPO_Y, FISICA_CORPO_ROTACAO, FISICA_CORPO_VELOCIDADE_X,
                  FISICA_CORPO_VELOCIDADE_Y, FISICA_CORPO_VELOCIDADE_ROT})
                engine_propriedade_invalidar(ENGINE_MODULO_FISICA, FISICA_MODELO_CORPO, p, e);
        FISICA_terminarColisoes();
    }
    estado.counters["alocacoes"] = alocacoesDesde(inicio);
}
BENCHMARK(BM_atualizarSemReinserir);

} // namespace

BENCHMARK_MAIN();
