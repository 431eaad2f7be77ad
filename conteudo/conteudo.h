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

// Variable names with a "c" cedilla are stored as UTF-8 bytes.
inline constexpr char CONTEUDO_FORCA[] = "for\xC3\xA7"
                                         "a"; // the character's strength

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
