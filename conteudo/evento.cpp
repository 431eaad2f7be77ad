// The text event: a thin strip across the character's way. At the first contact the game holds the
// player's input and shows a text box with a blinking key button; once the box has faded in, the next
// key press fades it out, and the player gets the input back half a second later.
#include "conteudo/conteudo.h"
#include "conteudo/conteudo_interno.h"

#include "motor/entrada.h"

#include <initializer_list>

namespace {

unsigned CONTEUDO_jogador() {
    return CONTEUDO_handle(0, CONTEUDO_VAR_JOGADOR);
}

// A picture in screen space, invisible until a configuration shows it.
unsigned CONTEUDO_criarQuadro(unsigned imagem, long x, long y, long camada) {
    unsigned anm = video_criarAnimacao(imagem);
    CONTEUDO_mudarImpressao(anm, VIDEO_IMPRESSAO_X, x);
    CONTEUDO_mudarImpressao(anm, VIDEO_IMPRESSAO_Y, y);
    CONTEUDO_mudarImpressao(anm, VIDEO_IMPRESSAO_TRANSPARENCIA, CONTEUDO_TRANSPARENTE);
    CONTEUDO_mudarImpressao(anm, VIDEO_IMPRESSAO_CAMADA, camada);
    return anm;
}

// Shows `a` at 1 s and `b` at 2 s of every 3 s.
unsigned CONTEUDO_piscar(long a, long b) {
    unsigned config = video_configurarImpressao();
    for (long alvo : {a, b}) {
        video_configuracao_impressao_passarTempo(config, 999);
        video_configuracao_impressao_passarTempo(config, 1);
        video_configuracao_impressao_mudarTransparencia(config, alvo);
    }
    video_configuracao_impressao_passarTempo(config, 999);
    video_configuracao_impressao_passarTempo(config, 1);
    video_configuracao_impressao_criarPonto(config, 0, -1);
    return config;
}

void CONTEUDO_criarBotao(unsigned e, const char* imagem, const char* anm, long y, const char* conf, long a,
                         long b) {
    unsigned botao = CONTEUDO_criarQuadro(CONTEUDO_handle(e, imagem), 5600, y, CONTEUDO_CAMADA_BOTAO);
    CONTEUDO_mudarVar(e, anm, botao);
    unsigned config = CONTEUDO_piscar(a, b);
    CONTEUDO_aplicarImpressao(config, botao);
    CONTEUDO_mudarVar(e, conf, config);
}

} // namespace

void CONTEUDO_evento_iniciar(unsigned e) {
    CONTEUDO_mudarVar(e, CONTEUDO_VAR_RET, CONTEUDO_anexarRetangulo(e, 100, 2100, 0, 0));
    CONTEUDO_tratarColisoes(e, e, CONTEUDO_EVENTO_COLISAO);

    CONTEUDO_mudarVar(e, CONTEUDO_VAR_IMG_CAIXA, video_abrirImagem("caixa de texto.png", 1, 1));
    unsigned fonte = video_abrirFonte("Pumpkin.otf");
    const char* texto = reinterpret_cast<const char*>(CONTEUDO_var(e, CONTEUDO_VAR_TEXTO));
    unsigned escritura = video_criarEscritura(fonte, texto ? texto : "", 20);
    CONTEUDO_mudarImpressao(escritura, VIDEO_IMPRESSAO_X, 230);
    CONTEUDO_mudarImpressao(escritura, VIDEO_IMPRESSAO_Y, 2380);
    CONTEUDO_mudarImpressao(escritura, VIDEO_IMPRESSAO_TRANSPARENCIA, CONTEUDO_TRANSPARENTE);
    CONTEUDO_mudarImpressao(escritura, VIDEO_IMPRESSAO_CAMADA, CONTEUDO_CAMADA_TEXTO);
    CONTEUDO_mudarImpressao(escritura, VIDEO_IMPRESSAO_COR, reinterpret_cast<long>("026300"));
    CONTEUDO_mudarVar(e, CONTEUDO_VAR_ESCRITURA, escritura);

    CONTEUDO_mudarVar(e, CONTEUDO_VAR_IMG_BOTAO_PRESSIONADO,
                      video_abrirImagem("botao pressionado.png", 1, 1));
    CONTEUDO_mudarVar(e, CONTEUDO_VAR_IMG_BOTAO_SOLTO, video_abrirImagem("botao solto.png", 1, 1));
}

// Only the character's first contact counts ("vezes" is how many remain).
void CONTEUDO_evento_colisao(unsigned e) {
    if (fisica_iniciandoColisao() != 'S') return;
    unsigned colisao = fisica_colisaoDoEvento();
    fisica_colisao_mudarCancelada(colisao, 'S');
    long vezes = CONTEUDO_var(e, CONTEUDO_VAR_VEZES);
    if (!CONTEUDO_ehPersonagem(CONTEUDO_outroCorpo(colisao, e)) || vezes == 0) return;
    CONTEUDO_mudarVar(e, CONTEUDO_VAR_VEZES, vezes - 1);
    if (vezes != 1) return;
    CONTEUDO_chamar(e, CONTEUDO_EVENTO_MOSTRAR_TEXTO);
    CONTEUDO_agendar(e, CONTEUDO_EVENTO_REMOVER_RET, 1);
}

// After the collision step: a figure is not taken off its body while the world is stepping.
void CONTEUDO_evento_remover_ret(unsigned e) {
    fisica_pararDeTratarColisoes(e, e);
    fisica_removerFiguraAnexada(e, CONTEUDO_handle(e, CONTEUDO_VAR_RET));
}

void CONTEUDO_evento_mostrar_texto(unsigned e) {
    CONTEUDO_chamar(CONTEUDO_jogador(), CONTEUDO_JOGADOR_PARAR);

    // The box and its text fade in between 0.5 s and 1 s.
    unsigned caixa = CONTEUDO_criarQuadro(CONTEUDO_handle(e, CONTEUDO_VAR_IMG_CAIXA), 150, 2250,
                                          CONTEUDO_CAMADA_CAIXA_TEXTO);
    CONTEUDO_mudarVar(e, CONTEUDO_VAR_ANM_CAIXA, caixa);
    unsigned config = video_configurarImpressao();
    video_configuracao_impressao_passarTempo(config, CONTEUDO_MS_CAIXA_ESPERA);
    video_configuracao_impressao_passarTempo(config, CONTEUDO_MS_CAIXA_ESPERA);
    video_configuracao_impressao_mudarTransparencia(config, CONTEUDO_OPACO);
    CONTEUDO_aplicarImpressao(config, caixa);
    CONTEUDO_aplicarImpressao(config, CONTEUDO_handle(e, CONTEUDO_VAR_ESCRITURA));
    CONTEUDO_mudarVar(e, CONTEUDO_VAR_CONF_CAIXA, config);

    // The key button, pressed and released by turns.
    CONTEUDO_criarBotao(e, CONTEUDO_VAR_IMG_BOTAO_PRESSIONADO, CONTEUDO_ANM_BOTAO_PRESSIONADO, 3200,
                        CONTEUDO_VAR_CONF_PRESSIONADO, CONTEUDO_OPACO, CONTEUDO_TRANSPARENTE);
    CONTEUDO_criarBotao(e, CONTEUDO_VAR_IMG_BOTAO_SOLTO, CONTEUDO_ANM_BOTAO_SOLTO, 3090,
                        CONTEUDO_VAR_CONF_SOLTO, CONTEUDO_TRANSPARENTE, CONTEUDO_OPACO);
    CONTEUDO_agendar(e, CONTEUDO_EVENTO_MOSTROU_TEXTO, CONTEUDO_MS_CAIXA_MOSTRADA);
}

// Keys pressed while the box fades in do not dismiss it.
void CONTEUDO_evento_mostrou_texto(unsigned e) {
    CONTEUDO_mudarVar(e, CONTEUDO_VAR_PRESSIONOU,
                      entrada_criarEventoPressionar(e, CONTEUDO_nome(CONTEUDO_EVENTO_PRESSIONOU)));
}

void CONTEUDO_evento_pressionou(unsigned e) {
    entrada_destruirEventoPressionar(CONTEUDO_handle(e, CONTEUDO_VAR_PRESSIONOU));
    CONTEUDO_mudarVar(e, CONTEUDO_VAR_PRESSIONOU, 0);
    CONTEUDO_destruirConfig(e, CONTEUDO_VAR_CONF_PRESSIONADO, ENGINE_MODULO_VIDEO, VIDEO_MODELO_IMPRESSAO);
    CONTEUDO_destruirConfig(e, CONTEUDO_VAR_CONF_SOLTO, ENGINE_MODULO_VIDEO, VIDEO_MODELO_IMPRESSAO);
    // The fade-in ended before the key could be heard.
    CONTEUDO_destruirConfig(e, CONTEUDO_VAR_CONF_CAIXA, ENGINE_MODULO_VIDEO, VIDEO_MODELO_IMPRESSAO);

    unsigned config = video_configurarImpressao();
    video_configuracao_impressao_passarTempo(config, CONTEUDO_MS_CAIXA_SAIDA);
    video_configuracao_impressao_mudarTransparencia(config, CONTEUDO_TRANSPARENTE);
    for (const char* anm : {CONTEUDO_VAR_ANM_CAIXA, CONTEUDO_VAR_ESCRITURA, CONTEUDO_ANM_BOTAO_PRESSIONADO,
                            CONTEUDO_ANM_BOTAO_SOLTO})
        CONTEUDO_aplicarImpressao(config, CONTEUDO_handle(e, anm));
    CONTEUDO_agendar(CONTEUDO_jogador(), CONTEUDO_JOGADOR_CONTINUAR, CONTEUDO_MS_CAIXA_SAIDA);
}
