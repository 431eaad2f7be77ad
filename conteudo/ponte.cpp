// Drawbridges. Two halves, each a body of its own carrying a picture and a plank, meet in the middle;
// three ground sensors lie on them. When the big character stands on the middle (or grows there), the
// halves swing down and the sensors move out of the way; 1.5 s later the bridge closes again.
#include "conteudo/conteudo.h"
#include "conteudo/conteudo_interno.h"

#include "entidades/entidades.h"

namespace {

const char* const CONTEUDO_SENSORES_PONTE[] = {"plataforma1", "plataforma2", "plataforma3"};

// A half at (x, y) whose picture and plank start `deslocamento` to the left of its hinge.
unsigned CONTEUDO_criarLado(unsigned imagem, long x, long y, long deslocamento) {
    unsigned lado = entidades_criarEntidade(CONTEUDO_MODELO_SIMPLES, x, y);
    unsigned anm = video_criarAnimacao(imagem);
    CONTEUDO_mudarImpressao(anm, VIDEO_IMPRESSAO_ENTIDADE, lado);
    CONTEUDO_mudarImpressao(anm, VIDEO_IMPRESSAO_X, deslocamento);
    CONTEUDO_mudarImpressao(anm, VIDEO_IMPRESSAO_Y, -1000);
    CONTEUDO_mudarImpressao(anm, VIDEO_IMPRESSAO_CAMADA, 11000);
    CONTEUDO_anexarRetangulo(lado, 7000, 2000, deslocamento, -1000);
    CONTEUDO_mudarEscala(lado, 100);
    return lado;
}

unsigned CONTEUDO_criarSensor(unsigned p, unsigned tamanho) {
    unsigned sensor = entidades_criarEntidade(CONTEUDO_MODELO_SENSOR, CONTEUDO_corpo(p, FISICA_CORPO_X),
                                              CONTEUDO_corpo(p, FISICA_CORPO_Y));
    dados_mudarVariavel(sensor, "plataforma", 'S', 1, tamanho);
    return sensor;
}

// The sensors at `y` (the bridge's own Y, or far above it while the bridge is open).
void CONTEUDO_moverSensores(unsigned p, long y) {
    for (const char* sensor : CONTEUDO_SENSORES_PONTE)
        CONTEUDO_mudarCorpo(CONTEUDO_handle(p, sensor), FISICA_CORPO_Y, y);
}

// Both halves turn to their rotations over 500 ms. The configurations of the previous swing have run
// out by now: they are destroyed, so that a bridge opened all game long keeps only two.
void CONTEUDO_girarLados(unsigned p, long esquerdo, long direito) {
    struct {
        const char* lado;
        long rotacao;
    } giros[] = {{"lado esquerdo", esquerdo}, {"lado direito", direito}};
    for (unsigned i = 0; i < 2; i++) {
        unsigned antiga = static_cast<unsigned>(dados_pegarVariavel(p, "movimento", 1, i + 1));
        if (antiga) engine_destruirConfig(ENGINE_MODULO_FISICA, FISICA_MODELO_CORPO, antiga);
        unsigned config = fisica_configurarCorpo();
        fisica_config_passarTempo(config, 500);
        engine_config_mudarPropriedadeContinua(ENGINE_MODULO_FISICA, FISICA_MODELO_CORPO, config,
                                               FISICA_CORPO_ROTACAO, giros[i].rotacao);
        CONTEUDO_aplicarCorpo(config, CONTEUDO_handle(p, giros[i].lado));
        dados_mudarVariavel(p, "movimento", static_cast<long>(config), 1, i + 1);
    }
}

} // namespace

void CONTEUDO_ponte_inicio(unsigned p) {
    long x = CONTEUDO_corpo(p, FISICA_CORPO_X), y = CONTEUDO_corpo(p, FISICA_CORPO_Y);
    unsigned imagem = video_abrirImagem("ponte.png", 1, 1);
    CONTEUDO_mudarVar(p, "lado esquerdo", CONTEUDO_criarLado(imagem, x + 100, y + 100, -1000));
    CONTEUDO_mudarVar(p, "lado direito", CONTEUDO_criarLado(imagem, x + 1300, y + 100, -6000));

    unsigned sensores[3];
    for (unsigned k = 0; k < 3; k++) {
        sensores[k] = CONTEUDO_criarSensor(p, k + 1);
        CONTEUDO_mudarVar(p, CONTEUDO_SENSORES_PONTE[k], sensores[k]);
    }
    CONTEUDO_anexarRetangulo(sensores[2], 1400, 100, 0, -100);
    CONTEUDO_anexarRetangulo(sensores[1], 1400, 50, 0, -50);
    CONTEUDO_anexarRetangulo(sensores[0], 1400, 50, 0, -20);

    // The middle of the bridge, where the character's weight opens it.
    CONTEUDO_anexarRetangulo(p, 800, 100, 300, -100);
    fisica_tratarColisoes(p, p, "colisao");
    CONTEUDO_mudarVar(p, "pronto", 'S');
}

// The middle never holds anything up. The character's figures are counted, so that the bridge hears of
// its size changes from the first contact to the last parting and keeps one entry in "avisar tamanho".
void CONTEUDO_ponte_colisao(unsigned p) {
    unsigned colisao = fisica_colisaoDoEvento();
    fisica_colisao_mudarCancelada(colisao, 'S');
    unsigned outro = CONTEUDO_outroCorpo(colisao, p);
    if (!CONTEUDO_ehPersonagem(outro)) return;
    long colisoes = CONTEUDO_var(p, CONTEUDO_COLISOES);
    if (fisica_iniciandoColisao() == 'S') {
        CONTEUDO_mudarVar(p, CONTEUDO_COLISOES, colisoes + 1);
        CONTEUDO_mudarVar(p, "personagem", outro);
        if (colisoes == 0) CONTEUDO_avisarTamanho(p, outro);
        entidades_entidade_chamarFuncao(p, "mudou_tamanho");
    } else if (fisica_terminandoColisao() == 'S' && colisoes > 0) {
        CONTEUDO_mudarVar(p, CONTEUDO_COLISOES, colisoes - 1);
        if (colisoes == 1) CONTEUDO_pararDeAvisarTamanho(p, outro);
    }
}

// Opens under the big character only.
void CONTEUDO_ponte_mudou_tamanho(unsigned p) {
    unsigned g = CONTEUDO_handle(p, "personagem");
    if (CONTEUDO_var(p, "pronto") != 'S' || !CONTEUDO_ehPersonagem(g) || CONTEUDO_var(g, "tamanho") >= 2)
        return;
    CONTEUDO_mudarVar(p, "pronto", 'N');
    CONTEUDO_moverSensores(p, CONTEUDO_corpo(p, FISICA_CORPO_Y) - 50000);
    CONTEUDO_girarLados(p, 900, -900);
    tempo_criarEvento(p, "voltar", 1500);
}

void CONTEUDO_ponte_voltar(unsigned p) {
    CONTEUDO_mudarVar(p, "pronto", 'S');
    CONTEUDO_moverSensores(p, CONTEUDO_corpo(p, FISICA_CORPO_Y));
    CONTEUDO_girarLados(p, 0, 0);
}
