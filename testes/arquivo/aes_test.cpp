/*
 * Tests the AES block cipher and the enciphered stream built on it. The cipher tests run
 * known-answer vectors for three key sizes, in both directions, and check that bad key sizes and
 * directions are refused. The stream tests use cifrar to write plaintext through arquivo_criarAES
 * into a memory buffer. They check the block layout by deciphering blocks directly with
 * decifrarBloco, then read the output back through arquivo_lerAES with sequential reads, seeks and
 * inputs that must be refused.
 */
#include "ferramentas/apoio/arquivos.h"
#include "ferramentas/apoio/memoria.h"
#include "motor/AES.h"

#include <gtest/gtest.h>

#include <stdexcept>

namespace {

// Turns a hex string into bytes, two digits per byte, so "0a1b" gives {0x0a, 0x1b}; each pair is
// parsed by stoi in base 16.
std::vector<unsigned char> hex(const std::string& h) {
    std::vector<unsigned char> v;
    for (size_t i = 0; i < h.size(); i += 2)
        v.push_back(static_cast<unsigned char>(std::stoi(h.substr(i, 2), nullptr, 16)));
    return v;
}

TEST(Cifra, PassesTheFips197KnownAnswersForEveryKeySize) {
    struct Caso {
        const char *chave, *claro, *cifrado;
    } casos[] = {
        {"2b7e151628aed2a6abf7158809cf4f3c", "3243f6a8885a308d313198a2e0370734",
         "3925841d02dc09fbdc118597196a0b32"},
        {"000102030405060708090a0b0c0d0e0f", "00112233445566778899aabbccddeeff",
         "69c4e0d86a7b0430d8cdb78070b4c55a"},
        {"000102030405060708090a0b0c0d0e0f1011121314151617", "00112233445566778899aabbccddeeff",
         "dda97ca4864cdfe06eaf70a0ec0d7191"},
        {"000102030405060708090a0b0c0d0e0f101112131415161718191a1b1c1d1e1f",
         "00112233445566778899aabbccddeeff", "8ea2b7ca516745bfeafc49904b496089"},
    };
    for (const Caso& c : casos) {
        std::vector<unsigned char> chave = hex(c.chave), claro = hex(c.claro), esperado = hex(c.cifrado);
        // Each key is set twice, once with its length in bytes (16, 24 or 32) and once in bits
        // (128, 192 or 256); both forms must report the same key size and give the same
        // ciphertext.
        for (unsigned tamanho : {unsigned(chave.size()), unsigned(chave.size() * 8)}) {
            AES aes;
            aes.makeKey(chave.data(), tamanho, AES::DIR_BOTH);
            EXPECT_EQ(aes.keyBits(), chave.size() * 8);
            unsigned int palavras[4];
            unsigned char saida[16];
            // The block goes through byte2int into four words, is enciphered and then deciphered
            // in place, and leaves through int2byte each time; deciphering the ciphertext must
            // restore the plaintext.
            aes.byte2int(claro.data(), palavras);
            aes.encrypt(palavras, palavras);
            aes.int2byte(palavras, saida);
            EXPECT_EQ(std::vector<unsigned char>(saida, saida + 16), esperado) << c.chave;
            aes.decrypt(palavras, palavras);
            aes.int2byte(palavras, saida);
            EXPECT_EQ(std::vector<unsigned char>(saida, saida + 16), claro) << c.chave;
        }
    }
}

TEST(Cifra, RefusesInvalidKeySizesAndDirections) {
    unsigned char chave[32] = {};
    AES aes;
    // Each size here is neither 16, 24 or 32 bytes nor 128, 192 or 256 bits, so it must throw
    // invalid_argument with this exact message; reaching ADD_FAILURE means makeKey accepted it.
    for (unsigned tamanho : {0u, 8u, 17u, 64u, 127u, 129u, 512u}) {
        try {
            aes.makeKey(chave, tamanho, AES::DIR_ENCRYPT);
            ADD_FAILURE() << tamanho;
        } catch (const std::invalid_argument& e) {
            EXPECT_STREQ(e.what(), "Invalid AES key size");
        }
    }
    // Direction 4 is none of the named directions and must throw; DIR_NONE is accepted but leaves
    // the round count Nr at zero, ExpandKey with 100 bits also leaves it at zero, and InvertKey
    // must then throw logic_error.
    EXPECT_THROW(aes.makeKey(chave, 128, 4), std::invalid_argument);
    aes.makeKey(chave, 128, AES::DIR_NONE);
    EXPECT_EQ(aes.Nr, 0u);
    aes.ExpandKey(chave, 100);
    EXPECT_EQ(aes.Nr, 0u);
    EXPECT_THROW(aes.InvertKey(), std::logic_error);
}

// --- The encrypted stream ---

std::vector<unsigned char> cifrar(const std::vector<unsigned char>& claro, unsigned char* chave = CHAVE) {
    // Enciphers claro into a fresh memory buffer; the stream must report the plaintext size, and
    // the buffer holds the whole output, final block included, only after fechar.
    auto dados = std::make_shared<std::vector<unsigned char>>();
    _arquivo* a = arquivo_criarAES(memoria_abrir(dados, 'N'), chave);
    a->escrever(a, const_cast<unsigned char*>(claro.data()), unsigned(claro.size()));
    EXPECT_EQ(a->tamanho(a), claro.size());
    a->fechar(a);
    return *dados;
}

// The final block deciphered by the FIPS-197 byte-order route: reverse each 4-byte group, decipher,
// reverse again.
std::vector<unsigned char> decifrarBloco(const unsigned char* bloco) {
    unsigned char invertido[16];
    // Index (i / 4) * 4 + 3 - i % 4 reverses each group of four: i = 0 reads byte 3, i = 1 reads
    // byte 2, and i = 5 reads byte 6.
    for (int i = 0; i < 16; i++)
        invertido[i] = bloco[(i / 4) * 4 + 3 - i % 4];
    AES aes;
    aes.makeKey(CHAVE, 128, AES::DIR_DECRYPT);
    unsigned int w[4];
    aes.byte2int(invertido, w);
    aes.decrypt(w, w);
    aes.int2byte(w, invertido);
    std::vector<unsigned char> claro(16);
    for (int i = 0; i < 16; i++)
        claro[i] = invertido[(i / 4) * 4 + 3 - i % 4];
    return claro;
}

TEST(Cifrado, LaysOutDataBlocksAndAFinalBlockWithCountAndFiller) {
    // Output is the plaintext rounded down to whole blocks plus one final block: 15 bytes give 16,
    // 16 give 32, and 70000, a multiple of 16, gives 70016.
    struct Caso {
        size_t tamanho, cifrado;
    } casos[] = {{0, 16},  {1, 16},  {5, 16},  {15, 16},
                 {16, 32}, {17, 32}, {31, 32}, {70000, 70000 + 16 - 70000 % 16}};
    for (const Caso& c : casos) {
        std::vector<unsigned char> claro = aleatorio(c.tamanho, unsigned(c.tamanho));
        std::vector<unsigned char> bytes = cifrar(claro);
        ASSERT_EQ(bytes.size(), c.cifrado) << c.tamanho;
        // F counts the bytes in whole data blocks and k the tail left after them; for 17 bytes, F
        // = 16 and k = 1.
        size_t F = c.tamanho / 16 * 16, k = c.tamanho - F;
        if (F) {
            // The first data block must decipher on its own to the first 16 plaintext bytes.
            EXPECT_EQ(decifrarBloco(bytes.data()),
                      std::vector<unsigned char>(claro.begin(), claro.begin() + 16));
        }
        std::vector<unsigned char> final = decifrarBloco(bytes.data() + bytes.size() - 16);
        // The final block carries the tail in its first k bytes and the count k in byte 15.
        EXPECT_EQ(final[15], k) << c.tamanho;
        for (size_t i = 0; i < k; i++)
            EXPECT_EQ(final[i], claro[F + i]);
        // The filler is drawn from the program's generator seeded with one byte of the block.
        dados_gerador_semear(k ? final[k - 1] : final[0]);
        // With no tail, byte 0 is the seed and the filler check starts after it; otherwise the
        // seed is the last tail byte and the filler runs from k to 14.
        for (size_t i = k ? k : 1; i < 15; i++)
            EXPECT_EQ(final[i], dados_gerador_sortear() % 256) << c.tamanho << " byte " << i;
    }
}

TEST(Cifrado, ReadsBackEveryContentAndRandomSeeks) {
    iniciarModulo();
    // Sizes sit around the 16-byte block and around 65536, so reads cross both block and window
    // boundaries.
    for (size_t tamanho : {0, 1, 15, 16, 17, 65535, 65536, 65537, 200000}) {
        std::vector<unsigned char> claro = aleatorio(tamanho, 7);
        _arquivo* a = arquivo_lerAES(memoria_ler(cifrar(claro)), CHAVE);
        ASSERT_NE(a, nullptr) << tamanho;
        EXPECT_EQ(a->tamanho(a), tamanho);
        EXPECT_EQ(lerTudo(a), claro) << tamanho;
        EXPECT_EQ(a->posicao(a), tamanho);
        // A fixed seed makes the 50 seeks repeat on every run; each seek lands inside the content
        // and asks for up to 4999 bytes.
        uint32_t s = 99;
        for (int i = 0; i < 50 && tamanho; i++) {
            s = s * 214013u + 2531011u;
            unsigned destino = s % tamanho, n = (s >> 8) % 5000;
            a->irPara(a, destino);
            std::vector<unsigned char> lido(n);
            unsigned lidos = a->ler(a, lido.data(), n);
            // A read that would pass the end returns only the bytes that remain.
            ASSERT_EQ(lidos, std::min<size_t>(n, tamanho - destino));
            EXPECT_TRUE(std::equal(lido.begin(), lido.begin() + lidos, claro.begin() + destino)) << destino;
        }
        a->fechar(a);
    }
}

// One 100000-byte read and 100000 one-byte reads must give the same bytes, and both must match the
// plaintext, so reads across window boundaries lose nothing.
TEST(Cifrado, OneLargeReadEqualsManySmallOnesAcrossWindows) {
    std::vector<unsigned char> claro = aleatorio(200000, 3);
    std::vector<unsigned char> bytes = cifrar(claro);
    _arquivo* grande = arquivo_lerAES(memoria_ler(bytes), CHAVE);
    _arquivo* pequeno = arquivo_lerAES(memoria_ler(bytes), CHAVE);
    std::vector<unsigned char> a(100000), b(100000);
    EXPECT_EQ(grande->ler(grande, a.data(), 100000), 100000u);
    for (unsigned i = 0; i < 100000; i++)
        ASSERT_EQ(pequeno->ler(pequeno, &b[i], 1), 1u);
    EXPECT_EQ(a, b);
    EXPECT_TRUE(std::equal(a.begin(), a.end(), claro.begin()));
    grande->fechar(grande);
    pequeno->fechar(pequeno);
}

TEST(Cifrado, WriterFlushesEachFullWindowAtOnce) {
    auto dados = std::make_shared<std::vector<unsigned char>>();
    _arquivo* a = arquivo_criarAES(memoria_abrir(dados, 'N'), CHAVE);
    std::vector<unsigned char> claro = aleatorio(70000, 1);
    a->escrever(a, claro.data(), 70000);
    // Only the first full 65536-byte window reaches the base during the write; the remaining 4464
    // bytes wait for fechar.
    EXPECT_EQ(dados->size(), 65536u);
    EXPECT_EQ(a->posicao(a), 70000u);
    // Reading from a stream opened for writing yields nothing.
    EXPECT_EQ(a->ler(a, claro.data(), 10), 0u);
    a->fechar(a);
    // Closing writes the held bytes and the final block: 70000 rounded down to whole blocks, plus
    // 16, is 70016.
    EXPECT_EQ(dados->size(), 70000u - 70000 % 16 + 16);
}

TEST(Cifrado, RefusesWrongKeysAndImpossibleSizesLeavingTheBaseOpen) {
    iniciarModulo();
    // The first bad inputs are content under another key, an empty buffer, 17 bytes that are not
    // whole blocks, and a good output one byte short.
    unsigned char outra[17] = "quilo7702vento?K";
    std::vector<unsigned char> bom = cifrar(aleatorio(100, 1));
    std::vector<std::vector<unsigned char>> ruins = {
        cifrar(aleatorio(100, 1), outra),
        {},
        std::vector<unsigned char>(bom.begin(), bom.begin() + 17),
        std::vector<unsigned char>(bom.begin(), bom.end() - 1)};
    // A wrong key is caught by the count byte or by the filler; try many keys to reach both checks.
    for (int i = 0; i < 200; i++) {
        // Changing the first key byte gives 200 different wrong keys, each over 33 bytes.
        outra[0] = static_cast<unsigned char>(i);
        ruins.push_back(cifrar(aleatorio(33, 1), outra));
    }
    for (const auto& bytes : ruins) {
        _arquivo* base = memoria_ler(bytes);
        // On refusal arquivo_lerAES returns null, and the base is still the caller's to close.
        EXPECT_EQ(arquivo_lerAES(base, CHAVE), nullptr);
        base->fechar(base);
    }
    EXPECT_EQ(arquivo_lerAES(nullptr, CHAVE), nullptr);
}

TEST(Cifrado, SeeksPastTheContentAreIgnoredAndTheFillerReadsAsEnd) {
    std::vector<unsigned char> claro = aleatorio(40, 5);
    // Forty bytes encipher to 48, two data blocks and a final block, so positions 40 to 47 fall in
    // the filler.
    _arquivo* a = arquivo_lerAES(memoria_ler(cifrar(claro)), CHAVE);
    a->irPara(a, 10);
    a->irPara(a, 48); // the enciphered size: ignored
    EXPECT_EQ(a->posicao(a), 10u);
    a->irPara(a, 45); // inside the final block's filler: accepted, nothing to read
    unsigned char b[4];
    EXPECT_EQ(a->ler(a, b, 4), 0u);
    a->irPara(a, 39);
    // From position 39 only one content byte remains, so the 4-byte read returns 1.
    EXPECT_EQ(a->ler(a, b, 4), 1u);
    EXPECT_EQ(b[0], claro[39]);
    a->fechar(a);
}

} // namespace
