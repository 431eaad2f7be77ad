// Platform module: the program's window onto the operating system. Opens the resource archive the
// program names at start-up and serves its members by name as SFML input streams, opens and creates
// plain files, reads and replaces files in the user's data folder, and reads and writes the text
// clipboard. Registers no module number.
#pragma once

#include "motor/arquivo.h"

#include <SFML/System/InputStream.hpp>

#include <cstddef>
#include <string>

namespace sf {
class Image;
}

// Names the resource archive and its 16-byte AES key (copied). Call before plataforma_iniciar; the
// archive is opened by that path, so a relative one is looked for in the working folder. Kept across
// starts. Returns false, changing nothing, when either is null or the path is empty.
bool plataforma_mudarRecursos(const char* caminho, const unsigned char* chave);
// The key named by plataforma_mudarRecursos; null before.
const unsigned char* plataforma_pegarChave();

// Null on success; "Erro ao abrir arquivo de recursos" when the named archive cannot be opened: none
// named, missing, a folder, written with another key, or refused by one of its layers as damaged, or the
// file module not started first. Damage confined to some blocks still starts; the members it spoils then
// read short or fail to decode.
const char* plataforma_iniciar(char log);
// Null, or one line saying why the last start-up could not open the archive (which layer refused it, or
// "o modulo de arquivo deve ser iniciado antes do de plataforma").
const char* plataforma_pegarMotivo();
void plataforma_atualizar();
// Closes the resource archive: nothing may still read from it (fonts and music stream from it).
void plataforma_finalizar();

// Keeps memory freed by the program in the allocator for its next blocks, however large, instead of
// handing each large block back to the system as soon as it is freed: building the level decodes and
// frees a picture of megabytes after another, and every fresh block from the system is faulted in page
// by page again (3,500 page faults, 5 % of the start-up). Call before building the level.
void plataforma_guardarMemoriaLivre();
// Gives the memory the allocator holds free back to the system, where the C library allows it: building
// the level decodes megabytes of pictures that are freed once on the GPU. Call once the level is built
// (allocations in between reuse that memory, which is faster than asking the system for fresh pages).
void plataforma_devolverMemoriaLivre();

// Null when a window can be opened on this machine's display; otherwise one line saying why not and what
// to do. Ask before any window object exists: without a display the media library ends the process.
const char* plataforma_verificarTela();
// The display's refresh rate in Hz (60 when it does not say).
int plataforma_pegarTaxaTela();
// Watches the window with this system handle (an X window id; 0 stops watching) for being destroyed by
// another program: a desktop that kills a stuck window, `xdotool windowclose`. The display's errors about
// that window are taken as the sign and no longer end the process, as the X library's own handler does;
// every other error still goes to that handler.
void plataforma_vigiarJanela(unsigned long janela);
// 'S' once the watched window has been destroyed from outside: nothing can be drawn in it any more, and
// the game should shut down as if asked to close. 'N' otherwise.
char plataforma_pegarJanelaPerdida();

// Runs fazer(dados) with the process's standard error stream diverted, and returns what was written to it
// meanwhile, by this program or any library it loaded. For probing a device whose drivers are noisy when
// it is absent; other threads' error lines in that moment are caught too.
std::string plataforma_capturarSaidaDeErros(void (*fazer)(void*), void* dados);

// More pixels than any picture of the game has, by far (4096 x 4096, 64 MiB decoded). A member whose
// picture header claims more is not handed to the media library's decoder, which would allocate and
// fill the whole claim however little data follows.
static const unsigned long long PLATAFORMA_IMAGEM_PIXELS_MAXIMO = 4096ull * 4096ull;

// Decodes a picture from memory or from a stream as sf::Image's loaders do, and says why it failed on
// sf::err() as they do; on failure the image is empty (0 by 0). PNG files are decoded by libpng instead of
// the media library's own decoder, which a cut data stream sends after gigabytes of memory. A stream is
// read whole first (see imagens.cpp for why).
bool plataforma_carregarImagem(sf::Image& imagem, const void* dados, size_t tamanho);
bool plataforma_carregarImagem(sf::Image& imagem, sf::InputStream& fluxo);

// One member of the resource archive. membro is null when the archive has no such member: getSize()
// is then 0, and read, seek and tell return -1. A member whose header the media library's decoders
// mishandle (a picture claiming more than PLATAFORMA_IMAGEM_PIXELS_MAXIMO pixels, a progressive JPEG or
// one whose Huffman table holds a category above 16, a WAV sound whose data comes before its format)
// keeps its size but reads as a stream already at its end, so loading it fails; so does a member from
// where a read gives nothing before its size (damage), until the next seek.
class Recurso : public sf::InputStream {
  public:
    explicit Recurso(char* nome);
    ~Recurso() override;
    sf::Int64 read(void* data, sf::Int64 size) override;
    // Returns the position asked for even when the member ignores it (past its size). A seek to exactly
    // the size puts the stream at its end, as decoders that measure a stream that way expect.
    sf::Int64 seek(sf::Int64 position) override;
    sf::Int64 tell() override;
    sf::Int64 getSize() override;

    _arquivo* membro;
    bool noFim = false; // after a seek to the size or an empty read: tell() gives the size, read() nothing
    bool recusado;      // a header the decoders mishandle: always at the end
};

// Always an object (the caller deletes it); a missing member shows as getSize() == 0.
Recurso* plataforma_pegarRecurso(char* nome);
// Entries of the open resource archive in directory order (repeats of a name included); 0 when none is
// open.
unsigned plataforma_pegarQuantidadeRecursos();
// Name of entry i (1-based) and, when tamanho is given, its size in bytes; null beyond the last. The
// text is the archive's and lives until the archive is closed.
const char* plataforma_pegarNomeRecurso(unsigned i, unsigned* tamanho);
// A reader over the archive's members back to back in directory order (entry i starts where entry i - 1
// ends), for reading many in one pass, on any one thread; the caller closes it. Null when no archive is
// open.
_arquivo* plataforma_lerConteudoRecursos();

// Plain files, opened by path relative to the working directory; null on failure.
_arquivo* plataforma_lerArquivo(char* caminho);
_arquivo* plataforma_criarArquivo(char* caminho);

// The user's own files, kept between runs of the game.
//
// The folder of this user's data for `aplicacao`: $XDG_DATA_HOME/<aplicacao> when XDG_DATA_HOME is set to
// an absolute path, else $HOME/.local/share/<aplicacao>; empty when HOME is not absolute either. Nothing
// is made.
std::string plataforma_pegarPastaDeDados(const char* aplicacao);
enum { PLATAFORMA_ARQUIVO_LIDO = 0, PLATAFORMA_ARQUIVO_AUSENTE = 1, PLATAFORMA_ARQUIVO_ILEGIVEL = 2 };
// Reads the whole file into *texto: PLATAFORMA_ARQUIVO_LIDO; PLATAFORMA_ARQUIVO_AUSENTE when there is no
// such file (nor, maybe, its folder); PLATAFORMA_ARQUIVO_ILEGIVEL with one line in *erro saying why (a
// folder, no permission). *texto changes only when read.
int plataforma_lerArquivoDoUsuario(const std::string& caminho, std::string* texto, std::string* erro);
// Replaces the file's whole content at once, making its folder (and the folders above) when missing:
// the text goes to a temporary file beside it, flushed to the disk, then renamed over it, so that
// readers see the old content or the new and never a part. True when done; false with one line in *erro
// (a folder that cannot be made, or written into), the old file then untouched.
bool plataforma_gravarArquivoDoUsuario(const std::string& caminho, const std::string& texto,
                                       std::string* erro);

// Text clipboard, 8-bit Windows-1252 text. Without a display there is no clipboard: copying does
// nothing and reading gives "". The text returned is the module's and is replaced by the next call.
int plataforma_copiarTexto(char* texto);
char* plataforma_pegarTextoCopiado();
// The Unicode code point of a Windows-1252 byte (the clipboard's code page); 0 for the five bytes the
// code page leaves unused.
unsigned plataforma_unicodeDe1252(unsigned char byte);
