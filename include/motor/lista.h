// The playlist stream: an SFML sound stream that plays a list of items one after another. Each item is
// a sound resource, optionally cut to a window of its file, with a rule that says where playback goes
// when the item ends. Every item keeps its own decoder open for the list's life, so switching items
// costs only a reposition, done by a short-lived loader thread.
//
// Threads: the owner (the main thread) adds items, plays, pauses, stops and destroys; SFML's streaming
// thread asks for chunks; loader threads reposition decoders; a short-lived restarter thread resumes the
// stream when the next item has another sample rate or channel count (an OpenAL queue holds one format,
// so the stream drains and starts again in the new one). Every decoder read and every repositioning
// happens under `mutex`.
#pragma once

#include <SFML/Audio/InputSoundFile.hpp>
#include <SFML/Audio/SoundStream.hpp>
#include <SFML/System/InputStream.hpp>
#include <SFML/System/Mutex.hpp>
#include <SFML/System/Thread.hpp>
#include <SFML/System/Time.hpp>

#include <atomic>
#include <mutex>
#include <string>
#include <vector>

// One item of a list. Times are milliseconds of the item's sound file.
struct _audio_item {
    char* nome;          // resource name, the caller's text (not copied: it must outlive the list)
    long inicio;         // where the item starts in its file
    long comprimento;    // how long it plays from inicio; 0 = to the end of the file
    unsigned destino;    // item the jump rule goes to, counted from 0
    long repeticoes;     // -1 always jump; -2 next item, or destino after the last; n >= 0 jump n times
    long contador;       // jumps made so far under a rule n >= 0
    unsigned taxa;       // the file's sample rate, frames per second
    unsigned canais;     // the file's channel count
    sf::Uint64 quadros;  // the file's length in frames
    sf::Uint64 primeiro; // first frame of the window
    sf::Uint64 ultimo;   // one past the last frame of the window (never beyond the file)
    bool danificado;     // found damaged (recorded once): written by whichever thread found it
};

// A sound found damaged after it opened: the item's resource name and why.
struct _audio_dano {
    std::string nome;
    std::string motivo;
};

namespace sf {

class Lista : public SoundStream {
  public:
    // Opens a resource by name; the list owns and deletes what it returns.
    typedef InputStream* (*Fabrica)(char* nome);

    // An empty list: nothing to play until an item is added. The sound library's distance attenuation is
    // off: whoever places the list computes its volume. A silent list (for a machine without a sound
    // device) keeps its items and its place but never plays, and never asks the sound library for a
    // format: the library would try to open the missing device again each time.
    explicit Lista(Fabrica fabrica, bool silenciosa = false);
    // Stops the stream and waits for every thread of the list before releasing anything.
    ~Lista() override;

    // Appends an item playing `nome` from `inicio` for `comprimento` ms (0: to the end of the file) and
    // rewinds the list to its first item. The item's index, or -1 when the resource cannot be decoded as
    // sound (nothing is added then); `motivo`, when given, then says why.
    long adicionarItem(char* nome, long inicio, long comprimento, std::string* motivo = nullptr);
    // Opens item `indice` (already in `itens`) and rewinds the list. False when its resource is not sound.
    bool carregarItem(unsigned indice, std::string* motivo = nullptr);
    // The jump rule of the last item; false when the list has no item.
    bool mudarPulo(unsigned destino, long repeticoes);
    // Items found damaged since the last call, each item once in the list's life: an Ogg file cut short
    // (found when the item is added; it plays up to the cut), or a decoder that gives out before the end
    // its file announced (found while streaming; the list goes on as at the item's end). Recorded on the
    // list's threads, collected by the owner.
    std::vector<_audio_dano> pegarDanos();

    // Plays from where the list is; resumes when paused; nothing when already playing.
    void play() override;
    void pause() override;
    // Stops and rewinds to the first item's start.
    void stop() override;
    // Playing also while the stream restarts in the next item's format.
    Status getStatus() const override;

    // Sizes the chunk buffer to one second of the current item and announces its format to the stream.
    // Only while the stream is stopped: the sound library ends a running stream that is re-initialised.
    void initialize();
    // The sum of the full lengths of the items' files, whatever their windows.
    Time getDuration() const;
    // Chunks asked for after the queue had already run dry (the speaker went silent waiting for them).
    unsigned long pegarFaltas() const { return faltas.load(); }
    // The least sound, in ms, queued ahead of the speaker when a chunk was asked for; LONG_MAX before
    // the first chunk past the initial queue.
    long pegarFolgaMinima() const { return folgaMinimaMs.load(); }

    // Property values kept for the audio module (only the owner's thread touches them).
    Fabrica fabrica;
    long velocidade;        // thousandths; stored, no effect on playback
    long volume;            // tenths of a percent, 1000 = 100 %
    long local;             // physics body followed, 0 for none
    long x, y;              // position (tenths of a pixel), or the offset from the followed body
    long profundidade;      // depth given to the placement
    long distancia;         // audible range; 0 or less: always full volume
    unsigned configuracoes; // module 4 integer vector: configurations applied to the list

    // Playback state (see the threads above).
    std::vector<_audio_item> itens;
    unsigned quantidade;                          // items in `itens`
    unsigned atual;                               // item being played, 0-based; >= quantidade: run out
    long instante;                                // ms from the current file's start to the next sample
    std::vector<InputSoundFile*> decodificadores; // one per item, open for the list's life
    std::vector<InputStream*> fluxos;             // the resource stream each decoder reads
    std::vector<Thread*> carregadores;            // the loader last started for each item, or null
    InputSoundFile* decodificadorAtual;           // one of decodificadores; null before the first item
    Time duracao;
    std::vector<Int16> amostras; // the chunk buffer: one second of the current item
    Mutex mutex;                 // decoder reads and repositionings

  protected:
    bool onGetData(Chunk& chunk) override;
    // The library's seeks are ignored: the list keeps its own place.
    void onSeek(Time) override {}

  private:
    friend void carregarArquivo(void* tarefa);
    friend void retomarLista(void* lista);

    // Records item `indice` as damaged, unless it was already; any of the list's threads.
    void registrarDano(unsigned indice, const std::string& motivo);
    void iniciarCarregador(unsigned indice);
    void esperarCarregador(unsigned indice);
    // Leaves no streaming, restarting or loading thread running (the list keeps its place).
    void pararTudo();
    // Back to the first item, counters cleared; the stream must be stopped.
    void rebobinar();
    // Makes item `atual` current, positioned at its start; true when its format differs from the
    // stream's, so the stream must be re-initialised before it can play.
    bool entrarNoItem();
    // Where the item's rule sends playback after item `atual` ended.
    void avancar();
    bool formatoDiferente(unsigned indice) const;

    bool silenciosa;                   // never plays (no sound device)
    std::mutex controle;               // between the owner and the restarter: who starts the stream
    std::atomic<bool> retomar;         // the stream ended to change format and must start again
    std::atomic<bool> formatoPendente; // the current item's format is not yet announced to the stream
    Thread* retomador;                 // the restarter, written under `controle`
    bool esperaNaTroca;                // paused between two formats: the next play starts the new one
    Uint64 quadro;                     // next frame of the current item's file to be read
    std::mutex mutexDanos;             // `danos` and the items' `danificado`: never held for long
    std::vector<_audio_dano> danos;    // found and not yet collected

    // How far ahead of the speaker the stream runs (streaming thread, except where noted).
    unsigned chamadas;                 // chunks asked for since the stream started
    long long inicioStreamNs;          // steady clock at the stream's first chunk
    long long entregueNs;              // sound handed over since then
    long long pausaInicioNs;           // owner: when the last pause began
    std::atomic<long long> pausadoNs;  // time spent paused since the stream started
    std::atomic<long> folgaMinimaMs;   // least lead seen when a chunk was asked for
    std::atomic<unsigned long> faltas; // chunks asked for after the queue had run dry
};

// Body of a loader thread: `tarefa` is a heap record {list, heap copy of the item index}, freed first.
void carregarArquivo(void* tarefa);
// Body of the restarter: waits for the drained stream to end, then starts it in the current item's format.
void retomarLista(void* lista);

} // namespace sf
