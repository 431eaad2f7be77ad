// Drawing surface of the resource generator: a float RGBA picture, shapes filled through signed
// distance functions (anti-aliased edges for free), periodic noise for seamless tile textures, and
// conversion to sf::Image for PNG output. No GPU is involved, so the generator runs without a display.
#pragma once

#include <SFML/Graphics/Image.hpp>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

namespace gerador {

struct Cor {
    float r = 0, g = 0, b = 0, a = 0; // straight (not premultiplied) channels, 0..1
};

// "#rrggbb" with an optional alpha.
Cor hex(const char* texto, float alfa = 1.0f);
Cor misturar(Cor a, Cor b, float t);
Cor escurecer(Cor c, float fator); // fator < 1 darkens, > 1 lightens
Cor comAlfa(Cor c, float alfa);

inline float limitar(float v, float a, float b) {
    return v < a ? a : (v > b ? b : v);
}
inline float suave(float a, float b, float v) {
    float t = limitar((v - a) / (b - a), 0.0f, 1.0f);
    return t * t * (3 - 2 * t);
}
inline float misturarF(float a, float b, float t) {
    return a + (b - a) * t;
}

struct Ponto {
    float x = 0, y = 0;
};

// Signed distances in pixels, negative inside.
float dCirculo(float x, float y, float cx, float cy, float r);
float dElipse(float x, float y, float cx, float cy, float rx, float ry);
float dCaixa(float x, float y, float x0, float y0, float x1, float y1, float raio = 0);
float dSegmento(float x, float y, float ax, float ay, float bx, float by, float espessura);
float dPoligono(float x, float y, const std::vector<Ponto>& p);
// Rotates (x, y) about (cx, cy) by -angulo degrees: the inverse map of a shape turned by angulo.
Ponto girar(float x, float y, float cx, float cy, float angulo);

class Tela {
  public:
    Tela(int largura, int altura);
    int largura() const { return w; }
    int altura() const { return h; }

    Cor pegar(int x, int y) const;
    void definir(int x, int y, Cor c);
    // Composites c over the pixel with the given coverage (0..1).
    void pintar(int x, int y, Cor c, float cobertura = 1.0f);
    void limpar(Cor c);

    // Fills the shape dist(x, y) < 0 inside the box, coloured by cor(x, y), anti-aliased over one pixel.
    template <class D, class C>
    void forma(float x0, float y0, float x1, float y1, D dist, C cor) {
        int ix0 = std::max(0, (int)std::floor(x0) - 1), iy0 = std::max(0, (int)std::floor(y0) - 1);
        int ix1 = std::min(w - 1, (int)std::ceil(x1) + 1), iy1 = std::min(h - 1, (int)std::ceil(y1) + 1);
        for (int y = iy0; y <= iy1; y++)
            for (int x = ix0; x <= ix1; x++) {
                float px = x + 0.5f, py = y + 0.5f;
                float d = dist(px, py);
                float cob = limitar(0.5f - d, 0.0f, 1.0f);
                if (cob > 0) pintar(x, y, cor(px, py), cob);
            }
    }
    template <class D>
    void formaCor(float x0, float y0, float x1, float y1, D dist, Cor c) {
        forma(x0, y0, x1, y1, dist, [c](float, float) { return c; });
    }
    // The same shape twice: an outline of the given width, then the fill.
    template <class D, class C>
    void formaContorno(float x0, float y0, float x1, float y1, D dist, C cor, Cor contorno, float largura) {
        formaCor(
            x0 - largura, y0 - largura, x1 + largura, y1 + largura,
            [&](float x, float y) { return dist(x, y) - largura; }, contorno);
        forma(x0, y0, x1, y1, dist, cor);
    }

    void circulo(float cx, float cy, float r, Cor c);
    void elipse(float cx, float cy, float rx, float ry, Cor c);
    void caixa(float x0, float y0, float x1, float y1, float raio, Cor c);
    void linha(float ax, float ay, float bx, float by, float espessura, Cor c);
    void poligono(const std::vector<Ponto>& p, Cor c);

    // Draws another picture over this one at (x, y), scaled by a box filter when escala < 1.
    void colar(const Tela& outra, int x, int y, float escala = 1.0f);
    Tela espelhada() const;
    Tela recorte(int x, int y, int largura, int altura) const;

    sf::Image imagem() const;
    bool salvar(const std::string& caminho) const;

  private:
    int w, h;
    std::vector<Cor> px; // premultiplied
};

// Periodic value noise: the lattice has `celulas` cells across `periodo` pixels and wraps, so a texture
// sampled at (x mod periodo, y mod periodo) meets itself edge to edge.
float ruido(float x, float y, int celulas, float periodo, uint32_t semente);
float ruidoFractal(float x, float y, int celulas, float periodo, uint32_t semente, int oitavas);

// Periodic Voronoi: distance to the nearest feature point (f1), to the second (f2) and the nearest
// cell's identifier, with `celulas` x `celulas` jittered points per period.
struct Voronoi {
    float f1, f2;
    uint32_t id;
};
Voronoi voronoi(float x, float y, int celulas, float periodo, uint32_t semente);

uint32_t misturarBits(uint32_t v);
float aleatorio01(uint32_t v); // a repeatable value in [0, 1) from a seed

} // namespace gerador
