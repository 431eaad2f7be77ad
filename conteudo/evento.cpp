// The text event: a thin strip across the character's way. At the first contact the game holds the
// player's input and shows a text box with a blinking key button; once the box has faded in, the next
// key press fades it out, and the player gets the input back half a second later.
#include "conteudo/conteudo.h"
#include "conteudo/conteudo_interno.h"

#include "entidades/entidades.h"
#include "entrada/entrada.h"

#include <initializer_list>

namespace {

const long CONTEUDO_TRANSPARENTE = 1000;

unsigned CONTEUDO_jogador() {
    return CONTEUDO_handle(0, "jogador");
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
    unsigned botao = CONTEUDO_criarQuadro(CONTEUDO_handle(e, imagem), 5600, y, 17000);
    CONTEUDO_mudarVar(e, anm, botao);
    unsigned config = CONTEUDO_piscar(a, b);
    CONTEUDO_aplicarImpressao(config, botao);
    CONTEUDO_mudarVar(e, conf, config);
}

} // namespace

void CONTEUDO_evento_iniciar(unsigned e) {
    CONTEUDO_mudarVar(e, "ret", CONTEUDO_anexarRetangulo(e, 100, 2100, 0, 0));
    fisica_tratarColisoes(e, e, "colisao");

    CONTEUDO_mudarVar(e, "img caixa", video_abrirImagem("caixa de texto.png", 1, 1));
    unsigned fonte = video_abrirFonte("Pumpkin.otf");
    const char* texto = reinterpret_cast<const char*>(CONTEUDO_var(e, "texto"));
    unsigned escritura = video_criarEscritura(fonte, texto ? texto : "", 20);
    CONTEUDO_mudarImpressao(escritura, VIDEO_IMPRESSAO_X, 230);
    CONTEUDO_mudarImpressao(escritura, VIDEO_IMPRESSAO_Y, 2380);
    CONTEUDO_mudarImpressao(escritura, VIDEO_IMPRESSAO_TRANSPARENCIA, CONTEUDO_TRANSPARENTE);
    CONTEUDO_mudarImpressao(escritura, VIDEO_IMPRESSAO_CAMADA, 18000);
    CONTEUDO_mudarImpressao(escritura, VIDEO_IMPRESSAO_COR, reinterpret_cast<long>("026300"));
    CONTEUDO_mudarVar(e, "escritura", escritura);

    CONTEUDO_mudarVar(e, "img botao pressionado", video_abrirImagem("botao pressionado.png", 1, 1));
    CONTEUDO_mudarVar(e, "img botao solto", video_abrirImagem("botao solto.png", 1, 1));
}

// Only the character's first contact counts ("vezes" is how many remain).
void CONTEUDO_evento_colisao(unsigned e) {
    if (fisica_iniciandoColisao() != 'S') return;
    unsigned colisao = fisica_colisaoDoEvento();
    fisica_colisao_mudarCancelada(colisao, 'S');
    long vezes = CONTEUDO_var(e, "vezes");
    if (!CONTEUDO_ehPersonagem(CONTEUDO_outroCorpo(colisao, e)) || vezes == 0) return;
    CONTEUDO_mudarVar(e, "vezes", vezes - 1);
    if (vezes != 1) return;
    entidades_entidade_chamarFuncao(e, "mostrar_texto");
    tempo_criarEvento(e, "remover_ret", 1);
}

// After the collision step: a figure is not taken off its body while the world is stepping.
void CONTEUDO_evento_remover_ret(unsigned e) {
    fisica_pararDeTratarColisoes(e, e);
    fisica_removerFiguraAnexada(e, CONTEUDO_handle(e, "ret"));
}

void CONTEUDO_evento_mostrar_texto(unsigned e) {
    entidades_entidade_chamarFuncao(CONTEUDO_jogador(), "parar");

    // The box and its text fade in between 0.5 s and 1 s.
    unsigned caixa = CONTEUDO_criarQuadro(CONTEUDO_handle(e, "img caixa"), 150, 2250, 16000);
    CONTEUDO_mudarVar(e, "anm caixa", caixa);
    unsigned config = video_configurarImpressao();
    video_configuracao_impressao_passarTempo(config, 500);
    video_configuracao_impressao_passarTempo(config, 500);
    video_configuracao_impressao_mudarTransparencia(config, 0);
    CONTEUDO_aplicarImpressao(config, caixa);
    CONTEUDO_aplicarImpressao(config, CONTEUDO_handle(e, "escritura"));
    CONTEUDO_mudarVar(e, "conf caixa", config);

    // The key button, pressed and released by turns.
    CONTEUDO_criarBotao(e, "img botao pressionado", CONTEUDO_ANM_BOTAO_PRESSIONADO, 3200, "conf pressionado",
                        0, CONTEUDO_TRANSPARENTE);
    CONTEUDO_criarBotao(e, "img botao solto", CONTEUDO_ANM_BOTAO_SOLTO, 3090, "conf solto",
                        CONTEUDO_TRANSPARENTE, 0);
    tempo_criarEvento(e, "mostrou_texto", 1000);
}

// Keys pressed while the box fades in do not dismiss it.
void CONTEUDO_evento_mostrou_texto(unsigned e) {
    CONTEUDO_mudarVar(e, "pressionou", entrada_criarEventoPressionar(e, "pressionou"));
}

void CONTEUDO_evento_pressionou(unsigned e) {
    entrada_destruirEventoPressionar(CONTEUDO_handle(e, "pressionou"));
    CONTEUDO_mudarVar(e, "pressionou", 0);
    CONTEUDO_destruirConfig(e, "conf pressionado", ENGINE_MODULO_VIDEO, VIDEO_MODELO_IMPRESSAO);
    CONTEUDO_destruirConfig(e, "conf solto", ENGINE_MODULO_VIDEO, VIDEO_MODELO_IMPRESSAO);
    // The fade-in ended before the key could be heard.
    CONTEUDO_destruirConfig(e, "conf caixa", ENGINE_MODULO_VIDEO, VIDEO_MODELO_IMPRESSAO);

    unsigned config = video_configurarImpressao();
    video_configuracao_impressao_passarTempo(config, 500);
    video_configuracao_impressao_mudarTransparencia(config, CONTEUDO_TRANSPARENTE);
    for (const char* anm :
         {"anm caixa", "escritura", CONTEUDO_ANM_BOTAO_PRESSIONADO, CONTEUDO_ANM_BOTAO_SOLTO})
        CONTEUDO_aplicarImpressao(config, CONTEUDO_handle(e, anm));
    tempo_criarEvento(CONTEUDO_jogador(), "continuar", 500);
}
