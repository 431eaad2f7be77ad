// Cameras and references: the views each frame is drawn through. Entities are the stand-in bodies of
// the fixture; the layout runs as video_atualizar runs it, without a window.
#include "video_teste.h"

#include "nome_do_caso.h"

#include <cmath>
#include <random>
#include <string>
#include <vector>

namespace {

struct Visao {
    float centroX, centroY, largura, altura;           // world pixels
    float esquerda, larguraJanela, cima, alturaJanela; // viewport, fractions of the window
};

class Cameras : public VideoTeste {
  protected:
    // A fresh engine and video module for the next case of a table.
    void reiniciar() {
        engine_iniciar(true);
        CorposTeste::registrar();
        ASSERT_EQ(video_iniciar('N', 'N', 'S', janela), nullptr);
    }
    // The views of a fresh layout, in drawing order.
    static std::vector<Visao> visoes() {
        EXPECT_EQ(VIDEO_configurarCameras(), 1);
        std::vector<Visao> lista;
        for (unsigned p = 1; p <= VIDEO_pegarQuantidadeVisoes(); p++) {
            const sf::View* v = VIDEO_pegarVisao(p)->visao;
            sf::FloatRect vp = v->getViewport();
            lista.push_back({v->getCenter().x, v->getCenter().y, v->getSize().x, v->getSize().y, vp.left,
                             vp.width, vp.top, vp.height});
        }
        return lista;
    }
    // A reference to the entity with every margin the same, followed by the camera.
    static unsigned seguir(unsigned camera, unsigned entidade, unsigned margem) {
        unsigned r = video_criarReferencia(entidade);
        EXPECT_NE(r, 0u);
        video_referencia_mudarMargemEsq(r, margem);
        video_referencia_mudarMargemDir(r, margem);
        video_referencia_mudarMargemCim(r, margem);
        video_referencia_mudarMargemBai(r, margem);
        EXPECT_NE(video_camera_adicionarReferencia(camera, r), 0u);
        return r;
    }
};

// The one-camera cases: the view's centre and size, the rectangle it was widened to, the whole window.
namespace umaCamera {

struct Caso {
    const char* nome;
    long x, y; // the entity's place, tenths
    long margemEsq, margemDir, margemCim, margemBai;
    long zoom;
    bool semReferencia;
    _video_retangulo alargado; // tenths
    float largura, altura;     // the view's size, pixels
};
const Caso casos[] = {
    {"no reference", 0, 0, 0, 0, 0, 0, 1000, true, {0, 6400, 0, 3600}, 640, 360},
    {"entity, margins 100",
     20000,
     10000,
     100,
     100,
     100,
     100,
     1000,
     false,
     {16800, 23200, 8200, 11800},
     640,
     360},
    {"zoom 2500", 20000, 10000, 100, 100, 100, 100, 2500, false, {16800, 23200, 8200, 11800}, 256, 144},
    // Near the left edge: the rectangle starts at 0 and grows only to the right.
    {"entity at X 500", 500, 10000, 100, 100, 100, 100, 1000, false, {0, 6400, 8200, 11800}, 640, 360},
    // 8000 x 1000: the target keeps the screen's proportions, 8000 x 4500.
    {"wide rectangle", 20000, 10000, 400, 400, 50, 50, 1000, false, {16000, 24000, 7750, 12250}, 800, 450},
};

class UmaCamera : public Cameras, public ::testing::WithParamInterface<Caso> {};

TEST_P(UmaCamera, ShowsItsRectangleWidenedToTheScreenOverTheWholeWindow) {
    const Caso& c = GetParam();
    unsigned camera = video_criarCamera();
    ASSERT_NE(camera, 0u);
    if (!c.semReferencia) {
        CorposTeste::colocar(2, c.x, c.y);
        unsigned r = seguir(camera, 2, 0);
        video_referencia_mudarMargemEsq(r, static_cast<unsigned>(c.margemEsq));
        video_referencia_mudarMargemDir(r, static_cast<unsigned>(c.margemDir));
        video_referencia_mudarMargemCim(r, static_cast<unsigned>(c.margemCim));
        video_referencia_mudarMargemBai(r, static_cast<unsigned>(c.margemBai));
    }
    EXPECT_EQ(video_camera_mudarZoom(camera, static_cast<unsigned>(c.zoom)), nullptr);
    std::vector<Visao> v = visoes();
    ASSERT_EQ(v.size(), 1u) << c.nome;
    _video_camera* registro = VIDEO_pegarCamera(camera);
    EXPECT_EQ(registro->esquerda, c.alargado.esquerda) << c.nome;
    EXPECT_EQ(registro->direita, c.alargado.direita) << c.nome;
    EXPECT_EQ(registro->cima, c.alargado.cima) << c.nome;
    EXPECT_EQ(registro->baixo, c.alargado.baixo) << c.nome;
    EXPECT_FLOAT_EQ(v[0].centroX, (c.alargado.esquerda + c.alargado.direita) / 20.f) << c.nome;
    EXPECT_FLOAT_EQ(v[0].centroY, (c.alargado.cima + c.alargado.baixo) / 20.f) << c.nome;
    EXPECT_FLOAT_EQ(v[0].largura, c.largura) << c.nome;
    EXPECT_FLOAT_EQ(v[0].altura, c.altura) << c.nome;
    EXPECT_EQ(v[0].esquerda, 0.f) << c.nome;
    EXPECT_EQ(v[0].cima, 0.f) << c.nome;
    EXPECT_EQ(v[0].larguraJanela, 1.f) << c.nome;
    EXPECT_EQ(v[0].alturaJanela, 1.f) << c.nome;
}

INSTANTIATE_TEST_SUITE_P(Cameras, UmaCamera, ::testing::ValuesIn(casos), nomeDoCaso<Caso>);

} // namespace umaCamera

TEST_F(Cameras, CameraXAndYFixTheRectangleOrGiveExtraRoom) {
    unsigned fixa = video_criarCamera();
    video_camera_mudarX(fixa, 1000);
    video_camera_mudarY(fixa, 500);
    std::vector<Visao> v = visoes();
    ASSERT_EQ(v.size(), 1u);
    EXPECT_FLOAT_EQ(v[0].centroX, 420.f);
    EXPECT_FLOAT_EQ(v[0].centroY, 230.f);
    // The same view read through the module's interface, tenths of a pixel.
    long esquerda = 0, cima = 0, direita = 0, baixo = 0;
    ASSERT_EQ(video_pegarVisao(1, &esquerda, &cima, &direita, &baixo), 'S');
    EXPECT_EQ(esquerda + direita, 8400);
    EXPECT_EQ(cima + baixo, 4600);
    EXPECT_NEAR(direita - esquerda, v[0].largura * 10, 1);
    EXPECT_NEAR(baixo - cima, v[0].altura * 10, 1);
    EXPECT_EQ(video_pegarVisao(2, &esquerda, &cima, &direita, &baixo), 'N');
    // Left of 0 is never shown.
    video_camera_mudarX(fixa, static_cast<unsigned long>(-3000L));
    EXPECT_FLOAT_EQ(visoes()[0].centroX, 320.f);
    video_destruirCamera(fixa);

    // Following: room to the left when negative, to the right when positive; the room counts as part of
    // the rectangle, so a wide one enlarges the target.
    unsigned camera = video_criarCamera();
    CorposTeste::colocar(2, 20000, 10000);
    seguir(camera, 2, 100);
    video_camera_mudarX(camera, static_cast<unsigned long>(-8000L));
    visoes();
    _video_camera* c = VIDEO_pegarCamera(camera);
    EXPECT_EQ(c->exigido.esquerda, 11000);
    EXPECT_EQ(c->exigido.direita, 21000);
    video_camera_mudarX(camera, 0);
    video_camera_mudarY(camera, 3000);
    visoes();
    EXPECT_EQ(c->exigido.cima, 9000);
    EXPECT_EQ(c->exigido.baixo, 14000);
    EXPECT_EQ(c->alturaMax, 5000);
}

TEST_F(Cameras, NoCameraMeansNoViewAndAFrameLeavesNoneBehind) {
    EXPECT_TRUE(visoes().empty());
    unsigned camera = video_criarCamera();
    EXPECT_EQ(visoes().size(), 1u);
    EXPECT_EQ(video_destruirCamera(camera), nullptr);
    EXPECT_TRUE(visoes().empty());
    EXPECT_NE(video_destruirCamera(camera), nullptr);
}

// Two cameras following one entity each.
namespace duasCameras {

struct Caso {
    const char* nome;
    long xSegunda, ySegunda; // the first entity is at (20000, 10000); margins 100
    long zoomSegunda;
    size_t visoes;
    bool ladoALado; // two views: side by side, else one above the other
};
const Caso casos[] = {
    {"rectangles touch", 22000, 10000, 1000, 1, false},
    {"rectangles overlap", 20500, 10500, 1000, 1, false},
    {"far apart across", 60000, 10000, 1000, 2, true},
    {"far apart along", 20000, 60000, 1000, 2, false},
    {"same place, other zoom", 20000, 10000, 2500, 2, true},
};

class DuasCameras : public Cameras, public ::testing::WithParamInterface<Caso> {};

TEST_P(DuasCameras, OfEqualZoomMergeWhenTheirRectanglesMeetAndSplitTheWindowOtherwise) {
    const Caso& c = GetParam();
    CorposTeste::colocar(2, 20000, 10000);
    CorposTeste::colocar(3, c.xSegunda, c.ySegunda);
    unsigned a = video_criarCamera(), b = video_criarCamera();
    seguir(a, 2, 100);
    seguir(b, 3, 100);
    video_camera_mudarZoom(b, static_cast<unsigned>(c.zoomSegunda));
    std::vector<Visao> v = visoes();
    ASSERT_EQ(v.size(), c.visoes) << c.nome;
    if (c.visoes == 1) {
        // One rectangle holding both, over the whole window.
        EXPECT_FLOAT_EQ(v[0].centroX, (19000 + c.xSegunda + 1000) / 20.f) << c.nome;
        EXPECT_EQ(v[0].larguraJanela, 1.f) << c.nome;
        return;
    }
    // Halves, in the order the entities stand.
    EXPECT_FLOAT_EQ(v[0].larguraJanela * v[0].alturaJanela, 0.5f) << c.nome;
    EXPECT_FLOAT_EQ(v[1].larguraJanela * v[1].alturaJanela, 0.5f) << c.nome;
    if (c.ladoALado) {
        EXPECT_FLOAT_EQ(v[0].larguraJanela, 0.5f) << c.nome;
        EXPECT_FLOAT_EQ(v[0].esquerda + v[0].larguraJanela, v[1].esquerda) << c.nome;
    } else {
        EXPECT_FLOAT_EQ(v[0].alturaJanela, 0.5f) << c.nome;
        EXPECT_FLOAT_EQ(v[0].cima + v[0].alturaJanela, v[1].cima) << c.nome;
    }
}

INSTANTIATE_TEST_SUITE_P(Cameras, DuasCameras, ::testing::ValuesIn(casos), nomeDoCaso<Caso>);

} // namespace duasCameras

// A view's part of the window is proportional to what it has to show: here one camera follows two
// entities 5000 tenths apart, the other a single one.
TEST_F(Cameras, EachViewGetsAPartProportionalToWhatItShows) {
    CorposTeste::colocar(2, 20000, 10000);
    CorposTeste::colocar(3, 25000, 10000);
    CorposTeste::colocar(4, 90000, 10000);
    unsigned larga = video_criarCamera(), estreita = video_criarCamera();
    seguir(larga, 2, 100);
    seguir(larga, 3, 100);
    seguir(estreita, 4, 100);
    std::vector<Visao> v = visoes();
    ASSERT_EQ(v.size(), 2u);
    // Needs: 7000 wide against a lone entity's 2000 x 2000 box at the screen's proportions (3555).
    EXPECT_NEAR(v[0].larguraJanela, 7000.0 / (7000.0 + 2000.0 * 640 / 360), 1e-4);
    EXPECT_NEAR(v[0].larguraJanela + v[1].larguraJanela, 1.0, 1e-6);
    // The views are not stretched: each shows its part of the window at the screen's pixel shape.
    for (const Visao& visao : v)
        EXPECT_NEAR(visao.largura / visao.altura, visao.larguraJanela * 640 / (visao.alturaJanela * 360),
                    0.01);

    // However much a view has to show, the other keeps at least half an even share.
    CorposTeste::colocar(3, 80000, 10000);
    CorposTeste::colocar(4, 200000, 10000);
    v = visoes();
    ASSERT_EQ(v.size(), 2u);
    EXPECT_NEAR(v[1].larguraJanela, 0.25, 1e-6);
}

// Two entities a hundred pixels apart, margins 0: centred views would overlap, so they lean apart until
// they meet edge to edge, each entity still in its own view.
TEST_F(Cameras, NeighbouringViewsLeanApartAndMeetEdgeToEdge) {
    CorposTeste::colocar(2, 20000, 10000);
    CorposTeste::colocar(3, 21000, 10000);
    unsigned a = video_criarCamera(), b = video_criarCamera();
    seguir(a, 2, 0);
    seguir(b, 3, 0);
    ASSERT_EQ(visoes().size(), 2u);
    _video_camera *ca = VIDEO_pegarCamera(a), *cb = VIDEO_pegarCamera(b);
    EXPECT_LT(ca->direita, cb->esquerda);
    EXPECT_LE(cb->esquerda - ca->direita, 3);
    EXPECT_LT(ca->deslocamentoX, 0);
    EXPECT_GT(cb->deslocamentoX, 0);
    for (auto [c, x] : {std::pair<_video_camera*, long>{ca, 20000}, {cb, 21000}}) {
        EXPECT_EQ(c->direita - c->esquerda, 3200);
        EXPECT_LE(c->esquerda, x);
        EXPECT_GE(c->direita, x);
    }
    // Apart enough to be centred: no lean.
    CorposTeste::colocar(3, 60000, 10000);
    ASSERT_EQ(visoes().size(), 2u);
    EXPECT_EQ(ca->deslocamentoX, 0);
    EXPECT_EQ(cb->deslocamentoX, 0);
    EXPECT_EQ(ca->esquerda, 20000 - 1600);
}

// Many arrangements of two to four cameras, some close, some far, some zoomed: whatever they are, the
// views cover the window without overlapping, are not stretched, show everything their cameras must
// show, and equal-zoom views never show the same place twice.
TEST_F(Cameras, AnyArrangementSharesTheWholeWindowWithoutOverlapOrStretching) {
    std::mt19937 gerador(1402);
    for (int rodada = 0; rodada < 300; rodada++) {
        reiniciar();
        int quantidade = 2 + rodada % 3;
        std::vector<unsigned> cameras;
        for (int i = 0; i < quantidade; i++) {
            unsigned entidade = 2 + static_cast<unsigned>(i);
            long escala = rodada % 2 ? 20000 : 200000; // close together, or spread over the level
            CorposTeste::colocar(entidade, static_cast<long>(gerador() % escala),
                                 static_cast<long>(gerador() % (escala / 2)));
            unsigned camera = video_criarCamera();
            seguir(camera, entidade, gerador() % 300);
            if (gerador() % 4 == 0) video_camera_mudarZoom(camera, 2500);
            cameras.push_back(camera);
        }
        std::vector<Visao> v = visoes();
        std::string caso = "round " + std::to_string(rodada);
        ASSERT_FALSE(v.empty()) << caso;
        ASSERT_EQ(v.size(), VIDEO.arranjo.size()) << caso;

        double area = 0;
        for (size_t i = 0; i < v.size(); i++) {
            const Visao& a = v[i];
            area += a.larguraJanela * a.alturaJanela;
            EXPECT_GE(a.esquerda, -1e-6) << caso;
            EXPECT_GE(a.cima, -1e-6) << caso;
            EXPECT_LE(a.esquerda + a.larguraJanela, 1 + 1e-5) << caso;
            EXPECT_LE(a.cima + a.alturaJanela, 1 + 1e-5) << caso;
            EXPECT_NEAR(a.largura / a.altura, a.larguraJanela * 640 / (a.alturaJanela * 360),
                        0.01 * a.largura / a.altura)
                << caso;
            for (size_t j = i + 1; j < v.size(); j++) {
                const Visao& b = v[j];
                double x = std::min(a.esquerda + a.larguraJanela, b.esquerda + b.larguraJanela) -
                           std::max(a.esquerda, b.esquerda);
                double y =
                    std::min(a.cima + a.alturaJanela, b.cima + b.alturaJanela) - std::max(a.cima, b.cima);
                EXPECT_TRUE(x <= 1e-5 || y <= 1e-5) << caso << ": views " << i << " and " << j << " overlap";
            }
            _video_camera* c = VIDEO.arranjo[i];
            EXPECT_GT(c->larguraMax, 0) << caso;
            EXPECT_GT(c->alturaMax, 0) << caso;
            EXPECT_EQ(c->direita - c->esquerda, c->larguraMax) << caso;
            EXPECT_EQ(c->baixo - c->cima, c->alturaMax) << caso;
            EXPECT_GE(c->esquerda, 0) << caso;
            EXPECT_GE(c->cima, 0) << caso;
            for (size_t j = i + 1; j < v.size(); j++) {
                _video_camera* d = VIDEO.arranjo[j];
                if (c->zoom != d->zoom) continue;
                bool tocam = c->esquerda <= d->direita && d->esquerda <= c->direita && c->cima <= d->baixo &&
                             d->cima <= c->baixo;
                EXPECT_FALSE(tocam) << caso << ": views " << i << " and " << j << " show one place twice";
            }
        }
        EXPECT_NEAR(area, 1.0, 1e-4) << caso;

        // Every camera's rectangle is inside a view of its zoom (its own, or the one it merged into).
        for (unsigned camera : cameras) {
            _video_camera* c = VIDEO_pegarCamera(camera);
            bool visto = false;
            for (_video_camera* d : VIDEO.arranjo)
                visto = visto || (d->zoom == c->zoom && d->esquerda <= c->exigido.esquerda &&
                                  c->exigido.direita <= d->direita && d->cima <= c->exigido.cima &&
                                  c->exigido.baixo <= d->baixo);
            EXPECT_TRUE(visto) << caso << ": camera " << camera << " is not shown";
        }
        if (HasFailure()) break;
    }
}

TEST_F(Cameras, DestroyedReferencesAreNoLongerFollowed) {
    CorposTeste::colocar(2, 20000, 10000);
    CorposTeste::colocar(3, 90000, 10000);
    CorposTeste::colocar(4, 150000, 40000);
    unsigned camera = video_criarCamera();
    seguir(camera, 2, 100);
    unsigned longe = seguir(camera, 3, 100);
    visoes();
    EXPECT_EQ(VIDEO_pegarCamera(camera)->exigido.direita, 91000);

    EXPECT_EQ(video_destruirReferencia(longe), nullptr);
    std::vector<Visao> v = visoes();
    ASSERT_EQ(v.size(), 1u);
    EXPECT_FLOAT_EQ(v[0].centroX, 2000.f);
    // The freed handle goes to the next reference made; the camera does not take it up.
    EXPECT_EQ(video_criarReferencia(4), longe);
    EXPECT_FLOAT_EQ(visoes()[0].centroX, 2000.f);
    EXPECT_NE(video_destruirReferencia(999), nullptr);

    // With none left it is a camera without references: its fixed rectangle at (X, Y).
    video_destruirReferencia(1);
    v = visoes();
    ASSERT_EQ(v.size(), 1u);
    EXPECT_FLOAT_EQ(v[0].centroX, 320.f);
    EXPECT_FLOAT_EQ(v[0].centroY, 180.f);
}

TEST_F(Cameras, RefusedValuesAndUnknownHandlesChangeNothing) {
    unsigned camera = video_criarCamera(), referencia = video_criarReferencia(2);
    ASSERT_NE(camera, 0u);
    ASSERT_NE(referencia, 0u);
    video_camera_mudarZoom(camera, 604);
    video_referencia_mudarMargemEsq(referencia, 30);
    struct {
        const char* nome;
        const char* resposta;
        const char* esperada;
    } casos[] = {
        {"zoom 0", video_camera_mudarZoom(camera, 0), "Zoom invalido"},
        {"zoom -5", video_camera_mudarZoom(camera, static_cast<unsigned>(-5)), "Zoom invalido"},
        {"zoom -5 as a property",
         engine_propriedade_mudarValor(ENGINE_MODULO_VIDEO, VIDEO_MODELO_CAMERA, VIDEO_CAMERA_ZOOM, camera,
                                       -5),
         "Zoom invalido"},
        {"margin -1", video_referencia_mudarMargemEsq(referencia, static_cast<unsigned>(-1)),
         "Margem invalida"},
        {"unknown camera", video_camera_mudarX(camera + 1, 5), "Camera invalida"},
        {"unknown camera zoom", video_camera_mudarZoom(camera + 1, 1000), "Camera invalida"},
        {"unknown reference", video_referencia_mudarMargemBai(referencia + 1, 5), "Referencia invalida"},
    };
    for (auto& c : casos)
        EXPECT_STREQ(c.resposta, c.esperada) << c.nome;
    EXPECT_EQ(VIDEO_Cameras::pegar<&_video_camera::zoom>(camera), 604);
    EXPECT_EQ(VIDEO_Referencias::pegar<&_video_referencia::margemEsq>(referencia), 30);
    EXPECT_EQ(VIDEO_Cameras::pegar<&_video_camera::x>(camera + 1), 0);
    EXPECT_EQ(VIDEO_Referencias::pegar<&_video_referencia::margemDir>(referencia + 1), 0);
    EXPECT_EQ(video_camera_adicionarReferencia(camera + 1, referencia), 0u);
    EXPECT_EQ(video_camera_adicionarReferencia(camera, referencia + 1), 0u);
    // A reference may be followed twice, by one camera or several.
    EXPECT_EQ(video_camera_adicionarReferencia(camera, referencia), 1u);
    EXPECT_EQ(video_camera_adicionarReferencia(camera, referencia), 2u);
    EXPECT_EQ(visoes().size(), 1u);
}

// The zoom the game animates with a camera configuration: it advances with the frame, after the
// layout, so the view shows each new zoom from the next frame.
TEST_F(Cameras, ZoomFollowsAConfigurationFromTheNextFrame) {
    CorposTeste::colocar(2, 20000, 10000);
    unsigned camera = video_criarCamera();
    seguir(camera, 2, 100);
    unsigned config = engine_criarConfig(ENGINE_MODULO_VIDEO, VIDEO_MODELO_CAMERA);
    ASSERT_NE(config, 0u);
    EXPECT_EQ(video_configuracao_camera_mudarX(config, 0), nullptr);
    EXPECT_EQ(engine_config_passarTempo(ENGINE_MODULO_VIDEO, VIDEO_MODELO_CAMERA, config, 1000), nullptr);
    EXPECT_EQ(video_configuracao_camera_mudarZoom(config, 2500), nullptr);
    EXPECT_EQ(video_configuracao_camera_mudarY(config, 0), nullptr);
    ASSERT_NE(engine_config_aplicar(ENGINE_MODULO_VIDEO, VIDEO_MODELO_CAMERA, config, camera,
                                    static_cast<unsigned long>(VIDEO.tempoVideo)),
              0u);
    video_mudarDesenho('N');
    video_atualizar(500);
    long meio = VIDEO_Cameras::pegar<&_video_camera::zoom>(camera);
    EXPECT_GT(meio, 1600);
    EXPECT_LT(meio, 1900);
    EXPECT_FLOAT_EQ(VIDEO_pegarVisao(1)->visao->getSize().x, 640.f); // laid out before the zoom moved
    video_atualizar(500);
    EXPECT_EQ(VIDEO_Cameras::pegar<&_video_camera::zoom>(camera), 2500);
    video_atualizar(16);
    EXPECT_FLOAT_EQ(VIDEO_pegarVisao(1)->visao->getSize().x, 256.f);
    EXPECT_FLOAT_EQ(VIDEO_pegarVisao(1)->visao->getCenter().x, 2000.f);
    video_mudarDesenho('S');
}

} // namespace
