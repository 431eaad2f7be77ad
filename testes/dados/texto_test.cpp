/*
 * Tests the data module's text helpers and its number generator. Each text helper returns a heap
 * text that the caller frees, and tomar takes it over, turning a null result into "<null>" so null
 * and text compare alike. Lengths, slices and searches count characters, where a UTF-8 sequence or
 * a single accented byte is one; lower-casing and the backspace of concatenar work on bytes.
 */
#include "motor/dados.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>

namespace {

// Takes ownership of a heap text returned by a helper; null becomes "<null>".
std::string tomar(char* texto) {
    // free runs only after the copy into std::string, and free of null does nothing, so a null
    // result passes through as well.
    std::unique_ptr<char, decltype(&free)> dono(texto, &free);
    return texto ? std::string(texto) : std::string("<null>");
}

TEST(TextoMinusculo, LowersAsciiOnlyAndKeepsTheArgument) {
    // Only the ASCII letters change and the byte above 127 stays; original still holding its old
    // text shows the result is a new buffer.
    char original[] = "AbC\xC9z1";
    EXPECT_EQ(tomar(dados_texto_paraMinusculo(original)), "abc\xC9z1");
    EXPECT_STREQ(original, "AbC\xC9z1");
    EXPECT_EQ(dados_texto_paraMinusculo(nullptr), nullptr);
}

TEST(TextoConcatenar, BackspaceErasesTheLastByteOfTheFirstInPlace) {
    char a[] = "abc";
    // A leading backspace in the second text removes the last byte of the first inside a's own
    // buffer (it reads "ab" afterwards), and the rest, "d", is appended.
    EXPECT_EQ(tomar(dados_texto_concatenar(a, "\bd")), "abd");
    EXPECT_STREQ(a, "ab");

    char vazio[] = "";
    EXPECT_EQ(tomar(dados_texto_concatenar(vazio, "\bx")), "x");
}

TEST(TextoConcatenar, NullSidesGiveCopiesOfTheOther) {
    char a[] = "Erro: ";
    EXPECT_EQ(tomar(dados_texto_concatenar(a, "Posicao invalida")), "Erro: Posicao invalida");
    EXPECT_EQ(tomar(dados_texto_concatenar(nullptr, "b")), "b");
    EXPECT_EQ(tomar(dados_texto_concatenar(a, nullptr)), "Erro: ");
    EXPECT_EQ(dados_texto_concatenar(nullptr, nullptr), nullptr);
}

TEST(TextoNumero, FormatsWithOptionalZeroPadding) {
    struct Caso {
        long numero, largura;
        const char* esperado;
    } casos[] = {{-12, 0, "-12"},
                 {5, 2, "05"},
                 {123, 2, "123"},
                 {7, 3, "007"},
                 {0, 0, "0"},
                 {-5, 4, "-005"},
                 {9000000000L, 0, "9000000000"}};
    // The width pads with zeros and counts the sign, so -5 at width 4 gives "-005"; a number wider
    // than its width is kept whole (123 at 2).
    for (const Caso& c : casos)
        EXPECT_EQ(tomar(dados_texto_numeroParaTexto(c.numero, c.largura)), c.esperado)
            << c.numero << " width " << c.largura;
}

TEST(TextoCaractere, MakesAOneByteText) {
    EXPECT_EQ(tomar(dados_texto_caractereParaTexto('q')), "q");
}

TEST(TextoTamanho, CountsUtf8SequencesAndSingleAccentedBytesAsOneCharacter) {
    EXPECT_EQ(dados_texto_tamanho("abc"), 3);
    EXPECT_EQ(dados_texto_tamanho("p\xC3\xA9"), 2); // é in UTF-8
    EXPECT_EQ(dados_texto_tamanho("p\xE9"), 2);     // é in Windows-1252
    EXPECT_EQ(dados_texto_tamanho(""), 0);
}

TEST(TextoParte, SlicesByCharacters) {
    struct Caso {
        const char* texto;
        long inicio, fim;
        const char* esperado;
    } casos[] = {
        {"abcdef", 1, 3, "bc"},
        {"abcdef", 4, 2, "ef"},
        {"abcdef", 6, 8, "<null>"},
        {"abcdef", -1, 2, "<null>"},
        {"abcdef", 2, 2, ""},
        {"abcdef", 0, 99, "abcdef"},
        {"", 0, 1, "<null>"},
        {"\xC3\xA9t\xC3\xA9", 1, 2, "t"},
        {"\xC3\xA9t\xC3\xA9", 2, 3, "\xC3\xA9"},
    };
    // Slices are [inicio, fim) in characters: a start at or past the end, or a negative one, gives
    // null; fim past the end stops there; equal bounds give an empty text; fim below inicio gives
    // the rest (4, 2 is "ef").
    for (const Caso& c : casos)
        EXPECT_EQ(tomar(dados_texto_parte(c.texto, c.inicio, c.fim)), c.esperado)
            << c.texto << " [" << c.inicio << ", " << c.fim << ")";
    EXPECT_EQ(dados_texto_parte(nullptr, 0, 1), nullptr);
}

TEST(TextoPosicao, SearchesForwardAndBackwardInCharacters) {
    struct Caso {
        const char* texto;
        const char* busca;
        long inicio;
        char direcao;
        long esperado;
    } casos[] = {
        {"abcabc", "bc", 0, 'F', 1},   {"abcabc", "bc", 2, 'F', 4},
        {"abcabc", "bc", 5, 'F', -1},  {"abcabc", "bc", 0, 'T', 4},
        {"abcabc", "bc", 3, 'T', 1},   {"abcabc", "a", -3, 'F', 3},
        {"abcabc", "", 2, 'F', 0},     {"abcabc", "", 2, 'T', 6},
        {"abcabc", "zz", 0, 'T', -1},  {"\xC3\xA9x\xC3\xA9x", "x", 2, 'F', 3},
        {"\xC3\xA9x", "x", 0, 'F', 1}, {"abc", "b", 0, '?', -1},
        {"", "a", -1, 'F', -1},
    };
    // 'F' searches forward and 'T' backward, any other letter finds nothing; a negative start
    // counts from the end (-3 of six starts at 3); an empty search gives 0 forward and the length
    // backward; positions count characters.
    for (const Caso& c : casos)
        EXPECT_EQ(dados_texto_posicao(c.texto, c.busca, c.inicio, c.direcao), c.esperado)
            << c.texto << " / " << c.busca << " from " << c.inicio << " " << c.direcao;
}

TEST(Gerador, ReproducesTheClassicFifteenBitSequence) {
    // Seed 1 must give these five values in order; after seed 12345, a thousand draws must stay
    // within 0..32767.
    dados_gerador_semear(1);
    const int esperados[] = {41, 18467, 6334, 26500, 19169};
    for (int esperado : esperados)
        EXPECT_EQ(dados_gerador_sortear(), esperado);
    dados_gerador_semear(12345);
    for (int i = 0; i < 1000; i++) {
        int r = dados_gerador_sortear();
        ASSERT_GE(r, 0);
        ASSERT_LE(r, 32767);
    }
}

} // namespace
