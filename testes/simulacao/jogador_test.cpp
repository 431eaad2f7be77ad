// The player and the character on the real level at a fixed step: the opening, walking, turning,
// jumping, landing, the size cycle and the camera, driven by scripted input events.
#include "conteudo/conteudo.h"
#include "leitura.h"
#include "motor/dados.h"
#include "motor/engine.h"
#include "motor/entidades.h"
#include "motor/entrada.h"
#include "motor/fisica.h"
#include "motor/tempo.h"
#include "motor/video.h"
#include "roteiro.h"
#include "simulacao.h"

#include <SFML/Window/Event.hpp>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

namespace {

using K = sf::Keyboard;
const unsigned PASSO = 16;
// Input is ignored until 12.5 s; the character is small from about 0.9 s, big from about 10.9 s.
const unsigned LIVRE = 13000;

unsigned jogador() {
    return static_cast<unsigned>(dados_pegarVariavel(0, "jogador", 0));
}
unsigned personagem() {
    return static_cast<unsigned>(dados_pegarVariavel(jogador(), "personagem", 0));
}
long var(const char* nome) {
    return dados_pegarVariavel(personagem(), nome, 0);
}
long corpo(unsigned propriedade) {
    return engine_propriedade_pegarValor(ENGINE_MODULO_FISICA, FISICA_MODELO_CORPO, propriedade, personagem(),
                                         nullptr);
}
long impressao(unsigned h, unsigned propriedade) {
    return engine_propriedade_pegarValor(ENGINE_MODULO_VIDEO, VIDEO_MODELO_IMPRESSAO, propriedade, h,
                                         nullptr);
}
long sprite(unsigned propriedade) {
    return impressao(static_cast<unsigned>(var("animacao")), propriedade);
}
long zoom() {
    return engine_propriedade_pegarValor(ENGINE_MODULO_VIDEO, VIDEO_MODELO_CAMERA, VIDEO_CAMERA_ZOOM,
                                         static_cast<unsigned>(dados_pegarVariavel(0, "camera", 0)), nullptr);
}
// The playback speed bound to the walking animation, thousandths.
long velocidadeAnimacao() {
    return engine_config_pegarVelocidade(ENGINE_MODULO_VIDEO, VIDEO_MODELO_IMPRESSAO,
                                         static_cast<unsigned>(var("config")));
}
// The force the body receives, scaled by strength and mass, for a written force.
long escalada(long forca) {
    return forca * 100 / (10000 / (var("massa") / 20));
}

// The level's text box shows from the character's first landing, under the opening's white screen, and
// holds the keys until one is pressed after it has faded in. The tests dismiss it at this time, during
// the opening, so that their own keys act from 12.5 s.
const unsigned DISPENSAR_CAIXA = 2000;

struct Jogo : ::testing::Test {
    void SetUp() override { ASSERT_TRUE(simulacao_iniciar()); }
    void TearDown() override { simulacao_finalizar(); }
    // Runs until game time `ate`, with the actions given.
    void ate(unsigned ate, std::vector<_simulacao_acao> acoes = {}) {
        if (tempo_tempoAtual() <= DISPENSAR_CAIXA && ate > DISPENSAR_CAIXA) {
            acoes.push_back(simulacao_pressionar(DISPENSAR_CAIXA, K::Escape));
            acoes.push_back(simulacao_soltar(DISPENSAR_CAIXA + 50, K::Escape));
        }
        if (tempo_tempoAtual() < ate) simulacao_executar(ate - tempo_tempoAtual(), PASSO, std::move(acoes));
    }
    _simulacao_acao em(unsigned t, std::function<void()> f) { return {t, std::move(f)}; }
};

_simulacao_acao evento(unsigned t, sf::Event e) {
    return {t, [e] { entrada_adicionarEvento(e); }};
}
_simulacao_acao mouse(unsigned t, sf::Mouse::Button botao) {
    sf::Event e{};
    e.type = sf::Event::MouseButtonPressed;
    e.mouseButton.button = botao;
    return evento(t, e);
}
_simulacao_acao joystick(unsigned t, unsigned botao) {
    sf::Event e{};
    e.type = sf::Event::JoystickButtonPressed;
    e.joystickButton.joystickId = 0;
    e.joystickButton.button = botao;
    return evento(t, e);
}

// The camera's one view this frame, pixels: {centre x, centre y, width}.
std::vector<double> visao() {
    long esquerda = 0, cima = 0, direita = 0, baixo = 0;
    if (video_pegarVisao(1, &esquerda, &cima, &direita, &baixo) != 'S') return {0, 0, 0};
    return {(esquerda + direita) / 20.0, (cima + baixo) / 20.0, (direita - esquerda) / 10.0};
}

// A dynamic body is moved by velocity, never teleported: it is held still while put in place.
void colocar(long x, long y) {
    for (auto [propriedade, valor] : {std::pair<unsigned, long>{FISICA_CORPO_DINAMICO, 'N'},
                                      {FISICA_CORPO_X, x},
                                      {FISICA_CORPO_Y, y},
                                      {FISICA_CORPO_DINAMICO, 'S'},
                                      {FISICA_CORPO_VELOCIDADE_X, 0},
                                      {FISICA_CORPO_VELOCIDADE_Y, 0}})
        engine_propriedade_mudarValor(ENGINE_MODULO_FISICA, FISICA_MODELO_CORPO, propriedade, personagem(),
                                      valor);
}

// A long flat floor far from the level, ground for both sizes: x 20000 to 60000 px, top at y 5000 px.
const long CHAO_X = 200000, CHAO_Y = 50000;
void criarChao() {
    unsigned chao = entidades_criarEntidade(CONTEUDO_MODELO_SIMPLES, CHAO_X, CHAO_Y);
    fisica_anexarFigura(chao, fisica_criarRetangulo(400000, 1000), 0, 0);
    dados_mudarVariavel(chao, "plataforma", 'S', 1, 1u);
    dados_mudarVariavel(chao, "plataforma", 'S', 1, 2u);
}

TEST_F(Jogo, StartMakesTheCharacterCameraAndScreensAndTheSizeCyclesEveryTenSeconds) {
    unsigned g = personagem();
    ASSERT_NE(g, 0u);
    EXPECT_EQ(dados_pegarVariavel(g,
                                  "for\xC3\xA7"
                                  "a",
                                  0),
              100); // stored under its UTF-8 name
    EXPECT_EQ(var("jogador"), 'S');
    EXPECT_EQ(var("linhas"), 3);
    EXPECT_EQ(var("massa original"), 1770);
    EXPECT_EQ(sprite(VIDEO_IMPRESSAO_ENTIDADE), static_cast<long>(g));
    EXPECT_EQ(sprite(VIDEO_IMPRESSAO_CAMADA), 15000);
    EXPECT_EQ(sprite(VIDEO_IMPRESSAO_LARGURA), 750);
    EXPECT_EQ(sprite(VIDEO_IMPRESSAO_X), -375);
    EXPECT_EQ(sprite(VIDEO_IMPRESSAO_Y), -500);
    EXPECT_EQ(corpo(FISICA_CORPO_DINAMICO), 'S');
    EXPECT_EQ(corpo(FISICA_CORPO_PODE_RODAR), 'N');
    EXPECT_EQ(corpo(FISICA_CORPO_X), 7000);
    EXPECT_NE(dados_pegarVariavel(0, "img donut", 0), 0);
    EXPECT_NE(dados_pegarVariavel(0, "img personagem", 0), 0);
    EXPECT_EQ(var("progant"), 880); // the first shrink starts at once
    unsigned branco = static_cast<unsigned>(dados_pegarVariavel(0, "anm branco", 0));
    EXPECT_EQ(impressao(branco, VIDEO_IMPRESSAO_CAMADA), 30000);

    struct Amostra {
        unsigned t;
        long tamanho, escala, zoom, massa; // -1: between the two sizes
        long branco;                       // transparency, -1: fading
    } amostras[] = {
        {400, 2, -1, -1, -1, 0},          {864, 2, -1, -1, -1, 0},
        {912, 2, 200, 2500, 1416, 0},     {9900, 2, 200, 2500, 1416, 0},
        {10400, 1, -1, -1, -1, 0},        {10912, 1, 1000, 1000, 1770, 0},
        {13000, 1, 1000, 1000, 1770, -1}, {14100, 1, 1000, 1000, 1770, 1000},
        {20400, 2, -1, -1, -1, 1000},     {20912, 2, 200, 2500, 1416, 1000},
    };
    for (const Amostra& a : amostras) {
        ate(a.t);
        SCOPED_TRACE(a.t);
        EXPECT_EQ(var("tamanho"), a.tamanho);
        struct {
            long valor, esperado, pequeno, grande;
        } medidas[] = {{corpo(FISICA_CORPO_ESCALA_X), a.escala, 200, 1000},
                       {corpo(FISICA_CORPO_ESCALA_Y), a.escala, 200, 1000},
                       {zoom(), a.zoom, 1000, 2500},
                       {var("massa"), a.massa, 1416, 1770}};
        for (auto& m : medidas) {
            if (m.esperado >= 0)
                EXPECT_EQ(m.valor, m.esperado);
            else
                EXPECT_TRUE(m.valor > m.pequeno && m.valor < m.grande) << m.valor;
        }
        long t = impressao(branco, VIDEO_IMPRESSAO_TRANSPARENCIA);
        if (a.branco >= 0)
            EXPECT_EQ(t, a.branco);
        else
            EXPECT_TRUE(t > 0 && t < 1000) << t;
        // The camera keeps the character centred and magnifies it with its size.
        std::vector<double> v = visao();
        EXPECT_NEAR(v[0], corpo(FISICA_CORPO_X) / 10.0, 1.0);
        EXPECT_NEAR(v[1], corpo(FISICA_CORPO_Y) / 10.0, 1.0);
        if (a.zoom >= 0) {
            EXPECT_NEAR(v[2], 640000.0 / zoom(), 1.0);
        } // a zoom under way shows a frame late
    }
}

TEST_F(Jogo, TheLogoFadesInAndOutBeforeTheLevelShows) {
    // The logo is the last full-screen picture made: find it by its layer.
    std::vector<unsigned> naCamada = impressoesNaCamada(32000);
    unsigned logo = naCamada.empty() ? 0 : naCamada.back();
    ASSERT_NE(logo, 0u);
    struct {
        unsigned t;
        long transparencia; // -1: fading
    } amostras[] = {{2400, 1000}, {3500, -1}, {4600, 0}, {7900, 0}, {9000, -1}, {10100, 1000}};
    for (auto& a : amostras) {
        ate(a.t);
        long t = impressao(logo, VIDEO_IMPRESSAO_TRANSPARENCIA);
        if (a.transparencia >= 0)
            EXPECT_EQ(t, a.transparencia) << a.t;
        else
            EXPECT_TRUE(t > 0 && t < 1000) << a.t << ": " << t;
    }
}

TEST_F(Jogo, KeysWaitForThePauseToEndThenTheRightArrowAcceleratesUntilReleased) {
    // Pressed and released during the pause: nothing. Held across its end: walks when it ends, on a long
    // floor (at the start, trampoline 1 stands in the way on the right).
    criarChao();
    ate(12400,
        {simulacao_pressionar(3000, K::Right), simulacao_soltar(4000, K::Right),
         simulacao_pressionar(6000, K::Space), simulacao_soltar(6100, K::Space),
         simulacao_pressionar(8000, K::Right), em(11000, [] { colocar(CHAO_X + 1000, CHAO_Y - 600); })});
    EXPECT_EQ(var("andando"), 'N');
    EXPECT_EQ(var("pulando"), 'N');
    EXPECT_EQ(corpo(FISICA_CORPO_FORCA_X), 0);
    EXPECT_EQ(corpo(FISICA_CORPO_VELOCIDADE_X), 0);
    long x0 = corpo(FISICA_CORPO_X);

    struct Quadro {
        long vx, linha, velocidade;
    };
    std::vector<Quadro> quadros;
    std::vector<_simulacao_acao> acoes;
    for (unsigned t = 12500; t < 13300; t += PASSO)
        acoes.push_back(em(t, [&] {
            quadros.push_back(
                {corpo(FISICA_CORPO_VELOCIDADE_X), sprite(VIDEO_ANIMACAO_QUADRO_Y), velocidadeAnimacao()});
        }));
    ate(13300, acoes);
    EXPECT_EQ(var("andando"), 'S');
    EXPECT_EQ(var("dir"), 1);
    EXPECT_EQ(corpo(FISICA_CORPO_FORCA_X), escalada(500));
    EXPECT_GT(corpo(FISICA_CORPO_X), x0 + 100);
    // Row and animation speed follow the speed: row = clamp((vx + 2 sx - 100) / 2 sx, 0, 2) at sx 1000.
    ASSERT_FALSE(quadros.empty());
    EXPECT_EQ(quadros.front().linha, 0);
    EXPECT_LT(quadros.front().velocidade, 1000);
    long maiorLinha = 0;
    for (const Quadro& q : quadros) {
        long n = q.vx + 1900;
        long linha = std::max(0L, std::min(n / 2000, 2L));
        EXPECT_EQ(q.linha, linha) << q.vx;
        EXPECT_EQ(q.velocidade, 1000 * n / 2000 - 70 * linha) << q.vx;
        maiorLinha = std::max(maiorLinha, q.linha);
    }
    EXPECT_EQ(maiorLinha, 2);
    EXPECT_GT(quadros.back().velocidade, 1500);

    ate(13400, {simulacao_soltar(13300, K::Right)});
    EXPECT_EQ(var("andando"), 'N');
    EXPECT_EQ(corpo(FISICA_CORPO_FORCA_X), 0);
}

// Each case starts from standing with no key held; its keys come 100 ms apart in the order given.
TEST_F(Jogo, TheLastPressedDirectionWinsAndReleasesFallBackToTheKeysStillHeld) {
    enum Tipo { APERTA, SOLTA, MOUSE, JOYSTICK };
    struct Passo {
        Tipo tipo;
        int tecla;
    };
    struct Caso {
        const char* nome;
        std::vector<Passo> passos;
        char andando;
        long dir; // expected "dir" when walking
        int pulos;
    } casos[] = {
        {"right pressed while left held", {{APERTA, K::Left}, {APERTA, K::Right}}, 'S', 1, 0},
        {"release while both held",
         {{APERTA, K::Right}, {APERTA, K::Left}, {APERTA, K::D}, {SOLTA, K::D}},
         'S',
         -1,
         0},
        {"right released while A held", {{APERTA, K::A}, {APERTA, K::Right}, {SOLTA, K::Right}}, 'S', -1, 0},
        {"keys the game does not use",
         {{APERTA, K::Up}, {APERTA, K::W}, {APERTA, K::Down}, {APERTA, K::Escape}},
         'N',
         0,
         0},
        {"mouse left button and joystick buttons",
         {{MOUSE, sf::Mouse::Left}, {JOYSTICK, 3}, {JOYSTICK, 0}},
         'N',
         0,
         0},
        {"both directions and space in one frame",
         {{APERTA, K::Left}, {APERTA, K::Right}, {APERTA, K::Space}},
         'S',
         1,
         1},
    };
    unsigned t = LIVRE;
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        bool mesmoQuadro = std::string(c.nome).find("one frame") != std::string::npos;
        std::vector<_simulacao_acao> acoes;
        unsigned k = t;
        for (const Passo& p : c.passos) {
            if (p.tipo == APERTA) acoes.push_back(simulacao_pressionar(k, static_cast<K::Key>(p.tecla)));
            if (p.tipo == SOLTA) acoes.push_back(simulacao_soltar(k, static_cast<K::Key>(p.tecla)));
            if (p.tipo == MOUSE) acoes.push_back(mouse(k, static_cast<sf::Mouse::Button>(p.tecla)));
            if (p.tipo == JOYSTICK) acoes.push_back(joystick(k, static_cast<unsigned>(p.tecla)));
            if (!mesmoQuadro) k += 100;
        }
        int pulos = 0;
        long vyAntes = 0;
        for (unsigned q = t; q < k + 1500; q += PASSO)
            acoes.push_back(em(q, [&] {
                long vy = corpo(FISICA_CORPO_VELOCIDADE_Y);
                if (vy < -2000 && vyAntes >= -2000) pulos++;
                vyAntes = vy;
            }));
        ate(k + 1500, acoes);
        EXPECT_EQ(var("andando"), c.andando);
        EXPECT_EQ(pulos, c.pulos);
        if (c.andando == 'S') {
            EXPECT_EQ(var("dir"), c.dir);
            EXPECT_GT(c.dir * corpo(FISICA_CORPO_FORCA_X), 0);
        } else {
            EXPECT_EQ(corpo(FISICA_CORPO_FORCA_X), 0);
        }
        // Let go of everything and let the character settle before the next case.
        std::vector<_simulacao_acao> soltar;
        for (int tecla : {K::Left, K::Right, K::A, K::D, K::Space, K::Up, K::W, K::Down, K::Escape})
            soltar.push_back(simulacao_soltar(k + 1500, static_cast<K::Key>(tecla)));
        t = k + 4000;
        ate(t, soltar);
        EXPECT_EQ(var("andando"), 'N');
    }
}

struct Amostra {
    unsigned t;
    long x, y, vx, vy, coluna, largura, direcao, forca, chao, pulando;
};
// Samples the character every frame from `de` to `ate`.
std::vector<_simulacao_acao> amostrar(unsigned de, unsigned ate, std::vector<Amostra>* amostras) {
    std::vector<_simulacao_acao> acoes;
    for (unsigned t = de; t < ate; t += PASSO)
        acoes.push_back(
            {t, [amostras] {
                 amostras->push_back(
                     {tempo_tempoAtual(), corpo(FISICA_CORPO_X), corpo(FISICA_CORPO_Y),
                      corpo(FISICA_CORPO_VELOCIDADE_X), corpo(FISICA_CORPO_VELOCIDADE_Y),
                      sprite(VIDEO_ANIMACAO_QUADRO_X), sprite(VIDEO_IMPRESSAO_LARGURA), var("direcao"),
                      corpo(FISICA_CORPO_FORCA_X),
                      dados_pegarVariavel(0, "plataformas", 1, static_cast<unsigned>(var("tamanho"))),
                      var("pulando")});
             }});
    return acoes;
}
std::vector<_simulacao_acao> mais(std::vector<_simulacao_acao> a, std::vector<_simulacao_acao> b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}
// The first sample at or after `de` rising faster than 200 px/s: the take-off.
const Amostra* decolagem(const std::vector<Amostra>& amostras, unsigned de = 0) {
    for (const Amostra& a : amostras)
        if (a.t >= de && a.vy < -2000) return &a;
    return nullptr;
}
double massaDoCorpo() {
    return corpo(FISICA_CORPO_MASSA) / 1000.0; // thousandths: what the world was given while dynamic
}

TEST_F(Jogo, SpaceJumpsOnceAfterTheCrouchWithTheImpulseOfTheFormula) {
    ate(LIVRE);
    std::vector<Amostra> amostras;
    // Space again while crouching and while airborne: both ignored.
    ate(LIVRE + 2500,
        mais(amostrar(LIVRE, LIVRE + 2500, &amostras),
             {simulacao_pressionar(LIVRE, K::Space), simulacao_soltar(LIVRE + 50, K::Space),
              simulacao_pressionar(LIVRE + 150, K::Space), simulacao_soltar(LIVRE + 200, K::Space),
              simulacao_pressionar(LIVRE + 600, K::Space), simulacao_soltar(LIVRE + 650, K::Space)}));
    const Amostra* salto = decolagem(amostras);
    ASSERT_NE(salto, nullptr);
    EXPECT_GE(salto->t, LIVRE + 300);
    EXPECT_LE(salto->t, LIVRE + 300 + 2 * PASSO);
    // The impulse is -(massa x (15600 x strength / 1000) / 1000) when big; one frame of gravity and
    // damping since.
    long impulso = 1770 * (15600 * 100 / 1000) / 1000;
    EXPECT_NEAR(salto->vy, -impulso * 100 / massaDoCorpo() + 9800 * PASSO / 1000.0, 100);
    int decolagens = 0, colunas[31] = {};
    for (size_t i = 1; i < amostras.size(); i++) {
        if (amostras[i].vy < -2000 && amostras[i - 1].vy >= -2000) decolagens++;
        colunas[std::min(30L, std::max(0L, amostras[i].coluna))]++;
        if (amostras[i].t > LIVRE + PASSO && amostras[i].t < salto->t) {
            EXPECT_GE(amostras[i].coluna, 15) << amostras[i].t; // the crouch
            EXPECT_LE(amostras[i].coluna, 18) << amostras[i].t;
        }
    }
    EXPECT_EQ(decolagens, 1);
    for (int c : {19, 22, 25})
        EXPECT_GT(colunas[c], 0) << "airborne column " << c;
    EXPECT_LT(amostras.back().coluna, 10); // landed: the ground cycle again
    EXPECT_EQ(var("pulando"), 'N');
}

TEST_F(Jogo, LandingWithAWalkingKeyHeldRestoresTheGroundForce) {
    ate(LIVRE);
    std::vector<Amostra> amostras;
    ate(LIVRE + 2000, mais(amostrar(LIVRE, LIVRE + 2000, &amostras),
                           {simulacao_pressionar(LIVRE, K::Space), simulacao_soltar(LIVRE + 50, K::Space),
                            simulacao_pressionar(LIVRE + 500, K::Right)}));
    const Amostra* salto = decolagem(amostras);
    ASSERT_NE(salto, nullptr);
    bool noAr = false, pousou = false;
    for (const Amostra& a : amostras) {
        if (a.t < LIVRE + 550) continue;
        if (a.chao == 0) {
            noAr = true;
            EXPECT_EQ(a.forca, escalada(250)) << a.t; // half the force in the air
        } else if (noAr) {
            pousou = true;
            EXPECT_EQ(a.forca, escalada(500)) << a.t;
            EXPECT_LT(a.coluna, 10) << a.t;
            break;
        }
    }
    EXPECT_TRUE(noAr);
    EXPECT_TRUE(pousou);
}

TEST_F(Jogo, TurningShowsTheTurningColumnsThenMirrorsTheSprite) {
    ate(LIVRE);
    ASSERT_EQ(var("direcao"), 1);
    ASSERT_GT(sprite(VIDEO_IMPRESSAO_LARGURA), 0);
    // On the ground: columns 10 to 13, then the facing flips about 400 ms later.
    std::vector<Amostra> amostras;
    ate(LIVRE + 1000, mais(amostrar(LIVRE, LIVRE + 1000, &amostras), {simulacao_pressionar(LIVRE, K::Left)}));
    const Amostra* virou = nullptr;
    for (const Amostra& a : amostras) {
        if (a.t <= LIVRE + PASSO) continue; // the key is handled in the frame after its time
        if (a.direcao == -1) {
            virou = &a;
            break;
        }
        EXPECT_GE(a.coluna, 10) << a.t;
        EXPECT_LE(a.coluna, 13) << a.t;
        EXPECT_GT(a.largura, 0) << a.t;
    }
    ASSERT_NE(virou, nullptr);
    EXPECT_GE(virou->t, LIVRE + 400);
    EXPECT_LE(virou->t, LIVRE + 400 + 2 * PASSO);
    EXPECT_EQ(virou->largura, -750);
    EXPECT_EQ(var("virando"), 1);

    // Turning during a jump: columns 28 to 30 until take-off, which flips the facing.
    unsigned t = LIVRE + 3000;
    amostras.clear();
    ate(t + 1000, mais(amostrar(t, t + 1000, &amostras),
                       {simulacao_soltar(LIVRE + 1000, K::Left), simulacao_pressionar(t, K::Space),
                        simulacao_pressionar(t + 100, K::Right)}));
    const Amostra* salto = decolagem(amostras, t);
    ASSERT_NE(salto, nullptr);
    int vistas = 0;
    for (const Amostra& a : amostras) {
        if (a.t <= t + 100 + PASSO || a.t >= salto->t) continue;
        EXPECT_GE(a.coluna, 28) << a.t;
        EXPECT_LE(a.coluna, 30) << a.t;
        EXPECT_EQ(a.direcao, -1) << a.t;
        vistas++;
    }
    EXPECT_GT(vistas, 5);
    EXPECT_EQ(salto->direcao, 1);
    EXPECT_EQ(salto->largura, 750);
}

// The walkthrough crouches the character for a jump on trampoline 1 just before the board throws it,
// then, back on the ground, turns it round and jumps again. Leaving the ground cancels the take-off,
// and with it the jump: the turn that follows is a ground turn, and the next jump takes off.
TEST_F(Jogo, AJumpCutShortByLeavingTheGroundLeavesTheCharacterFreeToTurnAndJumpAgain) {
    const char* caminho = ROTEIROS_PASTA "/pulo_interrompido.txt";
    std::ifstream arquivo(caminho);
    std::string texto((std::istreambuf_iterator<char>(arquivo)), std::istreambuf_iterator<char>()), erro;
    _simulacao_roteiro roteiro;
    ASSERT_TRUE(simulacao_interpretarRoteiro(texto, caminho, &roteiro, &erro)) << erro;
    std::vector<unsigned> espacos, esquerdas; // the presses' times
    std::vector<_simulacao_acao> acoes;
    for (const _simulacao_passo& p : roteiro.passos) {
        if (p.pressionar && p.tecla == K::Space) espacos.push_back(p.tempo);
        if (p.pressionar && p.tecla == K::Left) esquerdas.push_back(p.tempo);
        acoes.push_back(p.pressionar ? simulacao_pressionar(p.tempo, p.tecla)
                                     : simulacao_soltar(p.tempo, p.tecla));
    }
    ASSERT_EQ(espacos.size(), 3u); // onto the board, the cut-short jump, the last jump
    ASSERT_EQ(esquerdas.size(), 1u);
    unsigned interrompido = espacos[1], virada = esquerdas[0], pulo = espacos[2];
    std::vector<Amostra> amostras;
    simulacao_executar(roteiro.fim - tempo_tempoAtual(), PASSO,
                       mais(std::move(acoes), amostrar(interrompido, roteiro.fim, &amostras)));

    // The walkthrough still does what it is for: the crouch shows, and the ground is left before the
    // take-off is due.
    auto primeira = [&](unsigned de, auto condicao) -> const Amostra* {
        for (const Amostra& a : amostras)
            if (a.t > de && condicao(a)) return &a;
        return nullptr;
    };
    const Amostra* agachado = primeira(interrompido, [](const Amostra& a) { return a.pulando == 'S'; });
    ASSERT_NE(agachado, nullptr);
    const Amostra* saiu = primeira(agachado->t, [](const Amostra& a) { return a.chao == 0; });
    ASSERT_NE(saiu, nullptr);
    ASSERT_LT(saiu->t, agachado->t + 300 - PASSO);
    const Amostra* preso =
        primeira(saiu->t - 1, [&](const Amostra& a) { return a.t <= virada && a.pulando != 'N'; });
    if (preso) {
        ADD_FAILURE() << "\"pulando\" still 'S' at " << preso->t << " ms, off the ground from " << saiu->t
                      << " ms";
    }

    // The turn is a ground turn, as from standing: columns 10 to 13, then the facing flips and the
    // ground cycle plays again, before the next jump.
    const Amostra* virou = primeira(virada + PASSO, [](const Amostra& a) { return a.direcao == -1; });
    unsigned fimDaVirada = virou ? virou->t : pulo;
    EXPECT_LT(fimDaVirada, pulo) << "the facing never flipped";
    const Amostra* fora = primeira(virada + PASSO, [&](const Amostra& a) {
        return a.t < fimDaVirada && (a.coluna < 10 || a.coluna > 13);
    });
    if (fora) ADD_FAILURE() << "column " << fora->coluna << " at " << fora->t << " ms, turning on the ground";
    const Amostra* antes = primeira(virada, [&](const Amostra& a) { return a.t + PASSO >= pulo; });
    ASSERT_NE(antes, nullptr);
    EXPECT_LT(antes->coluna, 10);
    EXPECT_EQ(antes->direcao, -1);
    EXPECT_EQ(antes->largura, -750);

    EXPECT_NE(decolagem(amostras, pulo), nullptr) << "the next jump does not take off";
    EXPECT_EQ(var("pulando"), 'N');
    EXPECT_EQ(var("virando"), 1);
}

TEST_F(Jogo, ASizeChangeWhileSwitchedOffDoesNothingButTheCycleGoesOn) {
    ate(9000);
    entidades_entidade_chamarFuncao(personagem(), "desligar");
    EXPECT_EQ(corpo(FISICA_CORPO_DINAMICO), 'N');
    EXPECT_EQ(sprite(VIDEO_IMPRESSAO_TRANSPARENCIA), 1000);
    ate(11000); // "crescer" at 10 s found it switched off
    EXPECT_EQ(var("tamanho"), 2);
    EXPECT_EQ(corpo(FISICA_CORPO_ESCALA_X), 200);
    EXPECT_EQ(zoom(), 2500);
    entidades_entidade_chamarFuncao(personagem(), "ligar");
    EXPECT_EQ(corpo(FISICA_CORPO_DINAMICO), 'S');
    EXPECT_EQ(sprite(VIDEO_IMPRESSAO_TRANSPARENCIA), 0);
    ate(21000); // "diminuir" at 20 s: already small
    EXPECT_EQ(var("tamanho"), 2);
    EXPECT_EQ(corpo(FISICA_CORPO_ESCALA_X), 200);
    ate(31000); // "crescer" at 30 s, scheduled all the same
    EXPECT_EQ(var("tamanho"), 1);
    EXPECT_EQ(corpo(FISICA_CORPO_ESCALA_X), 1000);
    EXPECT_EQ(zoom(), 1000);
}

// The character's numbers, on a long flat floor far from the level (ground for both sizes) and on
// the level itself. Printed for the notes; the checks hold what the level's design relies on.
TEST_F(Jogo, MeasuredNumbersOfTheCharacter) {
    criarChao();
    const long CHAO = CHAO_Y; // floor top, tenths

    struct Medida {
        double aceleracao, velocidadeMaxima, altura;
    } medidas[2];
    // Big from 13 s, small from 21 s: a jump from standing, then 6 s of walking right.
    for (int i = 0; i < 2; i++) {
        unsigned t = i == 0 ? LIVRE : 22000;
        ate(t, {em(t - 800, [] { colocar(201000, 49000); })});
        std::vector<Amostra> amostras;
        ate(t + 7800, mais(amostrar(t, t + 7800, &amostras),
                           {simulacao_pressionar(t, K::Space), simulacao_soltar(t + 50, K::Space),
                            simulacao_pressionar(t + 1600, K::Right), simulacao_soltar(t + 7600, K::Right)}));
        long y0 = amostras.front().y, topo = y0;
        const Amostra *inicio = nullptr, *depois = nullptr;
        double maxima = 0;
        for (const Amostra& a : amostras) {
            if (a.t < t + 1600) topo = std::min(topo, a.y);
            if (!inicio && a.t >= t + 1600 + PASSO && a.vx > 0) inicio = &a;
            if (inicio && !depois && a.t >= inicio->t + 192) depois = &a;
            maxima = std::max(maxima, a.vx / 10.0);
        }
        ASSERT_NE(depois, nullptr);
        medidas[i] = {(depois->vx - inicio->vx) / 10.0 / ((depois->t - inicio->t) / 1000.0), maxima,
                      (y0 - topo) / 10.0};
        EXPECT_NEAR(y0, CHAO - (i == 0 ? 500 : 100), 20); // standing on the foot
    }
    printf("mass M %.1f, massa %ld -> %ld, ground force %d -> %d (written 500)\n", massaDoCorpo(),
           var("massa original"), var("massa original") * 800 / 1000, 500 * 100 / (10000 / (1770 / 20)),
           500 * 100 / (10000 / (1416 / 20)));
    const char* nomes[] = {"big", "small"};
    for (int i = 0; i < 2; i++)
        printf("%s: ground acceleration %.0f px/s2, top speed %.0f px/s, jump %.1f px\n", nomes[i],
               medidas[i].aceleracao, medidas[i].velocidadeMaxima, medidas[i].altura);
    EXPECT_GT(medidas[0].altura, 70); // the big jump clears bridge 2's 70 px step
    EXPECT_LT(medidas[1].altura, medidas[0].altura);
    EXPECT_GT(medidas[0].aceleracao, medidas[1].aceleracao);

    // The 15 px gap between the two ledges at y 1365 (x 395 to 410): the small one drops through it.
    ate(30700, {em(29900, [] { colocar(4025, 13300); })});
    long ySmall = corpo(FISICA_CORPO_Y);
    ate(33000, {em(31500, [] { colocar(4025, 13050); })});
    long yBig = corpo(FISICA_CORPO_Y);
    printf("over the 15 px gap: small ends at y %.1f px, big at y %.1f px\n", ySmall / 10.0, yBig / 10.0);
    EXPECT_GT(ySmall, 13650);
    EXPECT_LT(yBig, 13650);
}

// Walking from the start, where the character stands between two 45-degree slopes.
TEST_F(Jogo, TheCharacterCannotWalkUpTheFortyFiveDegreeSlopes) {
    ate(LIVRE);
    long x0 = corpo(FISICA_CORPO_X), y0 = corpo(FISICA_CORPO_Y);
    long menorY[2] = {y0, y0}, extremoX[2] = {x0, x0};
    std::vector<_simulacao_acao> acoes = {
        simulacao_pressionar(LIVRE, K::Right), simulacao_soltar(LIVRE + 3000, K::Right),
        simulacao_pressionar(LIVRE + 3500, K::Left), simulacao_soltar(LIVRE + 6500, K::Left)};
    for (unsigned t = LIVRE; t < LIVRE + 6500; t += PASSO)
        acoes.push_back(em(t, [&, t] {
            int lado = t < LIVRE + 3250 ? 0 : 1;
            menorY[lado] = std::min(menorY[lado], corpo(FISICA_CORPO_Y));
            extremoX[lado] = lado == 0 ? std::max(extremoX[0], corpo(FISICA_CORPO_X))
                                       : std::min(extremoX[1], corpo(FISICA_CORPO_X));
        }));
    ate(LIVRE + 6600, acoes);
    printf("walking right: up to x %.1f, rising %.1f px; left: down to x %.1f, rising %.1f px\n",
           extremoX[0] / 10.0, (y0 - menorY[0]) / 10.0, extremoX[1] / 10.0, (y0 - menorY[1]) / 10.0);
    // The valley is 140 px wide; the slopes begin at x 700 and 840.
    EXPECT_LT(y0 - menorY[0], 150);
    EXPECT_LT(y0 - menorY[1], 150);
}

} // namespace
