// A model declared with motor/propriedades.h, as modules declare theirs: the table alone must give
// working accessors, the model's one error text and the registration.
#include "motor/engine.h"
#include "motor/propriedades.h"

#include <gtest/gtest.h>

namespace {

struct Ponto {
    long x;
    unsigned long peso;
    char visivel;
};

Ponto pontos[2];

// Handles 1 and 2; 0 and anything past them name nothing.
Ponto* pegarPonto(unsigned h) {
    return h >= 1 && h <= 2 ? &pontos[h - 1] : nullptr;
}

constexpr char PONTO_INVALIDO[] = "Ponto invalido";
using Pontos = engine_propriedades<Ponto, pegarPonto, PONTO_INVALIDO>;

const char* mudarPeso(Ponto* p, long valor) {
    if (valor < 0) return "Peso negativo";
    p->peso = static_cast<unsigned long>(valor);
    return nullptr;
}

enum { MODULO = 2, MODELO = 1, X = 1, PESO = 2, VISIVEL = 3 };

TEST(PropriedadesDeclaradas, ATableDeclaredFieldRoundTripsThroughTheRegistry) {
    engine_iniciar(true);
    engine_registrarModulo(MODULO);
    engine_registrarModelo(MODULO, MODELO);
    const _engine_registroPropriedade tabela[] = {
        Pontos::propriedade<&Ponto::x>(X, "x"),
        Pontos::propriedade<&Ponto::peso, mudarPeso>(PESO, "peso", 'N'),
        Pontos::propriedade<&Ponto::visivel>(VISIVEL, "visivel"),
    };
    ASSERT_EQ(engine_registrarTabela(MODULO, MODELO, tabela), nullptr);
    pontos[0] = Ponto{};
    pontos[1] = Ponto{};

    struct {
        unsigned propriedade;
        long valor;
        const char* nome;
    } casos[] = {{X, -1234567890123L, "x"}, {PESO, 77, "peso"}, {VISIVEL, 'S', "visivel"}};
    for (auto& c : casos) {
        EXPECT_STREQ(engine_propriedade_pegarNome(MODULO, MODELO, c.propriedade), c.nome);
        EXPECT_EQ(engine_propriedade_mudarValor(MODULO, MODELO, c.propriedade, 2, c.valor), nullptr)
            << c.nome;
        EXPECT_EQ(engine_propriedade_pegarValor(MODULO, MODELO, c.propriedade, 2, nullptr), c.valor)
            << c.nome;
        // The other record is untouched, and a handle naming nothing reads 0 and gets the model's text.
        EXPECT_EQ(engine_propriedade_pegarValor(MODULO, MODELO, c.propriedade, 1, nullptr), 0) << c.nome;
        EXPECT_EQ(engine_propriedade_pegarValor(MODULO, MODELO, c.propriedade, 3, nullptr), 0) << c.nome;
        EXPECT_STREQ(engine_propriedade_mudarValor(MODULO, MODELO, c.propriedade, 3, c.valor),
                     "Ponto invalido")
            << c.nome;
    }
    EXPECT_EQ(pontos[1].x, -1234567890123L);
    EXPECT_EQ(pontos[1].peso, 77u);
    EXPECT_EQ(pontos[1].visivel, 'S');
    // A custom setter keeps its own refusal, and its record is left as it was.
    EXPECT_STREQ(engine_propriedade_mudarValor(MODULO, MODELO, PESO, 2, -5), "Peso negativo");
    EXPECT_EQ(pontos[1].peso, 77u);
}

} // namespace
