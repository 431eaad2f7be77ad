// The level's objects on the real level at a fixed step: trampolines, drawbridges, fans, the text box
// and the two ends, met by the character (put in place where a case needs it) and by plain bodies.
#include "conteudo/conteudo.h"
#include "conteudo/level_0_mapa.h"
#include "leitura.h"
#include "motor/audio.h"
#include "motor/dados.h"
#include "motor/engine.h"
#include "motor/entidades.h"
#include "motor/fisica.h"
#include "motor/tempo.h"
#include "motor/video.h"
#include "nome_do_caso.h"
#include "simulacao.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

namespace {

using K = sf::Keyboard;
const unsigned PASSO = 16;

// --- Reading the game ---

long var(unsigned dono, const char* nome) {
    return dados_pegarVariavel(dono, nome, 0);
}
unsigned handle(unsigned dono, const char* nome) {
    return static_cast<unsigned>(var(dono, nome));
}
unsigned jogador() {
    return handle(0, "jogador");
}
unsigned personagem() {
    return handle(jogador(), "personagem");
}
long corpo(unsigned e, unsigned propriedade) {
    return engine_propriedade_pegarValor(ENGINE_MODULO_FISICA, FISICA_MODELO_CORPO, propriedade, e, nullptr);
}
void mudarCorpo(unsigned e, unsigned propriedade, long valor) {
    engine_propriedade_mudarValor(ENGINE_MODULO_FISICA, FISICA_MODELO_CORPO, propriedade, e, valor);
}
long impressao(unsigned h, unsigned propriedade) {
    return engine_propriedade_pegarValor(ENGINE_MODULO_VIDEO, VIDEO_MODELO_IMPRESSAO, propriedade, h,
                                         nullptr);
}
long transparencia(unsigned h) {
    return impressao(h, VIDEO_IMPRESSAO_TRANSPARENCIA);
}
long sprite(unsigned propriedade) {
    return impressao(handle(personagem(), "animacao"), propriedade);
}
long zoom() {
    return engine_propriedade_pegarValor(ENGINE_MODULO_VIDEO, VIDEO_MODELO_CAMERA, VIDEO_CAMERA_ZOOM,
                                         handle(0, "camera"), nullptr);
}
int figuras(unsigned e) {
    return static_cast<int>(fisica_corpo_pegarQuantidadeFiguras(e));
}
// The mass the world gives a dynamic body: its "massa" property, in thousandths.
double massaDoCorpo(unsigned e) {
    return corpo(e, FISICA_CORPO_MASSA) / 1000.0;
}
// Where the latest physics step left a body's centre, tenths of a pixel.
std::pair<long, long> posicaoNoPasso(unsigned e) {
    long x = 0, y = 0;
    fisica_corpo_pegarPosicaoNoPasso(e, &x, &y);
    return {x, y};
}

// The animations standing in a layer (created in that order).
std::vector<unsigned> naCamada(long camada) {
    return impressoesNaCamada(camada);
}

// Where the level puts its objects, from the content's own table.
const _conteudo_objetoNivel& TRAMPOLIM_1 = *conteudo_level_0_pegarObjeto(CONTEUDO_LUGAR_TRAMPOLIM_1);
const _conteudo_objetoNivel& TRAMPOLIM_2 = *conteudo_level_0_pegarObjeto(CONTEUDO_LUGAR_TRAMPOLIM_2);
const _conteudo_objetoNivel& PONTE_1 = *conteudo_level_0_pegarObjeto(CONTEUDO_LUGAR_PONTE_1);
const _conteudo_objetoNivel& PONTE_2 = *conteudo_level_0_pegarObjeto(CONTEUDO_LUGAR_PONTE_2);
const _conteudo_objetoNivel& EVENTO = *conteudo_level_0_pegarObjeto(CONTEUDO_LUGAR_EVENTO);
const _conteudo_objetoNivel& FIM_1 = *conteudo_level_0_pegarObjeto(CONTEUDO_LUGAR_FIM_1);
const _conteudo_objetoNivel& FIM_2 = *conteudo_level_0_pegarObjeto(CONTEUDO_LUGAR_FIM_2);

// The object whose variable `marca` is set and whose body stands at (x, y): objects are found as a
// player would name them, by where the level puts them.
unsigned objeto(const char* marca, long x, long y) {
    for (unsigned h = 2; h < 1000; h++)
        if (fisica_existeCorpo(h) == 'S' && var(h, marca) != 0 && corpo(h, FISICA_CORPO_X) == x &&
            corpo(h, FISICA_CORPO_Y) == y)
            return h;
    return 0;
}
unsigned trampolim1() {
    return objeto("impulso", TRAMPOLIM_1.x, TRAMPOLIM_1.y);
}
unsigned trampolim2() {
    return objeto("impulso", TRAMPOLIM_2.x, TRAMPOLIM_2.y);
}
unsigned ponte1() {
    return objeto("pronto", PONTE_1.x, PONTE_1.y);
}
unsigned ponte2() {
    return objeto("pronto", PONTE_2.x, PONTE_2.y);
}
unsigned evento() {
    return objeto("texto", EVENTO.x, EVENTO.y);
}

// Live configurations and applications of bodies: what would pile up over a long run.
unsigned configuracoesDeCorpo() {
    return engine_modelo_pegarQuantidadeConfiguracoes(ENGINE_MODULO_FISICA, FISICA_MODELO_CORPO);
}
unsigned aplicacoesDeCorpo() {
    return engine_modelo_pegarQuantidadeAplicacoes(ENGINE_MODULO_FISICA, FISICA_MODELO_CORPO);
}

// --- Acting on the game ---

// A dynamic body is moved by velocity, never teleported: it is held still while put in place.
void colocar(unsigned e, long x, long y) {
    mudarCorpo(e, FISICA_CORPO_DINAMICO, 'N');
    mudarCorpo(e, FISICA_CORPO_X, x);
    mudarCorpo(e, FISICA_CORPO_Y, y);
    mudarCorpo(e, FISICA_CORPO_DINAMICO, 'S');
    mudarCorpo(e, FISICA_CORPO_VELOCIDADE_X, 0);
    mudarCorpo(e, FISICA_CORPO_VELOCIDADE_Y, 0);
}
void colocar(long x, long y) {
    colocar(personagem(), x, y);
}

// A plain 20 px crate that does not tumble, falling from (x, y).
unsigned soltarCaixa(long x, long y) {
    unsigned caixa = entidades_criarEntidade(CONTEUDO_MODELO_SIMPLES, x, y);
    fisica_anexarFigura(caixa, fisica_criarRetangulo(200, 200), -100, -100);
    mudarCorpo(caixa, FISICA_CORPO_PODE_RODAR, 'N');
    mudarCorpo(caixa, FISICA_CORPO_DINAMICO, 'S');
    return caixa;
}

// Records every value the engine hands to one property's setter, with the game time, while it lives:
// what a body, an impression or a sound list actually received.
struct Escrita {
    unsigned tempo, posicao;
    long valor;
};
class Gravacao {
  public:
    Gravacao(const Gravacao&) = delete;
    Gravacao& operator=(const Gravacao&) = delete;
    // The writes to one object.
    std::vector<Escrita> para(unsigned posicao) const {
        std::vector<Escrita> delas;
        for (const Escrita& e : escritas)
            if (e.posicao == posicao) delas.push_back(e);
        return delas;
    }
    void limpar() { escritas.clear(); }

  protected:
    Gravacao(unsigned modulo, unsigned modelo, unsigned propriedade)
        : modulo(modulo), modelo(modelo), propriedade(propriedade) {
        ativas().push_back(this);
        engine_mudarObservador(observar);
    }
    ~Gravacao() {
        ativas().erase(std::find(ativas().begin(), ativas().end(), this));
        if (ativas().empty()) engine_mudarObservador(nullptr);
    }

  private:
    // The engine holds one observer: it hands each write to the recordings of that property.
    static std::vector<Gravacao*>& ativas() {
        static std::vector<Gravacao*> lista;
        return lista;
    }
    static void observar(unsigned modulo, unsigned modelo, unsigned propriedade, unsigned posicao,
                         long valor) {
        for (Gravacao* g : ativas())
            if (g->modulo == modulo && g->modelo == modelo && g->propriedade == propriedade)
                g->escritas.push_back({tempo_tempoAtual(), posicao, valor});
    }
    unsigned modulo, modelo, propriedade;
    std::vector<Escrita> escritas;
};
template <unsigned MODULO, unsigned MODELO, unsigned PROPRIEDADE>
class Gravador : public Gravacao {
  public:
    Gravador() : Gravacao(MODULO, MODELO, PROPRIEDADE) {}
};

struct Objetos : ::testing::Test {
    void SetUp() override { ASSERT_TRUE(simulacao_iniciar()); }
    void TearDown() override { simulacao_finalizar(); }
    void ate(unsigned ate, std::vector<_simulacao_acao> acoes = {}) {
        if (tempo_tempoAtual() < ate) simulacao_executar(ate - tempo_tempoAtual(), PASSO, std::move(acoes));
    }
    // Runs to `ate` calling `f` before every frame from now on.
    void acompanhar(unsigned ate, std::function<void()> f, std::vector<_simulacao_acao> acoes = {}) {
        for (unsigned t = tempo_tempoAtual(); t < ate; t += PASSO)
            acoes.push_back({t, f});
        this->ate(ate, std::move(acoes));
    }
};

// One run of the real level per case of a table, each case a test of its own named after it.
template <typename C>
struct ObjetosComCaso : Objetos, ::testing::WithParamInterface<C> {};

// The character's size cycle: "tamanho" turns at 10 s, 20 s, 30 s...; "mudou_tamanho" comes 880 ms later.
const unsigned CRESCE = 10000, DIMINUI = 20000, MUDANCA = 880;

// --- Trampolines ---

namespace trampolim {

const long ALTURA = TRAMPOLIM_1.y; // the board's top, at rest
const unsigned LANCE = DIMINUI + MUDANCA;
struct Caso {
    const char* nome;
    unsigned em;      // put on the board's middle at this time
    bool grande;      // big then, small otherwise
    unsigned ate;     // watched until
    unsigned prensou; // when it is fully down; 0 never
    bool lancado;
};
const Caso casos[] = {
    {"small lands: neither pressed nor launched", 3000, false, CRESCE - 100, 0, false},
    {"small lands, then grows on it: pressed from the size change", 3000, false, 12500,
     CRESCE + MUDANCA + 1000, false},
    {"big lands, fully pressed when it shrinks: launched", 17000, true, LANCE + 2500, 17000 + 1000, true},
    {"big lands 100 ms before it shrinks: only released", 19900, true, LANCE + 2500, 0, false},
};

class Trampolim : public ObjetosComCaso<Caso> {};

TEST_P(Trampolim, PressedOnlyByTheBigCharacterLaunchesItWhenItShrinksFullyPressed) {
    const Caso& c = GetParam();
    unsigned t = trampolim1(), g = personagem();
    ASSERT_NE(t, 0u);
    EXPECT_EQ(var(t, "altura"), ALTURA);
    EXPECT_EQ(var(t, "impulso"), TRAMPOLIM_1.impulso);
    Gravador<ENGINE_MODULO_FISICA, FISICA_MODELO_CORPO, FISICA_CORPO_IMPULSO_Y> impulsos;
    // Just above the board (the foot is 50 px, or 10 px when small, below the body's centre).
    long y = ALTURA - (c.grande ? 500 : 100) - 10;
    ate(c.em, {{c.em, [y] { colocar(7700, y); }}});

    unsigned prensou = 0;
    long yAntes = 0, vyAntes = 0, vyDepois = 0, topo = corpo(g, FISICA_CORPO_Y), descidaAntes = 0;
    acompanhar(c.ate, [&] {
        unsigned agora = tempo_tempoAtual();
        if (!prensou && var(t, "pressionado") == 'S') {
            prensou = agora;
            EXPECT_EQ(corpo(t, FISICA_CORPO_Y), ALTURA + 100);
        }
        if (agora == LANCE - PASSO) {
            yAntes = corpo(g, FISICA_CORPO_Y);
            vyAntes = corpo(g, FISICA_CORPO_VELOCIDADE_Y);
            descidaAntes = corpo(t, FISICA_CORPO_Y) - ALTURA;
        }
        if (agora == LANCE) vyDepois = corpo(g, FISICA_CORPO_VELOCIDADE_Y);
        if (agora >= LANCE) topo = std::min(topo, corpo(g, FISICA_CORPO_Y));
        if (!c.grande && agora < CRESCE + MUDANCA) { // small on the board
            EXPECT_EQ(corpo(t, FISICA_CORPO_Y), ALTURA) << agora;
            if (agora > c.em + 200) {
                EXPECT_EQ(handle(t, "personagem"), g) << agora;
            }
        }
    });
    if (c.prensou) {
        EXPECT_GE(prensou, c.prensou);
        EXPECT_LE(prensou, c.prensou + 2 * PASSO);
    } else {
        EXPECT_EQ(prensou, 0u);
    }
    std::vector<Escrita> recebidos = impulsos.para(g);
    if (c.lancado) {
        ASSERT_EQ(recebidos.size(), 1u);
        EXPECT_EQ(recebidos[0].valor, -11571); // 1330 x -8700 / 1000
        EXPECT_EQ(recebidos[0].tempo, LANCE);
        // The body took it: its velocity jumped by the impulse over its mass (tenths of a pixel/s).
        EXPECT_NEAR(vyDepois - vyAntes, -11571 * 100 / massaDoCorpo(g), 500);
        printf("trampoline 1 launch: %.1f px/s up (mass %.1f), %.1f px high from y %.1f px\n",
               -vyDepois / 10.0, massaDoCorpo(g), (yAntes - topo) / 10.0, yAntes / 10.0);
        EXPECT_GT(yAntes - topo, 8000);
    } else {
        EXPECT_TRUE(recebidos.empty());
    }
    if (c.grande && !c.lancado) {
        EXPECT_GT(descidaAntes, 50); // on its way down when the shrink came
        // The board springs back 9 px in 22 ms, which tosses the small character up a little.
        printf("released from %ld tenths down: the character rose %.1f px\n", descidaAntes,
               (yAntes - topo) / 10.0);
        EXPECT_LT(yAntes - topo, 1500);
    }
    if (c.grande) { // back at rest, nothing pending
        EXPECT_EQ(var(t, "pressionado"), 'N');
        EXPECT_EQ(corpo(t, FISICA_CORPO_Y), ALTURA);
        EXPECT_EQ(var(t, "evento"), 0);
    }
}

INSTANTIATE_TEST_SUITE_P(Objetos, Trampolim, ::testing::ValuesIn(casos), nomeDoCaso<Caso>);

} // namespace trampolim

// While the board goes down, the spring parts follow it; released, everything is back at rest.
TEST_F(Objetos, TheSpringFollowsTheBoardDownAndBack) {
    unsigned t = trampolim1();
    ASSERT_NE(t, 0u);
    struct Parte {
        const char* nome;
        long y, rotacao, yPrensado, rotacaoPrensada;
    } partes[] = {{"meiamolaB", 17492, -82, 17492, -41},
                  {"meiamolaT", 17292, 1718, 17392, 1759},
                  {"molaB", 17417, 82, 17455, 41},
                  {"molaM", 17417, -82, 17455, -41},
                  {"molaT", 17317, 82, 17405, 41}};
    for (const Parte& p : partes) {
        SCOPED_TRACE(p.nome);
        EXPECT_NEAR(corpo(handle(t, p.nome), FISICA_CORPO_Y), p.y, 1);
        EXPECT_NEAR(corpo(handle(t, p.nome), FISICA_CORPO_ROTACAO), p.rotacao, 1);
    }
    ate(17000, {{17000, [] { colocar(TRAMPOLIM_1.x + 350, TRAMPOLIM_1.y - 510); }}});
    ate(19000);
    EXPECT_EQ(var(t, "pressionado"), 'S');
    EXPECT_EQ(corpo(t, FISICA_CORPO_Y), 17180);
    EXPECT_EQ(corpo(handle(t, "plataforma1"), FISICA_CORPO_Y), 17180); // its sensors go with it
    for (const Parte& p : partes) {
        SCOPED_TRACE(p.nome);
        EXPECT_NEAR(corpo(handle(t, p.nome), FISICA_CORPO_Y), p.yPrensado, 1);
        EXPECT_NEAR(corpo(handle(t, p.nome), FISICA_CORPO_ROTACAO), p.rotacaoPrensada, 1);
    }
    ate(19500, {{19000, [] { colocar(7150, 16500); }}}); // stepped off
    EXPECT_EQ(handle(t, "personagem"), 0u);
    EXPECT_EQ(corpo(t, FISICA_CORPO_Y), TRAMPOLIM_1.y);
    for (const Parte& p : partes) {
        SCOPED_TRACE(p.nome);
        EXPECT_NEAR(corpo(handle(t, p.nome), FISICA_CORPO_Y), p.y, 1);
        EXPECT_NEAR(corpo(handle(t, p.nome), FISICA_CORPO_ROTACAO), p.rotacao, 1);
    }
}

// --- Drawbridges ---

namespace ponte {

struct Caso {
    const char* nome;
    unsigned em;      // put on the bridge's middle at this time
    long y;           // body centre, just above the planks at 840 px
    unsigned de, ate; // when it must open
};
const Caso casos[] = {
    {"big steps onto it: opens at once", 13000, 7880, 13000, 13100},
    {"small on it: opens when it has grown", 5000, 8290, CRESCE + MUDANCA, CRESCE + MUDANCA + 2 * PASSO},
};

class Ponte : public ObjetosComCaso<Caso> {};

TEST_P(Ponte, OpensUnderTheBigCharacterAndClosesOneAndAHalfSecondsLater) {
    const Caso& c = GetParam();
    unsigned p = ponte1(), g = personagem();
    ASSERT_NE(p, 0u);
    unsigned esquerdo = handle(p, "lado esquerdo"), direito = handle(p, "lado direito");
    std::vector<unsigned> sensores = {handle(p, "plataforma1"), handle(p, "plataforma2"),
                                      handle(p, "plataforma3")};
    unsigned abriu = 0, baixou = 0, fechou = 0, subiu = 0;
    long yAoAbrir = 0;
    acompanhar(c.ate + 3000,
               [&] {
                   unsigned agora = tempo_tempoAtual();
                   long rotacao = corpo(esquerdo, FISICA_CORPO_ROTACAO);
                   if (!abriu && var(p, "pronto") == 'N') {
                       abriu = agora;
                       yAoAbrir = corpo(g, FISICA_CORPO_Y);
                       for (unsigned s : sensores)
                           EXPECT_EQ(corpo(s, FISICA_CORPO_Y), PONTE_1.y - 50000);
                   }
                   if (abriu && !baixou && rotacao >= 899) {
                       baixou = agora;
                       EXPECT_NEAR(corpo(direito, FISICA_CORPO_ROTACAO), -900, 1);
                   }
                   if (abriu && !fechou && var(p, "pronto") == 'S') {
                       fechou = agora;
                       for (unsigned s : sensores)
                           EXPECT_EQ(corpo(s, FISICA_CORPO_Y), PONTE_1.y);
                   }
                   if (fechou && !subiu && std::abs(rotacao) <= 1) subiu = agora;
               },
               {{c.em, [&c] { colocar(11200, c.y); }}});
    EXPECT_GE(abriu, c.de);
    EXPECT_LE(abriu, c.ate);
    EXPECT_NEAR(baixou - abriu, 500, PASSO);
    EXPECT_NEAR(fechou - abriu, 1500, PASSO); // whoever stands there
    EXPECT_NEAR(subiu - fechou, 500, PASSO);
    EXPECT_GT(corpo(g, FISICA_CORPO_Y), yAoAbrir + 1000); // the character fell through
    printf("%s: opens at %u ms, halves down %u ms later, closes %u ms after opening, shut %u ms later\n",
           c.nome, abriu, baixou - abriu, fechou - abriu, subiu - fechou);
}

INSTANTIATE_TEST_SUITE_P(Objetos, Ponte, ::testing::ValuesIn(casos), nomeDoCaso<Caso>);

} // namespace ponte

// Both figures of the small character touch the middle: the bridge hears of size changes from the
// first contact to the last parting, and not after.
TEST_F(Objetos, ABridgeTheCharacterHasLeftStaysShutWhenItGrowsElsewhere) {
    unsigned p = ponte1(), g = personagem();
    ASSERT_NE(p, 0u);
    auto avisos = [g, p] {
        int n = 0;
        for (unsigned i = 1; i <= dados_variavel_pegarTamanho(g, "avisar tamanho", 0); i++)
            if (dados_pegarVariavel(g, "avisar tamanho", 1, i) == static_cast<long>(p)) n++;
        return n;
    };
    ate(6000, {{5000, [] { colocar(11200, 8290); }}});
    EXPECT_EQ(var(p, CONTEUDO_COLISOES), 2);
    EXPECT_EQ(avisos(), 1);
    ate(7000, {{6000, [] { colocar(7150, 16900); }}}); // back to the start, beside trampoline 1
    EXPECT_EQ(var(p, CONTEUDO_COLISOES), 0);
    EXPECT_EQ(avisos(), 0);
    acompanhar(CRESCE + MUDANCA + 1000, [p] { EXPECT_EQ(var(p, "pronto"), 'S') << tempo_tempoAtual(); });
    EXPECT_EQ(var(g, "tamanho"), 1);
    EXPECT_EQ(dados_variavel_pegarTamanho(p, "movimento", 0), 0u);
}

// The small character thrown at bridge 2's planks (x 350 to 490 px, 20 px thick, top at 1540 px) as
// fast as the trampolines throw it: up at 1330 x 87 / 55 = 2104 and 1100 x 87 / 55 = 1740 px/s, and
// down as it comes back from those heights (1176 and 874 px, its speed halving every second: about 1030
// and 940 px/s) or from higher still (1414 px/s, where damping holds a fall). A step of 1/60 s carries it
// 16 to 35 px, as far as the planks are thick: no step may take its centre past their middle, from
// where it would be pushed out on the far side.
namespace ponteFechada {

const long TOPO = PONTE_2.y, FUNDO = TOPO + 200, MEIO = TOPO + 100; // the planks' faces and middle
const long PE = 100; // the small character's bottom below its centre
struct Caso {
    const char* nome;
    long y, vy; // start of the body's centre and velocity, tenths
};
const Caso casos[] = {
    {"up at trampoline 1's launch", FUNDO + 200, -21040},
    {"up at trampoline 2's launch", FUNDO + 200, -17400},
    {"down from trampoline 1's height", TOPO - PE - 300, 10290},
    {"down from trampoline 2's height", TOPO - PE - 300, 9400},
    {"down from higher still", TOPO - PE - 300, 14140},
};
// Along the planks, up to the right end: from x 487.5 px on, the 5 px trunk overhangs it, and the
// shortest way out of the plank is sideways, off the end.
const long xs[] = {3600, 4200, 4800, 4870};

class PonteFechada : public ObjetosComCaso<Caso> {};

TEST_P(PonteFechada, NothingThrownAtItPassesThroughItsPlanks) {
    const Caso& c = GetParam();
    unsigned p = ponte2(), g = personagem();
    ASSERT_NE(p, 0u);
    ate(2000);
    for (long x : xs) {
        SCOPED_TRACE("from x " + std::to_string(x));
        ASSERT_EQ(var(g, "tamanho"), 2);
        ASSERT_EQ(var(p, "pronto"), 'S');
        colocar(x, c.y);
        mudarCorpo(g, FISICA_CORPO_VELOCIDADE_Y, c.vy);
        bool acima = c.vy > 0;
        // The furthest the body's centre got toward the planks' far side while over them, from where
        // the latest step left it: positions read between steps run ahead of it by the time left
        // over, through whatever is in the way.
        long alem = -100000;
        acompanhar(tempo_tempoAtual() + 400, [&] {
            auto [gx, gy] = posicaoNoPasso(g);
            if (gx < PONTE_2.x || gx > 4870) return; // off the planks (the fan by the bridge blows it right)
            alem = std::max(alem, acima ? gy - MEIO : MEIO - gy);
        });
        EXPECT_LT(alem, 0);
        long gx = corpo(g, FISICA_CORPO_X), gy = corpo(g, FISICA_CORPO_Y);
        if (!acima) {
            EXPECT_GT(gy, FUNDO); // fallen back
        } else if (gx >= PONTE_2.x && gx <= 4870) {
            EXPECT_NEAR(gy + PE, TOPO, 50); // standing on them
        }
        colocar(7000, 16500); // away, so that the next throw meets the fan and the bridge anew
        ate(tempo_tempoAtual() + 100);
    }
}

INSTANTIATE_TEST_SUITE_P(Objetos, PonteFechada, ::testing::ValuesIn(casos), nomeDoCaso<Caso>);

} // namespace ponteFechada

// Bridge 2's right plank ends at x 490 px, where the level's slope starts at the plank's height and runs
// down to the right; below the plank's end, the slope's wall drops into the pit. The small character's
// foot (radius 2.5 px, bottom 10 px below its centre) set down, hopping or falling as fast as the
// trampolines send it onto the plank's end: with its centre over the plank it stands there; from 1 px
// past the end (where the corner tilts the foot's contact more than its friction holds) it goes down
// the slope. Never into the pit: a landing sunk deeper than the foot is round leaves the plank's end
// and the wall closer than its top, and was pushed out sideways, down the seam between them.
namespace pontaDaPonte {

const long TOPO = PONTE_2.y, FIM = 4900; // the plank's top and end
const long PE = 100, RAIO = 25;          // the small character's bottom below its centre; its foot
struct Caso {
    const char* nome;
    long altura, vy; // of the foot's bottom above the plank, and velocity, tenths
};
const Caso casos[] = {
    {"set down on it", 0, 0},
    {"a small hop", 50, 0},
    {"down from trampoline 2's height", 300, 9400},
    {"down from trampoline 1's height", 300, 10290},
    {"down from higher still", 300, 14140},
};

class PontaDaPonte : public ObjetosComCaso<Caso> {};

TEST_P(PontaDaPonte, TheSmallCharacterLandingThereStandsOnItOrGoesDownTheSlopeNeverIntoThePit) {
    const Caso& c = GetParam();
    unsigned p = ponte2(), g = personagem();
    ASSERT_NE(p, 0u);
    ate(2000);
    for (long x = 4860; x <= 4930; x += 5) {
        SCOPED_TRACE("at x " + std::to_string(x));
        ASSERT_EQ(var(g, "tamanho"), 2);
        ASSERT_EQ(var(p, "pronto"), 'S');
        colocar(x, TOPO - PE - c.altura);
        mudarCorpo(g, FISICA_CORPO_VELOCIDADE_Y, c.vy);
        // How far the foot got below the plank's top while the centre was left of its end.
        long fundo = -100000;
        acompanhar(tempo_tempoAtual() + 400, [&] {
            auto [gx, gy] = posicaoNoPasso(g);
            if (gx < FIM) fundo = std::max(fundo, gy + PE - TOPO);
        });
        EXPECT_LE(fundo, RAIO);
        long gx = corpo(g, FISICA_CORPO_X), gy = corpo(g, FISICA_CORPO_Y);
        if (x <= FIM) { // standing on the plank, the foot on its top
            EXPECT_NEAR(gy + PE, TOPO, 5);
            EXPECT_LT(gx, FIM + RAIO);
        } else if (x >= FIM + 10) { // off the plank, on the slope
            EXPECT_GT(gx, FIM + RAIO);
            EXPECT_LE(gy + PE, TOPO + (gx - FIM) + 5);
        }
        colocar(7000, 16500); // away, so that the next landing meets the bridge anew
        ate(tempo_tempoAtual() + 100);
    }
}

INSTANTIATE_TEST_SUITE_P(Objetos, PontaDaPonte, ::testing::ValuesIn(casos), nomeDoCaso<Caso>);

} // namespace pontaDaPonte

// --- Fans ---

namespace ventilador {

struct Caso {
    const char* nome;
    unsigned em;
    long x, y;     // inside the fan's area
    long esperada; // horizontal velocity written, 0 for none
};
const Caso casos[] = {
    {"big passes fan 1 unaffected", 13500, 8900, 12500, 0},
    {"small in fan 1 (left, speed 3)", 5000, 8900, 12500, -18000},
    {"small in fan 3 (right, speed 1)", 5000, 7500, 5500, 6000},
};

class Ventilador : public ObjetosComCaso<Caso> {};

TEST_P(Ventilador, ThrowsOnlyTheSmallCharacterSideways) {
    const Caso& c = GetParam();
    unsigned g = personagem();
    ate(c.em, {{c.em, [&c] { colocar(c.x, c.y); }}});
    Gravador<ENGINE_MODULO_FISICA, FISICA_MODELO_CORPO, FISICA_CORPO_VELOCIDADE_X> velocidades;
    long vx = 0, maior = 0;
    ate(c.em + 2 * PASSO);
    vx = corpo(g, FISICA_CORPO_VELOCIDADE_X);
    acompanhar(c.em + 300, [&] { maior = std::max(maior, std::abs(corpo(g, FISICA_CORPO_VELOCIDADE_X))); });
    std::vector<Escrita> escritas = velocidades.para(g);
    if (c.esperada == 0) {
        EXPECT_TRUE(escritas.empty());
        EXPECT_LT(maior, 100);
    } else {
        ASSERT_FALSE(escritas.empty());
        for (const Escrita& e : escritas) // one per figure of the character
            EXPECT_EQ(e.valor, c.esperada);
        EXPECT_LE(escritas.front().tempo, c.em + 2 * PASSO);
        EXPECT_NEAR(vx, c.esperada, std::abs(c.esperada) / 20); // less one frame of damping
    }
}

INSTANTIATE_TEST_SUITE_P(Objetos, Ventilador, ::testing::ValuesIn(casos), nomeDoCaso<Caso>);

} // namespace ventilador

// --- The text box ---

namespace caixaDeTexto {

struct Caso {
    const char* nome;
    unsigned tecla;     // the right arrow goes down (and stays) at this time
    unsigned andaDesde; // the character walks from this time
};
const Caso casos[] = {
    {"dismissed during the opening: the keys wait for its end", 5000, 12500},
    {"dismissed after the opening: the keys come back 0.5 s later", 13000, 13000 + PASSO + 500},
};

class CaixaDeTexto : public ObjetosComCaso<Caso> {};

TEST_P(CaixaDeTexto, ShowsAtTheFirstLandingAndHoldsTheKeysUntilOneDismissesIt) {
    const Caso& c = GetParam();
    unsigned e = evento(), p = jogador(), g = personagem();
    ASSERT_NE(e, 0u);
    EXPECT_EQ(figuras(e), 1);
    EXPECT_NEAR(corpo(e, FISICA_CORPO_ROTACAO), -900, 1); // a strip across the landing, 210 px long
    // The character lands on it at the start, under the white screen.
    while (var(e, "vezes") != 0 && tempo_tempoAtual() < 1000)
        ate(tempo_tempoAtual() + PASSO);
    unsigned contato = tempo_tempoAtual();
    EXPECT_LT(contato, 600u);
    EXPECT_EQ(var(p, "parado"), 'S');
    unsigned caixa = handle(e, "anm caixa"), pressionado = handle(e, CONTEUDO_ANM_BOTAO_PRESSIONADO),
             solto = handle(e, CONTEUDO_ANM_BOTAO_SOLTO);
    ASSERT_NE(caixa, 0u);
    EXPECT_EQ(impressao(caixa, VIDEO_IMPRESSAO_CAMADA), 16000);
    EXPECT_EQ(impressao(pressionado, VIDEO_IMPRESSAO_CAMADA), 17000);
    // The text, made at the start, hidden until the box shows, over the box in dark green.
    unsigned escritura = handle(e, "escritura");
    ASSERT_NE(escritura, 0u);
    EXPECT_STREQ(reinterpret_cast<const char*>(impressao(escritura, VIDEO_ESCRITURA_TEXTO)),
                 "Your size change device was damaged!\nCan you explore the planet like this?");
    EXPECT_EQ(impressao(escritura, VIDEO_ESCRITURA_TAMANHO), 20);
    EXPECT_EQ(impressao(escritura, VIDEO_ESCRITURA_FONTE), video_abrirFonte("Pumpkin.otf"));
    EXPECT_EQ(impressao(escritura, VIDEO_IMPRESSAO_X), 230);
    EXPECT_EQ(impressao(escritura, VIDEO_IMPRESSAO_Y), 2380);
    EXPECT_EQ(impressao(escritura, VIDEO_IMPRESSAO_CAMADA), 18000);
    EXPECT_EQ(impressao(escritura, VIDEO_IMPRESSAO_VERMELHO), 0x02 * 1000 / 255);
    EXPECT_EQ(impressao(escritura, VIDEO_IMPRESSAO_VERDE), 0x63 * 1000 / 255);
    EXPECT_EQ(impressao(escritura, VIDEO_IMPRESSAO_AZUL), 0);

    // It fades in between 0.5 s and 1 s; a key pressed meanwhile does not dismiss it. Then the
    // button blinks: pressed from 1 s to 2 s, released from 2 s to 4 s, pressed again...
    struct Amostra {
        unsigned depois;
        long caixa, pressionado, solto; // -1: fading
    } amostras[] = {{400, 1000, 1000, 1000}, {750, -1, 1000, 1000}, {1100, 0, 0, 1000},
                    {1500, 0, 0, 1000},      {2500, 0, 1000, 0},    {4500, 0, 0, 1000}};
    std::vector<_simulacao_acao> acoes = {simulacao_pressionar(contato + 800, K::Escape),
                                          simulacao_soltar(contato + 850, K::Escape)};
    for (const Amostra& a : amostras)
        acoes.push_back({contato + a.depois, [&, a] {
                             SCOPED_TRACE(a.depois);
                             long t = transparencia(caixa);
                             if (a.caixa >= 0)
                                 EXPECT_EQ(t, a.caixa);
                             else
                                 EXPECT_TRUE(t > 0 && t < 1000) << t;
                             EXPECT_EQ(transparencia(escritura), t); // the text with its box
                             EXPECT_EQ(transparencia(pressionado), a.pressionado);
                             EXPECT_EQ(transparencia(solto), a.solto);
                         }});
    ate(contato + 4600, acoes);
    EXPECT_NE(var(e, "pressionou"), 0); // listening for the key
    EXPECT_EQ(figuras(e), 0);           // the strip went a frame after the contact

    // The right arrow, held: it dismisses the box and only walks once the player is free again.
    unsigned fimDaCaixa = c.tecla + PASSO + 500;
    acompanhar(c.andaDesde + 1000,
               [&] {
                   unsigned agora = tempo_tempoAtual();
                   if (agora < c.andaDesde) {
                       EXPECT_EQ(var(g, "andando"), 'N') << agora;
                       EXPECT_EQ(corpo(g, FISICA_CORPO_FORCA_X), 0) << agora;
                   } else if (agora >= c.andaDesde + 2 * PASSO) {
                       EXPECT_EQ(var(g, "andando"), 'S') << agora;
                   }
                   if (agora > c.tecla + PASSO && agora < fimDaCaixa) {
                       EXPECT_LT(transparencia(caixa), 1000) << agora;
                   }
                   if (agora >= fimDaCaixa + PASSO) {
                       for (unsigned h : {caixa, escritura, pressionado, solto})
                           EXPECT_EQ(transparencia(h), 1000) << agora; // faded out, blinking no more
                   }
               },
               {simulacao_pressionar(c.tecla, K::Right)});
    EXPECT_EQ(var(e, "pressionou"), 0);
    EXPECT_EQ(var(e, "conf pressionado"), 0);
    EXPECT_EQ(var(e, "conf solto"), 0);
    EXPECT_EQ(var(p, "parado"), 'N');

    // Landing there again shows nothing.
    unsigned de = tempo_tempoAtual();
    ate(de + 1500, {simulacao_soltar(de, K::Right), {de, [] { colocar(7500, 16400); }}});
    EXPECT_EQ(var(e, "vezes"), 0);
    EXPECT_EQ(handle(e, "anm caixa"), caixa);
    EXPECT_EQ(transparencia(caixa), 1000);
    EXPECT_EQ(var(p, "parado"), 'N');
}

INSTANTIATE_TEST_SUITE_P(Objetos, CaixaDeTexto, ::testing::ValuesIn(casos), nomeDoCaso<Caso>);

} // namespace caixaDeTexto

// --- The ends ---

namespace fim {

struct Caso {
    const char* nome;
    long fimX, fimY; // the end's position
    long x, y;       // the character put inside its area
    long direcao, yPersonagem;
};
const Caso casos[] = {
    {"first end, upper right", FIM_1.x, FIM_1.y, 16000, 5200, 1, 1019},
    {"second end, the pit under bridge 2", FIM_2.x, FIM_2.y, 4200, 17800, -1, 1060 + 1019},
};
// After 14 s: the music has risen to its volume.
const unsigned EM = 14500;

class Fim : public ObjetosComCaso<Caso> {};

TEST_P(Fim, PlaysTheClosingSequenceOnce) {
    const Caso& c = GetParam();
    unsigned f = objeto("img fim", c.fimX, c.fimY), g = personagem();
    ASSERT_NE(f, 0u);
    unsigned musica = handle(0, "musica"), somFim = handle(0, "som fim");
    auto volume = [musica] {
        return engine_propriedade_pegarValor(ENGINE_MODULO_AUDIO, AUDIO_MODELO_LISTA, AUDIO_LISTA_VOLUME,
                                             musica, nullptr);
    };
    Gravador<ENGINE_MODULO_AUDIO, AUDIO_MODELO_LISTA, AUDIO_LISTA_ACAO> acoes;
    ate(EM);
    EXPECT_EQ(volume(), 500);
    unsigned inicio = 0;
    acompanhar(EM + 200,
               [&] {
                   if (!inicio && handle(f, "personagem") == g) inicio = tempo_tempoAtual();
               },
               {{EM, [&c] { colocar(c.x, c.y); }}});
    ASSERT_GT(inicio, 0u);
    EXPECT_LE(inicio, EM + 2 * PASSO);

    std::vector<unsigned> quadros = naCamada(30500);
    ASSERT_EQ(quadros.size(), 1u);
    unsigned quadro = quadros[0], final = 0;
    EXPECT_EQ(impressao(quadro, VIDEO_ANIMACAO_TEXTURA), var(f, "img fim"));
    for (unsigned h : naCamada(32000))
        if (impressao(h, VIDEO_ANIMACAO_TEXTURA) == var(0, "img personagem")) final = h;
    ASSERT_NE(final, 0u);
    EXPECT_EQ(impressao(quadro, VIDEO_IMPRESSAO_LARGURA), 6400);
    EXPECT_EQ(impressao(quadro, VIDEO_IMPRESSAO_ALTURA), 3600);
    EXPECT_EQ(impressao(final, VIDEO_IMPRESSAO_LARGURA), c.direcao * 480);
    EXPECT_EQ(impressao(final, VIDEO_IMPRESSAO_ALTURA), 650);
    EXPECT_EQ(impressao(final, VIDEO_IMPRESSAO_X), 1200);
    EXPECT_EQ(impressao(final, VIDEO_IMPRESSAO_Y), c.yPersonagem);
    EXPECT_EQ(impressao(final, VIDEO_ANIMACAO_QUADRO_Y), 2);

    unsigned branco = handle(0, "anm branco");
    bool colunas[10] = {};
    acompanhar(inicio + 5100,
               [&] {
                   unsigned depois = tempo_tempoAtual() - inicio;
                   long coluna = impressao(final, VIDEO_ANIMACAO_QUADRO_X);
                   if (coluna >= 0 && coluna <= 9) colunas[coluna] = true;
                   if (depois == 992) {
                       EXPECT_EQ(transparencia(branco), 1000);
                   }
                   if (depois == 1008) {
                       EXPECT_TRUE(volume() > 0 && volume() < 500) << volume();
                   }
                   if (depois == 1904) {
                       EXPECT_EQ(transparencia(quadro), 1000);
                       EXPECT_EQ(transparencia(final), 1000);
                       EXPECT_TRUE(acoes.para(somFim).empty());
                       EXPECT_EQ(corpo(g, FISICA_CORPO_DINAMICO), 'S');
                       EXPECT_TRUE(naCamada(31000).empty());
                   }
                   if (depois == 2096) {
                       EXPECT_EQ(volume(), 0);
                       EXPECT_EQ(transparencia(branco), 0);
                       EXPECT_EQ(zoom(), 604);
                   }
               },
               {});
    // The end music was told to play once, when the music had faded.
    std::vector<Escrita> tocar = acoes.para(somFim);
    ASSERT_EQ(tocar.size(), 1u);
    EXPECT_EQ(tocar[0].valor, AUDIO_ACAO_REPRODUZIR);
    EXPECT_GE(tocar[0].tempo, inicio + 2000);
    EXPECT_LE(tocar[0].tempo, inicio + 2000 + PASSO);
    if (audio_pegarSemSom() != 'S') {
        EXPECT_EQ(audio_lista_pegarTocando(somFim), 'S');
    }
    // The picture and the walking character faded in by 3 s.
    EXPECT_EQ(transparencia(quadro), 0);
    EXPECT_EQ(transparencia(final), 0);
    for (int k = 0; k < 10; k++)
        EXPECT_TRUE(colunas[k]) << "column " << k;
    // The character swelled for 5 s and was switched off at 2 s; the donut came in its place.
    EXPECT_EQ(corpo(g, FISICA_CORPO_ESCALA_X), 9000);
    EXPECT_EQ(corpo(g, FISICA_CORPO_DINAMICO), 'N');
    EXPECT_EQ(sprite(VIDEO_IMPRESSAO_TRANSPARENCIA), 1000);
    std::vector<unsigned> donuts = naCamada(31000);
    ASSERT_EQ(donuts.size(), 1u);
    unsigned donut = static_cast<unsigned>(impressao(donuts[0], VIDEO_IMPRESSAO_ENTIDADE));
    EXPECT_EQ(impressao(donuts[0], VIDEO_ANIMACAO_TEXTURA), var(0, "img donut"));
    EXPECT_EQ(impressao(donuts[0], VIDEO_IMPRESSAO_LARGURA), 2560);
    EXPECT_EQ(transparencia(donuts[0]), 0);
    // Beside the character, which has stood still since it was switched off.
    EXPECT_NEAR(corpo(donut, FISICA_CORPO_X), corpo(g, FISICA_CORPO_X) - 2920, 2);
    EXPECT_NEAR(corpo(donut, FISICA_CORPO_Y), corpo(g, FISICA_CORPO_Y) + 950, 2);
    long giro = corpo(donut, FISICA_CORPO_ROTACAO);
    ate(tempo_tempoAtual() + 500);
    EXPECT_NE(corpo(donut, FISICA_CORPO_ROTACAO), giro); // spinning
    // Both figures of the character met the area; the sequence ran once.
    EXPECT_EQ(var(f, CONTEUDO_COLISOES), 2);
    EXPECT_EQ(naCamada(30500).size(), 1u);
}

INSTANTIATE_TEST_SUITE_P(Objetos, Fim, ::testing::ValuesIn(casos), nomeDoCaso<Caso>);

} // namespace fim

// --- Bodies that are not the character ---

TEST_F(Objetos, APlainBodyChangesNoObject) {
    ate(3000);
    unsigned t = trampolim2(), p = ponte1(), f = objeto("img fim", FIM_1.x, FIM_1.y), g = personagem();
    ASSERT_NE(t, 0u);
    ASSERT_NE(p, 0u);
    ASSERT_NE(f, 0u);
    struct Caso {
        const char* nome;
        long x, y;
        std::function<void(unsigned caixa)> conferir;
    } casos[] = {
        {"through fan 2 onto trampoline 2", 15050, 6000,
         [&](unsigned caixa) {
             EXPECT_NEAR(corpo(caixa, FISICA_CORPO_X), 15050, 30);   // not blown
             EXPECT_LT(corpo(caixa, FISICA_CORPO_Y), TRAMPOLIM_2.y); // on the board
             EXPECT_EQ(var(t, CONTEUDO_COLISOES), 0);
             EXPECT_EQ(var(t, "personagem"), 0);
             EXPECT_EQ(var(t, "pressionado"), 'N');
             EXPECT_EQ(dados_variavel_pegarTamanho(t, "movimento", 0), 0u);
             EXPECT_EQ(corpo(t, FISICA_CORPO_Y), TRAMPOLIM_2.y);
         }},
        {"onto bridge 1", 11200, 8000,
         [&](unsigned caixa) {
             EXPECT_NEAR(corpo(caixa, FISICA_CORPO_Y), PONTE_1.y - 100, 20); // on the planks
             EXPECT_EQ(var(p, "pronto"), 'S');
             EXPECT_EQ(var(p, CONTEUDO_COLISOES), 0);
             EXPECT_EQ(var(p, "personagem"), 0);
             EXPECT_EQ(dados_variavel_pegarTamanho(p, "movimento", 0), 0u);
             EXPECT_NEAR(corpo(handle(p, "lado esquerdo"), FISICA_CORPO_ROTACAO), 0, 1);
         }},
        {"into the first end", 16000, 4700,
         [&](unsigned caixa) {
             EXPECT_GT(corpo(caixa, FISICA_CORPO_Y), 5600); // through the area, onto the slope
             EXPECT_EQ(var(f, CONTEUDO_COLISOES), 0);
             EXPECT_EQ(var(f, "personagem"), 0);
             EXPECT_TRUE(naCamada(30500).empty());
         }},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        unsigned caixa = soltarCaixa(c.x, c.y);
        ate(tempo_tempoAtual() + 2000);
        c.conferir(caixa);
    }
    // Nothing the character had: small, free, at its start.
    EXPECT_EQ(var(g, "tamanho"), 2);
    EXPECT_EQ(corpo(g, FISICA_CORPO_DINAMICO), 'S');
    EXPECT_EQ(zoom(), 2500);
}

// --- A long run ---

// A bridge opened and a trampoline pressed and left again and again keep the same number of
// configurations (each movement destroys the one before it) and of the character's listener entries.
TEST_F(Objetos, ObjectsUsedAgainAndAgainKeepTheirConfigurationsBounded) {
    unsigned t = trampolim1(), p = ponte1();
    ASSERT_NE(t, 0u);
    ASSERT_NE(p, 0u);
    std::vector<unsigned> configuracoes, aplicacoes, avisos;
    // Big from 10.9 s to 20 s: four rounds of 2 s, each stepping on the trampoline for 0.5 s and then
    // onto bridge 1, which opens and drops the character (and closes in the next round).
    for (unsigned volta = 0; volta < 4; volta++) {
        unsigned t0 = 11000 + volta * 2000;
        ate(t0 + 2000, {{t0, [] { colocar(TRAMPOLIM_1.x + 350, TRAMPOLIM_1.y - 510); }},
                        {t0 + 500, [] { colocar(11200, 7880); }}});
        configuracoes.push_back(configuracoesDeCorpo());
        aplicacoes.push_back(aplicacoesDeCorpo());
        avisos.push_back(dados_variavel_pegarTamanho(personagem(), "avisar tamanho", 0));
    }
    ate(19100);
    EXPECT_EQ(var(p, "pronto"), 'S');
    EXPECT_EQ(var(t, "pressionado"), 'N');
    EXPECT_EQ(configuracoes.front(), configuracoes.back());
    EXPECT_EQ(aplicacoes.front(), aplicacoes.back());
    // The character's listener list reuses the entries its objects cleared when they were left.
    EXPECT_EQ(avisos.front(), avisos.back());
    EXPECT_LE(avisos.back(), 2u);
    EXPECT_EQ(dados_variavel_pegarTamanho(p, "movimento", 0), 2u);
    EXPECT_EQ(dados_variavel_pegarTamanho(t, "movimento", 0), 6u);
}

// --- A picture missing from the archive ---

// The game's archive without "trampolim.png", packed once per build with the archive tool into a
// folder of its own; empty when it could not be made.
std::string arquivoSemTrampolim() {
    namespace fs = std::filesystem;
    const fs::path pasta = "sem_trampolim", membros = "sem_trampolim_membros";
    const fs::path arquivo = pasta / "recursos.dad";
    if (fs::exists(arquivo) && fs::last_write_time(arquivo) > fs::last_write_time("recursos.dad"))
        return arquivo.string();
    fs::remove_all(membros);
    fs::create_directories(pasta);
    std::string dad = "\"" DAD_BINARIO "\" ";
    if (system((dad + "extrair recursos.dad " + membros.string() + " >/dev/null").c_str()) != 0) return "";
    fs::remove(membros / "trampolim.png");
    if (system((dad + "empacotar " + membros.string() + " " + arquivo.string() + " >/dev/null").c_str()) != 0)
        return "";
    fs::remove_all(membros);
    return arquivo.string();
}

TEST(ObjetoSemImagem, ATrampolineWhosePictureIsMissingStillBuildsItsBodyAndSaysSo) {
    std::string arquivo = arquivoSemTrampolim();
    ASSERT_FALSE(arquivo.empty());
    std::filesystem::path antes = std::filesystem::current_path();
    std::filesystem::current_path(std::filesystem::path(arquivo).parent_path());
    testing::internal::CaptureStderr();
    bool iniciou = simulacao_iniciar();
    std::string erros = testing::internal::GetCapturedStderr();
    if (iniciou) {
        EXPECT_NE(erros.find("Imagem ausente do arquivo de recursos: trampolim.png"), std::string::npos)
            << erros;
        unsigned t1 = trampolim1();
        for (unsigned t : {t1, trampolim2()}) {
            ASSERT_NE(t, 0u);
            EXPECT_EQ(figuras(t), 4);
            EXPECT_EQ(corpo(t, FISICA_CORPO_ESCALA_X), 100);
            unsigned sensor = handle(t, "plataforma1");
            EXPECT_EQ(var(t, "pressionado"), 'N');
            EXPECT_EQ(figuras(sensor), 1);
            EXPECT_EQ(dados_pegarVariavel(sensor, "plataforma", 1, 1u), 'S');
            EXPECT_NE(handle(t, "molaT"), 0u);
        }
        // The board still carries the big character and is pressed by it.
        simulacao_executar(18000, PASSO,
                           {{16000, [] { colocar(TRAMPOLIM_1.x + 350, TRAMPOLIM_1.y - 510); }}});
        EXPECT_EQ(var(t1, "pressionado"), 'S');
    }
    simulacao_finalizar();
    std::filesystem::current_path(antes);
    ASSERT_TRUE(iniciou);
}

} // namespace
