// Trampolines. A big character standing on one presses the board down over a second; if it shrinks
// while the board is fully down it is launched upward, otherwise the board springs back. The spring
// under the board is five parts, each a body of its own carrying a picture, moved together with the
// board by timed configurations kept in "movimento".
//
// The board's top carries two ground sensors that follow it; the first (ground for the big character)
// also tells the trampoline who stands on it.
#include "conteudo/conteudo.h"
#include "conteudo/conteudo_interno.h"

#include <climits>
#include <cstdint>
#include <initializer_list>

namespace {

// A spring part: the variable naming it, its place and rest rotation relative to the trampoline.
struct _conteudo_parteMola {
    const char* nome;
    long x, y;
    const char* imagem;
    long camada;
    long rotacao; // tenths of a degree
};

const _conteudo_parteMola CONTEUDO_MOLAS[] = {
    {CONTEUDO_VAR_MEIAMOLA_B, 350, 412, "meia mola.png", CONTEUDO_CAMADA_MOLAS_ATRAS, -82},
    {CONTEUDO_VAR_MEIAMOLA_T, 350, 212, "meia mola.png", CONTEUDO_CAMADA_MOLAS_ATRAS, 1718},
    {CONTEUDO_VAR_MOLA_B, 177, 337, "mola.png", CONTEUDO_CAMADA_MOLAS_FRENTE, 82},
    {CONTEUDO_VAR_MOLA_M, 177, 337, "mola.png", CONTEUDO_CAMADA_MOLAS_ATRAS, -82},
    {CONTEUDO_VAR_MOLA_T, 177, 237, "mola.png", CONTEUDO_CAMADA_MOLAS_FRENTE, 82},
};

const long CONTEUDO_SEM_ALVO = LONG_MIN;

// Where one body goes: the board (parte null) or a spring part, its Y above "altura" and its rotation.
struct _conteudo_alvo {
    const char* parte;
    long y;
    long rotacao;
};
const unsigned CONTEUDO_MOVIMENTOS = 6;

const _conteudo_alvo CONTEUDO_PRESSIONADO[CONTEUDO_MOVIMENTOS] = {
    {nullptr, 100, CONTEUDO_SEM_ALVO},    {CONTEUDO_VAR_MEIAMOLA_B, CONTEUDO_SEM_ALVO, -41},
    {CONTEUDO_VAR_MEIAMOLA_T, 312, 1759}, {CONTEUDO_VAR_MOLA_B, 375, 41},
    {CONTEUDO_VAR_MOLA_M, 375, -41},      {CONTEUDO_VAR_MOLA_T, 325, 41},
};
const _conteudo_alvo CONTEUDO_SOLTO[CONTEUDO_MOVIMENTOS] = {
    {nullptr, 0, CONTEUDO_SEM_ALVO},      {CONTEUDO_VAR_MEIAMOLA_B, CONTEUDO_SEM_ALVO, -82},
    {CONTEUDO_VAR_MEIAMOLA_T, 212, 1718}, {CONTEUDO_VAR_MOLA_B, 337, 82},
    {CONTEUDO_VAR_MOLA_M, 337, -82},      {CONTEUDO_VAR_MOLA_T, 237, 82},
};

// A ground sensor that follows the trampoline: "plataforma"[tamanho] = 'S', a strip largura x altura
// just above the board.
unsigned CONTEUDO_criarSensor(unsigned t, unsigned tamanho, long largura, long altura) {
    unsigned sensor = entidades_criarEntidade(CONTEUDO_MODELO_SENSOR, CONTEUDO_corpo(t, FISICA_CORPO_X),
                                              CONTEUDO_corpo(t, FISICA_CORPO_Y));
    dados_mudarVariavel(sensor, CONTEUDO_VAR_PLATAFORMA, 'S', 1, tamanho);
    for (unsigned eixo : {FISICA_CORPO_X, FISICA_CORPO_Y})
        engine_propriedade_mudarRecurso(
            ENGINE_MODULO_FISICA, FISICA_MODELO_CORPO, eixo, sensor,
            engine_criarReferencia(ENGINE_MODULO_FISICA, FISICA_MODELO_CORPO, eixo, t));
    CONTEUDO_anexarRetangulo(sensor, largura, altura, 100, -altura);
    return sensor;
}

void CONTEUDO_criarMola(unsigned t, const _conteudo_parteMola& m) {
    unsigned parte = entidades_criarEntidade(CONTEUDO_MODELO_SIMPLES, CONTEUDO_corpo(t, FISICA_CORPO_X) + m.x,
                                             CONTEUDO_corpo(t, FISICA_CORPO_Y) + m.y);
    unsigned anm = video_criarAnimacao(video_abrirImagem(m.imagem, 1, 1));
    CONTEUDO_mudarImpressao(anm, VIDEO_IMPRESSAO_ENTIDADE, parte);
    CONTEUDO_mudarImpressao(anm, VIDEO_IMPRESSAO_X, -250);
    CONTEUDO_mudarImpressao(anm, VIDEO_IMPRESSAO_Y, -250);
    CONTEUDO_mudarImpressao(anm, VIDEO_IMPRESSAO_CAMADA, m.camada);
    CONTEUDO_mudarEscala(parte, 100);
    CONTEUDO_mudarCorpo(parte, FISICA_CORPO_ROTACAO, m.rotacao);
    CONTEUDO_mudarVar(t, m.nome, parte);
}

// Moves the board and the spring parts to `alvos` over `duracao` ms: one configuration per body,
// applied now and kept in "movimento" so that the next movement destroys it.
void CONTEUDO_mover(unsigned t, const _conteudo_alvo (&alvos)[CONTEUDO_MOVIMENTOS], long duracao) {
    long altura = CONTEUDO_var(t, CONTEUDO_VAR_ALTURA);
    for (unsigned i = 0; i < CONTEUDO_MOVIMENTOS; i++) {
        const _conteudo_alvo& a = alvos[i];
        unsigned config = fisica_configurarCorpo();
        fisica_config_passarTempo(config, duracao);
        if (a.y != CONTEUDO_SEM_ALVO)
            engine_config_mudarPropriedadeContinua(ENGINE_MODULO_FISICA, FISICA_MODELO_CORPO, config,
                                                   FISICA_CORPO_Y, altura + a.y);
        if (a.rotacao != CONTEUDO_SEM_ALVO)
            engine_config_mudarPropriedadeContinua(ENGINE_MODULO_FISICA, FISICA_MODELO_CORPO, config,
                                                   FISICA_CORPO_ROTACAO, a.rotacao);
        CONTEUDO_aplicarCorpo(config, a.parte ? CONTEUDO_handle(t, a.parte) : t);
        dados_mudarVariavel(t, CONTEUDO_VAR_MOVIMENTO, static_cast<long>(config), 1, i + 1);
    }
}

// How far the board is down, tenths of a pixel (0 at rest, 100 fully pressed), kept in "tempo".
long CONTEUDO_descida(unsigned t) {
    long descida = CONTEUDO_corpo(t, FISICA_CORPO_Y) - CONTEUDO_var(t, CONTEUDO_VAR_ALTURA);
    CONTEUDO_mudarVar(t, CONTEUDO_VAR_TEMPO, descida);
    return descida;
}

} // namespace

void CONTEUDO_trampolim_inicio(unsigned t) {
    unsigned sprite = video_criarAnimacao(video_abrirImagem("trampolim.png", 1, 1));
    CONTEUDO_mudarImpressao(sprite, VIDEO_IMPRESSAO_ENTIDADE, t);
    CONTEUDO_mudarImpressao(sprite, VIDEO_IMPRESSAO_CAMADA, CONTEUDO_CAMADA_TRAMPOLIM);
    CONTEUDO_mudarVar(t, CONTEUDO_VAR_ALTURA, CONTEUDO_corpo(t, FISICA_CORPO_Y));

    // The board, the base under it and the two rounded ends.
    CONTEUDO_anexarRetangulo(t, 5000, 2000, 1000, 0);
    CONTEUDO_anexarRetangulo(t, 4000, 2240, 1500, 2000);
    fisica_anexarFigura(t, fisica_criarCirculo(1000), 0, 0);
    fisica_anexarFigura(t, fisica_criarCirculo(1000), 5000, 0);
    CONTEUDO_mudarEscala(t, 100);

    unsigned grande = CONTEUDO_criarSensor(t, CONTEUDO_GRANDE, 500, 100);
    CONTEUDO_mudarVar(t, CONTEUDO_VAR_PLATAFORMA1, grande);
    CONTEUDO_tratarColisoes(t, grande, CONTEUDO_TRAMPOLIM_COLISAO);
    CONTEUDO_criarSensor(t, CONTEUDO_PEQUENO, 500, 20);

    for (const _conteudo_parteMola& m : CONTEUDO_MOLAS)
        CONTEUDO_criarMola(t, m);
    CONTEUDO_mudarVar(t, CONTEUDO_VAR_PRESSIONADO, 'N');
}

// Collisions of the big character's sensor on the board: counted per figure of the character, so the
// trampoline acts on the first contact and on the last parting.
void CONTEUDO_trampolim_colisao(unsigned t) {
    unsigned colisao = fisica_colisaoDoEvento();
    unsigned outro = CONTEUDO_outroCorpo(colisao, CONTEUDO_handle(t, CONTEUDO_VAR_PLATAFORMA1));
    long colisoes = CONTEUDO_var(t, CONTEUDO_COLISOES);
    if (fisica_iniciandoColisao() == 'S') {
        fisica_colisao_mudarCancelada(colisao, 'S');
        if (!CONTEUDO_ehPersonagem(outro)) return;
        CONTEUDO_mudarVar(t, CONTEUDO_COLISOES, colisoes + 1);
        if (colisoes != 0) return;
        if (CONTEUDO_var(outro, CONTEUDO_VAR_TAMANHO) == CONTEUDO_GRANDE)
            CONTEUDO_chamar(t, CONTEUDO_TRAMPOLIM_PRESSIONAR);
        CONTEUDO_mudarVar(t, CONTEUDO_VAR_PERSONAGEM, outro);
        CONTEUDO_avisarTamanho(t, outro);
    } else if (fisica_terminandoColisao() == 'S' && outro == CONTEUDO_handle(t, CONTEUDO_VAR_PERSONAGEM)) {
        CONTEUDO_mudarVar(t, CONTEUDO_COLISOES, colisoes - 1);
        if (colisoes != 1) return;
        CONTEUDO_mudarVar(t, CONTEUDO_VAR_PERSONAGEM, 0);
        CONTEUDO_pararDeAvisarTamanho(t, outro);
        CONTEUDO_chamar(t, CONTEUDO_TRAMPOLIM_SOLTAR);
    }
}

void CONTEUDO_trampolim_mudou_tamanho(unsigned t) {
    unsigned g = CONTEUDO_handle(t, CONTEUDO_VAR_PERSONAGEM);
    if (CONTEUDO_var(g, CONTEUDO_VAR_TAMANHO) == CONTEUDO_GRANDE)
        CONTEUDO_chamar(t, CONTEUDO_TRAMPOLIM_PRESSIONAR);
    else if (CONTEUDO_var(t, CONTEUDO_VAR_PRESSIONADO) == 'S')
        CONTEUDO_chamar(t, CONTEUDO_TRAMPOLIM_ATIRAR);
    else
        CONTEUDO_chamar(t, CONTEUDO_TRAMPOLIM_SOLTAR);
}

void CONTEUDO_trampolim_cancelar_movimento(unsigned t) {
    for (unsigned i = dados_variavel_pegarTamanho(t, CONTEUDO_VAR_MOVIMENTO, 0); i >= 1; i--) {
        unsigned config = static_cast<unsigned>(dados_pegarVariavel(t, CONTEUDO_VAR_MOVIMENTO, 1, i));
        if (config) engine_destruirConfig(ENGINE_MODULO_FISICA, FISICA_MODELO_CORPO, config);
        dados_mudarVariavel(t, CONTEUDO_VAR_MOVIMENTO, 0, 1, i);
    }
    CONTEUDO_cancelarEvento(t, CONTEUDO_VAR_EVENTO);
    CONTEUDO_mudarVar(t, CONTEUDO_VAR_PRESSIONADO, 'N');
}

// Down in a second from rest; a board already part of the way down takes the rest of that second.
void CONTEUDO_trampolim_pressionar(unsigned t) {
    CONTEUDO_chamar(t, CONTEUDO_TRAMPOLIM_CANCELAR_MOVIMENTO);
    long duracao = CONTEUDO_MS_TRAMPOLIM_DESCIDA - CONTEUDO_descida(t) * 10;
    CONTEUDO_mover(t, CONTEUDO_PRESSIONADO, duracao);
    CONTEUDO_mudarVar(t, CONTEUDO_VAR_EVENTO, CONTEUDO_agendar(t, CONTEUDO_TRAMPOLIM_PRESSIONOU, duracao));
}

void CONTEUDO_trampolim_pressionou(unsigned t) {
    CONTEUDO_mudarVar(t, CONTEUDO_VAR_EVENTO, 0);
    CONTEUDO_mudarVar(t, CONTEUDO_VAR_PRESSIONADO, 'S');
}

// Back up at once: at most 25 ms from fully pressed.
void CONTEUDO_trampolim_soltar(unsigned t) {
    CONTEUDO_chamar(t, CONTEUDO_TRAMPOLIM_CANCELAR_MOVIMENTO);
    CONTEUDO_mover(t, CONTEUDO_SOLTO, CONTEUDO_descida(t) / 4);
}

void CONTEUDO_trampolim_atirar(unsigned t) {
    int64_t impulso = CONTEUDO_var(t, CONTEUDO_VAR_IMPULSO);
    CONTEUDO_mudarCorpo(CONTEUDO_handle(t, CONTEUDO_VAR_PERSONAGEM), FISICA_CORPO_IMPULSO_Y,
                        static_cast<long>(impulso * -8700 / 1000));
    CONTEUDO_efeito_trampolim(t);
    CONTEUDO_chamar(t, CONTEUDO_TRAMPOLIM_SOLTAR);
}
