// Level objects and the text box. Object pictures are drawn ten times larger than they appear, like
// the tiles, and match the bodies the level gives them:
//   trampolim.png  700 x 424: the pad (a 70 x 20 capsule) over the open spring box (40 x 22.4 below);
//   mola.png       400 x 50:  a spring strand 35 px between pivots, pivot 2.5 px from its top-left;
//   meia mola.png  225 x 50:  a half strand, 17.5 px between pivots, same pivot;
//   ponte.png      700 x 200: one drawbridge half; its hinge is 10 px from either end, so both bolts;
//   ventilador.png 700 x 4200: six 70 x 70 frames of a fan blowing to the left.
#include "gerador.h"

namespace gerador {

namespace {
const Cor CONTORNO = hex("#1c1e30");
}

Tela desenharTrampolim() {
    Tela t(700, 424);
    // The pad: a capsule whose round ends are the body's two circles.
    auto pad = [](float x, float y) { return dCaixa(x, y, 0, 0, 700, 200, 100); };
    t.formaCor(0, 0, 700, 200, pad, CONTORNO);
    t.forma(
        0, 0, 700, 200, [&](float x, float y) { return pad(x, y) + 14; },
        [](float x, float y) {
            // Red and cream stripes on top, a darker rim below.
            Cor c = ((int)((x + 40) / 90) % 2) ? hex("#f2e6c9") : hex("#e0453a");
            if (y > 118) c = escurecer(hex("#b8322b"), 1.0f);
            if (y > 150) c = hex("#8e2520");
            if (y < 40) c = escurecer(c, 1.18f);
            return c;
        });
    // Metal cap plates where the spring attaches under the pad, and small side lamps.
    t.caixa(290, 170, 410, 214, 14, CONTORNO);
    t.caixa(302, 176, 398, 204, 10, hex("#aab0c4"));
    t.circulo(100, 100, 34, CONTORNO);
    t.circulo(100, 100, 24, hex("#ffd34d"));
    t.circulo(600, 100, 34, CONTORNO);
    t.circulo(600, 100, 24, hex("#ffd34d"));
    return t;
}

static Tela haste(int largura) {
    Tela t(largura, 50);
    float fim = largura - 25.0f;
    t.linha(25, 25, fim, 25, 44, CONTORNO);
    t.forma(
        0, 0, (float)largura, 50, [=](float x, float y) { return dSegmento(x, y, 25, 25, fim, 25, 30); },
        [](float, float y) { return y < 20 ? hex("#e4e8f2") : (y < 30 ? hex("#a9b0c6") : hex("#737a94")); });
    t.circulo(25, 25, 8, CONTORNO);
    t.circulo(fim, 25, 8, CONTORNO);
    return t;
}

Tela desenharMola() {
    return haste(400);
}
Tela desenharMeiaMola() {
    return haste(225);
}

Tela desenharPonte() {
    Tela t(700, 200);
    auto tabua = [](float x, float y) { return dCaixa(x, y, 0, 0, 700, 200, 36); };
    t.formaCor(0, 0, 700, 200, tabua, CONTORNO);
    t.forma(
        0, 0, 700, 200, [&](float x, float y) { return tabua(x, y) + 14; },
        [](float x, float y) {
            // Planks with grain, lighter on top.
            Cor c = misturar(hex("#a8693a"), hex("#bd7c45"), aleatorio01((int)(x / 117)));
            c = escurecer(c, 0.92f + 0.16f * ruido(x * 0.3f, y * 3, 16, 700, 3));
            if ((int)x % 117 < 10) c = hex("#5b3419");
            if (y < 50) c = escurecer(c, 1.12f);
            if (y > 160) c = escurecer(c, 0.8f);
            return c;
        });
    // Iron straps and the hinge bolts (at 100 and 600, the hinge of either half).
    for (float cx : {100.0f, 600.0f}) {
        t.caixa(cx - 55, 14, cx + 55, 186, 10, hex("#3b3e52"));
        t.caixa(cx - 45, 22, cx + 45, 178, 8, hex("#6f7590"));
        t.circulo(cx, 100, 28, CONTORNO);
        t.circulo(cx, 100, 19, hex("#c5cbe0"));
    }
    return t;
}

// One frame of the fan, facing left. The blades turn 15 degrees a frame: four blades repeat every
// 90 degrees, so six frames make a smooth loop.
static Tela quadroVentilador(int quadro) {
    Tela t(700, 700);
    const float cx = 300, cy = 330, ry = 250, rx = 100;
    // Wall plate and motor at the back.
    t.caixa(560, 60, 700, 640, 26, CONTORNO);
    t.caixa(574, 74, 686, 626, 18, hex("#5c6280"));
    t.circulo(630, 130, 14, hex("#2b2e44"));
    t.circulo(630, 570, 14, hex("#2b2e44"));
    t.caixa(330, 230, 600, 430, 70, CONTORNO);
    t.caixa(346, 246, 590, 414, 60, hex("#8d94b3"));
    t.caixa(346, 246, 590, 300, 40, hex("#b6bdd7"));
    // Cowl: the back rim, the blades seen through the opening, the front rim.
    t.elipse(cx + 60, cy, rx + 10, ry + 30, CONTORNO);
    t.elipse(cx + 60, cy, rx - 8, ry + 12, hex("#3a3f5c"));
    t.elipse(cx, cy, rx + 16, ry + 36, CONTORNO);
    t.elipse(cx, cy, rx, ry + 18, hex("#202338"));
    float base = quadro * 15.0f;
    for (int p = 0; p < 4; p++) {
        float a = (base + p * 90) * 3.14159265f / 180;
        // A blade in the disc's own plane, squashed to the cowl's ellipse.
        std::vector<Ponto> lamina;
        for (int i = 0; i <= 12; i++) {
            float s = i / 12.0f;
            float r = 40 + s * 190, larg = 0.32f * std::sin(3.14159f * (0.15f + 0.85f * s));
            float ang = a + larg * (i < 13 ? 1 : -1);
            lamina.push_back({cx + std::cos(ang) * r * (rx / ry), cy + std::sin(ang) * r});
        }
        for (int i = 12; i >= 0; i--) {
            float s = i / 12.0f;
            float r = 40 + s * 190;
            float ang = a - 0.08f;
            lamina.push_back({cx + std::cos(ang) * r * (rx / ry), cy + std::sin(ang) * r});
        }
        t.poligono(lamina, hex("#e86a4a"));
    }
    t.elipse(cx, cy, 34, 64, CONTORNO);
    t.elipse(cx, cy, 24, 52, hex("#ffd34d"));
    // Front guard: the rim and three wires.
    t.formaCor(
        cx - rx - 40, cy - ry - 40, cx + rx + 40, cy + ry + 40,
        [=](float x, float y) { return std::fabs(dElipse(x, y, cx, cy, rx + 8, ry + 26)) - 14; }, CONTORNO);
    t.formaCor(
        cx - rx - 40, cy - ry - 40, cx + rx + 40, cy + ry + 40,
        [=](float x, float y) { return std::fabs(dElipse(x, y, cx, cy, rx + 8, ry + 26)) - 7; },
        hex("#c5cbe0"));
    for (float f : {-0.5f, 0.0f, 0.5f})
        t.linha(cx + f * 10, cy - ry - 10 + std::fabs(f) * 40, cx + f * 10, cy + ry + 10 - std::fabs(f) * 40,
                8, comAlfa(hex("#c5cbe0"), 0.8f));
    // Wind leaving to the left, drifting with the frames.
    for (int k = 0; k < 3; k++) {
        float fase = (quadro / 6.0f + k / 3.0f);
        fase -= std::floor(fase);
        float x = 170 - fase * 150, y = 150 + k * 180.0f;
        float alfa = 0.75f * std::sin(3.14159f * fase);
        t.linha(x, y, x - 70, y + 8, 18, comAlfa(hex("#e9f6ff"), alfa));
    }
    return t;
}

Tela desenharVentilador() {
    Tela t(700, 700 * QUADROS_VENTILADOR);
    for (int q = 0; q < QUADROS_VENTILADOR; q++)
        t.colar(quadroVentilador(q), 0, q * 700);
    return t;
}

// The text box frames two lines of size-20 text written 8 px in from its left and 13 px down,
// with the key picture in its lower right corner: 610 x 120 at (15, 225) of the 640 x 360 screen.
Tela desenharCaixaDeTexto() {
    Tela t(610, 120);
    t.caixa(0, 0, 610, 120, 16, hex("#2e5e25", 0.95f));
    t.caixa(3, 3, 607, 117, 13, hex("#fbf5dc", 0.96f));
    t.caixa(3, 100, 607, 117, 13, hex("#efe6c2", 0.96f));
    // Leaves in the upper right corner.
    t.elipse(588, 14, 16, 7, hex("#2e5e25"));
    t.elipse(588, 14, 13, 4.5f, hex("#6cc24a"));
    t.elipse(572, 9, 11, 5, hex("#2e5e25"));
    t.elipse(572, 9, 8.5f, 3, hex("#8ed04c"));
    return t;
}

// A keyboard key, released (tall) and pressed (short); both stand on the same line in the box.
Tela desenharBotao(bool pressionado) {
    int alto = pressionado ? 19 : 30;
    Tela t(48, alto);
    float face = pressionado ? 13.0f : 22.0f;
    t.caixa(0, 0, 48, (float)alto, 7, CONTORNO);
    t.caixa(2, 2, 46, alto - 2.0f, 6, hex("#9aa1bd"));
    t.caixa(2, 2, 46, face, 6, pressionado ? hex("#cfd5ea") : hex("#f4f6fc"));
    float cy = (2 + face) / 2;
    std::vector<Ponto> seta = {{19, cy - 5}, {19, cy + 5}, {29, cy}};
    t.poligono(seta, hex("#2e5e25"));
    return t;
}

Tela desenharBranco() {
    Tela t(64, 36);
    t.limpar(hex("#ffffff"));
    return t;
}

} // namespace gerador
