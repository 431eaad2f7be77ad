// Level 0 as the game builds it at start: tiles, terrain, ground sensors, and a body landing on it.
#include "conteudo/conteudo.h"
#include "conteudo/level_0_mapa.h"
#include "leitura.h"
#include "motor/dados.h"
#include "motor/engine.h"
#include "motor/entidades.h"
#include "motor/fisica.h"
#include "motor/video.h"
#include "simulacao.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

namespace {

const unsigned NIVEL = 2, SENSOR_A = 3, SENSOR_D = 4; // the first entities the level makes

struct Tile {
    std::string imagem;
    unsigned long camada;
    long coluna; // from 1
    long y;      // entity units (impression Y / 10)
    unsigned long entidade;
};

std::vector<Tile> impressoes() {
    std::vector<Tile> tiles;
    auto ler = [](unsigned h, unsigned propriedade) {
        return engine_propriedade_pegarValor(ENGINE_MODULO_VIDEO, VIDEO_MODELO_IMPRESSAO, propriedade, h,
                                             nullptr);
    };
    for (unsigned h : impressoesVivas()) {
        const char* caminho =
            video_textura_pegarCaminho(static_cast<unsigned>(ler(h, VIDEO_ANIMACAO_TEXTURA)));
        tiles.push_back({caminho ? caminho : "", static_cast<unsigned long>(ler(h, VIDEO_IMPRESSAO_CAMADA)),
                         ler(h, VIDEO_IMPRESSAO_X) / 7000 + 1, ler(h, VIDEO_IMPRESSAO_Y) / 10,
                         static_cast<unsigned long>(ler(h, VIDEO_IMPRESSAO_ENTIDADE))});
    }
    return tiles;
}

// World box of child `filho` (from 0) of a body, pixels: {x min, y min, x max, y max}.
std::vector<double> caixa(unsigned corpo, int filho) {
    long esquerda = 0, cima = 0, direita = 0, baixo = 0;
    EXPECT_EQ(fisica_corpo_pegarCaixaFigura(corpo, static_cast<unsigned>(filho) + 1, &esquerda, &cima,
                                            &direita, &baixo),
              'S');
    return {esquerda / 10.0, cima / 10.0, direita / 10.0, baixo / 10.0};
}

void esperarCaixa(unsigned corpo, int filho, std::vector<double> esperada) {
    std::vector<double> real = caixa(corpo, filho);
    for (int k = 0; k < 4; k++)
        EXPECT_NEAR(real[k], esperada[k], 0.5)
            << "body " << corpo << " child " << filho << " coordinate " << k;
}

class Nivel : public ::testing::Test {
  protected:
    static void SetUpTestSuite() { ASSERT_TRUE(simulacao_iniciar()); }
    static void TearDownTestSuite() { simulacao_finalizar(); }
};

TEST_F(Nivel, TilesAreLaidRowByRowAsTheMapSays) {
    std::map<unsigned long, int> porCamada;
    std::map<long, std::string> linha2100, linha18900;
    for (const Tile& t : impressoes()) {
        porCamada[t.camada]++;
        if (t.camada == 1000) {
            EXPECT_EQ(t.imagem, "fundo.png");
            continue;
        }
        if (t.camada != 10000 && t.camada != 5000) continue; // the player's sprite and screens
        EXPECT_EQ(t.entidade, NIVEL);
        if (t.camada == 10000 && t.y == 2100) linha2100[t.coluna] = t.imagem;
        if (t.camada == 10000 && t.y == 18900) linha18900[t.coluna] = t.imagem;
    }
    EXPECT_EQ(porCamada[1000], 1);
    EXPECT_EQ(porCamada[10000], 411);
    EXPECT_EQ(porCamada[5000], 210);

    std::map<long, std::string> esperada;
    for (long k = 7; k <= 17; k++)
        esperada[k] = "CMM.png";
    esperada[18] = "CSL.png";
    EXPECT_EQ(linha2100, esperada);
    EXPECT_EQ(linha18900.count(18), 0u); // cleared before that row is laid
    EXPECT_EQ(linha18900[8], "SHBL.png");
    EXPECT_EQ(linha18900.size(), 1u + 9u + 7u);
}

TEST_F(Nivel, TerrainShapesStandOnTheLevelBodyInOrder) {
    ASSERT_EQ(fisica_existeCorpo(NIVEL), 'S');
    ASSERT_EQ(fisica_corpo_pegarQuantidadeFiguras(NIVEL), 18);
    std::string tipos;
    for (unsigned i = 1; i <= 18; i++)
        tipos += fisica_figura_pegarTipo(fisica_corpo_pegarFigura(NIVEL, i));
    EXPECT_EQ(tipos, "PRPPPPPPRPRPPRRRRR");
    // Drawn at ten times their size on a body of scale a tenth: world pixels are the table's / 100.
    esperarCaixa(NIVEL, 0, {490, 1540, 700, 1925});  // polygon through (49000, 154000)
    esperarCaixa(NIVEL, 1, {700, 1750, 840, 1890});  // rectangle 14000 x 14000 at (70000, 175000)
    esperarCaixa(NIVEL, 5, {1050, 980, 1190, 1085}); // polygon through (112000, 98000)
    esperarCaixa(NIVEL, 13, {280, 0, 350, 1400});    // rectangle 7000 x 140000 at (28000, 0)
    esperarCaixa(NIVEL, 17, {0, 1470, 350, 1575});   // rectangle 35000 x 10500 at (0, 147000)
}

TEST_F(Nivel, GroundSensorsCarryTheStripsOverTheTopSurfaces) {
    ASSERT_EQ(fisica_existeCorpo(SENSOR_A), 'S');
    ASSERT_EQ(fisica_existeCorpo(SENSOR_D), 'S');
    EXPECT_EQ(fisica_corpo_pegarQuantidadeFiguras(SENSOR_A), 6);
    EXPECT_EQ(fisica_corpo_pegarQuantidadeFiguras(SENSOR_D), 6);
    esperarCaixa(SENSOR_A, 0, {700, 1740, 840, 1750});
    esperarCaixa(SENSOR_D, 0, {700, 1748, 840, 1750});
    esperarCaixa(SENSOR_A, 2, {1330, 410, 1400, 420}); // the 7000-wide strip over the 14000-wide block
    esperarCaixa(SENSOR_D, 5, {280, 1468, 350, 1470});
    EXPECT_EQ(dados_pegarVariavel(SENSOR_A, "plataforma", 1, 1u), 'S');
    EXPECT_EQ(dados_pegarVariavel(SENSOR_D, "plataforma", 1, 2u), 'S');
    EXPECT_EQ(dados_pegarVariavel(SENSOR_D, "plataforma", 1, 1u), 0);
}

// Dropped near the player's start, in the 35 px between trampoline 1 (x 735 to 805) and the slope at 840.
TEST_F(Nivel, ABodyDroppedAtThePlayersStartLandsOnTheTerrainThroughTheStrips) {
    unsigned corpo = entidades_criarEntidade(CONTEUDO_MODELO_SIMPLES, 8230,
                                             conteudo_level_0_pegarObjeto(CONTEUDO_LUGAR_JOGADOR)->y);
    fisica_anexarFigura(corpo, fisica_criarCirculo(100), -100, -100); // 10 px radius, centred
    engine_propriedade_mudarValor(ENGINE_MODULO_FISICA, FISICA_MODELO_CORPO, FISICA_CORPO_DINAMICO, corpo,
                                  'S');
    auto ler = [corpo](unsigned propriedade) {
        return engine_propriedade_pegarValor(ENGINE_MODULO_FISICA, FISICA_MODELO_CORPO, propriedade, corpo,
                                             nullptr);
    };
    std::vector<long> alturas;
    simulacao_executar(3000, 16,
                       {{1000, [&] { alturas.push_back(ler(FISICA_CORPO_Y)); }},
                        {2000, [&] { alturas.push_back(ler(FISICA_CORPO_Y)); }},
                        {3000, [&] { alturas.push_back(ler(FISICA_CORPO_Y)); }}});
    ASSERT_EQ(alturas.size(), 3u);
    // Resting on the block's top at 1750 px, not on a strip (1740 or 1748): the sensors let it through.
    EXPECT_NEAR(alturas[2], 17400, 15);
    EXPECT_NEAR(alturas[1], alturas[2], 2);
    EXPECT_NEAR(ler(FISICA_CORPO_X), 8230, 50);
}

} // namespace
