// XZ layer: the content is cut into independently compressed xz Blocks of exactly 65,536 bytes each
// (the last may be shorter), followed by a table of cumulative uncompressed sizes, so a seek decodes
// only the one block that holds its target. No xz stream header, index or footer is ever written.
//
// A reader and every reader made from it with criar read the same data, so they share one record of
// decoded blocks (_arquivo_xz_blocos): the members of an archive each read through a reader of their
// own, and a member that starts inside a block its neighbour already decoded costs no decoding.
// Whenever a reader moves to a block, it hands the missing blocks that follow (up to
// ARQUIVO_XZ_PROFUNDIDADE of them) to the record's one worker thread, since members are read on from
// where they are opened. The worker decodes them while the reader's caller works on what it read (blocks
// are independent), so a member is often decoded before it is reached. A reader that needs a handed block
// the worker has not started takes it back and decodes it itself, so both cores stay busy. The worker
// only turns compressed bytes into decoded ones: readers read their bases themselves, and a damaged
// block is reported by the reader that reaches it, exactly as without the worker.
//
// Depends on liblzma: the stream encoder (preset 9 extreme, no check) produces each block; the
// reader decodes a block from its header with the block decoder.
#include "arquivo/arquivo_interno.h"

#include <lzma.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <condition_variable>
#include <cstdlib>
#include <cstring>
#include <deque>
#include <memory>
#include <mutex>
#include <new>
#include <system_error>
#include <thread>
#include <vector>

static const uint32_t ARQUIVO_XZ_BLOCO = 65536;  // compressed bytes of a full block
static const uint32_t ARQUIVO_XZ_CABECALHO = 12; // xz stream header before each block
static const uint32_t ARQUIVO_XZ_ALVO =
    ARQUIVO_XZ_BLOCO + ARQUIVO_XZ_CABECALHO; // encoder output of a full block
static const uint32_t ARQUIVO_XZ_PRESET = 9 | LZMA_PRESET_EXTREME;
// Decoded bytes kept per shared record: the game's whole archive (5.4 MB decoded) stays decoded once read.
static const size_t ARQUIVO_XZ_GUARDA = 8u << 20;
static const uint32_t ARQUIVO_XZ_NENHUM = UINT32_MAX; // no block
// Blocks handed to the worker and not yet started: about half a megabyte decoded, a few pictures ahead.
static const size_t ARQUIVO_XZ_PROFUNDIDADE = 8;

using ARQUIVO_XZ_Decodificado = std::shared_ptr<const std::vector<unsigned char>>;

// One decoded block kept for reuse.
struct _arquivo_xz_guardado {
    uint32_t bloco;                // 0-based block number
    ARQUIVO_XZ_Decodificado bytes; // its decoded bytes, never changed once kept
    uint64_t uso;                  // value of the record's clock when last used
};

// One block handed to the worker: reserved by a reader, then filled with its compressed bytes by that
// reader (outside the lock: nobody else touches an entry that is not ready).
struct _arquivo_xz_entrega {
    uint32_t bloco;                        // 0-based block number
    uint32_t tamanho;                      // its uncompressed size, from the table
    uint32_t k;                            // compressed bytes in compactado, once ready
    bool pronta;                           // compactado is filled: the worker or a reader may take it
    std::vector<unsigned char> compactado; // the compressed block
};
using ARQUIVO_XZ_Entrega = std::unique_ptr<_arquivo_xz_entrega>;

// Decoded blocks of one content, shared by the readers that read it, and the worker that decodes ahead
// for them. Readers made with criar may be used on other threads (the sound library streams music on
// its own), hence the lock.
struct _arquivo_xz_blocos {
    std::mutex trava;                            // guards every field below
    std::condition_variable mudou;               // the worker finished a block, got one, or must stop
    std::vector<_arquivo_xz_guardado> guardados; // least recently used first out
    size_t bytes = 0;                            // decoded bytes in guardados, at most ARQUIVO_XZ_GUARDA
    uint64_t relogio = 0;                        // counts uses, to order them
    std::thread trabalhador;                     // started by the first block handed to it
    std::deque<ARQUIVO_XZ_Entrega> fila;         // handed blocks not started, in order
    uint32_t emCurso = ARQUIVO_XZ_NENHUM;        // block the worker is decoding
    std::vector<uint32_t> lendo;                 // blocks readers are decoding, outside the queue
    std::vector<ARQUIVO_XZ_Entrega> livres;      // entries done with: their buffers are reused
    bool parar = false;                          // the last reader is gone
    ~_arquivo_xz_blocos();
};

// The search for the input size that fills one block exactly. The pending bytes only grow at their end
// between writes, so what the search learnt stays true until a block is emitted.
// Outputs (M) are exact sizes: the encoder's output before the block padding that rounds it up to 4 bytes.
struct _arquivo_xz_busca {
    uint32_t curtoN, curtoM; // largest input known to compress short of a block, and its output (0: none)
    uint32_t longoN, longoM; // smallest input known to overshoot, and its output (0: none)
    uint32_t ultimoN, ultimoM, penultimoN, penultimoM; // the two latest trials (0: none)
    uint32_t largura, larguraAnterior; // longoN - curtoN before the latest trial and the one before (0: open)
    std::vector<unsigned char> curto;  // encoder output of the trial at curtoN, to pad it if need be
};

struct _arquivo_xz {
    _arquivo* base;
    uint32_t tamanhoCompactado;       // reader: compressed bytes before the table
    uint32_t quantidadeBlocos;        // reader: entries in the table; writer: finished blocks
    std::vector<uint32_t> tabela;     // cumulative uncompressed end of each block
    uint32_t tamanhoBloco;            // reader: uncompressed size of the current block; writer: pending bytes
    std::vector<unsigned char> bloco; // writer: pending bytes from inicioPendente
    ARQUIVO_XZ_Decodificado atual;    // reader: the current block's bytes; null when none or damaged
    std::shared_ptr<_arquivo_xz_blocos> blocos; // reader: decoded blocks shared with its duplicates
    uint32_t consumido;      // reader: compressed bytes taken from the base; writer: uncompressed total of
                             // finished blocks
    uint32_t posicaoBloco;   // reader: position in the current block
    uint32_t estimativa;     // writer: input bytes tried first for the next block
    uint32_t blocoAtual;     // reader: 1-based current block, 0 before the first
    char modo;               // 'S' reader, 'N' writer
    bool danificado;         // reader: the current block failed to decode and holds nothing
    size_t inicioPendente;   // writer: offset of the first pending byte in bloco
    lzma_stream codificador; // writer: the encoder, reader: the decoder, kept so their tables are allocated
                             // once
    bool codificadorPronto;  // codificador holds allocated state
    std::vector<unsigned char> saida; // writer: encoder output of the current trial; reader: compressed
                                      // bytes of a block
    _arquivo_xz_busca busca;          // writer: the search for the next block
    uint32_t saidaCompleta; // writer: when not 0, saida holds this many bytes: every pending byte compressed
};

// Every run of the block decoder in the process (see arquivo_pegarBlocosDecodificados).
static std::atomic<unsigned int> ARQUIVO_XZ_decodificados{0};
// Every run of the block encoder in the process (see arquivo_pegarBlocosComprimidos).
static std::atomic<unsigned int> ARQUIVO_XZ_comprimidos{0};
// Whether sequential reads hand the next block to the worker (see arquivo_definirLeituraAntecipada).
static std::atomic<bool> ARQUIVO_XZ_antecipar{true};

unsigned int arquivo_pegarBlocosDecodificados() {
    return ARQUIVO_XZ_decodificados.load();
}

unsigned int arquivo_pegarBlocosComprimidos() {
    return ARQUIVO_XZ_comprimidos.load();
}

void arquivo_definirLeituraAntecipada(char ligada) {
    ARQUIVO_XZ_antecipar = ligada == 'S';
}

static _arquivo_xz* ARQUIVO_XZ_estado(_arquivo* a) {
    return static_cast<_arquivo_xz*>(a->estado);
}

// ---------------------------------------------------------------------------------------------------
// Decoding one block
// ---------------------------------------------------------------------------------------------------

// Caps the dictionary a block header asks for at the block's claimed size u: a match can never reach
// further back. Rounded up to a power of two so that blocks of similar size reuse the decoder's
// dictionary, and never above the largest preset's 64 MiB, whatever a damaged header or table claims.
static void ARQUIVO_XZ_limitarDicionario(lzma_filter* filtros, uint32_t u) {
    uint32_t teto = LZMA_DICT_SIZE_MIN;
    while (teto < u && teto < (64u << 20))
        teto <<= 1;
    for (int f = 0; filtros[f].id != LZMA_VLI_UNKNOWN; f++)
        if (filtros[f].id == LZMA_FILTER_LZMA2 || filtros[f].id == LZMA_FILTER_LZMA1) {
            lzma_options_lzma* opcoes = static_cast<lzma_options_lzma*>(filtros[f].options);
            if (opcoes->dict_size > teto) opcoes->dict_size = teto;
        }
}

// Runs the decoder, set up for one block, over its compressed data into saida. The table is untrusted:
// the output grows only as the decoder really produces bytes, and the decoder checks the output
// against the claimed size u, so a hostile header or table costs no more memory than the data actually
// decodes to.
static bool ARQUIVO_XZ_descomprimir(lzma_stream* fluxo, uint32_t u, std::vector<unsigned char>* saida) {
    size_t capacidade = u < (1u << 18) ? u : (1u << 18);
    saida->reserve(capacidade);
    saida->resize(capacidade);
    fluxo->next_out = saida->data();
    fluxo->avail_out = capacidade;
    for (;;) {
        lzma_ret r = lzma_code(fluxo, LZMA_RUN);
        if (r == LZMA_STREAM_END) break;
        if (r != LZMA_OK) return false;
        if (fluxo->avail_out == 0 && saida->size() < u) {
            size_t feitos = saida->size();
            size_t nova = feitos * 2 > u ? u : feitos * 2;
            saida->reserve(nova); // exactly: kept blocks are counted by their size
            saida->resize(nova);
            fluxo->next_out = saida->data() + feitos;
            fluxo->avail_out = nova - feitos;
        }
    }
    return fluxo->total_out == u;
}

// Decodes one block from its k compressed bytes into saida, which then holds exactly u bytes; false when
// the block is damaged. fluxo is a decoder kept between blocks (liblzma then reuses its allocations);
// *pronto tells whether it holds allocations. Touches nothing else, so either thread may run it.
static bool ARQUIVO_XZ_decodificarBloco(lzma_stream* fluxo, bool* pronto, const unsigned char* compactado,
                                        uint32_t k, uint32_t u, std::vector<unsigned char>* saida) {
    uint32_t tamanhoCabecalho = (uint32_t(compactado[0]) + 1) * 4;
    if (k == 0 || compactado[0] == 0 || tamanhoCabecalho > k) return false;
    lzma_filter filtros[LZMA_FILTERS_MAX + 1];
    lzma_block bloco = {};
    bloco.version = 1;
    bloco.header_size = tamanhoCabecalho;
    bloco.check = LZMA_CHECK_NONE;
    bloco.filters = filtros;
    if (lzma_block_header_decode(&bloco, nullptr, compactado) != LZMA_OK) return false;

    bool certo = bloco.uncompressed_size == LZMA_VLI_UNKNOWN || bloco.uncompressed_size == u;
    bloco.uncompressed_size = u;
    ARQUIVO_XZ_limitarDicionario(filtros, u);
    if (certo) {
        ARQUIVO_XZ_decodificados++;
        certo = lzma_block_decoder(fluxo, &bloco) == LZMA_OK;
        *pronto = true;
    }
    if (certo) {
        fluxo->next_in = compactado + tamanhoCabecalho;
        fluxo->avail_in = k - tamanhoCabecalho;
        certo = ARQUIVO_XZ_descomprimir(fluxo, u, saida);
    }
    for (int f = 0; filtros[f].id != LZMA_VLI_UNKNOWN; f++)
        free(filtros[f].options);
    return certo;
}

// ---------------------------------------------------------------------------------------------------
// Decoded blocks shared by the readers of one content
// ---------------------------------------------------------------------------------------------------

// Whether block i is kept. Called with the lock held.
static bool ARQUIVO_XZ_guardado(_arquivo_xz_blocos* b, uint32_t i) {
    for (const _arquivo_xz_guardado& g : b->guardados)
        if (g.bloco == i) return true;
    return false;
}

// The kept block i, marked as just used; null when it is not kept. Called with the lock held.
static ARQUIVO_XZ_Decodificado ARQUIVO_XZ_procurar(_arquivo_xz_blocos* b, uint32_t i) {
    for (_arquivo_xz_guardado& g : b->guardados)
        if (g.bloco == i) {
            g.uso = ++b->relogio;
            return g.bytes;
        }
    return nullptr;
}

// Keeps a decoded block, dropping the least recently used ones to stay within ARQUIVO_XZ_GUARDA. A block
// larger than the whole allowance is not kept. Called with the lock held.
static void ARQUIVO_XZ_guardar(_arquivo_xz_blocos* b, uint32_t i, const ARQUIVO_XZ_Decodificado& bytes) {
    if (bytes->size() > ARQUIVO_XZ_GUARDA || ARQUIVO_XZ_guardado(b, i)) return;
    while (b->bytes + bytes->size() > ARQUIVO_XZ_GUARDA) {
        auto velho = std::min_element(b->guardados.begin(), b->guardados.end(),
                                      [](const auto& x, const auto& y) { return x.uso < y.uso; });
        b->bytes -= velho->bytes->size();
        b->guardados.erase(velho);
    }
    b->guardados.push_back({i, bytes, ++b->relogio});
    b->bytes += bytes->size();
}

// The worker's decoding of one handed block; null when it is damaged or memory ran out. Nothing may
// escape the worker: an exception there would end the process, and a reader that reaches the block
// decodes it again anyway (and reports what it finds).
static ARQUIVO_XZ_Decodificado ARQUIVO_XZ_decodificarEntrega(lzma_stream* fluxo, bool* pronto,
                                                             const _arquivo_xz_entrega* entrega) {
    try {
        auto bytes = std::make_shared<std::vector<unsigned char>>();
        if (ARQUIVO_XZ_decodificarBloco(fluxo, pronto, entrega->compactado.data(), entrega->k,
                                        entrega->tamanho, bytes.get()))
            return bytes;
    } catch (const std::bad_alloc&) {
    }
    return nullptr;
}

// The worker: decodes each block handed to it and keeps it if it is sound; a damaged one is dropped, and
// the reader that reaches it decodes it again and reports it. Ends when the record goes.
static void ARQUIVO_XZ_trabalhar(_arquivo_xz_blocos* b) {
    lzma_stream fluxo = LZMA_STREAM_INIT;
    bool pronto = false;
    std::unique_lock<std::mutex> trava(b->trava);
    for (;;) {
        b->mudou.wait(trava, [b] { return b->parar || (!b->fila.empty() && b->fila.front()->pronta); });
        if (b->parar) break;
        ARQUIVO_XZ_Entrega entrega = std::move(b->fila.front());
        b->fila.pop_front();
        b->emCurso = entrega->bloco;
        trava.unlock();
        ARQUIVO_XZ_Decodificado bytes = ARQUIVO_XZ_decodificarEntrega(&fluxo, &pronto, entrega.get());
        trava.lock();
        b->emCurso = ARQUIVO_XZ_NENHUM;
        try {
            if (bytes) ARQUIVO_XZ_guardar(b, entrega->bloco, bytes);
            b->livres.push_back(std::move(entrega));
        } catch (const std::bad_alloc&) {
            // Not kept, or its buffer not reused: both are only lost work.
        }
        b->mudou.notify_all();
    }
    trava.unlock();
    if (pronto) lzma_end(&fluxo);
}

// Closing waits for a decode under way: the worker never outlives the record it writes to.
_arquivo_xz_blocos::~_arquivo_xz_blocos() {
    {
        std::lock_guard<std::mutex> t(trava);
        parar = true;
    }
    mudou.notify_all();
    if (trabalhador.joinable()) trabalhador.join();
}

// ---------------------------------------------------------------------------------------------------
// Reader
// ---------------------------------------------------------------------------------------------------

static uint32_t ARQUIVO_XZ_inicioDoBloco(_arquivo_xz* e, uint32_t i) {
    return i == 0 ? 0 : e->tabela[i - 1];
}

static uint32_t ARQUIVO_XZ_tamanhoDoBloco(_arquivo_xz* e, uint32_t i) {
    return e->tabela[i] - ARQUIVO_XZ_inicioDoBloco(e, i);
}

// Reads the compressed bytes of block i from the base (moved to the block's start when needed) into
// destino; returns their count, 0 when the base delivers fewer.
static uint32_t ARQUIVO_XZ_lerCompactado(_arquivo_xz* e, uint32_t i, std::vector<unsigned char>* destino) {
    uint64_t inicio = uint64_t(i) * ARQUIVO_XZ_BLOCO;
    if (inicio >= e->tamanhoCompactado) return 0;
    uint32_t k = e->tamanhoCompactado - uint32_t(inicio);
    if (k > ARQUIVO_XZ_BLOCO) k = ARQUIVO_XZ_BLOCO;
    if (destino->size() < k) destino->resize(ARQUIVO_XZ_BLOCO);
    if (e->base->posicao(e->base) != inicio) e->base->irPara(e->base, uint32_t(inicio));
    if (!ARQUIVO_lerTudo(e->base, destino->data(), k)) return 0;
    e->consumido = uint32_t(inicio) + k;
    return k;
}

// Whether block i is on its way: in the worker's queue, or being decoded by the worker or a reader.
// Called with the lock held.
static bool ARQUIVO_XZ_pendente(_arquivo_xz_blocos* b, uint32_t i) {
    if (b->emCurso == i || std::find(b->lendo.begin(), b->lendo.end(), i) != b->lendo.end()) return true;
    for (const ARQUIVO_XZ_Entrega& f : b->fila)
        if (f->bloco == i) return true;
    return false;
}

// Whether block j exists, is neither kept nor handed to the worker, and would be kept. Called with the
// lock held.
static bool ARQUIVO_XZ_faltando(_arquivo_xz* e, uint32_t j) {
    return j < e->quantidadeBlocos && ARQUIVO_XZ_tamanhoDoBloco(e, j) <= ARQUIVO_XZ_GUARDA &&
           !ARQUIVO_XZ_guardado(e->blocos.get(), j) && !ARQUIVO_XZ_pendente(e->blocos.get(), j);
}

// Takes block i back from the worker's queue when it is ready and not started, to decode it on this
// thread; null otherwise. Called with the lock held.
static ARQUIVO_XZ_Entrega ARQUIVO_XZ_retomar(_arquivo_xz_blocos* b, uint32_t i) {
    for (auto f = b->fila.begin(); f != b->fila.end(); ++f)
        if ((*f)->bloco == i && (*f)->pronta) {
            ARQUIVO_XZ_Entrega entrega = std::move(*f);
            b->fila.erase(f);
            return entrega;
        }
    return nullptr;
}

// Queues for the worker the missing blocks among the ARQUIVO_XZ_PROFUNDIDADE after block i, while its
// queue has room, and returns them for this reader to fill. Starts the worker with the first one; with
// no thread to spare nothing is handed over and readers decode everything, as without the worker.
// Called with the lock held.
static std::vector<_arquivo_xz_entrega*> ARQUIVO_XZ_reservar(_arquivo_xz* e, uint32_t i) {
    _arquivo_xz_blocos* b = e->blocos.get();
    std::vector<_arquivo_xz_entrega*> reservadas;
    for (uint32_t j = i + 1; j <= i + ARQUIVO_XZ_PROFUNDIDADE && b->fila.size() < ARQUIVO_XZ_PROFUNDIDADE;
         j++) {
        if (!ARQUIVO_XZ_faltando(e, j)) continue;
        if (!b->trabalhador.joinable()) {
            try {
                b->trabalhador = std::thread(ARQUIVO_XZ_trabalhar, b);
            } catch (const std::system_error&) {
                break;
            }
        }
        ARQUIVO_XZ_Entrega entrega;
        if (b->livres.empty()) {
            entrega = std::make_unique<_arquivo_xz_entrega>();
        } else {
            entrega = std::move(b->livres.back());
            b->livres.pop_back();
        }
        entrega->bloco = j;
        entrega->tamanho = ARQUIVO_XZ_tamanhoDoBloco(e, j);
        entrega->k = 0;
        entrega->pronta = false;
        reservadas.push_back(entrega.get());
        b->fila.push_back(std::move(entrega));
    }
    return reservadas;
}

// Fills the reserved blocks from the base in order, each ready for the worker as soon as it is read.
// Once the base delivers short, that block and the ones after it are withdrawn: the reader that reaches
// them reads them again and reports what it finds.
static void ARQUIVO_XZ_entregar(_arquivo_xz* e, const std::vector<_arquivo_xz_entrega*>& reservadas) {
    _arquivo_xz_blocos* b = e->blocos.get();
    bool lido = true;
    for (_arquivo_xz_entrega* r : reservadas) {
        uint32_t k = 0;
        try {
            k = lido ? ARQUIVO_XZ_lerCompactado(e, r->bloco, &r->compactado) : 0;
        } catch (const std::bad_alloc&) {
            k = 0; // withdrawn like a short read: the reader that reaches it tries again
        }
        lido = k != 0;
        {
            std::lock_guard<std::mutex> trava(b->trava);
            if (lido) {
                r->k = k;
                r->pronta = true;
            } else {
                auto f = std::find_if(b->fila.begin(), b->fila.end(),
                                      [r](const ARQUIVO_XZ_Entrega& x) { return x.get() == r; });
                b->livres.push_back(std::move(*f));
                b->fila.erase(f);
            }
        }
        b->mudou.notify_all();
    }
}

// Decodes block i from its k compressed bytes here and keeps it for the other readers, ending its mark
// as being decoded by a reader; null when it is damaged.
static ARQUIVO_XZ_Decodificado ARQUIVO_XZ_decodificar(_arquivo_xz* e, uint32_t i,
                                                      const unsigned char* compactado, uint32_t k) {
    _arquivo_xz_blocos* b = e->blocos.get();
    auto bytes = std::make_shared<std::vector<unsigned char>>();
    bool certo = k && ARQUIVO_XZ_decodificarBloco(&e->codificador, &e->codificadorPronto, compactado, k,
                                                  ARQUIVO_XZ_tamanhoDoBloco(e, i), bytes.get());
    {
        std::lock_guard<std::mutex> trava(b->trava);
        if (certo) ARQUIVO_XZ_guardar(b, i, bytes);
        auto marca = std::find(b->lendo.begin(), b->lendo.end(), i);
        if (marca != b->lendo.end()) b->lendo.erase(marca);
    }
    b->mudou.notify_all();
    return certo ? bytes : nullptr;
}

// Reads block i from the base and decodes it here; null when the base delivers short or it is damaged.
static ARQUIVO_XZ_Decodificado ARQUIVO_XZ_decodificarDaBase(_arquivo_xz* e, uint32_t i) {
    uint32_t k = ARQUIVO_XZ_lerCompactado(e, i, &e->saida);
    return ARQUIVO_XZ_decodificar(e, i, e->saida.data(), k);
}

// Decodes a block taken back from the worker's queue here, and returns its entry for reuse.
static ARQUIVO_XZ_Decodificado ARQUIVO_XZ_decodificarRetomada(_arquivo_xz* e, ARQUIVO_XZ_Entrega entrega) {
    ARQUIVO_XZ_Decodificado bytes =
        ARQUIVO_XZ_decodificar(e, entrega->bloco, entrega->compactado.data(), entrega->k);
    std::lock_guard<std::mutex> trava(e->blocos->trava);
    e->blocos->livres.push_back(std::move(entrega));
    return bytes;
}

// Waits until the worker is done with block i, then takes it if kept (null otherwise).
static ARQUIVO_XZ_Decodificado ARQUIVO_XZ_esperar(_arquivo_xz_blocos* b, uint32_t i) {
    std::unique_lock<std::mutex> trava(b->trava);
    b->mudou.wait(trava, [b, i] { return !ARQUIVO_XZ_pendente(b, i); });
    return ARQUIVO_XZ_procurar(b, i);
}

// The decoded bytes of block i: kept by a reader of the same content, decoded by the worker, or decoded
// here. Every call first tops up the worker's queue with the blocks that follow (once the content is
// decoded and kept, there are none). A block still queued is taken back and decoded here rather than
// waited for; while the worker decodes block i itself, a sequential reader decodes the next one
// meanwhile. A block the worker could not decode is decoded here again, so that this reader reports it.
static ARQUIVO_XZ_Decodificado ARQUIVO_XZ_obter(_arquivo_xz* e, uint32_t i, bool sequencial) {
    _arquivo_xz_blocos* b = e->blocos.get();
    ARQUIVO_XZ_Decodificado guardado;
    ARQUIVO_XZ_Entrega retomada;
    bool daBase = false; // block i is nowhere yet
    std::vector<_arquivo_xz_entrega*> reservadas;
    {
        std::lock_guard<std::mutex> trava(b->trava);
        guardado = ARQUIVO_XZ_procurar(b, i);
        if (!guardado) {
            retomada = ARQUIVO_XZ_retomar(b, i);
            if (!retomada && sequencial && b->emCurso == i) retomada = ARQUIVO_XZ_retomar(b, i + 1);
            daBase = !retomada && !ARQUIVO_XZ_pendente(b, i);
            // Marked before the queue is topped up, so that it is not queued again.
            if (daBase || retomada) b->lendo.push_back(daBase ? i : retomada->bloco);
        }
        if (ARQUIVO_XZ_antecipar) reservadas = ARQUIVO_XZ_reservar(e, i);
    }
    // The base goes on in order: block i, then the blocks handed over.
    uint32_t k = daBase ? ARQUIVO_XZ_lerCompactado(e, i, &e->saida) : 0;
    ARQUIVO_XZ_entregar(e, reservadas);
    if (guardado) return guardado;
    if (daBase) return ARQUIVO_XZ_decodificar(e, i, e->saida.data(), k);
    if (retomada && retomada->bloco == i) return ARQUIVO_XZ_decodificarRetomada(e, std::move(retomada));
    if (retomada)
        ARQUIVO_XZ_decodificarRetomada(e, std::move(retomada)); // a damaged one is reported when reached
    guardado = ARQUIVO_XZ_esperar(b, i);
    return guardado ? guardado : ARQUIVO_XZ_decodificarDaBase(e, i);
}

// Makes block i current. A block that fails to decode is reported in the log and left empty, so reads
// stop there instead of returning garbage; it is never kept, so a later read decodes it again.
// Without memory for it, a block reads as damaged: its reader's mark goes, so no other reader waits on it.
static bool ARQUIVO_XZ_carregar(_arquivo_xz* e, uint32_t i, bool sequencial) {
    try {
        e->atual = ARQUIVO_XZ_obter(e, i, sequencial);
    } catch (const std::bad_alloc&) {
        e->atual = nullptr;
        _arquivo_xz_blocos* b = e->blocos.get();
        {
            std::lock_guard<std::mutex> trava(b->trava);
            auto marca = std::find(b->lendo.begin(), b->lendo.end(), i);
            if (marca != b->lendo.end()) b->lendo.erase(marca);
        }
        b->mudou.notify_all();
    }
    e->blocoAtual = i + 1;
    e->posicaoBloco = 0;
    e->danificado = !e->atual;
    if (e->danificado) ARQUIVO_logar("Erro ao descompactar bloco", int(i));
    e->tamanhoBloco = e->atual ? uint32_t(e->atual->size()) : 0;
    return !e->danificado;
}

static unsigned int ARQUIVO_XZ_ler(_arquivo* a, unsigned char* destino, unsigned int quantidade) {
    _arquivo_xz* e = ARQUIVO_XZ_estado(a);
    if (e->modo != 'S') return 0;
    uint32_t entregues = 0;
    for (;;) {
        uint32_t parte = e->tamanhoBloco - e->posicaoBloco;
        if (parte > quantidade - entregues) parte = quantidade - entregues;
        if (parte) memcpy(destino + entregues, e->atual->data() + e->posicaoBloco, parte);
        e->posicaoBloco += parte;
        entregues += parte;
        if (entregues == quantidade || e->danificado || e->blocoAtual == e->quantidadeBlocos)
            return entregues;
        ARQUIVO_XZ_carregar(e, e->blocoAtual, true);
    }
}

static void ARQUIVO_XZ_irPara(_arquivo* a, unsigned int destino) {
    _arquivo_xz* e = ARQUIVO_XZ_estado(a);
    if (e->modo != 'S') return;
    if (e->blocoAtual > 0 && !e->danificado) {
        uint32_t inicio = ARQUIVO_XZ_inicioDoBloco(e, e->blocoAtual - 1);
        if (destino >= inicio && destino < e->tabela[e->blocoAtual - 1]) {
            e->posicaoBloco = destino - inicio;
            return;
        }
    }
    if (destino >= e->tabela[e->quantidadeBlocos - 1]) return;
    uint32_t j = uint32_t(std::upper_bound(e->tabela.begin(), e->tabela.end(), destino) - e->tabela.begin());
    if (ARQUIVO_XZ_carregar(e, j, false)) e->posicaoBloco = destino - ARQUIVO_XZ_inicioDoBloco(e, j);
}

static unsigned int ARQUIVO_XZ_posicaoLeitor(_arquivo_xz* e) {
    if (e->blocoAtual < 2) return e->posicaoBloco;
    return e->tabela[e->blocoAtual - 2] + e->posicaoBloco;
}

// ---------------------------------------------------------------------------------------------------
// Writer
// ---------------------------------------------------------------------------------------------------

// One encoder run over the first n pending bytes with a full flush; returns the output size
// (stream header included) in e->saida.
static uint32_t ARQUIVO_XZ_comprimir(_arquivo_xz* e, uint32_t n) {
    const unsigned char* entrada = e->bloco.data() + e->inicioPendente;
    size_t capacidade = lzma_stream_buffer_bound(n);
    if (e->saida.size() < capacidade) e->saida.resize(capacidade);
    lzma_stream* s = &e->codificador;
    ARQUIVO_XZ_comprimidos++;
    // The preset's settings, but a dictionary no larger than the input can use (rounded up to a power of
    // two, at least the format's 4 KiB): the match finder's hash table is sized by it and cleared on every
    // run, and at the preset's 64 MiB that clearing cost a quarter of the packing's time.
    lzma_options_lzma opcoes;
    if (lzma_lzma_preset(&opcoes, ARQUIVO_XZ_PRESET)) return 0;
    uint32_t dicionario = 4096;
    while (dicionario < n && dicionario < opcoes.dict_size)
        dicionario <<= 1;
    opcoes.dict_size = dicionario;
    lzma_filter filtros[] = {{LZMA_FILTER_LZMA2, &opcoes}, {LZMA_VLI_UNKNOWN, nullptr}};
    if (lzma_stream_encoder(s, filtros, LZMA_CHECK_NONE) != LZMA_OK) return 0;
    e->codificadorPronto = true;
    s->next_in = entrada;
    s->avail_in = n;
    s->next_out = e->saida.data();
    s->avail_out = capacidade;
    lzma_ret r;
    do
        r = lzma_code(s, LZMA_FULL_FLUSH);
    while (r == LZMA_OK && s->avail_out > 0);
    if (r != LZMA_STREAM_END) return 0;
    return uint32_t(capacidade - s->avail_out);
}

static void ARQUIVO_XZ_recomecarBusca(_arquivo_xz_busca* b) {
    b->curtoN = b->curtoM = b->longoN = b->longoM = 0;
    b->ultimoN = b->ultimoM = b->penultimoN = b->penultimoM = 0;
    b->largura = b->larguraAnterior = 0;
    b->curto.clear();
}

static void ARQUIVO_XZ_emitir(_arquivo_xz* e, const unsigned char* bloco, uint32_t n) {
    e->base->escrever(e->base, const_cast<unsigned char*>(bloco), ARQUIVO_XZ_BLOCO);
    e->inicioPendente += n;
    e->tamanhoBloco -= n;
    e->consumido += n;
    e->tabela.push_back(e->consumido);
    ARQUIVO_XZ_recomecarBusca(&e->busca); // its trials measured the bytes just emitted
    e->quantidadeBlocos++;
    e->estimativa = n;
}

// A block that falls short of 65,536 bytes by a few bytes, grown to exactly that size by enlarging its
// header (xz Block Headers may carry zero padding). Used only when no input size gives an exact fit.
static bool ARQUIVO_XZ_completar(const std::vector<unsigned char>& curto, uint32_t m,
                                 std::vector<unsigned char>* bloco) {
    const unsigned char* b = curto.data() + ARQUIVO_XZ_CABECALHO;
    uint32_t cabecalho = (uint32_t(b[0]) + 1) * 4;
    uint32_t falta = ARQUIVO_XZ_ALVO - m;
    if (cabecalho + falta > LZMA_BLOCK_HEADER_SIZE_MAX) return false;
    lzma_filter filtros[LZMA_FILTERS_MAX + 1];
    lzma_block info = {};
    info.version = 1;
    info.header_size = cabecalho;
    info.check = LZMA_CHECK_NONE;
    info.filters = filtros;
    if (lzma_block_header_decode(&info, nullptr, b) != LZMA_OK) return false;
    info.header_size = cabecalho + falta;
    bloco->assign(ARQUIVO_XZ_BLOCO, 0);
    bool certo = lzma_block_header_encode(&info, bloco->data()) == LZMA_OK;
    for (int f = 0; filtros[f].id != LZMA_VLI_UNKNOWN; f++)
        free(filtros[f].options);
    if (certo) memcpy(bloco->data() + cabecalho + falta, b + cabecalho, m - ARQUIVO_XZ_CABECALHO - cabecalho);
    return certo;
}

// The size of an encoder output of m bytes before its block padding, read from the LZMA2 chunk headers
// (the padding hides up to 3 bytes of how far a trial is from a full block); m itself when the
// chunks do not add up.
static uint32_t ARQUIVO_XZ_tamanhoExato(const std::vector<unsigned char>& saida, uint32_t m) {
    uint32_t p = ARQUIVO_XZ_CABECALHO + (uint32_t(saida[ARQUIVO_XZ_CABECALHO]) + 1) * 4;
    while (p + 5 <= m) {
        uint32_t controle = saida[p];
        if (controle == 0x00) return p + 1; // end of the LZMA2 data
        if (controle == 0x01 || controle == 0x02)
            p += 3 + ((uint32_t(saida[p + 1]) << 8 | saida[p + 2]) + 1); // stored chunk
        else if (controle >= 0x80)
            p += 5 + ((controle >> 5 & 3) >= 2 ? 1 : 0) + ((uint32_t(saida[p + 3]) << 8 | saida[p + 4]) + 1);
        else
            break;
    }
    return p < m && saida[p] == 0x00 ? p + 1 : m;
}

// Records a trial of n input bytes that gave m output bytes (not a full block).
static void ARQUIVO_XZ_anotar(_arquivo_xz_busca* b, uint32_t n, uint32_t m,
                              const std::vector<unsigned char>& saida) {
    uint32_t exato = ARQUIVO_XZ_tamanhoExato(saida, m);
    b->larguraAnterior = b->largura;
    b->largura = b->longoN ? b->longoN - b->curtoN : 0;
    b->penultimoN = b->ultimoN, b->penultimoM = b->ultimoM;
    b->ultimoN = n, b->ultimoM = exato;
    if (m < ARQUIVO_XZ_ALVO && n > b->curtoN) {
        b->curtoN = n, b->curtoM = exato;
        b->curto.assign(saida.begin(), saida.begin() + m);
    }
    if (m > ARQUIVO_XZ_ALVO && (n < b->longoN || !b->longoN)) b->longoN = n, b->longoM = exato;
}

// The next input size to try, strictly between the largest known short and the smallest known long
// input, and at most P. It aims at the middle of the exact sizes that pad to a full block. Output
// grows with input about linearly near a block's size: the guess follows the line through the two
// latest trials when they are far enough apart for the output's byte steps not to matter, else the
// data's own ratio of output to input; once both ends are known and close, it interpolates between
// them. A guess outside the interval bisects it instead, and so does every guess once two trials failed to
// halve the interval (where the ratio changes within the data, the lines can zigzag).
static uint32_t ARQUIVO_XZ_palpite(const _arquivo_xz_busca* b, uint32_t P) {
    const double alvo = ARQUIVO_XZ_ALVO - 1.5;
    uint32_t piso = b->curtoN + 1, teto = b->longoN ? b->longoN - 1 : P;
    if (teto > P) teto = P;
    double inclinacao = double(b->ultimoM) / b->ultimoN;
    double dn = double(b->ultimoN) - b->penultimoN, dm = double(b->ultimoM) - b->penultimoM;
    if (b->penultimoN && std::fabs(dn) >= 16 && dm / dn > 0) inclinacao = dm / dn;
    double g = b->ultimoN + (alvo - b->ultimoM) / inclinacao;
    if (b->curtoN && b->longoN && b->longoN - b->curtoN < 64)
        g = b->curtoN + (alvo - b->curtoM) * (b->longoN - b->curtoN) / (double(b->longoM) - b->curtoM);
    g = std::floor(g + 0.5);
    if (g == b->ultimoN) g += b->ultimoM < alvo ? 1 : -1;
    if (g > teto && !b->longoN) return teto; // all that is pending, when nothing yet overshot
    bool lento = b->longoN && b->larguraAnterior && b->longoN - b->curtoN > b->larguraAnterior / 2;
    if (g >= piso && g <= teto && !lento) return uint32_t(g);
    return piso + (teto - piso) / 2;
}

// Emits as many full blocks as the pending bytes can fill. The first guess is the previous block's input
// size (its ratio of input to output applied to a full block); each trial then narrows the interval
// between the largest input known to fall short and the smallest known to overshoot, so the search
// ends. When no input size fits exactly, the largest short block is padded to size.
static void ARQUIVO_XZ_preencherBlocos(_arquivo_xz* e) {
    std::vector<unsigned char> completo;
    for (;;) {
        uint32_t P = e->tamanhoBloco;
        _arquivo_xz_busca* b = &e->busca;
        // Below this much input no block can reach 65,536 bytes (incompressible data grows by under 10 %).
        if (uint64_t(P) * 11 / 10 <= 65547 || b->curtoN >= P) return;
        if (b->longoN && b->longoN - b->curtoN <= 1) { // no input size fits: pad the largest short block
            if (!b->curtoN || !ARQUIVO_XZ_completar(b->curto, uint32_t(b->curto.size()), &completo)) return;
            ARQUIVO_XZ_emitir(e, completo.data(), b->curtoN);
            continue;
        }
        uint32_t n = b->ultimoN ? ARQUIVO_XZ_palpite(b, P) : std::min(e->estimativa, P);
        uint32_t m = ARQUIVO_XZ_comprimir(e, n);
        if (m == 0) return; // encoder failure: keep everything pending for the final block
        if (m == ARQUIVO_XZ_ALVO) {
            ARQUIVO_XZ_emitir(e, e->saida.data() + ARQUIVO_XZ_CABECALHO, n);
            continue;
        }
        ARQUIVO_XZ_anotar(b, n, m, e->saida);
        if (n == P && m < ARQUIVO_XZ_ALVO) {
            e->saidaCompleta = m; // the final block as it stands, unless more is written
            return;
        }
    }
}

static unsigned int ARQUIVO_XZ_escrever(_arquivo* a, unsigned char* origem, unsigned int quantidade) {
    _arquivo_xz* e = ARQUIVO_XZ_estado(a);
    if (e->modo != 'N') return 0;
    if (e->inicioPendente > 0 && e->inicioPendente >= e->bloco.size() / 2) {
        e->bloco.erase(e->bloco.begin(), e->bloco.begin() + e->inicioPendente);
        e->inicioPendente = 0;
    }
    e->bloco.insert(e->bloco.end(), origem, origem + quantidade);
    e->saidaCompleta = 0;
    e->tamanhoBloco += quantidade;
    ARQUIVO_XZ_preencherBlocos(e);
    return quantidade;
}

// The final block: every pending byte in one run.
static uint32_t ARQUIVO_XZ_comprimirPendentes(_arquivo_xz* e) {
    if (!e->tamanhoBloco) return 0;
    if (!e->saidaCompleta) e->saidaCompleta = ARQUIVO_XZ_comprimir(e, e->tamanhoBloco);
    return e->saidaCompleta;
}

// ---------------------------------------------------------------------------------------------------
// Operations of both directions
// ---------------------------------------------------------------------------------------------------

static unsigned int ARQUIVO_XZ_posicao(_arquivo* a) {
    _arquivo_xz* e = ARQUIVO_XZ_estado(a);
    if (e->modo == 'S') return ARQUIVO_XZ_posicaoLeitor(e);
    return e->consumido + e->tamanhoBloco;
}

static unsigned int ARQUIVO_XZ_tamanho(_arquivo* a) {
    _arquivo_xz* e = ARQUIVO_XZ_estado(a);
    if (e->modo == 'S') return e->tabela[e->quantidadeBlocos - 1];
    uint32_t m = ARQUIVO_XZ_comprimirPendentes(e);
    uint32_t final = m > ARQUIVO_XZ_CABECALHO ? m - ARQUIVO_XZ_CABECALHO : 0;
    uint32_t entradas = e->quantidadeBlocos + (e->tamanhoBloco ? 1 : 0);
    return e->base->tamanho(e->base) + final + 4 * entradas;
}

static void ARQUIVO_XZ_fechar(_arquivo* a) {
    _arquivo_xz* e = ARQUIVO_XZ_estado(a);
    if (e->modo == 'N') {
        uint32_t m = ARQUIVO_XZ_comprimirPendentes(e);
        if (m > ARQUIVO_XZ_CABECALHO)
            e->base->escrever(e->base, e->saida.data() + ARQUIVO_XZ_CABECALHO, m - ARQUIVO_XZ_CABECALHO);
        if (e->tamanhoBloco) e->tabela.push_back(e->consumido + e->tamanhoBloco);
        std::vector<unsigned char> tabela(4 * e->tabela.size());
        for (size_t i = 0; i < e->tabela.size(); i++)
            ARQUIVO_escreverU32(tabela.data() + 4 * i, e->tabela[i]);
        if (!tabela.empty()) e->base->escrever(e->base, tabela.data(), uint32_t(tabela.size()));
    }
    if (e->codificadorPronto) lzma_end(&e->codificador);
    e->base->fechar(e->base);
    delete e;
    free(a);
}

static _arquivo* ARQUIVO_XZ_criar(_arquivo* a) {
    _arquivo_xz* e = ARQUIVO_XZ_estado(a);
    _arquivo* base = e->base->criar(e->base);
    if (!base) return nullptr;
    _arquivo* novo = e->modo == 'S' ? arquivo_lerXZ(base) : arquivo_criarXZ(base);
    if (!novo) {
        base->fechar(base);
        return nullptr;
    }
    // The duplicate reads the same data again, so it shares the decoded blocks; unless the data changed
    // underneath meanwhile (another table), when it keeps its own.
    _arquivo_xz* n = ARQUIVO_XZ_estado(novo);
    if (e->modo == 'S' && n->tamanhoCompactado == e->tamanhoCompactado && n->tabela == e->tabela)
        n->blocos = e->blocos;
    return novo;
}

static _arquivo* ARQUIVO_XZ_novo(_arquivo* base, _arquivo_xz* e) {
    _arquivo* a = static_cast<_arquivo*>(calloc(1, sizeof(_arquivo)));
    if (!a) {
        delete e;
        return nullptr;
    }
    e->base = base;
    a->ler = ARQUIVO_XZ_ler;
    a->escrever = ARQUIVO_XZ_escrever;
    a->posicao = ARQUIVO_XZ_posicao;
    a->irPara = ARQUIVO_XZ_irPara;
    a->tamanho = ARQUIVO_XZ_tamanho;
    a->fechar = ARQUIVO_XZ_fechar;
    a->criar = ARQUIVO_XZ_criar;
    a->estado = e;
    return a;
}

_arquivo* arquivo_criarXZ(_arquivo* base) {
    if (!base) return nullptr;
    _arquivo_xz* e = new _arquivo_xz();
    e->modo = 'N';
    e->estimativa = ARQUIVO_XZ_BLOCO;
    e->codificador = LZMA_STREAM_INIT;
    return ARQUIVO_XZ_novo(base, e);
}

// The reading state over base with its block table, or null when the table is not one (it throws
// std::bad_alloc when memory runs out, leaving nothing behind).
static _arquivo_xz* ARQUIVO_XZ_lerTabela(_arquivo* base) {
    uint32_t S = base->tamanho(base);
    // One full block plus its table entry is 65,540 bytes, and a final block plus its entry never more.
    uint32_t N = uint32_t((uint64_t(S) + 65539) / 65540);
    std::unique_ptr<_arquivo_xz> e(new _arquivo_xz());
    e->modo = 'S';
    e->codificador = LZMA_STREAM_INIT;
    e->blocos = std::make_shared<_arquivo_xz_blocos>();
    e->quantidadeBlocos = N;
    e->tamanhoCompactado = S - 4 * N;
    bool certo = N >= 1 && S >= 4 * uint64_t(N);
    if (certo) {
        std::vector<unsigned char> bytes(4 * size_t(N));
        base->irPara(base, S - 4 * N);
        certo = ARQUIVO_lerTudo(base, bytes.data(), 4 * N);
        base->irPara(base, 0);
        e->tabela.resize(N);
        for (uint32_t i = 0; certo && i < N; i++) {
            e->tabela[i] = ARQUIVO_lerU32(bytes.data() + 4 * i);
            certo = i == 0 || e->tabela[i] >= e->tabela[i - 1];
        }
    }
    return certo ? e.release() : nullptr;
}

_arquivo* arquivo_lerXZ(_arquivo* base) {
    ARQUIVO_logar("Abrindo arquivo compactado para leitura", -1);
    _arquivo_xz* e = nullptr;
    try {
        if (base) e = ARQUIVO_XZ_lerTabela(base);
    } catch (const std::bad_alloc&) {
        e = nullptr;
    }
    _arquivo* a = e ? ARQUIVO_XZ_novo(base, e) : nullptr;
    if (a) {
        ARQUIVO_logar("Arquivo compactado aberto para leitura com sucesso", -1);
        return a;
    }
    ARQUIVO_logar("Erro ao abrir arquivo compactado para leitura", -1);
    return nullptr;
}
