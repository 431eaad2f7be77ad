// The character: its body, its sprite and all its movement (walking, turning round, jumping, landing)
// and the size cycle between big and small.
//
// Most of the behaviour is bound once at start: the sprite's frame row, its airborne column and the
// speed of its walking animations follow the body's velocity through resource expressions, and the
// body's horizontal force is scaled by strength and mass, so the functions below only write forces,
// switch animation configurations and schedule timed events.
#include "conteudo/conteudo.h"
#include "conteudo/conteudo_interno.h"

#include <cstdint>
#include <initializer_list>

namespace {

// Pending timed events ("virou", "pulou"...) are named by variables and zeroed when they fire or are
// cancelled (CONTEUDO_cancelarEvento, CONTEUDO_substituirEvento).

unsigned CONTEUDO_sprite(unsigned g) {
    return static_cast<unsigned>(CONTEUDO_var(g, CONTEUDO_VAR_ANIMACAO));
}

long CONTEUDO_coluna(unsigned g) {
    return CONTEUDO_impressao(CONTEUDO_sprite(g), VIDEO_ANIMACAO_QUADRO_X);
}

void CONTEUDO_mudarForca(unsigned g, long forca) {
    CONTEUDO_mudarCorpo(g, FISICA_CORPO_FORCA_X, forca);
}

// A reference to a variable's top-level value.
unsigned CONTEUDO_referenciaVar(unsigned dono, const char* nome) {
    return engine_criarReferencia(ENGINE_MODULO_DADOS, DADOS_MODELO_VARIAVEL, DADOS_VARIAVEL_VALOR,
                                  dados_variavel_pegarPosicao(dono, nome));
}

unsigned CONTEUDO_referenciaCorpo(unsigned g, unsigned propriedade) {
    return engine_criarReferencia(ENGINE_MODULO_FISICA, FISICA_MODELO_CORPO, propriedade, g);
}

unsigned CONTEUDO_constante(long valor) {
    return engine_criarOperacao(static_cast<unsigned>(valor), ENGINE_OPERACAO_CONSTANTE, 0);
}

// --- Animation configurations on the sprite ---

void CONTEUDO_cancelarAplicada(unsigned g) {
    video_cancelarConfiguracaoImpressao(static_cast<unsigned>(CONTEUDO_var(g, CONTEUDO_VAR_APLICADA)));
    CONTEUDO_mudarVar(g, CONTEUDO_VAR_APLICADA, 0);
}

void CONTEUDO_aplicar(unsigned g, unsigned config) {
    CONTEUDO_mudarVar(g, CONTEUDO_VAR_APLICADA,
                      video_aplicarConfiguracaoImpressao(config, CONTEUDO_sprite(g)));
}

void CONTEUDO_aplicarVar(unsigned g, const char* nome) {
    CONTEUDO_aplicar(g, static_cast<unsigned>(CONTEUDO_var(g, nome)));
}

void CONTEUDO_destruirConfigTemp(unsigned g) {
    unsigned temp = static_cast<unsigned>(CONTEUDO_var(g, CONTEUDO_VAR_CONFIG_TEMP));
    if (temp) engine_destruirConfig(ENGINE_MODULO_VIDEO, VIDEO_MODELO_IMPRESSAO, temp);
    CONTEUDO_mudarVar(g, CONTEUDO_VAR_CONFIG_TEMP, 0);
}

// A one-off turning animation from column `de` to column `para` over `duracao` ms, applied and kept as
// "config temp" so that the next one destroys it.
void CONTEUDO_aplicarTemp(unsigned g, long de, long duracao, long para) {
    unsigned config = video_configurarImpressao();
    video_configuracao_animacao_mudarQuadroX(config, de);
    video_configuracao_impressao_passarTempo(config, duracao);
    video_configuracao_animacao_mudarQuadroX(config, para);
    CONTEUDO_mudarVar(g, CONTEUDO_VAR_CONFIG_TEMP, config);
    CONTEUDO_aplicar(g, config);
}

void CONTEUDO_vincularNoAr(unsigned g) {
    engine_propriedade_mudarRecurso(ENGINE_MODULO_VIDEO, VIDEO_MODELO_IMPRESSAO, VIDEO_ANIMACAO_QUADRO_X,
                                    CONTEUDO_sprite(g),
                                    static_cast<unsigned>(CONTEUDO_var(g, CONTEUDO_VAR_NO_AR)));
}

void CONTEUDO_espelhar(unsigned g) {
    unsigned sprite = CONTEUDO_sprite(g);
    CONTEUDO_mudarImpressao(sprite, VIDEO_IMPRESSAO_LARGURA,
                            -CONTEUDO_impressao(sprite, VIDEO_IMPRESSAO_LARGURA));
}

// --- Size change ---

void CONTEUDO_substituirConfig(unsigned g, const char* variavel, unsigned modulo, unsigned modelo,
                               unsigned nova) {
    unsigned antiga = static_cast<unsigned>(CONTEUDO_var(g, variavel));
    if (antiga) engine_destruirConfig(modulo, modelo, antiga);
    CONTEUDO_mudarVar(g, variavel, nova);
}

// Moves body scale, camera zoom and "massa" to the new size over "progant" ms.
void CONTEUDO_mudarTamanho(unsigned g, long tamanho, long progant, long escala, long zoom, long massa) {
    CONTEUDO_mudarVar(g, CONTEUDO_VAR_PROGANT, progant);
    CONTEUDO_mudarVar(g, CONTEUDO_VAR_TAMANHO, tamanho);
    CONTEUDO_efeito_tamanho(tamanho);

    unsigned corpo = fisica_configurarCorpo();
    fisica_config_passarTempo(corpo, progant);
    engine_config_mudarPropriedadeContinua(ENGINE_MODULO_FISICA, FISICA_MODELO_CORPO, corpo,
                                           FISICA_CORPO_ESCALA_X, escala);
    engine_config_mudarPropriedadeContinua(ENGINE_MODULO_FISICA, FISICA_MODELO_CORPO, corpo,
                                           FISICA_CORPO_ESCALA_Y, escala);
    CONTEUDO_substituirConfig(g, CONTEUDO_VAR_CONF_CORPO, ENGINE_MODULO_FISICA, FISICA_MODELO_CORPO, corpo);
    fisica_aplicarConfiguracao(corpo, g);

    unsigned camera = engine_criarConfig(ENGINE_MODULO_VIDEO, VIDEO_MODELO_CAMERA);
    engine_config_passarTempo(ENGINE_MODULO_VIDEO, VIDEO_MODELO_CAMERA, camera, progant);
    video_configuracao_camera_mudarZoom(camera, zoom);
    CONTEUDO_substituirConfig(g, CONTEUDO_VAR_CONF_CAMERA, ENGINE_MODULO_VIDEO, VIDEO_MODELO_CAMERA, camera);
    engine_config_aplicar(ENGINE_MODULO_VIDEO, VIDEO_MODELO_CAMERA, camera,
                          static_cast<unsigned>(dados_pegarVariavel(0, CONTEUDO_VAR_CAMERA, 0)),
                          tempo_tempoAtual());

    unsigned variavel = dados_configurarVariavel();
    dados_config_passarTempo(variavel, progant);
    dados_config_mudarValor(variavel, massa);
    CONTEUDO_substituirConfig(g, CONTEUDO_VAR_CONF_MASSA, ENGINE_MODULO_DADOS, DADOS_MODELO_VARIAVEL,
                              variavel);
    dados_aplicarConfigVariavel(variavel, g, CONTEUDO_VAR_MASSA);

    CONTEUDO_substituirEvento(g, CONTEUDO_VAR_MUDOU_TAMANHO, CONTEUDO_PERSONAGEM_MUDOU_TAMANHO, progant);
}

// A size change takes 1.1 ms for each thousandth of scale still to go, so that one reversed half way
// takes as long back as it came.
long CONTEUDO_duracaoTamanho(long distancia) {
    return 11 * distancia / 10;
}

bool CONTEUDO_dinamico(unsigned g) {
    return CONTEUDO_corpo(g, FISICA_CORPO_DINAMICO) == 'S';
}

// 'S' when the body carries "plataforma"[tamanho] = 'S' (ground for that size).
bool CONTEUDO_plataforma(unsigned corpo, long tamanho) {
    return dados_pegarVariavel(corpo, CONTEUDO_VAR_PLATAFORMA, 1, static_cast<unsigned>(tamanho)) == 'S';
}

// --- The character's start, in the order its handles are made ---

// The size of one frame of the sheet, tenths of a pixel: the body and the mass follow from it.
struct _conteudo_celula {
    long largura, altura;
};

// The sprite, centred on the body. Its sheet is opened once here and kept in a global for the closing
// sequence, which draws a character of its own from it.
_conteudo_celula CONTEUDO_criarSprite(unsigned g) {
    unsigned imagem = video_abrirImagem(reinterpret_cast<const char*>(CONTEUDO_var(g, CONTEUDO_VAR_RECURSO)),
                                        CONTEUDO_COLUNAS_PERSONAGEM,
                                        static_cast<unsigned>(CONTEUDO_var(g, CONTEUDO_VAR_LINHAS)));
    dados_mudarVariavel(0, CONTEUDO_VAR_IMG_PERSONAGEM, imagem, 0);
    unsigned sprite = video_criarAnimacao(imagem);
    CONTEUDO_mudarImpressao(sprite, VIDEO_IMPRESSAO_ENTIDADE, g);
    CONTEUDO_mudarImpressao(sprite, VIDEO_IMPRESSAO_CAMADA, CONTEUDO_CAMADA_PERSONAGEM);
    _conteudo_celula celula = {CONTEUDO_impressao(sprite, VIDEO_IMPRESSAO_LARGURA),
                               CONTEUDO_impressao(sprite, VIDEO_IMPRESSAO_ALTURA)};
    CONTEUDO_mudarImpressao(sprite, VIDEO_IMPRESSAO_X, -(celula.largura / 2));
    CONTEUDO_mudarImpressao(sprite, VIDEO_IMPRESSAO_Y, -(celula.altura / 2));

    CONTEUDO_mudarVar(g, CONTEUDO_VAR_PERSONAGEM, 'S');
    CONTEUDO_mudarVar(g, CONTEUDO_VAR_ANIMACAO, sprite);
    return celula;
}

// Standing, facing right; the expressions bound below read "direcao" from here on.
void CONTEUDO_iniciarEstado(unsigned g) {
    CONTEUDO_mudarVar(g, CONTEUDO_VAR_DIRECAO_PERSONAGEM, 1);
    CONTEUDO_mudarVar(g, CONTEUDO_VAR_VIRANDO, 1);
    CONTEUDO_mudarVar(g, CONTEUDO_VAR_PULANDO, 'N');
    CONTEUDO_mudarVar(g, CONTEUDO_VAR_ANDANDO, 'N');
}

// The idle/walking cycle, the crouch before a jump, and the airborne cycle, kept in variables so that
// the movement only switches between them. The character starts in the air: it is dropped on the level.
void CONTEUDO_criarAnimacoes(unsigned g) {
    unsigned config = CONTEUDO_configurarCicloAndar();
    unsigned pulo = video_configurarImpressao();
    video_configuracao_animacao_mudarQuadroX(pulo, CONTEUDO_COLUNA_AGACHAR);
    video_configuracao_impressao_passarTempo(pulo, CONTEUDO_MS_AGACHAR);
    video_configuracao_animacao_mudarQuadroX(pulo, CONTEUDO_COLUNA_SALTO);
    // Each airborne phase's own columns, one after another, for ever.
    unsigned ar = video_configurarImpressao();
    video_configuracao_animacao_mudarQuadroX(ar, 0);
    video_configuracao_impressao_passarTempo(ar, (CONTEUDO_COLUNAS_FASE_AR - 1) * CONTEUDO_MS_POR_COLUNA);
    video_configuracao_animacao_mudarQuadroX(ar, CONTEUDO_COLUNAS_FASE_AR - 1);
    video_configuracao_impressao_passarTempo(ar, CONTEUDO_MS_POR_COLUNA);
    video_configuracao_impressao_criarPonto(ar, 0, -1);
    CONTEUDO_mudarVar(g, CONTEUDO_VAR_CONFIG, config);
    CONTEUDO_mudarVar(g, CONTEUDO_VAR_CONFIG_PULO, pulo);
    CONTEUDO_mudarVar(g, CONTEUDO_VAR_CONFIG_AR, ar);
    CONTEUDO_aplicar(g, ar);
}

// The airborne column follows the vertical velocity with no code running: rising faster than 100 px/s,
// near the top, or falling as fast, (vy + 3000) / 2000 clamped to the three phases.
void CONTEUDO_vincularColunaNoAr(unsigned g) {
    const long ULTIMA_FASE = 2;
    unsigned vy = CONTEUDO_referenciaCorpo(g, FISICA_CORPO_VELOCIDADE_Y);
    unsigned fase =
        engine_criarOperacao(engine_criarOperacao(vy, ENGINE_OPERACAO_SOMA, CONTEUDO_constante(3000)),
                             ENGINE_OPERACAO_DIVISAO, CONTEUDO_constante(2000));
    fase = engine_criarOperacao(
        CONTEUDO_constante(0), ENGINE_OPERACAO_MAXIMO,
        engine_criarOperacao(fase, ENGINE_OPERACAO_MINIMO, CONTEUDO_constante(ULTIMA_FASE)));
    unsigned noAr = engine_criarOperacao(CONTEUDO_constante(CONTEUDO_COLUNA_NO_AR), ENGINE_OPERACAO_SOMA,
                                         engine_criarOperacao(CONTEUDO_constante(CONTEUDO_COLUNAS_FASE_AR),
                                                              ENGINE_OPERACAO_MULTIPLICACAO, fase));
    CONTEUDO_mudarVar(g, CONTEUDO_VAR_NO_AR, noAr);
    CONTEUDO_vincularNoAr(g);
}

// The frame row and the walking cycle's speed follow the speed in the facing direction, relative to the
// body's size, so that a small character moves its legs like a big one: each "linha" is a group of three
// rows, from standing to running.
void CONTEUDO_vincularLinhaEVelocidade(unsigned g) {
    unsigned vx = CONTEUDO_referenciaCorpo(g, FISICA_CORPO_VELOCIDADE_X);
    unsigned sx = CONTEUDO_referenciaCorpo(g, FISICA_CORPO_ESCALA_X);
    unsigned linha = CONTEUDO_referenciaVar(g, CONTEUDO_VAR_LINHA);
    unsigned direcao = CONTEUDO_referenciaVar(g, CONTEUDO_VAR_DIRECAO_PERSONAGEM);
    unsigned dobro = engine_criarOperacao(CONTEUDO_constante(2), ENGINE_OPERACAO_MULTIPLICACAO, sx);
    unsigned n = engine_criarOperacao(
        engine_criarOperacao(engine_criarOperacao(vx, ENGINE_OPERACAO_MULTIPLICACAO, direcao),
                             ENGINE_OPERACAO_SOMA, dobro),
        ENGINE_OPERACAO_SUBTRACAO, CONTEUDO_constante(100));
    unsigned p =
        engine_criarOperacao(CONTEUDO_constante(0), ENGINE_OPERACAO_MAXIMO,
                             engine_criarOperacao(engine_criarOperacao(n, ENGINE_OPERACAO_DIVISAO, dobro),
                                                  ENGINE_OPERACAO_MINIMO, CONTEUDO_constante(2)));
    unsigned fila = engine_criarOperacao(
        engine_criarOperacao(CONTEUDO_constante(3), ENGINE_OPERACAO_MULTIPLICACAO, linha),
        ENGINE_OPERACAO_SOMA, p);
    engine_propriedade_mudarRecurso(ENGINE_MODULO_VIDEO, VIDEO_MODELO_IMPRESSAO, VIDEO_ANIMACAO_QUADRO_Y,
                                    CONTEUDO_sprite(g), fila);
    unsigned u = engine_criarOperacao(
        engine_criarOperacao(engine_criarOperacao(CONTEUDO_constante(1000), ENGINE_OPERACAO_MULTIPLICACAO, n),
                             ENGINE_OPERACAO_DIVISAO, dobro),
        ENGINE_OPERACAO_SUBTRACAO,
        engine_criarOperacao(CONTEUDO_constante(70), ENGINE_OPERACAO_MULTIPLICACAO, p));
    for (const char* config : {CONTEUDO_VAR_CONFIG, CONTEUDO_VAR_CONFIG_AR})
        engine_config_vincularVelocidade(ENGINE_MODULO_VIDEO, VIDEO_MODELO_IMPRESSAO,
                                         static_cast<unsigned>(CONTEUDO_var(g, config)), u);
}

// "massa" from the cell's proportions alone, so that another sheet gives a character that moves alike;
// the size cycle moves "massa" and goes back to "massa original".
void CONTEUDO_calcularMassa(unsigned g, _conteudo_celula celula) {
    int64_t w64 = celula.largura, h64 = celula.altura;
    long massa = static_cast<long>(((w64 - h64) * (w64 - h64) * 5 / 10 + w64 * h64 / 10) / 60);
    CONTEUDO_mudarVar(g, CONTEUDO_VAR_MASSA, massa);
    CONTEUDO_mudarVar(g, CONTEUDO_VAR_MASSA_ORIGINAL, massa);
}

// Every force written becomes the base of this expression: F x strength / (10000 / (massa / 20)), so
// that walking writes only CONTEUDO_FORCA_CHAO or CONTEUDO_FORCA_AR and the size cycle rescales it.
void CONTEUDO_vincularForca(unsigned g) {
    unsigned forca = CONTEUDO_referenciaCorpo(g, FISICA_CORPO_FORCA_X);
    unsigned escala =
        engine_criarOperacao(CONTEUDO_constante(10000), ENGINE_OPERACAO_DIVISAO,
                             engine_criarOperacao(CONTEUDO_referenciaVar(g, CONTEUDO_VAR_MASSA),
                                                  ENGINE_OPERACAO_DIVISAO, CONTEUDO_constante(20)));
    unsigned escalada = engine_criarOperacao(
        engine_criarOperacao(forca, ENGINE_OPERACAO_MULTIPLICACAO, CONTEUDO_referenciaVar(g, CONTEUDO_FORCA)),
        ENGINE_OPERACAO_DIVISAO, escala);
    engine_propriedade_mudarRecurso(ENGINE_MODULO_FISICA, FISICA_MODELO_CORPO, FISICA_CORPO_FORCA_X, g,
                                    escalada);
}

// A narrow box for the trunk and a round foot at the cell's bottom edge: the foot slides over steps and
// slopes where a box would catch. The body cannot rotate, so it never tips over.
void CONTEUDO_criarCorpo(unsigned g, _conteudo_celula celula) {
    long w = celula.largura, h = celula.altura;
    unsigned tronco =
        fisica_criarRetangulo(static_cast<int>(w / 3), static_cast<int>((h * 75 / 10) / 10 - w / 6));
    engine_propriedade_mudarValor(ENGINE_MODULO_FISICA, FISICA_MODELO_FIGURA, FISICA_FIGURA_AMORTECIMENTO,
                                  tronco, 1000);
    fisica_anexarFigura(g, tronco, static_cast<int>(-(w / 6)), static_cast<int>(-((h * 375 / 10) / 100)));
    unsigned pe = fisica_criarCirculo(static_cast<unsigned>(w / 6));
    engine_propriedade_mudarValor(ENGINE_MODULO_FISICA, FISICA_MODELO_FIGURA, FISICA_FIGURA_AMORTECIMENTO, pe,
                                  1000);
    engine_propriedade_mudarValor(ENGINE_MODULO_FISICA, FISICA_MODELO_FIGURA, FISICA_FIGURA_ATRITO, pe, 300);
    fisica_anexarFigura(g, pe, static_cast<int>(-(w / 6)), static_cast<int>((h * 375 / 10) / 100 - w / 6));

    CONTEUDO_mudarCorpo(g, FISICA_CORPO_PODE_RODAR, 'N');
    CONTEUDO_mudarCorpo(g, FISICA_CORPO_DINAMICO, 'S');
    CONTEUDO_tratarColisoes(g, g, CONTEUDO_PERSONAGEM_COLISAO);
}

} // namespace

void CONTEUDO_personagem_iniciar(unsigned g) {
    _conteudo_celula celula = CONTEUDO_criarSprite(g);
    CONTEUDO_iniciarEstado(g);
    CONTEUDO_criarAnimacoes(g);
    CONTEUDO_vincularColunaNoAr(g);
    CONTEUDO_vincularLinhaEVelocidade(g);
    CONTEUDO_calcularMassa(g, celula);
    CONTEUDO_vincularForca(g);
    CONTEUDO_mudarVar(g, CONTEUDO_VAR_TAMANHO, CONTEUDO_GRANDE);
    CONTEUDO_criarCorpo(g, celula);
}

// --- Walking ---

void CONTEUDO_personagem_andar(unsigned g) {
    CONTEUDO_mudarVar(g, CONTEUDO_VAR_ANDANDO, 'S');
    long d = CONTEUDO_var(g, CONTEUDO_VAR_DIR);
    long f = CONTEUDO_coluna(g);
    bool noAr = f > CONTEUDO_COLUNA_AGACHADO && f < CONTEUDO_COLUNA_VIRANDO_NO_AR;
    CONTEUDO_mudarForca(g, d * (noAr ? CONTEUDO_FORCA_AR : CONTEUDO_FORCA_CHAO));
    if (10 * d * CONTEUDO_var(g, CONTEUDO_VAR_DIRECAO_PERSONAGEM) <= 9) { // against the facing
        if (!noAr && CONTEUDO_var(g, CONTEUDO_VAR_VIRANDO) == 1)
            CONTEUDO_chamar(g, CONTEUDO_PERSONAGEM_VIRAR);
    } else if (CONTEUDO_var(g, CONTEUDO_VAR_VIRANDO) == -1) {
        CONTEUDO_chamar(g, CONTEUDO_PERSONAGEM_DESVIRAR);
    }
}

void CONTEUDO_personagem_parar(unsigned g) {
    CONTEUDO_mudarVar(g, CONTEUDO_VAR_ANDANDO, 'N');
    CONTEUDO_mudarForca(g, 0);
}

// --- Turning round ---

void CONTEUDO_personagem_virar(unsigned g) {
    long f = CONTEUDO_coluna(g);
    CONTEUDO_cancelarAplicada(g);
    CONTEUDO_destruirConfigTemp(g);
    if (CONTEUDO_var(g, CONTEUDO_VAR_PULANDO) != 'S') {
        // From where the sprite is (a turn back half done starts half way), a frame per column, and
        // the facing flips a frame after the last.
        long n = CONTEUDO_COLUNA_VIRADO - f;
        if (n > CONTEUDO_COLUNA_VIRADO - CONTEUDO_COLUNA_VIRANDO || n < 0)
            n = CONTEUDO_COLUNA_VIRADO - CONTEUDO_COLUNA_VIRANDO;
        CONTEUDO_aplicarTemp(g, CONTEUDO_COLUNA_VIRADO - n, n * CONTEUDO_MS_POR_COLUNA,
                             CONTEUDO_COLUNA_VIRADO);
        CONTEUDO_substituirEvento(g, CONTEUDO_VAR_VIROU, CONTEUDO_PERSONAGEM_VIROU,
                                  n * CONTEUDO_MS_POR_COLUNA + CONTEUDO_MS_POR_COLUNA);
        CONTEUDO_cancelarEvento(g, CONTEUDO_VAR_DESVIROU);
    } else {
        // From the crouch to the turn in the air, which take-off completes.
        CONTEUDO_aplicarTemp(g, f + (CONTEUDO_COLUNA_VIRADO_NO_AR - CONTEUDO_COLUNA_AGACHADO),
                             (CONTEUDO_COLUNA_AGACHADO - f) * CONTEUDO_MS_POR_COLUNA,
                             CONTEUDO_COLUNA_VIRADO_NO_AR);
    }
    CONTEUDO_mudarVar(g, CONTEUDO_VAR_VIRANDO, -1);
}

void CONTEUDO_personagem_virou(unsigned g) {
    long direcao = CONTEUDO_var(g, CONTEUDO_VAR_DIRECAO_PERSONAGEM);
    if (direcao * CONTEUDO_corpo(g, FISICA_CORPO_VELOCIDADE_X) > 0 &&
        CONTEUDO_corpo(g, FISICA_CORPO_FORCA_X) ==
            CONTEUDO_var(g, CONTEUDO_VAR_VIRANDO) * direcao * CONTEUDO_FORCA_CHAO) {
        CONTEUDO_mudarVar(g, CONTEUDO_VAR_VIROU, CONTEUDO_agendar(g, CONTEUDO_PERSONAGEM_VIROU, 1));
        return;
    }
    CONTEUDO_mudarVar(g, CONTEUDO_VAR_DIRECAO_PERSONAGEM, -direcao);
    CONTEUDO_mudarVar(g, CONTEUDO_VAR_VIRANDO, 1);
    CONTEUDO_cancelarAplicada(g);
    CONTEUDO_aplicarVar(g, CONTEUDO_VAR_CONFIG);
    CONTEUDO_espelhar(g);
    CONTEUDO_mudarVar(g, CONTEUDO_VAR_VIROU, 0);
}

void CONTEUDO_personagem_desvirar(unsigned g) {
    long f = CONTEUDO_coluna(g);
    CONTEUDO_mudarVar(g, CONTEUDO_VAR_VIRANDO, 1);
    CONTEUDO_cancelarAplicada(g);
    CONTEUDO_destruirConfigTemp(g);
    if (CONTEUDO_var(g, CONTEUDO_VAR_PULANDO) == 'S') {
        // Back from the turn in the air to the same point of the turn on the ground, ending turned.
        CONTEUDO_aplicarTemp(g, f - (CONTEUDO_COLUNA_VIRANDO_NO_AR - CONTEUDO_COLUNA_VIRANDO),
                             (CONTEUDO_COLUNA_VIRADO_NO_AR - f) * CONTEUDO_MS_POR_COLUNA,
                             CONTEUDO_COLUNA_VIRADO);
    } else {
        // Kept as "config temp" too, so that it is destroyed with the next turn rather than left behind.
        CONTEUDO_aplicarTemp(g, f, (f - CONTEUDO_COLUNA_VIRANDO) * CONTEUDO_MS_POR_COLUNA,
                             CONTEUDO_COLUNA_VIRANDO);
        CONTEUDO_substituirEvento(g, CONTEUDO_VAR_DESVIROU, CONTEUDO_PERSONAGEM_DESVIROU,
                                  (f - CONTEUDO_COLUNA_VIRANDO) * CONTEUDO_MS_POR_COLUNA +
                                      CONTEUDO_MS_POR_COLUNA);
        CONTEUDO_cancelarEvento(g, CONTEUDO_VAR_VIROU);
    }
}

void CONTEUDO_personagem_desvirou(unsigned g) {
    CONTEUDO_cancelarAplicada(g);
    CONTEUDO_aplicarVar(g, CONTEUDO_VAR_CONFIG);
    CONTEUDO_mudarVar(g, CONTEUDO_VAR_DESVIROU, 0);
}

// --- Jumping ---

void CONTEUDO_personagem_pular(unsigned g) {
    long f = CONTEUDO_coluna(g);
    if (f > CONTEUDO_COLUNA_VIRADO) return; // already crouching or airborne
    CONTEUDO_mudarVar(g, CONTEUDO_VAR_PULANDO, 'S');
    CONTEUDO_cancelarAplicada(g);
    long atraso = CONTEUDO_MS_AGACHAR;
    if (CONTEUDO_var(g, CONTEUDO_VAR_VIRANDO) == -1) {
        // A turn on the ground goes on as a turn in the air, and the take-off waits for its end.
        CONTEUDO_destruirConfigTemp(g);
        CONTEUDO_aplicarTemp(g, f + (CONTEUDO_COLUNA_VIRANDO_NO_AR - CONTEUDO_COLUNA_VIRANDO),
                             (CONTEUDO_COLUNA_VIRADO - f) * CONTEUDO_MS_POR_COLUNA,
                             CONTEUDO_COLUNA_VIRADO_NO_AR);
        CONTEUDO_cancelarEvento(g, CONTEUDO_VAR_VIROU);
        atraso = (CONTEUDO_COLUNA_VIRADO - f) * CONTEUDO_MS_POR_COLUNA;
    } else {
        CONTEUDO_cancelarEvento(g, CONTEUDO_VAR_DESVIROU);
        CONTEUDO_aplicarVar(g, CONTEUDO_VAR_CONFIG_PULO);
    }
    CONTEUDO_substituirEvento(g, CONTEUDO_VAR_PULOU, CONTEUDO_PERSONAGEM_PULOU, atraso);
}

void CONTEUDO_personagem_pulou(unsigned g) {
    CONTEUDO_cancelarAplicada(g);
    CONTEUDO_aplicarVar(g, CONTEUDO_VAR_CONFIG_AR);
    CONTEUDO_vincularNoAr(g);

    int64_t k = CONTEUDO_var(g, CONTEUDO_VAR_TAMANHO) == CONTEUDO_PEQUENO ? CONTEUDO_PULO_PEQUENO
                                                                          : CONTEUDO_PULO_GRANDE;
    int64_t massa = CONTEUDO_var(g, CONTEUDO_VAR_MASSA), forca = CONTEUDO_var(g, CONTEUDO_FORCA);
    CONTEUDO_mudarCorpo(g, FISICA_CORPO_IMPULSO_Y, -static_cast<long>((massa * ((k * forca) / 1000)) / 1000));
    CONTEUDO_efeito_pulo();

    long vx = CONTEUDO_corpo(g, FISICA_CORPO_VELOCIDADE_X);
    if (vx == 0) {
        // A jump from standing stays vertical: the velocity is held where it is just after take-off.
        // The previous such configuration ran out long ago; replacing it keeps jumps from piling them up.
        unsigned config = fisica_configurarCorpo();
        fisica_config_passarTempo(config, 1);
        engine_config_mudarPropriedadeDiscreta(ENGINE_MODULO_FISICA, FISICA_MODELO_CORPO, config,
                                               FISICA_CORPO_VELOCIDADE_X, vx);
        CONTEUDO_substituirConfig(g, CONTEUDO_VAR_CONFIG_PULO_PARADO, ENGINE_MODULO_FISICA,
                                  FISICA_MODELO_CORPO, config);
        fisica_aplicarConfiguracao(config, g);
    }
    CONTEUDO_mudarVar(g, CONTEUDO_VAR_PULANDO, 'N');
    if (CONTEUDO_var(g, CONTEUDO_VAR_VIRANDO) == -1) {
        CONTEUDO_mudarVar(g, CONTEUDO_VAR_DIRECAO_PERSONAGEM,
                          -CONTEUDO_var(g, CONTEUDO_VAR_DIRECAO_PERSONAGEM));
        CONTEUDO_mudarVar(g, CONTEUDO_VAR_VIRANDO, 1);
        CONTEUDO_espelhar(g);
    }
    CONTEUDO_mudarVar(g, CONTEUDO_VAR_PULOU, 0);
}

// --- Ground contact ---

void CONTEUDO_personagem_colisao(unsigned g) {
    bool comeca = fisica_iniciandoColisao() == 'S', termina = fisica_terminandoColisao() == 'S';
    if (!comeca && !termina) return; // a change of contact direction
    unsigned colisao = fisica_colisaoDoEvento();
    unsigned a = fisica_colisao_pegarPrimeiroCorpo(colisao), b = fisica_colisao_pegarSegundoCorpo(colisao);

    for (unsigned s = CONTEUDO_GRANDE; s <= CONTEUDO_PEQUENO; s++) {
        if (!CONTEUDO_plataforma(a, s) && !CONTEUDO_plataforma(b, s)) continue;
        long contagem = dados_pegarVariavel(0, CONTEUDO_VAR_PLATAFORMAS, 1, s);
        contagem += comeca ? 1 : -1;
        if (contagem < 0) contagem = 0;
        dados_mudarVariavel(0, CONTEUDO_VAR_PLATAFORMAS, contagem, 1, s);
    }

    long tamanho = CONTEUDO_var(g, CONTEUDO_VAR_TAMANHO);
    if (!CONTEUDO_plataforma(a, tamanho) && !CONTEUDO_plataforma(b, tamanho)) return;
    long contagem = dados_pegarVariavel(0, CONTEUDO_VAR_PLATAFORMAS, 1, static_cast<unsigned>(tamanho));
    if (comeca && contagem == 1) { // landing
        CONTEUDO_efeito_aterrissagem(CONTEUDO_corpo(g, FISICA_CORPO_VELOCIDADE_Y));
        engine_propriedade_mudarRecurso(ENGINE_MODULO_VIDEO, VIDEO_MODELO_IMPRESSAO, VIDEO_ANIMACAO_QUADRO_X,
                                        CONTEUDO_sprite(g), 0);
        CONTEUDO_cancelarAplicada(g);
        CONTEUDO_aplicarVar(g, CONTEUDO_VAR_CONFIG);
        if (CONTEUDO_var(g, CONTEUDO_VAR_DIRECAO_PERSONAGEM) * CONTEUDO_corpo(g, FISICA_CORPO_FORCA_X) < 0)
            CONTEUDO_chamar(g, CONTEUDO_PERSONAGEM_VIRAR);
        if (CONTEUDO_var(g, CONTEUDO_VAR_ANDANDO) == 'S')
            CONTEUDO_mudarForca(g, CONTEUDO_var(g, CONTEUDO_VAR_DIRECAO_PERSONAGEM) * CONTEUDO_FORCA_CHAO *
                                       CONTEUDO_var(g, CONTEUDO_VAR_VIRANDO));
    } else if (termina && contagem == 0) { // leaving the ground
        // A take-off cancelled here ends the jump too: left 'S', it would make the next ground turn a
        // jump turn, which no take-off completes, and leave the sprite on a turning column.
        CONTEUDO_cancelarEvento(g, CONTEUDO_VAR_PULOU);
        CONTEUDO_mudarVar(g, CONTEUDO_VAR_PULANDO, 'N');
        CONTEUDO_cancelarAplicada(g);
        CONTEUDO_aplicarVar(g, CONTEUDO_VAR_CONFIG_AR);
        CONTEUDO_vincularNoAr(g);
        if (CONTEUDO_var(g, CONTEUDO_VAR_ANDANDO) == 'S')
            CONTEUDO_mudarForca(g, CONTEUDO_var(g, CONTEUDO_VAR_DIRECAO_PERSONAGEM) * CONTEUDO_FORCA_AR *
                                       CONTEUDO_var(g, CONTEUDO_VAR_VIRANDO));
        if (CONTEUDO_var(g, CONTEUDO_VAR_VIRANDO) == -1) {
            CONTEUDO_cancelarEvento(g, CONTEUDO_VAR_VIROU);
            CONTEUDO_chamar(g, CONTEUDO_PERSONAGEM_VIROU);
        }
    }
}

// --- Size cycle: small from the start, big from 10 s, and so on every 10 s ---

void CONTEUDO_personagem_diminuir(unsigned g) {
    if (CONTEUDO_var(g, CONTEUDO_VAR_TAMANHO) == CONTEUDO_GRANDE && CONTEUDO_dinamico(g)) {
        long sx = CONTEUDO_corpo(g, FISICA_CORPO_ESCALA_X);
        // Assisted, the camera stays back, so that the small character sees where a throw goes.
        CONTEUDO_mudarTamanho(g, CONTEUDO_PEQUENO, CONTEUDO_duracaoTamanho(sx - CONTEUDO_ESCALA_PEQUENA),
                              CONTEUDO_ESCALA_PEQUENA,
                              CONTEUDO_assistido() ? CONTEUDO_ZOOM_GRANDE : CONTEUDO_ZOOM_PEQUENO,
                              CONTEUDO_var(g, CONTEUDO_VAR_MASSA_ORIGINAL) * CONTEUDO_MASSA_PEQUENA / 1000);
    }
    CONTEUDO_agendar(g, CONTEUDO_PERSONAGEM_CRESCER, CONTEUDO_MS_CICLO_TAMANHO);
    if (CONTEUDO_assistido()) CONTEUDO_assistido_mudouCiclo(g, CONTEUDO_GRANDE);
}

void CONTEUDO_personagem_crescer(unsigned g) {
    if (CONTEUDO_var(g, CONTEUDO_VAR_TAMANHO) == CONTEUDO_PEQUENO && CONTEUDO_dinamico(g)) {
        long sx = CONTEUDO_corpo(g, FISICA_CORPO_ESCALA_X);
        CONTEUDO_mudarTamanho(g, CONTEUDO_GRANDE, CONTEUDO_duracaoTamanho(CONTEUDO_ESCALA_GRANDE - sx),
                              CONTEUDO_ESCALA_GRANDE, CONTEUDO_ZOOM_GRANDE,
                              CONTEUDO_var(g, CONTEUDO_VAR_MASSA_ORIGINAL));
    }
    CONTEUDO_agendar(g, CONTEUDO_PERSONAGEM_DIMINUIR, CONTEUDO_MS_CICLO_TAMANHO);
    if (CONTEUDO_assistido()) CONTEUDO_assistido_mudouCiclo(g, CONTEUDO_PEQUENO);
}

void CONTEUDO_personagem_mudou_tamanho(unsigned g) {
    CONTEUDO_mudarVar(g, CONTEUDO_VAR_MUDOU_TAMANHO, 0);
    for (unsigned i = dados_variavel_pegarTamanho(g, CONTEUDO_VAR_AVISAR_TAMANHO, 0); i >= 1; i--) {
        unsigned entidade = static_cast<unsigned>(dados_pegarVariavel(g, CONTEUDO_VAR_AVISAR_TAMANHO, 1, i));
        if (entidade) CONTEUDO_chamar(entidade, CONTEUDO_OUVINTE_MUDOU_TAMANHO);
    }
}

// --- Switching off (the end sequence) and on ---

void CONTEUDO_personagem_desligar(unsigned g) {
    if (CONTEUDO_assistido()) CONTEUDO_assistido_pararDePiscar(g);
    CONTEUDO_mudarCorpo(g, FISICA_CORPO_DINAMICO, 'N');
    CONTEUDO_mudarImpressao(CONTEUDO_sprite(g), VIDEO_IMPRESSAO_TRANSPARENCIA, CONTEUDO_TRANSPARENTE);
}

void CONTEUDO_personagem_ligar(unsigned g) {
    CONTEUDO_mudarCorpo(g, FISICA_CORPO_DINAMICO, 'S');
    CONTEUDO_mudarImpressao(CONTEUDO_sprite(g), VIDEO_IMPRESSAO_TRANSPARENCIA, CONTEUDO_OPACO);
}
