// Random numbers as an engine property: each generator has inclusive limits and yields a fresh draw
// whenever the engine reads it unmanaged, or once per frame when an expression references it.
#include "dados/dados_interno.h"
#include "motor/dados.h"
#include "motor/engine.h"

#include <cstdlib>

struct _dados_numeroAleatorio {
    long minimo, maximo;
};

static const unsigned M = ENGINE_MODULO_DADOS;

static _dados_numeroAleatorio* DADOS_numeroEm(unsigned numero) {
    return static_cast<_dados_numeroAleatorio*>(
        engine_vetorPersistente_pegarPonteiro(M, DADOS.aleatorios, numero));
}

// A value in [minimo, maximo] from 15-bit draws: ranges beyond 32767 chain several draws into one
// larger number before scaling.
long DADOS_numeroAleatorio_pegarValor(unsigned numero) {
    _dados_numeroAleatorio* gerador = DADOS_numeroEm(numero);
    if (!gerador) return 0;
    long m = gerador->minimo, maximo = gerador->maximo;
    if (maximo <= m) return m;
    using u128 = unsigned __int128;
    u128 faixa = static_cast<u128>(static_cast<unsigned long>(maximo) - static_cast<unsigned long>(m)) + 1;
    u128 r = static_cast<u128>(dados_gerador_sortear());
    u128 divisor = 32768;
    if (faixa > 32767) {
        u128 k = 32767;
        while (k < faixa) {
            k = (k + 1) * 32767;
            r = r * 32767 + static_cast<u128>(dados_gerador_sortear());
        }
        divisor = k + 1;
    }
    // r < divisor, so the quotient is below faixa; the product fits 128 bits while faixa < 2^56.
    u128 deslocamento =
        faixa < (u128{1} << 56)
            ? faixa * r / divisor
            : static_cast<u128>(static_cast<long double>(faixa) *
                                (static_cast<long double>(r) / static_cast<long double>(divisor)));
    if (deslocamento >= faixa) deslocamento = faixa - 1;
    return static_cast<long>(static_cast<unsigned long>(m) + static_cast<unsigned long>(deslocamento));
}

const char* DADOS_numeroAleatorio_mudarValor(unsigned, long) {
    return nullptr;
}

unsigned dados_criarNumeroAleatorio(long minimo, long maximo) {
    if (engine_exigirInicio(ENGINE_MODULO_DADOS, __func__) != 'S') return 0;
    if (maximo < minimo) {
        DADOS_logar("Limites inv\xE1lidos na cria\xE7\xE3o de n\xFAmero aleat\xF3rio", -1);
        return 0;
    }
    auto* gerador = static_cast<_dados_numeroAleatorio*>(malloc(sizeof(_dados_numeroAleatorio)));
    unsigned numero = gerador ? engine_vetorPersistente_adicionarPonteiro(M, DADOS.aleatorios, gerador) : 0;
    if (!numero) {
        free(gerador);
        DADOS_logar("Erro ao inserir n\xFAmero aleat\xF3rio no vetor", -1);
        return 0;
    }
    gerador->minimo = minimo;
    gerador->maximo = maximo;
    return numero;
}

long dados_numeroAleatorio_pegarValor(unsigned numero) {
    if (!DADOS_numeroEm(numero)) {
        DADOS_logar("N\xFAmero aleat\xF3rio inv\xE1lido ao pegar valor", -1);
        return 0;
    }
    return engine_propriedade_pegarValor(M, DADOS_MODELO_ALEATORIO, DADOS_ALEATORIO_VALOR, numero, nullptr);
}

const char* dados_destruirNumeroAleatorio(unsigned numero) {
    return engine_vetorPersistente_removerPosicao(M, DADOS.aleatorios, numero);
}
