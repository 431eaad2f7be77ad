// The character: its body, its sprite and all its movement (walking, turning round, jumping, landing)
// and the size cycle between big and small.
//
// Most of the behaviour is bound once at start: the sprite's frame row, its airborne column and the
// speed of its walking animations follow the body's velocity through resource expressions, and the
// body's horizontal force is scaled by strength and mass, so the functions below only write forces,
// switch animation configurations and schedule timed events.
#include "conteudo/conteudo.h"
#include "conteudo/conteudo_interno.h"

#include "entidades/entidades.h"

#include <cstdint>

namespace {

// Pending timed events ("virou", "pulou"...) are named by variables and zeroed when they fire or are
// cancelled (CONTEUDO_cancelarEvento, CONTEUDO_substituirEvento).

unsigned CONTEUDO_sprite(unsigned g) {
    return static_cast<unsigned>(CONTEUDO_var(g, "animacao"));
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
    video_cancelarConfiguracaoImpressao(static_cast<unsigned>(CONTEUDO_var(g, "aplicada")));
    CONTEUDO_mudarVar(g, "aplicada", 0);
}

void CONTEUDO_aplicar(unsigned g, unsigned config) {
    CONTEUDO_mudarVar(g, "aplicada", video_aplicarConfiguracaoImpressao(config, CONTEUDO_sprite(g)));
}

void CONTEUDO_aplicarVar(unsigned g, const char* nome) {
    CONTEUDO_aplicar(g, static_cast<unsigned>(CONTEUDO_var(g, nome)));
}

void CONTEUDO_destruirConfigTemp(unsigned g) {
    unsigned temp = static_cast<unsigned>(CONTEUDO_var(g, "config temp"));
    if (temp) engine_destruirConfig(ENGINE_MODULO_VIDEO, VIDEO_MODELO_IMPRESSAO, temp);
    CONTEUDO_mudarVar(g, "config temp", 0);
}

// A one-off turning animation from column `de` to column `para` over `duracao` ms, applied and kept as
// "config temp" so that the next one destroys it.
void CONTEUDO_aplicarTemp(unsigned g, long de, long duracao, long para) {
    unsigned config = video_configurarImpressao();
    video_configuracao_animacao_mudarQuadroX(config, de);
    video_configuracao_impressao_passarTempo(config, duracao);
    video_configuracao_animacao_mudarQuadroX(config, para);
    CONTEUDO_mudarVar(g, "config temp", config);
    CONTEUDO_aplicar(g, config);
}

void CONTEUDO_vincularNoAr(unsigned g) {
    engine_propriedade_mudarRecurso(ENGINE_MODULO_VIDEO, VIDEO_MODELO_IMPRESSAO, VIDEO_ANIMACAO_QUADRO_X,
                                    CONTEUDO_sprite(g), static_cast<unsigned>(CONTEUDO_var(g, "no ar")));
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
    CONTEUDO_mudarVar(g, "progant", progant);
    CONTEUDO_mudarVar(g, "tamanho", tamanho);

    unsigned corpo = fisica_configurarCorpo();
    fisica_config_passarTempo(corpo, progant);
    engine_config_mudarPropriedadeContinua(ENGINE_MODULO_FISICA, FISICA_MODELO_CORPO, corpo,
                                           FISICA_CORPO_ESCALA_X, escala);
    engine_config_mudarPropriedadeContinua(ENGINE_MODULO_FISICA, FISICA_MODELO_CORPO, corpo,
                                           FISICA_CORPO_ESCALA_Y, escala);
    CONTEUDO_substituirConfig(g, "confCorpo", ENGINE_MODULO_FISICA, FISICA_MODELO_CORPO, corpo);
    fisica_aplicarConfiguracao(corpo, g);

    unsigned camera = engine_criarConfig(ENGINE_MODULO_VIDEO, VIDEO_MODELO_CAMERA);
    engine_config_passarTempo(ENGINE_MODULO_VIDEO, VIDEO_MODELO_CAMERA, camera, progant);
    video_configuracao_camera_mudarZoom(camera, zoom);
    CONTEUDO_substituirConfig(g, "confC", ENGINE_MODULO_VIDEO, VIDEO_MODELO_CAMERA, camera);
    engine_config_aplicar(ENGINE_MODULO_VIDEO, VIDEO_MODELO_CAMERA, camera,
                          static_cast<unsigned>(dados_pegarVariavel(0, "camera", 0)), tempo_tempoAtual());

    unsigned variavel = dados_configurarVariavel();
    dados_config_passarTempo(variavel, progant);
    dados_config_mudarValor(variavel, massa);
    CONTEUDO_substituirConfig(g, "confV", ENGINE_MODULO_DADOS, DADOS_MODELO_VARIAVEL, variavel);
    dados_aplicarConfigVariavel(variavel, g, "massa");

    CONTEUDO_substituirEvento(g, "mudou tamanho", "mudou_tamanho", progant);
}

bool CONTEUDO_dinamico(unsigned g) {
    return CONTEUDO_corpo(g, FISICA_CORPO_DINAMICO) == 'S';
}

// 'S' when the body carries "plataforma"[tamanho] = 'S' (ground for that size).
bool CONTEUDO_plataforma(unsigned corpo, long tamanho) {
    return dados_pegarVariavel(corpo, "plataforma", 1, static_cast<unsigned>(tamanho)) == 'S';
}

} // namespace

void CONTEUDO_personagem_iniciar(unsigned g) {
    // Sprite, centred on the body.
    unsigned imagem = video_abrirImagem(reinterpret_cast<const char*>(CONTEUDO_var(g, "recurso")), 31,
                                        static_cast<unsigned>(CONTEUDO_var(g, "linhas")));
    dados_mudarVariavel(0, "img personagem", imagem, 0);
    unsigned sprite = video_criarAnimacao(imagem);
    CONTEUDO_mudarImpressao(sprite, VIDEO_IMPRESSAO_ENTIDADE, g);
    CONTEUDO_mudarImpressao(sprite, VIDEO_IMPRESSAO_CAMADA, 15000);
    long w = CONTEUDO_impressao(sprite, VIDEO_IMPRESSAO_LARGURA);
    long h = CONTEUDO_impressao(sprite, VIDEO_IMPRESSAO_ALTURA);
    CONTEUDO_mudarImpressao(sprite, VIDEO_IMPRESSAO_X, -(w / 2));
    CONTEUDO_mudarImpressao(sprite, VIDEO_IMPRESSAO_Y, -(h / 2));

    CONTEUDO_mudarVar(g, "personagem", 'S');
    CONTEUDO_mudarVar(g, "animacao", sprite);
    CONTEUDO_mudarVar(g, "direcao", 1);
    CONTEUDO_mudarVar(g, "virando", 1);
    CONTEUDO_mudarVar(g, "pulando", 'N');
    CONTEUDO_mudarVar(g, "andando", 'N');

    // Idle/walking cycle, the crouch before a jump, and the airborne cycle.
    unsigned config = video_configurarImpressao();
    video_configuracao_animacao_mudarQuadroX(config, 0);
    video_configuracao_impressao_passarTempo(config, 900);
    video_configuracao_animacao_mudarQuadroX(config, 9);
    video_configuracao_impressao_passarTempo(config, 100);
    video_configuracao_impressao_criarPonto(config, 0, -1);
    unsigned pulo = video_configurarImpressao();
    video_configuracao_animacao_mudarQuadroX(pulo, 15);
    video_configuracao_impressao_passarTempo(pulo, 300);
    video_configuracao_animacao_mudarQuadroX(pulo, 18);
    unsigned ar = video_configurarImpressao();
    video_configuracao_animacao_mudarQuadroX(ar, 0);
    video_configuracao_impressao_passarTempo(ar, 200);
    video_configuracao_animacao_mudarQuadroX(ar, 2);
    video_configuracao_impressao_passarTempo(ar, 100);
    video_configuracao_impressao_criarPonto(ar, 0, -1);
    CONTEUDO_mudarVar(g, "config", config);
    CONTEUDO_mudarVar(g, "config pulo", pulo);
    CONTEUDO_mudarVar(g, "config ar", ar);
    CONTEUDO_aplicar(g, ar);

    // Airborne column: 19 rising, 22 near the top, 25 falling.
    unsigned vy = CONTEUDO_referenciaCorpo(g, FISICA_CORPO_VELOCIDADE_Y);
    unsigned fase =
        engine_criarOperacao(engine_criarOperacao(vy, ENGINE_OPERACAO_SOMA, CONTEUDO_constante(3000)),
                             ENGINE_OPERACAO_DIVISAO, CONTEUDO_constante(2000));
    fase = engine_criarOperacao(CONTEUDO_constante(0), ENGINE_OPERACAO_MAXIMO,
                                engine_criarOperacao(fase, ENGINE_OPERACAO_MINIMO, CONTEUDO_constante(2)));
    unsigned noAr = engine_criarOperacao(
        CONTEUDO_constante(19), ENGINE_OPERACAO_SOMA,
        engine_criarOperacao(CONTEUDO_constante(3), ENGINE_OPERACAO_MULTIPLICACAO, fase));
    CONTEUDO_mudarVar(g, "no ar", noAr);
    CONTEUDO_vincularNoAr(g);

    // Row and animation speed grow with the speed in the facing direction, relative to the body's size.
    unsigned vx = CONTEUDO_referenciaCorpo(g, FISICA_CORPO_VELOCIDADE_X);
    unsigned sx = CONTEUDO_referenciaCorpo(g, FISICA_CORPO_ESCALA_X);
    unsigned linha = CONTEUDO_referenciaVar(g, "linha");
    unsigned direcao = CONTEUDO_referenciaVar(g, "direcao");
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
                                    sprite, fila);
    unsigned u = engine_criarOperacao(
        engine_criarOperacao(engine_criarOperacao(CONTEUDO_constante(1000), ENGINE_OPERACAO_MULTIPLICACAO, n),
                             ENGINE_OPERACAO_DIVISAO, dobro),
        ENGINE_OPERACAO_SUBTRACAO,
        engine_criarOperacao(CONTEUDO_constante(70), ENGINE_OPERACAO_MULTIPLICACAO, p));
    engine_config_vincularVelocidade(ENGINE_MODULO_VIDEO, VIDEO_MODELO_IMPRESSAO, config, u);
    engine_config_vincularVelocidade(ENGINE_MODULO_VIDEO, VIDEO_MODELO_IMPRESSAO, ar, u);

    // Mass from the cell's proportions.
    int64_t w64 = w, h64 = h;
    long massa = static_cast<long>(((w64 - h64) * (w64 - h64) * 5 / 10 + w64 * h64 / 10) / 60);
    CONTEUDO_mudarVar(g, "massa", massa);
    CONTEUDO_mudarVar(g, "massa original", massa);

    // Every force written becomes the base of this expression: F x strength / (10000 / (massa / 20)).
    unsigned forca = CONTEUDO_referenciaCorpo(g, FISICA_CORPO_FORCA_X);
    unsigned escala =
        engine_criarOperacao(CONTEUDO_constante(10000), ENGINE_OPERACAO_DIVISAO,
                             engine_criarOperacao(CONTEUDO_referenciaVar(g, "massa"), ENGINE_OPERACAO_DIVISAO,
                                                  CONTEUDO_constante(20)));
    unsigned escalada = engine_criarOperacao(
        engine_criarOperacao(forca, ENGINE_OPERACAO_MULTIPLICACAO, CONTEUDO_referenciaVar(g, CONTEUDO_FORCA)),
        ENGINE_OPERACAO_DIVISAO, escala);
    engine_propriedade_mudarRecurso(ENGINE_MODULO_FISICA, FISICA_MODELO_CORPO, FISICA_CORPO_FORCA_X, g,
                                    escalada);

    CONTEUDO_mudarVar(g, "tamanho", 1);

    // A narrow box for the trunk and a round foot at the cell's bottom edge.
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
    fisica_tratarColisoes(g, g, "colisao");
}

// --- Walking ---

void CONTEUDO_personagem_andar(unsigned g) {
    CONTEUDO_mudarVar(g, "andando", 'S');
    long d = CONTEUDO_var(g, "dir");
    long f = CONTEUDO_coluna(g);
    bool noAr = f > 17 && f <= 26;
    CONTEUDO_mudarForca(g, d * (noAr ? 250 : 500));
    if (10 * d * CONTEUDO_var(g, "direcao") <= 9) { // against the facing
        if (!noAr && CONTEUDO_var(g, "virando") == 1) entidades_entidade_chamarFuncao(g, "virar");
    } else if (CONTEUDO_var(g, "virando") == -1) {
        entidades_entidade_chamarFuncao(g, "desvirar");
    }
}

void CONTEUDO_personagem_parar(unsigned g) {
    CONTEUDO_mudarVar(g, "andando", 'N');
    CONTEUDO_mudarForca(g, 0);
}

// --- Turning round ---

void CONTEUDO_personagem_virar(unsigned g) {
    long f = CONTEUDO_coluna(g);
    CONTEUDO_cancelarAplicada(g);
    CONTEUDO_destruirConfigTemp(g);
    if (CONTEUDO_var(g, "pulando") != 'S') {
        long n = 13 - f;
        if (n > 3 || n < 0) n = 3;
        CONTEUDO_aplicarTemp(g, 13 - n, n * 100, 13);
        CONTEUDO_substituirEvento(g, "virou", "virou", n * 100 + 100);
        CONTEUDO_cancelarEvento(g, "desvirou");
    } else {
        CONTEUDO_aplicarTemp(g, f + 13, (17 - f) * 100, 30);
    }
    CONTEUDO_mudarVar(g, "virando", -1);
}

void CONTEUDO_personagem_virou(unsigned g) {
    long direcao = CONTEUDO_var(g, "direcao");
    if (direcao * CONTEUDO_corpo(g, FISICA_CORPO_VELOCIDADE_X) > 0 &&
        CONTEUDO_corpo(g, FISICA_CORPO_FORCA_X) == CONTEUDO_var(g, "virando") * direcao * 500) {
        CONTEUDO_mudarVar(g, "virou", tempo_criarEvento(g, "virou", 1));
        return;
    }
    CONTEUDO_mudarVar(g, "direcao", -direcao);
    CONTEUDO_mudarVar(g, "virando", 1);
    CONTEUDO_cancelarAplicada(g);
    CONTEUDO_aplicarVar(g, "config");
    CONTEUDO_espelhar(g);
    CONTEUDO_mudarVar(g, "virou", 0);
}

void CONTEUDO_personagem_desvirar(unsigned g) {
    long f = CONTEUDO_coluna(g);
    CONTEUDO_mudarVar(g, "virando", 1);
    CONTEUDO_cancelarAplicada(g);
    CONTEUDO_destruirConfigTemp(g);
    if (CONTEUDO_var(g, "pulando") == 'S') {
        CONTEUDO_aplicarTemp(g, f - 17, (30 - f) * 100, 13);
    } else {
        // Kept as "config temp" too, so that it is destroyed with the next turn rather than left behind.
        CONTEUDO_aplicarTemp(g, f, (f - 10) * 100, 10);
        CONTEUDO_substituirEvento(g, "desvirou", "desvirou", f * 100 - 900);
        CONTEUDO_cancelarEvento(g, "virou");
    }
}

void CONTEUDO_personagem_desvirou(unsigned g) {
    CONTEUDO_cancelarAplicada(g);
    CONTEUDO_aplicarVar(g, "config");
    CONTEUDO_mudarVar(g, "desvirou", 0);
}

// --- Jumping ---

void CONTEUDO_personagem_pular(unsigned g) {
    long f = CONTEUDO_coluna(g);
    if (f >= 14) return; // already crouching or airborne
    CONTEUDO_mudarVar(g, "pulando", 'S');
    CONTEUDO_cancelarAplicada(g);
    long atraso = 300;
    if (CONTEUDO_var(g, "virando") == -1) {
        CONTEUDO_destruirConfigTemp(g);
        CONTEUDO_aplicarTemp(g, f + 17, (13 - f) * 100, 30);
        CONTEUDO_cancelarEvento(g, "virou");
        atraso = (13 - f) * 100;
    } else {
        CONTEUDO_cancelarEvento(g, "desvirou");
        CONTEUDO_aplicarVar(g, "config pulo");
    }
    CONTEUDO_substituirEvento(g, "pulou", "pulou", atraso);
}

void CONTEUDO_personagem_pulou(unsigned g) {
    CONTEUDO_cancelarAplicada(g);
    CONTEUDO_aplicarVar(g, "config ar");
    CONTEUDO_vincularNoAr(g);

    int64_t k = CONTEUDO_var(g, "tamanho") == 2 ? 13000 : 15600;
    int64_t massa = CONTEUDO_var(g, "massa"), forca = CONTEUDO_var(g, CONTEUDO_FORCA);
    CONTEUDO_mudarCorpo(g, FISICA_CORPO_IMPULSO_Y, -static_cast<long>((massa * ((k * forca) / 1000)) / 1000));

    long vx = CONTEUDO_corpo(g, FISICA_CORPO_VELOCIDADE_X);
    if (vx == 0) {
        // A jump from standing stays vertical: the velocity is held where it is just after take-off.
        // The previous such configuration ran out long ago; replacing it keeps jumps from piling them up.
        unsigned config = fisica_configurarCorpo();
        fisica_config_passarTempo(config, 1);
        engine_config_mudarPropriedadeDiscreta(ENGINE_MODULO_FISICA, FISICA_MODELO_CORPO, config,
                                               FISICA_CORPO_VELOCIDADE_X, vx);
        CONTEUDO_substituirConfig(g, "config pulo parado", ENGINE_MODULO_FISICA, FISICA_MODELO_CORPO, config);
        fisica_aplicarConfiguracao(config, g);
    }
    CONTEUDO_mudarVar(g, "pulando", 'N');
    if (CONTEUDO_var(g, "virando") == -1) {
        CONTEUDO_mudarVar(g, "direcao", -CONTEUDO_var(g, "direcao"));
        CONTEUDO_mudarVar(g, "virando", 1);
        CONTEUDO_espelhar(g);
    }
    CONTEUDO_mudarVar(g, "pulou", 0);
}

// --- Ground contact ---

void CONTEUDO_personagem_colisao(unsigned g) {
    bool comeca = fisica_iniciandoColisao() == 'S', termina = fisica_terminandoColisao() == 'S';
    if (!comeca && !termina) return; // a change of contact direction
    unsigned colisao = fisica_colisaoDoEvento();
    unsigned a = fisica_colisao_pegarPrimeiroCorpo(colisao), b = fisica_colisao_pegarSegundoCorpo(colisao);

    for (unsigned s = 1; s <= 2; s++) {
        if (!CONTEUDO_plataforma(a, s) && !CONTEUDO_plataforma(b, s)) continue;
        long contagem = dados_pegarVariavel(0, "plataformas", 1, s);
        contagem += comeca ? 1 : -1;
        if (contagem < 0) contagem = 0;
        dados_mudarVariavel(0, "plataformas", contagem, 1, s);
    }

    long tamanho = CONTEUDO_var(g, "tamanho");
    if (!CONTEUDO_plataforma(a, tamanho) && !CONTEUDO_plataforma(b, tamanho)) return;
    long contagem = dados_pegarVariavel(0, "plataformas", 1, static_cast<unsigned>(tamanho));
    if (comeca && contagem == 1) { // landing
        engine_propriedade_mudarRecurso(ENGINE_MODULO_VIDEO, VIDEO_MODELO_IMPRESSAO, VIDEO_ANIMACAO_QUADRO_X,
                                        CONTEUDO_sprite(g), 0);
        CONTEUDO_cancelarAplicada(g);
        CONTEUDO_aplicarVar(g, "config");
        if (CONTEUDO_var(g, "direcao") * CONTEUDO_corpo(g, FISICA_CORPO_FORCA_X) < 0)
            entidades_entidade_chamarFuncao(g, "virar");
        if (CONTEUDO_var(g, "andando") == 'S')
            CONTEUDO_mudarForca(g, CONTEUDO_var(g, "direcao") * 500 * CONTEUDO_var(g, "virando"));
    } else if (termina && contagem == 0) { // leaving the ground
        // A take-off cancelled here ends the jump too: left 'S', it would make the next ground turn a
        // jump turn, which no take-off completes, and leave the sprite on a turning column.
        CONTEUDO_cancelarEvento(g, "pulou");
        CONTEUDO_mudarVar(g, "pulando", 'N');
        CONTEUDO_cancelarAplicada(g);
        CONTEUDO_aplicarVar(g, "config ar");
        CONTEUDO_vincularNoAr(g);
        if (CONTEUDO_var(g, "andando") == 'S')
            CONTEUDO_mudarForca(g, CONTEUDO_var(g, "direcao") * 250 * CONTEUDO_var(g, "virando"));
        if (CONTEUDO_var(g, "virando") == -1) {
            CONTEUDO_cancelarEvento(g, "virou");
            entidades_entidade_chamarFuncao(g, "virou");
        }
    }
}

// --- Size cycle: small from the start, big from 10 s, and so on every 10 s ---

void CONTEUDO_personagem_diminuir(unsigned g) {
    if (CONTEUDO_var(g, "tamanho") == 1 && CONTEUDO_dinamico(g)) {
        long sx = CONTEUDO_corpo(g, FISICA_CORPO_ESCALA_X);
        CONTEUDO_mudarTamanho(g, 2, (11 * sx - 2200) / 10, 200, 2500,
                              CONTEUDO_var(g, "massa original") * 800 / 1000);
    }
    tempo_criarEvento(g, "crescer", 10000);
}

void CONTEUDO_personagem_crescer(unsigned g) {
    if (CONTEUDO_var(g, "tamanho") == 2 && CONTEUDO_dinamico(g)) {
        long sx = CONTEUDO_corpo(g, FISICA_CORPO_ESCALA_X);
        CONTEUDO_mudarTamanho(g, 1, (11000 - 11 * sx) / 10, 1000, 1000, CONTEUDO_var(g, "massa original"));
    }
    tempo_criarEvento(g, "diminuir", 10000);
}

void CONTEUDO_personagem_mudou_tamanho(unsigned g) {
    CONTEUDO_mudarVar(g, "mudou tamanho", 0);
    for (unsigned i = dados_variavel_pegarTamanho(g, "avisar tamanho", 0); i >= 1; i--) {
        unsigned entidade = static_cast<unsigned>(dados_pegarVariavel(g, "avisar tamanho", 1, i));
        if (entidade) entidades_entidade_chamarFuncao(entidade, "mudou_tamanho");
    }
}

// --- Switching off (the end sequence) and on ---

void CONTEUDO_personagem_desligar(unsigned g) {
    CONTEUDO_mudarCorpo(g, FISICA_CORPO_DINAMICO, 'N');
    CONTEUDO_mudarImpressao(CONTEUDO_sprite(g), VIDEO_IMPRESSAO_TRANSPARENCIA, 1000);
}

void CONTEUDO_personagem_ligar(unsigned g) {
    CONTEUDO_mudarCorpo(g, FISICA_CORPO_DINAMICO, 'S');
    CONTEUDO_mudarImpressao(CONTEUDO_sprite(g), VIDEO_IMPRESSAO_TRANSPARENCIA, 0);
}
