// Fans: a spinning picture and, in front of it, an area that throws the small character sideways. The
// big character is too heavy to be moved. The level sets "imagem", "largura", "direção" and
// "velocidade" before calling "iniciar".
#include "conteudo/conteudo.h"
#include "conteudo/conteudo_interno.h"

namespace {

// The blades: rows 0 to 5 of the picture over 200 ms, for ever.
void CONTEUDO_girarHelice(unsigned anm) {
    unsigned config = video_configurarImpressao();
    video_configuracao_animacao_mudarQuadroY(config, 0);
    video_configuracao_impressao_passarTempo(config, 200);
    video_configuracao_animacao_mudarQuadroY(config, 5);
    video_configuracao_impressao_passarTempo(config, 40);
    video_configuracao_impressao_criarPonto(config, 0, -1);
    CONTEUDO_aplicarImpressao(config, anm);
}

} // namespace

void CONTEUDO_ventilador_iniciar(unsigned v) {
    const char* imagem = reinterpret_cast<const char*>(CONTEUDO_var(v, CONTEUDO_VAR_IMAGEM));
    unsigned anm = video_criarAnimacao(imagem ? video_abrirImagem(imagem, 1, 6) : 0);
    CONTEUDO_mudarImpressao(anm, VIDEO_IMPRESSAO_CAMADA, CONTEUDO_CAMADA_VENTILADOR);
    CONTEUDO_mudarImpressao(anm, VIDEO_IMPRESSAO_ENTIDADE, v);
    CONTEUDO_girarHelice(anm);

    CONTEUDO_anexarRetangulo(v, CONTEUDO_var(v, CONTEUDO_VAR_LARGURA) * 7000, 9000,
                             CONTEUDO_var(v, CONTEUDO_DIRECAO) * 1500 + 3500, -2000);
    CONTEUDO_tratarColisoes(v, v, CONTEUDO_VENTILADOR_COLISAO);
    CONTEUDO_mudarEscala(v, 100);
    CONTEUDO_efeito_ligarVento(v);
}

void CONTEUDO_ventilador_colisao(unsigned v) {
    if (fisica_iniciandoColisao() != 'S') return;
    unsigned colisao = fisica_colisaoDoEvento();
    fisica_colisao_mudarCancelada(colisao, 'S');
    unsigned outro = CONTEUDO_outroCorpo(colisao, v);
    if (!CONTEUDO_ehPersonagem(outro) || CONTEUDO_var(outro, CONTEUDO_VAR_TAMANHO) != CONTEUDO_PEQUENO)
        return;
    CONTEUDO_mudarCorpo(outro, FISICA_CORPO_VELOCIDADE_X,
                        CONTEUDO_var(v, CONTEUDO_DIRECAO) * 6000 * CONTEUDO_var(v, CONTEUDO_VAR_VELOCIDADE));
}
