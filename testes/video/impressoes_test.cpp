/*
 * Tests the lifecycle of animation impressions in the video module: their creation defaults,
 * reading and writing properties by handle, colour text, layer membership and order, the guard on
 * templates, copying, handle reuse, timed configurations and undecodable pictures. Each test gets
 * a fresh fixture that opens grade.png, cut 10 by 2, before it runs. Writes go through escrever,
 * which returns null on success and an error text otherwise. Reads go through ler, which gives 0
 * for an unknown handle.
 */
#include "video_teste.h"

#include <cstdlib>
#include <cstring>
#include <string>

namespace {

class Impressoes : public VideoTeste {
  protected:
    // Texture handle opened in SetUp; it stays 0 only if opening failed, which stops the test
    // there.
    unsigned grade = 0;
    void SetUp() override {
        VideoTeste::SetUp();
        grade = abrirImagem("grade.png", 10, 2);
        ASSERT_NE(grade, 0u);
    }
    std::string cor(unsigned h) {
        // For the colour property, ler returns a heap text passed as a long, and the caller owns
        // it. It is copied, then freed. A null becomes "(nulo)", so a missing text fails the
        // comparison instead of crashing it.
        char* texto = reinterpret_cast<char*>(ler(VIDEO_IMPRESSAO_COR, h));
        std::string lido = texto ? texto : "(nulo)";
        free(texto);
        return lido;
    }
};

TEST_F(Impressoes, NewAnimationIsOneFrameLargeWithTheSharedDefaults) {
    // A frame is 320 units wide and tall, and the drawing tests show X 1000 landing at pixel 100.
    // Colour channels default to 1000, the top of their range. The impression goes into layer
    // 10000 alone.
    unsigned h = video_criarAnimacao(grade);
    ASSERT_NE(h, 0u);
    struct {
        unsigned propriedade;
        long valor;
    } esperados[] = {{VIDEO_ANIMACAO_TEXTURA, static_cast<long>(grade)},
                     {VIDEO_ANIMACAO_QUADRO_X, 0},
                     {VIDEO_ANIMACAO_QUADRO_Y, 0},
                     {VIDEO_IMPRESSAO_ENTIDADE, 0},
                     {VIDEO_IMPRESSAO_CAMADA, 10000},
                     {VIDEO_IMPRESSAO_X, 0},
                     {VIDEO_IMPRESSAO_Y, 0},
                     {VIDEO_IMPRESSAO_LARGURA, 320},
                     {VIDEO_IMPRESSAO_ALTURA, 320},
                     {VIDEO_IMPRESSAO_ROTACAO, 0},
                     {VIDEO_IMPRESSAO_VERMELHO, 1000},
                     {VIDEO_IMPRESSAO_VERDE, 1000},
                     {VIDEO_IMPRESSAO_AZUL, 1000},
                     {VIDEO_IMPRESSAO_TRANSPARENCIA, 0}};
    for (auto& e : esperados)
        EXPECT_EQ(ler(e.propriedade, h), e.valor) << "property " << e.propriedade;
    EXPECT_EQ(camada(10000), std::vector<unsigned>{h});
    // grade + 1 was never opened as a texture, so creation refuses it with handle 0.
    EXPECT_EQ(video_criarAnimacao(grade + 1), 0u);
}

TEST_F(Impressoes, PropertiesStoreTheirValuesAndRejectUnknownHandlesWithTheirText) {
    unsigned h = video_criarAnimacao(grade);
    unsigned outra = abrirImagem("cores.png", 2, 1);
    struct {
        unsigned propriedade;
        long valor;
        const char* erroSemImpressao;
    } casos[] = {
        {VIDEO_ANIMACAO_TEXTURA, static_cast<long>(outra), "Animacao invalida"},
        {VIDEO_ANIMACAO_QUADRO_X, 7, "Animacao invalida"},
        {VIDEO_ANIMACAO_QUADRO_Y, -2, "Animacao invalida"},
        {VIDEO_IMPRESSAO_ENTIDADE, 5, "Impressao invalida"},
        {VIDEO_IMPRESSAO_CAMADA, 12000, "Impressao invalida"},
        {VIDEO_IMPRESSAO_X, -1234, "Impressao invalida"},
        {VIDEO_IMPRESSAO_Y, 5678, "Impressao invalida"},
        {VIDEO_IMPRESSAO_LARGURA, -320, "Impressao invalida"},
        {VIDEO_IMPRESSAO_ALTURA, 99, "Impressao invalida"},
        {VIDEO_IMPRESSAO_ROTACAO, 3600, "Impressao invalida"},
        {VIDEO_IMPRESSAO_VERMELHO, 1, "Impressao invalida"},
        {VIDEO_IMPRESSAO_VERDE, 2000, "Impressao invalida"},
        {VIDEO_IMPRESSAO_AZUL, -5, "Impressao invalida"},
        {VIDEO_IMPRESSAO_TRANSPARENCIA, 500, "Impressao invalida"},
    };
    // No impression with this handle exists, since only h was created before it.
    const unsigned desconhecida = h + 100;
    for (auto& c : casos) {
        EXPECT_EQ(escrever(c.propriedade, h, c.valor), nullptr) << "property " << c.propriedade;
        EXPECT_EQ(ler(c.propriedade, h), c.valor) << "property " << c.propriedade;
        const char* erro = escrever(c.propriedade, desconhecida, c.valor);
        EXPECT_STREQ(erro, c.erroSemImpressao) << "property " << c.propriedade;
        // A failed write must not create the object: reading the same handle still gives 0.
        EXPECT_EQ(ler(c.propriedade, desconhecida), 0) << "property " << c.propriedade;
    }
    // Text properties take a pointer cast to long.
    EXPECT_STREQ(escrever(VIDEO_IMPRESSAO_COR, desconhecida, reinterpret_cast<long>("FFFFFF")),
                 "Impressao invalida");
    EXPECT_EQ(ler(VIDEO_IMPRESSAO_COR, desconhecida), 0);
    EXPECT_STREQ(escrever(VIDEO_IMPRESSAO_DESTRUIR, desconhecida, 0), "Impressao invalida");
    // Properties of another kind answer as for an unknown object of that kind.
    EXPECT_STREQ(escrever(VIDEO_ESCRITURA_TAMANHO, h, 12), "Escritura invalida");
    EXPECT_STREQ(escrever(VIDEO_PARTICULAS_FREQUENCIA, h, 12), "Sistema de particulas invalido");
    // Reading a property of another kind on a live impression handle also gives 0.
    EXPECT_EQ(ler(VIDEO_ESCRITURA_TAMANHO, h), 0);
}

TEST_F(Impressoes, TextureChangeChecksTheTextureFirstAndKeepsTheOldOne) {
    unsigned h = video_criarAnimacao(grade);
    // The texture is checked before the animation handle, so when both are bad the texture error
    // is the one reported.
    EXPECT_STREQ(VIDEO_animacao_mudarTextura(h, grade + 50), "Textura invalida");
    EXPECT_STREQ(VIDEO_animacao_mudarTextura(h + 50, grade + 50), "Textura invalida");
    EXPECT_STREQ(VIDEO_animacao_mudarTextura(h + 50, grade), "Animacao invalida");
    // Neither refused change touches the texture the animation already had.
    EXPECT_EQ(ler(VIDEO_ANIMACAO_TEXTURA, h), static_cast<long>(grade));
}

// Each pair of hex digits, 0 to 255, is scaled to 0 to 1000 and truncated. For example 80 is 128 ×
// 1000 / 255 = 501.96, giving 501, and 0B is 11000 / 255 = 43.1, giving 43. A short text still
// sets the channels whose pairs are complete, so "F0" sets red to 941, while the other channels
// keep 1000 and the error names the length reached.
TEST_F(Impressoes, ColourTextSetsChannelsInOrderAndReportsShortTexts) {
    struct {
        const char* texto;
        const char* erro;
        long vermelho, verde, azul;
    } casos[] = {
        {"0a0B0C", nullptr, 0, 43, 47}, // lower-case digits read as 0
        {"FF8000", nullptr, 1000, 501, 0},
        {"FF800012", nullptr, 1000, 501, 0}, // beyond the sixth character is ignored
        {"F0", "Texto usado como cor com menos de 4 caracteres", 941, 1000, 1000},
        {"8040F", "Texto usado como cor com menos de 6 caracteres", 501, 250, 1000},
        {"F", "Texto usado como cor com menos de 2 caracteres", 1000, 1000, 1000},
        {"", "Texto usado como cor com menos de 2 caracteres", 1000, 1000, 1000},
    };
    for (auto& c : casos) {
        unsigned h = video_criarAnimacao(grade);
        EXPECT_STREQ(escrever(VIDEO_IMPRESSAO_COR, h, reinterpret_cast<long>(c.texto)), c.erro) << c.texto;
        EXPECT_EQ(ler(VIDEO_IMPRESSAO_VERMELHO, h), c.vermelho) << c.texto;
        EXPECT_EQ(ler(VIDEO_IMPRESSAO_VERDE, h), c.verde) << c.texto;
        EXPECT_EQ(ler(VIDEO_IMPRESSAO_AZUL, h), c.azul) << c.texto;
    }
}

// Reading scales back with truncation. Blue 502 × 255 / 1000 = 128.01 gives 80, and red 1000 gives
// FF.
TEST_F(Impressoes, ColourReadsBackAsSixUpperCaseDigits) {
    unsigned h = video_criarAnimacao(grade);
    EXPECT_EQ(cor(h), "FFFFFF");
    escrever(VIDEO_IMPRESSAO_VERMELHO, h, 1000);
    escrever(VIDEO_IMPRESSAO_VERDE, h, 0);
    escrever(VIDEO_IMPRESSAO_AZUL, h, 502);
    EXPECT_EQ(cor(h), "FF0080");
    escrever(VIDEO_IMPRESSAO_VERMELHO, h, 60); // 15: one digit in the pair
    EXPECT_EQ(cor(h), "0F0080");
}

TEST_F(Impressoes, LayerDisappearsWithItsLastImpressionAndComesBack) {
    unsigned a = video_criarAnimacao(grade);
    unsigned b = video_criarAnimacao(grade);
    // Moving to another layer takes the impression out of its old layer's list.
    EXPECT_EQ(escrever(VIDEO_IMPRESSAO_CAMADA, a, 14000), nullptr);
    EXPECT_EQ(camada(14000), std::vector<unsigned>{a});
    EXPECT_EQ(camada(10000), std::vector<unsigned>{b});

    EXPECT_EQ(video_destruirImpressao(a), nullptr);
    // A layer whose last impression is destroyed no longer exists.
    EXPECT_FALSE(camadaExiste(14000));
    EXPECT_EQ(escrever(VIDEO_IMPRESSAO_CAMADA, b, 14000), nullptr);
    // Moving b away empties layer 10000, so that layer goes as well.
    EXPECT_FALSE(camadaExiste(10000));
    EXPECT_EQ(camada(14000), std::vector<unsigned>{b});

    unsigned c = video_criarAnimacao(grade);
    // A new impression recreates the default layer.
    EXPECT_EQ(camada(10000), std::vector<unsigned>{c});
}

TEST_F(Impressoes, MovingToTheSameLayerPutsTheImpressionOnTop) {
    unsigned a = video_criarAnimacao(grade);
    unsigned b = video_criarAnimacao(grade);
    EXPECT_EQ(camada(10000), (std::vector<unsigned>{a, b}));
    // Writing the layer it is already in puts a at the end of the list, which is the top.
    escrever(VIDEO_IMPRESSAO_CAMADA, a, 10000);
    EXPECT_EQ(camada(10000), (std::vector<unsigned>{b, a}));
}

TEST_F(Impressoes, LayerNumbersOutsideTheUsableRangeAreRefused) {
    unsigned a = video_criarAnimacao(grade);
    // Accepted layer numbers run from 0 to 65535. Negative numbers and numbers above that range,
    // up to values past 32 bits, are refused.
    for (long numero : {-1L, -2L, 65536L, 4000000000L}) {
        EXPECT_STREQ(VIDEO_impressao_mudarCamada(a, numero), "Camada invalida") << numero;
        EXPECT_EQ(ler(VIDEO_IMPRESSAO_CAMADA, a), 10000) << numero;
    }
    // The layers vector holds layer n at index n + 1, so a size of 10001 means the refused numbers
    // never grew it.
    EXPECT_EQ(engine_vetorPonteiro_pegarTamanho(ENGINE_MODULO_VIDEO, VIDEO.camadas), 10001u);
    EXPECT_EQ(camada(10000), std::vector<unsigned>{a});
}

TEST_F(Impressoes, TemplateCannotBeDestroyed) {
    unsigned a = video_criarAnimacao(grade);
    // usos is set by hand, as a link or particle system would set it, to mark the impression as a
    // template.
    VIDEO_pegarImpressao(a)->usos = 1;
    const char* proibido = "Proibido destruir impressoes usadas em ligacoes ou particulas";
    EXPECT_STREQ(video_destruirImpressao(a), proibido);
    EXPECT_STREQ(escrever(VIDEO_IMPRESSAO_DESTRUIR, a, 0), proibido);
    EXPECT_NE(VIDEO_pegarImpressao(a), nullptr);
    VIDEO_pegarImpressao(a)->usos = 0;
    // Once usos is 0, the DESTRUIR property destroys the impression just as
    // video_destruirImpressao does.
    EXPECT_EQ(escrever(VIDEO_IMPRESSAO_DESTRUIR, a, 0), nullptr);
    EXPECT_EQ(VIDEO_pegarImpressao(a), nullptr);
    EXPECT_STREQ(video_destruirImpressao(a), "Impressao invalida");
}

TEST_F(Impressoes, CopyKeepsItsLayerNumberButIsInNoLayerList) {
    unsigned a = video_criarAnimacao(grade);
    escrever(VIDEO_IMPRESSAO_CAMADA, a, 15000);
    escrever(VIDEO_ANIMACAO_QUADRO_X, a, 4);
    escrever(VIDEO_ANIMACAO_QUADRO_Y, a, 1);
    escrever(VIDEO_IMPRESSAO_X, a, 70);
    escrever(VIDEO_IMPRESSAO_COR, a, reinterpret_cast<long>("102030"));
    // The source is marked as in use, so the copy can be checked to start unused.
    VIDEO_pegarImpressao(a)->usos = 2;

    unsigned copia = video_copiarImpressao(a);
    ASSERT_NE(copia, 0u);
    EXPECT_EQ(ler(VIDEO_IMPRESSAO_CAMADA, copia), 15000);
    EXPECT_EQ(camada(15000), std::vector<unsigned>{a});
    // The copy is compared with its source property by property, using raw property numbers.
    for (unsigned p : {1u, 2u, 3u, 28u, 30u, 31u, 34u, 35u, 36u})
        EXPECT_EQ(ler(p, copia), ler(p, a)) << "property " << p;
    EXPECT_EQ(VIDEO_pegarImpressao(copia)->usos, 0);
    // The copy's position field holds its own handle, not the source's.
    EXPECT_EQ(VIDEO_pegarImpressao(copia)->posicao, copia);
    // The copy has its own kind record.
    escrever(VIDEO_ANIMACAO_QUADRO_X, copia, 9);
    EXPECT_EQ(ler(VIDEO_ANIMACAO_QUADRO_X, a), 4);

    // Destroying the copy leaves the source's layer alone.
    EXPECT_EQ(video_destruirImpressao(copia), nullptr);
    EXPECT_EQ(camada(15000), std::vector<unsigned>{a});
    // A destroyed handle cannot be copied, so the result is 0.
    EXPECT_EQ(video_copiarImpressao(copia), 0u);
}

TEST_F(Impressoes, DestroyedHandleIsReusedByTheNextImpression) {
    unsigned a = video_criarAnimacao(grade);
    unsigned b = video_criarAnimacao(grade);
    EXPECT_EQ(video_destruirImpressao(a), nullptr);
    unsigned c = video_criarAnimacao(grade);
    // The freed slot is handed out again. The new impression goes on top of the layer and starts
    // from the creation defaults, not from what a left behind.
    EXPECT_EQ(c, a);
    EXPECT_EQ(camada(10000), (std::vector<unsigned>{b, c}));
    EXPECT_EQ(ler(VIDEO_IMPRESSAO_X, c), 0);
}

TEST_F(Impressoes, ConfigurationFunctionsTargetModelOne) {
    unsigned h = video_criarAnimacao(grade);
    unsigned config = video_configurarImpressao();
    ASSERT_NE(config, 0u);
    // The configuration moves X to 1000 and the colour to 00FF00 over a time of 100.
    EXPECT_EQ(video_configuracao_impressao_passarTempo(config, 100), nullptr);
    EXPECT_EQ(video_configuracao_impressao_mudarX(config, 1000), nullptr);
    EXPECT_EQ(video_configuracao_impressao_mudarCor(config, const_cast<char*>("00FF00")), nullptr);
    // Applying it to an unknown impression returns 0 instead of a handle.
    EXPECT_EQ(video_aplicarConfiguracaoImpressao(config, h + 10), 0u);
    unsigned aplicada = video_aplicarConfiguracaoImpressao(config, h);
    ASSERT_NE(aplicada, 0u);
    engine_config_configurar(ENGINE_MODULO_VIDEO, VIDEO_MODELO_IMPRESSAO, 50, 50);
    // Midway through, X has moved about half the way. At the end, X and the colour are at their
    // targets.
    EXPECT_NEAR(ler(VIDEO_IMPRESSAO_X, h), 500, 10);
    engine_config_configurar(ENGINE_MODULO_VIDEO, VIDEO_MODELO_IMPRESSAO, 100, 50);
    EXPECT_EQ(ler(VIDEO_IMPRESSAO_X, h), 1000);
    EXPECT_EQ(ler(VIDEO_IMPRESSAO_VERMELHO, h), 0);
    EXPECT_EQ(ler(VIDEO_IMPRESSAO_VERDE, h), 1000);
    EXPECT_EQ(video_cancelarConfiguracaoImpressao(aplicada), nullptr);
}

TEST_F(Impressoes, UndecodablePictureGivesAnEmptyTexture) {
    unsigned t = abrirImagem("quebrada.png", 2, 2);
    ASSERT_NE(t, 0u);
    // A picture that cannot be decoded still gives a texture handle, but its image is 0 by 0. That
    // makes the default frame size 0, and no GPU upload is made.
    EXPECT_EQ(VIDEO_pegarTextura(t)->imagem->getSize(), sf::Vector2u(0, 0));
    unsigned h = video_criarAnimacao(t);
    EXPECT_EQ(ler(VIDEO_IMPRESSAO_LARGURA, h), 0);
    EXPECT_EQ(ler(VIDEO_IMPRESSAO_ALTURA, h), 0);
    EXPECT_EQ(VIDEO_textura_pegarGPU(VIDEO_pegarTextura(t)), nullptr);
}

} // namespace
