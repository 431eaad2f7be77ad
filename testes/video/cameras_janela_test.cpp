// Cameras on a real window: what each view draws, read back from the screen.
#include "video_teste.h"

#include <string>

namespace {

class CamerasNaJanela : public JanelaTeste {
  protected:
    // Pixels of the region that are not the colour; the first one is described in *relato.
    static int diferentes(const sf::Image& tela, unsigned x, unsigned y, unsigned largura, unsigned altura,
                          sf::Color cor, std::string* relato) {
        int erradas = 0;
        for (unsigned j = y; j < y + altura; j++)
            for (unsigned i = x; i < x + largura; i++) {
                sf::Color visto = tela.getPixel(i, j);
                if (visto == cor) continue;
                if (erradas++ == 0)
                    *relato = "(" + std::to_string(i) + "," + std::to_string(j) + ") is " +
                              std::to_string(visto.r) + "," + std::to_string(visto.g) + "," +
                              std::to_string(visto.b);
            }
        return erradas;
    }
    static unsigned seguir(unsigned entidade) {
        unsigned camera = video_criarCamera(), referencia = video_criarReferencia(entidade);
        video_referencia_mudarMargemEsq(referencia, 50);
        video_referencia_mudarMargemDir(referencia, 50);
        video_referencia_mudarMargemCim(referencia, 50);
        video_referencia_mudarMargemBai(referencia, 50);
        video_camera_adicionarReferencia(camera, referencia);
        return camera;
    }
};

// A red frame follows body 2 and a green one body 3, 4800 pixels apart; a second red frame stays on
// the screen (entity 0). Each camera follows one body.
TEST_F(CamerasNaJanela, BodiesFarApartSplitTheWindowAndBodiesTogetherShareOneView) {
    unsigned cores = abrirImagem("cores.png", 2, 1);
    unsigned vermelha = video_criarAnimacao(cores), verde = video_criarAnimacao(cores);
    unsigned naTela = video_criarAnimacao(cores);
    escrever(VIDEO_ANIMACAO_QUADRO_X, verde, 1);
    escrever(VIDEO_IMPRESSAO_ENTIDADE, vermelha, 2);
    escrever(VIDEO_IMPRESSAO_ENTIDADE, verde, 3);
    escrever(VIDEO_IMPRESSAO_X, naTela, 6000);
    escrever(VIDEO_IMPRESSAO_Y, naTela, 3000);
    CorposTeste::colocar(2, 2000, 1000);
    CorposTeste::colocar(3, 50000, 1000);
    seguir(2);
    seguir(3);
    const sf::Color preto = sf::Color::Black, vermelho = sf::Color::Red, verdeCor = sf::Color::Green;

    video_atualizar(16);
    sf::Image imagem = tela();
    guardar(imagem, "cameras-split");
    ASSERT_EQ(VIDEO_pegarQuantidadeVisoes(), 2u);
    // Left half: world X 40 to 360 around body 2, so its frame at X 200 shows at 160. Right half: world
    // X 4840 to 5160 around body 3, its frame at 5000 shows at 320 + 160.
    struct {
        const char* nome;
        unsigned x, y, largura, altura;
        sf::Color cor;
    } regioes[] = {
        {"body 2 in the left view", 160, 100, 32, 32, vermelho},
        {"body 3 in the right view", 480, 100, 32, 32, verdeCor},
        {"left view beside body 2", 0, 100, 160, 32, preto},
        {"between the two bodies", 192, 100, 288, 32, preto},
        {"right view beside body 3", 512, 100, 88, 32, preto},
        {"screen frame, drawn once", 600, 300, 32, 32, vermelho},
        {"above the bodies", 0, 0, 640, 100, preto},
    };
    for (auto& r : regioes) {
        std::string relato;
        EXPECT_EQ(diferentes(imagem, r.x, r.y, r.largura, r.altura, r.cor, &relato), 0)
            << r.nome << ": " << relato;
    }

    // Body 3 moves next to body 2: the two margin boxes meet and one view shows both over the window.
    CorposTeste::colocar(3, 3000, 1000);
    video_atualizar(16);
    imagem = tela();
    guardar(imagem, "cameras-merged");
    EXPECT_EQ(VIDEO_pegarQuantidadeVisoes(), 1u);
    struct {
        const char* nome;
        unsigned x, y, largura, altura;
        sf::Color cor;
    } juntas[] = {
        {"body 2", 200, 100, 32, 32, vermelho},        {"body 3", 300, 100, 32, 32, verdeCor},
        {"left of body 2", 0, 100, 200, 32, preto},    {"between", 232, 100, 68, 32, preto},
        {"right of body 3", 332, 100, 308, 32, preto}, {"screen frame", 600, 300, 32, 32, vermelho},
    };
    for (auto& r : juntas) {
        std::string relato;
        EXPECT_EQ(diferentes(imagem, r.x, r.y, r.largura, r.altura, r.cor, &relato), 0)
            << r.nome << ": " << relato;
    }
}

} // namespace
