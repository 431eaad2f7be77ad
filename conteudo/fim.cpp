// The ends of the level: a wide strip that, at the character's first contact, plays the closing
// sequence once. The character swells and the camera backs off, the screen turns white, the closing
// picture and a walking character fade in over it, the music gives way to the end music, and after 2 s
// the character is switched off and a spinning donut appears. The game then stays on that picture. In the
// assisted mode a line with the time taken and the best time fades in with the picture.
#include "conteudo/conteudo.h"
#include "conteudo/conteudo_interno.h"

#include "motor/audio.h"

namespace {

unsigned CONTEUDO_global(const char* nome) {
    return CONTEUDO_handle(0, nome);
}

// An invisible animation of `imagem` in `camada`, width × height tenths of a pixel.
unsigned CONTEUDO_criarQuadro(unsigned imagem, long largura, long altura, long camada) {
    unsigned anm = video_criarAnimacao(imagem);
    CONTEUDO_mudarImpressao(anm, VIDEO_IMPRESSAO_LARGURA, largura);
    CONTEUDO_mudarImpressao(anm, VIDEO_IMPRESSAO_ALTURA, altura);
    CONTEUDO_mudarImpressao(anm, VIDEO_IMPRESSAO_TRANSPARENCIA, CONTEUDO_TRANSPARENTE);
    CONTEUDO_mudarImpressao(anm, VIDEO_IMPRESSAO_CAMADA, camada);
    return anm;
}

// A configuration that waits `espera` ms and then moves transparency to `alvo` over `duracao` ms.
unsigned CONTEUDO_esmaecer(long espera, long duracao, long alvo) {
    unsigned config = video_configurarImpressao();
    if (espera) video_configuracao_impressao_passarTempo(config, espera);
    video_configuracao_impressao_passarTempo(config, duracao);
    video_configuracao_impressao_mudarTransparencia(config, alvo);
    return config;
}

void CONTEUDO_crescerPersonagem(unsigned g) {
    unsigned config = fisica_configurarCorpo();
    fisica_config_passarTempo(config, 5000);
    engine_config_mudarPropriedadeContinua(ENGINE_MODULO_FISICA, FISICA_MODELO_CORPO, config,
                                           FISICA_CORPO_ESCALA_X, 9000);
    engine_config_mudarPropriedadeContinua(ENGINE_MODULO_FISICA, FISICA_MODELO_CORPO, config,
                                           FISICA_CORPO_ESCALA_Y, 9000);
    CONTEUDO_aplicarCorpo(config, g);
}

void CONTEUDO_afastarCamera() {
    unsigned config = engine_criarConfig(ENGINE_MODULO_VIDEO, VIDEO_MODELO_CAMERA);
    engine_config_passarTempo(ENGINE_MODULO_VIDEO, VIDEO_MODELO_CAMERA, config, 2000);
    video_configuracao_camera_mudarZoom(config, 604);
    CONTEUDO_aplicar(ENGINE_MODULO_VIDEO, VIDEO_MODELO_CAMERA, config, CONTEUDO_global(CONTEUDO_VAR_CAMERA));
}

// The closing character walks on the spot: the character's sheet, third row, columns 0 to 9.
unsigned CONTEUDO_criarPersonagemFinal(unsigned f) {
    unsigned anm =
        CONTEUDO_criarQuadro(CONTEUDO_global(CONTEUDO_VAR_IMG_PERSONAGEM),
                             CONTEUDO_var(f, CONTEUDO_DIRECAO) * 480, 650, CONTEUDO_CAMADA_PERSONAGEM_FIM);
    CONTEUDO_mudarImpressao(anm, VIDEO_IMPRESSAO_X, 1200);
    CONTEUDO_mudarImpressao(anm, VIDEO_IMPRESSAO_Y, CONTEUDO_var(f, CONTEUDO_VAR_Y) + 1019);
    CONTEUDO_mudarImpressao(anm, VIDEO_ANIMACAO_QUADRO_Y, 2);
    CONTEUDO_aplicarImpressao(CONTEUDO_configurarCicloAndar(), anm);
    return anm;
}

// The music fades out over 2 s; the end music starts when it is gone.
void CONTEUDO_trocarMusica() {
    unsigned config = audio_configurarLista();
    audio_config_passarTempo(config, 2000);
    audio_config_mudarVolume(config, 0);
    CONTEUDO_aplicar(ENGINE_MODULO_AUDIO, AUDIO_MODELO_LISTA, config, CONTEUDO_global(CONTEUDO_VAR_MUSICA));
    config = audio_configurarLista();
    audio_config_passarTempo(config, 2000);
    audio_config_reproduzir(config);
    CONTEUDO_aplicar(ENGINE_MODULO_AUDIO, AUDIO_MODELO_LISTA, config, CONTEUDO_global(CONTEUDO_VAR_SOM_FIM));
}

} // namespace

void CONTEUDO_fim_inicio(unsigned f) {
    CONTEUDO_anexarRetangulo(f, 14000, 700, 0, 0);
    CONTEUDO_tratarColisoes(f, f, CONTEUDO_FIM_COLISAO);
}

void CONTEUDO_fim_colisao(unsigned f) {
    if (fisica_iniciandoColisao() != 'S') return;
    unsigned colisao = fisica_colisaoDoEvento();
    fisica_colisao_mudarCancelada(colisao, 'S');
    unsigned outro = CONTEUDO_outroCorpo(colisao, f);
    if (!CONTEUDO_ehPersonagem(outro)) return;
    long colisoes = CONTEUDO_var(f, CONTEUDO_COLISOES);
    CONTEUDO_mudarVar(f, CONTEUDO_COLISOES, colisoes + 1);
    if (colisoes != 0) return; // the sequence runs once
    CONTEUDO_mudarVar(f, CONTEUDO_VAR_PERSONAGEM, outro);
    CONTEUDO_chamar(f, CONTEUDO_FIM_FIM);
}

void CONTEUDO_fim_fim(unsigned f) {
    unsigned g = CONTEUDO_handle(f, CONTEUDO_VAR_PERSONAGEM);
    CONTEUDO_crescerPersonagem(g);
    CONTEUDO_afastarCamera();
    CONTEUDO_aplicarImpressao(CONTEUDO_esmaecer(1000, 1000, CONTEUDO_OPACO),
                              CONTEUDO_global(CONTEUDO_VAR_ANM_BRANCO));

    unsigned quadro = CONTEUDO_criarQuadro(CONTEUDO_handle(f, CONTEUDO_VAR_IMG_FIM), CONTEUDO_TELA_LARGURA,
                                           CONTEUDO_TELA_ALTURA, CONTEUDO_CAMADA_QUADRO_FIM);
    unsigned personagem = CONTEUDO_criarPersonagemFinal(f);
    unsigned surgir = CONTEUDO_esmaecer(2000, 1000, CONTEUDO_OPACO);
    CONTEUDO_aplicarImpressao(surgir, quadro);
    CONTEUDO_aplicarImpressao(surgir, personagem);
    if (CONTEUDO_assistido()) CONTEUDO_assistido_mostrarTempos(f, surgir);

    CONTEUDO_trocarMusica();
    CONTEUDO_mudarVar(f, CONTEUDO_VAR_PERSONAGEM_BACKUP, g);
    CONTEUDO_agendar(f, CONTEUDO_FIM_DONUT, CONTEUDO_MS_FIM_DONUT);
}

void CONTEUDO_fim_donut(unsigned f) {
    unsigned g = CONTEUDO_handle(f, CONTEUDO_VAR_PERSONAGEM_BACKUP);
    CONTEUDO_chamar(g, CONTEUDO_PERSONAGEM_DESLIGAR);
    unsigned donut =
        entidades_criarEntidade(CONTEUDO_MODELO_SIMPLES, CONTEUDO_corpo(g, FISICA_CORPO_X) - 2920,
                                CONTEUDO_corpo(g, FISICA_CORPO_Y) + 950);
    unsigned anm =
        CONTEUDO_criarQuadro(CONTEUDO_global(CONTEUDO_VAR_IMG_DONUT), 2560, 2560, CONTEUDO_CAMADA_DONUT);
    CONTEUDO_mudarImpressao(anm, VIDEO_IMPRESSAO_X, -1280);
    CONTEUDO_mudarImpressao(anm, VIDEO_IMPRESSAO_Y, -1280);
    CONTEUDO_mudarImpressao(anm, VIDEO_IMPRESSAO_ENTIDADE, donut);

    // A full turn every 2.88 s.
    unsigned giro = fisica_configurarCorpo();
    engine_config_mudarPropriedadeContinua(ENGINE_MODULO_FISICA, FISICA_MODELO_CORPO, giro,
                                           FISICA_CORPO_ROTACAO, 2400);
    fisica_config_passarTempo(giro, 2872);
    engine_config_mudarPropriedadeContinua(ENGINE_MODULO_FISICA, FISICA_MODELO_CORPO, giro,
                                           FISICA_CORPO_ROTACAO, -1200);
    fisica_config_passarTempo(giro, 8);
    fisica_config_criarPonto(giro, 0, -1);
    CONTEUDO_aplicarCorpo(giro, donut);
    CONTEUDO_aplicarImpressao(CONTEUDO_esmaecer(0, 1000, CONTEUDO_OPACO), anm);
}
