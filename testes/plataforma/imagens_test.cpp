// Pictures decoded for the media library: PNG files of every kind decode to the pixels SFML's own decoder
// gives, and damaged ones fail at once with the reason worded as SFML words it.
#include "motor/plataforma.h"

#include <SFML/Graphics/Image.hpp>
#include <SFML/System/Err.hpp>
#include <SFML/System/FileInputStream.hpp>
#include <gtest/gtest.h>
#include <png.h>
#include <zlib.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstring>
#include <sstream>
#include <string>
#include <vector>

namespace {

struct Formato {
    const char* nome;
    int cor;  // PNG colour type
    int bits; // bits per sample
    bool entrelacada;
    bool transparencia; // a tRNS chunk (one colour, or the palette's first half)
};

const unsigned LARGURA = 7, ALTURA = 5; // odd, so packed rows end mid-byte and every Adam7 pass is uneven

// Pixel samples that cover each format's range, the same for every run.
std::vector<unsigned char> amostras(size_t n) {
    std::vector<unsigned char> v(n);
    uint32_t s = 12345;
    for (auto& b : v) {
        s = s * 1103515245u + 12345u;
        b = static_cast<unsigned char>(s >> 16);
    }
    return v;
}

void escreverNoVetor(png_structp png, png_bytep dados, png_size_t n) {
    auto* saida = static_cast<std::vector<unsigned char>*>(png_get_io_ptr(png));
    saida->insert(saida->end(), dados, dados + n);
}

// A PNG file of the given format, as a painting program writes it (no gamma or colour-space chunk).
std::vector<unsigned char> escreverPng(const Formato& f) {
    std::vector<unsigned char> saida;
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png_create_info_struct(png);
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        ADD_FAILURE() << "libpng could not write " << f.nome;
        return {};
    }
    png_set_write_fn(png, &saida, escreverNoVetor, nullptr);
    png_set_IHDR(png, info, LARGURA, ALTURA, f.bits, f.cor,
                 f.entrelacada ? PNG_INTERLACE_ADAM7 : PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
                 PNG_FILTER_TYPE_DEFAULT);
    int maximo = (1 << f.bits) - 1;
    std::vector<png_color> paleta(size_t(maximo) + 1);
    std::vector<unsigned char> alfas(paleta.size() / 2 + 1);
    if (f.cor == PNG_COLOR_TYPE_PALETTE) {
        auto cores = amostras(paleta.size() * 3 + 1);
        for (size_t i = 0; i < paleta.size(); i++)
            paleta[i] = {cores[3 * i], cores[3 * i + 1], cores[3 * i + 2]};
        png_set_PLTE(png, info, paleta.data(), int(paleta.size()));
        for (size_t i = 0; i < alfas.size(); i++)
            alfas[i] = static_cast<unsigned char>(i * 255 / alfas.size());
    }
    if (f.transparencia) {
        png_color_16 cor = {0, png_uint_16(maximo / 3), png_uint_16(maximo / 2), png_uint_16(maximo / 5),
                            png_uint_16(maximo / 3)};
        png_set_tRNS(png, info, alfas.data(), f.cor == PNG_COLOR_TYPE_PALETTE ? int(alfas.size()) : 0, &cor);
    }
    png_write_info(png, info);
    png_set_packing(png);
    png_set_swap(png); // samples of 16 bits below are little-endian
    size_t canais = png_get_channels(png, info), bytesAmostra = f.bits == 16 ? 2 : 1;
    size_t bytesLinha = LARGURA * canais * bytesAmostra;
    auto linhas = amostras(bytesLinha * ALTURA);
    // Below 8 bits every sample is one byte holding a value that fits.
    if (f.bits < 8)
        for (auto& b : linhas)
            b = static_cast<unsigned char>(b % (maximo + 1));
    std::vector<png_bytep> ponteiros(ALTURA);
    for (unsigned y = 0; y < ALTURA; y++)
        ponteiros[y] = &linhas[y * bytesLinha];
    png_write_image(png, ponteiros.data());
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    return saida;
}

// A stream over bytes in memory that may keep its size to itself, as a pipe would.
class Fluxo : public sf::InputStream {
  public:
    Fluxo(std::vector<unsigned char> b, bool dizTamanho)
        : bytes(std::move(b)), tamanhoConhecido(dizTamanho) {}
    sf::Int64 read(void* dados, sf::Int64 n) override {
        sf::Int64 resto = sf::Int64(bytes.size()) - pos;
        if (n > resto) n = resto;
        // Short reads, as an archive member gives them at its block boundaries.
        if (n > 100) n = 100;
        memcpy(dados, bytes.data() + pos, size_t(n));
        pos += n;
        return n;
    }
    sf::Int64 seek(sf::Int64 p) override { return p <= sf::Int64(bytes.size()) ? pos = p : -1; }
    sf::Int64 tell() override { return pos; }
    sf::Int64 getSize() override { return tamanhoConhecido ? sf::Int64(bytes.size()) : -1; }

  private:
    std::vector<unsigned char> bytes;
    bool tamanhoConhecido;
    sf::Int64 pos = 0;
};

std::vector<unsigned char> pixels(const sf::Image& imagem) {
    const sf::Uint8* p = imagem.getPixelsPtr();
    return p ? std::vector<unsigned char>(p, p + 4 * imagem.getSize().x * imagem.getSize().y)
             : std::vector<unsigned char>();
}

// What decoding wrote to sf::err().
template <typename F>
std::string errosDe(F decodificar) {
    std::ostringstream erros;
    std::streambuf* anterior = sf::err().rdbuf(erros.rdbuf());
    decodificar();
    sf::err().rdbuf(anterior);
    return erros.str();
}

} // namespace

TEST(Imagens, EveryKindOfPngDecodesToTheMediaLibrarysOwnPixels) {
    const Formato formatos[] = {
        {"grey 1-bit", PNG_COLOR_TYPE_GRAY, 1, false, false},
        {"grey 2-bit interlaced", PNG_COLOR_TYPE_GRAY, 2, true, false},
        {"grey 4-bit with a transparent value", PNG_COLOR_TYPE_GRAY, 4, false, true},
        {"grey 8-bit", PNG_COLOR_TYPE_GRAY, 8, false, false},
        {"grey 16-bit interlaced", PNG_COLOR_TYPE_GRAY, 16, true, false},
        {"grey and alpha 8-bit", PNG_COLOR_TYPE_GRAY_ALPHA, 8, false, false},
        {"grey and alpha 16-bit", PNG_COLOR_TYPE_GRAY_ALPHA, 16, false, false},
        {"RGB 8-bit with a transparent colour", PNG_COLOR_TYPE_RGB, 8, false, true},
        {"RGB 16-bit interlaced", PNG_COLOR_TYPE_RGB, 16, true, false},
        {"palette 1-bit", PNG_COLOR_TYPE_PALETTE, 1, false, false},
        {"palette 4-bit interlaced with alphas", PNG_COLOR_TYPE_PALETTE, 4, true, true},
        {"palette 8-bit with alphas", PNG_COLOR_TYPE_PALETTE, 8, false, true},
        {"RGBA 8-bit (the game's own pictures)", PNG_COLOR_TYPE_RGB_ALPHA, 8, false, false},
        {"RGBA 8-bit interlaced", PNG_COLOR_TYPE_RGB_ALPHA, 8, true, false},
        {"RGBA 16-bit", PNG_COLOR_TYPE_RGB_ALPHA, 16, false, false},
    };
    for (const Formato& f : formatos) {
        SCOPED_TRACE(f.nome);
        std::vector<unsigned char> png = escreverPng(f);
        sf::Image esperada, daMemoria, doFluxo, doFluxoSemTamanho;
        ASSERT_TRUE(esperada.loadFromMemory(png.data(), png.size()));
        ASSERT_TRUE(plataforma_carregarImagem(daMemoria, png.data(), png.size()));
        Fluxo fluxo(png, true), semTamanho(png, false);
        ASSERT_TRUE(plataforma_carregarImagem(doFluxo, fluxo));
        ASSERT_TRUE(plataforma_carregarImagem(doFluxoSemTamanho, semTamanho));
        EXPECT_EQ(daMemoria.getSize(), sf::Vector2u(LARGURA, ALTURA));
        EXPECT_EQ(pixels(daMemoria), pixels(esperada));
        EXPECT_EQ(pixels(doFluxo), pixels(esperada));
        EXPECT_EQ(pixels(doFluxoSemTamanho), pixels(esperada));
    }
}

TEST(Imagens, ADamagedPngFailsAtOnceWithItsReasonAndLeavesTheImageEmpty) {
    std::vector<unsigned char> inteira = escreverPng({"RGBA", PNG_COLOR_TYPE_RGB_ALPHA, 8, false, false});
    // The data chunk starts after the signature (8) and the header chunk (25); its stream after 8 more.
    const size_t dados = 8 + 25 + 8;
    ASSERT_EQ(memcmp(&inteira[8 + 25 + 4], "IDAT", 4), 0);
    auto cortada = [&](size_t n) { return std::vector<unsigned char>(inteira.begin(), inteira.begin() + n); };
    auto crcErrado = inteira;
    crcErrado[dados + 3] ^= 0x10;
    // 5000 by 5000 pixels, under libpng's own limits but over ours, with the header's checksum mended.
    auto gigante = inteira;
    for (size_t campo : {16, 20}) {
        gigante[campo + 2] = 5000 >> 8;
        gigante[campo + 3] = 5000 & 0xFF;
    }
    uLong crc = crc32(0, &gigante[12], 17);
    for (int i = 0; i < 4; i++)
        gigante[29 + i] = static_cast<unsigned char>(crc >> (24 - 8 * i));
    struct {
        const char* nome;
        std::vector<unsigned char> bytes;
    } casos[] = {
        {"only the signature", cortada(8)},
        {"cut in the header chunk", cortada(20)},
        {"cut in the data stream", cortada(dados + 6)},
        {"cut in the data chunk's checksum", cortada(inteira.size() - 14)},
        {"a data byte changed", crcErrado},
        {"a header claiming 25 million pixels", gigante},
    };
    sf::Image anterior;
    anterior.create(3, 2, sf::Color::Red);
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nome);
        for (bool doFluxo : {false, true}) {
            sf::Image imagem = anterior;
            bool lida = true;
            auto inicio = std::chrono::steady_clock::now();
            std::string erros = errosDe([&] {
                Fluxo fluxo(c.bytes, true);
                lida = doFluxo ? plataforma_carregarImagem(imagem, fluxo)
                               : plataforma_carregarImagem(imagem, c.bytes.data(), c.bytes.size());
            });
            EXPECT_FALSE(lida);
            EXPECT_LT(std::chrono::steady_clock::now() - inicio, std::chrono::milliseconds(500));
            EXPECT_EQ(erros.rfind(std::string("Failed to load image from ") +
                                      (doFluxo ? "stream" : "memory") + ". Reason: ",
                                  0),
                      0u)
                << erros;
            EXPECT_EQ(imagem.getSize(), sf::Vector2u(0, 0));
            EXPECT_EQ(imagem.getPixelsPtr(), nullptr);
        }
    }
}

TEST(Imagens, OtherFormatsStillGoToTheMediaLibrary) {
    sf::Image origem;
    origem.create(4, 3, sf::Color(10, 20, 30));
    origem.setPixel(1, 2, sf::Color(200, 100, 50, 128));
    ASSERT_TRUE(origem.saveToFile(testing::TempDir() + "imagens.tga"));
    sf::Image esperada, doFluxo;
    ASSERT_TRUE(esperada.loadFromFile(testing::TempDir() + "imagens.tga"));
    sf::FileInputStream arquivo;
    ASSERT_TRUE(arquivo.open(testing::TempDir() + "imagens.tga"));
    ASSERT_TRUE(plataforma_carregarImagem(doFluxo, arquivo));
    EXPECT_EQ(pixels(doFluxo), pixels(esperada));
    // SFML itself would keep the old size over no pixels.
    sf::Image nada = origem;
    std::string erros = errosDe([&] { EXPECT_FALSE(plataforma_carregarImagem(nada, "texto", 5)); });
    EXPECT_NE(erros.find("Failed to load image from memory"), std::string::npos) << erros;
    EXPECT_EQ(nada.getSize(), sf::Vector2u(0, 0));
}

// SFML's decoder, given a stream, tries each format from the start of its last 128-byte buffer: after a
// run of 0xFF bytes (read on by its JPEG test) it would take what follows for a TGA header claiming a
// gigabyte of pixels. Decoded from memory, the file is no picture at all.
TEST(Imagens, AStreamIsDecodedFromItsFirstByteWhateverTheFormatsTestsReadAhead) {
    const unsigned char tga[18] = {0, 0, 2, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0x40, 0, 0x40, 32, 0};
    std::vector<unsigned char> bytes(128 + sizeof tga, 0xFF);
    std::copy(tga, tga + sizeof tga, bytes.begin() + 128);
    Fluxo fluxo(bytes, true);
    sf::Image imagem;
    auto inicio = std::chrono::steady_clock::now();
    std::string erros = errosDe([&] { EXPECT_FALSE(plataforma_carregarImagem(imagem, fluxo)); });
    EXPECT_LT(std::chrono::steady_clock::now() - inicio, std::chrono::milliseconds(500));
    EXPECT_NE(erros.find("Failed to load image"), std::string::npos) << erros;
    EXPECT_EQ(imagem.getSize(), sf::Vector2u(0, 0));
}
