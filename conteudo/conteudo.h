// Game content: the entity models of Moss Rover 2 and level 0, written against the modules' public
// operations. The program registers it with the entities module, which runs conteudo_registrar_entidades
// once at start; everything else here is for tests and tools, which make entities of these models and read
// their variables.
#pragma once

// The entity models, created in this order so that their handles are these numbers.
enum {
    CONTEUDO_MODELO_SIMPLES = 1, // bodies that only carry an impression or a shape
    CONTEUDO_MODELO_PERSONAGEM,
    CONTEUDO_MODELO_FIM,
    CONTEUDO_MODELO_EVENTO,
    CONTEUDO_MODELO_JOGADOR,
    CONTEUDO_MODELO_VENTILADOR,
    CONTEUDO_MODELO_PONTE,
    CONTEUDO_MODELO_TRAMPOLIM,
    CONTEUDO_MODELO_SENSOR,
    CONTEUDO_MODELO_LEVEL_0,
};

// Variable names with accented letters, stored as UTF-8 bytes: public so that tests reading these
// variables need not spell the bytes.
inline constexpr char CONTEUDO_COLISOES[] = "colis\xC3\xB5"
                                            "es"; // contacts with the character
inline constexpr char CONTEUDO_ANM_BOTAO_PRESSIONADO[] = "anm bot\xC3\xA3"
                                                         "o pressionado";
inline constexpr char CONTEUDO_ANM_BOTAO_SOLTO[] = "anm bot\xC3\xA3"
                                                   "o solto";

// The opening, ms: the player steers from then on.
enum { CONTEUDO_MS_ABERTURA = 12500 };

// Creates the models with their named functions, then the level entity, which builds level 0. Null, or
// why the content could not be registered: "Modelo do conteudo nao criado", the entities module's text for
// a function, or "Nivel nao criado". Given to entidades_mudarRegistro by the program.
const char* conteudo_registrar_entidades();

// Choices the program passes to the game from its command line. Each is off by default, and the game
// with every choice off is the game as it always was.
struct _conteudo_opcoes {
    char assistido; // 'S': a size clock, blinking before each change, the big zoom kept, times at the end
    char efeitos;   // 'N': no sound effects (the music still plays)
};
// Read when the level is built and whenever an effect would play. Null restores the defaults.
void conteudo_mudarOpcoes(const _conteudo_opcoes* opcoes);
const _conteudo_opcoes* conteudo_pegarOpcoes();
// While 'S' no sound effect starts: a level run ahead unheard (a restart's skipped opening) stays silent.
void conteudo_mudarSilencio(char silencio);

// A level built again in the same run keeps the music going: the list it plays in, taken before the old
// level is destroyed (0 before the level made it), is handed to the next level built, which plays it on
// instead of starting its opening's jingle and music.
unsigned conteudo_pegarMusica();
// The player's character (its entity and body); 0 before the level made it.
unsigned conteudo_pegarPersonagem();
void conteudo_manterMusica(unsigned lista);

// Functions are called by name, and the entities module finds a name only among the functions of the
// receiving entity's model: a name that model never registered is silently not called. The content
// lists both sides, what it registers and every name it calls, schedules or subscribes, so that a test
// can hold one against the other.
struct _conteudo_funcao {
    unsigned modelo;
    const char* nome;
    void (*funcao)(unsigned entidade);
};
struct _conteudo_chamada {
    unsigned modelos[2]; // the models whose entities receive it; the second is 0 unless two models do
    const char* nome;
};
extern const _conteudo_funcao CONTEUDO_FUNCOES[];
extern const unsigned CONTEUDO_QUANTIDADE_FUNCOES;
extern const _conteudo_chamada CONTEUDO_CHAMADAS[];
extern const unsigned CONTEUDO_QUANTIDADE_CHAMADAS;

// The variables whose value is the address of a text (a resource's name, a picture's, the words shown),
// by name at the top level, in any owner. Addresses differ between builds and runs: whoever compares the
// game's state across runs reads these as their text.
extern const char* const CONTEUDO_VARIAVEIS_TEXTO[];
extern const unsigned CONTEUDO_QUANTIDADE_VARIAVEIS_TEXTO;
