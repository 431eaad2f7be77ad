// Handle vectors: the pointer, integer and persistent vectors every registry is made of, the name
// index kept on a pointer vector, and the module-checked operations modules use on their own vectors.
#include "engine/engine_interno.h"

#include <cstdlib>
#include <cstring>

static const char* const ENGINE_POSICAO_INVALIDA = "Posicao invalida";

// Grows an item array so it holds at least `necessario` items; geometric, so appends stay cheap.
static bool ENGINE_reservar(void** itens, unsigned* capacidade, size_t tamanhoItem, unsigned necessario) {
    if (necessario <= *capacidade) return true;
    unsigned nova = *capacidade < 4 ? 4 : *capacidade * 2;
    if (nova < necessario) nova = necessario;
    void* novos = realloc(*itens, static_cast<size_t>(nova) * tamanhoItem);
    if (!novos) return false;
    *itens = novos;
    *capacidade = nova;
    return true;
}

template <typename T>
static bool ENGINE_reservarItens(T** itens, unsigned* capacidade, unsigned necessario) {
    void* bruto = *itens;
    bool ok = ENGINE_reservar(&bruto, capacidade, sizeof(T), necessario);
    *itens = static_cast<T*>(bruto);
    return ok;
}

// ---------------------------------------------------------------------------------------------------
// Pointer vector
// ---------------------------------------------------------------------------------------------------

unsigned ENGINE_inserirPonteiro(_engine_vetorPonteiro* vetor, void* ponteiro) {
    if (!ENGINE_reservarItens(&vetor->itens, &vetor->capacidade, vetor->quantidade + 1)) return 0;
    vetor->itens[vetor->quantidade++] = ponteiro;
    return vetor->quantidade;
}

const char* ENGINE_inserirPonteiroEm(_engine_vetorPonteiro* vetor, void* ponteiro, unsigned posicao) {
    if (posicao == 0) return ENGINE_POSICAO_INVALIDA;
    if (posicao <= vetor->quantidade && !vetor->itens[posicao - 1]) {
        vetor->itens[posicao - 1] = ponteiro;
        return nullptr;
    }
    if (posicao <= vetor->quantidade) {
        // Occupied: the occupant and everything after it move up one.
        if (!ENGINE_reservarItens(&vetor->itens, &vetor->capacidade, vetor->quantidade + 1))
            return ENGINE_POSICAO_INVALIDA;
        memmove(vetor->itens + posicao, vetor->itens + posicao - 1,
                (vetor->quantidade - posicao + 1) * sizeof(void*));
        vetor->itens[posicao - 1] = ponteiro;
        vetor->quantidade++;
        return nullptr;
    }
    // Beyond the end: grow to exactly `posicao` slots, the new ones below it empty.
    if (!ENGINE_reservarItens(&vetor->itens, &vetor->capacidade, posicao)) return ENGINE_POSICAO_INVALIDA;
    for (unsigned i = vetor->quantidade; i < posicao - 1; i++)
        vetor->itens[i] = nullptr;
    vetor->itens[posicao - 1] = ponteiro;
    vetor->quantidade = posicao;
    return nullptr;
}

const char* ENGINE_apagarPonteiro(_engine_vetorPonteiro* vetor, unsigned posicao, char liberar) {
    if (posicao == 0 || posicao > vetor->quantidade) return ENGINE_POSICAO_INVALIDA;
    if (liberar == 'S') free(vetor->itens[posicao - 1]);
    memmove(vetor->itens + posicao - 1, vetor->itens + posicao,
            (vetor->quantidade - posicao) * sizeof(void*));
    vetor->quantidade--;
    return nullptr;
}

const char* ENGINE_limparPonteiro(_engine_vetorPonteiro* vetor, unsigned posicao) {
    if (posicao == 0 || posicao > vetor->quantidade) return ENGINE_POSICAO_INVALIDA;
    free(vetor->itens[posicao - 1]);
    vetor->itens[posicao - 1] = nullptr;
    return nullptr;
}

void ENGINE_liberarVetorPonteiro(_engine_vetorPonteiro* vetor) {
    free(vetor->itens);
    *vetor = _engine_vetorPonteiro{};
}

// ---------------------------------------------------------------------------------------------------
// Integer vector
// ---------------------------------------------------------------------------------------------------

unsigned ENGINE_inserirNumero(_engine_vetorInteiro* vetor, long numero) {
    if (!ENGINE_reservarItens(&vetor->itens, &vetor->capacidade, vetor->quantidade + 1)) return 0;
    vetor->itens[vetor->quantidade++] = numero;
    return vetor->quantidade;
}

const char* ENGINE_apagarNumero(_engine_vetorInteiro* vetor, unsigned posicao) {
    if (posicao == 0 || posicao > vetor->quantidade) return ENGINE_POSICAO_INVALIDA;
    memmove(vetor->itens + posicao - 1, vetor->itens + posicao, (vetor->quantidade - posicao) * sizeof(long));
    vetor->quantidade--;
    return nullptr;
}

void ENGINE_liberarVetorInteiro(_engine_vetorInteiro* vetor) {
    free(vetor->itens);
    *vetor = _engine_vetorInteiro{};
}

// ---------------------------------------------------------------------------------------------------
// Persistent vector
// ---------------------------------------------------------------------------------------------------

void ENGINE_construirVetorPersistente(_engine_vetorPersistente* vetor) {
    *vetor = _engine_vetorPersistente{};
}

unsigned ENGINE_inserirPersistente(_engine_vetorPersistente* vetor, void* ponteiro) {
    if (vetor->quantidadeLivres > 0) {
        // Reuse the slot freed longest ago.
        unsigned posicao = vetor->livres[0];
        memmove(vetor->livres, vetor->livres + 1, (vetor->quantidadeLivres - 1) * sizeof(unsigned));
        vetor->quantidadeLivres--;
        vetor->itens[posicao - 1] = ponteiro;
        return posicao;
    }
    if (!ENGINE_reservarItens(&vetor->itens, &vetor->capacidade, vetor->quantidade + 1)) return 0;
    vetor->itens[vetor->quantidade++] = ponteiro;
    return vetor->quantidade;
}

const char* ENGINE_apagarPersistente(_engine_vetorPersistente* vetor, unsigned posicao) {
    if (posicao == 0 || posicao > vetor->quantidade || !vetor->itens[posicao - 1])
        return ENGINE_POSICAO_INVALIDA;
    if (posicao < vetor->quantidade &&
        !ENGINE_reservarItens(&vetor->livres, &vetor->capacidadeLivres, vetor->quantidadeLivres + 1))
        return ENGINE_POSICAO_INVALIDA;
    free(vetor->itens[posicao - 1]);
    vetor->itens[posicao - 1] = nullptr;
    if (posicao < vetor->quantidade) {
        vetor->livres[vetor->quantidadeLivres++] = posicao;
        return nullptr;
    }
    // The last slot went: drop the trailing empty slots and forget free slots beyond the new end.
    while (vetor->quantidade > 0 && !vetor->itens[vetor->quantidade - 1])
        vetor->quantidade--;
    unsigned mantidos = 0;
    for (unsigned i = 0; i < vetor->quantidadeLivres; i++)
        if (vetor->livres[i] <= vetor->quantidade) vetor->livres[mantidos++] = vetor->livres[i];
    vetor->quantidadeLivres = mantidos;
    return nullptr;
}

void* ENGINE_pegarPersistente(const _engine_vetorPersistente* vetor, unsigned posicao) {
    return posicao >= 1 && posicao <= vetor->quantidade ? vetor->itens[posicao - 1] : nullptr;
}

void ENGINE_liberarVetorPersistente(_engine_vetorPersistente* vetor, char liberarItens) {
    if (liberarItens == 'S')
        for (unsigned i = 0; i < vetor->quantidade; i++)
            free(vetor->itens[i]);
    free(vetor->itens);
    free(vetor->livres);
    ENGINE_construirVetorPersistente(vetor);
}

// ---------------------------------------------------------------------------------------------------
// Name index
// ---------------------------------------------------------------------------------------------------

// strcmp's order between a stored (lower-case) name and `nome` read as if lower-cased: ASCII capitals
// fold on the fly, so a lookup needs no lower-cased copy of the name it is given.
static int ENGINE_compararNome(const char* guardado, const char* nome) {
    const unsigned char* a = reinterpret_cast<const unsigned char*>(guardado);
    const unsigned char* b = reinterpret_cast<const unsigned char*>(nome);
    for (;; a++, b++) {
        int c = *b >= 'A' && *b <= 'Z' ? *b + ('a' - 'A') : *b;
        if (*a != c || c == 0) return *a - c;
    }
}

// Binary search for a name in any letter case: true when found; *posicao is its slot or where it would
// go (0-based).
static bool ENGINE_buscarIndice(const _engine_vetorPonteiro* vetor, const char* nome, unsigned* posicao) {
    unsigned baixo = 0, alto = vetor->quantidade;
    while (baixo < alto) {
        unsigned meio = baixo + (alto - baixo) / 2;
        int ordem = ENGINE_compararNome(static_cast<_engine_indice*>(vetor->itens[meio])->nome, nome);
        if (ordem == 0) {
            *posicao = meio;
            return true;
        }
        if (ordem < 0)
            baixo = meio + 1;
        else
            alto = meio;
    }
    *posicao = baixo;
    return false;
}

unsigned ENGINE_inserirIndice(_engine_vetorPonteiro* vetor, const char* nome, void* valor) {
    if (!nome) return 0;
    unsigned posicao;
    if (ENGINE_buscarIndice(vetor, nome, &posicao)) {
        static_cast<_engine_indice*>(vetor->itens[posicao])->valor = valor;
        return 0;
    }
    char* minusculo = ENGINE_copiarMinusculo(nome);
    _engine_indice* entrada = static_cast<_engine_indice*>(malloc(sizeof(_engine_indice)));
    if (!minusculo || !entrada) {
        free(minusculo);
        free(entrada);
        return 0;
    }
    entrada->valor = valor;
    entrada->nome = minusculo;
    if (ENGINE_inserirPonteiroEm(vetor, entrada, posicao + 1)) {
        free(minusculo);
        free(entrada);
    }
    return 0;
}

// Runs for every contact point of every touching pair in every physics step: it must not allocate.
void* ENGINE_pegarValorEmIndice(const _engine_vetorPonteiro* vetor, const char* nome) {
    if (vetor->quantidade == 0 || !nome) return nullptr;
    unsigned posicao;
    if (!ENGINE_buscarIndice(vetor, nome, &posicao)) return nullptr;
    return static_cast<_engine_indice*>(vetor->itens[posicao])->valor;
}

// The entry record is the index's own and nobody else can reach it once removed, so it is always
// freed; `liberar` is kept for callers and has no further effect. The value is never freed here.
const char* ENGINE_apagarIndice(_engine_vetorPonteiro* vetor, const char* nome, char liberar) {
    if (vetor->quantidade == 0) return "Indice vazio";
    unsigned posicao;
    if (!nome || !ENGINE_buscarIndice(vetor, nome, &posicao)) return "Nome nao encontrado";
    _engine_indice* entrada = static_cast<_engine_indice*>(vetor->itens[posicao]);
    free(entrada->nome);
    free(entrada);
    ENGINE_apagarPonteiro(vetor, posicao + 1, 'N');
    return nullptr;
}
