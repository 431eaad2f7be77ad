// What the game content's files share: entity variables, body and impression properties, timed events
// and configurations named by variables, and the collision a handler is looking at. Only the files of
// conteudo/ include it.
#pragma once

#include "conteudo/conteudo.h"

#include "motor/dados.h"
#include "motor/engine.h"
#include "motor/entidades.h"
#include "motor/fisica.h"
#include "motor/tempo.h"
#include "motor/video.h"

#include <string>

// --- The program's choices (conteudo_mudarOpcoes) ---

// Whether a sound effect may start now: effects are on and nothing holds them back.
bool CONTEUDO_efeitosLigados();
// The list conteudo_manterMusica handed over, once: 0 when none was, or when it was taken already.
unsigned CONTEUDO_tomarMusicaMantida();
// Whether the assisted mode is on.
bool CONTEUDO_assistido();

// --- Best times to each end (assisted mode), kept in the user's data folder (recordes.cpp) ---

enum : unsigned { CONTEUDO_QUANTIDADE_FINS = 2 }; // the level's ends, numbered from 1

// The best time to each end, milliseconds of game time; 0 when it was never reached.
struct _conteudo_recordes {
    unsigned long melhor[CONTEUDO_QUANTIDADE_FINS] = {};
};

enum { CONTEUDO_RECORDES_VALIDOS, CONTEUDO_RECORDES_DANIFICADOS, CONTEUDO_RECORDES_MAIS_NOVOS };

// The record file's text.
std::string CONTEUDO_recordes_escrever(const _conteudo_recordes& recordes);
// CONTEUDO_RECORDES_VALIDOS with *recordes filled; otherwise CONTEUDO_RECORDES_DANIFICADOS, or
// CONTEUDO_RECORDES_MAIS_NOVOS for a later version of the format, with one line in *motivo and
// *recordes untouched.
int CONTEUDO_recordes_interpretar(const std::string& texto, _conteudo_recordes* recordes,
                                  std::string* motivo);
// <the user's data folder>/mossrover2/recordes.txt; empty when the user has no data folder.
std::string CONTEUDO_recordes_caminho();
// The best times, read from the file the first time (and again if its path changes). A missing file
// gives none silently; an unreadable or damaged one gives none and one line on the standard error
// stream, and so does a newer version's, which is then never written over.
_conteudo_recordes CONTEUDO_recordes_pegar();
// A run reached end `fim` (1 or 2) in `ms` > 0: a better time than the best is kept, and the file is
// replaced at once. Returns the best time to that end now; 0 for an unknown end or a time of 0. A file
// that cannot be written costs one line on the standard error stream; the time still counts until the
// game closes.
unsigned long CONTEUDO_recordes_registrar(unsigned fim, unsigned long ms);
// "m:ss.d", the tenths truncated.
std::string CONTEUDO_formatarTempo(unsigned long ms);

// --- Layers (impression "camada"): higher is drawn above ---

enum : long {
    CONTEUDO_CAMADA_FUNDO = 1000,           // the level's background picture
    CONTEUDO_CAMADA_TILES_ATRAS = 5000,     // the cave wall's tiles
    CONTEUDO_CAMADA_MOLAS_ATRAS = 9000,     // spring parts behind the board
    CONTEUDO_CAMADA_TILES = 10000,          // the terrain's tiles
    CONTEUDO_CAMADA_PONTE = 11000,          // bridge halves
    CONTEUDO_CAMADA_MOLAS_FRENTE = 13000,   // spring parts in front of the board
    CONTEUDO_CAMADA_TRAMPOLIM = 14000,      // the trampoline's board
    CONTEUDO_CAMADA_PERSONAGEM = 15000,     // the character, above everything of the level but fans
    CONTEUDO_CAMADA_VENTILADOR = 16000,     // fans
    CONTEUDO_CAMADA_CAIXA_TEXTO = 16000,    // the text event's box, in screen space
    CONTEUDO_CAMADA_BOTAO = 17000,          // its key button
    CONTEUDO_CAMADA_TEXTO = 18000,          // its text
    CONTEUDO_CAMADA_RELOGIO = 20000,        // the assisted mode's size clock, in screen space
    CONTEUDO_CAMADA_BRANCO = 30000,         // the white screen of the opening and of the closing
    CONTEUDO_CAMADA_QUADRO_FIM = 30500,     // the closing picture, over the white
    CONTEUDO_CAMADA_DONUT = 31000,          // the closing donut
    CONTEUDO_CAMADA_PERSONAGEM_FIM = 32000, // the closing character, above all
    CONTEUDO_CAMADA_LOGO = 32000,           // the opening logo, above all
    CONTEUDO_CAMADA_TEMPOS = 33000,         // the assisted closing line (its shadow one below)
};

// --- The logical screen, tenths of a pixel (impression positions and sizes) ---

enum : long {
    CONTEUDO_TELA_LARGURA = 10L * VIDEO_LARGURA_LOGICA,
    CONTEUDO_TELA_ALTURA = 10L * VIDEO_ALTURA_LOGICA,
};

// --- Transparency, thousandths ---

enum : long { CONTEUDO_OPACO = 0, CONTEUDO_TRANSPARENTE = 1000 };
// The character at the blinking's see-through turns: faint, still seen where it is.
enum : long { CONTEUDO_TRANSPARENCIA_PISCANDO = 700 };

// --- Sound volumes, tenths of a percent ---

enum : long { CONTEUDO_VOLUME_MUSICA = 500 }; // the level's music once it has risen

// --- The character's sizes, as "tamanho" and as the index of "plataforma" (ground for that size) ---

enum : long { CONTEUDO_GRANDE = 1, CONTEUDO_PEQUENO = 2 };

// What each size sets, thousandths: the body's scale, the camera's zoom, and "massa" as a part of
// "massa original".
enum : long {
    CONTEUDO_ESCALA_GRANDE = 1000,
    CONTEUDO_ESCALA_PEQUENA = 200,
    CONTEUDO_ZOOM_GRANDE = 1000,
    CONTEUDO_ZOOM_PEQUENO = 2500,
    CONTEUDO_MASSA_PEQUENA = 800,
};

// --- The character's forces. A written horizontal force is the base of the bound expression of the
// character's start (scaled by strength and mass): on the ground, and half of it in the air. ---

enum : long { CONTEUDO_FORCA_CHAO = 500, CONTEUDO_FORCA_AR = 250 };

// A jump's upward impulse is "massa" x strength x this / 10^6: weaker when small.
enum : long { CONTEUDO_PULO_GRANDE = 15600, CONTEUDO_PULO_PEQUENO = 13000 };

// --- The character's sprite: 31 columns of frames, 0-based ---

enum : long {
    CONTEUDO_COLUNAS_PERSONAGEM = 31,
    CONTEUDO_COLUNA_PARADO = 0,         // first of the walking cycle, the standing frame
    CONTEUDO_COLUNA_ULTIMA_ANDANDO = 9, // last of the walking cycle
    CONTEUDO_COLUNA_VIRANDO = 10,       // a turn on the ground, from 10 (facing) ...
    CONTEUDO_COLUNA_VIRADO = 13,        // ... to 13 (facing the other way)
    CONTEUDO_COLUNA_AGACHAR = 15,       // the crouch before a jump, from 15 ...
    CONTEUDO_COLUNA_AGACHADO = 17,      // ... through 17, the last before airborne frames
    CONTEUDO_COLUNA_SALTO = 18,         // where the crouch's configuration ends, at take-off
    CONTEUDO_COLUNA_NO_AR = 19,         // airborne: rising, near the top, falling ...
    CONTEUDO_COLUNAS_FASE_AR = 3,       // ... three columns each
    CONTEUDO_COLUNA_VIRANDO_NO_AR = 27, // a turn in the air, from 27 ...
    CONTEUDO_COLUNA_VIRADO_NO_AR = 30,  // ... to 30
};

// --- Timings, milliseconds ---

enum : long {
    CONTEUDO_MS_POR_COLUNA = 100,        // one frame of the character's walking and turning
    CONTEUDO_MS_AGACHAR = 300,           // the crouch before a jump's take-off
    CONTEUDO_MS_CICLO_TAMANHO = 10000,   // small, then big, then small...
    CONTEUDO_MS_ABERTURA_BRANCO = 12000, // the opening's white screen, and the music's silent start
    CONTEUDO_MS_ABERTURA_SUBIDA = 2000,  // then the white fades out and the music rises
    CONTEUDO_MS_ABERTURA_PAUSA = CONTEUDO_MS_ABERTURA, // the player's input is held until then
    CONTEUDO_MS_MUSICA_VOLTA = 1000,                   // the music kept through a restart rises back
    CONTEUDO_MS_PONTE_ABERTA = 1500,                   // a bridge stays open
    CONTEUDO_MS_PONTE_GIRO = 500,                      // a bridge half swings
    CONTEUDO_MS_TRAMPOLIM_DESCIDA = 1000,              // the board goes fully down
    CONTEUDO_MS_CAIXA_ESPERA = 500,                    // the text box waits, then fades in over as long again
    CONTEUDO_MS_CAIXA_MOSTRADA = 1000, // from the character's contact until a key dismisses the box
    CONTEUDO_MS_CAIXA_SAIDA = 500,     // the box fades out, then the player gets the input back
    CONTEUDO_MS_FIM_DONUT = 2000,      // from an end's contact until the character is switched off
    CONTEUDO_MS_AVISO_TAMANHO = 2000,  // assisted: the character blinks for this long before a change...
    CONTEUDO_MS_PISCAR = 125,          // ... see-through and solid by turns, each this long
};

// --- The assisted mode's size clock (picture "relogio.png") and closing line ---

enum : long {
    // The sheet: a column per share of the size period, the ring filled to (column + 1) shares; a row
    // per size to come, row CONTEUDO_GRANDE - 1 with the big rover inside, row CONTEUDO_PEQUENO - 1
    // with the small one.
    CONTEUDO_QUADROS_RELOGIO = 40,
    CONTEUDO_LINHAS_RELOGIO = 2,
    CONTEUDO_LADO_RELOGIO = 400,        // drawn this wide and high, tenths of a pixel of the screen...
    CONTEUDO_MARGEM_RELOGIO = 100,      // ... this far from the top right corner
    CONTEUDO_TAMANHO_LINHA_TEMPOS = 20, // the closing line's characters, pixels
    CONTEUDO_Y_LINHA_TEMPOS = 120,      // its top, tenths of a pixel of the screen
    CONTEUDO_SOMBRA_LINHA_TEMPOS = 10,  // its shadow's offset right and down, tenths of a pixel
};

// --- Variable names. Global ones are owned by entity 0. ---

// Globals.
inline constexpr char CONTEUDO_VAR_CAMERA[] = "camera";
inline constexpr char CONTEUDO_VAR_JOGADOR[] = "jogador"; // also 'S' on the player's character
inline constexpr char CONTEUDO_VAR_IMG_PERSONAGEM[] = "img personagem";
inline constexpr char CONTEUDO_VAR_IMG_DONUT[] = "img donut";
inline constexpr char CONTEUDO_VAR_ANM_BRANCO[] = "anm branco";
inline constexpr char CONTEUDO_VAR_MUSICA[] = "musica";
inline constexpr char CONTEUDO_VAR_SOM_FIM[] = "som fim";
// The sound effects' lists (none when effects are off).
inline constexpr char CONTEUDO_VAR_SOM_PULO[] = "som pulo";
inline constexpr char CONTEUDO_VAR_SOM_ATERRISSAGEM[] = "som aterrissagem";
inline constexpr char CONTEUDO_VAR_SOM_TRAMPOLIM[] = "som trampolim";
inline constexpr char CONTEUDO_VAR_SOM_PONTE_ABRINDO[] = "som ponte abrindo";
inline constexpr char CONTEUDO_VAR_SOM_PONTE_FECHANDO[] = "som ponte fechando";
inline constexpr char CONTEUDO_VAR_SOM_ENCOLHER[] = "som encolher";
inline constexpr char CONTEUDO_VAR_SOM_CRESCER[] = "som crescer";
inline constexpr char CONTEUDO_VAR_TILES[] = "tiles";             // the tile row being laid
inline constexpr char CONTEUDO_VAR_PLATAFORMAS[] = "plataformas"; // ground contacts, by size
// Assisted mode.
inline constexpr char CONTEUDO_VAR_INICIO_NIVEL[] = "inicio nivel"; // game time the level was built, ms
inline constexpr char CONTEUDO_VAR_ANM_RELOGIO[] = "anm relogio";
inline constexpr char CONTEUDO_VAR_CONF_RELOGIO[] = "conf relogio";
inline constexpr char CONTEUDO_VAR_RELOGIO_APLICADO[] = "relogio aplicado";
inline constexpr char CONTEUDO_VAR_LINHA_TEMPOS[] = "linha tempos"; // the closing line's text impression

// Shared by several models.
inline constexpr char CONTEUDO_VAR_PERSONAGEM[] = "personagem"; // the character met, or 'S' on it
inline constexpr char CONTEUDO_VAR_PLATAFORMA[] = "plataforma"; // 'S' at each size the body is ground for
inline constexpr char CONTEUDO_VAR_PLATAFORMA1[] = "plataforma1";
inline constexpr char CONTEUDO_VAR_PLATAFORMA2[] = "plataforma2";
inline constexpr char CONTEUDO_VAR_PLATAFORMA3[] = "plataforma3";
inline constexpr char CONTEUDO_VAR_POS[] = "pos"; // place in the character's "avisar tamanho"
inline constexpr char CONTEUDO_VAR_MOVIMENTO[] = "movimento";
inline constexpr char CONTEUDO_VAR_X[] = "x";
inline constexpr char CONTEUDO_VAR_Y[] = "y";
inline constexpr char CONTEUDO_VAR_IMAGEM[] = "imagem";
inline constexpr char CONTEUDO_VAR_LARGURA[] = "largura";
inline constexpr char CONTEUDO_VAR_VELOCIDADE[] = "velocidade";
inline constexpr char CONTEUDO_VAR_IMPULSO[] = "impulso";
inline constexpr char CONTEUDO_FORCA[] = "for\xC3\xA7"
                                         "a"; // the character's strength
inline constexpr char CONTEUDO_DIRECAO[] = "dire\xC3\xA7\xC3\xA3"
                                           "o"; // an object's side: -1 left, 1 right

// The character.
inline constexpr char CONTEUDO_VAR_RECURSO[] = "recurso"; // its sheet's resource name
inline constexpr char CONTEUDO_VAR_LINHAS[] = "linhas";   // its sheet's rows
inline constexpr char CONTEUDO_VAR_LINHA[] = "linha";     // the row group drawn
inline constexpr char CONTEUDO_VAR_ANIMACAO[] = "animacao";
// Facing, -1 or 1: written without the accent, a variable apart from the objects' "direção".
inline constexpr char CONTEUDO_VAR_DIRECAO_PERSONAGEM[] = "direcao";
inline constexpr char CONTEUDO_VAR_DIR[] = "dir"; // the walking direction asked for
inline constexpr char CONTEUDO_VAR_VIRANDO[] = "virando";
inline constexpr char CONTEUDO_VAR_PULANDO[] = "pulando";
inline constexpr char CONTEUDO_VAR_ANDANDO[] = "andando";
inline constexpr char CONTEUDO_VAR_TAMANHO[] = "tamanho";
inline constexpr char CONTEUDO_VAR_MASSA[] = "massa";
inline constexpr char CONTEUDO_VAR_MASSA_ORIGINAL[] = "massa original";
inline constexpr char CONTEUDO_VAR_NO_AR[] = "no ar"; // the airborne column's expression
inline constexpr char CONTEUDO_VAR_CONFIG[] = "config";
inline constexpr char CONTEUDO_VAR_CONFIG_PULO[] = "config pulo";
inline constexpr char CONTEUDO_VAR_CONFIG_AR[] = "config ar";
inline constexpr char CONTEUDO_VAR_CONFIG_TEMP[] = "config temp";
inline constexpr char CONTEUDO_VAR_CONFIG_PULO_PARADO[] = "config pulo parado";
inline constexpr char CONTEUDO_VAR_APLICADA[] = "aplicada";
inline constexpr char CONTEUDO_VAR_PROGANT[] = "progant"; // the last size change's duration
inline constexpr char CONTEUDO_VAR_CONF_CORPO[] = "confCorpo";
inline constexpr char CONTEUDO_VAR_CONF_CAMERA[] = "confC";
inline constexpr char CONTEUDO_VAR_CONF_MASSA[] = "confV";
inline constexpr char CONTEUDO_VAR_AVISAR_TAMANHO[] = "avisar tamanho"; // the objects told of size changes
inline constexpr char CONTEUDO_VAR_CONFIG_PISCAR[] = "config piscar";   // assisted: the blinking...
inline constexpr char CONTEUDO_VAR_PISCANDO[] = "piscando";             // ... and its application
// Pending timed events.
inline constexpr char CONTEUDO_VAR_VIROU[] = "virou";
inline constexpr char CONTEUDO_VAR_DESVIROU[] = "desvirou";
inline constexpr char CONTEUDO_VAR_PULOU[] = "pulou";
inline constexpr char CONTEUDO_VAR_MUDOU_TAMANHO[] = "mudou tamanho";

// The player.
inline constexpr char CONTEUDO_VAR_PARADO[] = "parado";
inline constexpr char CONTEUDO_VAR_PAUSAS[] = "pausas";
inline constexpr char CONTEUDO_VAR_DIR_CONTROLE[] = "dir controle"; // the gamepad's last direction

// The level.
inline constexpr char CONTEUDO_VAR_CAMADA[] = "camada";

// The text event.
inline constexpr char CONTEUDO_VAR_RET[] = "ret";
inline constexpr char CONTEUDO_VAR_TEXTO[] = "texto";
inline constexpr char CONTEUDO_VAR_VEZES[] = "vezes";
inline constexpr char CONTEUDO_VAR_ESCRITURA[] = "escritura";
inline constexpr char CONTEUDO_VAR_IMG_CAIXA[] = "img caixa";
inline constexpr char CONTEUDO_VAR_IMG_BOTAO_PRESSIONADO[] = "img botao pressionado";
inline constexpr char CONTEUDO_VAR_IMG_BOTAO_SOLTO[] = "img botao solto";
inline constexpr char CONTEUDO_VAR_ANM_CAIXA[] = "anm caixa";
inline constexpr char CONTEUDO_VAR_CONF_CAIXA[] = "conf caixa";
inline constexpr char CONTEUDO_VAR_CONF_PRESSIONADO[] = "conf pressionado";
inline constexpr char CONTEUDO_VAR_CONF_SOLTO[] = "conf solto";
inline constexpr char CONTEUDO_VAR_PRESSIONOU[] = "pressionou"; // the key event

// The ends.
inline constexpr char CONTEUDO_VAR_IMG_FIM[] = "img fim";
inline constexpr char CONTEUDO_VAR_PERSONAGEM_BACKUP[] = "personagem backup";
inline constexpr char CONTEUDO_VAR_NUMERO[] = "numero"; // assisted: which end, 1 or 2, for its best time

// Fans.
inline constexpr char CONTEUDO_VAR_SOM_VENTO[] = "som vento"; // the wind's list, made when first heard

// Bridges.
inline constexpr char CONTEUDO_VAR_LADO_ESQUERDO[] = "lado esquerdo";
inline constexpr char CONTEUDO_VAR_LADO_DIREITO[] = "lado direito";
inline constexpr char CONTEUDO_VAR_PRONTO[] = "pronto";

// Trampolines.
inline constexpr char CONTEUDO_VAR_ALTURA[] = "altura"; // the board's rest Y
inline constexpr char CONTEUDO_VAR_TEMPO[] = "tempo";   // how far the board is down
inline constexpr char CONTEUDO_VAR_PRESSIONADO[] = "pressionado";
inline constexpr char CONTEUDO_VAR_EVENTO[] = "evento"; // the pending "pressionou"
inline constexpr char CONTEUDO_VAR_MEIAMOLA_B[] = "meiamolaB";
inline constexpr char CONTEUDO_VAR_MEIAMOLA_T[] = "meiamolaT";
inline constexpr char CONTEUDO_VAR_MOLA_B[] = "molaB";
inline constexpr char CONTEUDO_VAR_MOLA_M[] = "molaM";
inline constexpr char CONTEUDO_VAR_MOLA_T[] = "molaT";

// --- Function names, each registered by the models listed in conteudo.cpp ---

inline constexpr char CONTEUDO_FUNCAO_INICIO[] = "inicio";
inline constexpr char CONTEUDO_FUNCAO_INICIAR[] = "iniciar";
inline constexpr char CONTEUDO_FUNCAO_COLISAO[] = "colisao";
inline constexpr char CONTEUDO_FUNCAO_MUDOU_TAMANHO[] = "mudou_tamanho";
inline constexpr char CONTEUDO_FUNCAO_PARAR[] = "parar";
inline constexpr char CONTEUDO_FUNCAO_PRESSIONAR[] = "pressionar";
inline constexpr char CONTEUDO_FUNCAO_PRESSIONOU[] = "pressionou";
inline constexpr char CONTEUDO_FUNCAO_SOLTAR[] = "soltar";
inline constexpr char CONTEUDO_FUNCAO_VIRAR[] = "virar";
inline constexpr char CONTEUDO_FUNCAO_VIROU[] = "virou";
inline constexpr char CONTEUDO_FUNCAO_DESVIRAR[] = "desvirar";
inline constexpr char CONTEUDO_FUNCAO_DESVIROU[] = "desvirou";
inline constexpr char CONTEUDO_FUNCAO_PULAR[] = "pular";
inline constexpr char CONTEUDO_FUNCAO_PULOU[] = "pulou";
inline constexpr char CONTEUDO_FUNCAO_ANDAR[] = "andar";
inline constexpr char CONTEUDO_FUNCAO_LIGAR[] = "ligar";
inline constexpr char CONTEUDO_FUNCAO_DESLIGAR[] = "desligar";
inline constexpr char CONTEUDO_FUNCAO_CRESCER[] = "crescer";
inline constexpr char CONTEUDO_FUNCAO_DIMINUIR[] = "diminuir";
inline constexpr char CONTEUDO_FUNCAO_FIM[] = "fim";
inline constexpr char CONTEUDO_FUNCAO_DONUT[] = "donut";
inline constexpr char CONTEUDO_FUNCAO_REMOVER_RET[] = "remover_ret";
inline constexpr char CONTEUDO_FUNCAO_MOSTRAR_TEXTO[] = "mostrar_texto";
inline constexpr char CONTEUDO_FUNCAO_MOSTROU_TEXTO[] = "mostrou_texto";
inline constexpr char CONTEUDO_FUNCAO_CONTINUAR[] = "continuar";
inline constexpr char CONTEUDO_FUNCAO_MUDOU_CONTROLE[] = "mudou_controle";
inline constexpr char CONTEUDO_FUNCAO_VOLTAR[] = "voltar";
inline constexpr char CONTEUDO_FUNCAO_CANCELAR_MOVIMENTO[] = "cancelar_movimento";
inline constexpr char CONTEUDO_FUNCAO_ATIRAR[] = "atirar";
inline constexpr char CONTEUDO_FUNCAO_ANIMAR_TILES[] = "animar_tiles";
inline constexpr char CONTEUDO_FUNCAO_GAMBIARRA[] = "gambiarra";
inline constexpr char CONTEUDO_FUNCAO_VENTAR[] = "ventar";

// --- Calls by name: every name the content calls, schedules or subscribes is one of these, a place
// in CONTEUDO_CHAMADAS (conteudo.cpp) that says which models receive it, so that no call site spells a
// name of its own. ---

enum _conteudo_chamadaId : unsigned {
    CONTEUDO_PERSONAGEM_INICIAR,
    CONTEUDO_PERSONAGEM_COLISAO,
    CONTEUDO_PERSONAGEM_VIRAR,
    CONTEUDO_PERSONAGEM_VIROU,
    CONTEUDO_PERSONAGEM_DESVIRAR,
    CONTEUDO_PERSONAGEM_DESVIROU,
    CONTEUDO_PERSONAGEM_PULAR,
    CONTEUDO_PERSONAGEM_PULOU,
    CONTEUDO_PERSONAGEM_ANDAR,
    CONTEUDO_PERSONAGEM_PARAR,
    CONTEUDO_PERSONAGEM_DESLIGAR,
    CONTEUDO_PERSONAGEM_CRESCER,
    CONTEUDO_PERSONAGEM_DIMINUIR,
    CONTEUDO_PERSONAGEM_MUDOU_TAMANHO,
    CONTEUDO_OUVINTE_MUDOU_TAMANHO, // whichever object listens to the character's size
    CONTEUDO_FIM_COLISAO,
    CONTEUDO_FIM_FIM,
    CONTEUDO_FIM_DONUT,
    CONTEUDO_EVENTO_INICIAR,
    CONTEUDO_EVENTO_COLISAO,
    CONTEUDO_EVENTO_REMOVER_RET,
    CONTEUDO_EVENTO_MOSTRAR_TEXTO,
    CONTEUDO_EVENTO_MOSTROU_TEXTO,
    CONTEUDO_EVENTO_PRESSIONOU,
    CONTEUDO_JOGADOR_PRESSIONAR,
    CONTEUDO_JOGADOR_SOLTAR,
    CONTEUDO_JOGADOR_PARAR,
    CONTEUDO_JOGADOR_CONTINUAR,
    CONTEUDO_JOGADOR_MUDOU_CONTROLE,
    CONTEUDO_VENTILADOR_INICIAR,
    CONTEUDO_VENTILADOR_COLISAO,
    CONTEUDO_VENTILADOR_VENTAR,
    CONTEUDO_PONTE_COLISAO,
    CONTEUDO_PONTE_MUDOU_TAMANHO,
    CONTEUDO_PONTE_VOLTAR,
    CONTEUDO_TRAMPOLIM_COLISAO,
    CONTEUDO_TRAMPOLIM_CANCELAR_MOVIMENTO,
    CONTEUDO_TRAMPOLIM_PRESSIONAR,
    CONTEUDO_TRAMPOLIM_PRESSIONOU,
    CONTEUDO_TRAMPOLIM_SOLTAR,
    CONTEUDO_TRAMPOLIM_ATIRAR,
    CONTEUDO_SENSOR_COLISAO,
    CONTEUDO_LEVEL_0_ANIMAR_TILES,
    CONTEUDO_TOTAL_CHAMADAS
};

inline const char* CONTEUDO_nome(_conteudo_chamadaId chamada) {
    return CONTEUDO_CHAMADAS[chamada].nome;
}

inline const char* CONTEUDO_chamar(unsigned entidade, _conteudo_chamadaId chamada) {
    return entidades_entidade_chamarFuncao(entidade, CONTEUDO_nome(chamada));
}

inline unsigned CONTEUDO_agendar(unsigned entidade, _conteudo_chamadaId chamada, long atraso) {
    return tempo_criarEvento(entidade, CONTEUDO_nome(chamada), atraso);
}

// The entity's function is called for the collisions of `corpo`.
inline const char* CONTEUDO_tratarColisoes(unsigned entidade, unsigned corpo, _conteudo_chamadaId chamada) {
    return fisica_tratarColisoes(entidade, corpo, CONTEUDO_nome(chamada));
}

// --- Variables and properties ---

inline long CONTEUDO_var(unsigned dono, const char* nome) {
    return dados_pegarVariavel(dono, nome, 0);
}

inline void CONTEUDO_mudarVar(unsigned dono, const char* nome, long valor) {
    dados_mudarVariavel(dono, nome, valor, 0);
}

// A variable holding a handle.
inline unsigned CONTEUDO_handle(unsigned dono, const char* nome) {
    return static_cast<unsigned>(dados_pegarVariavel(dono, nome, 0));
}

inline long CONTEUDO_corpo(unsigned entidade, unsigned propriedade) {
    return engine_propriedade_pegarValor(ENGINE_MODULO_FISICA, FISICA_MODELO_CORPO, propriedade, entidade,
                                         nullptr);
}

inline void CONTEUDO_mudarCorpo(unsigned entidade, unsigned propriedade, long valor) {
    engine_propriedade_mudarValor(ENGINE_MODULO_FISICA, FISICA_MODELO_CORPO, propriedade, entidade, valor);
}

// Both scales of a body (thousandths): the level's bodies and objects are drawn and shaped at a tenth.
inline void CONTEUDO_mudarEscala(unsigned entidade, long escala) {
    CONTEUDO_mudarCorpo(entidade, FISICA_CORPO_ESCALA_X, escala);
    CONTEUDO_mudarCorpo(entidade, FISICA_CORPO_ESCALA_Y, escala);
}

inline long CONTEUDO_impressao(unsigned impressao, unsigned propriedade) {
    return engine_propriedade_pegarValor(ENGINE_MODULO_VIDEO, VIDEO_MODELO_IMPRESSAO, propriedade, impressao,
                                         nullptr);
}

inline void CONTEUDO_mudarImpressao(unsigned impressao, unsigned propriedade, long valor) {
    engine_propriedade_mudarValor(ENGINE_MODULO_VIDEO, VIDEO_MODELO_IMPRESSAO, propriedade, impressao, valor);
}

// A rectangle attached to the body with its top-left corner at (x, y) in the body's frame.
inline unsigned CONTEUDO_anexarRetangulo(unsigned entidade, long largura, long altura, long x, long y) {
    unsigned figura = fisica_criarRetangulo(static_cast<int>(largura), static_cast<int>(altura));
    fisica_anexarFigura(entidade, figura, static_cast<int>(x), static_cast<int>(y));
    return figura;
}

// --- Timed events. A fired event's handle is handed out again to later events, so a variable that
// names a pending event is zeroed once it fires or is cancelled: cancelling a stale handle would
// cancel someone else's event. ---

inline void CONTEUDO_cancelarEvento(unsigned dono, const char* variavel) {
    unsigned evento = CONTEUDO_handle(dono, variavel);
    if (evento) tempo_destruirEvento(evento);
    CONTEUDO_mudarVar(dono, variavel, 0);
}

inline void CONTEUDO_substituirEvento(unsigned dono, const char* variavel, _conteudo_chamadaId chamada,
                                      long atraso) {
    CONTEUDO_cancelarEvento(dono, variavel);
    CONTEUDO_mudarVar(dono, variavel, CONTEUDO_agendar(dono, chamada, atraso));
}

// --- Configurations, started at the game's current time ---

inline unsigned CONTEUDO_aplicar(unsigned modulo, unsigned modelo, unsigned config, unsigned posicao) {
    return engine_config_aplicar(modulo, modelo, config, posicao, tempo_tempoAtual());
}

inline unsigned CONTEUDO_aplicarImpressao(unsigned config, unsigned impressao) {
    return CONTEUDO_aplicar(ENGINE_MODULO_VIDEO, VIDEO_MODELO_IMPRESSAO, config, impressao);
}

inline unsigned CONTEUDO_aplicarCorpo(unsigned config, unsigned entidade) {
    return CONTEUDO_aplicar(ENGINE_MODULO_FISICA, FISICA_MODELO_CORPO, config, entidade);
}

// The walking cycle on the character's sheet, for ever: columns 0 to 9, a frame every 100 ms.
inline unsigned CONTEUDO_configurarCicloAndar() {
    unsigned config = video_configurarImpressao();
    video_configuracao_animacao_mudarQuadroX(config, CONTEUDO_COLUNA_PARADO);
    video_configuracao_impressao_passarTempo(
        config, (CONTEUDO_COLUNA_ULTIMA_ANDANDO - CONTEUDO_COLUNA_PARADO) * CONTEUDO_MS_POR_COLUNA);
    video_configuracao_animacao_mudarQuadroX(config, CONTEUDO_COLUNA_ULTIMA_ANDANDO);
    video_configuracao_impressao_passarTempo(config, CONTEUDO_MS_POR_COLUNA);
    video_configuracao_impressao_criarPonto(config, 0, -1);
    return config;
}

// Destroys the configuration a variable names (which cancels its applications) and zeroes the variable.
inline void CONTEUDO_destruirConfig(unsigned dono, const char* variavel, unsigned modulo, unsigned modelo) {
    unsigned config = CONTEUDO_handle(dono, variavel);
    if (config) engine_destruirConfig(modulo, modelo, config);
    CONTEUDO_mudarVar(dono, variavel, 0);
}

// --- Collisions, inside a collision handler ---

// The body the object meets: the collision's first body, or its second when the first is `proprio`.
inline unsigned CONTEUDO_outroCorpo(unsigned colisao, unsigned proprio) {
    unsigned primeiro = fisica_colisao_pegarPrimeiroCorpo(colisao);
    return primeiro == proprio ? fisica_colisao_pegarSegundoCorpo(colisao) : primeiro;
}

// The objects react only to the player's character.
inline bool CONTEUDO_ehPersonagem(unsigned corpo) {
    return corpo != 0 && dados_pegarVariavel(corpo, CONTEUDO_VAR_JOGADOR, 0) == 'S';
}

// --- The character's size-change listeners ("avisar tamanho") ---

// Adds the object after the character's last listener and remembers where, in the object's "pos".
// Listeners that left cleared their entries to 0; the live ones are first moved down over those gaps,
// in their order, so that the list stays as long as the objects the character touches at once rather
// than growing by one entry at every visit to a trampoline or a bridge.
inline void CONTEUDO_avisarTamanho(unsigned objeto, unsigned personagem) {
    unsigned tamanho = dados_variavel_pegarTamanho(personagem, CONTEUDO_VAR_AVISAR_TAMANHO, 0);
    unsigned vivos = 0;
    for (unsigned i = 1; i <= tamanho; i++) {
        long outro = dados_pegarVariavel(personagem, CONTEUDO_VAR_AVISAR_TAMANHO, 1, i);
        if (!outro) continue;
        if (++vivos == i) continue;
        dados_mudarVariavel(personagem, CONTEUDO_VAR_AVISAR_TAMANHO, outro, 1, vivos);
        dados_mudarVariavel(personagem, CONTEUDO_VAR_AVISAR_TAMANHO, 0, 1, i);
        CONTEUDO_mudarVar(static_cast<unsigned>(outro), CONTEUDO_VAR_POS, vivos);
    }
    dados_mudarVariavel(personagem, CONTEUDO_VAR_AVISAR_TAMANHO, static_cast<long>(objeto), 1, vivos + 1);
    CONTEUDO_mudarVar(objeto, CONTEUDO_VAR_POS, vivos + 1);
}

// Clears the object's entry (to 0: the character skips it).
inline void CONTEUDO_pararDeAvisarTamanho(unsigned objeto, unsigned personagem) {
    unsigned pos = CONTEUDO_handle(objeto, CONTEUDO_VAR_POS);
    if (pos && personagem) dados_mudarVariavel(personagem, CONTEUDO_VAR_AVISAR_TAMANHO, 0, 1, pos);
}

// --- The assisted mode (assistido.cpp), each called only while it is on ---

// The level was built: its start time, and the best times read.
void CONTEUDO_assistido_iniciarNivel();
// The size clock, before the character's first size change.
void CONTEUDO_assistido_criarRelogio();
// A size period began (the character's "diminuir" or "crescer"), `proximo` the size that comes at its
// end: the clock starts filling again, and the character blinks at the period's end.
void CONTEUDO_assistido_mudouCiclo(unsigned personagem, long proximo);
void CONTEUDO_assistido_pararDePiscar(unsigned personagem);
// End `fim` met the character: the time taken and the best time to that end, counted and shown as a
// line that fades in with configuration `surgir`.
void CONTEUDO_assistido_mostrarTempos(unsigned fim, unsigned surgir);

// --- The models' functions, registered in conteudo.cpp ---

// Level 0 (the level entity's functions).
void CONTEUDO_level_0_inicio(unsigned nivel);
void CONTEUDO_level_0_animar_tiles(unsigned nivel);
void CONTEUDO_level_0_gambiarra(unsigned nivel);

// The player's sounds (part of the player's start): the jingle list, the music list (global "musica")
// and the end music list (global "som fim"), with the configurations that start the first two.
void CONTEUDO_jogador_criarSons();

// Sound effects (efeitos.cpp). Each plays only while CONTEUDO_efeitosLigados() and the level shows;
// with effects switched off when the level is built, no list is made and nothing is scheduled.
// The effects' lists, made with the player's sounds.
void CONTEUDO_efeitos_criar();
void CONTEUDO_efeito_pulo();
// The landing, louder the faster the character was falling (tenths of a pixel per second, down); a soft
// step onto ground is not heard.
void CONTEUDO_efeito_aterrissagem(long velocidadeY);
void CONTEUDO_efeito_trampolim(unsigned trampolim);
void CONTEUDO_efeito_ponte(unsigned ponte, bool abrindo);
// At the start of a size change to `tamanho` (CONTEUDO_PEQUENO shrinks, CONTEUDO_GRANDE grows).
void CONTEUDO_efeito_tamanho(long tamanho);
// Starts the fan's wind checks; "ventar" then plays its looping wind, placed at the fan, while it is
// within hearing.
void CONTEUDO_efeito_ligarVento(unsigned ventilador);
void CONTEUDO_efeito_ventar(unsigned ventilador);

// Ground sensors: bodies recognised as ground through their "plataforma" array; they let everything pass.
void CONTEUDO_sensor_inicio(unsigned sensor);
void CONTEUDO_sensor_colisao(unsigned sensor);

// Trampolines: pressed by the big character, they launch it when it shrinks on them fully pressed.
void CONTEUDO_trampolim_inicio(unsigned trampolim);
void CONTEUDO_trampolim_colisao(unsigned trampolim);
void CONTEUDO_trampolim_mudou_tamanho(unsigned trampolim);
void CONTEUDO_trampolim_cancelar_movimento(unsigned trampolim);
void CONTEUDO_trampolim_pressionou(unsigned trampolim);
void CONTEUDO_trampolim_pressionar(unsigned trampolim);
void CONTEUDO_trampolim_soltar(unsigned trampolim);
void CONTEUDO_trampolim_atirar(unsigned trampolim);

// Drawbridges: open under the big character for 1.5 s.
void CONTEUDO_ponte_inicio(unsigned ponte);
void CONTEUDO_ponte_colisao(unsigned ponte);
void CONTEUDO_ponte_mudou_tamanho(unsigned ponte);
void CONTEUDO_ponte_voltar(unsigned ponte);

// Fans: blow the small character away; started by the level once their variables are set.
void CONTEUDO_ventilador_iniciar(unsigned ventilador);
void CONTEUDO_ventilador_colisao(unsigned ventilador);

// The text event: a text box shown at the character's first contact, holding the game until a key.
void CONTEUDO_evento_iniciar(unsigned evento);
void CONTEUDO_evento_colisao(unsigned evento);
void CONTEUDO_evento_remover_ret(unsigned evento);
void CONTEUDO_evento_mostrar_texto(unsigned evento);
void CONTEUDO_evento_mostrou_texto(unsigned evento);
void CONTEUDO_evento_pressionou(unsigned evento);

// The ends of the level: the closing sequence, once.
void CONTEUDO_fim_inicio(unsigned fim);
void CONTEUDO_fim_colisao(unsigned fim);
void CONTEUDO_fim_fim(unsigned fim);
void CONTEUDO_fim_donut(unsigned fim);

// The player: owns the input and turns key presses and the gamepad into the character's commands.
void CONTEUDO_jogador_inicio(unsigned jogador);
void CONTEUDO_jogador_pressionar(unsigned jogador);
void CONTEUDO_jogador_soltar(unsigned jogador);
void CONTEUDO_jogador_parar(unsigned jogador);
void CONTEUDO_jogador_continuar(unsigned jogador);
void CONTEUDO_jogador_mudou_controle(unsigned jogador);

// The character: body, sprite, movement and the size cycle.
void CONTEUDO_personagem_iniciar(unsigned personagem);
void CONTEUDO_personagem_colisao(unsigned personagem);
void CONTEUDO_personagem_virar(unsigned personagem);
void CONTEUDO_personagem_virou(unsigned personagem);
void CONTEUDO_personagem_desvirar(unsigned personagem);
void CONTEUDO_personagem_desvirou(unsigned personagem);
void CONTEUDO_personagem_pular(unsigned personagem);
void CONTEUDO_personagem_pulou(unsigned personagem);
void CONTEUDO_personagem_andar(unsigned personagem);
void CONTEUDO_personagem_parar(unsigned personagem);
void CONTEUDO_personagem_ligar(unsigned personagem);
void CONTEUDO_personagem_desligar(unsigned personagem);
void CONTEUDO_personagem_crescer(unsigned personagem);
void CONTEUDO_personagem_diminuir(unsigned personagem);
void CONTEUDO_personagem_mudou_tamanho(unsigned personagem);
