// The playlist stream. SFML's streaming thread asks for one second of sound at a time (onGetData) and
// keeps three such chunks queued; the list hands it the current item's window frame by frame and, when
// an item ends, follows the item's rule to the next one.
//
// Two facts of SFML 2.5 over OpenAL shape this file: a stream that is re-initialised while it runs
// ends, and an OpenAL queue refuses a buffer of another rate or channel count than the buffers already
// in it. An item of another format therefore ends the running stream, and a restarter thread starts it
// again in the new format once what was queued has played. An empty chunk also ends a stream, so an
// item that ends with nothing left to deliver hands over to the next item within the same call.
#include "motor/lista.h"

#include <SFML/System/Err.hpp>
#include <SFML/System/Lock.hpp>
#include <SFML/System/Sleep.hpp>

#include <algorithm>
#include <chrono>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <sstream>

namespace {

// Chunks the stream queues before it starts to play (SFML's buffer count).
const unsigned LISTA_CHUNKS_INICIAIS = 3;
// Items in a row that may end without a single sample before the list counts as run out: rules that
// loop over empty windows would otherwise keep the streaming thread busy for ever.
const unsigned LISTA_ITENS_VAZIOS_MAXIMO = 64;
// Attempts of a loader to open an item whose decoder is missing, and the pause between them.
const unsigned LISTA_TENTATIVAS_ABRIR = 3;
const int LISTA_PAUSA_TENTATIVA_MS = 20;
// Samples read to tell a decodable file from one whose header lies about its contents.
const sf::Uint64 LISTA_AMOSTRAS_PROVA = 4096;
// The longest Ogg page: a 27-byte header, 255 segment sizes and 255 segments of 255 bytes.
const sf::Int64 LISTA_PAGINA_OGG_MAXIMA = 27 + 255 + 255 * 255;
// The header-type bit of an Ogg page that marks the last page of its stream.
const unsigned char LISTA_OGG_FIM_DO_FLUXO = 0x04;

struct _audio_tarefa {
    sf::Lista* lista;
    unsigned* indice;
};

long long LISTA_agoraNs() {
    return std::chrono::duration_cast<std::chrono::nanoseconds>(
               std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

// What SFML writes to its error stream while `fazer` runs.
template <typename F>
std::string LISTA_escutarErros(F fazer) {
    std::ostringstream dito;
    std::streambuf* antes = sf::err().rdbuf(dito.rdbuf());
    fazer();
    sf::err().rdbuf(antes);
    std::string texto = dito.str();
    for (char& c : texto)
        if (c == '\n') c = ' ';
    while (!texto.empty() && texto.back() == ' ')
        texto.pop_back();
    return texto;
}

// Channel counts the sound library has a format for.
bool LISTA_canaisAceitos(unsigned canais) {
    return canais == 1 || canais == 2 || canais == 4 || canais == 6 || canais == 7 || canais == 8;
}

// A decoder on `fluxo` that really decodes: null, and the reason, when the stream is no sound the
// library reads, has a format it cannot play, or fails on its first samples.
sf::InputSoundFile* LISTA_abrir(sf::InputStream* fluxo, std::string* motivo) {
    sf::InputSoundFile* decodificador = new sf::InputSoundFile();
    bool aberto = false;
    std::string erros = LISTA_escutarErros([&] { aberto = decodificador->openFromStream(*fluxo); });
    std::string falha;
    if (!aberto) {
        falha = erros.empty() ? "formato de som desconhecido" : erros;
    } else if (!LISTA_canaisAceitos(decodificador->getChannelCount())) {
        falha = "numero de canais sem suporte: " + std::to_string(decodificador->getChannelCount());
    } else if (decodificador->getSampleRate() == 0) {
        falha = "taxa de amostragem nula";
    } else {
        sf::Uint64 prova = std::min(LISTA_AMOSTRAS_PROVA, decodificador->getSampleCount());
        prova -= prova % decodificador->getChannelCount();
        std::vector<sf::Int16> amostras(prova);
        sf::Uint64 lidas = prova ? decodificador->read(amostras.data(), prova) : 0;
        if (lidas < prova) falha = "as primeiras amostras nao se decodificam";
    }
    if (falha.empty()) return decodificador;
    delete decodificador;
    if (motivo) *motivo = falha;
    return nullptr;
}

// Whether the bytes end with a whole Ogg page marked as the last of its stream.
bool LISTA_terminaEmPaginaFinal(const std::vector<unsigned char>& cauda) {
    const size_t n = cauda.size();
    for (size_t p = n >= 27 ? n - 27 + 1 : 0; p-- > 0;) {
        if (memcmp(&cauda[p], "OggS", 4) != 0 || cauda[p + 4] != 0) continue;
        size_t segmentos = cauda[p + 26], fim = p + 27 + segmentos;
        if (fim > n) continue;
        for (size_t s = p + 27; s < p + 27 + segmentos; s++)
            fim += cauda[s];
        if (fim == n) return (cauda[p + 5] & LISTA_OGG_FIM_DO_FLUXO) != 0;
    }
    return false;
}

// Whether `fluxo` is an Ogg stream cut short. The decoder measures an Ogg file from the last whole page it
// finds, so a file cut short opens as a shorter sound and nothing says what is missing; a whole one ends
// with the page that closes its stream. Leaves the stream at its start.
bool LISTA_oggCortado(sf::InputStream& fluxo) {
    char assinatura[4] = {};
    bool cortado = false;
    if (fluxo.seek(0) == 0 && fluxo.read(assinatura, 4) == 4 && memcmp(assinatura, "OggS", 4) == 0) {
        sf::Int64 tamanho = fluxo.getSize();
        sf::Int64 inicio = std::max<sf::Int64>(0, tamanho - LISTA_PAGINA_OGG_MAXIMA);
        std::vector<unsigned char> cauda(static_cast<size_t>(tamanho - inicio));
        size_t lidos = 0;
        sf::Int64 n = fluxo.seek(inicio) == inicio ? 1 : 0;
        while (n > 0 && lidos < cauda.size()) {
            n = fluxo.read(cauda.data() + lidos, static_cast<sf::Int64>(cauda.size() - lidos));
            if (n > 0) lidos += static_cast<size_t>(n);
        }
        cortado = lidos < cauda.size() || !LISTA_terminaEmPaginaFinal(cauda);
    }
    fluxo.seek(0);
    return cortado;
}

} // namespace

namespace sf {

Lista::Lista(Fabrica fabrica, bool silenciosa)
    : fabrica(fabrica), velocidade(1000), volume(1000), local(0), x(0), y(0), profundidade(0), distancia(0),
      configuracoes(0), quantidade(0), atual(0), instante(0), decodificadorAtual(nullptr),
      duracao(Time::Zero), silenciosa(silenciosa), retomar(false), formatoPendente(false), retomador(nullptr),
      esperaNaTroca(false), quadro(0), chamadas(0), inicioStreamNs(0), entregueNs(0), pausaInicioNs(0),
      pausadoNs(0), folgaMinimaMs(LONG_MAX), faltas(0) {
    setLoop(false);
    setAttenuation(0);
}

Lista::~Lista() {
    pararTudo();
    for (unsigned i = 0; i < quantidade; i++) {
        delete decodificadores[i];
        delete fluxos[i];
    }
}

// ---------------------------------------------------------------------------------------------------
// Items
// ---------------------------------------------------------------------------------------------------

long Lista::adicionarItem(char* nome, long inicio, long comprimento, std::string* motivo) {
    pararTudo();
    _audio_item item = {};
    item.nome = nome;
    item.inicio = std::max(0L, inicio);
    item.comprimento = std::max(0L, comprimento);
    itens.push_back(item);
    decodificadores.push_back(nullptr);
    fluxos.push_back(nullptr);
    carregadores.push_back(nullptr);
    quantidade++;
    if (carregarItem(quantidade - 1, motivo)) return static_cast<long>(quantidade - 1);
    itens.pop_back();
    decodificadores.pop_back();
    fluxos.pop_back();
    carregadores.pop_back();
    quantidade--;
    rebobinar();
    return -1;
}

bool Lista::carregarItem(unsigned indice, std::string* motivo) {
    if (indice >= quantidade) return false;
    pararTudo();
    for (_audio_item& i : itens)
        i.contador = 0;
    atual = 0;

    _audio_item& item = itens[indice];
    InputStream* fluxo = item.nome ? fabrica(item.nome) : nullptr;
    if (!fluxo) {
        if (motivo) *motivo = "recurso inexistente";
        return false;
    }
    bool cortado = LISTA_oggCortado(*fluxo);
    InputSoundFile* decodificador = LISTA_abrir(fluxo, motivo);
    if (!decodificador) {
        delete fluxo;
        return false;
    }
    item.taxa = decodificador->getSampleRate();
    item.canais = decodificador->getChannelCount();
    item.quadros = decodificador->getSampleCount() / item.canais;
    // The window in whole frames: a stereo seek that split a frame would swap the channels.
    Uint64 taxa = item.taxa;
    item.primeiro = std::min(item.quadros, static_cast<Uint64>(item.inicio) * taxa / 1000);
    item.ultimo =
        item.comprimento > 0
            ? std::min(item.quadros, static_cast<Uint64>(item.inicio + item.comprimento) * taxa / 1000)
            : item.quadros;
    item.ultimo = std::max(item.ultimo, item.primeiro);
    decodificador->seek(item.primeiro * item.canais);

    decodificadores[indice] = decodificador;
    fluxos[indice] = fluxo;
    carregadores[indice] = nullptr;
    duracao += seconds(static_cast<float>(decodificador->getSampleCount()) / static_cast<float>(item.taxa) /
                       static_cast<float>(item.canais));
    if (cortado) registrarDano(indice, "arquivo Ogg cortado: termina sem a pagina final");
    rebobinar();
    return true;
}

bool Lista::mudarPulo(unsigned destino, long repeticoes) {
    Lock trava(mutex);
    if (quantidade == 0) return false;
    itens[quantidade - 1].destino = destino;
    itens[quantidade - 1].repeticoes = repeticoes;
    return true;
}

Time Lista::getDuration() const {
    return duracao;
}

void Lista::registrarDano(unsigned indice, const std::string& motivo) {
    std::lock_guard<std::mutex> trava(mutexDanos);
    if (itens[indice].danificado) return;
    itens[indice].danificado = true;
    danos.push_back({itens[indice].nome ? itens[indice].nome : "", motivo});
}

std::vector<_audio_dano> Lista::pegarDanos() {
    std::vector<_audio_dano> achados;
    std::lock_guard<std::mutex> trava(mutexDanos);
    achados.swap(danos);
    return achados;
}

// ---------------------------------------------------------------------------------------------------
// Loader threads
// ---------------------------------------------------------------------------------------------------

void carregarArquivo(void* tarefa) {
    _audio_tarefa* t = static_cast<_audio_tarefa*>(tarefa);
    Lista* lista = t->lista;
    unsigned indice = *t->indice;
    free(t->indice);
    free(t);
    Lock trava(lista->mutex);
    _audio_item& item = lista->itens[indice];
    // Every item's decoder is opened when the item is added, so this only runs for one that was lost.
    // A member that does not open now will not open later: a few tries, then the item stays silent.
    for (unsigned tentativa = 0; !lista->decodificadores[indice] && tentativa < LISTA_TENTATIVAS_ABRIR;
         tentativa++) {
        if (tentativa > 0) sleep(milliseconds(LISTA_PAUSA_TENTATIVA_MS));
        InputStream* fluxo = item.nome ? lista->fabrica(item.nome) : nullptr;
        InputSoundFile* decodificador = fluxo ? LISTA_abrir(fluxo, nullptr) : nullptr;
        if (decodificador) {
            lista->decodificadores[indice] = decodificador;
            lista->fluxos[indice] = fluxo;
        } else {
            delete fluxo;
        }
    }
    if (lista->decodificadores[indice]) lista->decodificadores[indice]->seek(item.primeiro * item.canais);
}

void Lista::esperarCarregador(unsigned indice) {
    if (!carregadores[indice]) return;
    carregadores[indice]->wait();
    delete carregadores[indice];
    carregadores[indice] = nullptr;
}

void Lista::iniciarCarregador(unsigned indice) {
    esperarCarregador(indice);
    _audio_tarefa* tarefa = static_cast<_audio_tarefa*>(malloc(sizeof(_audio_tarefa)));
    unsigned* copia = static_cast<unsigned*>(malloc(sizeof(unsigned)));
    if (!tarefa || !copia) {
        // Without a loader the item is repositioned here, on the calling thread.
        free(tarefa);
        free(copia);
        Lock trava(mutex);
        if (decodificadores[indice])
            decodificadores[indice]->seek(itens[indice].primeiro * itens[indice].canais);
        return;
    }
    *copia = indice;
    tarefa->lista = this;
    tarefa->indice = copia;
    carregadores[indice] = new Thread(&carregarArquivo, tarefa);
    carregadores[indice]->launch();
}

// ---------------------------------------------------------------------------------------------------
// Place in the list
// ---------------------------------------------------------------------------------------------------

bool Lista::formatoDiferente(unsigned indice) const {
    return itens[indice].taxa != getSampleRate() || itens[indice].canais != getChannelCount();
}

bool Lista::entrarNoItem() {
    decodificadorAtual = decodificadores[atual];
    iniciarCarregador(atual);
    quadro = itens[atual].primeiro;
    instante = static_cast<long>(quadro * 1000 / itens[atual].taxa);
    return formatoDiferente(atual);
}

void Lista::avancar() {
    _audio_item& item = itens[atual];
    if (item.repeticoes == -1) {
        atual = item.destino;
    } else if (item.repeticoes == -2) {
        atual = atual + 1 < quantidade ? atual + 1 : item.destino;
    } else if (item.contador < item.repeticoes) {
        item.contador++;
        atual = item.destino;
    } else {
        item.contador = 0;
        atual++;
    }
}

void Lista::rebobinar() {
    for (_audio_item& i : itens)
        i.contador = 0;
    atual = 0;
    if (quantidade == 0) return;
    entrarNoItem();
    initialize();
}

void Lista::initialize() {
    if (quantidade == 0 || atual >= quantidade) return;
    const _audio_item& item = itens[atual];
    amostras.assign(static_cast<size_t>(item.taxa) * item.canais, 0);
    if (!silenciosa) SoundStream::initialize(item.canais, item.taxa);
    formatoPendente = false;
}

// ---------------------------------------------------------------------------------------------------
// Playing
// ---------------------------------------------------------------------------------------------------

void Lista::pararTudo() {
    for (;;) {
        {
            std::lock_guard<std::mutex> trava(controle);
            retomar = false;
        }
        SoundStream::stop();
        Thread* r;
        {
            // The stream may have asked for a restart before it stopped: that restart is cancelled.
            std::lock_guard<std::mutex> trava(controle);
            retomar = false;
            r = retomador;
            retomador = nullptr;
        }
        if (!r) break;
        r->wait();
        delete r;
        // A restarter that got in first may have started a stream again: stop that one too.
    }
    for (unsigned i = 0; i < carregadores.size(); i++)
        esperarCarregador(i);
    esperaNaTroca = false;
}

void Lista::play() {
    if (silenciosa) return;
    {
        std::lock_guard<std::mutex> trava(controle);
        Status estado = SoundStream::getStatus();
        if (estado == Paused) {
            pausadoNs += LISTA_agoraNs() - pausaInicioNs;
            SoundStream::play();
            return;
        }
        // Playing already (or about to go on in the next item's format): playing again would throw away
        // the seconds already queued.
        if (estado == Playing || retomar) return;
    }
    // The last stream, if any, ended by itself: its thread is joined before the next starts.
    pararTudo();
    if (quantidade == 0 || atual >= quantidade) return;
    if (formatoPendente || amostras.empty()) initialize();
    chamadas = 0;
    pausadoNs = 0;
    SoundStream::play();
}

void Lista::pause() {
    if (silenciosa) return;
    std::lock_guard<std::mutex> trava(controle);
    if (retomar && SoundStream::getStatus() == Stopped) {
        // Between two formats: the restart is called off and the next play goes on from the new item.
        retomar = false;
        esperaNaTroca = true;
        return;
    }
    if (SoundStream::getStatus() == Playing) pausaInicioNs = LISTA_agoraNs();
    SoundStream::pause();
}

void Lista::stop() {
    pararTudo();
    rebobinar();
}

SoundSource::Status Lista::getStatus() const {
    if (silenciosa) return Stopped;
    if (retomar) return Playing;
    if (esperaNaTroca) return Paused;
    return SoundStream::getStatus();
}

void retomarLista(void* dados) {
    Lista* lista = static_cast<Lista*>(dados);
    for (;;) {
        {
            std::lock_guard<std::mutex> trava(lista->controle);
            if (!lista->retomar) return;
            if (lista->SoundStream::getStatus() == SoundSource::Stopped) {
                lista->SoundStream::stop(); // joins the stream that drained
                lista->initialize();
                lista->chamadas = 0;
                lista->pausadoNs = 0;
                lista->SoundStream::play();
                lista->retomar = false;
                return;
            }
        }
        sleep(milliseconds(2));
    }
}

bool Lista::onGetData(Chunk& chunk) {
    chunk.samples = nullptr;
    chunk.sampleCount = 0;

    // How far ahead of the speaker the stream is: the sound handed over so far against the time it has
    // been playing. Below zero the queue ran dry before this chunk was asked for.
    long long agora = LISTA_agoraNs();
    if (chamadas == 0) {
        inicioStreamNs = agora;
        entregueNs = 0;
    } else if (chamadas >= LISTA_CHUNKS_INICIAIS) {
        long long folga = entregueNs - (agora - inicioStreamNs - pausadoNs.load());
        long folgaMs = static_cast<long>(folga / 1000000);
        if (folgaMs < folgaMinimaMs.load()) folgaMinimaMs = folgaMs;
        if (folga < 0) faltas++;
    }
    chamadas++;

    for (unsigned vazios = 0;;) {
        if (atual >= quantidade) {
            // Run out: the stream ends and the list waits at its first item for the next play.
            if (quantidade == 0) return false;
            for (_audio_item& i : itens)
                i.contador = 0;
            atual = 0;
            if (entrarNoItem()) formatoPendente = true;
            return false;
        }
        esperarCarregador(atual); // its repositioning comes before any read
        Uint64 lidas = 0;
        bool acabou = false, interrompido = false;
        unsigned indice = atual;
        unsigned canais = itens[atual].canais, taxa = itens[atual].taxa;
        {
            Lock trava(mutex);
            const _audio_item& item = itens[atual];
            Uint64 restantes = item.ultimo > quadro ? (item.ultimo - quadro) * canais : 0;
            Uint64 pedidas = std::min(restantes, static_cast<Uint64>(amostras.size()));
            if (pedidas > 0 && decodificadorAtual) lidas = decodificadorAtual->read(amostras.data(), pedidas);
            lidas -= lidas % canais;
            quadro += lidas / canais;
            instante = static_cast<long>(quadro * 1000 / taxa);
            // The window never reaches past the length the file announced, so a short read is the decoder
            // giving out early: damaged data (a block of the archive, a file cut short). The item ends there.
            interrompido = lidas < pedidas;
            acabou = interrompido || quadro >= item.ultimo;
            if (acabou) avancar();
        }
        if (interrompido) {
            const _audio_item& item = itens[indice];
            registrarDano(indice, "o som se interrompe aos " + std::to_string(quadro * 1000 / taxa) +
                                      " ms de " + std::to_string(item.quadros * 1000 / taxa) + " ms");
        }
        chunk.samples = amostras.data();
        chunk.sampleCount = static_cast<std::size_t>(lidas);
        entregueNs += static_cast<long long>(lidas / canais) * 1000000000LL / taxa;
        if (!acabou) return true;

        if (atual < quantidade && entrarNoItem()) {
            // The next item has another format: this stream ends once its queue has played, and the
            // restarter starts it again in the new format.
            formatoPendente = true;
            Thread* antigo;
            {
                std::lock_guard<std::mutex> trava(controle);
                retomar = true;
                antigo = retomador;
                retomador = new Thread(&retomarLista, this);
                retomador->launch();
            }
            if (antigo) {
                antigo->wait();
                delete antigo;
            }
            return false;
        }
        if (lidas > 0) return true;
        if (++vazios >= LISTA_ITENS_VAZIOS_MAXIMO) atual = quantidade;
    }
}

} // namespace sf
