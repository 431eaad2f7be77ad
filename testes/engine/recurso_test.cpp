/*
 * Tests engine resources: constants, references to a property position, and operations over two
 * resources, each bound to a position with engine_propriedade_mudarRecurso. Every case reads the
 * bound position back through the engine. The cases cover the signed arithmetic of each operation
 * type, what gets cached and what gets recomputed, and how creation, binding and destruction treat
 * missing or destroyed handles. EngineTeste restarts the engine before each test.
 */
#include "engine/engine_interno.h"
#include "modulo_teste.h"
#include "motor/dados.h"

#include <climits>
#include <cstdint>

namespace {

using T = ModuloTeste;
using Recursos = EngineTeste;

// The value is handed over as unsigned. NegativeConstantsKeepTheirSignInEveryOperation expects a
// negative constant to come back with its sign.
unsigned constante(long valor) {
    return engine_criarOperacao(static_cast<unsigned>(valor), ENGINE_OPERACAO_CONSTANTE, 0);
}

// Binds an operation over two values to a fresh position and reads it.
long calcular(long a, int tipo, long b) {
    // Static across calls and cases, so each computation binds a position never bound before,
    // starting at 101.
    static unsigned posicao = 100;
    // Operands are seeded straight into the module; the engine only sees them through the getter.
    T::valores[{T::PREGUICOSA, 1}] = a;
    T::valores[{T::PREGUICOSA, 2}] = b;
    unsigned ra = T::referencia(T::PREGUICOSA, 1), rb = T::referencia(T::PREGUICOSA, 2);
    // Once referenced, the positions are managed, and they may hold values cached from an earlier
    // case. Invalidating them makes the engine fetch the values seeded above.
    engine_propriedade_invalidar(T::MODULO, T::MODELO, T::PREGUICOSA, 1);
    engine_propriedade_invalidar(T::MODULO, T::MODELO, T::PREGUICOSA, 2);
    T::vincular(T::PREGUICOSA, ++posicao, engine_criarOperacao(ra, tipo, rb));
    return T::ler(T::PREGUICOSA, posicao);
}

// Division truncates and the remainder takes the dividend's sign: -7/2 is -3, -7%2 is -1, 7%-2 is
// 1. A negative power gives 0, and 64's cube root truncates to 3. An unknown type, a zero divisor
// or degree, and an even root of a negative all give 0, while 10 to the 400th saturates at
// LONG_MAX.
TEST_F(Recursos, OperationTypes) {
    struct Caso {
        long a;
        int tipo;
        long b, esperado;
    } casos[] = {
        {7, ENGINE_OPERACAO_SOMA, -3, 4},
        {7, ENGINE_OPERACAO_SUBTRACAO, 10, -3},
        {-6, ENGINE_OPERACAO_MULTIPLICACAO, 7, -42},
        {-7, ENGINE_OPERACAO_DIVISAO, 2, -3},
        {-7, ENGINE_OPERACAO_RESTO, 2, -1},
        {7, ENGINE_OPERACAO_RESTO, -2, 1},
        {2, ENGINE_OPERACAO_POTENCIA, 10, 1024},
        {2, ENGINE_OPERACAO_POTENCIA, -1, 0},
        {16, ENGINE_OPERACAO_RAIZ, 2, 4},
        {64, ENGINE_OPERACAO_RAIZ, 3, 3}, // 3.999... truncates
        {-9, ENGINE_OPERACAO_ABSOLUTO, 0, 9},
        {5, ENGINE_OPERACAO_MINIMO, 5, 5},
        {5, ENGINE_OPERACAO_MAXIMO, 5, 5},
        {-2, ENGINE_OPERACAO_MINIMO, 3, -2},
        {-2, ENGINE_OPERACAO_MAXIMO, 3, 3},
        {1, 11, 1, 0}, // unknown type
        {9, ENGINE_OPERACAO_DIVISAO, 0, 0},
        {9, ENGINE_OPERACAO_RESTO, 0, 0},
        {9, ENGINE_OPERACAO_RAIZ, 0, 0},
        {-8, ENGINE_OPERACAO_RAIZ, 2, 0},
        {10, ENGINE_OPERACAO_POTENCIA, 400, LONG_MAX},
    };
    for (const Caso& c : casos)
        EXPECT_EQ(calcular(c.a, c.tipo, c.b), c.esperado) << c.a << " op" << c.tipo << " " << c.b;
}

// Constants are handed over as unsigned: a negative one must come back negative in every operation,
// not as its 32-bit pattern read as a large positive number.
TEST_F(Recursos, NegativeConstantsKeepTheirSignInEveryOperation) {
    // The operands are constants only, with no references. The last case expects 2147483648, which
    // is above INT32_MAX, so the result has to be carried as a long.
    struct Caso {
        int a;
        int tipo;
        int b;
        long esperado;
    } casos[] = {
        {-9, ENGINE_OPERACAO_SOMA, 4, -5},
        {-9, ENGINE_OPERACAO_SUBTRACAO, -4, -5},
        {-9, ENGINE_OPERACAO_MULTIPLICACAO, -3, 27},
        {-7, ENGINE_OPERACAO_DIVISAO, 2, -3},
        {7, ENGINE_OPERACAO_DIVISAO, -2, -3},
        {-7, ENGINE_OPERACAO_RESTO, 2, -1},
        {7, ENGINE_OPERACAO_RESTO, -2, 1},
        {-2, ENGINE_OPERACAO_POTENCIA, 3, -8},
        {-8, ENGINE_OPERACAO_RAIZ, 2, 0},
        {-9, ENGINE_OPERACAO_ABSOLUTO, 0, 9},
        {-9, ENGINE_OPERACAO_MINIMO, 3, -9},
        {-9, ENGINE_OPERACAO_MAXIMO, -3, -3},
        {INT32_MIN, ENGINE_OPERACAO_ABSOLUTO, 0, 2147483648L},
    };
    // The first binding goes to position 1; BindingErrors shows position 0 is refused.
    unsigned posicao = 0;
    for (const Caso& c : casos) {
        unsigned operacao =
            engine_criarOperacao(engine_criarOperacao(c.a, ENGINE_OPERACAO_CONSTANTE, 0), c.tipo,
                                 engine_criarOperacao(c.b, ENGINE_OPERACAO_CONSTANTE, 0));
        T::vincular(T::PREGUICOSA, ++posicao, operacao);
        EXPECT_EQ(T::ler(T::PREGUICOSA, posicao), c.esperado) << c.a << " op" << c.tipo << " " << c.b;
    }
    // A bare constant bound with no operation around it keeps its sign too.
    T::vincular(T::PREGUICOSA, ++posicao, constante(-1));
    EXPECT_EQ(T::ler(T::PREGUICOSA, posicao), -1);
}

TEST_F(Recursos, DivisionByZeroHasNoSideEffects) {
    // Only the setter calls made by the division below are counted.
    T::gravacoes.clear();
    EXPECT_EQ(calcular(5, ENGINE_OPERACAO_DIVISAO, 0), 0);
    EXPECT_TRUE(T::gravacoes.empty()); // the position already held 0: nothing to push
}

// Reading position 2 pulls position 1 through the reference, giving 10 + 5 = 15. After 20 is
// written through the engine, the next read gives 25 with no explicit invalidation.
TEST_F(Recursos, BoundValueFollowsItsInputOnTheNextRead) {
    T::valores[{T::PREGUICOSA, 1}] = 10;
    unsigned mais5 =
        engine_criarOperacao(T::referencia(T::PREGUICOSA, 1), ENGINE_OPERACAO_SOMA, constante(5));
    T::vincular(T::PREGUICOSA, 2, mais5);
    EXPECT_EQ(T::ler(T::PREGUICOSA, 2), 15);
    T::escrever(T::PREGUICOSA, 1, 20);
    EXPECT_EQ(T::ler(T::PREGUICOSA, 2), 25);
}

// Position 1 is referenced twice, so the sum is 1 + 1 = 2. The unchanged getter count on the
// second read shows the result is cached. Writing 4 invalidates it, and the next read gives 8.
TEST_F(Recursos, ChainIsComputedOnceUntilAnInputChanges) {
    T::valores[{T::PREGUICOSA, 1}] = 1;
    unsigned soma = engine_criarOperacao(T::referencia(T::PREGUICOSA, 1), ENGINE_OPERACAO_SOMA,
                                         T::referencia(T::PREGUICOSA, 1));
    T::vincular(T::PREGUICOSA, 2, soma);
    EXPECT_EQ(T::ler(T::PREGUICOSA, 2), 2);
    int leituras = T::leituras;
    EXPECT_EQ(T::ler(T::PREGUICOSA, 2), 2);
    EXPECT_EQ(T::leituras, leituras);
    T::escrever(T::PREGUICOSA, 1, 4);
    EXPECT_EQ(T::ler(T::PREGUICOSA, 2), 8);
}

// The second binding replaces the first. After 9 is written to position 1, the read is still 50,
// not 9 + 1 = 10.
TEST_F(Recursos, RebindingLeavesTheOldResourceWithoutEffect) {
    unsigned r1 = engine_criarOperacao(T::referencia(T::PREGUICOSA, 1), ENGINE_OPERACAO_SOMA, constante(1));
    unsigned r2 = constante(50);
    T::vincular(T::PREGUICOSA, 2, r1);
    T::vincular(T::PREGUICOSA, 2, r2);
    T::escrever(T::PREGUICOSA, 1, 9);
    EXPECT_EQ(T::ler(T::PREGUICOSA, 2), 50);
}

// Random numbers: a getter that returns a new number on every call, registered as the data module's.
long contador = 0;
// Returns 1, 2, 3 and so on, so every getter call shows up as a new value.
long sortear(unsigned) {
    return ++contador;
}
// Accepts every write and drops it.
const char* ignorar(unsigned, long) {
    return nullptr;
}

// Position 1 multiplies the random number by 10, and position 2 adds 10 to it.
TEST_F(Recursos, OperationOverARandomNumberIsRecomputedOnEveryRead) {
    engine_registrarModulo(ENGINE_MODULO_DADOS);
    engine_registrarModelo(ENGINE_MODULO_DADOS, DADOS_MODELO_ALEATORIO);
    engine_registrarPropriedade(ENGINE_MODULO_DADOS, DADOS_MODELO_ALEATORIO, DADOS_ALEATORIO_VALOR, sortear,
                                ignorar, 'N');
    unsigned aleatorio =
        engine_criarReferencia(ENGINE_MODULO_DADOS, DADOS_MODELO_ALEATORIO, DADOS_ALEATORIO_VALOR, 1);
    unsigned dez = constante(10);
    T::vincular(T::PREGUICOSA, 1, engine_criarOperacao(aleatorio, ENGINE_OPERACAO_MULTIPLICACAO, dez));
    T::vincular(T::PREGUICOSA, 2, engine_criarOperacao(dez, ENGINE_OPERACAO_SOMA, aleatorio));

    // The number itself keeps one value until its module invalidates it; what uses it is never cached.
    long primeiro = T::ler(T::PREGUICOSA, 1);
    EXPECT_EQ(T::ler(T::PREGUICOSA, 1), primeiro);
    // The flag comes back 'S' on each read of position 2, unlike a valid lazy value, which leaves
    // the caller's flag as set.
    char mudou = 'N';
    T::ler(T::PREGUICOSA, 2, &mudou);
    EXPECT_EQ(mudou, 'S');
    mudou = 'N';
    T::ler(T::PREGUICOSA, 2, &mudou);
    EXPECT_EQ(mudou, 'S');
    // The getter runs again only after the data module invalidates the number.
    engine_propriedade_invalidar(ENGINE_MODULO_DADOS, DADOS_MODELO_ALEATORIO, DADOS_ALEATORIO_VALOR, 1);
    EXPECT_NE(T::ler(T::PREGUICOSA, 1), primeiro);
    // Both positions see the same new number n, and n*10/10 + 10 equals 10 + n.
    EXPECT_EQ(T::ler(T::PREGUICOSA, 1) / 10 + 10, T::ler(T::PREGUICOSA, 2));
}

// A zero operand, an unknown handle and a destroyed handle each make engine_criarOperacao return
// 0. A reference to position 0 is refused the same way.
TEST_F(Recursos, CreationRefusesMissingOrReleasedOperands) {
    unsigned a = constante(1);
    unsigned b = constante(2);
    EXPECT_EQ(engine_criarOperacao(0, ENGINE_OPERACAO_SOMA, a), 0u);
    EXPECT_EQ(engine_criarOperacao(a, ENGINE_OPERACAO_SOMA, 0), 0u);
    EXPECT_EQ(engine_criarOperacao(a, ENGINE_OPERACAO_SOMA, 999), 0u);
    EXPECT_EQ(engine_destruirRecurso(b), nullptr);
    EXPECT_EQ(engine_criarOperacao(a, ENGINE_OPERACAO_SOMA, b), 0u);
    // The destroyed handle is refused in the first operand slot as well.
    EXPECT_EQ(engine_criarOperacao(b, ENGINE_OPERACAO_ABSOLUTO, a), 0u);
    EXPECT_EQ(engine_criarReferencia(T::MODULO, T::MODELO, T::PREGUICOSA, 0), 0u);
    EXPECT_EQ(constante(3), b); // the released handle is handed out again
}

// The resource is checked before module, model or property, so an unknown module still gets
// "Recurso invalido". Destroying 0, an unknown handle, or the same handle twice all fail.
TEST_F(Recursos, BindingErrors) {
    unsigned r = constante(1);
    EXPECT_STREQ(T::vincular(T::PREGUICOSA, 1, 999), "Recurso invalido");
    EXPECT_STREQ(engine_propriedade_mudarRecurso(0, 1, 1, 1, 999), "Recurso invalido"); // checked first
    EXPECT_STREQ(T::vincular(T::PREGUICOSA, 0, r), "Erro ao inserir posicao");
    EXPECT_STREQ(engine_destruirRecurso(0), "Recurso invalido");
    EXPECT_STREQ(engine_destruirRecurso(999), "Recurso invalido");
    engine_destruirRecurso(r);
    EXPECT_STREQ(engine_destruirRecurso(r), "Recurso invalido");
    EXPECT_STREQ(T::vincular(T::PREGUICOSA, 1, r), "Recurso invalido");
}

// The position and the operation are both invalidated so the sum is recomputed. The destroyed
// operand then reads 0, giving 4 + 0.
TEST_F(Recursos, DestroyedOperandReadsAsZero) {
    unsigned a = constante(4), b = constante(6);
    unsigned soma = engine_criarOperacao(a, ENGINE_OPERACAO_SOMA, b);
    T::vincular(T::PREGUICOSA, 1, soma);
    EXPECT_EQ(T::ler(T::PREGUICOSA, 1), 10);
    engine_destruirRecurso(b);
    engine_propriedade_invalidar(T::MODULO, T::MODELO, T::PREGUICOSA, 1);
    ENGINE_invalidarRecurso(soma);
    EXPECT_EQ(T::ler(T::PREGUICOSA, 1), 4);
}

} // namespace
