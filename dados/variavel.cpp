// Variables: named per owner, each a node with a value and numbered children (sub-values, nested at
// any depth). Top-level nodes live in the values vector, whose positions are their engine positions.
#include "dados/dados_interno.h"
#include "motor/dados.h"
#include "motor/engine.h"

#include <cstdarg>
#include <cstdint>
#include <cstdlib>
#include <string>

struct _dados_variavel {
    long valor;                // top level: the module's side of engine property (6, 1, 1)
    unsigned filhos;           // pointer vector of child nodes by child number; 0 = none
    unsigned quantidadeFilhos; // children created and not removed
    unsigned posicao;          // top level only: position in the values vector
};

static const unsigned M = ENGINE_MODULO_DADOS;

// ---------------------------------------------------------------------------------------------------
// Engine property (6, 1, 1)
// ---------------------------------------------------------------------------------------------------

static _dados_variavel* DADOS_variavelEm(unsigned posicao) {
    return static_cast<_dados_variavel*>(engine_vetorPersistente_pegarPonteiro(M, DADOS.valores, posicao));
}

long DADOS_variavel_pegarValor(unsigned posicao) {
    _dados_variavel* variavel = DADOS_variavelEm(posicao);
    return variavel ? variavel->valor : 0;
}

const char* DADOS_variavel_mudarValor(unsigned posicao, long valor) {
    _dados_variavel* variavel = DADOS_variavelEm(posicao);
    if (!variavel) return "Variavel invalida";
    variavel->valor = valor;
    return nullptr;
}

// ---------------------------------------------------------------------------------------------------
// Owners and lookup
// ---------------------------------------------------------------------------------------------------

// The owner's name index, made the first time the owner is named (reads included).
static unsigned DADOS_indiceDoDono(unsigned dono) {
    auto indice = reinterpret_cast<uintptr_t>(engine_vetorPonteiro_pegarPonteiro(M, DADOS.donos, dono + 1));
    if (indice) return static_cast<unsigned>(indice);
    unsigned novo = engine_criarVetorPonteiro(M);
    if (!novo) return 0;
    if (engine_vetorPonteiro_adicionarPonteiroEm(M, DADOS.donos, reinterpret_cast<void*>(uintptr_t{novo}),
                                                 dono + 1)) {
        engine_destruirVetorPonteiro(M, novo);
        return 0;
    }
    return novo;
}

static _dados_variavel* DADOS_buscar(unsigned dono, const char* nome) {
    unsigned indice = DADOS_indiceDoDono(dono);
    return static_cast<_dados_variavel*>(engine_vetorPonteiro_indice_pegarPonteiro(M, indice, nome));
}

unsigned DADOS_variavel_buscarPosicao(unsigned dono, const char* nome) {
    _dados_variavel* variavel = DADOS_buscar(dono, nome);
    return variavel ? variavel->posicao : 0;
}

static _dados_variavel* DADOS_criarVariavel(unsigned dono, const char* nome) {
    unsigned indice = DADOS_indiceDoDono(dono);
    if (!indice || !nome) return nullptr;
    auto* variavel = static_cast<_dados_variavel*>(calloc(1, sizeof(_dados_variavel)));
    if (!variavel) return nullptr;
    variavel->posicao = engine_vetorPersistente_adicionarPonteiro(M, DADOS.valores, variavel);
    if (!variavel->posicao) {
        free(variavel);
        return nullptr;
    }
    engine_vetorPonteiro_indice_adicionarPonteiro(M, indice, nome, variavel);
    return variavel;
}

static _dados_variavel* DADOS_filho(const _dados_variavel* no, unsigned numero) {
    if (!no->filhos) return nullptr;
    return static_cast<_dados_variavel*>(engine_vetorPonteiro_pegarPonteiro(M, no->filhos, numero));
}

// Follows n child numbers from the variable; null as soon as one is missing.
static _dados_variavel* DADOS_seguir(unsigned dono, const char* nome, unsigned n, va_list numeros) {
    _dados_variavel* no = DADOS_buscar(dono, nome);
    for (unsigned k = 0; k < n && no; k++)
        no = DADOS_filho(no, va_arg(numeros, unsigned));
    return no;
}

// A new child at `numero`, the parent's children vector made on demand.
static _dados_variavel* DADOS_criarFilho(_dados_variavel* no, unsigned numero) {
    if (numero == 0) return nullptr;
    bool vetorNovo = !no->filhos;
    if (vetorNovo && !(no->filhos = engine_criarVetorPonteiro(M))) return nullptr;
    auto* filho = static_cast<_dados_variavel*>(calloc(1, sizeof(_dados_variavel)));
    if (!filho || engine_vetorPonteiro_adicionarPonteiroEm(M, no->filhos, filho, numero)) {
        free(filho);
        return nullptr;
    }
    no->quantidadeFilhos = vetorNovo ? 1 : no->quantidadeFilhos + 1;
    return filho;
}

// Releases the node's children, recursively, and their vector.
static void DADOS_liberarFilhos(_dados_variavel* no) {
    if (!no->filhos) return;
    unsigned tamanho = engine_vetorPonteiro_pegarTamanho(M, no->filhos);
    for (unsigned i = 1; i <= tamanho; i++) {
        _dados_variavel* filho = DADOS_filho(no, i);
        if (!filho) continue;
        DADOS_liberarFilhos(filho);
        free(filho);
    }
    engine_destruirVetorPonteiro(M, no->filhos);
    no->filhos = 0;
    no->quantidadeFilhos = 0;
}

// ---------------------------------------------------------------------------------------------------
// Public operations
// ---------------------------------------------------------------------------------------------------

const char* dados_mudarVariavel(unsigned dono, const char* nome, long valor, unsigned n, ...) {
    _dados_variavel* no = DADOS_buscar(dono, nome);
    if (!no && !(no = DADOS_criarVariavel(dono, nome))) return "Variavel invalida";
    if (n == 0)
        return engine_propriedade_mudarValor(M, DADOS_MODELO_VARIAVEL, DADOS_VARIAVEL_VALOR, no->posicao,
                                             valor);

    va_list numeros;
    va_start(numeros, n);
    for (unsigned k = 0; k < n && no; k++) {
        unsigned numero = va_arg(numeros, unsigned);
        _dados_variavel* filho = DADOS_filho(no, numero);
        no = filho ? filho : DADOS_criarFilho(no, numero);
    }
    va_end(numeros);
    if (!no) return "Posicao invalida";
    no->valor = valor;
    return nullptr;
}

long dados_pegarVariavel(unsigned dono, const char* nome, unsigned n, ...) {
    if (n == 0) {
        _dados_variavel* variavel = DADOS_buscar(dono, nome);
        return variavel ? engine_propriedade_pegarValor(M, DADOS_MODELO_VARIAVEL, DADOS_VARIAVEL_VALOR,
                                                        variavel->posicao, nullptr)
                        : 0;
    }
    va_list numeros;
    va_start(numeros, n);
    _dados_variavel* no = DADOS_seguir(dono, nome, n, numeros);
    va_end(numeros);
    return no ? no->valor : 0;
}

unsigned dados_variavel_pegarPosicao(unsigned dono, const char* nome) {
    _dados_variavel* variavel = DADOS_buscar(dono, nome);
    if (!variavel) variavel = DADOS_criarVariavel(dono, nome);
    return variavel ? variavel->posicao : 0;
}

unsigned dados_variavel_pegarTamanho(unsigned dono, const char* nome, unsigned n, ...) {
    va_list numeros;
    va_start(numeros, n);
    _dados_variavel* no = DADOS_seguir(dono, nome, n, numeros);
    va_end(numeros);
    return no && no->filhos ? engine_vetorPonteiro_pegarTamanho(M, no->filhos) : 0;
}

// Removing a whole variable also drops its engine position, so a later variable that reuses the
// position does not inherit a binding made for this one.
unsigned dados_destruirVariavel(unsigned dono, const char* nome, unsigned n, ...) {
    _dados_variavel* variavel = DADOS_buscar(dono, nome);
    if (!variavel) return 0;
    if (n == 0) {
        DADOS_liberarFilhos(variavel);
        unsigned posicao = variavel->posicao;
        engine_vetorPonteiro_indice_removerPonteiro(M, DADOS_indiceDoDono(dono), nome, 'S');
        engine_propriedade_removerPosicao(M, DADOS_MODELO_VARIAVEL, DADOS_VARIAVEL_VALOR, posicao);
        engine_vetorPersistente_removerPosicao(M, DADOS.valores, posicao);
        return 0;
    }
    // One sub-value: walk to its parent, then empty its slot.
    va_list numeros;
    va_start(numeros, n);
    _dados_variavel* pai = variavel;
    for (unsigned k = 0; k + 1 < n && pai; k++)
        pai = DADOS_filho(pai, va_arg(numeros, unsigned));
    unsigned numero = va_arg(numeros, unsigned);
    va_end(numeros);
    _dados_variavel* no = pai ? DADOS_filho(pai, numero) : nullptr;
    if (!no) return 0;
    DADOS_liberarFilhos(no);
    engine_vetorPonteiro_limparPonteiro(M, pai->filhos, numero);
    if (--pai->quantidadeFilhos == 0) {
        engine_destruirVetorPonteiro(M, pai->filhos);
        pai->filhos = 0;
    }
    return 0;
}

void dados_descartarObjetos() {
    for (unsigned slot = engine_vetorPonteiro_pegarTamanho(M, DADOS.donos); slot >= 1; slot--) {
        auto indice = static_cast<unsigned>(
            reinterpret_cast<uintptr_t>(engine_vetorPonteiro_pegarPonteiro(M, DADOS.donos, slot)));
        if (!indice) continue;
        const char* nome = nullptr;
        // The name belongs to the index, which the removal frees: the first entry is taken again each time.
        while (engine_vetorPonteiro_indice_pegarEntrada(M, indice, 1, &nome) && nome) {
            std::string copia = nome;
            dados_destruirVariavel(slot - 1, copia.c_str(), 0);
            if (DADOS_buscar(slot - 1, copia.c_str())) break; // a refusal must not loop for ever
        }
        // The owner's empty index stays for the next entity given its handle.
    }
    for (unsigned h = engine_vetorPersistente_pegarTamanho(M, DADOS.aleatorios); h >= 1; h--)
        dados_destruirNumeroAleatorio(h);
}

// Pre-order walk of one node's children; the path grows in place and is cut back on the way out.
static void DADOS_percorrerFilhos(const _dados_variavel* no, unsigned dono, std::string& caminho,
                                  void (*visitar)(void*, unsigned, const char*, long), void* contexto) {
    if (!no->filhos) return;
    unsigned tamanho = engine_vetorPonteiro_pegarTamanho(M, no->filhos);
    size_t base = caminho.size();
    for (unsigned numero = 1; numero <= tamanho; numero++) {
        const _dados_variavel* filho = DADOS_filho(no, numero);
        if (!filho) continue;
        caminho += '[';
        caminho += std::to_string(numero);
        caminho += ']';
        visitar(contexto, dono, caminho.c_str(), filho->valor);
        DADOS_percorrerFilhos(filho, dono, caminho, visitar, contexto);
        caminho.resize(base);
    }
}

// The owners' slots and each index's entries are already in the documented order; the values vector,
// whose order follows the reuse of freed positions, is never walked.
void dados_percorrerVariaveis(void (*visitar)(void* contexto, unsigned dono, const char* caminho, long valor),
                              void* contexto) {
    if (!visitar) return;
    std::string caminho;
    unsigned donos = engine_vetorPonteiro_pegarTamanho(M, DADOS.donos);
    for (unsigned slot = 1; slot <= donos; slot++) {
        auto indice = static_cast<unsigned>(
            reinterpret_cast<uintptr_t>(engine_vetorPonteiro_pegarPonteiro(M, DADOS.donos, slot)));
        if (!indice) continue;
        unsigned nomes = engine_vetorPonteiro_pegarTamanho(M, indice);
        for (unsigned i = 1; i <= nomes; i++) {
            const char* nome = nullptr;
            auto* variavel = static_cast<const _dados_variavel*>(
                engine_vetorPonteiro_indice_pegarEntrada(M, indice, i, &nome));
            if (!variavel || !nome) continue;
            caminho = nome;
            // A write to a managed value waits in the engine until read: the stored one may be stale.
            long valor = engine_propriedade_pegarValor(M, DADOS_MODELO_VARIAVEL, DADOS_VARIAVEL_VALOR,
                                                       variavel->posicao, nullptr);
            visitar(contexto, slot - 1, caminho.c_str(), valor);
            DADOS_percorrerFilhos(variavel, slot - 1, caminho, visitar, contexto);
        }
    }
}

unsigned dados_pegarQuantidadeVariaveis() {
    return engine_vetorPersistente_pegarQuantidade(M, DADOS.valores) +
           engine_vetorPersistente_pegarQuantidade(M, DADOS.aleatorios);
}
