// Registration of the game's entity models and creation of the level entity, and the table of every
// function the content calls by name.
#include "conteudo/conteudo.h"
#include "conteudo/conteudo_interno.h"

#include "motor/entidades.h"

namespace {

// The models' start functions, by model handle (from 1).
const _entidades_funcao CONTEUDO_INICIOS[] = {
    nullptr,                   // simples
    nullptr,                   // personagem: started by the player once its variables are set
    CONTEUDO_fim_inicio,       // fim
    nullptr,                   // evento: started by the level once its variables are set
    CONTEUDO_jogador_inicio,   // jogador
    nullptr,                   // ventilador: started by the level once its variables are set
    CONTEUDO_ponte_inicio,     // ponte
    CONTEUDO_trampolim_inicio, // trampolim
    CONTEUDO_sensor_inicio,    // sensor
    CONTEUDO_level_0_inicio,   // level 0
};
// The table is indexed by model handle minus 1, so its length must equal the last handle. With
// CONTEUDO_MODELO_SIMPLES at 1 and level 0 tenth, that is ten entries. A model added to the enum
// without its start entry stops the build here instead of being read past the table's end in
// conteudo_registrar_entidades.
static_assert(sizeof CONTEUDO_INICIOS / sizeof *CONTEUDO_INICIOS == CONTEUDO_MODELO_LEVEL_0);

// Every choice off: no assisted mode, sound effects on.
const _conteudo_opcoes CONTEUDO_OPCOES_PADRAO = {'N', 'S'};

// The program's choices, and whether effects are held back for now.
struct _conteudo_estado {
    // Starts at the defaults, so a program that never calls conteudo_mudarOpcoes runs with the
    // assisted mode off and sound effects on.
    _conteudo_opcoes opcoes = CONTEUDO_OPCOES_PADRAO;
    // Only 'S' holds sound effects back, whatever the options say. 'N' or any other character lets
    // them through.
    char silencio = 'N';
    // Set only by conteudo_manterMusica and cleared by the first CONTEUDO_tomarMusicaMantida, so
    // at most one level built afterwards receives it.
    unsigned musicaMantida = 0; // the list the next level built plays its music in; 0: a new one
} CONTEUDO_ESTADO;

} // namespace

// The choices are copied into the shared state, so the caller's struct need not outlive the call.
// A null pointer is how a caller undoes earlier choices.
void conteudo_mudarOpcoes(const _conteudo_opcoes* opcoes) {
    CONTEUDO_ESTADO.opcoes = opcoes ? *opcoes : CONTEUDO_OPCOES_PADRAO;
}

// Points into the shared state rather than at a copy: the values seen through it change with the
// next conteudo_mudarOpcoes, so a caller wanting a snapshot must copy them.
const _conteudo_opcoes* conteudo_pegarOpcoes() {
    return &CONTEUDO_ESTADO.opcoes;
}

// Stored as given, with no check. Passing 'N', or any character other than 'S', lets effects play
// again.
void conteudo_mudarSilencio(char silencio) {
    CONTEUDO_ESTADO.silencio = silencio;
}

// Both conditions must allow the effect. For example, options {'N', 'S'} with silence 'S' give
// false, and with silence 'N' give true. Any efeitos value other than 'N', 0 included, counts as
// on.
bool CONTEUDO_efeitosLigados() {
    return CONTEUDO_ESTADO.opcoes.efeitos != 'N' && CONTEUDO_ESTADO.silencio != 'S';
}

// Only stores the handle; nothing is played or checked here. A second call before the next level
// takes the handle overwrites the first.
void conteudo_manterMusica(unsigned lista) {
    CONTEUDO_ESTADO.musicaMantida = lista;
}

// Reads the live global "musica" off entity 0, the owner of globals, not the kept handle. A caller
// hands this value to conteudo_manterMusica before the old level is destroyed.
unsigned conteudo_pegarMusica() {
    return static_cast<unsigned>(dados_pegarVariavel(0, CONTEUDO_VAR_MUSICA, 0));
}

// Two reads: the global "jogador" names the player entity, and that player's "personagem" names
// its character.
unsigned conteudo_pegarPersonagem() {
    unsigned jogador = static_cast<unsigned>(dados_pegarVariavel(0, CONTEUDO_VAR_JOGADOR, 0));
    // With no player recorded yet, 0 is returned without the second read, which would otherwise
    // look up "personagem" on entity 0 among the globals.
    return jogador ? static_cast<unsigned>(dados_pegarVariavel(jogador, CONTEUDO_VAR_PERSONAGEM, 0)) : 0;
}

// Take-once. For example, conteudo_manterMusica(7), then a take returns 7, and the next take
// returns 0. A level built without a fresh handle then starts its own jingle and music.
unsigned CONTEUDO_tomarMusicaMantida() {
    // Read before clearing, so the handle is returned even though the stored copy is zeroed.
    unsigned lista = CONTEUDO_ESTADO.musicaMantida;
    CONTEUDO_ESTADO.musicaMantida = 0;
    return lista;
}

// Only 'S' turns the mode on; 'N' or any other character leaves it off.
bool CONTEUDO_assistido() {
    return CONTEUDO_ESTADO.opcoes.assistido == 'S';
}

// In each model's order of registration.
const _conteudo_funcao CONTEUDO_FUNCOES[] = {
    {CONTEUDO_MODELO_PERSONAGEM, CONTEUDO_FUNCAO_INICIAR, CONTEUDO_personagem_iniciar},
    {CONTEUDO_MODELO_PERSONAGEM, CONTEUDO_FUNCAO_COLISAO, CONTEUDO_personagem_colisao},
    {CONTEUDO_MODELO_PERSONAGEM, CONTEUDO_FUNCAO_VIRAR, CONTEUDO_personagem_virar},
    {CONTEUDO_MODELO_PERSONAGEM, CONTEUDO_FUNCAO_VIROU, CONTEUDO_personagem_virou},
    {CONTEUDO_MODELO_PERSONAGEM, CONTEUDO_FUNCAO_DESVIRAR, CONTEUDO_personagem_desvirar},
    {CONTEUDO_MODELO_PERSONAGEM, CONTEUDO_FUNCAO_DESVIROU, CONTEUDO_personagem_desvirou},
    {CONTEUDO_MODELO_PERSONAGEM, CONTEUDO_FUNCAO_PULAR, CONTEUDO_personagem_pular},
    {CONTEUDO_MODELO_PERSONAGEM, CONTEUDO_FUNCAO_PULOU, CONTEUDO_personagem_pulou},
    {CONTEUDO_MODELO_PERSONAGEM, CONTEUDO_FUNCAO_ANDAR, CONTEUDO_personagem_andar},
    {CONTEUDO_MODELO_PERSONAGEM, CONTEUDO_FUNCAO_PARAR, CONTEUDO_personagem_parar},
    {CONTEUDO_MODELO_PERSONAGEM, CONTEUDO_FUNCAO_LIGAR, CONTEUDO_personagem_ligar},
    {CONTEUDO_MODELO_PERSONAGEM, CONTEUDO_FUNCAO_DESLIGAR, CONTEUDO_personagem_desligar},
    {CONTEUDO_MODELO_PERSONAGEM, CONTEUDO_FUNCAO_CRESCER, CONTEUDO_personagem_crescer},
    {CONTEUDO_MODELO_PERSONAGEM, CONTEUDO_FUNCAO_DIMINUIR, CONTEUDO_personagem_diminuir},
    {CONTEUDO_MODELO_PERSONAGEM, CONTEUDO_FUNCAO_MUDOU_TAMANHO, CONTEUDO_personagem_mudou_tamanho},

    {CONTEUDO_MODELO_FIM, CONTEUDO_FUNCAO_INICIO, CONTEUDO_fim_inicio},
    {CONTEUDO_MODELO_FIM, CONTEUDO_FUNCAO_COLISAO, CONTEUDO_fim_colisao},
    {CONTEUDO_MODELO_FIM, CONTEUDO_FUNCAO_FIM, CONTEUDO_fim_fim},
    {CONTEUDO_MODELO_FIM, CONTEUDO_FUNCAO_DONUT, CONTEUDO_fim_donut},

    {CONTEUDO_MODELO_EVENTO, CONTEUDO_FUNCAO_INICIAR, CONTEUDO_evento_iniciar},
    {CONTEUDO_MODELO_EVENTO, CONTEUDO_FUNCAO_COLISAO, CONTEUDO_evento_colisao},
    {CONTEUDO_MODELO_EVENTO, CONTEUDO_FUNCAO_REMOVER_RET, CONTEUDO_evento_remover_ret},
    {CONTEUDO_MODELO_EVENTO, CONTEUDO_FUNCAO_MOSTRAR_TEXTO, CONTEUDO_evento_mostrar_texto},
    {CONTEUDO_MODELO_EVENTO, CONTEUDO_FUNCAO_MOSTROU_TEXTO, CONTEUDO_evento_mostrou_texto},
    {CONTEUDO_MODELO_EVENTO, CONTEUDO_FUNCAO_PRESSIONOU, CONTEUDO_evento_pressionou},

    {CONTEUDO_MODELO_JOGADOR, CONTEUDO_FUNCAO_INICIO, CONTEUDO_jogador_inicio},
    {CONTEUDO_MODELO_JOGADOR, CONTEUDO_FUNCAO_PRESSIONAR, CONTEUDO_jogador_pressionar},
    {CONTEUDO_MODELO_JOGADOR, CONTEUDO_FUNCAO_SOLTAR, CONTEUDO_jogador_soltar},
    {CONTEUDO_MODELO_JOGADOR, CONTEUDO_FUNCAO_PARAR, CONTEUDO_jogador_parar},
    {CONTEUDO_MODELO_JOGADOR, CONTEUDO_FUNCAO_CONTINUAR, CONTEUDO_jogador_continuar},
    {CONTEUDO_MODELO_JOGADOR, CONTEUDO_FUNCAO_MUDOU_CONTROLE, CONTEUDO_jogador_mudou_controle},

    {CONTEUDO_MODELO_VENTILADOR, CONTEUDO_FUNCAO_INICIAR, CONTEUDO_ventilador_iniciar},
    {CONTEUDO_MODELO_VENTILADOR, CONTEUDO_FUNCAO_COLISAO, CONTEUDO_ventilador_colisao},
    {CONTEUDO_MODELO_VENTILADOR, CONTEUDO_FUNCAO_VENTAR, CONTEUDO_efeito_ventar},

    {CONTEUDO_MODELO_PONTE, CONTEUDO_FUNCAO_INICIO, CONTEUDO_ponte_inicio},
    {CONTEUDO_MODELO_PONTE, CONTEUDO_FUNCAO_COLISAO, CONTEUDO_ponte_colisao},
    {CONTEUDO_MODELO_PONTE, CONTEUDO_FUNCAO_MUDOU_TAMANHO, CONTEUDO_ponte_mudou_tamanho},
    {CONTEUDO_MODELO_PONTE, CONTEUDO_FUNCAO_VOLTAR, CONTEUDO_ponte_voltar},

    {CONTEUDO_MODELO_TRAMPOLIM, CONTEUDO_FUNCAO_INICIO, CONTEUDO_trampolim_inicio},
    {CONTEUDO_MODELO_TRAMPOLIM, CONTEUDO_FUNCAO_COLISAO, CONTEUDO_trampolim_colisao},
    {CONTEUDO_MODELO_TRAMPOLIM, CONTEUDO_FUNCAO_MUDOU_TAMANHO, CONTEUDO_trampolim_mudou_tamanho},
    {CONTEUDO_MODELO_TRAMPOLIM, CONTEUDO_FUNCAO_CANCELAR_MOVIMENTO, CONTEUDO_trampolim_cancelar_movimento},
    {CONTEUDO_MODELO_TRAMPOLIM, CONTEUDO_FUNCAO_PRESSIONOU, CONTEUDO_trampolim_pressionou},
    {CONTEUDO_MODELO_TRAMPOLIM, CONTEUDO_FUNCAO_PRESSIONAR, CONTEUDO_trampolim_pressionar},
    {CONTEUDO_MODELO_TRAMPOLIM, CONTEUDO_FUNCAO_SOLTAR, CONTEUDO_trampolim_soltar},
    {CONTEUDO_MODELO_TRAMPOLIM, CONTEUDO_FUNCAO_ATIRAR, CONTEUDO_trampolim_atirar},

    {CONTEUDO_MODELO_SENSOR, CONTEUDO_FUNCAO_INICIO, CONTEUDO_sensor_inicio},
    {CONTEUDO_MODELO_SENSOR, CONTEUDO_FUNCAO_COLISAO, CONTEUDO_sensor_colisao},

    {CONTEUDO_MODELO_LEVEL_0, CONTEUDO_FUNCAO_INICIO, CONTEUDO_level_0_inicio},
    {CONTEUDO_MODELO_LEVEL_0, CONTEUDO_FUNCAO_ANIMAR_TILES, CONTEUDO_level_0_animar_tiles},
    {CONTEUDO_MODELO_LEVEL_0, CONTEUDO_FUNCAO_GAMBIARRA, CONTEUDO_level_0_gambiarra},
};
// Derived from the array itself, so tests that walk CONTEUDO_FUNCOES with this count stay in step
// when entries are added or removed.
const unsigned CONTEUDO_QUANTIDADE_FUNCOES = sizeof CONTEUDO_FUNCOES / sizeof *CONTEUDO_FUNCOES;

// By _conteudo_chamadaId.
const _conteudo_chamada CONTEUDO_CHAMADAS[] = {
    {{CONTEUDO_MODELO_PERSONAGEM}, CONTEUDO_FUNCAO_INICIAR},
    {{CONTEUDO_MODELO_PERSONAGEM}, CONTEUDO_FUNCAO_COLISAO},
    {{CONTEUDO_MODELO_PERSONAGEM}, CONTEUDO_FUNCAO_VIRAR},
    {{CONTEUDO_MODELO_PERSONAGEM}, CONTEUDO_FUNCAO_VIROU},
    {{CONTEUDO_MODELO_PERSONAGEM}, CONTEUDO_FUNCAO_DESVIRAR},
    {{CONTEUDO_MODELO_PERSONAGEM}, CONTEUDO_FUNCAO_DESVIROU},
    {{CONTEUDO_MODELO_PERSONAGEM}, CONTEUDO_FUNCAO_PULAR},
    {{CONTEUDO_MODELO_PERSONAGEM}, CONTEUDO_FUNCAO_PULOU},
    {{CONTEUDO_MODELO_PERSONAGEM}, CONTEUDO_FUNCAO_ANDAR},
    {{CONTEUDO_MODELO_PERSONAGEM}, CONTEUDO_FUNCAO_PARAR},
    {{CONTEUDO_MODELO_PERSONAGEM}, CONTEUDO_FUNCAO_DESLIGAR},
    {{CONTEUDO_MODELO_PERSONAGEM}, CONTEUDO_FUNCAO_CRESCER},
    {{CONTEUDO_MODELO_PERSONAGEM}, CONTEUDO_FUNCAO_DIMINUIR},
    {{CONTEUDO_MODELO_PERSONAGEM}, CONTEUDO_FUNCAO_MUDOU_TAMANHO},
    // The objects that call CONTEUDO_avisarTamanho.
    {{CONTEUDO_MODELO_PONTE, CONTEUDO_MODELO_TRAMPOLIM}, CONTEUDO_FUNCAO_MUDOU_TAMANHO},
    {{CONTEUDO_MODELO_FIM}, CONTEUDO_FUNCAO_COLISAO},
    {{CONTEUDO_MODELO_FIM}, CONTEUDO_FUNCAO_FIM},
    {{CONTEUDO_MODELO_FIM}, CONTEUDO_FUNCAO_DONUT},
    {{CONTEUDO_MODELO_EVENTO}, CONTEUDO_FUNCAO_INICIAR},
    {{CONTEUDO_MODELO_EVENTO}, CONTEUDO_FUNCAO_COLISAO},
    {{CONTEUDO_MODELO_EVENTO}, CONTEUDO_FUNCAO_REMOVER_RET},
    {{CONTEUDO_MODELO_EVENTO}, CONTEUDO_FUNCAO_MOSTRAR_TEXTO},
    {{CONTEUDO_MODELO_EVENTO}, CONTEUDO_FUNCAO_MOSTROU_TEXTO},
    {{CONTEUDO_MODELO_EVENTO}, CONTEUDO_FUNCAO_PRESSIONOU},
    {{CONTEUDO_MODELO_JOGADOR}, CONTEUDO_FUNCAO_PRESSIONAR},
    {{CONTEUDO_MODELO_JOGADOR}, CONTEUDO_FUNCAO_SOLTAR},
    {{CONTEUDO_MODELO_JOGADOR}, CONTEUDO_FUNCAO_PARAR},
    {{CONTEUDO_MODELO_JOGADOR}, CONTEUDO_FUNCAO_CONTINUAR},
    {{CONTEUDO_MODELO_JOGADOR}, CONTEUDO_FUNCAO_MUDOU_CONTROLE},
    {{CONTEUDO_MODELO_VENTILADOR}, CONTEUDO_FUNCAO_INICIAR},
    {{CONTEUDO_MODELO_VENTILADOR}, CONTEUDO_FUNCAO_COLISAO},
    {{CONTEUDO_MODELO_VENTILADOR}, CONTEUDO_FUNCAO_VENTAR},
    {{CONTEUDO_MODELO_PONTE}, CONTEUDO_FUNCAO_COLISAO},
    {{CONTEUDO_MODELO_PONTE}, CONTEUDO_FUNCAO_MUDOU_TAMANHO},
    {{CONTEUDO_MODELO_PONTE}, CONTEUDO_FUNCAO_VOLTAR},
    {{CONTEUDO_MODELO_TRAMPOLIM}, CONTEUDO_FUNCAO_COLISAO},
    {{CONTEUDO_MODELO_TRAMPOLIM}, CONTEUDO_FUNCAO_CANCELAR_MOVIMENTO},
    {{CONTEUDO_MODELO_TRAMPOLIM}, CONTEUDO_FUNCAO_PRESSIONAR},
    {{CONTEUDO_MODELO_TRAMPOLIM}, CONTEUDO_FUNCAO_PRESSIONOU},
    {{CONTEUDO_MODELO_TRAMPOLIM}, CONTEUDO_FUNCAO_SOLTAR},
    {{CONTEUDO_MODELO_TRAMPOLIM}, CONTEUDO_FUNCAO_ATIRAR},
    {{CONTEUDO_MODELO_SENSOR}, CONTEUDO_FUNCAO_COLISAO},
    {{CONTEUDO_MODELO_LEVEL_0}, CONTEUDO_FUNCAO_ANIMAR_TILES},
};
// Likewise derived from the array, so it always matches the entries present.
const unsigned CONTEUDO_QUANTIDADE_CHAMADAS = sizeof CONTEUDO_CHAMADAS / sizeof *CONTEUDO_CHAMADAS;
// One entry for every call: a call added without its entry would read past the table.
static_assert(sizeof CONTEUDO_CHAMADAS / sizeof *CONTEUDO_CHAMADAS == CONTEUDO_TOTAL_CHAMADAS);

// The three names whose values are addresses of text: the character sheet's resource name, a
// picture's name, and the words a text event shows.
const char* const CONTEUDO_VARIAVEIS_TEXTO[] = {CONTEUDO_VAR_RECURSO, CONTEUDO_VAR_IMAGEM,
                                                CONTEUDO_VAR_TEXTO};
// Derived from the array, so adding a name to the list updates the count.
const unsigned CONTEUDO_QUANTIDADE_VARIAVEIS_TEXTO =
    sizeof CONTEUDO_VARIAVEIS_TEXTO / sizeof *CONTEUDO_VARIAVEIS_TEXTO;

// The game's content is what the entities module registers when nobody names another.
static const bool CONTEUDO_padrao = entidades_mudarRegistroPadrao(conteudo_registrar_entidades);

// Each model is created and then given its functions before the next model is created, so the
// handles come out in enum order. The first failure returns its message at once, and the models
// already created are left in place.
const char* conteudo_registrar_entidades() {
    // Runs from handle 1 to 10 inclusive. The index modelo - 1 maps handle 1 to
    // CONTEUDO_INICIOS[0], since the table starts at the first model rather than at 0.
    for (unsigned modelo = CONTEUDO_MODELO_SIMPLES; modelo <= CONTEUDO_MODELO_LEVEL_0; modelo++) {
        // The content names its models by these numbers: a model made under another would be called by
        // the wrong name everywhere.
        if (entidades_criarModelo(CONTEUDO_INICIOS[modelo - 1]) != modelo)
            return "Modelo do conteudo nao criado";
        // The whole function table is scanned once per model, so the order of models in the table
        // does not matter. A model's functions are registered in the order they appear. A model
        // with no entries, such as simples, gets only its start function.
        for (const _conteudo_funcao& f : CONTEUDO_FUNCOES)
            if (f.modelo == modelo)
                if (const char* erro = entidades_modelo_criarFuncao(modelo, f.nome, f.funcao)) return erro;
    }
    // The level entity is made last, at (0, 0), once every model and its functions exist; its
    // start function builds level 0. A zero handle is taken as failure.
    if (!entidades_criarEntidade(CONTEUDO_MODELO_LEVEL_0, 0, 0)) return "Nivel nao criado";
    // A null result tells the caller that registration succeeded.
    return nullptr;
}
