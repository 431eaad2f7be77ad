// The assisted mode's helps, none of them made when the mode is off: a clock in the screen's corner that
// fills over each size period and shows the size to come, the character blinking in the last seconds
// before each change, and the time taken and the best time on the closing screens.
//
// The clock and the blinking restart at every size change, from the character's own cycle events, so
// they never drift from it however the frames fall. Their handles live in the content's variables, so
// that a level built again makes its own.
#include "conteudo/conteudo.h"
#include "conteudo/conteudo_interno.h"

#include <initializer_list>
#include <string>

namespace {

// A configuration that writes `propriedade` of an impression as a run of discrete values, the first at
// once and each next one `intervalo` ms later (the last is held).
unsigned CONTEUDO_configurarSequencia(unsigned propriedade, long espera, long quantidade, long intervalo,
                                      long (*valor)(long i)) {
    unsigned config = video_configurarImpressao();
    if (espera) video_configuracao_impressao_passarTempo(config, espera);
    for (long i = 0; i < quantidade; i++) {
        if (i) video_configuracao_impressao_passarTempo(config, intervalo);
        engine_config_mudarPropriedadeDiscreta(ENGINE_MODULO_VIDEO, VIDEO_MODELO_IMPRESSAO, config,
                                               propriedade, valor(i));
    }
    return config;
}

// Cancels the application a variable names and zeroes it. Finished applications are kept until
// cancelled, so the handle is never another's.
void CONTEUDO_cancelarAplicacao(unsigned dono, const char* variavel) {
    unsigned aplicada = CONTEUDO_handle(dono, variavel);
    if (aplicada) video_cancelarConfiguracaoImpressao(aplicada);
    CONTEUDO_mudarVar(dono, variavel, 0);
}

// Each frame of the ring for an equal share of the period: frame k from k x 250 ms.
unsigned CONTEUDO_configurarRelogio() {
    return CONTEUDO_configurarSequencia(VIDEO_ANIMACAO_QUADRO_X, 0, CONTEUDO_QUADROS_RELOGIO,
                                        CONTEUDO_MS_CICLO_TAMANHO / CONTEUDO_QUADROS_RELOGIO,
                                        [](long i) { return i; });
}

// Solid at the change, then in the last CONTEUDO_MS_AVISO_TAMANHO ms see-through and solid by turns,
// starting see-through and ending solid.
unsigned CONTEUDO_configurarPiscar() {
    return CONTEUDO_configurarSequencia(
        VIDEO_IMPRESSAO_TRANSPARENCIA, CONTEUDO_MS_CICLO_TAMANHO - CONTEUDO_MS_AVISO_TAMANHO,
        CONTEUDO_MS_AVISO_TAMANHO / CONTEUDO_MS_PISCAR, CONTEUDO_MS_PISCAR,
        [](long i) { return i % 2 == 0 ? long{CONTEUDO_TRANSPARENCIA_PISCANDO} : long{CONTEUDO_OPACO}; });
}

// A line of text centred across the logical screen, its top at `y`, invisible until shown.
unsigned CONTEUDO_criarLinha(unsigned fonte, const std::string& texto, long y, const char* cor, long camada) {
    unsigned linha = video_criarEscritura(fonte, texto.c_str(), CONTEUDO_TAMANHO_LINHA_TEMPOS);
    if (!linha) return 0;
    CONTEUDO_mudarImpressao(linha, VIDEO_IMPRESSAO_X,
                            (CONTEUDO_TELA_LARGURA - CONTEUDO_impressao(linha, VIDEO_IMPRESSAO_LARGURA)) / 2);
    CONTEUDO_mudarImpressao(linha, VIDEO_IMPRESSAO_Y, y);
    CONTEUDO_mudarImpressao(linha, VIDEO_IMPRESSAO_COR, reinterpret_cast<long>(cor));
    CONTEUDO_mudarImpressao(linha, VIDEO_IMPRESSAO_TRANSPARENCIA, CONTEUDO_TRANSPARENTE);
    CONTEUDO_mudarImpressao(linha, VIDEO_IMPRESSAO_CAMADA, camada);
    return linha;
}

} // namespace

void CONTEUDO_assistido_iniciarNivel() {
    dados_mudarVariavel(0, CONTEUDO_VAR_INICIO_NIVEL, tempo_tempoAtual(), 0);
    // A level built again starts from nothing of the last one's: its handles may be others' by now.
    for (const char* global : {CONTEUDO_VAR_ANM_RELOGIO, CONTEUDO_VAR_CONF_RELOGIO,
                               CONTEUDO_VAR_RELOGIO_APLICADO, CONTEUDO_VAR_LINHA_TEMPOS})
        CONTEUDO_mudarVar(0, global, 0);
    // Read now, so that a damaged file is reported as the game starts rather than at the end.
    CONTEUDO_recordes_pegar();
}

void CONTEUDO_assistido_criarRelogio() {
    unsigned relogio = video_criarAnimacao(
        video_abrirImagem("relogio.png", CONTEUDO_QUADROS_RELOGIO, CONTEUDO_LINHAS_RELOGIO));
    if (!relogio) return; // missing from the archive, and said so: no clock
    CONTEUDO_mudarImpressao(relogio, VIDEO_IMPRESSAO_CAMADA, CONTEUDO_CAMADA_RELOGIO);
    CONTEUDO_mudarImpressao(relogio, VIDEO_IMPRESSAO_X,
                            CONTEUDO_TELA_LARGURA - CONTEUDO_LADO_RELOGIO - CONTEUDO_MARGEM_RELOGIO);
    CONTEUDO_mudarImpressao(relogio, VIDEO_IMPRESSAO_Y, CONTEUDO_MARGEM_RELOGIO);
    CONTEUDO_mudarImpressao(relogio, VIDEO_IMPRESSAO_LARGURA, CONTEUDO_LADO_RELOGIO);
    CONTEUDO_mudarImpressao(relogio, VIDEO_IMPRESSAO_ALTURA, CONTEUDO_LADO_RELOGIO);
    CONTEUDO_mudarVar(0, CONTEUDO_VAR_ANM_RELOGIO, relogio);
    CONTEUDO_mudarVar(0, CONTEUDO_VAR_CONF_RELOGIO, CONTEUDO_configurarRelogio());
}

void CONTEUDO_assistido_mudouCiclo(unsigned g, long proximo) {
    unsigned relogio = CONTEUDO_handle(0, CONTEUDO_VAR_ANM_RELOGIO);
    if (relogio) {
        CONTEUDO_cancelarAplicacao(0, CONTEUDO_VAR_RELOGIO_APLICADO);
        CONTEUDO_mudarImpressao(relogio, VIDEO_ANIMACAO_QUADRO_Y, proximo - 1);
        CONTEUDO_mudarVar(0, CONTEUDO_VAR_RELOGIO_APLICADO,
                          CONTEUDO_aplicarImpressao(CONTEUDO_handle(0, CONTEUDO_VAR_CONF_RELOGIO), relogio));
    }

    // A character switched off (the closing) stays hidden.
    CONTEUDO_cancelarAplicacao(g, CONTEUDO_VAR_PISCANDO);
    if (CONTEUDO_corpo(g, FISICA_CORPO_DINAMICO) != 'S') return;
    unsigned config = CONTEUDO_handle(g, CONTEUDO_VAR_CONFIG_PISCAR);
    if (!config) {
        config = CONTEUDO_configurarPiscar();
        CONTEUDO_mudarVar(g, CONTEUDO_VAR_CONFIG_PISCAR, config);
    }
    CONTEUDO_mudarVar(g, CONTEUDO_VAR_PISCANDO,
                      CONTEUDO_aplicarImpressao(config, CONTEUDO_handle(g, CONTEUDO_VAR_ANIMACAO)));
}

void CONTEUDO_assistido_pararDePiscar(unsigned g) {
    CONTEUDO_cancelarAplicacao(g, CONTEUDO_VAR_PISCANDO);
}

void CONTEUDO_assistido_mostrarTempos(unsigned f, unsigned surgir) {
    long inicio = dados_pegarVariavel(0, CONTEUDO_VAR_INICIO_NIVEL, 0);
    unsigned long tempo = static_cast<unsigned long>(static_cast<long>(tempo_tempoAtual()) - inicio);
    unsigned long melhor =
        CONTEUDO_recordes_registrar(static_cast<unsigned>(CONTEUDO_var(f, CONTEUDO_VAR_NUMERO)), tempo);
    std::string texto = "Time " + CONTEUDO_formatarTempo(tempo) + "   Best " +
                        CONTEUDO_formatarTempo(melhor ? melhor : tempo) + "   R: play again";

    // Light on the closing pictures' dark skies, over a shadow that keeps it legible on anything lighter.
    unsigned fonte = video_abrirFonte("Pumpkin.otf");
    unsigned sombra =
        CONTEUDO_criarLinha(fonte, texto, CONTEUDO_Y_LINHA_TEMPOS + CONTEUDO_SOMBRA_LINHA_TEMPOS, "1D1B2E",
                            CONTEUDO_CAMADA_TEMPOS - 1);
    if (sombra)
        CONTEUDO_mudarImpressao(sombra, VIDEO_IMPRESSAO_X,
                                CONTEUDO_impressao(sombra, VIDEO_IMPRESSAO_X) + CONTEUDO_SOMBRA_LINHA_TEMPOS);
    unsigned linha =
        CONTEUDO_criarLinha(fonte, texto, CONTEUDO_Y_LINHA_TEMPOS, "FFF6E0", CONTEUDO_CAMADA_TEMPOS);
    CONTEUDO_mudarVar(0, CONTEUDO_VAR_LINHA_TEMPOS, linha);
    for (unsigned escritura : {sombra, linha})
        if (escritura) CONTEUDO_aplicarImpressao(surgir, escritura);
}
