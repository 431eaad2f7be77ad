// Lettering without a font engine: thick rounded strokes for the title, and a 5 x 7 pixel font for the
// review sheet's captions.
#include "gerador.h"

#include <cctype>
#include <cstring>

namespace gerador {

namespace {

using Traco = std::vector<Ponto>;

// A glyph is its advance width in letter heights plus its strokes as polylines in a unit box, with
// x to the right and y growing downwards (the 'V' has its point at y = 1, and the fill gradient
// darkens towards larger y).
struct Glifo {
    float largura;
    std::vector<Traco> tracos;
};

// Samples the cubic Bezier in Bernstein form at n + 1 evenly spaced parameters, both endpoints
// included, so the default gives 15 points.
Traco bezier(Ponto a, Ponto b, Ponto c, Ponto d, int n = 14) {
    Traco t;
    for (int i = 0; i <= n; i++) {
        float s = i / (float)n, u = 1 - s;
        t.push_back({u * u * u * a.x + 3 * u * u * s * b.x + 3 * u * s * s * c.x + s * s * s * d.x,
                     u * u * u * a.y + 3 * u * u * s * b.y + 3 * u * s * s * c.y + s * s * s * d.y});
    }
    return t;
}

// Takes `a` by value and appends `b` without its first point. This assumes `b` starts where `a`
// ends, as in every call for 'S' and '2', so the shared point is not doubled.
Traco juntar(Traco a, const Traco& b) {
    a.insert(a.end(), b.begin() + 1, b.end());
    return a;
}

// Angles are in degrees, with n + 1 points from a0 to a1. With y pointing down, rising angles run
// clockwise on screen. For 'R', -90 to 90 about (0.38, 0.25) starts at (0.38, 0), bulges out to
// (0.66, 0.25) and ends at (0.38, 0.5), which closes the bowl.
Traco arco(float cx, float cy, float rx, float ry, float a0, float a1, int n = 24) {
    Traco t;
    for (int i = 0; i <= n; i++) {
        float a = (a0 + (a1 - a0) * i / n) * 3.14159265f / 180;
        t.push_back({cx + std::cos(a) * rx, cy + std::sin(a) * ry});
    }
    return t;
}

// Lookup ignores case. Any other character, a space included, yields width 0.45 and no strokes, so
// it only adds a gap.
Glifo glifo(char c) {
    switch (std::toupper((unsigned char)c)) {
    case 'M':
        return {0.95f, {{{0, 1}, {0.06f, 0}, {0.475f, 0.6f}, {0.89f, 0}, {0.95f, 1}}}};
    case 'O':
        return {0.84f, {arco(0.42f, 0.5f, 0.42f, 0.5f, 0, 360, 40)}};
    case 'S':
        return {0.72f,
                {juntar(juntar(bezier({0.68f, 0.13f}, {0.5f, -0.04f}, {0.04f, 0.0f}, {0.07f, 0.28f}),
                               bezier({0.07f, 0.28f}, {0.1f, 0.52f}, {0.68f, 0.44f}, {0.7f, 0.72f})),
                        bezier({0.7f, 0.72f}, {0.72f, 1.02f}, {0.22f, 1.06f}, {0.02f, 0.86f}))}};
    case 'R':
        return {0.72f,
                {{{0, 1}, {0, 0}, {0.38f, 0}},
                 arco(0.38f, 0.25f, 0.28f, 0.25f, -90, 90),
                 {{0.38f, 0.5f}, {0, 0.5f}},
                 {{0.32f, 0.5f}, {0.72f, 1}}}};
    case 'V':
        return {0.84f, {{{0, 0}, {0.42f, 1}, {0.84f, 0}}}};
    case 'E':
        return {0.64f, {{{0.64f, 0}, {0, 0}, {0, 1}, {0.64f, 1}}, {{0, 0.5f}, {0.52f, 0.5f}}}};
    case '2':
        return {0.74f,
                {juntar(juntar(bezier({0.04f, 0.24f}, {0.1f, -0.06f}, {0.7f, -0.07f}, {0.7f, 0.3f}),
                               bezier({0.7f, 0.3f}, {0.7f, 0.56f}, {0.2f, 0.7f}, {0.0f, 1.0f})),
                        Traco{{0.0f, 1.0f}, {0.74f, 1.0f}})}};
    default:
        return {0.45f, {}};
    }
}

// Takes the minimum of dSegmento over every segment of every stroke, with all coordinates in
// letter heights. A glyph without strokes leaves it at 1e9.
float distanciaGlifo(const Glifo& g, float x, float y, float espessura) {
    float d = 1e9f;
    for (const Traco& t : g.tracos)
        for (size_t i = 0; i + 1 < t.size(); i++)
            d = std::min(d, dSegmento(x, y, t[i].x, t[i].y, t[i + 1].x, t[i + 1].y, espessura));
    return d;
}

} // namespace

// Each glyph advances by its width plus a gap of 0.46 heights, and the trailing gap is removed.
// For example, "MOSS" at height 100 gives (0.95 + 0.84 + 0.72 + 0.72) * 100 + 3 * 46 = 461. This
// matches the advance used by desenharLetreiro, so callers can centre titles with it.
float larguraLetreiro(const std::string& texto, float altura) {
    float x = 0;
    for (char c : texto)
        x += (glifo(c).largura + 0.46f) * altura;
    return x - 0.46f * altura;
}

void desenharLetreiro(Tela& t, const std::string& texto, float x, float y, float altura, Cor preenchimento,
                      Cor contorno) {
    const float esp = 0.24f; // stroke thickness, in letter heights
    float cx = x;
    int i = 0;
    for (char c : texto) {
        Glifo g = glifo(c);
        // A little bounce and tilt per letter keeps the title playful.
        float sobe = (i % 2 ? -0.05f : 0.03f) * altura, giro = (i % 3 - 1) * 4.0f;
        float ox = cx, oy = y + sobe;
        // Turns the pixel by giro degrees about the glyph's centre and maps it into the glyph's
        // unit box. It then scales the distance back to pixels and subtracts `extra`, so a
        // positive `extra` thickens the stroke.
        auto dist = [&, ox, oy, giro, g](float px, float py, float extra) {
            Ponto q = girar(px, py, ox + g.largura * altura / 2, oy + altura / 2, giro);
            return distanciaGlifo(g, (q.x - ox) / altura, (q.y - oy) / altura, esp) * altura - extra;
        };
        // The margin of 0.45 heights keeps the thickened, tilted strokes inside the box each pass
        // scans.
        float m = altura * 0.45f;
        float x0 = ox - m, y0 = oy - m, x1 = ox + g.largura * altura + m, y1 = oy + altura + m;
        if (!g.tracos.empty()) {
            // Passes paint in order over each other: a shadow offset by (6, 8), an outline 0.07
            // heights wider, the gradient fill, then the gloss.
            t.formaCor(
                x0 + 6, y0 + 8, x1 + 6, y1 + 8,
                [&](float px, float py) { return dist(px - 6, py - 8, altura * 0.07f); },
                hex("#000000", 0.28f));
            t.formaCor(
                x0, y0, x1, y1, [&](float px, float py) { return dist(px, py, altura * 0.07f); }, contorno);
            t.forma(
                x0, y0, x1, y1, [&](float px, float py) { return dist(px, py, 0); },
                [&](float, float py) {
                    // k runs from 0 at the letter's top to 1 at its bottom, blending the fill
                    // scaled by 1.25 into the fill scaled by 0.8.
                    float k = limitar((py - oy) / altura, 0, 1);
                    return misturar(escurecer(preenchimento, 1.25f), escurecer(preenchimento, 0.8f), k);
                });
            // A glossy streak along the upper part of each stroke.
            t.formaCor(
                x0, y0, x1, y1,
                [&](float px, float py) {
                    // Sampling at an offset moves the stroke up and left, and adding 0.085 heights
                    // narrows it. Only a thin band near the upper edge of each stroke remains.
                    return dist(px + altura * 0.03f, py + altura * 0.05f, -altura * 0.0f) + altura * 0.085f;
                },
                hex("#ffffff", 0.35f));
        }
        cx += (g.largura + 0.46f) * altura;
        i++;
    }
}

// 5 x 7 capitals and digits, one row of bits per entry, leftmost pixel in the highest bit.
static const char* PEQUENAS = "ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789.-_x()/:";
// Entry i is the glyph of character i of PEQUENAS, so both must keep the same order and count.
static const uint8_t BITS[][7] = {
    {14, 17, 17, 31, 17, 17, 17}, {30, 17, 17, 30, 17, 17, 30}, {14, 17, 16, 16, 16, 17, 14},
    {30, 17, 17, 17, 17, 17, 30}, {31, 16, 16, 30, 16, 16, 31}, {31, 16, 16, 30, 16, 16, 16},
    {14, 17, 16, 23, 17, 17, 15}, {17, 17, 17, 31, 17, 17, 17}, {14, 4, 4, 4, 4, 4, 14},
    {7, 2, 2, 2, 2, 18, 12},      {17, 18, 20, 24, 20, 18, 17}, {16, 16, 16, 16, 16, 16, 31},
    {17, 27, 21, 21, 17, 17, 17}, {17, 17, 25, 21, 19, 17, 17}, {14, 17, 17, 17, 17, 17, 14},
    {30, 17, 17, 30, 16, 16, 16}, {14, 17, 17, 17, 21, 18, 13}, {30, 17, 17, 30, 20, 18, 17},
    {15, 16, 16, 14, 1, 1, 30},   {31, 4, 4, 4, 4, 4, 4},       {17, 17, 17, 17, 17, 17, 14},
    {17, 17, 17, 17, 17, 10, 4},  {17, 17, 17, 21, 21, 21, 10}, {17, 17, 10, 4, 10, 17, 17},
    {17, 17, 10, 4, 4, 4, 4},     {31, 1, 2, 4, 8, 16, 31},     {14, 17, 19, 21, 25, 17, 14},
    {4, 12, 4, 4, 4, 4, 14},      {14, 17, 1, 2, 4, 8, 31},     {31, 2, 4, 2, 1, 17, 14},
    {2, 6, 10, 18, 31, 2, 2},     {31, 16, 30, 1, 1, 17, 14},   {6, 8, 16, 30, 17, 17, 14},
    {31, 1, 2, 4, 8, 8, 8},       {14, 17, 17, 14, 17, 17, 14}, {14, 17, 17, 15, 1, 2, 12},
    {0, 0, 0, 0, 0, 12, 12},      {0, 0, 0, 31, 0, 0, 0},       {0, 0, 0, 0, 0, 0, 31},
    {0, 0, 17, 10, 4, 10, 17},    {2, 4, 8, 8, 8, 4, 2},        {8, 4, 2, 2, 2, 4, 8},
    {1, 1, 2, 4, 8, 16, 16},      {0, 12, 12, 0, 12, 12, 0},
};

// Column k tests bit 16 >> k (bits 4 down to 0), and each set bit becomes an escala x escala
// block. At escala 2 a character is 10 x 14 pixels and advances 12.
void escreverPequeno(Tela& t, const std::string& texto, int x, int y, int escala, Cor c) {
    for (char ch : texto) {
        char u = (char)std::toupper((unsigned char)ch);
        const char* p = std::strchr(PEQUENAS, u);
        // The check on `u` is needed because strchr finds the string's terminator when asked for
        // '\0'. Characters not in the table draw nothing but still advance.
        if (p && u) {
            const uint8_t* b = BITS[p - PEQUENAS];
            for (int l = 0; l < 7; l++)
                for (int k = 0; k < 5; k++)
                    if (b[l] & (16 >> k))
                        for (int yy = 0; yy < escala; yy++)
                            for (int xx = 0; xx < escala; xx++)
                                t.pintar(x + k * escala + xx, y + l * escala + yy, c);
        }
        x += 6 * escala;
    }
}

} // namespace gerador
