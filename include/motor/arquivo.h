// File module: layered byte streams and the archive container. Every file the system reads goes
// through one record, _arquivo, whose operations a stream kind fills in; kinds stack, each layer
// reading and writing only through the stream below it (its base), which it owns.
//
//   plain file (plataforma) -> AES layer -> XZ layer -> archive container -> member streams
//
// Positions, sizes and counts are unsigned 32-bit. A stream is either a reader or a writer for its
// whole life; the operation of the wrong direction returns 0 or does nothing.
#pragma once

struct _arquivo {
    unsigned int (*ler)(_arquivo*, unsigned char* destino, unsigned int quantidade);
    unsigned int (*escrever)(_arquivo*, unsigned char* origem, unsigned int quantidade);
    unsigned int (*posicao)(_arquivo*);
    void (*irPara)(_arquivo*, unsigned int destino);
    unsigned int (*tamanho)(_arquivo*);
    // Flushes, closes the base, frees the state and this record.
    void (*fechar)(_arquivo*);
    // Another stream on the same data, same direction, at the start, with its own bases; null on failure.
    _arquivo* (*criar)(_arquivo*);
    void* estado;
};

// --- Module lifecycle (module number 10) ---

// Registers module 10, after the engine core. When it cannot (the engine core not started, or refusing
// it), the reason is in engine_pegarFalhaInicio.
void arquivo_iniciar(char log);
void arquivo_atualizar();
// The module is no longer started; open archives and streams stay the caller's.
void arquivo_finalizar();

// --- XZ layer: independent LZMA2 blocks of exactly 65,536 compressed bytes plus a size table ---

_arquivo* arquivo_criarXZ(_arquivo* base);
// Null (base left open and with the caller) when the size table is missing or decreasing.
_arquivo* arquivo_lerXZ(_arquivo* base);
// Blocks the XZ readers of this process have run through the decoder so far, damaged ones included: a
// measure for benchmarks and tests.
unsigned int arquivo_pegarBlocosDecodificados();
// Blocks the XZ writers of this process have run through the encoder so far: each run is one trial of
// an input size in the search for blocks of exactly 65,536 bytes; for benchmarks and tests.
unsigned int arquivo_pegarBlocosComprimidos();
// 'S' (the default): a reader has the blocks after the one it reads decoded ahead on a second thread;
// anything else: every block is decoded on the reading thread. Reads return the same
// either way; for benchmarks and tests.
void arquivo_definirLeituraAntecipada(char ligada);

// --- AES layer: 16-byte blocks enciphered alone with a 128-bit key, and a checked final block ---

_arquivo* arquivo_criarAES(_arquivo* base, unsigned char* chave);
// Null (base left open and with the caller) on a bad size or a key that does not decipher the final block.
_arquivo* arquivo_lerAES(_arquivo* base, unsigned char* chave);

// --- Archive container: named members back to back, then a directory ---

// The archive handle, or 0 when the directory is unreadable; the base then stays the caller's.
unsigned int arquivo_lerArquivos(_arquivo* base);
// A reader over one member (name matched ignoring ASCII case); null when absent.
_arquivo* arquivo_lerArquivo(unsigned int arquivos, char* nome);
unsigned int arquivo_criarArquivos(_arquivo* base);
// Members are written one at a time: close each before creating the next. Null for a name longer than
// the directory's 255 bytes, or an archive without base.
_arquivo* arquivo_criarArquivo(unsigned int arquivos, char* nome);
// Writes the directory and closes the base; prints one line per member to the standard output.
const char* arquivo_finalizarArquivos(unsigned int arquivos);

// Members of an open archive in directory order (every entry, repeats of a name included).
unsigned int arquivo_pegarQuantidade(unsigned int arquivos);
// Name of entry i (1-based) and, when tamanho is given, its size; null beyond the last.
const char* arquivo_pegarNome(unsigned int arquivos, unsigned int i, unsigned int* tamanho);
// Another reader over the whole content of an archive open for reading: its members back to back, entry i
// starting where entry i - 1 ends. For reading many members in one pass; it may be read on another
// thread, and the caller closes it. Null when the handle names no such archive or no reader can be made.
_arquivo* arquivo_lerConteudo(unsigned int arquivos);
// Releases an archive opened for reading: its records and its base. Member streams already opened stay valid.
const char* arquivo_fecharArquivos(unsigned int arquivos);
