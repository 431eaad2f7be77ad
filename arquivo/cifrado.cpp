// AES layer: each 16-byte block enciphered alone (no chaining), then one final block that holds the
// tail's byte count and a filler drawn from the program's generator, so a reader can tell a wrong key
// before handing out any data. Reading deciphers lazily inside 64 KiB windows, so seeks are cheap.
#include "arquivo/arquivo_interno.h"
#include "motor/AES.h"

#include "motor/dados.h"

#include <cstdlib>
#include <cstring>
#include <ctime>
#include <new>

static const unsigned ARQUIVO_AES_JANELA = 65536;

struct _arquivo_aes {
    _arquivo* base;
    uint32_t tamanhoCifrado; // reader: enciphered content size S (a multiple of 16)
    uint8_t restoFinal;      // reader: data bytes in the final block (0..15)
    unsigned char* janela;   // reader: current window; writer: write buffer (65,536 bytes)
    uint32_t inicioJanela;   // reader: content offset of the window; writer: bytes already written
    uint32_t posicaoJanela;  // reader: position in the window; writer: bytes in the buffer
    uint32_t decifrado;      // reader: bytes from the window start already deciphered in place
    AES* cifra;              // reader: decryption schedule; writer: encryption schedule
    unsigned char chave[16]; // kept for criar
    char modo;               // 'S' reader, 'N' writer
};

static _arquivo_aes* ARQUIVO_AES_estado(_arquivo* a) {
    return static_cast<_arquivo_aes*>(a->estado);
}

// The window is a byte buffer; words are copied out and back so no aliasing rule is bent.
static void ARQUIVO_AES_cifrarBloco(AES* cifra, unsigned char* bloco) {
    unsigned int w[4];
    memcpy(w, bloco, 16);
    cifra->encrypt(w, w);
    memcpy(bloco, w, 16);
}

static void ARQUIVO_AES_decifrarBloco(AES* cifra, unsigned char* bloco) {
    unsigned int w[4];
    memcpy(w, bloco, 16);
    cifra->decrypt(w, w);
    memcpy(bloco, w, 16);
}

static uint32_t ARQUIVO_AES_tamanhoClaro(_arquivo_aes* e) {
    return e->tamanhoCifrado - 16 + e->restoFinal;
}

// Fills the window from the base, which stands at inicioJanela. A short base read would leave stale
// bytes: they are zeroed instead, so a file that shrank underneath reads as garbage, never as old data.
static void ARQUIVO_AES_carregarJanela(_arquivo_aes* e) {
    uint32_t n = e->tamanhoCifrado - e->inicioJanela;
    if (n > ARQUIVO_AES_JANELA) n = ARQUIVO_AES_JANELA;
    uint32_t lidos = e->base->ler(e->base, e->janela, n);
    if (lidos < n) memset(e->janela + lidos, 0, n - lidos);
}

static unsigned int ARQUIVO_AES_ler(_arquivo* a, unsigned char* destino, unsigned int quantidade) {
    _arquivo_aes* e = ARQUIVO_AES_estado(a);
    if (e->modo != 'S') return 0;
    uint32_t posicao = e->inicioJanela + e->posicaoJanela;
    uint32_t fim = ARQUIVO_AES_tamanhoClaro(e);
    if (posicao >= fim) return 0;
    uint32_t n = fim - posicao < quantidade ? fim - posicao : quantidade;
    if (!e->janela) {
        e->janela = static_cast<unsigned char*>(malloc(ARQUIVO_AES_JANELA));
        if (!e->janela) return 0;
        ARQUIVO_AES_carregarJanela(e);
    }
    uint32_t entregues = 0;
    while (entregues < n) {
        if (e->posicaoJanela >= ARQUIVO_AES_JANELA) {
            e->inicioJanela += ARQUIVO_AES_JANELA;
            ARQUIVO_AES_carregarJanela(e);
            e->posicaoJanela = 0;
            e->decifrado = 0;
        }
        uint32_t bloco = e->posicaoJanela & ~15u;
        if (bloco >= e->decifrado) {
            ARQUIVO_AES_decifrarBloco(e->cifra, e->janela + bloco);
            e->decifrado = bloco + 16;
        }
        // Whole deciphered stretches are copied at once; a block is deciphered only when first reached.
        uint32_t parte = e->decifrado - e->posicaoJanela;
        if (parte > n - entregues) parte = n - entregues;
        memcpy(destino + entregues, e->janela + e->posicaoJanela, parte);
        e->posicaoJanela += parte;
        entregues += parte;
    }
    return n;
}

static unsigned int ARQUIVO_AES_escrever(_arquivo* a, unsigned char* origem, unsigned int quantidade) {
    _arquivo_aes* e = ARQUIVO_AES_estado(a);
    if (e->modo != 'N' || quantidade == 0) return 0;
    uint32_t resto = quantidade;
    uint32_t parcial = e->posicaoJanela & 15;
    if (parcial) {
        uint32_t falta = 16 - parcial;
        if (resto < falta) {
            memcpy(e->janela + e->posicaoJanela, origem, resto);
            e->posicaoJanela += resto;
            return quantidade;
        }
        memcpy(e->janela + e->posicaoJanela, origem, falta);
        ARQUIVO_AES_cifrarBloco(e->cifra, e->janela + e->posicaoJanela - parcial);
        e->posicaoJanela += falta;
        origem += falta;
        resto -= falta;
    }
    for (;;) {
        if (e->posicaoJanela == ARQUIVO_AES_JANELA) {
            e->base->escrever(e->base, e->janela, ARQUIVO_AES_JANELA);
            e->inicioJanela += ARQUIVO_AES_JANELA;
            e->posicaoJanela = 0;
        }
        if (resto < 16) break;
        memcpy(e->janela + e->posicaoJanela, origem, 16);
        ARQUIVO_AES_cifrarBloco(e->cifra, e->janela + e->posicaoJanela);
        e->posicaoJanela += 16;
        origem += 16;
        resto -= 16;
    }
    memcpy(e->janela + e->posicaoJanela, origem, resto);
    e->posicaoJanela += resto;
    return quantidade;
}

static unsigned int ARQUIVO_AES_posicao(_arquivo* a) {
    _arquivo_aes* e = ARQUIVO_AES_estado(a);
    return e->inicioJanela + e->posicaoJanela;
}

static void ARQUIVO_AES_irPara(_arquivo* a, unsigned int destino) {
    _arquivo_aes* e = ARQUIVO_AES_estado(a);
    if (e->modo != 'S' || destino >= e->tamanhoCifrado) return;
    if (e->inicioJanela <= destino && destino <= e->inicioJanela + e->decifrado) {
        e->posicaoJanela = destino - e->inicioJanela;
        return;
    }
    if (!e->janela) {
        e->janela = static_cast<unsigned char*>(malloc(ARQUIVO_AES_JANELA));
        if (!e->janela) return;
    }
    e->inicioJanela = destino & ~15u;
    e->base->irPara(e->base, e->inicioJanela);
    ARQUIVO_AES_carregarJanela(e);
    e->posicaoJanela = destino & 15;
    e->decifrado = 0;
}

static unsigned int ARQUIVO_AES_tamanho(_arquivo* a) {
    _arquivo_aes* e = ARQUIVO_AES_estado(a);
    if (e->modo == 'S') return ARQUIVO_AES_tamanhoClaro(e);
    return e->inicioJanela + e->posicaoJanela;
}

static void ARQUIVO_AES_liberar(_arquivo* a) {
    _arquivo_aes* e = ARQUIVO_AES_estado(a);
    e->base->fechar(e->base);
    delete e->cifra;
    free(e->janela);
    free(e);
    free(a);
}

static void ARQUIVO_AES_fechar(_arquivo* a) {
    _arquivo_aes* e = ARQUIVO_AES_estado(a);
    if (e->modo == 'N') {
        uint32_t f = e->posicaoJanela;
        uint32_t final = f & ~15u;
        uint32_t k = f - final;
        unsigned char* bloco = e->janela + final;
        uint32_t filler = k;
        if (k == 0) {
            bloco[0] = static_cast<unsigned char>(dados_gerador_sortear() % 256);
            dados_gerador_semear(bloco[0]);
            filler = 1;
        } else {
            dados_gerador_semear(bloco[k - 1]);
        }
        for (uint32_t i = filler; i < 15; i++)
            bloco[i] = static_cast<unsigned char>(dados_gerador_sortear() % 256);
        dados_gerador_semear(static_cast<unsigned>(time(nullptr)));
        bloco[15] = static_cast<unsigned char>(k);
        ARQUIVO_AES_cifrarBloco(e->cifra, bloco);
        e->base->escrever(e->base, e->janela, final + 16);
    }
    ARQUIVO_AES_liberar(a);
}

static _arquivo* ARQUIVO_AES_criar(_arquivo* a) {
    _arquivo_aes* e = ARQUIVO_AES_estado(a);
    _arquivo* base = e->base->criar(e->base);
    if (!base) return nullptr;
    _arquivo* novo = e->modo == 'S' ? arquivo_lerAES(base, e->chave) : arquivo_criarAES(base, e->chave);
    if (!novo) base->fechar(base);
    return novo;
}

static _arquivo* ARQUIVO_AES_novo(_arquivo* base, unsigned char* chave, char modo) {
    _arquivo* a = static_cast<_arquivo*>(calloc(1, sizeof(_arquivo)));
    _arquivo_aes* e = static_cast<_arquivo_aes*>(calloc(1, sizeof(_arquivo_aes)));
    if (!a || !e) {
        free(a);
        free(e);
        return nullptr;
    }
    e->cifra = new (std::nothrow) AES();
    if (!e->cifra) {
        free(a);
        free(e);
        return nullptr;
    }
    e->base = base;
    e->modo = modo;
    memcpy(e->chave, chave, 16);
    e->cifra->makeKey(chave, 128, modo == 'S' ? AES::DIR_DECRYPT : AES::DIR_ENCRYPT);
    a->ler = ARQUIVO_AES_ler;
    a->escrever = ARQUIVO_AES_escrever;
    a->posicao = ARQUIVO_AES_posicao;
    a->irPara = ARQUIVO_AES_irPara;
    a->tamanho = ARQUIVO_AES_tamanho;
    a->fechar = ARQUIVO_AES_fechar;
    a->criar = ARQUIVO_AES_criar;
    a->estado = e;
    return a;
}

_arquivo* arquivo_criarAES(_arquivo* base, unsigned char* chave) {
    if (!base || !chave) return nullptr;
    _arquivo* a = ARQUIVO_AES_novo(base, chave, 'N');
    if (!a) return nullptr;
    _arquivo_aes* e = ARQUIVO_AES_estado(a);
    e->janela = static_cast<unsigned char*>(malloc(ARQUIVO_AES_JANELA));
    if (!e->janela) {
        delete e->cifra;
        free(e);
        free(a);
        return nullptr;
    }
    return a;
}

// The filler is a function of one byte of the final block: recompute it to check the key.
static bool ARQUIVO_AES_conferirFinal(const unsigned char* bloco) {
    uint32_t k = bloco[15];
    if (k > 15) return false;
    uint32_t inicio = k ? k : 1;
    dados_gerador_semear(k ? bloco[k - 1] : bloco[0]);
    bool certo = true;
    for (uint32_t i = inicio; i < 15 && certo; i++)
        certo = bloco[i] == static_cast<unsigned char>(dados_gerador_sortear() % 256);
    dados_gerador_semear(static_cast<unsigned>(time(nullptr)));
    return certo;
}

_arquivo* arquivo_lerAES(_arquivo* base, unsigned char* chave) {
    ARQUIVO_logar("Abrindo arquivo encriptado para leitura", -1);
    if (base && chave) {
        uint32_t tamanho = base->tamanho(base);
        unsigned char bloco[16];
        if (tamanho >= 16 && tamanho % 16 == 0) {
            base->irPara(base, tamanho - 16);
            if (ARQUIVO_lerTudo(base, bloco, 16)) {
                _arquivo* a = ARQUIVO_AES_novo(base, chave, 'S');
                if (a) {
                    _arquivo_aes* e = ARQUIVO_AES_estado(a);
                    ARQUIVO_AES_decifrarBloco(e->cifra, bloco);
                    if (ARQUIVO_AES_conferirFinal(bloco)) {
                        e->tamanhoCifrado = tamanho;
                        e->restoFinal = bloco[15];
                        base->irPara(base, 0);
                        ARQUIVO_logar("Arquivo encriptado aberto para leitura com sucesso", -1);
                        return a;
                    }
                    delete e->cifra;
                    free(e);
                    free(a);
                }
            }
        }
    }
    ARQUIVO_logar("Erro ao abrir arquivo encriptado para leitura", -1);
    return nullptr;
}
