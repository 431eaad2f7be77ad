// Tiles. Three families share one texture field each, sampled at tile-local coordinates, so any two
// tiles of a family meet without a seam:
//   C  the outer hill: red soil with pebbles, grass along its diagonal;
//   S  the cave rock: slate blocks, moss on every upward surface, dark rims and hanging moss beneath;
//   SF the cave's back wall behind the terrain (layer 5000): darker and calmer, so the terrain reads.
// Where the terrain crosses a tile diagonally the tile is cut on the same diagonal. The moss on a slope
// runs a little past the tile's corner; the "2" tiles under slopes carry that corner piece.
#include "gerador.h"

#include <functional>

namespace gerador {

const std::vector<std::string> NOMES_BLOCOS = {"CSL",  "CMM",  "STR",  "STM",  "STL",  "SMM",  "SSL",
                                               "SSR",  "SSL2", "SSR2", "SHBL", "SHBM", "SHBR", "SSBL",
                                               "SHTH", "SHTM", "SHTR", "SFMM", "SFSL"};

namespace {

const float B = (float)BLOCO;

Cor rochaCaverna(float x, float y) {
    Voronoi v = voronoi(x, y, 5, B, 11);
    float borda = v.f2 - v.f1;
    Cor base = misturar(hex("#4a4f78"), hex("#5c6294"), aleatorio01(v.id));
    base = escurecer(base, 0.9f + 0.18f * ruido(x, y, 5, B, 5));
    // Light from above: the upper part of each block is a touch brighter.
    Voronoi acima = voronoi(x, y - 22, 5, B, 11);
    if (acima.id != v.id) base = escurecer(base, 1.12f);
    return misturar(hex("#262842"), base, suave(10, 20, borda));
}

Cor rochaFundo(float x, float y) {
    Voronoi v = voronoi(x, y, 3, B, 23);
    float borda = v.f2 - v.f1;
    Cor base = misturar(hex("#24263b"), hex("#2c2f49"), aleatorio01(v.id));
    base = escurecer(base, 0.92f + 0.14f * ruido(x, y, 4, B, 9));
    Cor c = misturar(hex("#191a2b"), base, suave(10, 22, borda));
    // A few faint crystals in the wall.
    Voronoi cr = voronoi(x, y, 2, B, 77);
    if (aleatorio01(cr.id ^ 3U) < 0.6f) {
        float brilho = 1 - suave(8, 26, cr.f1);
        c = misturar(c, hex("#6fd3d8"), 0.55f * brilho);
    }
    return c;
}

Cor solo(float x, float y) {
    Voronoi v = voronoi(x, y, 4, B, 31);
    Cor base = misturar(hex("#8a4b39"), hex("#9c5a42"), aleatorio01(v.id));
    base = escurecer(base, 0.9f + 0.2f * ruido(x, y, 5, B, 13));
    base = misturar(hex("#6b3628"), base, suave(8, 18, v.f2 - v.f1));
    Voronoi pedrinha = voronoi(x, y, 7, B, 41);
    float r = 18 + 16 * aleatorio01(pedrinha.id);
    if (aleatorio01(pedrinha.id ^ 7U) < 0.55f) {
        Cor p = misturar(hex("#b98a6a"), hex("#cfa27e"), aleatorio01(pedrinha.id ^ 9U));
        base = misturar(base, hex("#5a2e22"), 1 - suave(r, r + 5, pedrinha.f1));
        base = misturar(base, p, 1 - suave(r - 6, r - 3, pedrinha.f1));
    }
    return base;
}

// Vertical thickness of the moss at tile-local x; periodic so neighbouring tiles agree.
float espessuraMusgo(float x) {
    return 78 + 34 * ruido(x, 0, 7, B, 21);
}

Cor musgo(float x, float t, float e) {
    // t: depth below the surface, e: thickness at this x.
    float claro = e * (0.38f + 0.2f * ruido(x, t, 9, B, 33));
    Cor c = t < claro ? hex("#8ed04c") : hex("#5aa83a");
    c = misturar(hex("#1f4a1a"), c, suave(6, 12, t));
    c = misturar(c, hex("#2f6a25"), suave(e - 14, e - 4, t));
    return c;
}

struct Superficie {
    float ax, ay, bx, by; // a line across the tile's x range, tile coordinates
    bool topo;            // true: solid below (moss); false: solid above (underside)
    float yEm(float x) const { return ay + (by - ay) * (x - ax) / (bx - ax); }
};

using Distancia = std::function<float(float, float)>;
using Material = std::function<Cor(float, float)>;

// The S family: solid region, surfaces with moss or rims, hanging moss under undersides.
Tela blocoCaverna(const Distancia& solido, const std::vector<Superficie>& sup,
                  const std::vector<Ponto>& gotas) {
    Tela t(BLOCO, BLOCO);
    t.forma(0, 0, B, B, solido, [&](float x, float y) {
        Cor c = rochaCaverna(x, y);
        for (const Superficie& s : sup) {
            if (x < s.ax || x > s.bx) continue;
            float ys = s.yEm(x);
            if (s.topo) {
                float prof = y - ys, e = espessuraMusgo(x);
                if (prof >= -1 && prof < e) c = misturar(c, musgo(x, prof, e), suave(e, e - 3, prof));
            } else {
                float prof = ys - y;
                if (prof >= -1 && prof < 34) c = misturar(c, hex("#252741"), 1 - suave(18, 34, prof));
            }
        }
        return c;
    });
    // Moss hanging from undersides: (x, y) is where a strand hangs from, its length follows.
    for (size_t i = 0; i + 1 < gotas.size(); i += 2) {
        Ponto a = gotas[i], b = gotas[i + 1];
        t.linha(a.x, a.y - 10, b.x, b.y, 30, hex("#1e4419"));
        t.linha(a.x, a.y - 10, b.x, b.y - 3, 18, hex("#3f8a35"));
        t.circulo(b.x, b.y - 4, 11, hex("#6ebf45"));
    }
    return t;
}

Distancia semiplanoAbaixo(float ax, float ay, float bx, float by) {
    // Solid below the line through a and b (y grows downward).
    float nx = ay - by, ny = bx - ax; // normal pointing down for a left-to-right line
    float l = std::hypot(nx, ny);
    if (ny < 0) nx = -nx, ny = -ny;
    return [=](float x, float y) { return -((x - ax) * nx + (y - ay) * ny) / l; };
}

Distancia cheio() {
    return [](float x, float y) { return dCaixa(x, y, -50, -50, B + 50, B + 50); };
}

std::vector<Ponto> gotasHorizontais(float y) {
    return {{130, y}, {130, y + 95}, {330, y}, {336, y + 150}, {540, y}, {540, y + 70}};
}

Tela blocoSolo(bool diagonal) {
    Tela t(BLOCO, BLOCO);
    Distancia d = diagonal ? semiplanoAbaixo(0, 0, B, B) : cheio();
    t.forma(0, 0, B, B, d, [&](float x, float y) {
        Cor c = solo(x, y);
        if (diagonal) {
            // Grass along the hill's edge, thinning to nothing at the corners where tiles meet.
            float e = 58 * suave(0, 110, x) * suave(0, 110, B - x);
            float prof = y - x;
            if (prof < e) c = misturar(hex("#3c8f3a"), c, suave(e - 3, e, prof));
            if (prof < e * 0.45f) c = misturar(hex("#6cc24a"), c, suave(e * 0.45f - 3, e * 0.45f, prof));
            c = misturar(hex("#1f4d22"), c, suave(6, 12, prof));
        }
        return c;
    });
    if (diagonal) {
        for (int i = 0; i < 6; i++) {
            float x = 150 + i * 80 + 20 * aleatorio01(i + 5);
            float h = 50 + 45 * aleatorio01(i + 50);
            std::vector<Ponto> folha = {{x - 22, x + 10}, {x + 14, x + 10}, {x + 10 - h * 0.3f, x - h}};
            t.poligono(folha, hex("#1f4d22"));
            std::vector<Ponto> dentro = {{x - 12, x + 6}, {x + 6, x + 6}, {x + 6 - h * 0.3f, x - h + 14}};
            t.poligono(dentro, hex("#6cc24a"));
        }
    }
    return t;
}

Tela blocoFundo(bool diagonal) {
    Tela t(BLOCO, BLOCO);
    Distancia d = diagonal ? semiplanoAbaixo(0, 0, B, B) : cheio();
    t.forma(0, 0, B, B, d, [&](float x, float y) {
        Cor c = rochaFundo(x, y);
        if (diagonal) {
            float e = 36 * suave(0, 110, x) * suave(0, 110, B - x);
            float prof = y - x;
            if (prof < e) c = misturar(hex("#2f5a3a"), c, suave(e - 3, e, prof));
        }
        return c;
    });
    return t;
}

} // namespace

Tela desenharBloco(const std::string& n) {
    const float M = B / 2;
    if (n == "CSL") return blocoSolo(true);
    if (n == "CMM") return blocoSolo(false);
    if (n == "SFMM") return blocoFundo(false);
    if (n == "SFSL") return blocoFundo(true);
    if (n == "SMM") return blocoCaverna(cheio(), {}, {});
    if (n == "STM") return blocoCaverna(cheio(), {{0, 0, B, 0, true}}, {});
    if (n == "STR")
        return blocoCaverna([](float x, float y) { return dCaixa(x, y, -300, 0, B, B + 300, 70); },
                            {{0, 0, B, 0, true}}, {});
    if (n == "STL")
        return blocoCaverna([](float x, float y) { return dCaixa(x, y, 0, 0, B + 300, B + 300, 70); },
                            {{0, 0, B, 0, true}}, {});
    if (n == "SSL") return blocoCaverna(semiplanoAbaixo(0, 0, B, B), {{0, 0, B, B, true}}, {});
    if (n == "SSR") return blocoCaverna(semiplanoAbaixo(0, B, B, 0), {{0, B, B, 0, true}}, {});
    if (n == "SSL2") return blocoCaverna(cheio(), {{0, -B, B, 0, true}}, {});
    if (n == "SSR2") return blocoCaverna(cheio(), {{0, 0, B, -B, true}}, {});
    if (n == "SHBM")
        return blocoCaverna([=](float x, float y) { return dCaixa(x, y, -300, -300, B + 300, M); },
                            {{0, M, B, M, false}}, gotasHorizontais(M));
    if (n == "SHBL")
        return blocoCaverna([=](float x, float y) { return dCaixa(x, y, 0, -300, B + 300, M, 80); },
                            {{0, M, B, M, false}}, gotasHorizontais(M));
    if (n == "SHBR")
        return blocoCaverna([=](float x, float y) { return dCaixa(x, y, -300, -300, B, M, 80); },
                            {{0, M, B, M, false}}, gotasHorizontais(M));
    if (n == "SSBL") {
        Distancia acima = [](float x, float y) { return (x + y - B) / std::sqrt(2.0f); };
        return blocoCaverna(acima, {{0, B, B, 0, false}}, {{230, 470}, {230, 580}, {450, 250}, {452, 330}});
    }
    if (n == "SHTM")
        return blocoCaverna([=](float x, float y) { return dCaixa(x, y, -300, M, B + 300, B + 300); },
                            {{0, M, B, M, true}}, {});
    if (n == "SHTR")
        return blocoCaverna([=](float x, float y) { return dCaixa(x, y, -300, M, B, B + 300, 70); },
                            {{0, M, B, M, true}}, {});
    if (n == "SHTH") {
        // The ledge has a gap 15 world pixels wide, 45 to 60 pixels into the tile: only the small
        // character falls through it.
        Distancia d = [=](float x, float y) {
            float laje = dCaixa(x, y, -300, M, B + 300, B + 300);
            float buraco = dCaixa(x, y, 450, M - 100, 600, B + 100);
            return std::max(laje, -buraco);
        };
        return blocoCaverna(d, {{0, M, B, M, true}}, {});
    }
    return Tela(BLOCO, BLOCO);
}

} // namespace gerador
