// Platform module: start-up with the resource archive (plain file, AES layer, XZ layer, archive
// container), the Recurso stream the media modules read, and the text clipboard through SFML.
#include "motor/plataforma.h"
#include "plataforma/plataforma_interno.h"

#include "motor/engine.h"

#include <SFML/Window/Clipboard.hpp>

#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#ifdef __GLIBC__
#include <malloc.h>
#endif
#include <string>
#include <sys/stat.h>
#include <unistd.h>

static const char* const PLATAFORMA_ERRO_RECURSOS = "Erro ao abrir arquivo de recursos";
static const unsigned PLATAFORMA_BLOCO_CIFRA = 16; // bytes of one block of the archive's cipher

static const char* const PLATAFORMA_SEM_RECURSOS =
    "nenhum arquivo de recursos foi nomeado (plataforma_mudarRecursos antes de plataforma_iniciar)";

// Module state.
static struct {
    char log;                // 'S': write the trace to the standard error stream
    unsigned recursos;       // handle of the open resource archive; 0 when it could not be read
    std::string copiado;     // the last text taken from the clipboard (returned to the caller)
    const char* motivo;      // why the last start-up could not open the archive; null when it could
    std::string caminho;     // of the resource archive, as the program named it; empty until then
    unsigned char chave[16]; // of the resource archive's cipher
} PLATAFORMA = {'N', 0, {}, nullptr, {}, {}};

int PLATAFORMA_logar(const char* texto, int valor) {
    engine_logar(PLATAFORMA.log, "PLATAFORMA - %s", texto, valor);
    return 1;
}

bool plataforma_mudarRecursos(const char* caminho, const unsigned char* chave) {
    if (!caminho || !*caminho || !chave) return false;
    PLATAFORMA.caminho = caminho;
    memcpy(PLATAFORMA.chave, chave, sizeof PLATAFORMA.chave);
    return true;
}

const unsigned char* plataforma_pegarChave() {
    return PLATAFORMA.caminho.empty() ? nullptr : PLATAFORMA.chave;
}

// One reason for a refused archive, the archive's path first, kept until the next one. Written into a
// buffer of the module's, as memory may be what ran out.
static const char* PLATAFORMA_motivar(const char* caminho, const char* motivo, unsigned tamanho = 0) {
    static char texto[PATH_MAX + 256];
    snprintf(texto, sizeof texto, "%s", caminho);
    size_t usado = strlen(texto);
    snprintf(texto + usado, sizeof texto - usado, motivo, tamanho);
    return texto;
}

// Opens the archive's layers over the plain file; on a refusal, closes what was opened and says which
// layer refused (a layer that refuses its base leaves it with us, and nothing else would close it).
static unsigned PLATAFORMA_abrirCamadas(_arquivo* arquivo, const char** motivo) {
    unsigned char chave[16];
    memcpy(chave, PLATAFORMA.chave, 16);
    const char* caminho = PLATAFORMA.caminho.c_str();
    _arquivo* cifrado = arquivo_lerAES(arquivo, chave);
    if (!cifrado) {
        // The cipher works in whole 16-byte blocks: another size is an empty or cut file, whatever the key.
        unsigned tamanho = arquivo->tamanho(arquivo);
        if (tamanho == 0)
            *motivo = PLATAFORMA_motivar(caminho, " esta vazio (0 bytes)");
        else if (tamanho % PLATAFORMA_BLOCO_CIFRA != 0)
            *motivo = PLATAFORMA_motivar(caminho,
                                         " recusado pela camada de cifra: %u bytes nao formam blocos inteiros"
                                         " de 16 (arquivo cortado)",
                                         tamanho);
        else
            *motivo = PLATAFORMA_motivar(
                caminho, " recusado pela camada de cifra: chave errada ou arquivo danificado");
        arquivo->fechar(arquivo);
        return 0;
    }
    _arquivo* compactado = arquivo_lerXZ(cifrado);
    if (!compactado) {
        cifrado->fechar(cifrado);
        *motivo =
            PLATAFORMA_motivar(caminho, " recusado pela camada de compressao: tabela de blocos danificada");
        return 0;
    }
    unsigned recursos = arquivo_lerArquivos(compactado);
    if (!recursos) {
        compactado->fechar(compactado);
        *motivo = PLATAFORMA_motivar(caminho, " recusado pelo diretorio de membros: arquivo danificado");
    }
    return recursos;
}

// Why the archive file itself cannot be read, in the user's terms; erro is the system's error number.
// Written into a buffer of the module's: the reason may be that memory ran out.
static const char* PLATAFORMA_motivoSemArquivo(const char* caminho, bool pasta, int erro) {
    static char motivo[PATH_MAX + 256];
    if (pasta) {
        snprintf(motivo, sizeof motivo, "%s e uma pasta, nao um arquivo", caminho);
        return motivo;
    }
    char pastaDeTrabalho[PATH_MAX];
    if (!getcwd(pastaDeTrabalho, sizeof pastaDeTrabalho))
        snprintf(pastaDeTrabalho, sizeof pastaDeTrabalho, ".");
    snprintf(motivo, sizeof motivo, "%s nao pode ser lido em %s: %s (o jogo o procura na pasta de trabalho)",
             caminho, pastaDeTrabalho, strerror(erro));
    return motivo;
}

const char* plataforma_iniciar(char log) {
    PLATAFORMA.log = log;
    PLATAFORMA.motivo = nullptr;
    PLATAFORMA_logar("Iniciando m\xf3"
                     "dulo de plataforma",
                     -1);
    arquivo_fecharArquivos(PLATAFORMA.recursos);
    PLATAFORMA.recursos = 0;
    // The archive's layers keep their records in the file module's vectors: without it every archive
    // would read as damaged.
    if (engine_pegarIniciado(ENGINE_MODULO_ARQUIVO) != 'S')
        PLATAFORMA.motivo = "o modulo de arquivo deve ser iniciado antes do de plataforma";
    else if (PLATAFORMA.caminho.empty())
        PLATAFORMA.motivo = PLATAFORMA_SEM_RECURSOS;
    if (PLATAFORMA.motivo) {
        PLATAFORMA_logar(PLATAFORMA_ERRO_RECURSOS, -1);
        PLATAFORMA_logar(PLATAFORMA.motivo, -1);
        return PLATAFORMA_ERRO_RECURSOS;
    }
    char* caminho = PLATAFORMA.caminho.data();
    // A folder opens like an empty file on some systems: it must not pass for a damaged archive.
    struct stat estado;
    bool pasta = stat(caminho, &estado) == 0 && S_ISDIR(estado.st_mode);
    errno = 0;
    _arquivo* arquivo = pasta ? nullptr : plataforma_lerArquivo(caminho);
    if (!arquivo) PLATAFORMA.motivo = PLATAFORMA_motivoSemArquivo(caminho, pasta, errno);
    // An archive that no layer accepts leaves the game with nothing to show: the same failure.
    if (arquivo) PLATAFORMA.recursos = PLATAFORMA_abrirCamadas(arquivo, &PLATAFORMA.motivo);
    if (!PLATAFORMA.recursos) {
        PLATAFORMA_logar(PLATAFORMA_ERRO_RECURSOS, -1);
        PLATAFORMA_logar(PLATAFORMA.motivo, -1);
        return PLATAFORMA_ERRO_RECURSOS;
    }
    PLATAFORMA_logar("M\xf3"
                     "dulo de plataforma iniciado com sucesso",
                     -1);
    return nullptr;
}

void PLATAFORMA_usarRecursos(unsigned int arquivos) {
    PLATAFORMA.recursos = arquivos;
}

const char* plataforma_pegarMotivo() {
    return PLATAFORMA.motivo;
}

void plataforma_atualizar() {}

// Blocks from this size up come straight from the system and go straight back: the largest the C
// library's own adaptive rule would ever keep in its heap.
static const int PLATAFORMA_MAPEAR_ACIMA = 32 << 20;
// Free memory at the heap's top beyond this goes back to the system by itself, twice the above, as that
// rule sets it.
static const int PLATAFORMA_DEVOLVER_ACIMA = 64 << 20;

void plataforma_guardarMemoriaLivre() {
#ifdef __GLIBC__
    mallopt(M_MMAP_THRESHOLD, PLATAFORMA_MAPEAR_ACIMA);
    mallopt(M_TRIM_THRESHOLD, PLATAFORMA_DEVOLVER_ACIMA);
#endif
}

void plataforma_devolverMemoriaLivre() {
#ifdef __GLIBC__
    malloc_trim(0);
#endif
}

void plataforma_finalizar() {
    arquivo_fecharArquivos(PLATAFORMA.recursos);
    PLATAFORMA.recursos = 0;
}

// ---------------------------------------------------------------------------------------------------
// Resources
// ---------------------------------------------------------------------------------------------------

Recurso::Recurso(char* nome) : membro(arquivo_lerArquivo(PLATAFORMA.recursos, nome)), recusado(false) {
    const char* motivo = membro ? PLATAFORMA_cabecalhoRecusado(membro) : nullptr;
    if (motivo) {
        recusado = true;
        PLATAFORMA_logar("Recurso lido como vazio:", -1);
        PLATAFORMA_logar(nome, -1);
        PLATAFORMA_logar(motivo, -1);
    }
}

Recurso::~Recurso() {
    if (membro) membro->fechar(membro);
}

sf::Int64 Recurso::read(void* data, sf::Int64 size) {
    if (!membro) return -1;
    if (size <= 0 || noFim || recusado) return 0;
    unsigned int quantidade = size > sf::Int64(UINT_MAX) ? UINT_MAX : static_cast<unsigned int>(size);
    unsigned int lidos = membro->ler(membro, static_cast<unsigned char*>(data), quantidade);
    // Nothing read before the member's size is damage (a block that does not decode): the stream ends
    // there. SFML's FLAC reader hands the decoder stale bytes on an empty read and relies on tell()
    // reaching the size to stop; without it, it loops for ever.
    if (lidos == 0) noFim = true;
    return lidos;
}

// The member ignores a seek to its own size, but the Ogg decoder finds a stream's length by seeking to
// the end and asking where it is: without the end position the music would measure a fraction of a
// second. The end is therefore kept here, above the member.
sf::Int64 Recurso::seek(sf::Int64 position) {
    if (!membro) return -1;
    if (position >= 0 && position < getSize()) {
        noFim = false;
        membro->irPara(membro, static_cast<unsigned int>(position));
    } else if (position == getSize()) {
        noFim = true;
    }
    return position;
}

sf::Int64 Recurso::tell() {
    if (!membro) return -1;
    return noFim || recusado ? getSize() : membro->posicao(membro);
}

sf::Int64 Recurso::getSize() {
    return membro ? membro->tamanho(membro) : 0;
}

Recurso* plataforma_pegarRecurso(char* nome) {
    return new Recurso(nome);
}

unsigned plataforma_pegarQuantidadeRecursos() {
    return PLATAFORMA.recursos ? arquivo_pegarQuantidade(PLATAFORMA.recursos) : 0;
}

const char* plataforma_pegarNomeRecurso(unsigned i, unsigned* tamanho) {
    return PLATAFORMA.recursos ? arquivo_pegarNome(PLATAFORMA.recursos, i, tamanho) : nullptr;
}

_arquivo* plataforma_lerConteudoRecursos() {
    return PLATAFORMA.recursos ? arquivo_lerConteudo(PLATAFORMA.recursos) : nullptr;
}

// ---------------------------------------------------------------------------------------------------
// Clipboard
// ---------------------------------------------------------------------------------------------------

// Windows-1252 bytes 0x80..0x9F; the rest of the code page equals Unicode. 0 marks an unused byte.
static const sf::Uint32 PLATAFORMA_CP1252[32] = {
    0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0,      0x017D, 0,      0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178};

// SFML's X11 clipboard aborts the process when no display can be opened.
static bool PLATAFORMA_haTela() {
    const char* tela = getenv("DISPLAY");
    return tela && *tela;
}

unsigned plataforma_unicodeDe1252(unsigned char byte) {
    return byte >= 0x80 && byte < 0xA0 ? PLATAFORMA_CP1252[byte - 0x80] : byte;
}

int plataforma_copiarTexto(char* texto) {
    if (!texto || !PLATAFORMA_haTela()) return 0;
    PLATAFORMA_prepararAreaDeTransferencia();
    std::basic_string<sf::Uint32> unicode;
    for (const unsigned char* c = reinterpret_cast<const unsigned char*>(texto); *c; c++) {
        sf::Uint32 u = plataforma_unicodeDe1252(*c);
        unicode.push_back(u ? u : '?');
    }
    sf::Clipboard::setString(sf::String(unicode));
    return 0;
}

char* plataforma_pegarTextoCopiado() {
    PLATAFORMA.copiado.clear();
    if (PLATAFORMA_haTela()) {
        PLATAFORMA_prepararAreaDeTransferencia();
        for (sf::Uint32 u : sf::Clipboard::getString()) {
            char c = '?';
            if (u < 0x80 || (u >= 0xA0 && u < 0x100)) {
                c = static_cast<char>(u);
            } else {
                for (int i = 0; i < 32; i++)
                    if (PLATAFORMA_CP1252[i] == u) c = static_cast<char>(0x80 + i);
            }
            PLATAFORMA.copiado.push_back(c);
        }
    }
    return PLATAFORMA.copiado.data();
}
