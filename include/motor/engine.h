// Engine core: the registry every module shares. Modules register models and properties here, read and
// write one another's values through it, keep their collections in handle vectors it owns, and bind
// values to integer expressions (resources) that it recomputes lazily.
//
// Conventions shared by all modules:
//   - handles are unsigned and start at 1; 0 means none or failure;
//   - operations that can fail return an error text (null on success), never throw. Error texts are
//     constant literals, except those a function's comment calls composed: a fixed prefix followed by an
//     inner error text, made by engine_comporErro as a new heap text that the receiver owns;
//   - yes/no flags that cross modules are the characters 'S' and 'N'.
#pragma once

// Module numbers registered with the core.
enum {
    ENGINE_MODULO_ENGINE = 1,
    ENGINE_MODULO_FISICA = 2,
    ENGINE_MODULO_VIDEO = 3,
    ENGINE_MODULO_AUDIO = 4,
    ENGINE_MODULO_DADOS = 6,
    ENGINE_MODULO_ENTIDADES = 7,
    ENGINE_MODULO_TEMPO = 8,
    ENGINE_MODULO_ENTRADA = 9,
    ENGINE_MODULO_ARQUIVO = 10,
};

// The one volatile model: the data module's random numbers (its model 2), drawn afresh every frame. A
// reference to one reads it again at each evaluation, so what is computed from it is never cached.
enum { ENGINE_MODELO_VOLATIL = 2 };

// The text of every refusal for want of memory.
inline constexpr const char* ENGINE_MEMORIA_INSUFICIENTE = "Memoria insuficiente";

// A property's accessors into its module's objects; the position is the object's handle.
typedef long (*_engine_getter)(unsigned posicao);
typedef const char* (*_engine_setter)(unsigned posicao, long valor);

// --- Start-up and logging ---

// Empties every registry, forgets the start failures, which modules started, the last refused call, the
// entity dispatcher and the write observer, and registers module 1, which is then started.
// Null, or the registration's error text.
const char* engine_iniciar(bool iniciado);
// One log line: when log is 'S', prefixo (a printf format taking texto), then "; Valor: %d" unless
// valor is -1, a newline, flushed at once to the standard error stream.
void engine_logar(char log, const char* prefixo, const char* texto, long valor);

// --- Modules, models and properties ---

// Registration errors are composed: "Erro ao registrar modulo: ", "Erro ao registrar modelo: " or "Erro ao
// registrar propriedade: " followed by the vector's error ("Posicao ocupada" for a number already taken).
// An unknown module or model, or a missing accessor, registers nothing and returns null.
const char* engine_registrarModulo(unsigned modulo);
const char* engine_registrarModelo(unsigned modulo, unsigned modelo);
// ansioso 'S': every invalidation recomputes the value at once and pushes it through the setter.
const char* engine_registrarPropriedade(unsigned modulo, unsigned modelo, unsigned propriedade,
                                        _engine_getter pegar, _engine_setter mudar, char ansioso);

// One row of a model's property table, as modules keep them (motor/propriedades.h builds them).
struct _engine_registroPropriedade {
    unsigned numero;
    _engine_getter pegar;
    _engine_setter mudar;
    char ansioso;
    const char* nome; // for traces and tools; a literal, kept as given
};
// Registers every row of the table in order; null, or the first registration's error text.
const char* engine_registrarPropriedades(unsigned modulo, unsigned modelo,
                                         const _engine_registroPropriedade* tabela, unsigned quantidade);

// The name its table gave the property; null for an unknown one or one registered without a table.
const char* engine_propriedade_pegarNome(unsigned modulo, unsigned modelo, unsigned propriedade);

// mudou, when given, receives 'S' if the value had to be recomputed; it is never set to 'N'.
long engine_propriedade_pegarValor(unsigned modulo, unsigned modelo, unsigned propriedade, unsigned posicao,
                                   char* mudou);
const char* engine_propriedade_mudarValor(unsigned modulo, unsigned modelo, unsigned propriedade,
                                          unsigned posicao, long valor);
// 'S' when the value is managed (a resource is bound to it or references it): then only a read through
// the engine gives its effective value. 'N' otherwise, and for an unknown property.
char engine_propriedade_pegarGerenciada(unsigned modulo, unsigned modelo, unsigned propriedade,
                                        unsigned posicao);
// Changes whenever some value becomes managed or stops being managed, so that a reader keeping which of
// its values are managed knows when to ask again. Never 0.
unsigned long engine_pegarGeracaoGerencia();
// Called by a module when its object's value changed by itself.
const char* engine_propriedade_invalidar(unsigned modulo, unsigned modelo, unsigned propriedade,
                                         unsigned posicao);
const char* engine_propriedade_removerPosicao(unsigned modulo, unsigned modelo, unsigned propriedade,
                                              unsigned posicao);
// A module destroying object `posicao` of a model calls this first: every configuration application
// driving it is cancelled and every managed value of it released (destroying the resources that read
// it), so that nothing of the old object acts on the next one given its handle. A setter may call it while
// a configuration writes through it: that application writes nothing more.
void engine_esquecerPosicao(unsigned modulo, unsigned modelo, unsigned posicao);

// --- Resources: integer expressions over property values ---

enum {
    ENGINE_OPERACAO_SOMA = 0,
    ENGINE_OPERACAO_SUBTRACAO = 1,
    ENGINE_OPERACAO_MULTIPLICACAO = 2,
    ENGINE_OPERACAO_DIVISAO = 3,
    ENGINE_OPERACAO_RESTO = 4,
    ENGINE_OPERACAO_POTENCIA = 5,
    ENGINE_OPERACAO_RAIZ = 6,
    ENGINE_OPERACAO_ABSOLUTO = 7,
    ENGINE_OPERACAO_MINIMO = 8,
    ENGINE_OPERACAO_MAXIMO = 9,
    ENGINE_OPERACAO_CONSTANTE = 10,
};

unsigned engine_criarReferencia(unsigned modulo, unsigned modelo, unsigned propriedade, unsigned posicao);
// For ENGINE_OPERACAO_CONSTANTE, primeiro is the constant, read as a signed 32-bit value (so a caller
// may pass -9), and segundo is ignored.
unsigned engine_criarOperacao(unsigned primeiro, int tipo, unsigned segundo);
// Binds recurso to the position (0 unbinds and restores the module's current value).
const char* engine_propriedade_mudarRecurso(unsigned modulo, unsigned modelo, unsigned propriedade,
                                            unsigned posicao, unsigned recurso);
const char* engine_destruirRecurso(unsigned recurso);

// --- Handle vectors owned by a module, named by module number and vector handle ---

unsigned engine_criarVetorPonteiro(unsigned modulo);
const char* engine_destruirVetorPonteiro(unsigned modulo, unsigned vetor);
unsigned engine_vetorPonteiro_adicionarPonteiro(unsigned modulo, unsigned vetor, void* ponteiro);
const char* engine_vetorPonteiro_adicionarPonteiroEm(unsigned modulo, unsigned vetor, void* ponteiro,
                                                     unsigned posicao);
void* engine_vetorPonteiro_pegarPonteiro(unsigned modulo, unsigned vetor, unsigned posicao);
unsigned engine_vetorPonteiro_pegarTamanho(unsigned modulo, unsigned vetor);
const char* engine_vetorPonteiro_limparPonteiro(unsigned modulo, unsigned vetor, unsigned posicao);
const char* engine_vetorPonteiro_removerPonteiro(unsigned modulo, unsigned vetor, unsigned posicao);
void* engine_vetorPonteiro_retirarPonteiro(unsigned modulo, unsigned vetor, unsigned posicao);
// Name index on a pointer vector: names match case-insensitively for ASCII letters.
unsigned engine_vetorPonteiro_indice_adicionarPonteiro(unsigned modulo, unsigned vetor, const char* nome,
                                                       void* ponteiro);
void* engine_vetorPonteiro_indice_pegarPonteiro(unsigned modulo, unsigned vetor, const char* nome);
// The entry at `posicao` (from 1, in ascending order of lower-cased names; the vector's size counts
// them): its value, and its name through `nome` when given (owned by the index). Null past the end.
void* engine_vetorPonteiro_indice_pegarEntrada(unsigned modulo, unsigned vetor, unsigned posicao,
                                               const char** nome);
const char* engine_vetorPonteiro_indice_removerPonteiro(unsigned modulo, unsigned vetor, const char* nome,
                                                        char liberar);

unsigned engine_criarVetorInteiro(unsigned modulo);
const char* engine_destruirVetorInteiro(unsigned modulo, unsigned vetor);
unsigned engine_vetorInteiro_adicionarNumero(unsigned modulo, unsigned vetor, long numero);
long engine_vetorInteiro_pegarNumero(unsigned modulo, unsigned vetor, unsigned posicao);
unsigned engine_vetorInteiro_pegarTamanho(unsigned modulo, unsigned vetor);
const char* engine_vetorInteiro_removerNumero(unsigned modulo, unsigned vetor, unsigned posicao);

// Persistent vectors own their items (freed with free) and never move them: positions are stable
// handles, and freed positions are handed out again, the one freed longest ago first.
unsigned engine_criarVetorPersistente(unsigned modulo);
const char* engine_destruirVetorPersistente(unsigned modulo, unsigned vetor);
unsigned engine_vetorPersistente_adicionarPonteiro(unsigned modulo, unsigned vetor, void* ponteiro);
void* engine_vetorPersistente_pegarPonteiro(unsigned modulo, unsigned vetor, unsigned posicao);
unsigned engine_vetorPersistente_pegarTamanho(unsigned modulo, unsigned vetor);
const char* engine_vetorPersistente_removerPosicao(unsigned modulo, unsigned vetor, unsigned posicao);
// Items the vector holds now: its size less the freed slots below it. 0 for an unknown vector.
unsigned engine_vetorPersistente_pegarQuantidade(unsigned modulo, unsigned vetor);

// --- Configurations: timed scripts of property targets, applied to objects of one model ---

// A new configuration: one section holding one step of duration 0 and no targets.
unsigned engine_criarConfig(unsigned modulo, unsigned modelo);
// Targets go into the last step of the last section: continuous ones are approached over the step,
// discrete ones are written when it ends. A second target for the same property replaces the first.
const char* engine_config_mudarPropriedadeContinua(unsigned modulo, unsigned modelo, unsigned config,
                                                   unsigned propriedade, long valor);
const char* engine_config_mudarPropriedadeDiscreta(unsigned modulo, unsigned modelo, unsigned config,
                                                   unsigned propriedade, long valor);
// Appends a step lasting `tempo` to the last section.
const char* engine_config_passarTempo(unsigned modulo, unsigned modelo, unsigned config, long tempo);
// Closes the last section with its jump target and end action (-1 jump, -2 next, -3 hold, n repeat n
// times) and opens a new one. Returns the number of sections, 0 on failure.
unsigned engine_config_criarPonto(unsigned modulo, unsigned modelo, unsigned config, unsigned destino,
                                  long acao);
// The resource's value is the playback speed in thousandths (1000 = normal).
const char* engine_config_vincularVelocidade(unsigned modulo, unsigned modelo, unsigned config,
                                             unsigned recurso);
// The configuration's playback speed now, thousandths: the bound resource's value, 1000 when none is
// bound; 0 for an unknown module, model or configuration.
long engine_config_pegarVelocidade(unsigned modulo, unsigned modelo, unsigned config);
// Starts driving object `posicao` from module time `inicio`; returns the application handle or 0.
unsigned engine_config_aplicar(unsigned modulo, unsigned modelo, unsigned config, unsigned posicao,
                               unsigned long inicio);
unsigned engine_configAplicada_pegarPosicao(unsigned modulo, unsigned modelo, unsigned aplicada);
const char* engine_config_cancelar(unsigned modulo, unsigned modelo, unsigned aplicada);
// Cancels every application driving object `posicao` of the model, whoever started it: an object about to
// be destroyed must not be written by a configuration afterwards. Returns how many were cancelled.
unsigned engine_config_cancelarPosicao(unsigned modulo, unsigned modelo, unsigned posicao);
const char* engine_destruirConfig(unsigned modulo, unsigned modelo, unsigned config);
// Brings every application of the model up to module time `agora`; `passo` is the time since the last call.
const char* engine_config_configurar(unsigned modulo, unsigned modelo, unsigned long agora, int passo);

// Destroys every configuration of every model (cancelling its applications) and every resource: once the
// modules have destroyed their objects, what is left of a game's world in the registry.
void engine_descartarObjetos();

// --- Live counts over every module, for checks that a long run does not pile records up ---

// Configurations not yet destroyed.
unsigned engine_pegarQuantidadeConfiguracoes();
// Applications not yet cancelled, whether running, holding or finished: a finished one is kept until its
// configuration is destroyed or it is cancelled.
unsigned engine_pegarQuantidadeAplicacoes();
// The same two counts for one model; 0 for an unknown module or model.
unsigned engine_modelo_pegarQuantidadeConfiguracoes(unsigned modulo, unsigned modelo);
unsigned engine_modelo_pegarQuantidadeAplicacoes(unsigned modulo, unsigned modelo);
// Resources (references and operations) not yet destroyed.
unsigned engine_pegarQuantidadeRecursos();
// Properties registered under a module, over all its models: a module that started whole has them all.
unsigned engine_pegarQuantidadePropriedades(unsigned modulo);

// --- Composed error texts ---

// prefixo followed by erro, as a new heap text the receiver owns (free it when done). erro itself when
// there is no room to compose it, so a caller still says why; null when erro is null.
const char* engine_comporErro(const char* prefixo, const char* erro);

// --- Start-up failures ---

// Why a module's start failed, for a start whose own result cannot carry the reason (a 0 or 1). Modules
// record their reason here as they refuse to start; the program prints it. Null when the module
// started, or recorded nothing, since engine_iniciar. The text is kept as given, never freed.
void engine_mudarFalhaInicio(unsigned modulo, const char* motivo);
const char* engine_pegarFalhaInicio(unsigned modulo);
// A module's start giving up: through the module's own log function, its failure line (falha) and then the
// reason; the reason is recorded as above. Returns erro.
const char* engine_recusarInicio(unsigned modulo, void (*logar)(const char* texto, long valor),
                                 const char* falha, const char* erro);

// --- Which modules are started ---

// A module's start marks it started ('S') once it can serve the program and the modules above it; its end
// marks it 'N' again. The starts refuse to run before the modules they need, and the creation functions
// before their own module, by this mark.
void engine_mudarIniciado(unsigned modulo, char iniciado);
// 'S' from the module's start to its end (the core itself: from engine_iniciar); 'N' otherwise, and for a
// number beyond the module numbers.
char engine_pegarIniciado(unsigned modulo);

// --- Calls made out of order ---

// A call the program may not make as it did (a creation before its module started, an unknown object
// where the module cannot go on): a programming error, so whatever the log flags `texto` goes to the
// standard error stream on one line, the first time that text is refused in the process, and it becomes
// the last refusal. The caller still returns its usual failure value.
void engine_recusarChamada(const char* texto);
// The text of the last refused call, such as "ENTIDADES - entidades_criarEntidade antes de
// entidades_iniciar"; null when none was refused since engine_iniciar. Owned by the engine, valid until
// the next refusal.
const char* engine_pegarChamadaRecusada();
// The check at the top of a module's creation functions: 'S' when `modulo` is started. Otherwise 'N', and
// the call is refused as above with "<MODULO> - <funcao> antes de <modulo>_iniciar", the module's name
// being the function's prefix (funcao is the caller's __func__, such as "video_criarCamera").
char engine_exigirInicio(unsigned modulo, const char* funcao);

// --- Calls upward: entity functions by name ---

// The modules below the entities module (timed events, collisions, input) call an entity's function by
// name through this dispatcher, which the entities module installs when it starts: they depend on the
// engine alone. Null, or the dispatcher's error text; "Entidade invalida" when none is installed.
typedef const char* (*_engine_chamador)(unsigned entidade, const char* funcao);
void engine_mudarChamador(_engine_chamador chamador);
const char* engine_chamarFuncao(unsigned entidade, const char* funcao);

// --- Watching writes ---

// Told of every value the engine hands to a property's setter (a write through engine_propriedade_mudarValor
// or a configuration, a recomputed managed value pushed to its module), just before the setter runs:
// for tests and traces that follow what an object really received. Writes a module makes to its own
// objects without the engine are not seen. One observer at a time; null, the default, watches nothing.
typedef void (*_engine_observador)(unsigned modulo, unsigned modelo, unsigned propriedade, unsigned posicao,
                                   long valor);
void engine_mudarObservador(_engine_observador observador);
