#include "fisica_teste.h"

#include <algorithm>

namespace {

using Figuras = Fisica;

// The hull's points in pixels, sorted.
std::vector<std::pair<float, float>> pontos(unsigned figura) {
    const btConvexHullShape* casco = (const btConvexHullShape*)FISICA_pegarFigura(figura)->forma;
    std::vector<std::pair<float, float>> v;
    for (int i = 0; i < casco->getNumPoints(); i++)
        v.push_back({casco->getUnscaledPoints()[i].x(), casco->getUnscaledPoints()[i].y()});
    std::sort(v.begin(), v.end());
    return v;
}

TEST_F(Figuras, CreationRefusesBadSizesAndStartsWithDefaultMaterial) {
    EXPECT_EQ(fisica_criarRetangulo(0, 10), 0u);
    EXPECT_EQ(fisica_criarRetangulo(10, -1), 0u);
    EXPECT_EQ(fisica_criarCirculo(0), 0u);
    unsigned r = fisica_criarRetangulo(10, 10);
    ASSERT_EQ(r, 1u);
    EXPECT_EQ(lerFigura(FISICA_FIGURA_DENSIDADE, r), 1000);
    EXPECT_EQ(lerFigura(FISICA_FIGURA_ATRITO, r), 500);
    EXPECT_EQ(lerFigura(FISICA_FIGURA_AMORTECIMENTO, r), 500);
}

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
    EXPECT_EQ(ler(FISICA_CORPO_MASSA, 3), antes) << "the same density changes nothing";
    EXPECT_EQ(escreverFigura(FISICA_FIGURA_DENSIDADE, f, 1002), nullptr);
    EXPECT_EQ(ler(FISICA_CORPO_MASSA, 3), antes + 2 * 20000);
    EXPECT_EQ(ler(FISICA_CORPO_MASSA, 4), antes + 2 * 20000);
}

TEST_F(Figuras, DetachingRemovesOnlyThatBodysChild) {
    unsigned f = fisica_criarRetangulo(100, 100);
    fisica_criarCorpo(3, 0, 0);
    fisica_criarCorpo(4, 0, 0);
    fisica_anexarFigura(3, f, 0, 0);
    fisica_anexarFigura(4, f, 0, 0);
    EXPECT_EQ(fisica_removerFiguraAnexada(3, f), nullptr);
    EXPECT_EQ(fisica_corpo(3)->forma->getNumChildShapes(), 0);
    EXPECT_EQ(fisica_corpo(4)->forma->getNumChildShapes(), 1);
    EXPECT_STREQ(fisica_removerFiguraAnexada(3, f), "Figura anexada invalida");
    EXPECT_STREQ(fisica_removerFiguraAnexada(9, f), "Entidade invalida");
    EXPECT_STREQ(fisica_removerFiguraAnexada(4, 9), "Figura invalida");
    EXPECT_STREQ(fisica_anexarFigura(4, 9, 0, 0), "Figura nao encontrada");
    // Destroying a figure still attached takes it off its bodies first.
    EXPECT_EQ(fisica_destruirFigura(f), nullptr);
    EXPECT_EQ(fisica_corpo(4)->forma->getNumChildShapes(), 0);
    EXPECT_STREQ(fisica_destruirFigura(f), "Figura invalida");
}

TEST_F(Figuras, LineAndPolygonHulls) {
    unsigned linha = fisica_criarLinha(100, 30, 40, 70);
    EXPECT_EQ(pontos(linha), (std::vector<std::pair<float, float>>{{3, 6}, {3, 8}, {11, 2}, {11, 4}}));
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
    fisica_corpo(3)->forma->getAabb(identidade, minimo, maximo);
    EXPECT_NEAR(maximo.y(), 10, 0.1) << "the attached child was rebuilt around the grown hull";
    EXPECT_EQ(fisica_corpo(3)->forma->getNumChildShapes(), 1);
    EXPECT_STREQ(fisica_poligono_adicionarPonto(linha, 0, 0), "Figura nao e poligono");
    EXPECT_STREQ(fisica_poligono_adicionarPonto(99, 0, 0), "Figura invalida");
}

TEST_F(Figuras, ConfigurationsDriveFigureMaterial) {
    unsigned f = fisica_criarRetangulo(10, 10);
    unsigned config = fisica_configurarFigura();
    ASSERT_EQ(fisica_configFigura_passarTempo(config, 100), nullptr);
    engine_config_mudarPropriedadeDiscreta(ENGINE_MODULO_FISICA, FISICA_MODELO_FIGURA, config,
                                           FISICA_FIGURA_ATRITO, 900);
    EXPECT_EQ(fisica_configFigura_criarPonto(config, 0, 0), 2u);
    EXPECT_EQ(fisica_aplicarConfigFigura(config, 9), 0u);
    unsigned aplicada = fisica_aplicarConfigFigura(config, f);
    atualizar(60);
    EXPECT_EQ(lerFigura(FISICA_FIGURA_ATRITO, f), 500);
    atualizar(60);
    EXPECT_EQ(lerFigura(FISICA_FIGURA_ATRITO, f), 900);
    EXPECT_EQ(fisica_cancelarConfigFigura(aplicada), nullptr);
    EXPECT_STREQ(fisica_cancelarConfigFigura(aplicada), "Configuracao aplicada invalida");
}

} // namespace
