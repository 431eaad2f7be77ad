#include "video_teste.h"

#include "motor/fisica.h"

#include <climits>
#include <cstdlib>
#include <vector>

namespace {

// Links are drawn every frame, so these tests run on the real window at a fixed 16 ms step, between
// bodies of the real physics module: a link asks it whether its bodies exist.
class Ligacoes : public JanelaTeste {
  protected:
    unsigned grade = 0, modelo = 0;
    Ligacoes() { fisicaReal = true; }
    void SetUp() override {
        JanelaTeste::SetUp();
        colocarCorpo(2, 1000, 1000);
        colocarCorpo(3, 2000, 1000);
        grade = abrirImagem("cores.png", 1, 1);
        ASSERT_NE(grade, 0u);
        modelo = video_criarAnimacao(grade);
    }
    static std::vector<unsigned> segmentos(unsigned ligacao) {
        std::vector<unsigned> lista;
        unsigned v = VIDEO_pegarLigacao(ligacao)->segmentos;
        for (unsigned i = 1; i <= engine_vetorInteiro_pegarTamanho(ENGINE_MODULO_VIDEO, v); i++)
            lista.push_back(
                static_cast<unsigned>(engine_vetorInteiro_pegarNumero(ENGINE_MODULO_VIDEO, v, i)));
        return lista;
    }
    static std::vector<unsigned> ligacoesDa(unsigned long numero) {
        std::vector<unsigned> lista;
        auto* c = static_cast<_video_camada*>(engine_vetorPonteiro_pegarPonteiro(
            ENGINE_MODULO_VIDEO, VIDEO.camadas, static_cast<unsigned>(numero) + 1));
        if (!c) return lista;
        for (unsigned i = 1; i <= engine_vetorInteiro_pegarTamanho(ENGINE_MODULO_VIDEO, c->ligacoes); i++)
            lista.push_back(
                static_cast<unsigned>(engine_vetorInteiro_pegarNumero(ENGINE_MODULO_VIDEO, c->ligacoes, i)));
        return lista;
    }
};

TEST_F(Ligacoes, LayoutOfBothFormsFollowsTheDistance) {
    struct {
        long forma;
        unsigned long valor;
        long dx, dy;
        long n, sx, sy;
        unsigned comprimento;
        long preenchimento, rotacao;
    } casos[] = {
        {1, 4, 1000, 0, 4, 250, 0, 250, 0, 2700},  // stretched to a quarter each
        {0, 30, 1000, 0, 4, 300, 0, 0, 100, 2700}, // the last one cut to what remains
        {0, 30, 899, 0, 3, 300, 0, 0, 299, 2700},
        {0, 30, 900, 0, 3, 300, 0, 0, 0, 2700}, // a whole number of segments: the last drawn whole
        {0, 30, 901, 0, 4, 300, 0, 0, 1, 2700},
        {0, 30, -1000, 0, 4, -300, 0, 0, 100, 4500}, // towards the left: turned half round
        {0, 30, 0, 1000, 4, 0, 300, 0, 100, 3600},   // straight down
        {0, 30, 0, -1000, 4, 0, -300, 0, 100, 5400}, // straight up
        // Around a whole number of segments in the other three directions: as many as to the right.
        {0, 30, -899, 0, 3, -300, 0, 0, 299, 4500},
        {0, 30, -900, 0, 3, -300, 0, 0, 0, 4500},
        {0, 30, -901, 0, 4, -300, 0, 0, 1, 4500},
        {0, 30, 0, 899, 3, 0, 300, 0, 299, 3600},
        {0, 30, 0, 900, 3, 0, 300, 0, 0, 3600},
        {0, 30, 0, 901, 4, 0, 300, 0, 1, 3600},
        {0, 30, 0, -899, 3, 0, -300, 0, 299, 5400},
        {0, 30, 0, -900, 3, 0, -300, 0, 0, 5400},
        {0, 30, 0, -901, 4, 0, -300, 0, 1, 5400},
        {1, 2, 0, 0, 2, 0, 0, 0, 0, 3600},    // same point: form 1 hangs at A
        {0, 30, 0, 0, 0, 0, 0, 0, 0, 3600},   // same point: form 0 has no segment
        {1, 0, 1000, 0, 0, 0, 0, 0, 0, 2700}, // a count of 0 draws nothing
        {0, 0, 1000, 0, 0, 0, 0, 0, 0, 2700}, // a length of 0 draws nothing
        {1, 1UL << 31, 1000, 0, VIDEO_LIGACAO_SEGMENTOS_MAXIMO, 0, 0, 0, 0, 2700},
        {0, 1, 1L << 40, 0, VIDEO_LIGACAO_SEGMENTOS_MAXIMO, 10, 0, 0, 6, 2700},
        {1, 0xFFFFFFFFUL, 1000, 0, VIDEO_LIGACAO_SEGMENTOS_MAXIMO, 0, 0, 0, 0,
         2700}, // -1 through the unsigned setter
    };
    for (auto& c : casos) {
        _video_ligacao l{};
        l.forma = c.forma;
        l.valor = c.valor;
        _video_tracado t = VIDEO_tracarLigacao(&l, c.dx, c.dy);
        EXPECT_EQ(t.n, c.n) << c.forma << " " << c.valor << " " << c.dx << " " << c.dy;
        if (t.n == 0) continue;
        EXPECT_EQ(t.sx, c.sx) << c.dx << " " << c.dy;
        EXPECT_EQ(t.sy, c.sy) << c.dx << " " << c.dy;
        EXPECT_EQ(t.comprimento, c.comprimento);
        EXPECT_EQ(t.preenchimento, c.preenchimento) << c.dx;
        EXPECT_EQ(t.rotacao, c.rotacao) << c.dx << " " << c.dy;
    }
}

// A length of -1 through the unsigned setter is one segment longer than any distance: one segment, cut at B.
TEST_F(Ligacoes, SegmentLongerThanTheDistanceGivesOneCutSegment) {
    _video_ligacao l{};
    l.forma = VIDEO_LIGACAO_COMPRIMENTO_FIXO;
    l.valor = 0xFFFFFFFFUL;
    _video_tracado t = VIDEO_tracarLigacao(&l, 1000, 0);
    EXPECT_EQ(t.n, 1);
    EXPECT_EQ(t.preenchimento, 1000);
}

TEST_F(Ligacoes, CreationTakesTheTemplateAndRefusesWhatIsMissing) {
    EXPECT_EQ(video_criarLigacao(2, 9, modelo), 0u);
    EXPECT_EQ(video_criarLigacao(9, 3, modelo), 0u);
    EXPECT_EQ(video_criarLigacao(2, 3, modelo + 50), 0u);
    unsigned l = video_criarLigacao(2, 3, modelo);
    ASSERT_NE(l, 0u);
    EXPECT_EQ(ligacoesDa(10000), std::vector<unsigned>{l});
    EXPECT_TRUE(camada(10000).empty());
    EXPECT_EQ(VIDEO_pegarImpressao(modelo)->usos, 1);
    EXPECT_EQ(video_ligacao_pegarImpressao(l), modelo);
    EXPECT_EQ(video_ligacao_pegarFormaPreenchimento(l), VIDEO_LIGACAO_QUANTIDADE_FIXA);
    EXPECT_EQ(video_ligacao_pegarValorPreenchimento(l), 1u);
    struct {
        unsigned ligacao;
        int forma;
        const char* erro;
    } casos[] = {{l + 9, 0, "Ligacao invalida"},
                 {l, 2, "Forma de preenchimento invalida"},
                 {l, -1, "Forma de preenchimento invalida"}};
    for (auto& c : casos)
        EXPECT_STREQ(video_ligacao_mudarPreenchimento(c.ligacao, c.forma, 7), c.erro);
    EXPECT_EQ(video_ligacao_pegarFormaPreenchimento(l), VIDEO_LIGACAO_QUANTIDADE_FIXA);
    EXPECT_EQ(video_ligacao_pegarValorPreenchimento(l), 1u);
    EXPECT_EQ(video_ligacao_pegarImpressao(l + 9), 0u);
    EXPECT_STREQ(video_ligacao_mudarImpressao(l + 9, modelo), "Ligacao invalida");
    EXPECT_STREQ(video_ligacao_mudarImpressao(l, modelo + 50), "Impressao invalida");
}

TEST_F(Ligacoes, SegmentListFollowsTheDistanceAndDropsWhatIsNoLongerNeeded) {
    unsigned l = video_criarLigacao(2, 3, modelo);
    ASSERT_EQ(video_ligacao_mudarPreenchimento(l, VIDEO_LIGACAO_COMPRIMENTO_FIXO, 30), nullptr);
    video_atualizar(16);
    std::vector<unsigned> antes = segmentos(l);
    ASSERT_EQ(antes.size(), 4u);
    for (unsigned s : antes) {
        EXPECT_EQ(VIDEO_pegarImpressao(s)->ligacao, l);
        EXPECT_EQ(VIDEO_pegarImpressao(s)->tipo, VIDEO_TIPO_ANIMACAO);
    }
    colocarCorpo(3, 1500, 1000);
    video_atualizar(16);
    EXPECT_EQ(segmentos(l), (std::vector<unsigned>{antes[0], antes[1]}));
    EXPECT_EQ(VIDEO_pegarImpressao(antes[2]), nullptr);
    EXPECT_EQ(VIDEO_pegarImpressao(antes[3]), nullptr);
    ASSERT_EQ(video_ligacao_mudarPreenchimento(l, VIDEO_LIGACAO_QUANTIDADE_FIXA, 5), nullptr);
    video_atualizar(16);
    EXPECT_EQ(segmentos(l).size(), 5u);
    EXPECT_TRUE(camada(10000).empty());
}

TEST_F(Ligacoes, TemplateChangeRemakesTheSegments) {
    unsigned l = video_criarLigacao(2, 3, modelo);
    video_ligacao_mudarPreenchimento(l, VIDEO_LIGACAO_QUANTIDADE_FIXA, 3);
    video_atualizar(16);
    std::vector<unsigned> antigos = segmentos(l);
    unsigned novo = video_criarAnimacao(grade);
    EXPECT_EQ(video_ligacao_mudarImpressao(l, modelo), nullptr);
    EXPECT_EQ(segmentos(l), antigos);
    EXPECT_EQ(video_ligacao_mudarImpressao(l, novo), nullptr);
    EXPECT_TRUE(segmentos(l).empty());
    EXPECT_EQ(VIDEO_pegarImpressao(modelo)->usos, 0);
    EXPECT_EQ(VIDEO_pegarImpressao(novo)->usos, 1);
    video_atualizar(16);
    EXPECT_EQ(segmentos(l).size(), 3u);
}

TEST_F(Ligacoes, DestroyedBodyStopsTheDrawingAndLeavesTheLinkInItsLayer) {
    unsigned l = video_criarLigacao(2, 3, modelo);
    video_ligacao_mudarPreenchimento(l, VIDEO_LIGACAO_QUANTIDADE_FIXA, 3);
    video_atualizar(16);
    std::vector<unsigned> antes = segmentos(l);
    ASSERT_EQ(fisica_destruirCorpo(3), nullptr);
    EXPECT_STREQ(VIDEO_desenharLigacao(VIDEO_pegarLigacao(l), 16), "Entidades da ligacao invalidas");
    video_ligacao_mudarPreenchimento(l, VIDEO_LIGACAO_QUANTIDADE_FIXA, 1);
    video_atualizar(16);
    EXPECT_EQ(segmentos(l), antes);
    EXPECT_EQ(ligacoesDa(10000), std::vector<unsigned>{l});
    EXPECT_STREQ(VIDEO_desenharLigacao(nullptr, 16), "Ligacao invalida");
}

TEST_F(Ligacoes, DestructionReleasesSegmentsTemplateAndLayer) {
    unsigned l = video_criarLigacao(2, 3, modelo);
    escrever(VIDEO_IMPRESSAO_CAMADA, modelo, 20000);
    video_ligacao_mudarPreenchimento(l, VIDEO_LIGACAO_QUANTIDADE_FIXA, 3);
    video_atualizar(16);
    std::vector<unsigned> antes = segmentos(l);
    EXPECT_EQ(video_destruirLigacao(l), nullptr);
    for (unsigned s : antes)
        EXPECT_EQ(VIDEO_pegarImpressao(s), nullptr);
    EXPECT_EQ(VIDEO_pegarLigacao(l), nullptr);
    EXPECT_FALSE(camadaExiste(10000));
    EXPECT_EQ(VIDEO_pegarImpressao(modelo)->usos, 0);
    EXPECT_EQ(video_destruirImpressao(modelo), nullptr);
    EXPECT_EQ(video_destruirLigacao(l), nullptr);
    EXPECT_EQ(video_destruirLigacao(999), nullptr);
}

TEST_F(Ligacoes, ParticleSystemSegmentsFinishFreeStandingWhenTheLinkGoes) {
    unsigned sistema = video_criarParticulas(modelo);
    unsigned l = video_criarLigacao(2, 3, sistema);
    video_ligacao_mudarPreenchimento(l, VIDEO_LIGACAO_QUANTIDADE_FIXA, 2);
    video_atualizar(16);
    std::vector<unsigned> antes = segmentos(l);
    ASSERT_EQ(antes.size(), 2u);
    EXPECT_EQ(VIDEO_pegarImpressao(modelo)->usos, 3);
    video_destruirLigacao(l);
    EXPECT_EQ(camada(10000), (std::vector<unsigned>{antes[1], antes[0]}));
    video_atualizar(16);
    EXPECT_TRUE(camada(10000).empty());
    EXPECT_EQ(VIDEO_pegarImpressao(modelo)->usos, 1);
}

TEST_F(Ligacoes, SegmentTakenAsATemplateIsDetachedWhenTheChainShortens) {
    unsigned l = video_criarLigacao(2, 3, modelo);
    video_ligacao_mudarPreenchimento(l, VIDEO_LIGACAO_QUANTIDADE_FIXA, 3);
    video_atualizar(16);
    std::vector<unsigned> antes = segmentos(l);
    unsigned sistema = video_criarParticulas(antes[2]);
    video_ligacao_mudarPreenchimento(l, VIDEO_LIGACAO_QUANTIDADE_FIXA, 1);
    video_atualizar(16);
    EXPECT_EQ(segmentos(l), std::vector<unsigned>{antes[0]});
    ASSERT_NE(VIDEO_pegarImpressao(antes[2]), nullptr);
    EXPECT_EQ(VIDEO_pegarImpressao(antes[2])->ligacao, 0u);
    EXPECT_EQ(ler(VIDEO_PARTICULAS_IMPRESSAO, sistema), static_cast<long>(antes[2]));
    EXPECT_EQ(video_destruirLigacao(l), nullptr);
}

TEST_F(Ligacoes, MissingTemplateStopsTheDrawingWithItsText) {
    unsigned l = video_criarLigacao(2, 3, modelo);
    video_atualizar(16);
    free(VIDEO_pegarImpressao(modelo)->registro);
    engine_vetorPersistente_removerPosicao(ENGINE_MODULO_VIDEO, VIDEO.impressoes, modelo);
    EXPECT_STREQ(VIDEO_desenharLigacao(VIDEO_pegarLigacao(l), 16), "Impressao base de ligacao invalida");
    video_atualizar(16);
    EXPECT_EQ(segmentos(l).size(), 1u);
    EXPECT_EQ(video_destruirLigacao(l), nullptr);
}

// A particle-system segment cut by the chain is born only up to the cut: of a segment 60 pixels tall,
// the last one, cut at 10, has its births only in the part nearest A.
TEST_F(Ligacoes, CutParticleSegmentIsBornOnlyUpToTheCut) {
    unsigned sistema = video_criarParticulas(modelo);
    escrever(VIDEO_PARTICULAS_TIPO, sistema, 1);
    escrever(VIDEO_IMPRESSAO_LARGURA, sistema, 100);
    escrever(VIDEO_IMPRESSAO_ALTURA, sistema, 600);
    escrever(VIDEO_PARTICULAS_FREQUENCIA, sistema, 62500 * 60);
    unsigned l = video_criarLigacao(2, 3, sistema);
    video_ligacao_mudarPreenchimento(l, VIDEO_LIGACAO_COMPRIMENTO_FIXO, 30);
    video_atualizar(16);
    std::vector<unsigned> lista = segmentos(l);
    ASSERT_EQ(lista.size(), 4u);
    long inteira = ler(VIDEO_PARTICULAS_NUMERO_PARTICULAS, lista[0]);
    long cortada = ler(VIDEO_PARTICULAS_NUMERO_PARTICULAS, lista[3]);
    EXPECT_EQ(inteira, 60);
    EXPECT_GT(cortada, 20);
    EXPECT_LT(cortada, 55);
}

// Pixels: a fixed-length chain of the red and green picture between two bodies that move apart.
TEST_F(Ligacoes, ChainIsDrawnFromBodyToBodyAndGrowsAsTheyMoveApart) {
    // The picture is 64 x 32 pixels; segments of 32 pixels, laid to the right from A at (100, 100).
    unsigned l = video_criarLigacao(2, 3, modelo);
    video_ligacao_mudarPreenchimento(l, VIDEO_LIGACAO_COMPRIMENTO_FIXO, 32);
    colocarCorpo(3, 2280, 1000);
    video_atualizar(16);
    EXPECT_EQ(segmentos(l).size(), 4u);
    sf::Image imagem = tela();
    guardar(imagem, "ligacao-1");
    int antes = 0;
    for (unsigned x = 0; x < 640; x++)
        for (unsigned y = 0; y < 360; y++)
            antes += imagem.getPixel(x, y) != sf::Color::Black;
    EXPECT_GT(antes, 0);
    // 128 pixels is a whole number of segments: the last one is drawn whole, up to B.
    EXPECT_NE(imagem.getPixel(226, 80), sf::Color::Black);
    // Nothing of the chain lies left of A or beyond B along the line.
    for (unsigned y = 0; y < 360; y++) {
        EXPECT_EQ(imagem.getPixel(95, y), sf::Color::Black) << y;
        EXPECT_EQ(imagem.getPixel(235, y), sf::Color::Black) << y;
    }
    colocarCorpo(2, 1000, 1500);
    colocarCorpo(3, 3000, 1500);
    video_atualizar(16);
    EXPECT_EQ(segmentos(l).size(), 7u);
    imagem = tela();
    guardar(imagem, "ligacao-2");
    int depois = 0;
    for (unsigned x = 0; x < 640; x++)
        for (unsigned y = 0; y < 360; y++)
            depois += imagem.getPixel(x, y) != sf::Color::Black;
    EXPECT_GT(depois, antes);
    for (unsigned y = 0; y < 360; y++)
        EXPECT_EQ(imagem.getPixel(305, y), sf::Color::Black) << y;
}

// Pixels: towards the left and upwards over exactly four segments, the chain stops at B, as it does to
// the right; a count rounded the wrong way drew a fifth segment past it.
TEST_F(Ligacoes, ReversedChainEndsAtB) {
    unsigned l = video_criarLigacao(2, 3, modelo);
    video_ligacao_mudarPreenchimento(l, VIDEO_LIGACAO_COMPRIMENTO_FIXO, 32);
    struct {
        const char* nome;
        long xa, ya, xb, yb; // tenths of a pixel
    } casos[] = {
        {"ligacao-esquerda", 3000, 1000, 1720, 1000},
        {"ligacao-acima", 3000, 3000, 3000, 1720},
    };
    for (auto& c : casos) {
        colocarCorpo(2, c.xa, c.ya);
        colocarCorpo(3, c.xb, c.yb);
        video_atualizar(16);
        EXPECT_EQ(segmentos(l).size(), 4u) << c.nome;
        sf::Image imagem = tela();
        bool horizontal = c.ya == c.yb;
        // Drawn up to B (172 px), and nothing beyond it along the line, where a fifth segment would lie.
        unsigned ate = 0, alem = 0;
        for (unsigned k = 0; k < 360; k++) {
            ate += (horizontal ? imagem.getPixel(176, k) : imagem.getPixel(k, 176)) != sf::Color::Black;
            alem += (horizontal ? imagem.getPixel(165, k) : imagem.getPixel(k, 165)) != sf::Color::Black;
        }
        EXPECT_GT(ate, 0u) << c.nome;
        EXPECT_EQ(alem, 0u) << c.nome;
        if (HasFailure()) guardar(imagem, c.nome);
    }
}

} // namespace
