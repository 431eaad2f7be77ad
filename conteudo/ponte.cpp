// Drawbridges. Two halves, each a body of its own carrying a picture and a plank, meet in the middle;
// three ground sensors lie on them. When the big character stands on the middle (or grows there), the
// halves swing down and the sensors move out of the way; 1.5 s later the bridge closes again.
#include "conteudo/conteudo.h"
#include "conteudo/conteudo_interno.h"

namespace {

const char* const CONTEUDO_SENSORES_PONTE[] = {CONTEUDO_VAR_PLATAFORMA1, CONTEUDO_VAR_PLATAFORMA2,
                                               CONTEUDO_VAR_PLATAFORMA3};

// A half at (x, y) whose picture and plank start `deslocamento` to the left of its hinge.
unsigned CONTEUDO_criarLado(unsigned imagem, long x, long y, long deslocamento) {
    unsigned lado = entidades_criarEntidade(CONTEUDO_MODELO_SIMPLES, x, y);
    unsigned anm = video_criarAnimacao(imagem);
    CONTEUDO_mudarImpressao(anm, VIDEO_IMPRESSAO_ENTIDADE, lado);
    CONTEUDO_mudarImpressao(anm, VIDEO_IMPRESSAO_X, deslocamento);
    CONTEUDO_mudarImpressao(anm, VIDEO_IMPRESSAO_Y, -1000);
    CONTEUDO_mudarImpressao(anm, VIDEO_IMPRESSAO_CAMADA, CONTEUDO_CAMADA_PONTE);
    CONTEUDO_anexarRetangulo(lado, 7000, 2000, deslocamento, -1000);
    CONTEUDO_mudarEscala(lado, 100);
    return lado;
}

unsigned CONTEUDO_criarSensor(unsigned p, unsigned tamanho) {
    unsigned sensor = entidades_criarEntidade(CONTEUDO_MODELO_SENSOR, CONTEUDO_corpo(p, FISICA_CORPO_X),
                                              CONTEUDO_corpo(p, FISICA_CORPO_Y));
    dados_mudarVariavel(sensor, CONTEUDO_VAR_PLATAFORMA, 'S', 1, tamanho);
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
    } giros[] = {{CONTEUDO_VAR_LADO_ESQUERDO, esquerdo}, {CONTEUDO_VAR_LADO_DIREITO, direito}};
    for (unsigned i = 0; i < 2; i++) {
        unsigned antiga = static_cast<unsigned>(dados_pegarVariavel(p, CONTEUDO_VAR_MOVIMENTO, 1, i + 1));
        if (antiga) engine_destruirConfig(ENGINE_MODULO_FISICA, FISICA_MODELO_CORPO, antiga);
        unsigned config = fisica_configurarCorpo();
        fisica_config_passarTempo(config, CONTEUDO_MS_PONTE_GIRO);
        engine_config_mudarPropriedadeContinua(ENGINE_MODULO_FISICA, FISICA_MODELO_CORPO, config,
                                               FISICA_CORPO_ROTACAO, giros[i].rotacao);
        CONTEUDO_aplicarCorpo(config, CONTEUDO_handle(p, giros[i].lado));
        dados_mudarVariavel(p, CONTEUDO_VAR_MOVIMENTO, static_cast<long>(config), 1, i + 1);
    }
}

} // namespace

void CONTEUDO_ponte_inicio(unsigned p) {
    long x = CONTEUDO_corpo(p, FISICA_CORPO_X), y = CONTEUDO_corpo(p, FISICA_CORPO_Y);
    unsigned imagem = video_abrirImagem("ponte.png", 1, 1);
    CONTEUDO_mudarVar(p, CONTEUDO_VAR_LADO_ESQUERDO, CONTEUDO_criarLado(imagem, x + 100, y + 100, -1000));
    CONTEUDO_mudarVar(p, CONTEUDO_VAR_LADO_DIREITO, CONTEUDO_criarLado(imagem, x + 1300, y + 100, -6000));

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
    CONTEUDO_tratarColisoes(p, p, CONTEUDO_PONTE_COLISAO);
    CONTEUDO_mudarVar(p, CONTEUDO_VAR_PRONTO, 'S');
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
        CONTEUDO_mudarVar(p, CONTEUDO_VAR_PERSONAGEM, outro);
        if (colisoes == 0) CONTEUDO_avisarTamanho(p, outro);
        CONTEUDO_chamar(p, CONTEUDO_PONTE_MUDOU_TAMANHO);
    } else if (fisica_terminandoColisao() == 'S' && colisoes > 0) {
        CONTEUDO_mudarVar(p, CONTEUDO_COLISOES, colisoes - 1);
        if (colisoes == 1) CONTEUDO_pararDeAvisarTamanho(p, outro);
    }
}

// Opens under the big character only.
void CONTEUDO_ponte_mudou_tamanho(unsigned p) {
    unsigned g = CONTEUDO_handle(p, CONTEUDO_VAR_PERSONAGEM);
    if (CONTEUDO_var(p, CONTEUDO_VAR_PRONTO) != 'S' || !CONTEUDO_ehPersonagem(g) ||
        CONTEUDO_var(g, CONTEUDO_VAR_TAMANHO) >= CONTEUDO_PEQUENO)
        return;
    CONTEUDO_mudarVar(p, CONTEUDO_VAR_PRONTO, 'N');
    CONTEUDO_efeito_ponte(p, true);
    CONTEUDO_moverSensores(p, CONTEUDO_corpo(p, FISICA_CORPO_Y) - 50000);
    CONTEUDO_girarLados(p, 900, -900);
    CONTEUDO_agendar(p, CONTEUDO_PONTE_VOLTAR, CONTEUDO_MS_PONTE_ABERTA);
}

void CONTEUDO_ponte_voltar(unsigned p) {
    CONTEUDO_mudarVar(p, CONTEUDO_VAR_PRONTO, 'S');
    CONTEUDO_efeito_ponte(p, false);
    CONTEUDO_moverSensores(p, CONTEUDO_corpo(p, FISICA_CORPO_Y));
    CONTEUDO_girarLados(p, 0, 0);
}
