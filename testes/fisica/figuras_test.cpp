/*
 * Creates rectangle, circle, line and polygon figures as standalone handles, sets their material
 * through the engine, and attaches them as children of one or more bodies' compound shapes. The
 * tests check refused sizes and out-of-range materials, and where a child sits relative to its
 * corner offset. They also check the mass a figure adds, how a density change reaches every body
 * carrying the figure, and detaching and destroying. Further cases cover line and growing polygon
 * hulls, material driven by configurations, and reading a body's figures back by kind, index and
 * world box. The last test compares a body's position at the latest step with its property value.
 */
#include "fisica_teste.h"

#include <algorithm>
#include <string>
#include <vector>

namespace {

using Figuras = Fisica;

// The hull's points in pixels, sorted.
std::vector<std::pair<float, float>> pontos(unsigned figura) {
    // The cast holds only for line and polygon figures, whose shapes are convex hulls; the points
    // are read in pixels, before any scaling.
    const btConvexHullShape* casco = (const btConvexHullShape*)FISICA_pegarFigura(figura)->forma;
    std::vector<std::pair<float, float>> v;
    for (int i = 0; i < casco->getNumPoints(); i++)
        v.push_back({casco->getUnscaledPoints()[i].x(), casco->getUnscaledPoints()[i].y()});
    // Sorting makes the comparison independent of the order in which the hull stores its points.
    std::sort(v.begin(), v.end());
    return v;
}

TEST_F(Figuras, CreationRefusesBadSizesAndStartsWithDefaultMaterial) {
    // A zero or negative size gives handle 0. The first accepted figure gets handle 1, with
    // density 1000 and friction and damping 500.
    EXPECT_EQ(fisica_criarRetangulo(0, 10), 0u);
    EXPECT_EQ(fisica_criarRetangulo(10, -1), 0u);
    EXPECT_EQ(fisica_criarCirculo(0), 0u);
    unsigned r = fisica_criarRetangulo(10, 10);
    ASSERT_EQ(r, 1u);
    EXPECT_EQ(lerFigura(FISICA_FIGURA_DENSIDADE, r), 1000);
    EXPECT_EQ(lerFigura(FISICA_FIGURA_ATRITO, r), 500);
    EXPECT_EQ(lerFigura(FISICA_FIGURA_AMORTECIMENTO, r), 500);
}

// Damping must lie in 0..1000 (100%), while friction and density only have to be non-negative. An
// accepted value, including either bound, reads back unchanged.
TEST_F(Figuras, MaterialWritesAreRangeChecked) {
    unsigned f = fisica_criarCirculo(10);
    struct Caso {
        unsigned propriedade;
        long valor;
        const char* erro;
    } casos[] = {
        {FISICA_FIGURA_AMORTECIMENTO, 1001, "Amortecimento fora da faixa de 0 a 100%"},
        {FISICA_FIGURA_AMORTECIMENTO, -1, "Amortecimento fora da faixa de 0 a 100%"},
        {FISICA_FIGURA_AMORTECIMENTO, 0, nullptr},
        {FISICA_FIGURA_AMORTECIMENTO, 1000, nullptr},
        {FISICA_FIGURA_ATRITO, -1, "Atrito negativo"},
        {FISICA_FIGURA_ATRITO, 0, nullptr},
        {FISICA_FIGURA_DENSIDADE, -1, "Densidade negativa"},
        {FISICA_FIGURA_DENSIDADE, 0, nullptr},
    };
    for (const Caso& c : casos) {
        EXPECT_STREQ(escreverFigura(c.propriedade, f, c.valor), c.erro) << c.propriedade << " " << c.valor;
        if (!c.erro) {
            EXPECT_EQ(lerFigura(c.propriedade, f), c.valor);
        }
    }
    for (unsigned p : {FISICA_FIGURA_DENSIDADE, FISICA_FIGURA_ATRITO, FISICA_FIGURA_AMORTECIMENTO}) {
        // Figure 9 was never created: writes give "Figura invalida" and reads give 0.
        EXPECT_STREQ(escreverFigura(p, 9, 1), "Figura invalida");
        EXPECT_EQ(lerFigura(p, 9), 0);
    }
}

TEST_F(Figuras, AttachingPlacesTheBoxCornerAndAddsMassByBoundingRadius) {
    struct Caso {
        int x, y;
        float centroX, centroY;
    } casos[] = {{0, 0, 10, 5}, {-100, 50, 0, 10}};
    unsigned corpo = 3;
    for (const Caso& c : casos) {
        fisica_criarCorpo(corpo, 0, 0);
        ASSERT_EQ(fisica_anexarFigura(corpo, fisica_criarRetangulo(200, 100), c.x, c.y), nullptr);
        btVector3 o = fisica_corpo(corpo)->forma->getChildTransform(0).getOrigin();
        EXPECT_NEAR(o.x(), c.centroX, 1e-4) << c.x;
        EXPECT_NEAR(o.y(), c.centroY, 1e-4) << c.x;
        corpo++;
    }
    fisica_criarCorpo(10, 0, 0);
    fisica_anexarFigura(10, fisica_criarRetangulo(14000, 700), 0, 0);
    // A body's mass read back is in thousandths, so the long thin rectangle adds 700 and the 100
    // px circle adds 173.
    EXPECT_EQ(ler(FISICA_CORPO_MASSA, 10), 700 * 1000);
    fisica_criarCorpo(11, 0, 0);
    fisica_anexarFigura(11, fisica_criarCirculo(1000), 0, 0);
    EXPECT_EQ(ler(FISICA_CORPO_MASSA, 11), 173 * 1000);
}

TEST_F(Figuras, DensityChangeAddsAreaTimesDifferenceToEveryCarrier) {
    unsigned f = fisica_criarRetangulo(200, 100); // 20 x 10 px: area 20000 tenths squared
    fisica_criarCorpo(3, 0, 0);
    fisica_criarCorpo(4, 0, 0);
    fisica_anexarFigura(3, f, 0, 0);
    fisica_anexarFigura(4, f, 0, 0);
    long antes = ler(FISICA_CORPO_MASSA, 3);
    EXPECT_EQ(escreverFigura(FISICA_FIGURA_DENSIDADE, f, 1000), nullptr);
    // Writing the density the figure already has leaves every carrier's mass as it was.
    EXPECT_EQ(ler(FISICA_CORPO_MASSA, 3), antes) << "the same density changes nothing";
    EXPECT_EQ(escreverFigura(FISICA_FIGURA_DENSIDADE, f, 1002), nullptr);
    // The density rises by 2 and the area is 20000, so each carrying body gains 2 * 20000 = 40000,
    // even though both share one figure.
    EXPECT_EQ(ler(FISICA_CORPO_MASSA, 3), antes + 2 * 20000);
    EXPECT_EQ(ler(FISICA_CORPO_MASSA, 4), antes + 2 * 20000);
}

TEST_F(Figuras, DetachingRemovesOnlyThatBodysChild) {
    unsigned f = fisica_criarRetangulo(100, 100);
    fisica_criarCorpo(3, 0, 0);
    fisica_criarCorpo(4, 0, 0);
    fisica_anexarFigura(3, f, 0, 0);
    fisica_anexarFigura(4, f, 0, 0);
    // Detaching from body 3 leaves body 4's child in place.
    EXPECT_EQ(fisica_removerFiguraAnexada(3, f), nullptr);
    EXPECT_EQ(fisica_corpo(3)->forma->getNumChildShapes(), 0);
    EXPECT_EQ(fisica_corpo(4)->forma->getNumChildShapes(), 1);
    // The errors are told apart: a figure no longer attached, an unknown entity, and an unknown
    // figure; attaching an unknown figure gives yet another text.
    EXPECT_STREQ(fisica_removerFiguraAnexada(3, f), "Figura anexada invalida");
    EXPECT_STREQ(fisica_removerFiguraAnexada(9, f), "Entidade invalida");
    EXPECT_STREQ(fisica_removerFiguraAnexada(4, 9), "Figura invalida");
    EXPECT_STREQ(fisica_anexarFigura(4, 9, 0, 0), "Figura nao encontrada");
    // Destroying a figure still attached takes it off its bodies first.
    EXPECT_EQ(fisica_destruirFigura(f), nullptr);
    EXPECT_EQ(fisica_corpo(4)->forma->getNumChildShapes(), 0);
    // Once destroyed, the handle is invalid for a second destruction.
    EXPECT_STREQ(fisica_destruirFigura(f), "Figura invalida");
}

TEST_F(Figuras, LineAndPolygonHulls) {
    unsigned linha = fisica_criarLinha(100, 30, 40, 70);
    EXPECT_EQ(pontos(linha), (std::vector<std::pair<float, float>>{{3, 6}, {3, 8}, {11, 2}, {11, 4}}));
    // Swapping a line's endpoints gives the same hull.
    unsigned invertida = fisica_criarLinha(40, 70, 100, 30);
    EXPECT_EQ(pontos(invertida), (std::vector<std::pair<float, float>>{{3, 6}, {3, 8}, {11, 2}, {11, 4}}));

    unsigned p = fisica_criarPoligono();
    for (auto [x, y] : {std::pair{0L, 0L}, {100L, 0L}, {100L, 100L}})
        ASSERT_EQ(fisica_poligono_adicionarPonto(p, x, y), nullptr);
    fisica_criarCorpo(3, 0, 0);
    fisica_anexarFigura(3, p, 0, 0);
    btVector3 minimo, maximo;
    btTransform identidade = btTransform::getIdentity();
    // The triangle (0,0) (10,0) (10,10) px holds (8, 2) but not (2, 8); the square holds both.
    auto contem = [&](float x, float y) {
        const btConvexShape* forma = FISICA_pegarFigura(p)->forma;
        btVector3 apoio = forma->localGetSupportingVertexWithoutMargin(btVector3(-1, 1, 0).normalized());
        return apoio.dot(btVector3(-1, 1, 0)) >= btVector3(x, y, 0).dot(btVector3(-1, 1, 0));
    };
    EXPECT_TRUE(contem(8, 2));
    EXPECT_FALSE(contem(2, 8));
    ASSERT_EQ(fisica_poligono_adicionarPonto(p, 0, 100), nullptr);
    EXPECT_TRUE(contem(2, 8));
    // The body's compound now reaches y = 10 px and still has a single child, so the attached copy
    // follows the polygon's new point.
    fisica_corpo(3)->forma->getAabb(identidade, minimo, maximo);
    EXPECT_NEAR(maximo.y(), 10, 0.1) << "the attached child was rebuilt around the grown hull";
    EXPECT_EQ(fisica_corpo(3)->forma->getNumChildShapes(), 1);
    // Adding a point to a line is refused, as is adding to an unknown handle.
    EXPECT_STREQ(fisica_poligono_adicionarPonto(linha, 0, 0), "Figura nao e poligono");
    EXPECT_STREQ(fisica_poligono_adicionarPonto(99, 0, 0), "Figura invalida");
}

TEST_F(Figuras, ConfigurationsDriveFigureMaterial) {
    unsigned f = fisica_criarRetangulo(10, 10);
    unsigned config = fisica_configurarFigura();
    ASSERT_EQ(fisica_configFigura_passarTempo(config, 100), nullptr);
    engine_config_mudarPropriedadeDiscreta(ENGINE_MODULO_FISICA, FISICA_MODELO_FIGURA, config,
                                           FISICA_FIGURA_ATRITO, 900);
    // The configuration lasts 100 ms and makes a discrete change of friction to 900.
    EXPECT_EQ(fisica_configFigura_criarPonto(config, 0, 0), 2u);
    // Figure 9 does not exist, so applying to it returns 0.
    EXPECT_EQ(fisica_aplicarConfigFigura(config, 9), 0u);
    unsigned aplicada = fisica_aplicarConfigFigura(config, f);
    atualizar(60);
    // Midway through, the discrete change has not happened yet and friction stays 500; after 120
    // ms it is 900.
    EXPECT_EQ(lerFigura(FISICA_FIGURA_ATRITO, f), 500);
    atualizar(60);
    EXPECT_EQ(lerFigura(FISICA_FIGURA_ATRITO, f), 900);
    EXPECT_EQ(fisica_cancelarConfigFigura(aplicada), nullptr);
    // An application that was already cancelled is invalid for a second cancel.
    EXPECT_STREQ(fisica_cancelarConfigFigura(aplicada), "Configuracao aplicada invalida");
}

TEST_F(Figuras, ABodysFiguresReadBackWithTheirKindOrderAndWorldBox) {
    // A body that does not exist reports -1 figures, while a new body reports 0.
    EXPECT_EQ(fisica_corpo_pegarQuantidadeFiguras(3), -1);
    fisica_criarCorpo(3, 1000, 2000); // at (100, 200) px
    EXPECT_EQ(fisica_corpo_pegarQuantidadeFiguras(3), 0);
    unsigned r = fisica_criarRetangulo(200, 100), c = fisica_criarCirculo(50),
             l = fisica_criarLinha(0, 0, 100, 0);
    unsigned p = fisica_criarPoligono();
    for (auto [x, y] : {std::pair<long, long>{0, 0}, {100, 0}, {0, 100}})
        fisica_poligono_adicionarPonto(p, x, y);
    // The line is never attached, and the circle's (-50, -50) offset with radius 50 centres it on
    // the body.
    for (unsigned f : {r, c, p})
        ASSERT_EQ(fisica_anexarFigura(3, f, f == c ? -50 : 0, f == c ? -50 : 0), nullptr);
    EXPECT_EQ(fisica_corpo_pegarQuantidadeFiguras(3), 3);
    std::string tipos;
    // pegarTipo gives one letter per kind and 0 for an unknown handle, shown here as '-'.
    for (unsigned f : {r, c, l, p, 99u})
        tipos += fisica_figura_pegarTipo(f) ? fisica_figura_pegarTipo(f) : '-';
    EXPECT_EQ(tipos, "RCLP-");
    // Indices start at 1 and follow the order of attachment.
    EXPECT_EQ(fisica_corpo_pegarFigura(3, 1), r);
    EXPECT_EQ(fisica_corpo_pegarFigura(3, 2), c);

    long e = 0, t = 0, d = 0, b = 0;
    // The world box is in tenths: a body at (1000, 2000) with a 200 x 100 rectangle at corner (0,
    // 0) spans 1000..1200 by 2000..2100.
    ASSERT_EQ(fisica_corpo_pegarCaixaFigura(3, 1, &e, &t, &d, &b), 'S');
    EXPECT_NEAR(e, 1000, 1);
    EXPECT_NEAR(t, 2000, 1);
    EXPECT_NEAR(d, 1200, 1);
    EXPECT_NEAR(b, 2100, 1);
    ASSERT_EQ(fisica_corpo_pegarCaixaFigura(3, 2, &e, &t, &d, &b), 'S'); // the circle, centred on the body
    EXPECT_EQ(std::vector<long>({e, t, d, b}), std::vector<long>({950, 1950, 1050, 2050}));

    // Taking off the first puts the last in its place.
    ASSERT_EQ(fisica_removerFiguraAnexada(3, r), nullptr);
    EXPECT_EQ(fisica_corpo_pegarFigura(3, 1), p);
    EXPECT_EQ(fisica_corpo_pegarFigura(3, 2), c);
    // Index 3 past the end, index 0 and body 4 all give 0.
    EXPECT_EQ(fisica_corpo_pegarFigura(3, 3), 0u);
    EXPECT_EQ(fisica_corpo_pegarFigura(3, 0), 0u);
    EXPECT_EQ(fisica_corpo_pegarFigura(4, 1), 0u);
    // The -7 sentinel shows that a 'N' answer leaves the outputs untouched.
    e = -7;
    EXPECT_EQ(fisica_corpo_pegarCaixaFigura(3, 3, &e, &t, &d, &b), 'N');
    EXPECT_EQ(fisica_corpo_pegarCaixaFigura(4, 1, &e, &t, &d, &b), 'N');
    EXPECT_EQ(e, -7);
}

TEST_F(Figuras, ThePositionAtTheStepLagsThePropertiesByTheTimeLeftOver) {
    long x = -7, y = -7;
    // With no body, the call answers 'N' and does not touch x.
    EXPECT_EQ(fisica_corpo_pegarPosicaoNoPasso(3, &x, &y), 'N');
    EXPECT_EQ(x, -7);
    const unsigned corpo = 3;
    caixa(corpo, 1000, 2000, 100, 100, true);
    ASSERT_EQ(fisica_corpo_pegarPosicaoNoPasso(corpo, &x, &y), 'S');
    EXPECT_EQ(x, 1000);
    EXPECT_EQ(y, 2000);
    engine_propriedade_mudarValor(ENGINE_MODULO_FISICA, FISICA_MODELO_CORPO, FISICA_CORPO_VELOCIDADE_X, corpo,
                                  10000);
    engine_propriedade_mudarValor(ENGINE_MODULO_FISICA, FISICA_MODELO_CORPO, FISICA_CORPO_VELOCIDADE_Y, corpo,
                                  0);
    // The velocity of 10000 is set through the engine, and the module is updated directly, without
    // the fixture's clock.
    fisica_atualizar(20);
    ASSERT_EQ(fisica_corpo_pegarPosicaoNoPasso(corpo, &x, &y), 'S');
    EXPECT_GT(x, 1000);
    // The step position has moved past the start but stays behind the X property, which also
    // counts the time left over after the step.
    EXPECT_LT(x, ler(FISICA_CORPO_X, corpo));
}

} // namespace
