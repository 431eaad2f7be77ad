// Member headers read before the media library sees a member, for faults of SFML 2.5's decoders that
// a damaged member would otherwise reach:
// - the picture decoder (stb_image) allocates the whole picture its header claims and then fills it row
//   by row from a stream that may have ended long before, with zeros: a damaged header of a hundred
//   bytes costs gigabytes and minutes. A header claiming more than PLATAFORMA_IMAGEM_PIXELS_MAXIMO
//   pixels is refused, and so is an uncompressed picture (BMP, TGA, PNM) whose pixels would run past the
//   member's end, or a run-length TGA too short to hold its pixels in packets of 128; the formats and
//   fields are those the decoder itself reads. PNG files never reach this decoder (the game decodes them
//   with libpng, imagens.cpp), but their header counts against the cap all the same.
// - the JPEG decoder asserts that a DC coefficient's magnitude category is at most 16, and a damaged
//   Huffman table gives it one above: the assertion ends the process. Such a table is refused too.
//   Its progressive decoding asserts on a damaged Huffman code: progressive JPEGs are refused (the
//   game's pictures are PNG).
// - the WAV reader divides by the sample size of the "fmt " chunk when it reaches the "data" chunk,
//   and a "data" chunk before any "fmt " chunk (or one of less than 8 bits) ends the process with a
//   division by zero. The chunks are walked as that reader walks them, seeks the stream ignores included.
#include "motor/plataforma.h"
#include "plataforma/plataforma_interno.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

// Enough for every fixed header below, PNM's and HDR's text headers included.
static const unsigned PLATAFORMA_CABECALHO = 1024;
static const uint64_t PLATAFORMA_NUMERO_TETO = 1u << 31;

static uint32_t PLATAFORMA_be16(const unsigned char* p) {
    return uint32_t(p[0]) << 8 | p[1];
}
static uint32_t PLATAFORMA_be32(const unsigned char* p) {
    return PLATAFORMA_be16(p) << 16 | PLATAFORMA_be16(p + 2);
}
static uint32_t PLATAFORMA_le16(const unsigned char* p) {
    return uint32_t(p[1]) << 8 | p[0];
}
static uint32_t PLATAFORMA_le32(const unsigned char* p) {
    return PLATAFORMA_le16(p + 2) << 16 | PLATAFORMA_le16(p);
}
// A signed 32-bit field (BMP heights are negative for top-down rows): its magnitude.
static uint64_t PLATAFORMA_magnitude(uint32_t v) {
    return v & 0x80000000u ? uint64_t(0x100000000ull - v) : v;
}

// The next decimal number in a text header, skipping blanks and (for PNM) '#' comments up to the line's
// end. Held at PLATAFORMA_NUMERO_TETO, so that a product of two stays in 64 bits.
static uint64_t PLATAFORMA_numero(const unsigned char* b, unsigned n, unsigned* i, bool comentarios) {
    while (*i < n && (strchr(" \t\n\v\f\r", b[*i]) || (comentarios && b[*i] == '#'))) {
        if (b[*i] == '#')
            while (*i < n && b[*i] != '\n' && b[*i] != '\r')
                (*i)++;
        else
            (*i)++;
    }
    uint64_t v = 0;
    for (; *i < n && b[*i] >= '0' && b[*i] <= '9'; (*i)++)
        if (v < PLATAFORMA_NUMERO_TETO) v = v * 10 + (b[*i] - '0');
    return v;
}

// Why a JPEG is refused, or null. The decoder looks for markers leniently (it skips stray bytes between
// segments), so the whole member is searched for them rather than walked segment by segment; outside
// markers a 0xFF byte is always followed by 0 or a restart code, so a marker found is one (metadata that
// happens to hold those bytes refuses a good picture too; the game's pictures are PNG).
static const char* PLATAFORMA_jpegRecusado(_arquivo* membro) {
    std::vector<unsigned char> b(membro->tamanho(membro));
    membro->irPara(membro, 0);
    b.resize(membro->ler(membro, b.data(), uint32_t(b.size())));
    uint64_t largura = 0, altura = 0;
    for (size_t i = 0; i + 1 < b.size(); i++) {
        if (b[i] != 0xFF) continue;
        unsigned marcador = b[i + 1];
        if (marcador == 0xC2) return "imagem JPEG progressiva";
        if ((marcador == 0xC0 || marcador == 0xC1) && i + 9 <= b.size()) {
            altura = std::max<uint64_t>(altura, PLATAFORMA_be16(&b[i + 5]));
            largura = std::max<uint64_t>(largura, PLATAFORMA_be16(&b[i + 7]));
        }
        // Huffman tables: class and id, 16 counts of codes by length, then the symbols.
        size_t fim = i + 4 <= b.size() ? std::min(b.size(), i + 2 + PLATAFORMA_be16(&b[i + 2])) : 0;
        for (size_t t = i + 4; marcador == 0xC4 && t + 17 <= fim;) {
            size_t simbolos = 0;
            for (int l = 1; l <= 16; l++)
                simbolos += b[t + l];
            for (size_t k = t + 17; b[t] >> 4 == 0 && k < t + 17 + simbolos && k < fim; k++)
                if (b[k] > 16) return "imagem JPEG com tabela de Huffman danificada";
            t += 17 + simbolos;
        }
    }
    return largura * altura > PLATAFORMA_IMAGEM_PIXELS_MAXIMO ? "imagem com pixels demais no cabecalho"
                                                              : nullptr;
}

// What stb_image accepts as a TGA header (the format has no signature; the decoder tries it last). The
// decoder reads bytes past the end as zeros and never checks the header's last byte (the descriptor), so
// a file of 17 bytes is a whole header to it.
static bool PLATAFORMA_tga(const unsigned char* b, unsigned n) {
    if (n < 17 || b[1] > 1) return false;
    bool paleta = b[1] == 1;
    if (paleta ? (b[2] != 1 && b[2] != 9) : (b[2] != 2 && b[2] != 3 && b[2] != 10 && b[2] != 11))
        return false;
    auto bitsValidos = [](unsigned bits) {
        return bits == 8 || bits == 15 || bits == 16 || bits == 24 || bits == 32;
    };
    if (paleta && !bitsValidos(b[7])) return false;
    if (PLATAFORMA_le16(b + 12) < 1 || PLATAFORMA_le16(b + 14) < 1) return false;
    return paleta ? (b[16] == 8 || b[16] == 16) : bitsValidos(b[16]);
}

// The dimensions a picture header claims; false when the bytes start no picture format the decoder reads.
// The dimensions a picture header claims and, for formats that store pixels uncompressed, the bytes those
// pixels take (0 for the others); false when the bytes start no picture format the decoder reads.
static bool PLATAFORMA_dimensoes(const unsigned char* b, unsigned n, uint64_t* largura, uint64_t* altura,
                                 uint64_t* bytesPixels) {
    *bytesPixels = 0;
    if (n >= 24 && memcmp(b, "\x89PNG\r\n\x1a\n", 8) == 0) {
        *largura = PLATAFORMA_be32(b + 16);
        *altura = PLATAFORMA_be32(b + 20);
    } else if (n >= 26 && b[0] == 'B' && b[1] == 'M') {
        bool antigo = PLATAFORMA_le32(b + 14) == 12; // OS/2 header: 16-bit sizes
        *largura = antigo ? PLATAFORMA_le16(b + 18) : PLATAFORMA_magnitude(PLATAFORMA_le32(b + 18));
        *altura = antigo ? PLATAFORMA_le16(b + 20) : PLATAFORMA_magnitude(PLATAFORMA_le32(b + 22));
        uint32_t bits = antigo ? PLATAFORMA_le16(b + 24) : PLATAFORMA_le16(b + 28);
        *bytesPixels = *altura * ((*largura * bits + 31) / 32 * 4); // rows padded to 4 bytes
    } else if (n >= 10 && memcmp(b, "GIF8", 4) == 0) {
        *largura = PLATAFORMA_le16(b + 6);
        *altura = PLATAFORMA_le16(b + 8);
    } else if (n >= 22 && memcmp(b, "8BPS", 4) == 0) {
        *altura = PLATAFORMA_be32(b + 14);
        *largura = PLATAFORMA_be32(b + 18);
    } else if (n >= 96 && PLATAFORMA_be32(b) == 0x5380F634u && memcmp(b + 88, "PICT", 4) == 0) {
        *largura = PLATAFORMA_be16(b + 92);
        *altura = PLATAFORMA_be16(b + 94);
    } else if (n >= 2 && b[0] == 'P' && (b[1] == '5' || b[1] == '6')) {
        unsigned i = 2;
        *largura = PLATAFORMA_numero(b, n, &i, true);
        *altura = PLATAFORMA_numero(b, n, &i, true);
        *bytesPixels = *largura * *altura * (b[1] == '6' ? 3 : 1); // 8-bit samples only
    } else if (n >= 2 && b[0] == '#' && b[1] == '?') {
        // Radiance: text lines up to an empty one, then "-Y height +X width".
        const unsigned char* fim = static_cast<const unsigned char*>(memmem(b, n, "\n\n", 2));
        if (!fim) return false;
        unsigned i = unsigned(fim - b) + 2;
        if (i + 3 > n || memcmp(b + i, "-Y ", 3) != 0) return false;
        i += 3;
        *altura = PLATAFORMA_numero(b, n, &i, false);
        while (i < n && b[i] == ' ')
            i++;
        if (i + 2 > n || memcmp(b + i, "+X", 2) != 0) return false;
        i += 2;
        *largura = PLATAFORMA_numero(b, n, &i, false);
    } else if (PLATAFORMA_tga(b, n)) {
        *largura = PLATAFORMA_le16(b + 12);
        *altura = PLATAFORMA_le16(b + 14);
        // Types 1 to 3 hold their pixels plainly; a run-length packet covers at most 128 pixels with at
        // least one byte, so a member too short for that many packets was cut or lies about its size.
        if (b[2] < 8)
            *bytesPixels = *largura * *altura * ((b[16] + 7) / 8);
        else
            *bytesPixels = *largura * *altura / 128;
        return true;
    }
    return true;
}

// A sound the WAV reader would divide by zero on: its "data" chunk comes before a usable "fmt " chunk.
static bool PLATAFORMA_wavSemFormato(_arquivo* membro) {
    uint64_t tamanho = membro->tamanho(membro), p = 12;
    bool formato = false; // a "fmt " chunk with a sample size of at least one byte was read
    unsigned char c[24];
    while (p < tamanho) {
        membro->irPara(membro, uint32_t(p));
        if (membro->ler(membro, c, 8) != 8) return false; // the reader fails here too
        uint64_t inicio = p + 8, depois = inicio + PLATAFORMA_le32(c + 4);
        if (memcmp(c, "data", 4) == 0) return !formato;
        if (memcmp(c, "fmt ", 4) == 0) {
            if (membro->ler(membro, c, 16) != 16) return false;
            formato = PLATAFORMA_le16(c + 14) / 8 > 0;
            p = inicio + (PLATAFORMA_le16(c) == 0xFFFE ? 40 : 16); // where the reader stops reading it
        } else {
            p = inicio;
        }
        // The stream ignores a seek beyond its size (the reader goes on from where it is); at the size
        // it is ended, and the reader fails.
        if (depois < tamanho) p = depois;
        if (depois == tamanho) return false;
    }
    return false;
}

const char* PLATAFORMA_cabecalhoRecusado(_arquivo* membro) {
    unsigned char b[PLATAFORMA_CABECALHO];
    unsigned n = membro->ler(membro, b, sizeof b);
    const char* motivo = nullptr;
    uint64_t largura = 0, altura = 0, bytesPixels = 0;
    if (n >= 12 && memcmp(b, "RIFF", 4) == 0 && memcmp(b + 8, "WAVE", 4) == 0) {
        if (PLATAFORMA_wavSemFormato(membro)) motivo = "som WAV com bloco de dados antes do formato";
    } else if (n >= 2 && b[0] == 0xFF && b[1] == 0xD8) {
        motivo = PLATAFORMA_jpegRecusado(membro);
    } else if (PLATAFORMA_dimensoes(b, n, &largura, &altura, &bytesPixels)) {
        if (largura * altura > PLATAFORMA_IMAGEM_PIXELS_MAXIMO)
            motivo = "imagem com pixels demais no cabecalho";
        else if (bytesPixels > membro->tamanho(membro))
            motivo = "imagem sem compressao com pixels alem do fim do arquivo";
    }
    membro->irPara(membro, 0);
    return motivo;
}
