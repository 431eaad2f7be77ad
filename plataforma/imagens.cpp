// Pictures decoded for the media library. PNG files go to libpng: SFML 2.5's own PNG decoder (its bundled
// stb_image) reads zero bits past the end of a cut data stream and goes on inflating them, doubling its
// output buffer until an allocation of gigabytes fails, so a damaged member of a few hundred bytes could
// take the whole machine's memory. libpng stops at the end of the data and says so. Every other format
// goes to the media library unchanged.
#include "motor/plataforma.h"

#include <SFML/Graphics/Image.hpp>
#include <SFML/System/Err.hpp>

#include <png.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

static const size_t PLATAFORMA_PNG_ASSINATURA = 8;
// A stream that does not know its size is read in pieces of this size.
static const size_t PLATAFORMA_PEDACO_LEITURA = 64 * 1024;

static bool PLATAFORMA_ehPng(const void* dados, size_t tamanho) {
    return tamanho >= PLATAFORMA_PNG_ASSINATURA &&
           png_sig_cmp(static_cast<png_const_bytep>(dados), 0, PLATAFORMA_PNG_ASSINATURA) == 0;
}

// Says why a picture did not load, worded as the media library words its own failures.
static bool PLATAFORMA_recusarImagem(const char* origem, const char* motivo) {
    sf::err() << "Failed to load image from " << origem << ". Reason: " << motivo << std::endl;
    return false;
}

// One PNG file being decoded. libpng reports errors by jumping out of the decoding function, so what must
// outlive a jump (the reason, the row pointers) lives here, in plain memory the caller frees.
struct _plataforma_png {
    const unsigned char* dados;
    size_t tamanho;
    size_t lido;
    char motivo[160];
    png_uint_32 largura, altura;
    sf::Image* imagem; // receives the pixels: its own buffer is decoded into, with no copy
    png_bytep* linhas; // one pointer into the image's pixels per row, malloc'd
};

static void PLATAFORMA_pngErro(png_structp png, png_const_charp texto) {
    auto* leitura = static_cast<_plataforma_png*>(png_get_error_ptr(png));
    snprintf(leitura->motivo, sizeof leitura->motivo, "%s", texto);
    png_longjmp(png, 1);
}

// Warnings (an odd ancillary chunk, a colour profile the library knows to be wrong) leave the picture whole.
static void PLATAFORMA_pngAviso(png_structp, png_const_charp) {}

static void PLATAFORMA_pngLer(png_structp png, png_bytep destino, png_size_t n) {
    auto* leitura = static_cast<_plataforma_png*>(png_get_io_ptr(png));
    if (n > leitura->tamanho - leitura->lido) png_error(png, "file ends before its picture data");
    memcpy(destino, leitura->dados + leitura->lido, n);
    leitura->lido += n;
}

// Asks libpng for what the media library's decoder gives: 8-bit RGBA, palettes, grey, low bit depths and
// transparent colours expanded, 16-bit samples cut to their high byte, no gamma correction.
static void PLATAFORMA_pngComoRGBA(png_structp png, png_infop info) {
    int cor = png_get_color_type(png, info);
    png_set_expand(png);
    png_set_strip_16(png);
    if (!(cor & PNG_COLOR_MASK_COLOR)) png_set_gray_to_rgb(png);
    if (!(cor & PNG_COLOR_MASK_ALPHA) && !png_get_valid(png, info, PNG_INFO_tRNS))
        png_set_add_alpha(png, 0xFF, PNG_FILLER_AFTER);
    png_set_interlace_handling(png);
    png_read_update_info(png, info);
}

// Decodes leitura's file into leitura->imagem; false with leitura->motivo set. Holds no object with a
// destructor: an error jumps straight from inside libpng back to the setjmp below.
static bool PLATAFORMA_lerPng(_plataforma_png* leitura) {
    png_structp png =
        png_create_read_struct(PNG_LIBPNG_VER_STRING, leitura, PLATAFORMA_pngErro, PLATAFORMA_pngAviso);
    png_infop info = png ? png_create_info_struct(png) : nullptr;
    if (!info) {
        png_destroy_read_struct(&png, nullptr, nullptr);
        snprintf(leitura->motivo, sizeof leitura->motivo, "out of memory");
        return false;
    }
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_read_struct(&png, &info, nullptr);
        return false;
    }
    png_set_read_fn(png, leitura, PLATAFORMA_pngLer);
#ifdef PNG_IGNORE_ADLER32
    // Every chunk's CRC is still checked, which already catches damaged data; the data stream's own
    // checksum on top cost 2 % of the start-up (SFML's decoder never checked it either).
    png_set_option(png, PNG_IGNORE_ADLER32, PNG_OPTION_ON);
#endif
    png_read_info(png, info);
    leitura->largura = png_get_image_width(png, info);
    leitura->altura = png_get_image_height(png, info);
    if (static_cast<unsigned long long>(leitura->largura) * leitura->altura > PLATAFORMA_IMAGEM_PIXELS_MAXIMO)
        png_error(png, "picture larger than 4096 x 4096 pixels");
    PLATAFORMA_pngComoRGBA(png, info);
    size_t bytesLinha = size_t(leitura->largura) * 4;
    if (png_get_rowbytes(png, info) != bytesLinha) png_error(png, "unexpected pixel format");
    leitura->linhas = static_cast<png_bytep*>(malloc(sizeof(png_bytep) * leitura->altura));
    if (!leitura->linhas) png_error(png, "out of memory");
    // The image's pixel buffer is its own vector, not constant memory: decoding straight into it saves
    // a copy of every picture and, above all, faulting in a fresh buffer of that size for each one.
    leitura->imagem->create(leitura->largura, leitura->altura);
    png_bytep pixels = const_cast<png_bytep>(leitura->imagem->getPixelsPtr());
    for (png_uint_32 y = 0; y < leitura->altura; y++)
        leitura->linhas[y] = pixels + y * bytesLinha;
    png_read_image(png, leitura->linhas);
    png_destroy_read_struct(&png, &info, nullptr);
    return true;
}

// Decodes a whole PNG file into the image; on failure the image is left empty (0 by 0).
static bool PLATAFORMA_decodificarPng(sf::Image& imagem, const void* dados, size_t tamanho,
                                      const char* origem) {
    _plataforma_png leitura;
    memset(&leitura, 0, sizeof leitura);
    leitura.dados = static_cast<const unsigned char*>(dados);
    leitura.tamanho = tamanho;
    leitura.imagem = &imagem;
    bool lida = PLATAFORMA_lerPng(&leitura);
    free(leitura.linhas);
    if (!lida) imagem = sf::Image();
    return lida || PLATAFORMA_recusarImagem(origem, leitura.motivo);
}

// Whatever the format, the decoding works on the whole file in memory: SFML's decoder, given a stream,
// "rewinds" between its format tests to the start of its last 128-byte buffer, not of the stream, so a
// file whose first test reads on (a JPEG test skipping a run of 0xFF bytes) is then tried as a TGA from
// its 129th byte on, where no check of the file's own header looks.
static bool PLATAFORMA_carregar(sf::Image& imagem, const void* dados, size_t tamanho, const char* origem) {
    if (PLATAFORMA_ehPng(dados, tamanho)) return PLATAFORMA_decodificarPng(imagem, dados, tamanho, origem);
    if (imagem.loadFromMemory(dados, tamanho)) return true;
    imagem = sf::Image(); // SFML empties the pixels but keeps the old size
    return false;
}

bool plataforma_carregarImagem(sf::Image& imagem, const void* dados, size_t tamanho) {
    return PLATAFORMA_carregar(imagem, dados, tamanho, "memory");
}

// Reads the stream from where it stands to its end: in one piece when it knows its size, else piece by
// piece.
static void PLATAFORMA_lerTudo(sf::InputStream& fluxo, std::vector<unsigned char>* bytes) {
    sf::Int64 total = fluxo.getSize();
    bytes->resize(total > 0 ? static_cast<size_t>(total) : 0);
    size_t lidos = 0;
    while (total <= 0 || lidos < static_cast<size_t>(total)) {
        if (lidos == bytes->size()) bytes->resize(lidos + PLATAFORMA_PEDACO_LEITURA);
        sf::Int64 n = fluxo.read(bytes->data() + lidos, static_cast<sf::Int64>(bytes->size() - lidos));
        if (n <= 0) break;
        lidos += static_cast<size_t>(n);
    }
    bytes->resize(lidos);
}

bool plataforma_carregarImagem(sf::Image& imagem, sf::InputStream& fluxo) {
    std::vector<unsigned char> bytes;
    if (fluxo.seek(0) == 0) PLATAFORMA_lerTudo(fluxo, &bytes);
    return PLATAFORMA_carregar(imagem, bytes.data(), bytes.size(), "stream");
}
