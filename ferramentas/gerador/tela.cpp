/*
 * Implements the generator's drawing surface: colour helpers, signed distance functions, pixel
 * compositing, copying and scaling between pictures, conversion to sf::Image, and repeatable
 * tiling noise. Pixels are kept premultiplied: definir and limpar multiply alpha in, pegar and
 * imagem divide it out, and pintar and colar composite with the over rule on premultiplied values.
 * The shape methods only work out a bounding box and hand a distance lambda to formaCor. The noise
 * functions build on misturarBits and aleatorio01, and wrap their lattice indices modulo celulas
 * so that textures tile.
 */
#include "tela.h"

#include <cstdlib>

namespace gerador {

// strtoul stops at the first non-hex character, and only the low 24 bits are used, as red, green
// and blue bytes: "#ff8000" gives r 1, g 128/255 ≈ 0.502, b 0. Alpha comes only from the argument.
Cor hex(const char* texto, float alfa) {
    if (*texto == '#') texto++;
    unsigned long v = std::strtoul(texto, nullptr, 16);
    return Cor{((v >> 16) & 255) / 255.0f, ((v >> 8) & 255) / 255.0f, (v & 255) / 255.0f, alfa};
}

// Channel-wise interpolation, alpha included, on straight values; t is not clamped, so a t outside
// 0..1 extrapolates.
Cor misturar(Cor a, Cor b, float t) {
    return Cor{misturarF(a.r, b.r, t), misturarF(a.g, b.g, t), misturarF(a.b, b.b, t),
               misturarF(a.a, b.a, t)};
}

Cor escurecer(Cor c, float f) {
    // At or below 1, the factor scales the colour channels towards black.
    if (f <= 1) return Cor{c.r * f, c.g * f, c.b * f, c.a};
    // Above 1, the colour moves towards white by f - 1: f = 1.25 takes r = 0.6 to 0.6 + 0.4 × 0.25
    // = 0.7. Alpha is left untouched in both branches.
    float t = f - 1;
    return Cor{c.r + (1 - c.r) * t, c.g + (1 - c.g) * t, c.b + (1 - c.b) * t, c.a};
}

Cor comAlfa(Cor c, float alfa) {
    return Cor{c.r, c.g, c.b, alfa};
}

float dCirculo(float x, float y, float cx, float cy, float r) {
    return std::hypot(x - cx, y - cy) - r;
}

float dElipse(float x, float y, float cx, float cy, float rx, float ry) {
    // Scaled-circle approximation, corrected by the gradient length: close enough for one-pixel edges.
    float nx = (x - cx) / rx, ny = (y - cy) / ry;
    // k is the normalised radius, exactly 1 on the outline.
    float k = std::sqrt(nx * nx + ny * ny);
    // The gradient is undefined at the centre, which gets minus the smaller radius, its true
    // depth.
    if (k < 1e-6f) return -std::min(rx, ry);
    float gx = nx / rx, gy = ny / ry;
    // g is the length of k's gradient; dividing k - 1 by it gives a first-order distance. At (30,
    // 0) from the centre with rx 22: k = 1.364, g = 1/22, result 8, which is exact on the axis.
    float g = std::sqrt(gx * gx + gy * gy) / k;
    return (k - 1) / std::max(g, 1e-6f);
}

float dCaixa(float x, float y, float x0, float y0, float x1, float y1, float raio) {
    float cx = (x0 + x1) / 2, cy = (y0 + y1) / 2;
    // The half extents shrink by raio, and subtracting raio at the end rounds the corners back out
    // to the given box.
    float hx = (x1 - x0) / 2 - raio, hy = (y1 - y0) / 2 - raio;
    float qx = std::fabs(x - cx) - hx, qy = std::fabs(y - cy) - hy;
    // Outside, this is the Euclidean distance to the shrunk box; inside, the min term gives minus
    // the distance to the nearest side.
    float fora = std::hypot(std::max(qx, 0.0f), std::max(qy, 0.0f));
    return fora + std::min(std::max(qx, qy), 0.0f) - raio;
}

float dSegmento(float x, float y, float ax, float ay, float bx, float by, float espessura) {
    float px = x - ax, py = y - ay, vx = bx - ax, vy = by - ay;
    float l2 = vx * vx + vy * vy;
    // The projection is clamped to the segment, so the ends are round; a zero-length segment
    // becomes a circle at a. espessura is the full width.
    float t = l2 > 0 ? limitar((px * vx + py * vy) / l2, 0.0f, 1.0f) : 0.0f;
    return std::hypot(px - vx * t, py - vy * t) - espessura / 2;
}

float dPoligono(float x, float y, const std::vector<Ponto>& p) {
    float d = 1e30f;
    bool dentro = false;
    size_t n = p.size();
    for (size_t i = 0, j = n - 1; i < n; j = i++) {
        float ex = p[j].x - p[i].x, ey = p[j].y - p[i].y;
        float wx = x - p[i].x, wy = y - p[i].y;
        float l2 = ex * ex + ey * ey;
        float t = l2 > 0 ? limitar((wx * ex + wy * ey) / l2, 0.0f, 1.0f) : 0.0f;
        // d is the unsigned distance to the nearest edge.
        d = std::min(d, std::hypot(wx - ex * t, wy - ey * t));
        // Even-odd test with a ray to the right. Edges whose ends lie on the same side of y are
        // skipped before the division, so horizontal edges never divide by zero.
        if ((p[i].y > y) != (p[j].y > y) && x < (p[j].x - p[i].x) * (y - p[i].y) / (p[j].y - p[i].y) + p[i].x)
            dentro = !dentro;
    }
    return dentro ? -d : d;
}

Ponto girar(float x, float y, float cx, float cy, float angulo) {
    // With angulo 90 about the origin, (1, 0) maps to (0, -1).
    float a = -angulo * 3.14159265f / 180.0f;
    float c = std::cos(a), s = std::sin(a);
    float dx = x - cx, dy = y - cy;
    return Ponto{cx + dx * c - dy * s, cy + dx * s + dy * c};
}

// Cor defaults to all zeros, so a new picture is fully transparent.
Tela::Tela(int largura, int altura) : w(largura), h(altura), px((size_t)largura * altura) {}

Cor Tela::pegar(int x, int y) const {
    const Cor& p = px[(size_t)y * w + x];
    if (p.a <= 0) return Cor{};
    return Cor{p.r / p.a, p.g / p.a, p.b / p.a, p.a};
}

void Tela::definir(int x, int y, Cor c) {
    // Replaces the pixel without blending.
    px[(size_t)y * w + x] = Cor{c.r * c.a, c.g * c.a, c.b * c.a, c.a};
}

void Tela::pintar(int x, int y, Cor c, float cobertura) {
    // Pixels outside the picture are ignored, so shapes may cross the edges.
    if (x < 0 || y < 0 || x >= w || y >= h) return;
    // Over on premultiplied values: white at a 0.5 over opaque black gives d.r 0.5 and d.a 0.5 + 1
    // × 0.5 = 1.
    float a = c.a * cobertura;
    if (a <= 0) return;
    Cor& d = px[(size_t)y * w + x];
    float k = 1 - a;
    d.r = c.r * a + d.r * k;
    d.g = c.g * a + d.g * k;
    d.b = c.b * a + d.b * k;
    d.a = a + d.a * k;
}

void Tela::limpar(Cor c) {
    for (auto& p : px)
        p = Cor{c.r * c.a, c.g * c.a, c.b * c.a, c.a};
}

void Tela::circulo(float cx, float cy, float r, Cor c) {
    formaCor(
        cx - r, cy - r, cx + r, cy + r, [=](float x, float y) { return dCirculo(x, y, cx, cy, r); }, c);
}

void Tela::elipse(float cx, float cy, float rx, float ry, Cor c) {
    formaCor(
        cx - rx, cy - ry, cx + rx, cy + ry, [=](float x, float y) { return dElipse(x, y, cx, cy, rx, ry); },
        c);
}

void Tela::caixa(float x0, float y0, float x1, float y1, float raio, Cor c) {
    formaCor(
        x0, y0, x1, y1, [=](float x, float y) { return dCaixa(x, y, x0, y0, x1, y1, raio); }, c);
}

void Tela::linha(float ax, float ay, float bx, float by, float espessura, Cor c) {
    float m = espessura;
    // The box is padded by the full thickness on every side, which covers the half-width and the
    // round ends.
    formaCor(
        std::min(ax, bx) - m, std::min(ay, by) - m, std::max(ax, bx) + m, std::max(ay, by) + m,
        [=](float x, float y) { return dSegmento(x, y, ax, ay, bx, by, espessura); }, c);
}

void Tela::poligono(const std::vector<Ponto>& p, Cor c) {
    float x0 = 1e9f, y0 = 1e9f, x1 = -1e9f, y1 = -1e9f;
    for (auto& q : p) {
        x0 = std::min(x0, q.x), y0 = std::min(y0, q.y), x1 = std::max(x1, q.x), y1 = std::max(y1, q.y);
    }
    // p is captured by reference, which holds because formaCor finishes before returning.
    formaCor(
        x0, y0, x1, y1, [&](float x, float y) { return dPoligono(x, y, p); }, c);
}

void Tela::colar(const Tela& o, int ox, int oy, float escala) {
    // At a scale of 1 or more, pixels are copied one to one; there is no enlargement.
    if (escala >= 1.0f) {
        for (int y = 0; y < o.h; y++)
            for (int x = 0; x < o.w; x++) {
                const Cor& s = o.px[(size_t)y * o.w + x];
                if (s.a <= 0) continue;
                int tx = ox + x, ty = oy + y;
                if (tx < 0 || ty < 0 || tx >= w || ty >= h) continue;
                Cor& d = px[(size_t)ty * w + tx];
                float k = 1 - s.a;
                // The source is already premultiplied, so it is added unscaled.
                d = Cor{s.r + d.r * k, s.g + d.g * k, s.b + d.b * k, s.a + d.a * k};
            }
        return;
    }
    // Box filter: every destination pixel averages the source pixels it covers (premultiplied).
    int dw = std::max(1, (int)std::lround(o.w * escala)), dh = std::max(1, (int)std::lround(o.h * escala));
    for (int y = 0; y < dh; y++) {
        int sy0 = y * o.h / dh, sy1 = std::max(sy0 + 1, (y + 1) * o.h / dh);
        for (int x = 0; x < dw; x++) {
            // Integer spans can differ in width: from 75 columns to 30, x 0 averages columns 0-1
            // and x 1 averages columns 2-4.
            int sx0 = x * o.w / dw, sx1 = std::max(sx0 + 1, (x + 1) * o.w / dw);
            Cor s{};
            for (int yy = sy0; yy < sy1; yy++)
                for (int xx = sx0; xx < sx1; xx++) {
                    const Cor& q = o.px[(size_t)yy * o.w + xx];
                    s.r += q.r, s.g += q.g, s.b += q.b, s.a += q.a;
                }
            float n = (float)((sy1 - sy0) * (sx1 - sx0));
            s = Cor{s.r / n, s.g / n, s.b / n, s.a / n};
            int tx = ox + x, ty = oy + y;
            if (s.a <= 0 || tx < 0 || ty < 0 || tx >= w || ty >= h) continue;
            Cor& d = px[(size_t)ty * w + tx];
            float k = 1 - s.a;
            d = Cor{s.r + d.r * k, s.g + d.g * k, s.b + d.b * k, s.a + d.a * k};
        }
    }
}

Tela Tela::espelhada() const {
    Tela t(w, h);
    for (int y = 0; y < h; y++)
        for (int x = 0; x < w; x++)
            t.px[(size_t)y * w + x] = px[(size_t)y * w + (w - 1 - x)];
    return t;
}

Tela Tela::recorte(int x0, int y0, int largura, int altura) const {
    Tela t(largura, altura);
    // The rectangle must lie inside the picture, because the indices are not checked.
    for (int y = 0; y < altura; y++)
        for (int x = 0; x < largura; x++)
            t.px[(size_t)y * largura + x] = px[(size_t)(y0 + y) * w + (x0 + x)];
    return t;
}

sf::Image Tela::imagem() const {
    std::vector<uint8_t> bytes((size_t)w * h * 4);
    for (size_t i = 0; i < px.size(); i++) {
        const Cor& p = px[i];
        // Alpha is clamped before dividing, so over-bright or over-opaque values saturate rather
        // than wrap: premultiplied r 0.25 at a 0.5 becomes 128.
        float a = limitar(p.a, 0, 1);
        // Fully transparent pixels are stored as transparent black so PNG rows compress well.
        if (a < 0.5f / 255) continue;
        bytes[i * 4 + 0] = (uint8_t)std::lround(limitar(p.r / a, 0, 1) * 255);
        bytes[i * 4 + 1] = (uint8_t)std::lround(limitar(p.g / a, 0, 1) * 255);
        bytes[i * 4 + 2] = (uint8_t)std::lround(limitar(p.b / a, 0, 1) * 255);
        bytes[i * 4 + 3] = (uint8_t)std::lround(a * 255);
    }
    sf::Image img;
    img.create(w, h, bytes.data());
    return img;
}

bool Tela::salvar(const std::string& caminho) const {
    // saveToFile chooses the format from the file extension and returns false on failure.
    return imagem().saveToFile(caminho);
}

uint32_t misturarBits(uint32_t v) {
    // Alternating xor-shifts and multiplications, so a change in any input bit spreads across the
    // output.
    v ^= v >> 16;
    v *= 0x7feb352dU;
    v ^= v >> 15;
    v *= 0x846ca68bU;
    v ^= v >> 16;
    return v;
}

float aleatorio01(uint32_t v) {
    // Keeps the top 24 bits, which a float represents exactly, so the largest result is (2^24 -
    // 1)/2^24, below 1.
    return (misturarBits(v) >> 8) * (1.0f / 16777216.0f);
}

static float valorRede(int ix, int iy, int celulas, uint32_t semente) {
    // The wrap also handles negative indices: -1 with 8 cells gives 7, and 8 gives 0, closing the
    // period.
    ix = ((ix % celulas) + celulas) % celulas;
    iy = ((iy % celulas) + celulas) % celulas;
    return aleatorio01(semente * 0x9E3779B9U + (uint32_t)ix * 73856093U + (uint32_t)iy * 19349663U);
}

float ruido(float x, float y, int celulas, float periodo, uint32_t semente) {
    float fx = x / periodo * celulas, fy = y / periodo * celulas;
    int ix = (int)std::floor(fx), iy = (int)std::floor(fy);
    float tx = fx - ix, ty = fy - iy;
    // The smoothstep weights 3t² - 2t³ keep the slope continuous across cell borders.
    tx = tx * tx * (3 - 2 * tx);
    ty = ty * ty * (3 - 2 * ty);
    float a = valorRede(ix, iy, celulas, semente), b = valorRede(ix + 1, iy, celulas, semente);
    float c = valorRede(ix, iy + 1, celulas, semente), d = valorRede(ix + 1, iy + 1, celulas, semente);
    return misturarF(misturarF(a, b, tx), misturarF(c, d, tx), ty);
}

float ruidoFractal(float x, float y, int celulas, float periodo, uint32_t semente, int oitavas) {
    float soma = 0, peso = 0.5f, total = 0;
    for (int i = 0; i < oitavas; i++) {
        // Each octave doubles celulas over the same period, so it still tiles, halves its weight
        // and shifts the seed. Three octaves weigh 0.5, 0.25 and 0.125.
        soma += ruido(x, y, celulas << i, periodo, semente + i * 101) * peso;
        total += peso;
        peso *= 0.5f;
    }
    // Dividing by the total weight keeps the sum in the range of a single ruido.
    return soma / total;
}

Voronoi voronoi(float x, float y, int celulas, float periodo, uint32_t semente) {
    float tam = periodo / celulas;
    int cx = (int)std::floor(x / tam), cy = (int)std::floor(y / tam);
    Voronoi r{1e30f, 1e30f, 0};
    for (int dy = -2; dy <= 2; dy++)
        for (int dx = -2; dx <= 2; dx++) {
            int gx = cx + dx, gy = cy + dy;
            int wx = ((gx % celulas) + celulas) % celulas, wy = ((gy % celulas) + celulas) % celulas;
            // The identifier comes from the wrapped indices, so points repeat every period, while
            // positions use gx and gy unwrapped, so distances are measured correctly across the
            // seam.
            uint32_t id = semente * 2654435761U + (uint32_t)wx * 31U + (uint32_t)wy * 1031U;
            // Each point is jittered within 0.15 to 0.85 of its cell.
            float px = (gx + 0.15f + 0.7f * aleatorio01(id)) * tam;
            float py = (gy + 0.15f + 0.7f * aleatorio01(id ^ 0x5bd1e995U)) * tam;
            float d = std::hypot(x - px, y - py);
            // The strict comparison keeps the first of two equal distances as f1.
            if (d < r.f1) {
                r.f2 = r.f1;
                r.f1 = d;
                r.id = id;
            } else if (d < r.f2) {
                r.f2 = d;
            }
        }
    return r;
}

} // namespace gerador
