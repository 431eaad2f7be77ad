// Destroyed impressions, cameras and references hand their handles to the next ones created: nothing
// that acted on the old object may act on the new one. Drawn frames on the real window, so that a
// particle system leaves the way the game sees it go, in the frame after its destruction.
#include "objeto_destruido.h"
#include "video_teste.h"

#include <string>

namespace {

unsigned textura = 0, molde = 0; // made anew by each case's setup

unsigned long relogioVideo() {
    return static_cast<unsigned long>(VIDEO.tempoVideo);
}

void quadro(int passo) {
    video_atualizar(passo);
}

// A system destroyed stops emitting and stays until its particles are gone; this one never had any, so
// the next drawn frame takes it away.
void destruirImpressao(unsigned h) {
    EXPECT_EQ(video_destruirImpressao(h), nullptr);
    video_atualizar(16);
}

const ObjetoDestruido tipos[] = {
    {"Animacao", ENGINE_MODULO_VIDEO, VIDEO_MODELO_IMPRESSAO, [] { return video_criarAnimacao(textura); },
     destruirImpressao, relogioVideo, quadro, VIDEO_IMPRESSAO_X, VIDEO_IMPRESSAO_Y, VIDEO_IMPRESSAO_ROTACAO,
     5000},
    {"Particulas", ENGINE_MODULO_VIDEO, VIDEO_MODELO_IMPRESSAO, [] { return video_criarParticulas(molde); },
     destruirImpressao, relogioVideo, quadro, VIDEO_IMPRESSAO_X, VIDEO_PARTICULAS_CONSTANCIA,
     VIDEO_IMPRESSAO_ROTACAO, 5000},
    {"Camera", ENGINE_MODULO_VIDEO, VIDEO_MODELO_CAMERA, video_criarCamera,
     [](unsigned h) { EXPECT_EQ(video_destruirCamera(h), nullptr); }, relogioVideo, quadro, VIDEO_CAMERA_X,
     VIDEO_CAMERA_ZOOM, VIDEO_CAMERA_Y, 5000},
    {"Referencia", ENGINE_MODULO_VIDEO, VIDEO_MODELO_REFERENCIA, [] { return video_criarReferencia(2); },
     [](unsigned h) { EXPECT_EQ(video_destruirReferencia(h), nullptr); }, relogioVideo, quadro,
     VIDEO_REFERENCIA_MARGEM_ESQ, VIDEO_REFERENCIA_MARGEM_DIR, VIDEO_REFERENCIA_MARGEM_CIM, 70},
};

class Destruidos : public JanelaTeste, public ::testing::WithParamInterface<ObjetoDestruido> {
  protected:
    void SetUp() override {
        JanelaTeste::SetUp();
        ASSERT_FALSE(HasFatalFailure());
        textura = abrirImagem("cores.png", 1, 1);
        ASSERT_NE(textura, 0u);
        molde = video_criarAnimacao(textura);
        ASSERT_NE(molde, 0u);
    }
};

TEST_P(Destruidos, NothingOfTheOldObjectActsOnTheNextOneGivenItsHandle) {
    verificarQueNadaPassaAoSeguinte(GetParam());
}

INSTANTIATE_TEST_SUITE_P(Video, Destruidos, ::testing::ValuesIn(tipos),
                         [](const ::testing::TestParamInfo<ObjetoDestruido>& info) {
                             return std::string(info.param.nome);
                         });

using DestruicaoRecusada = VideoTeste;

// A refused destruction forgets nothing: the template of a system keeps what is bound on it.
TEST_F(DestruicaoRecusada, LeavesBoundValuesInPlace) {
    unsigned imagem = abrirImagem("cores.png", 1, 1), modelo = video_criarAnimacao(imagem);
    ASSERT_NE(video_criarParticulas(modelo), 0u);
    unsigned recurso = engine_criarOperacao(40, ENGINE_OPERACAO_CONSTANTE, 0);
    ASSERT_EQ(engine_propriedade_mudarRecurso(ENGINE_MODULO_VIDEO, VIDEO_MODELO_IMPRESSAO, VIDEO_IMPRESSAO_Y,
                                              modelo, recurso),
              nullptr);
    EXPECT_STREQ(video_destruirImpressao(modelo),
                 "Proibido destruir impressoes usadas em ligacoes ou particulas");
    EXPECT_EQ(engine_propriedade_pegarGerenciada(ENGINE_MODULO_VIDEO, VIDEO_MODELO_IMPRESSAO,
                                                 VIDEO_IMPRESSAO_Y, modelo),
              'S');
    EXPECT_EQ(ler(VIDEO_IMPRESSAO_Y, modelo), 40);
}

} // namespace
