// Cost of the engine's property reads and writes, measured side by side: an unmanaged read (the
// baseline: one table walk and a getter call), a valid managed read, a managed read that must
// recompute, and a write that invalidates a chain of ten resources.
#include "motor/engine.h"

#include <benchmark/benchmark.h>

namespace {

long valores[4];
long pegar(unsigned posicao) {
    return valores[posicao];
}
const char* mudar(unsigned posicao, long valor) {
    valores[posicao] = valor;
    return nullptr;
}

// A stand-in module under the physics module's number, with one model of one lazy property of its own.
enum { MODULO = ENGINE_MODULO_FISICA, MODELO = 1, PROPRIEDADE = 1 };

// Position 1 is the input, position 2 is bound to a chain of ten resources: a reference to position 1
// and nine additions of a constant.
void montar() {
    engine_iniciar(true);
    engine_registrarModulo(MODULO);
    engine_registrarModelo(MODULO, MODELO);
    engine_registrarPropriedade(MODULO, MODELO, PROPRIEDADE, pegar, mudar, 'N');
    unsigned um = engine_criarOperacao(1, ENGINE_OPERACAO_CONSTANTE, 0);
    unsigned cadeia = engine_criarReferencia(MODULO, MODELO, PROPRIEDADE, 1);
    for (int i = 0; i < 9; i++)
        cadeia = engine_criarOperacao(cadeia, ENGINE_OPERACAO_SOMA, um);
    engine_propriedade_mudarRecurso(MODULO, MODELO, PROPRIEDADE, 2, cadeia);
    engine_propriedade_pegarValor(MODULO, MODELO, PROPRIEDADE, 2, nullptr);
}

void BM_leituraNaoGerenciada(benchmark::State& estado) {
    montar();
    for (auto _ : estado)
        benchmark::DoNotOptimize(engine_propriedade_pegarValor(MODULO, MODELO, PROPRIEDADE, 3, nullptr));
}
BENCHMARK(BM_leituraNaoGerenciada);

void BM_leituraGerenciadaValida(benchmark::State& estado) {
    montar();
    for (auto _ : estado)
        benchmark::DoNotOptimize(engine_propriedade_pegarValor(MODULO, MODELO, PROPRIEDADE, 2, nullptr));
}
BENCHMARK(BM_leituraGerenciadaValida);

// Each iteration writes the input (invalidating the chain) and reads the bound value (recomputing it).
void BM_escritaELeituraDaCadeia(benchmark::State& estado) {
    montar();
    long valor = 0;
    for (auto _ : estado) {
        engine_propriedade_mudarValor(MODULO, MODELO, PROPRIEDADE, 1, ++valor);
        benchmark::DoNotOptimize(engine_propriedade_pegarValor(MODULO, MODELO, PROPRIEDADE, 2, nullptr));
    }
}
BENCHMARK(BM_escritaELeituraDaCadeia);

// The write alone: it invalidates ten resources and the bound position, computing nothing.
void BM_escritaInvalidaCadeia(benchmark::State& estado) {
    montar();
    long valor = 0;
    for (auto _ : estado)
        engine_propriedade_mudarValor(MODULO, MODELO, PROPRIEDADE, 1, ++valor);
}
BENCHMARK(BM_escritaInvalidaCadeia);

// One frame of 1,000 applications of a looping two-step configuration (a walking cycle: a continuous
// target over 900 ms, then 100 ms, then back to the start); items processed = applications.
void BM_configurar1000Aplicacoes(benchmark::State& estado) {
    montar();
    unsigned config = engine_criarConfig(MODULO, MODELO);
    engine_config_mudarPropriedadeContinua(MODULO, MODELO, config, PROPRIEDADE, 0);
    engine_config_passarTempo(MODULO, MODELO, config, 900);
    engine_config_mudarPropriedadeContinua(MODULO, MODELO, config, PROPRIEDADE, 9);
    engine_config_passarTempo(MODULO, MODELO, config, 100);
    engine_config_criarPonto(MODULO, MODELO, config, 0, -1);
    for (unsigned i = 0; i < 1000; i++)
        engine_config_aplicar(MODULO, MODELO, config, 3, 0);
    unsigned long agora = 0;
    for (auto _ : estado) {
        agora += 16;
        engine_config_configurar(MODULO, MODELO, agora, 16);
    }
    estado.SetItemsProcessed(estado.iterations() * 1000);
}
BENCHMARK(BM_configurar1000Aplicacoes);

} // namespace

BENCHMARK_MAIN();
