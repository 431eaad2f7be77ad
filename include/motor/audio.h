// Audio module (module 4): every sound of the game is a list, a playlist of items streamed from the
// resource archive (motor/lista.h), addressed by a stable handle. Its volume, place and playback action
// are engine properties, so the game drives sounds with the same writes, bindings and configurations it
// uses for pictures and bodies. Each frame the module advances its configurations and places every list:
// the video module says where the sound is heard from the cameras and how loud (video_calcularAudio).
//
// Units: volumes in tenths of a percent (1000 = 100 %), speeds in thousandths, positions in tenths of a
// pixel, times in milliseconds.
#pragma once

enum { AUDIO_MODELO_OUVINTE = 1, AUDIO_MODELO_LISTA = 2 };

// Listener property (model AUDIO_MODELO_OUVINTE, any position: there is one listener).
enum { AUDIO_OUVINTE_VOLUME = 1 }; // global volume, 0..1000

// List properties (model AUDIO_MODELO_LISTA, position = list handle).
enum {
    AUDIO_LISTA_VOLUME = 1,       // tenths of a percent, default 1000; not clamped when stored
    AUDIO_LISTA_VELOCIDADE = 2,   // thousandths, default 1000; stored only, no effect on playback
    AUDIO_LISTA_LOCAL = 3,        // physics body the sound follows, 0 = none
    AUDIO_LISTA_X = 4,            // relative to the listener, or the offset from the followed body
    AUDIO_LISTA_Y = 5,            // likewise
    AUDIO_LISTA_PROFUNDIDADE = 6, // depth handed to the placement
    AUDIO_LISTA_DISTANCIA = 7,    // range: thousandths of a view's diagonal when following a body, pixels
                                  // otherwise; 0 or less = full volume everywhere
    AUDIO_LISTA_ACAO = 8,         // write-only action (reads 0): one of AUDIO_ACAO_...
};

// Values of AUDIO_LISTA_ACAO; any other value does nothing.
enum { AUDIO_ACAO_REPRODUZIR = 1, AUDIO_ACAO_PAUSAR = 2, AUDIO_ACAO_PARAR = 3 };

// Jump rules of audio_lista_pularPara besides a repeat count n >= 0 (jump n times, then go on).
enum {
    AUDIO_PULAR_SEMPRE = -1,       // always jump to the target
    AUDIO_PULAR_DEPOIS_ULTIMO = -2 // go on to the next item; after the last, jump to the target
};

// --- Module ---

// Registers module 4 with its two models and opens the sound device, after the engine core. Without a
// device the game goes on silently: one line on the standard error stream says so and lists then never
// play. 1, or 0 when it could not start (the engine core not started or refusing the module, or memory
// ran out), with the reason in engine_pegarFalhaInicio.
int audio_iniciar(char log);
// 'S' when the start found no sound device (none there, or no memory to open it): lists exist and take
// every property but never play. 'N' otherwise.
char audio_pegarSemSom();
// Advances the module clock and the configurations by passo ms, then places every list. A sound a list
// found damaged while playing (its data gives out before its end: the list goes on as at the item's end)
// is named here, once, on the standard error stream. Returns 1.
int audio_atualizar(int passo);
// Destroys every list (their streaming and loading threads stop first) and closes the sound device; the
// module is no longer started. Returns 1.
int audio_finalizar();

// --- Lists ---

// Lists, list configurations and their points made before the module's start: 0, and the call is refused
// on the standard error stream (engine_exigirInicio).

// An empty list; its handle, or 0.
unsigned int audio_criarLista();
// Appends an item playing resource `nome` from `inicio` to `fim` ms of its file (to the end of the file
// when fim <= inicio) and rewinds the list. Returns the new item's index counted from 0, or 0 when it
// added nothing: audio_lista_pegarFalhaItem tells the two apart. A missing member or one that is not
// sound is named once on the standard error stream; a call before the module's start, for a list that
// does not exist or without a name is refused there (engine_recusarChamada). An Ogg member cut short is
// added, plays up to the cut, and is named once as damaged. `nome` is not copied: it must outlive the
// list.
int audio_lista_adicionarItem(unsigned int lista, char* nome, long inicio, long fim);
// Why the last audio_lista_adicionarItem added nothing, one of the texts below; null when it added its
// item, and before any call.
const char* audio_lista_pegarFalhaItem();
inline constexpr const char* AUDIO_ITEM_SEM_MODULO = "Modulo de audio nao iniciado";
inline constexpr const char* AUDIO_ITEM_LISTA_INVALIDA = "Lista invalida";
inline constexpr const char* AUDIO_ITEM_SEM_NOME = "Nome invalido";
inline constexpr const char* AUDIO_ITEM_AUSENTE = "Som ausente do arquivo de recursos";
inline constexpr const char* AUDIO_ITEM_DANIFICADO = "Som danificado no arquivo de recursos";
// The jump rule of the list's last item: target item (from 0; not checked) and AUDIO_PULAR_SEMPRE,
// AUDIO_PULAR_DEPOIS_ULTIMO or a repeat count. Null, "Lista invalida", "Adicione um item antes de pular"
// or "Numero de pulos invalido".
const char* audio_lista_pularPara(unsigned int lista, unsigned int destino, long repeticoes);
// Play (or resume), pause, and stop (which rewinds to the first item). Null or "Lista invalida".
const char* audio_lista_reproduzir(unsigned int lista);
const char* audio_lista_pausar(unsigned int lista);
const char* audio_lista_parar(unsigned int lista);
// Cancels every configuration driving the list and releases every value bound on it (destroying the
// resources that read its values), stops it and waits for its threads, then frees it: the handle is
// handed out again later. Null for a handle that names no list.
const char* audio_destruirLista(unsigned int lista);
// The global volume, 0..1000 (values outside are clamped). The setter returns 0.
int audio_mudarVolumeGlobal(int valor);
int audio_pegarVolumeGlobal();

// --- The program's hold on every sound ---

// 'S' pauses every list playing now; 'N' plays those again (a list destroyed meanwhile is skipped).
// Pausing twice keeps the first set. Returns 1.
int audio_mudarPausa(char pausado);
// 'S' silences everything at once whatever the global volume, which it keeps for 'N'. A new start
// unmutes. Returns 1.
int audio_mudarMudo(char mudo);
char audio_pegarMudo();
// Lists not yet destroyed.
unsigned audio_pegarQuantidadeListas();
// Destroys every list but `manter` (0 for none), which plays on as it is, freed of every configuration
// driving it: a game building its world again keeps its music going.
void audio_descartarObjetos(unsigned manter);

// --- Configurations of lists (model AUDIO_MODELO_LISTA) ---

unsigned int audio_configurarLista();
unsigned int audio_config_criarPonto(unsigned int config, unsigned int destino, long acao);
const char* audio_config_passarTempo(unsigned int config, long tempo);
// Continuous targets.
const char* audio_config_mudarVolume(unsigned int config, int volume);
const char* audio_config_mudarVelocidade(unsigned int config, int velocidade);
const char* audio_config_mudarX(unsigned int config, long x);
const char* audio_config_mudarY(unsigned int config, long y);
const char* audio_config_mudarProfundidade(unsigned int config, int profundidade);
const char* audio_config_mudarDistancia(unsigned int config, int distancia);
// Discrete targets.
const char* audio_config_mudarLocal(unsigned int config, unsigned int corpo);
const char* audio_config_reproduzir(unsigned int config);
const char* audio_config_pausar(unsigned int config);
const char* audio_config_parar(unsigned int config);
// Starts the configuration on the list at the module clock and records it with the list, so that
// destroying the list cancels it. The application handle, or 0 when the list or configuration does not
// exist.
unsigned int audio_aplicarConfigLista(unsigned int config, unsigned int lista);
const char* audio_cancelarConfigLista(unsigned int aplicada);

// --- Reading a list, for tools and tests ---

// Items the list holds; 0 for a handle that names no list.
unsigned audio_lista_pegarQuantidadeItens(unsigned int lista);
// 'S' while the list is playing (not paused, stopped or run out); 'N' otherwise and for a handle that
// names no list.
char audio_lista_pegarTocando(unsigned int lista);
