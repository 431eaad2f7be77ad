/*
 * Tests the data module's variables: values kept per owner number and case-insensitive name,
 * sub-values reached by a depth followed by that many indices, positions the engine can bind to a
 * resource, configurations that move a value over time, random numbers, and an ordered walk over
 * every variable. Calls read as (owner, name, depth, indices...), so depth 0 is the variable's own
 * value. The fixture starts the engine and the data module afresh before each test, so positions
 * and handles left by earlier tests do not carry over.
 */
#include "motor/dados.h"
#include "motor/engine.h"

#include <gtest/gtest.h>

#include <ostream>
#include <set>
#include <string>
#include <vector>

namespace {

class Dados : public ::testing::Test {
  protected:
    void SetUp() override {
        engine_iniciar(true);
        // dados_iniciar returns null when it succeeds; any text stops the test here.
        ASSERT_EQ(dados_iniciar('N'), nullptr);
    }
};

using Variaveis = Dados;

TEST_F(Variaveis, NeverSetReadsZeroAndAskingForThePositionCreatesIt) {
    // Reading a name never set gives 0 at any depth and size 0; only asking for its position
    // creates it, and then every spelling of the name finds the same nonzero position while the
    // value still reads 0.
    EXPECT_EQ(dados_pegarVariavel(0, "nada", 0), 0);
    EXPECT_EQ(dados_pegarVariavel(0, "nada", 2, 1u, 1u), 0);
    EXPECT_EQ(dados_variavel_pegarTamanho(0, "nada", 0), 0u);
    unsigned posicao = dados_variavel_pegarPosicao(0, "nada");
    EXPECT_NE(posicao, 0u);
    EXPECT_EQ(dados_variavel_pegarPosicao(0, "NADA"), posicao);
    EXPECT_EQ(dados_pegarVariavel(0, "nada", 0), 0);
}

TEST_F(Variaveis, NamesAreCaseInsensitivePerOwner) {
    dados_mudarVariavel(0, "direcao", 1, 0);
    dados_mudarVariavel(2, "Direcao", -1, 0);
    EXPECT_EQ(dados_pegarVariavel(0, "DIRECAO", 0), 1);
    EXPECT_EQ(dados_pegarVariavel(2, "direcao", 0), -1);
    // Owner 3 never set "direcao", so it reads 0; owners 0 and 2 hold separate variables with
    // separate positions.
    EXPECT_EQ(dados_pegarVariavel(3, "direcao", 0), 0);
    EXPECT_NE(dados_variavel_pegarPosicao(0, "direcao"), dados_variavel_pegarPosicao(2, "direcao"));
}

TEST_F(Variaveis, SubValuesNestAndReportTheirSizes) {
    // Setting [2][5] leaves the variable's own value at 0; each size follows the highest index
    // used below it, 2 at the top and 5 under [2], and an index set at neither depth reads 0.
    EXPECT_EQ(dados_mudarVariavel(0, "tiles", 77, 2, 2u, 5u), nullptr);
    EXPECT_EQ(dados_pegarVariavel(0, "tiles", 0), 0);
    EXPECT_EQ(dados_variavel_pegarTamanho(0, "tiles", 0), 2u);
    EXPECT_EQ(dados_variavel_pegarTamanho(0, "tiles", 1, 2u), 5u);
    EXPECT_EQ(dados_pegarVariavel(0, "tiles", 2, 2u, 5u), 77);
    EXPECT_EQ(dados_pegarVariavel(0, "tiles", 2, 2u, 4u), 0);
    EXPECT_EQ(dados_pegarVariavel(0, "tiles", 1, 1u), 0);
    // The second write to [7] replaces 5 with 6, and the top size grows from 2 to 7.
    dados_mudarVariavel(0, "tiles", 5, 1, 7u);
    dados_mudarVariavel(0, "tiles", 6, 1, 7u);
    EXPECT_EQ(dados_pegarVariavel(0, "tiles", 1, 7u), 6);
    EXPECT_EQ(dados_variavel_pegarTamanho(0, "tiles", 0), 7u);
    // A value may carry a pointer: 64 bits survive.
    long grande = 0x123456789ABCL;
    dados_mudarVariavel(0, "texto", grande, 0);
    EXPECT_EQ(dados_pegarVariavel(0, "texto", 0), grande);
    // Indices count from 1: index 0 is refused with the text.
    EXPECT_STREQ(dados_mudarVariavel(0, "tiles", 1, 1, 0u), "Posicao invalida");
}

TEST_F(Variaveis, BoundVariableReadsItsResourceWhileSubValuesKeepWhatWasStored) {
    // Index [1] holds 3 before the top value is bound to the constant 10; afterwards the top reads
    // 10 from the resource and [1] still reads the stored 3.
    dados_mudarVariavel(0, "a", 3, 1, 1u);
    unsigned posicao = dados_variavel_pegarPosicao(0, "a");
    unsigned dez = engine_criarOperacao(10, ENGINE_OPERACAO_CONSTANTE, 0);
    ASSERT_EQ(engine_propriedade_mudarRecurso(ENGINE_MODULO_DADOS, DADOS_MODELO_VARIAVEL,
                                              DADOS_VARIAVEL_VALOR, posicao, dez),
              nullptr);
    EXPECT_EQ(dados_pegarVariavel(0, "a", 0), 10);
    EXPECT_EQ(dados_pegarVariavel(0, "a", 1, 1u), 3);
}

// x gets a top value, [1][1] and [3], and its position is bound to the constant 9 before the
// removals start.
TEST_F(Variaveis, RemovingFreesTheNameThePositionAndSubValues) {
    dados_mudarVariavel(0, "x", 4, 0);
    dados_mudarVariavel(0, "x", 1, 2, 1u, 1u);
    dados_mudarVariavel(0, "x", 2, 1, 3u);
    unsigned posicao = dados_variavel_pegarPosicao(0, "x");
    engine_propriedade_mudarRecurso(ENGINE_MODULO_DADOS, DADOS_MODELO_VARIAVEL, DADOS_VARIAVEL_VALOR, posicao,
                                    engine_criarOperacao(9, ENGINE_OPERACAO_CONSTANTE, 0));
    // Removing [3] leaves [1][1]; removing [1] then leaves no sub-value, so the size drops to 0.
    dados_destruirVariavel(0, "x", 1, 3u);
    EXPECT_EQ(dados_pegarVariavel(0, "x", 1, 3u), 0);
    EXPECT_EQ(dados_pegarVariavel(0, "x", 2, 1u, 1u), 1);
    dados_destruirVariavel(0, "x", 1, 1u);
    EXPECT_EQ(dados_variavel_pegarTamanho(0, "x", 0), 0u);
    // Removing the whole variable and removing one that never existed both give 0.
    EXPECT_EQ(dados_destruirVariavel(0, "x", 0), 0u);
    EXPECT_EQ(dados_pegarVariavel(0, "x", 0), 0);
    // The next variable takes the position over, without the old binding.
    EXPECT_EQ(dados_variavel_pegarPosicao(0, "y"), posicao);
    dados_mudarVariavel(0, "y", 5, 0);
    // y reads its own 5, not the constant 9 bound to x at the same position.
    EXPECT_EQ(dados_pegarVariavel(0, "y", 0), 5);
    EXPECT_EQ(dados_destruirVariavel(0, "inexistente", 0), 0u);
}

// A configuration of 100 ms ending at 1000: its first point returns 2, and applying it to a name
// the owner lacks gives 0.
TEST_F(Variaveis, ConfigurationMovesAVariableAndAZeroFrameChangesNothing) {
    dados_mudarVariavel(7, "brilho", 0, 0);
    unsigned config = dados_configurarVariavel();
    dados_config_passarTempo(config, 100);
    dados_config_mudarValor(config, 1000);
    EXPECT_EQ(dados_config_criarPonto(config, 0, -3), 2u);
    EXPECT_EQ(dados_aplicarConfigVariavel(config, 7, "nenhuma"), 0u);
    unsigned aplicada = dados_aplicarConfigVariavel(config, 7, "brilho");
    ASSERT_NE(aplicada, 0u);
    // A frame of 0 ms moves nothing; 50 of 100 ms carries 0 halfway to 1000, about 500, and the
    // next 50 lands on 1000 exactly.
    dados_atualizar(0);
    EXPECT_EQ(dados_pegarVariavel(7, "brilho", 0), 0);
    dados_atualizar(50);
    EXPECT_NEAR(dados_pegarVariavel(7, "brilho", 0), 500, 10);
    dados_atualizar(50);
    EXPECT_EQ(dados_pegarVariavel(7, "brilho", 0), 1000);
    // The first cancel succeeds; the second finds the handle gone.
    EXPECT_EQ(dados_cancelarConfigVariavel(aplicada), nullptr);
    EXPECT_STREQ(dados_cancelarConfigVariavel(aplicada), "Configuracao aplicada invalida");
}

using Aleatorios = Dados;

TEST_F(Aleatorios, StayWithinTheirLimits) {
    dados_gerador_semear(7);
    struct Caso {
        long minimo, maximo;
    } casos[] = {{5, 5}, {0, 1}, {-10, 10}, {0, 32767}, {0, 100000}, {-3000000000L, 3000000000L}};
    for (const Caso& c : casos) {
        unsigned h = dados_criarNumeroAleatorio(c.minimo, c.maximo);
        ASSERT_NE(h, 0u);
        long menor = c.maximo, maior = c.minimo;
        for (int i = 0; i < 2000; i++) {
            long v = dados_numeroAleatorio_pegarValor(h);
            ASSERT_GE(v, c.minimo);
            ASSERT_LE(v, c.maximo);
            menor = std::min(menor, v);
            maior = std::max(maior, v);
        }
        // A span wider than 32767 must be covered by more than one 15-bit draw, so the values seen
        // must lie further apart than one draw can reach.
        if (c.maximo - c.minimo > 32767) { // the chained draws reach beyond one 15-bit draw
            EXPECT_GT(maior - menor, 32767) << c.minimo << ".." << c.maximo;
        }
    }
}

TEST_F(Aleatorios, InvalidLimitsAndHandlesAreRefusedWithTheirLogLines) {
    engine_iniciar(true);
    // Restarted with 'S' in place of the fixture's 'N'; the refusals below are expected to write
    // these two lines on the standard error stream.
    dados_iniciar('S');
    testing::internal::CaptureStderr();
    // A minimum above the maximum is refused with 0, and handle 9 was never created, so reading it
    // gives 0.
    EXPECT_EQ(dados_criarNumeroAleatorio(5, 4), 0u);
    EXPECT_EQ(dados_numeroAleatorio_pegarValor(9), 0);
    EXPECT_EQ(testing::internal::GetCapturedStderr(),
              "DADOS - Limites inv\xE1lidos na cria\xE7\xE3o de n\xFAmero aleat\xF3rio\n"
              "DADOS - N\xFAmero aleat\xF3rio inv\xE1lido ao pegar valor\n");
    EXPECT_STREQ(dados_destruirNumeroAleatorio(9), "Posicao invalida");
}

TEST_F(Aleatorios, ReferencedNumberKeepsOneValuePerFrame) {
    // The random number is referenced and bound as the value of "sorteio", so the variable reads
    // through the number.
    unsigned h = dados_criarNumeroAleatorio(0, 1000000);
    unsigned referencia =
        engine_criarReferencia(ENGINE_MODULO_DADOS, DADOS_MODELO_ALEATORIO, DADOS_ALEATORIO_VALOR, h);
    ASSERT_NE(referencia, 0u);
    unsigned posicao = dados_variavel_pegarPosicao(0, "sorteio");
    engine_propriedade_mudarRecurso(ENGINE_MODULO_DADOS, DADOS_MODELO_VARIAVEL, DADOS_VARIAVEL_VALOR, posicao,
                                    referencia);
    std::set<long> vistos;
    // Two reads in one frame agree; frames alternate 0 and 16 ms, and only the ten 16 ms frames
    // draw, so 20 frames see up to 11 values, and at least 8 allows a few repeats within
    // 0..1000000.
    for (int quadro = 0; quadro < 20; quadro++) {
        long v = dados_pegarVariavel(0, "sorteio", 0);
        EXPECT_EQ(dados_pegarVariavel(0, "sorteio", 0), v);
        vistos.insert(v);
        dados_atualizar(quadro % 2 ? 16 : 0); // a zero frame draws nothing
    }
    EXPECT_GE(vistos.size(), 8u);
    EXPECT_LE(vistos.size(), 11u);
}

// A replay compares visits of two runs: the order must come from what is stored, never from which
// positions were freed and taken again on the way there.
struct Visita {
    unsigned dono;
    std::string caminho;
    long valor;
    // Equality and printing let EXPECT_EQ compare whole lists of visits and show the differing
    // ones on failure.
    bool operator==(const Visita& o) const {
        return dono == o.dono && caminho == o.caminho && valor == o.valor;
    }
};
std::ostream& operator<<(std::ostream& saida, const Visita& v) {
    return saida << v.dono << " " << v.caminho << "=" << v.valor;
}
std::vector<Visita> visitar() {
    std::vector<Visita> vistas;
    // The lambda captures nothing, so it converts to the plain function pointer the walk takes;
    // the vector reaches it through contexto.
    dados_percorrerVariaveis(
        [](void* contexto, unsigned dono, const char* caminho, long valor) {
            static_cast<std::vector<Visita>*>(contexto)->push_back({dono, caminho, valor});
        },
        &vistas);
    return vistas;
}

TEST_F(Variaveis, VisitsGoByOwnerThenNameThenChildNumberWhateverTheHistory) {
    // Names come back in lower case whatever their spelling; "som" precedes "som fim" and each
    // parent its children; tiles[1] is listed at 0 because setting [1][2] created it, and the
    // removed tiles[2] is absent.
    const std::vector<Visita> esperadas = {
        {0, "alfa", 7},     {0, "beta", 2},        {0, "som", 8},      {0, "som fim", 9}, {0, "tiles", 0},
        {0, "tiles[1]", 0}, {0, "tiles[1][2]", 5}, {0, "tiles[3]", 4}, {2, "x", 6},       {3, "zeta", 1},
    };
    // The same variables reached in two orders, with positions, owners and a sub-value freed on the way.
    auto umaOrdem = [] {
        dados_mudarVariavel(3, "Zeta", 1, 0);
        dados_mudarVariavel(0, "Beta", 2, 0);
        dados_mudarVariavel(0, "alfa", 3, 0);
        dados_mudarVariavel(0, "tiles", 4, 1, 3u);
        dados_mudarVariavel(0, "tiles", 5, 2, 1u, 2u);
        dados_mudarVariavel(0, "tiles", 1, 1, 2u);
        dados_destruirVariavel(0, "tiles", 1, 2u);
        dados_mudarVariavel(2, "x", 6, 0);
        dados_destruirVariavel(0, "alfa", 0);
        dados_mudarVariavel(0, "alfa", 7, 0);
        dados_mudarVariavel(0, "som fim", 9, 0);
        dados_mudarVariavel(0, "som", 8, 0);
    };
    auto outraOrdem = [] {
        // Owner 5 gets a variable and loses it, so the walk must skip an owner left with nothing.
        dados_mudarVariavel(5, "sumida", 1, 0); // leaves owner 5 an empty index
        dados_destruirVariavel(5, "sumida", 0);
        dados_mudarVariavel(0, "som", 8, 0);
        dados_mudarVariavel(0, "tiles", 5, 2, 1u, 2u);
        dados_mudarVariavel(0, "tiles", 4, 1, 3u);
        dados_mudarVariavel(2, "X", 6, 0);
        dados_mudarVariavel(0, "ALFA", 7, 0);
        dados_mudarVariavel(0, "som fim", 9, 0);
        dados_mudarVariavel(0, "beta", 2, 0);
        dados_mudarVariavel(3, "zeta", 1, 0);
    };
    // The unary + turns both lambdas into function pointers of one type, so they fit one list;
    // dados_descartarObjetos empties the module before each build.
    for (auto construir : {+umaOrdem, +outraOrdem}) {
        dados_descartarObjetos();
        construir();
        EXPECT_EQ(visitar(), esperadas);
    }
}

TEST_F(Variaveis, AVisitSeesAManagedValueAsTheGameWouldReadIt) {
    dados_mudarVariavel(0, "lida", 1, 0);
    ASSERT_NE(engine_criarReferencia(ENGINE_MODULO_DADOS, DADOS_MODELO_VARIAVEL, DADOS_VARIAVEL_VALOR,
                                     dados_variavel_pegarPosicao(0, "lida")),
              0u);
    // After the reference is made, the write of 2 waits in the engine; the walk still reports 2,
    // the value a read would give.
    dados_mudarVariavel(0, "lida", 2, 0); // held by the engine until someone reads it
    EXPECT_EQ(visitar(), (std::vector<Visita>{{0, "lida", 2}}));
}

// The literal numbers are what levels, tools and the other modules hold on to: each published constant
// equals its number, and the number reaches the value it names.
using PropriedadesPublicadas = Dados;

// Literal numbers in place of the constants: module 6, model 1 is the variable and 2 the random
// number, property 1 their value.
TEST_F(PropriedadesPublicadas, EachNumberReachesTheValueItNames) {
    EXPECT_EQ(ENGINE_MODULO_DADOS, 6);
    dados_mudarVariavel(0, "vidas", 77, 0);
    unsigned variavel = dados_variavel_pegarPosicao(0, "vidas");
    // Limits 55..55 make the random value certain, so the engine read must give exactly 55.
    unsigned aleatorio = dados_criarNumeroAleatorio(55, 55);
    struct {
        unsigned modelo, constanteModelo, propriedade, constante, posicao;
        long esperado;
    } casos[] = {
        {1, DADOS_MODELO_VARIAVEL, 1, DADOS_VARIAVEL_VALOR, variavel, 77},
        {2, DADOS_MODELO_ALEATORIO, 1, DADOS_ALEATORIO_VALOR, aleatorio, 55},
    };
    for (auto& c : casos) {
        EXPECT_EQ(c.constanteModelo, c.modelo);
        EXPECT_EQ(c.constante, c.propriedade);
        EXPECT_EQ(engine_propriedade_pegarValor(6, c.modelo, c.propriedade, c.posicao, nullptr), c.esperado)
            << c.modelo;
    }
}

} // namespace
