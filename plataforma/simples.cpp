// Plain files: the bottom of every stream stack, over the C library's buffered files in byte mode.
#include "motor/plataforma.h"
#include "plataforma/plataforma_interno.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>

// State behind each _arquivo's estado pointer, allocated in PLATAFORMA_abrir and freed, along with
// its _arquivo, only by PLATAFORMA_fechar.
struct _plataforma_arquivo {
    char* caminho; // heap copy, to open the same file again in criar
    FILE* fluxo;
    char modo; // 'S' reader, 'N' writer
};

static _plataforma_arquivo* PLATAFORMA_estado(_arquivo* a) {
    return static_cast<_plataforma_arquivo*>(a->estado);
}

// A writer reads nothing and returns 0, the same as a reader at end of file; fread may return
// fewer bytes than asked.
static unsigned int PLATAFORMA_ler(_arquivo* a, unsigned char* destino, unsigned int quantidade) {
    _plataforma_arquivo* e = PLATAFORMA_estado(a);
    return e->modo == 'S' ? static_cast<unsigned int>(fread(destino, 1, quantidade, e->fluxo)) : 0;
}

static unsigned int PLATAFORMA_escrever(_arquivo* a, unsigned char* origem, unsigned int quantidade) {
    _plataforma_arquivo* e = PLATAFORMA_estado(a);
    return e->modo == 'N' ? static_cast<unsigned int>(fwrite(origem, 1, quantidade, e->fluxo)) : 0;
}

static unsigned int PLATAFORMA_posicao(_arquivo* a) {
    return static_cast<unsigned int>(ftell(PLATAFORMA_estado(a)->fluxo));
}

// Only readers seek, always from the file's start; on a writer the call does nothing.
static void PLATAFORMA_irPara(_arquivo* a, unsigned int destino) {
    _plataforma_arquivo* e = PLATAFORMA_estado(a);
    if (e->modo == 'S') fseek(e->fluxo, static_cast<long>(destino), SEEK_SET);
}

// Finds the end, then returns to where it was, so reading continues unchanged: at byte 10 of a
// 100-byte file it returns 100 and leaves the position at 10.
static unsigned int PLATAFORMA_tamanho(_arquivo* a) {
    FILE* f = PLATAFORMA_estado(a)->fluxo;
    long atual = ftell(f);
    fseek(f, 0, SEEK_END);
    long tamanho = ftell(f);
    fseek(f, atual, SEEK_SET);
    return static_cast<unsigned int>(tamanho);
}

// Closes the stream and frees the path copy, the state and the _arquivo itself, so the handle must
// not be used afterwards.
static void PLATAFORMA_fechar(_arquivo* a) {
    _plataforma_arquivo* e = PLATAFORMA_estado(a);
    fclose(e->fluxo);
    free(e->caminho);
    free(e);
    free(a);
}

// Opens a new, independent handle on the same path in the same mode; for a writer, "wb" empties
// the file again.
static _arquivo* PLATAFORMA_criar(_arquivo* a) {
    _plataforma_arquivo* e = PLATAFORMA_estado(a);
    return e->modo == 'S' ? plataforma_lerArquivo(e->caminho) : plataforma_criarArquivo(e->caminho);
}

// The file is opened before anything is allocated, so a failed fopen returns before any
// allocation.
static _arquivo* PLATAFORMA_abrir(char* caminho, const char* modoFopen, char modo) {
    FILE* fluxo = fopen(caminho, modoFopen);
    if (!fluxo) return nullptr;
    _arquivo* a = static_cast<_arquivo*>(calloc(1, sizeof(_arquivo)));
    _plataforma_arquivo* e = static_cast<_plataforma_arquivo*>(calloc(1, sizeof(_plataforma_arquivo)));
    char* copia = strdup(caminho);
    // If any of the three allocations failed, all are released and the stream is closed; free
    // ignores null.
    if (!a || !e || !copia) {
        fclose(fluxo);
        free(a);
        free(e);
        free(copia);
        return nullptr;
    }
    e->caminho = copia;
    e->fluxo = fluxo;
    e->modo = modo;
    a->ler = PLATAFORMA_ler;
    a->escrever = PLATAFORMA_escrever;
    a->posicao = PLATAFORMA_posicao;
    a->irPara = PLATAFORMA_irPara;
    a->tamanho = PLATAFORMA_tamanho;
    a->fechar = PLATAFORMA_fechar;
    a->criar = PLATAFORMA_criar;
    a->estado = e;
    return a;
}

_arquivo* plataforma_lerArquivo(char* caminho) {
    if (!caminho) return nullptr;
    PLATAFORMA_logar("Tentando ler arquivo:", -1);
    PLATAFORMA_logar(caminho, -1);
    _arquivo* a = PLATAFORMA_abrir(caminho, "rb", 'S');
    if (!a) {
        // Saved first, because logging and strerror may change errno before it is put back.
        int erro = errno;
        PLATAFORMA_logar("Erro ao abrir arquivo:", -1);
        PLATAFORMA_logar(strerror(erro), -1);
        errno = erro; // the caller may explain the failure too
        return nullptr;
    }
    PLATAFORMA_logar("Arquivo aberto com sucesso", -1);
    return a;
}

// Unlike reading, this logs nothing; "wb" creates the file or empties an existing one.
_arquivo* plataforma_criarArquivo(char* caminho) {
    return caminho ? PLATAFORMA_abrir(caminho, "wb", 'N') : nullptr;
}
