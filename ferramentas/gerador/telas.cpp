// Full-screen pictures of the 640 x 360 logical screen (sky, title, two endings) and the closing donut.
// The endings leave room for the closing character the game draws over them: 48 x 65 pixels at
// x = 120, standing on y = 167 in the first ending and on y = 273 in the second.
#include "gerador.h"

namespace gerador {

namespace {

const float PI = 3.14159265f;

void gradienteVertical(Tela& t, const std::vector<std::pair<float, Cor>>& paradas) {
    for (int y = 0; y < t.altura(); y++) {
        // Each row is sampled at its centre, so v runs from 1/(2·height) to 1 − 1/(2·height) and
        // never reaches 0 or 1 exactly. On a 360-row screen, row 180 gives v ≈ 0.5014, which falls
        // between the stops at 0.45 and 0.78 with weight ≈ 0.156.
        float v = (y + 0.5f) / t.altura();
        // The first stop's colour is kept for any v that falls before the first stop or after the
        // last one.
        Cor c = paradas.front().second;
        // The search does not stop at the first hit. When v equals a shared stop, the later
        // segment overwrites the earlier one, and both give that stop's colour anyway.
        for (size_t i = 0; i + 1 < paradas.size(); i++)
            if (v >= paradas[i].first && v <= paradas[i + 1].first)
                c = misturar(paradas[i].second, paradas[i + 1].second,
                             (v - paradas[i].first) / (paradas[i + 1].first - paradas[i].first));
        for (int x = 0; x < t.largura(); x++)
            t.pintar(x, y, c);
    }
}

// Star i uses seeds semente+3i, +1 and +2 for x, y and radius. The same semente therefore always
// gives the same sky.
void estrelas(Tela& t, int quantas, float alturaMax, uint32_t semente) {
    for (int i = 0; i < quantas; i++) {
        float x = aleatorio01(semente + i * 3) * t.largura(),
              y = aleatorio01(semente + i * 3 + 1) * alturaMax;
        float r = 0.5f + 1.0f * aleatorio01(semente + i * 3 + 2);
        // Opacity falls from 0.9 at the top to 0 at alturaMax. A star at y = 120 with alturaMax
        // 240 gets 0.45.
        t.circulo(x, y, r, hex("#fff8e8", 0.9f * (1 - y / alturaMax)));
    }
}

// A range of hills: height from periodic noise along x.
void colinas(Tela& t, float base, float amplitude, int celulas, uint32_t semente, Cor c, Cor topo) {
    float w = (float)t.largura();
    t.forma(
        0, base - amplitude - 2, w, (float)t.altura(),
        [=](float x, float y) { return (base - amplitude * ruidoFractal(x, 0, celulas, w, semente, 3)) - y; },
        [=](float x, float y) {
            float h = base - amplitude * ruidoFractal(x, 0, celulas, w, semente, 3);
            // The colour blends from topo at the surface towards c over the first 10 pixels below
            // it.
            return misturar(topo, c, suave(0, 10, y - h));
        });
}

// The ring is painted in two halves around the disc: back half, then planet, then front half. This
// lets the disc hide the far side while the near side crosses it.
void planetaComAnel(Tela& t, float cx, float cy, float r, float alfa) {
    auto anel = [=](float x, float y, bool frente) {
        Ponto q = girar(x, y, cx, cy, -18);
        // The ring is a band of half-width 0.07r around an ellipse tilted by 18°. With r = 52 the
        // axes are 98.8 by 21.84 and the band is 3.64 px wide on each side. Its outer reach of
        // 1.97r fits the 2r box.
        float d = std::fabs(dElipse(q.x, q.y, cx, cy, r * 1.9f, r * 0.42f)) - r * 0.07f;
        bool naFrente = q.y > cy;
        // A distance of 1e9 keeps a point out of the half that is not being painted.
        return naFrente == frente ? d : 1e9f;
    };
    t.formaCor(
        cx - 2 * r, cy - r, cx + 2 * r, cy + r, [&](float x, float y) { return anel(x, y, false); },
        hex("#f3d9b0", 0.75f * alfa));
    t.forma(
        cx - r, cy - r, cx + r, cy + r, [=](float x, float y) { return dCirculo(x, y, cx, cy, r); },
        [=](float x, float y) {
            // Horizontal bands with frequency 9/r, bent slightly by a sine of x.
            float faixa = std::sin((y - cy) / r * 9 + std::sin((x - cx) / r * 2));
            Cor c = misturar(hex("#c98be0"), hex("#8a63c2"), 0.5f + 0.5f * faixa);
            // The light comes from the upper left along the unit vector (−0.6, −0.8). A point r
            // away in that direction gives luz = 1 and a factor of 1.1; the opposite side gives
            // 0.4.
            float luz = limitar(((x - cx) * -0.6f + (y - cy) * -0.8f) / r, -1, 1);
            return comAlfa(escurecer(c, 0.75f + 0.35f * luz), alfa);
        });
    t.formaCor(
        cx - 2 * r, cy - r, cx + 2 * r, cy + r, [&](float x, float y) { return anel(x, y, true); },
        hex("#f3d9b0", 0.85f * alfa));
}

void cogumelo(Tela& t, float x, float chao, float altura, Cor chapeu, float brilho) {
    float topo = chao - altura, r = altura * 0.45f;
    // A faint halo 2.2 times the cap radius; brilho scales its opacity. For altura 40, r = 18 and
    // the halo radius is 39.6.
    t.circulo(x, topo, r * 2.2f, comAlfa(chapeu, 0.12f * brilho));
    t.linha(x, chao, x + altura * 0.06f, topo, altura * 0.16f, hex("#d8e4ef"));
    t.formaCor(
        x - r, topo - r, x + r, topo + r,
        [=](float px, float py) { return std::max(dElipse(px, py, x, topo, r, r * 0.7f), py - topo - 1); },
        chapeu);
    t.elipse(x - r * 0.3f, topo - r * 0.35f, r * 0.18f, r * 0.12f, hex("#ffffff", 0.7f));
}

} // namespace

Tela desenharFundo() {
    Tela t(640, 360);
    // Each later call paints over earlier ones, so the order runs from sky to nearest hills.
    gradienteVertical(
        t,
        {{0.0f, hex("#141c3a")}, {0.45f, hex("#2d3a70")}, {0.78f, hex("#b56a86")}, {1.0f, hex("#f0a873")}});
    // Soft nebula.
    t.forma(
        0, 0, 640, 260, [](float, float) { return -1.0f; },
        [](float x, float y) {
            // Scaling y by 1.6 stretches the blobs sideways. The opacity fades to zero at y = 260,
            // the bottom of the box.
            float n = ruidoFractal(x, y * 1.6f, 4, 640, 91, 4);
            return hex("#8a7bd8", 0.35f * suave(0.55f, 0.8f, n) * (1 - y / 260));
        });
    estrelas(t, 140, 240, 17);
    planetaComAnel(t, 470, 92, 52, 1.0f);
    t.circulo(118, 66, 15, hex("#e9e2cf"));
    t.circulo(113, 62, 4, hex("#cfc6ae"));
    t.circulo(123, 72, 3, hex("#cfc6ae"));
    // The farther, lighter range is drawn first, and the nearer range at base 338 covers its foot.
    colinas(t, 300, 70, 5, 5, hex("#4a3c78"), hex("#5d4f92"));
    colinas(t, 338, 48, 7, 8, hex("#2a2450"), hex("#3a3268"));
    return t;
}

Tela desenharLogo() {
    Tela t(640, 360);
    float hMoss = 96, hRover = 70;
    float wMoss = larguraLetreiro("MOSS", hMoss);
    desenharLetreiro(t, "MOSS", 320 - wMoss / 2, 52, hMoss, hex("#5aa83a"), hex("#173416"));
    // The whole line "ROVER 2" is centred. The "2" is then placed after the width of "ROVER ",
    // drawn 12% taller and 6 px higher.
    float wRover = larguraLetreiro("ROVER 2", hRover);
    float x = 320 - wRover / 2;
    desenharLetreiro(t, "ROVER", x, 178, hRover, hex("#46b3a8"), hex("#12393a"));
    desenharLetreiro(t, "2", x + larguraLetreiro("ROVER ", hRover), 172, hRover * 1.12f, hex("#ff9a3d"),
                     hex("#5a2a08"));
    // Moss tufts hanging over the title and the rover rolling under it.
    for (int i = 0; i < 9; i++) {
        // The nine tufts run from 10 px inside the title's left edge (i = 0) to 10 px inside its
        // right edge (i = 8). Odd tufts sit 4 px lower.
        float cx = 320 - wMoss / 2 + 10 + i * (wMoss - 20) / 8;
        t.elipse(cx, 52 + (i % 2) * 4.0f, 16, 9, hex("#173416"));
        t.elipse(cx, 51 + (i % 2) * 4.0f, 13, 6.5f, hex("#8ed04c"));
    }
    Pose p;
    p.inclinar = 6;
    p.antena = 14;
    desenharRover(t, 320, 345, p, 0.8f);
    return t;
}

Tela desenharFim1() {
    Tela t(640, 360);
    gradienteVertical(
        t,
        {{0.0f, hex("#3b3f86")}, {0.35f, hex("#d1789a")}, {0.62f, hex("#ffc27a")}, {1.0f, hex("#ffe3a8")}});
    estrelas(t, 40, 90, 5);
    planetaComAnel(t, 520, 70, 34, 0.75f);
    // Rising sun behind the far hills.
    t.circulo(420, 225, 70, hex("#fff0c0", 0.35f));
    t.circulo(420, 225, 48, hex("#fff4d0"));
    colinas(t, 250, 60, 4, 21, hex("#7b5aa6"), hex("#9474bf"));
    colinas(t, 300, 50, 6, 22, hex("#3f7f6a"), hex("#5aa36a"));
    for (int i = 0; i < 6; i++)
        cogumelo(t, 280 + i * 62.0f, 320 + (i % 2) * 10.0f, 30 + 10 * aleatorio01(i), hex("#ff8fa3"), 0.5f);
    // The cliff the rover has climbed: flat top at y = 167 under the closing character.
    auto penhasco = [](float x, float y) {
        // Left of x = 215 the edge stays at 167. From there it drops by up to 220 px by x = 330,
        // and the 6 px sine wobble is added only past 215.
        float borda = 167 + suave(215, 330, x) * 220 + 6 * std::sin(x * 0.08f) * suave(215, 260, x);
        return borda - y;
    };
    t.forma(0, 150, 360, 360, penhasco, [&](float x, float y) {
        float b = -penhasco(x, y);
        Cor pedra = misturar(hex("#5c6294"), hex("#464b73"), ruido(x, y, 12, 640, 7));
        // The first 14 px under the edge are grass, blending into stone below.
        if (b < 14) return misturar(hex("#8ed04c"), hex("#5aa83a"), b / 14);
        return pedra;
    });
    t.formaCor(
        0, 150, 360, 200, [&](float x, float y) { return std::fabs(penhasco(x, y)) - 1.2f; }, hex("#1f4a1a"));
    for (int i = 0; i < 5; i++) {
        float x = 30 + i * 44.0f;
        // Of the tufts at 30, 74, 118, 162 and 206, those at 118 and 162 are skipped to keep the
        // character's spot clear.
        if (x > 100 && x < 190) continue;
        t.elipse(x, 166, 10, 6, hex("#1f4a1a"));
        t.elipse(x, 165, 8, 4, hex("#8ed04c"));
    }
    return t;
}

Tela desenharFim2() {
    Tela t(640, 360);
    gradienteVertical(t, {{0.0f, hex("#0d0f22")}, {0.6f, hex("#1c1f45")}, {1.0f, hex("#2a2560")}});
    // Stalactites.
    for (int i = 0; i < 14; i++) {
        // Stalactites are 46 px apart, with up to 12 px of jitter and lengths of 40 to 110.
        // Separate seed ranges keep position and length unrelated.
        float x = 20 + i * 46 + 12 * aleatorio01(i + 3), c = 40 + 70 * aleatorio01(i + 30);
        std::vector<Ponto> p = {{x - 16, 0}, {x + 16, 0}, {x + 2, c}};
        t.poligono(p, hex("#2a2d4d"));
    }
    // Glowing lake on the right.
    t.forma(
        250, 285, 640, 360, [](float x, float y) { return dElipse(x, y, 470, 320, 230, 34); },
        [](float x, float y) {
            float onda = 0.5f + 0.5f * std::sin(x * 0.12f + y * 0.6f);
            // Besides the ripple, deeper rows add up to 0.2 towards the lighter colour.
            return misturar(hex("#1f6f8b"), hex("#5fe0e6"), 0.35f * onda + 0.2f * (y - 286) / 70);
        });
    for (int i = 0; i < 7; i++)
        cogumelo(t, 300 + i * 48.0f, 290 - 18 * aleatorio01(i + 9), 26 + 30 * aleatorio01(i + 19),
                 i % 2 ? hex("#5fe0e6") : hex("#ff8fd8"), 1.0f);
    // Fireflies.
    for (int i = 0; i < 40; i++) {
        float x = aleatorio01(i * 7 + 1) * 640, y = 60 + aleatorio01(i * 7 + 2) * 220;
        t.circulo(x, y, 4, hex("#d8ff8a", 0.18f));
        t.circulo(x, y, 1.3f, hex("#f2ffc8"));
    }
    // The ledge the rover landed on: top at y = 273.
    auto laje = [](float x, float y) {
        float topo = 273 + suave(255, 300, x) * 120;
        // The top drops 120 px between x = 255 and 300. The max with x − 320 ends the ledge in a
        // vertical wall at x = 320.
        return std::max(topo - y, x - 320);
    };
    t.forma(0, 260, 330, 360, laje, [](float x, float y) {
        Cor c = misturar(hex("#3d4170"), hex("#2e3158"), ruido(x, y, 12, 640, 4));
        if (y < 285) c = misturar(hex("#5aa83a"), c, suave(275, 285, y));
        return c;
    });
    t.formaCor(
        0, 262, 330, 290, [&](float x, float y) { return std::fabs(laje(x, y)) - 1.2f; }, hex("#1f4a1a"));
    cogumelo(t, 40, 274, 46, hex("#5fe0e6"), 1.0f);
    cogumelo(t, 232, 274, 34, hex("#ff8fd8"), 1.0f);
    return t;
}

Tela desenharDonut() {
    Tela t(512, 512);
    const float c = 256;
    auto massa = [=](float x, float y) {
        float r = std::hypot(x - c, y - c);
        // Negative only between radii 72 and 232. At r = 152 both terms are −80, the deepest
        // point.
        return std::max(r - 232, 72 - r);
    };
    // A dark copy grown by 6 px is painted first, so a 6 px rim shows around the dough.
    t.formaCor(
        0, 0, 512, 512, [&](float x, float y) { return massa(x, y) - 6; }, hex("#5a2e1a"));
    t.forma(0, 0, 512, 512, massa, [=](float x, float y) {
        float r = std::hypot(x - c, y - c);
        // meio is 1 at r = 152 and 0 at 72 and 232, so the middle of the ring is lighter.
        float meio = 1 - std::fabs(r - 152) / 80;
        return misturar(hex("#b86a34"), hex("#eaa868"), limitar(meio, 0, 1));
    });
    // Frosting with a wavy rim and drips.
    auto cobertura = [=](float x, float y) {
        float a = std::atan2(y - c, x - c), r = std::hypot(x - c, y - c);
        // The outer edge waves ±10 px with seven lobes and adds drips of up to 14 px where sin(5a
        // + 1.3) is positive. At most it reaches 232, the dough's edge.
        float fora = 208 + 10 * std::sin(a * 7) + 14 * std::max(0.0f, std::sin(a * 5 + 1.3f));
        float dentro = 88 - 6 * std::sin(a * 6);
        return std::max(r - fora, dentro - r);
    };
    t.formaCor(
        0, 0, 512, 512, [&](float x, float y) { return cobertura(x, y) - 5; }, hex("#a23a6a"));
    t.forma(0, 0, 512, 512, cobertura, [=](float x, float y) {
        float luz = limitar(((x - c) * -0.5f + (y - c) * -0.85f) / 220, -1, 1);
        return escurecer(hex("#ff8fc0"), 1.0f + 0.18f * luz);
    });
    // Sprinkles, kept off the face.
    const char* cores[] = {"#fff3a0", "#7fe0ff", "#b48cff", "#ffffff", "#8ed04c"};
    for (int i = 0; i < 60; i++) {
        float a = aleatorio01(i * 5 + 1) * 2 * PI, r = 105 + 95 * aleatorio01(i * 5 + 2);
        float x = c + std::cos(a) * r, y = c + std::sin(a) * r;
        // Sprinkles at radius 105 to 200 that land more than 40 px below the centre and within 150
        // px sideways are dropped.
        if (y > c + 40 && std::fabs(x - c) < 150) continue;
        float g = aleatorio01(i * 5 + 3) * PI;
        // Each sprinkle is 18 px long and 9 wide. Angles over 0…π cover every orientation, since a
        // segment looks the same both ways.
        float dx = std::cos(g) * 9, dy = std::sin(g) * 9;
        t.linha(x - dx, y - dy, x + dx, y + dy, 9, hex(cores[i % 5]));
    }
    // Face below the hole: eyes with shine, blush and a small smile.
    for (float ex : {c - 62.0f, c + 62.0f}) {
        t.elipse(ex, c + 128, 17, 21, hex("#2a1520"));
        t.circulo(ex - 5, c + 120, 6, hex("#ffffff"));
        t.circulo(ex + 5, c + 134, 2.5f, hex("#ffffff"));
        t.elipse(ex + (ex < c ? -34 : 34), c + 150, 18, 9, hex("#ff5f8f", 0.6f));
    }
    t.formaCor(
        c - 30, c + 130, c + 30, c + 170,
        [=](float x, float y) {
            float d = std::fabs(dCirculo(x, y, c, c + 140, 16)) - 3.5f;
            // A 3.5 px band around a circle of radius 16. The max with c + 140 − y keeps only its
            // lower half, forming the smile.
            return std::max(d, c + 140 - y);
        },
        hex("#2a1520"));
    return t;
}

} // namespace gerador
