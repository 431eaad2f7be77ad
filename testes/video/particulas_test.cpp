/*
 * Exercises the video module's particle systems through their properties and, where those can't
 * reach, through the system's internal record. Each test builds systems on the fixture's animation
 * template, writes properties with escrever, advances the module with video_atualizar in fixed
 * steps, then reads the live count or copies of the particles themselves. Births draw on the
 * random generator, so the fixture seeds it the same way before every test, which keeps the exact
 * counts and bounds repeatable. Several tests destroy systems and particles in a set order,
 * because a destroyed system keeps drawing until its last particle is gone.
 */
#include "video_teste.h"

#include "falhas/alocacao.h"
#include "motor/dados.h"

#include <climits>
#include <cmath>
#include <vector>

namespace {

// Systems are drawn every frame, so these tests run on the real window at a fixed 16 ms step.
class Particulas : public JanelaTeste {
  protected:
    // grade is the opened picture and modelo the animation template handed to
    // video_criarParticulas; modelo's usos count is how the tests see which systems and particles
    // still hold it.
    unsigned grade = 0, modelo = 0;
    void SetUp() override {
        JanelaTeste::SetUp();
        // A fixed seed before each test makes the random places, velocities and counts the same on
        // every run.
        dados_gerador_semear(7);
        // With a 1 x 1 grid the whole picture, red on its left half and green on its right, is one
        // frame; the pixel tests at the end check both halves of a single particle.
        grade = abrirImagem("cores.png", 1, 1);
        ASSERT_NE(grade, 0u);
        modelo = video_criarAnimacao(grade);
        ASSERT_NE(modelo, 0u);
    }
    // A configuration that destroys each particle in the frame after its birth, so that the live count
    // right after a frame is the number born in it.
    unsigned efemera() {
        unsigned config = video_configurarImpressao();
        // Destroying is the only step in this configuration; nascimentos relies on that, so the
        // count read right after a frame holds only that frame's births.
        video_configuracao_impressao_destruirImpressao(config);
        return config;
    }
    static _video_particulas* sistema(unsigned h) {
        // Reaches the internal record through registro without checking the kind, so h must be a
        // live particle system; tests use it for fields with no property, such as the
        // configuration vector, the previous emitter placement and the finishing flag.
        return static_cast<_video_particulas*>(VIDEO_pegarImpressao(h)->registro);
    }
    static std::vector<_video_particula> vivas(unsigned h) {
        std::vector<_video_particula> lista;
        // Positions in the engine's pointer vector run from 1 up to its size, hence the inclusive
        // loop; each particle is copied, so a list taken before a frame or a destroy does not
        // follow later changes.
        unsigned v = sistema(h)->particulas;
        for (unsigned i = 1; i <= engine_vetorPonteiro_pegarTamanho(ENGINE_MODULO_VIDEO, v); i++)
            lista.push_back(*static_cast<_video_particula*>(
                engine_vetorPonteiro_pegarPonteiro(ENGINE_MODULO_VIDEO, v, i)));
        return lista;
    }
    // Births of each of `quadros` frames of 16 ms.
    std::vector<long> nascimentos(unsigned h, int quadros) {
        // The rate must already be written; the ephemeral configuration added here makes every
        // later particle of h die one frame after its birth.
        escrever(VIDEO_PARTICULAS_ADICIONAR_CONFIGURACAO, h, efemera());
        std::vector<long> porQuadro;
        for (int i = 0; i < quadros; i++) {
            video_atualizar(16);
            porQuadro.push_back(ler(VIDEO_PARTICULAS_NUMERO_PARTICULAS, h));
        }
        return porQuadro;
    }
    // One particle born in the first frame (rate 62500 gives exactly one per 16 ms), then no more.
    unsigned umaParticula(unsigned h) {
        // 62500 thousandths per second is 62.5 per second, and 62.5 x 16 / 1000 = 1.0, so the
        // first frame has exactly one birth; the rate goes back to 0 at once so no later frame
        // adds more.
        escrever(VIDEO_PARTICULAS_FREQUENCIA, h, 62500);
        video_atualizar(16);
        escrever(VIDEO_PARTICULAS_FREQUENCIA, h, 0);
        // Callers assert this count is 1 before they take vivas(h)[0].
        return ler(VIDEO_PARTICULAS_NUMERO_PARTICULAS, h);
    }
};

TEST_F(Particulas, NewSystemTakesItsTemplateOutOfItsLayerWithTheDefaults) {
    unsigned h = video_criarParticulas(modelo);
    ASSERT_NE(h, 0u);
    // The template was made in SetUp, yet layer 10000 lists only the system: an impression used as
    // a template leaves its layer.
    EXPECT_EQ(camada(10000), std::vector<unsigned>{h});
    EXPECT_EQ(VIDEO_pegarImpressao(modelo)->usos, 1);
    struct {
        unsigned propriedade;
        long valor;
    } esperados[] = {{VIDEO_PARTICULAS_IMPRESSAO, static_cast<long>(modelo)},
                     {VIDEO_PARTICULAS_TIPO, 0},
                     {VIDEO_PARTICULAS_CENTRALIDADE, 0},
                     {VIDEO_PARTICULAS_FREQUENCIA, 0},
                     {VIDEO_PARTICULAS_CONSTANCIA, 1000},
                     {VIDEO_PARTICULAS_NUMERO_PARTICULAS, 0},
                     {VIDEO_IMPRESSAO_LARGURA, 0},
                     {VIDEO_IMPRESSAO_ALTURA, 0}};
    // Defaults are type 0, centrality 0, rate 0, constancy 1000 and a zero-sized area, so a new
    // system emits nothing until its rate is written.
    for (auto& e : esperados)
        EXPECT_EQ(ler(e.propriedade, h), e.valor) << "property " << e.propriedade;
    // h + 100 was never created, so there is no template and creation answers 0.
    EXPECT_EQ(video_criarParticulas(h + 100), 0u);
    // While usos is above zero the template can't be destroyed; the refusal text is the one shared
    // with bindings.
    EXPECT_STREQ(video_destruirImpressao(modelo),
                 "Proibido destruir impressoes usadas em ligacoes ou particulas");
}

TEST_F(Particulas, SettersOnAnotherKindOrUnknownHandleAreRefusedAndChangeNothing) {
    unsigned h = video_criarParticulas(modelo);
    unsigned outra = video_criarAnimacao(grade);
    // The loop relies on the particle property numbers from IMPRESSAO to CONSTANCIA being
    // consecutive.
    for (unsigned p = VIDEO_PARTICULAS_IMPRESSAO; p <= VIDEO_PARTICULAS_CONSTANCIA; p++) {
        EXPECT_STREQ(escrever(p, outra, static_cast<long>(modelo)), "Sistema de particulas invalido") << p;
        EXPECT_STREQ(escrever(p, h + 100, 1), "Sistema de particulas invalido") << p;
        // A refused write leaves nothing behind: a particle property read from an animation
        // answers 0.
        EXPECT_EQ(ler(p, outra), 0) << p;
    }
    // The refused writes that handed the animation modelo left its own texture untouched.
    EXPECT_EQ(ler(VIDEO_ANIMACAO_TEXTURA, outra), static_cast<long>(grade));
    // The particle count takes a write without an error, yet it only reflects live particles and
    // stays 0.
    EXPECT_EQ(escrever(VIDEO_PARTICULAS_NUMERO_PARTICULAS, h, 5), nullptr);
    EXPECT_EQ(ler(VIDEO_PARTICULAS_NUMERO_PARTICULAS, h), 0);
    EXPECT_STREQ(escrever(VIDEO_PARTICULAS_IMPRESSAO, h, h + 100), "Impressao invalida");
    // A system can't be its own template; the refusal uses the same text as for an unknown handle.
    EXPECT_STREQ(escrever(VIDEO_PARTICULAS_IMPRESSAO, h, h), "Impressao invalida");
    EXPECT_EQ(ler(VIDEO_PARTICULAS_IMPRESSAO, h), static_cast<long>(modelo));
}

TEST_F(Particulas, TemplateChangeMovesTheUse) {
    unsigned h = video_criarParticulas(modelo);
    unsigned novo = video_criarAnimacao(grade);
    // Swapping the template moves the single use from modelo to novo and takes novo out of its
    // layer, so only the system stays in layer 10000.
    EXPECT_EQ(escrever(VIDEO_PARTICULAS_IMPRESSAO, h, novo), nullptr);
    EXPECT_EQ(VIDEO_pegarImpressao(modelo)->usos, 0);
    EXPECT_EQ(VIDEO_pegarImpressao(novo)->usos, 1);
    EXPECT_EQ(camada(10000), std::vector<unsigned>{h});
    // With no use left, modelo can be destroyed.
    EXPECT_EQ(video_destruirImpressao(modelo), nullptr);
}

TEST_F(Particulas, ConfigurationListAddsRemovesTheLastOccurrenceAndEmpties) {
    unsigned h = video_criarParticulas(modelo);
    for (long c : {5, 6, 5})
        EXPECT_EQ(escrever(VIDEO_PARTICULAS_ADICIONAR_CONFIGURACAO, h, c), nullptr);
    // ADICIONAR_CONFIGURACAO only takes writes and reads as 0.
    EXPECT_EQ(ler(VIDEO_PARTICULAS_ADICIONAR_CONFIGURACAO, h), 0);
    // Removal takes the last occurrence, so the list goes from 5, 6, 5 to 5, 6 and the first 5
    // keeps position 1; duplicates are kept until then.
    EXPECT_EQ(escrever(VIDEO_PARTICULAS_REMOVER_CONFIGURACAO, h, 5), nullptr);
    unsigned lista = sistema(h)->configuracoes;
    ASSERT_EQ(engine_vetorInteiro_pegarTamanho(ENGINE_MODULO_VIDEO, lista), 2u);
    EXPECT_EQ(engine_vetorInteiro_pegarNumero(ENGINE_MODULO_VIDEO, lista, 1), 5);
    EXPECT_EQ(engine_vetorInteiro_pegarNumero(ENGINE_MODULO_VIDEO, lista, 2), 6);
    // Removing a number that isn't listed is an error and changes nothing.
    EXPECT_STREQ(escrever(VIDEO_PARTICULAS_REMOVER_CONFIGURACAO, h, 9),
                 "Configuracao nao encontrada no sistema de particulas");
    // Clearing keeps the same vector id, only emptied, so lista can still be read.
    EXPECT_EQ(escrever(VIDEO_PARTICULAS_LIMPAR_CONFIGURACOES, h, 0), nullptr);
    EXPECT_EQ(engine_vetorInteiro_pegarTamanho(ENGINE_MODULO_VIDEO, lista), 0u);
}

TEST_F(Particulas, EmissionRateIsExactOverTimeAtSixteenMillisecondFrames) {
    struct {
        long frequencia;
        int quadros;
        long total;
        long maximoPorQuadro;
    } casos[] = {
        {1000, 260, 4, 1}, {60000, 501, 480, 1}, {62500, 10, 10, 1}, {0, 10, 0, 0}, {-5000, 10, 0, 0}};
    for (auto& c : casos) {
        unsigned h = video_criarParticulas(modelo);
        escrever(VIDEO_PARTICULAS_FREQUENCIA, h, c.frequencia);
        std::vector<long> porQuadro = nascimentos(h, c.quadros);
        long total = 0, maximo = 0;
        for (long n : porQuadro) {
            total += n;
            maximo = std::max(maximo, n);
        }
        EXPECT_EQ(total, c.total) << "rate " << c.frequencia;
        EXPECT_EQ(maximo, c.maximoPorQuadro) << "rate " << c.frequencia;
        // Each case gets a fresh system; the destroyed one only finishes its short-lived
        // particles.
        video_destruirImpressao(h);
    }
}

TEST_F(Particulas, OneParticlePerSecondComesEverySixtyTwoOrSixtyThreeFrames) {
    unsigned h = video_criarParticulas(modelo);
    // At 1000 thousandths per second one particle is due every 1000 ms, 62.5 frames of 16 ms, so
    // the carried fraction makes gaps alternate between 62 and 63 frames; 400 frames are 6.4 s,
    // enough for six births.
    escrever(VIDEO_PARTICULAS_FREQUENCIA, h, 1000);
    std::vector<long> porQuadro = nascimentos(h, 400);
    std::vector<int> quadros;
    for (int i = 0; i < 400; i++)
        if (porQuadro[i] > 0) quadros.push_back(i);
    ASSERT_GE(quadros.size(), 6u);
    for (size_t i = 1; i < quadros.size(); i++)
        EXPECT_TRUE(quadros[i] - quadros[i - 1] == 62 || quadros[i] - quadros[i - 1] == 63)
            << quadros[i] - quadros[i - 1];
}

// Constancy sets how far each frame's count may stray: at 1000 every frame has exactly 3; at 500
// counts run from 1 to 3 with mean 2; at 0 they run from 0 to 5 around 2.5, and a negative value
// acts as 0. The mean is over 200 frames, within 0.35.
TEST_F(Particulas, ConstancyWidensTheCountAroundItsMean) {
    // 187500 thousandths per second make exactly three per 16 ms frame.
    struct {
        long constancia;
        long minimo, maximo;
        double media;
    } casos[] = {{1000, 3, 3, 3.0}, {500, 1, 3, 2.0}, {0, 0, 5, 2.5}, {-20, 0, 5, 2.5}};
    for (auto& c : casos) {
        unsigned h = video_criarParticulas(modelo);
        escrever(VIDEO_PARTICULAS_FREQUENCIA, h, 187500);
        escrever(VIDEO_PARTICULAS_CONSTANCIA, h, c.constancia);
        std::vector<long> porQuadro = nascimentos(h, 200);
        // menor starts above any count and maior below, so the first frame sets both.
        long menor = 99, maior = -1, total = 0;
        for (long n : porQuadro) {
            menor = std::min(menor, n);
            maior = std::max(maior, n);
            total += n;
        }
        EXPECT_EQ(menor, c.minimo) << "constancy " << c.constancia;
        EXPECT_EQ(maior, c.maximo) << "constancy " << c.constancia;
        EXPECT_NEAR(total / 200.0, c.media, 0.35) << "constancy " << c.constancia;
        video_destruirImpressao(h);
    }
}

TEST_F(Particulas, AbsurdRatesAreCappedPerFrameAndPerSystem) {
    // Rates of 2^31 and LONG_MAX both give exactly VIDEO_PARTICULAS_NASCIMENTOS_MAXIMO births in
    // one frame, not an overflowing count.
    for (long frequencia : {1L << 31, LONG_MAX}) {
        unsigned h = video_criarParticulas(modelo);
        escrever(VIDEO_PARTICULAS_FREQUENCIA, h, frequencia);
        video_atualizar(16);
        EXPECT_EQ(ler(VIDEO_PARTICULAS_NUMERO_PARTICULAS, h), VIDEO_PARTICULAS_NASCIMENTOS_MAXIMO);
        escrever(VIDEO_PARTICULAS_FREQUENCIA, h, 0);
        video_destruirImpressao(h);
        escrever(VIDEO_PARTICULAS_LIMPAR_CONFIGURACOES, h, 0);
    }
    // The live cap: a system whose particles never die stops at it.
    unsigned h = video_criarParticulas(modelo);
    // No configuration is added here, so every particle born stays alive.
    escrever(VIDEO_IMPRESSAO_TRANSPARENCIA, h, 1000);
    escrever(VIDEO_PARTICULAS_FREQUENCIA, h, 1L << 31);
    // Eighteen frames at the per-frame cap must reach the live cap, so this holds only while
    // VIDEO_PARTICULAS_VIVAS_MAXIMO is at most 18 times VIDEO_PARTICULAS_NASCIMENTOS_MAXIMO.
    for (int i = 0; i < 18; i++)
        video_atualizar(16);
    EXPECT_EQ(ler(VIDEO_PARTICULAS_NUMERO_PARTICULAS, h), VIDEO_PARTICULAS_VIVAS_MAXIMO);
}

TEST_F(Particulas, VelocityAndAccelerationMoveTheParticle) {
    struct {
        long velocidade, aceleracao;
        unsigned passo;
        int quadros;
        float deslocamento; // pixels after the frames, counted from the first frame's move
        long velocidadeFinal;
    } casos[] = {
        {100, 0, 10, 101, 1.01f, 100},     // 1 pixel per second
        {100, 1000, 16, 63, 1.008f, 100},  // 16 x 1000 / 100000 = 0: no change at 16 ms
        {0, 100000, 10, 100, 5.05f, 1000}, // 10 per 10 ms frame
        {-2000, 0, 16, 10, -3.2f, -2000},
    };
    for (auto& c : casos) {
        unsigned h = video_criarParticulas(modelo);
        escrever(VIDEO_PARTICULAS_VELOCIDADE_X, h, c.velocidade);
        escrever(VIDEO_PARTICULAS_ACELERACAO_X, h, c.aceleracao);
        // 1000 x 1000 x 1000 / passo / 1000 is 100000 for 10 ms and 62500 for 16 ms, one birth in
        // the first frame at either step.
        escrever(VIDEO_PARTICULAS_FREQUENCIA, h, 1000L * 1000 * 1000 / c.passo / 1000);
        video_atualizar(static_cast<int>(c.passo));
        escrever(VIDEO_PARTICULAS_FREQUENCIA, h, 0);
        // Only the first frame emitted and no configuration removes particles, so exactly one
        // exists.
        ASSERT_EQ(vivas(h).size(), 1u);
        for (int i = 1; i < c.quadros; i++)
            video_atualizar(static_cast<int>(c.passo));
        _video_particula p = vivas(h)[0];
        EXPECT_NEAR(p.x, c.deslocamento, 0.002f) << c.velocidade << " " << c.aceleracao;
        EXPECT_EQ(p.velocidadeX, c.velocidadeFinal);
        EXPECT_FLOAT_EQ(p.y, 0.f);
        video_destruirImpressao(h);
        // The destroyed system's particles remain; each destroy removes one from the vector, so
        // vivas is read again until it is empty.
        while (!vivas(h).empty())
            video_destruirImpressao(static_cast<unsigned>(vivas(h)[0].impressao));
    }
}

// Width and height are tenths of a pixel, so hw and hh are half-extents in pixels: 400 gives 20.
// Type 0 is an ellipse; type 1 puts full-centrality births on its long centre line, a single point
// when square, and a square one's border is a circle. Centrality 0 and values between spread
// births inside, -1000 puts them on the border, and a zero-sized area always births at the centre.
TEST_F(Particulas, CentralityAndAreaPlaceTheBirths) {
    enum Onde { CENTRO, DENTRO, BORDA };
    struct {
        long tipo, largura, altura, centralidade;
        Onde onde;
    } casos[] = {
        {0, 400, 200, 1000, CENTRO}, {1, 400, 200, 1000, DENTRO}, {1, 200, 200, 1000, CENTRO},
        {0, 0, 0, 0, CENTRO},        {1, 0, 0, -1000, CENTRO},    {0, 400, 200, 0, DENTRO},
        {1, 400, 200, 0, DENTRO},    {0, 400, 200, 600, DENTRO},  {1, 400, 200, -300, DENTRO},
        {0, 400, 200, -1000, BORDA}, {1, 200, 200, -1000, BORDA},
    };
    for (auto& c : casos) {
        unsigned h = video_criarParticulas(modelo);
        escrever(VIDEO_IMPRESSAO_X, h, 1000); // the area's centre 100 pixels right of the anchor
        escrever(VIDEO_PARTICULAS_TIPO, h, c.tipo);
        escrever(VIDEO_IMPRESSAO_LARGURA, h, c.largura);
        escrever(VIDEO_IMPRESSAO_ALTURA, h, c.altura);
        escrever(VIDEO_PARTICULAS_CENTRALIDADE, h, c.centralidade);
        // 62500 x 20 is twenty births in the one 16 ms frame, enough for a spread to show.
        escrever(VIDEO_PARTICULAS_FREQUENCIA, h, 62500 * 20);
        video_atualizar(16);
        escrever(VIDEO_PARTICULAS_FREQUENCIA, h, 0);
        float hw = c.largura / 20.f, hh = c.altura / 20.f;
        bool espalhadas = false;
        for (const _video_particula& p : vivas(h)) {
            float dx = p.x - 100.f, dy = p.y;
            // espalhadas records whether any birth lay more than half a pixel from the centre; it
            // must be true exactly for the cases that aren't CENTRO.
            espalhadas = espalhadas || std::fabs(dx) > 0.5f || std::fabs(dy) > 0.5f;
            if (c.onde == CENTRO) {
                EXPECT_NEAR(dx, 0.f, 1e-3f);
                EXPECT_NEAR(dy, 0.f, 1e-3f);
            } else if (c.onde == DENTRO) {
                EXPECT_LE(std::fabs(dx), hw + 1e-3f);
                EXPECT_LE(std::fabs(dy), hh + 1e-3f);
                if (c.tipo == 0) {
                    // Type 0 births satisfy the ellipse inequality, with 0.001 of room for float
                    // error.
                    EXPECT_LE(dx * dx / (hw * hw) + dy * dy / (hh * hh), 1.001f);
                }
                if (c.tipo == 1 && c.centralidade == 1000) {
                    EXPECT_NEAR(dy, 0.f, 1e-3f); // the long centre line
                }
            } else if (c.tipo == 0) {
                // On the border an ellipse birth gives 1 in the ellipse equation, within 0.01.
                EXPECT_NEAR(dx * dx / (hw * hw) + dy * dy / (hh * hh), 1.f, 0.01f);
            } else {
                EXPECT_NEAR(std::sqrt(dx * dx + dy * dy), hw,
                            0.05f); // square: the rounded border is a circle
            }
        }
        EXPECT_EQ(espalhadas, c.onde != CENTRO) << c.tipo << " " << c.largura << " " << c.centralidade;
        EXPECT_EQ(vivas(h).size(), 20u);
        video_destruirImpressao(h);
        // The range loop walks one copy taken before the destroys, so removing particles doesn't
        // shift it.
        for (const _video_particula& p : vivas(h))
            video_destruirImpressao(static_cast<unsigned>(p.impressao));
    }
}

// The velocity margins give an ellipse of half-axes margem / 2 around the base velocity: 400 makes
// a circle of radius 200. Stagnation 1000 gives every particle the base exactly, and 0 or above
// keeps velocities in that circle; for negative values only the direction is checked, and X
// velocity never turns against the base even where base 100 and radius 400 would allow it.
TEST_F(Particulas, StagnationSpreadsVelocitiesInTheirEllipseKeepingTheBaseDirection) {
    struct {
        long estagnacao;
        long vx, margem;
        bool fixa;   // every velocity equals the base
        bool frente; // every velocity keeps the base's direction
    } casos[] = {{1000, 500, 400, true, true},
                 {0, 500, 400, false, true},
                 {-1000, 100, 800, false, true},
                 {-400, 100, 800, false, true}};
    for (auto& c : casos) {
        unsigned h = video_criarParticulas(modelo);
        escrever(VIDEO_PARTICULAS_VELOCIDADE_X, h, c.vx);
        escrever(VIDEO_PARTICULAS_MARGEM_VELOCIDADE_X, h, c.margem);
        escrever(VIDEO_PARTICULAS_MARGEM_VELOCIDADE_Y, h, c.margem);
        escrever(VIDEO_PARTICULAS_ESTAGNACAO, h, c.estagnacao);
        escrever(VIDEO_PARTICULAS_FREQUENCIA, h, 62500 * 30);
        video_atualizar(16);
        escrever(VIDEO_PARTICULAS_FREQUENCIA, h, 0);
        bool variou = false;
        for (const _video_particula& p : vivas(h)) {
            variou = variou || p.velocidadeX != c.vx || p.velocidadeY != 0;
            if (c.frente) {
                EXPECT_GE(p.velocidadeX, 0) << c.estagnacao;
            }
            float rx = c.margem / 2.f;
            float ex = p.velocidadeX - c.vx, ey = static_cast<float>(p.velocidadeY);
            if (c.estagnacao >= 0) {
                // The +4 and the 1.01 factor allow for velocities being whole numbers.
                EXPECT_LE(ex * ex + ey * ey, rx * rx * 1.01f + 4.f);
            }
        }
        EXPECT_EQ(variou, !c.fixa) << c.estagnacao;
        video_destruirImpressao(h);
        for (const _video_particula& p : vivas(h))
            video_destruirImpressao(static_cast<unsigned>(p.impressao));
    }
}

TEST_F(Particulas, BirthsAreSpreadAlongTheEmittersPathAndTakeItsRotation) {
    // The system takes the body at (0, 0, rotation 0) when it follows it; the body then moves to
    // (1000, 0, rotation 400) before the frame, and three births fall at 1/4, 2/4 and 3/4 of that
    // path: X 25, 50, 75 pixels and rotation 100, 200, 300, with no birth at either end.
    CorposTeste::colocar(2, 0, 0, 0);
    unsigned h = video_criarParticulas(modelo);
    escrever(VIDEO_IMPRESSAO_ENTIDADE, h, 2);
    CorposTeste::colocar(2, 1000, 0, 400);
    escrever(VIDEO_PARTICULAS_FREQUENCIA, h, 187500); // three per frame
    video_atualizar(16);
    std::vector<_video_particula> lista = vivas(h);
    ASSERT_EQ(lista.size(), 3u);
    for (int k = 0; k < 3; k++) {
        EXPECT_NEAR(lista[k].x, 25.f * (k + 1), 1e-3f);
        EXPECT_NEAR(lista[k].rotacao, 100.f * (k + 1), 1e-3f);
    }
    // The new placement is kept in body units as the start of the next frame's path.
    EXPECT_EQ(sistema(h)->xAnterior, 1000);
    EXPECT_EQ(sistema(h)->rotacaoAnterior, 400);
}

// Colour channels multiply in thousandths and opacities multiply: red 500 x 500 / 1000 = 250,
// green takes the system's 0, blue keeps 1000, and transparency is 1000 - (1000 - 200) x (1000 -
// 500) / 1000 = 600.
TEST_F(Particulas, ParticleColourCombinesTemplateAndSystem) {
    escrever(VIDEO_IMPRESSAO_VERMELHO, modelo, 500);
    escrever(VIDEO_IMPRESSAO_TRANSPARENCIA, modelo, 200);
    unsigned h = video_criarParticulas(modelo);
    escrever(VIDEO_IMPRESSAO_VERMELHO, h, 500);
    escrever(VIDEO_IMPRESSAO_VERDE, h, 0);
    escrever(VIDEO_IMPRESSAO_TRANSPARENCIA, h, 500);
    ASSERT_EQ(umaParticula(h), 1u);
    unsigned p = static_cast<unsigned>(vivas(h)[0].impressao);
    EXPECT_EQ(ler(VIDEO_IMPRESSAO_VERMELHO, p), 250);
    EXPECT_EQ(ler(VIDEO_IMPRESSAO_VERDE, p), 0);
    EXPECT_EQ(ler(VIDEO_IMPRESSAO_AZUL, p), 1000);
    EXPECT_EQ(ler(VIDEO_IMPRESSAO_TRANSPARENCIA, p), 600);
    // Each particle is an impression of its own whose sistema field names its owner, and it is not
    // listed in layer 10000.
    EXPECT_EQ(VIDEO_pegarImpressao(p)->sistema, h);
    EXPECT_EQ(camada(10000), std::vector<unsigned>{h});
}

TEST_F(Particulas, DestroyedSystemDrawsOnUntilItsLastParticleDiesThenVanishes) {
    unsigned fica = video_criarAnimacao(grade);
    escrever(VIDEO_IMPRESSAO_CAMADA, fica, 12000);
    unsigned h = video_criarParticulas(modelo);
    escrever(VIDEO_IMPRESSAO_CAMADA, h, 14000);
    // The system in layer 14000 emits one particle a frame, each given a configuration that lets
    // 40 pass and then destroys it, so two are alive after two frames.
    unsigned config = video_configurarImpressao();
    video_configuracao_impressao_passarTempo(config, 40);
    video_configuracao_impressao_destruirImpressao(config);
    escrever(VIDEO_PARTICULAS_ADICIONAR_CONFIGURACAO, h, config);
    escrever(VIDEO_PARTICULAS_FREQUENCIA, h, 62500);
    video_atualizar(16);
    video_atualizar(16);
    ASSERT_EQ(ler(VIDEO_PARTICULAS_NUMERO_PARTICULAS, h), 2);
    // Destroying succeeds at once but leaves the system finishing: its rate reads 0 and further
    // writes are refused.
    EXPECT_EQ(video_destruirImpressao(h), nullptr);
    EXPECT_EQ(ler(VIDEO_PARTICULAS_FREQUENCIA, h), 0);
    EXPECT_STREQ(escrever(VIDEO_PARTICULAS_FREQUENCIA, h, 1000), "Sistema de particulas invalido");
    std::vector<long> contagem;
    // The loop stops once the handle no longer holds a particle system, so it never reads a
    // released one.
    for (int i = 0;
         i < 6 && VIDEO_pegarImpressao(h) && VIDEO_pegarImpressao(h)->tipo == VIDEO_TIPO_PARTICULAS; i++) {
        video_atualizar(16);
        contagem.push_back(ler(VIDEO_PARTICULAS_NUMERO_PARTICULAS, h));
    }
    ASSERT_FALSE(contagem.empty());
    EXPECT_EQ(contagem.front(), 2);
    EXPECT_EQ(contagem.back(), 0);
    for (size_t i = 1; i < contagem.size(); i++)
        EXPECT_LE(contagem[i], contagem[i - 1]);
    // Once its last particle died the system was released, its emptied layer removed, the other
    // layer kept and the template's use returned.
    EXPECT_EQ(VIDEO_pegarImpressao(h), nullptr);
    EXPECT_FALSE(camadaExiste(14000));
    EXPECT_TRUE(camadaExiste(12000));
    EXPECT_EQ(VIDEO_pegarImpressao(modelo)->usos, 0);
    EXPECT_EQ(video_destruirImpressao(modelo), nullptr);
}

TEST_F(Particulas, DestroyingAParticleHandsItBackAndSystemsAsParticlesFinishFreeStanding) {
    // A particle system is the template here, so each particle is itself a copy of it, and modelo
    // is held by both interno and that copy.
    unsigned interno = video_criarParticulas(modelo);
    unsigned h = video_criarParticulas(interno);
    escrever(VIDEO_IMPRESSAO_CAMADA, h, 13000);
    ASSERT_EQ(umaParticula(h), 1u);
    unsigned p = static_cast<unsigned>(vivas(h)[0].impressao);
    EXPECT_EQ(VIDEO_pegarImpressao(p)->tipo, VIDEO_TIPO_PARTICULAS);
    EXPECT_EQ(VIDEO_pegarImpressao(modelo)->usos, 2);
    // The system freed from its owner stands in the owner's layer, finishing.
    EXPECT_EQ(video_destruirImpressao(p), nullptr);
    // Destroying the particle hands it back: the owner no longer counts it, and the freed system
    // stands after its owner in layer 13000.
    EXPECT_EQ(ler(VIDEO_PARTICULAS_NUMERO_PARTICULAS, h), 0);
    EXPECT_EQ(camada(13000), (std::vector<unsigned>{h, p}));
    EXPECT_EQ(sistema(p)->finalizando, 'S');
    // Emitting nothing and holding no particles, the finishing system is released by the next
    // frame, and modelo's use drops to 1.
    video_atualizar(16);
    EXPECT_EQ(camada(13000), std::vector<unsigned>{h});
    EXPECT_EQ(VIDEO_pegarImpressao(modelo)->usos, 1);
}

TEST_F(Particulas, CopyOfASystemHasItsSettingsAndNoParticles) {
    unsigned h = video_criarParticulas(modelo);
    escrever(VIDEO_PARTICULAS_VELOCIDADE_Y, h, 321);
    escrever(VIDEO_PARTICULAS_ADICIONAR_CONFIGURACAO, h, 4);
    ASSERT_EQ(umaParticula(h), 1u);
    // A copy takes the settings and a configuration vector of its own with the same numbers, but
    // none of the particles; it adds one use of modelo and is not listed in layer 10000.
    unsigned c = video_copiarImpressao(h);
    ASSERT_NE(c, 0u);
    EXPECT_EQ(ler(VIDEO_PARTICULAS_VELOCIDADE_Y, c), 321);
    EXPECT_EQ(ler(VIDEO_PARTICULAS_NUMERO_PARTICULAS, c), 0);
    EXPECT_EQ(engine_vetorInteiro_pegarNumero(ENGINE_MODULO_VIDEO, sistema(c)->configuracoes, 1), 4);
    EXPECT_NE(sistema(c)->configuracoes, sistema(h)->configuracoes);
    EXPECT_EQ(VIDEO_pegarImpressao(modelo)->usos, 2);
    EXPECT_EQ(camada(10000), std::vector<unsigned>{h});
}

TEST_F(Particulas, AbsurdSizesAndAccelerationsNeverBreakAFrame) {
    // Extreme values are written wherever they could overflow; after 5 frames of four births each,
    // 20 particles live with finite positions, X velocity no larger than 2147483647 in size and Y
    // velocity held at -2147483647.
    unsigned h = video_criarParticulas(modelo);
    for (unsigned p : {VIDEO_IMPRESSAO_LARGURA, VIDEO_IMPRESSAO_ALTURA})
        escrever(p, h, LONG_MAX);
    for (unsigned p :
         {VIDEO_PARTICULAS_ACELERACAO_X, VIDEO_PARTICULAS_VELOCIDADE_Y, VIDEO_PARTICULAS_MARGEM_VELOCIDADE_X})
        escrever(p, h, LONG_MIN);
    escrever(VIDEO_PARTICULAS_ESTAGNACAO, h, 500);
    escrever(VIDEO_PARTICULAS_CENTRALIDADE, h, -500);
    escrever(VIDEO_PARTICULAS_FREQUENCIA, h, 62500 * 4);
    for (int i = 0; i < 5; i++)
        video_atualizar(16);
    EXPECT_EQ(ler(VIDEO_PARTICULAS_NUMERO_PARTICULAS, h), 20);
    for (const _video_particula& p : vivas(h)) {
        EXPECT_TRUE(std::isfinite(p.x) && std::isfinite(p.y));
        EXPECT_LE(std::labs(p.velocidadeX), 2147483647L);
        EXPECT_EQ(p.velocidadeY, -2147483647L);
    }
}

TEST_F(Particulas, ParticleTakenAsATemplateIsDetachedWhenItsSystemGoes) {
    unsigned h = video_criarParticulas(modelo);
    ASSERT_EQ(umaParticula(h), 1u);
    unsigned p = static_cast<unsigned>(vivas(h)[0].impressao);
    // Taken as another system's template, the particle gains a use, so destroying it is refused.
    unsigned outro = video_criarParticulas(p);
    EXPECT_STREQ(video_destruirImpressao(p), "Proibido destruir impressoes usadas em ligacoes ou particulas");
    EXPECT_EQ(video_destruirImpressao(h), nullptr); // finishing
    EXPECT_EQ(video_destruirImpressao(h), nullptr); // released, its particles with it
    EXPECT_EQ(VIDEO_pegarImpressao(h), nullptr);
    ASSERT_NE(VIDEO_pegarImpressao(p), nullptr);
    // The particle outlives its released system because it is in use; its owner field is cleared
    // to 0 and outro still emits from it.
    EXPECT_EQ(VIDEO_pegarImpressao(p)->sistema, 0u);
    ASSERT_EQ(umaParticula(outro), 1u);
    EXPECT_EQ(camada(10000), std::vector<unsigned>{outro});
}

TEST_F(Particulas, MissingTemplateStopsTheSystemsFrameWithItsText) {
    unsigned h = video_criarParticulas(modelo);
    ASSERT_EQ(umaParticula(h), 1u);
    escrever(VIDEO_PARTICULAS_FREQUENCIA, h, 62500);
    // Only a fault elsewhere could remove a template in use; the system must survive it.
    free(VIDEO_pegarImpressao(modelo)->registro);
    engine_vetorPersistente_removerPosicao(ENGINE_MODULO_VIDEO, VIDEO.impressoes, modelo);
    _video_impressao* i = VIDEO_pegarImpressao(h);
    // The system's frame answers the error text before any particle moves: after a full frame the
    // one particle is still at the same X, and no birth happened although the rate was 62500.
    EXPECT_STREQ(VIDEO_desenharParticulas(i, sistema(h), 0, 0, 0, 1000, 1000, 0, 0, 16),
                 "Impresao do sistema invalida");
    float x = vivas(h)[0].x;
    video_atualizar(16);
    EXPECT_EQ(ler(VIDEO_PARTICULAS_NUMERO_PARTICULAS, h), 1);
    EXPECT_EQ(vivas(h)[0].x, x);
    // A first destroy starts the finishing and a second releases the system.
    EXPECT_EQ(video_destruirImpressao(h), nullptr);
    EXPECT_EQ(video_destruirImpressao(h), nullptr);
    EXPECT_EQ(VIDEO_pegarImpressao(h), nullptr);
}

// Without memory a birth is simply missed: nothing half made stays behind, not even a copied system.
TEST_F(Particulas, BirthWithoutMemoryLeavesNothingBehind) {
    // With a particle system as template, each birth copies a whole system, over several
    // allocations. n grows until a birth gets through, and after each try the live impressions and
    // modelo's uses must match the births, so no partial copy remains.
    unsigned interno = video_criarParticulas(modelo);
    unsigned h = video_criarParticulas(interno);
    escrever(VIDEO_PARTICULAS_FREQUENCIA, h, 62500);
    auto impressoesVivas = [] {
        unsigned n = 0;
        for (unsigned i = 1; i <= engine_vetorPersistente_pegarTamanho(ENGINE_MODULO_VIDEO, VIDEO.impressoes);
             i++)
            n += VIDEO_pegarImpressao(i) != nullptr;
        return n;
    };
    unsigned base = impressoesVivas();
    long nascidas = 0;
    for (unsigned long n = 0; nascidas == 0; n++) {
        // One hundred tries bound the search.
        ASSERT_LT(n, 100u);
        alocacao_falharDepoisDe(n);
        // The particle is itself a system emitting nothing, so this frame draws nothing on the window.
        VIDEO_desenharParticulas(VIDEO_pegarImpressao(h), sistema(h), 0, 0, 0, 1000, 1000, 0, 0, 16);
        // The allocator is restored before the checks, so only the drawing call meets failures.
        alocacao_restaurar();
        nascidas = ler(VIDEO_PARTICULAS_NUMERO_PARTICULAS, h);
        EXPECT_EQ(impressoesVivas(), base + static_cast<unsigned>(nascidas)) << n;
        EXPECT_EQ(VIDEO_pegarImpressao(modelo)->usos, 1 + nascidas) << n;
    }
    EXPECT_EQ(nascidas, 1);
}

// Particles of a template that follows an entity belong to the world: a camera at zoom 2000 shows world
// X 160 to 480 and Y 90 to 270 over the screen, so the particle born at (200, 120) shows at (80, 60),
// twice as large.
TEST_F(Particulas, WorldParticlesAreSeenThroughTheCameras) {
    // The template follows body 2 at (0, 0) with an offset of -32, -16 pixels that centres its 64
    // x 32 frame, and the system sits at (200, 120). Zoomed, the frame becomes 128 x 64: red spans
    // screen X 16 to 80 and green 80 to 144, over Y 28 to 92, so (80, 95) lies below it and (190,
    // 120), inside where it would be drawn unzoomed, stays black.
    CorposTeste::colocar(2, 0, 0);
    escrever(VIDEO_IMPRESSAO_ENTIDADE, modelo, 2);
    escrever(VIDEO_IMPRESSAO_X, modelo, -320);
    escrever(VIDEO_IMPRESSAO_Y, modelo, -160);
    unsigned camera = video_criarCamera();
    ASSERT_EQ(video_camera_mudarZoom(camera, 2000), nullptr);
    unsigned h = video_criarParticulas(modelo);
    escrever(VIDEO_IMPRESSAO_X, h, 2000);
    escrever(VIDEO_IMPRESSAO_Y, h, 1200);
    ASSERT_EQ(umaParticula(h), 1u);
    video_atualizar(16);
    sf::Image imagem = tela();
    guardar(imagem, "particulas-camera");
    EXPECT_EQ(imagem.getPixel(20, 60), sf::Color::Red);
    EXPECT_EQ(imagem.getPixel(140, 60), sf::Color::Green);
    EXPECT_EQ(imagem.getPixel(80, 95), sf::Color::Black);
    EXPECT_EQ(imagem.getPixel(190, 120), sf::Color::Black);
}

// Pixels: one emitter of animation particles and one of text particles, each particle standing still.
TEST_F(Particulas, ParticlesAreDrawnWhereTheyAreBorn) {
    unsigned fonte = video_abrirFonte("fonte.ttf");
    ASSERT_NE(fonte, 0u);
    unsigned texto = video_criarEscritura(fonte, "MMMM", 30);
    // The animation template's offset centres its 64 x 32 frame on the particle at (100, 100),
    // covering X 68 to 132 and Y 84 to 116.
    escrever(VIDEO_IMPRESSAO_X, modelo, -320); // the frame's own offset: centred on the particle
    escrever(VIDEO_IMPRESSAO_Y, modelo, -160);
    unsigned animadas = video_criarParticulas(modelo);
    unsigned escritas = video_criarParticulas(texto);
    escrever(VIDEO_IMPRESSAO_X, animadas, 1000);
    escrever(VIDEO_IMPRESSAO_Y, animadas, 1000);
    escrever(VIDEO_IMPRESSAO_X, escritas, 4000);
    escrever(VIDEO_IMPRESSAO_Y, escritas, 2000);
    ASSERT_EQ(umaParticula(animadas), 1u);
    ASSERT_EQ(umaParticula(escritas), 1u);
    video_atualizar(16);
    sf::Image imagem = tela();
    guardar(imagem, "particulas");
    // The picture's left half is red, its right half green; 64 x 32 centred on (100, 100).
    EXPECT_EQ(imagem.getPixel(80, 100), sf::Color::Red);
    EXPECT_EQ(imagem.getPixel(120, 100), sf::Color::Green);
    EXPECT_EQ(imagem.getPixel(60, 100), sf::Color::Black);
    // The text particle sits at (400, 200); more than 100 non-black pixels in the 120 x 50 box
    // from there show its ink, while (390, 190), above and left of it, stays black.
    int tinta = 0;
    for (unsigned x = 400; x < 520; x++)
        for (unsigned y = 200; y < 250; y++)
            tinta += imagem.getPixel(x, y) != sf::Color::Black;
    EXPECT_GT(tinta, 100);
    EXPECT_EQ(imagem.getPixel(390, 190), sf::Color::Black);
}

} // namespace
