// Game content: the entity models of Moss Rover 2 and level 0, written against the modules' public
// operations. The entities module calls conteudo_registrar_entidades once at start.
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

// Variable names with accented letters are stored as UTF-8 bytes.
inline constexpr char CONTEUDO_FORCA[] = "for\xC3\xA7"
                                         "a"; // the character's strength
inline constexpr char CONTEUDO_COLISOES[] = "colis\xC3\xB5"
                                            "es"; // contacts with the character
inline constexpr char CONTEUDO_DIRECAO[] = "dire\xC3\xA7\xC3\xA3"
                                           "o"; // -1 left, 1 right
inline constexpr char CONTEUDO_ANM_BOTAO_PRESSIONADO[] = "anm bot\xC3\xA3"
                                                         "o pressionado";
inline constexpr char CONTEUDO_ANM_BOTAO_SOLTO[] = "anm bot\xC3\xA3"
                                                   "o solto";

// Creates the models with their named functions, then the level entity, which builds level 0.
const char* conteudo_registrar_entidades();

// Level 0 (the level entity's functions).
void CONTEUDO_level_0_inicio(unsigned nivel);
void CONTEUDO_level_0_animar_tiles(unsigned nivel);
void CONTEUDO_level_0_gambiarra(unsigned nivel);

// The player's sounds (part of the player's start): the jingle list, the music list (global "musica")
// and the end music list (global "som fim"), with the configurations that start the first two.
void CONTEUDO_jogador_criarSons();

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

// The player: owns the input and turns key presses into the character's commands.
void CONTEUDO_jogador_inicio(unsigned jogador);
void CONTEUDO_jogador_pressionar(unsigned jogador);
void CONTEUDO_jogador_soltar(unsigned jogador);
void CONTEUDO_jogador_parar(unsigned jogador);
void CONTEUDO_jogador_continuar(unsigned jogador);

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
