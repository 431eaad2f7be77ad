// The player character: a one-wheeled rover with a moss cap, 75 x 100 pixels a cell.
//
// The body the game builds from the cell puts the foot circle's bottom at 0.375 h + w / 6 below the
// centre, which is the cell's bottom edge exactly when w = 0.75 h; so the wheel is drawn touching the
// bottom of every cell and the rover never floats or sinks. Columns (rows are the gait, slow to fast):
//   0-9 rolling cycle, 10-13 turning round on the ground (13 turned), 14-18 crouch and take-off,
//   19-26 airborne (19 rising, 22 top, 25 falling), 27-30 crouching while turning round.
#include "gerador.h"

namespace gerador {

namespace {
const Cor TINTA = hex("#1c1e30");
}

void desenharRover(Tela& t, float x, float y, const Pose& p, float escala) {
    const float PI = 3.14159265f;
    float f = std::fabs(p.frente);
    float espelho = p.frente < 0 ? -1.0f : 1.0f;
    const float rodaY = -12.5f;
    // Canvas point -> rover coordinates (origin at the wheel's bottom, facing right, upright).
    auto local = [&](float px, float py, bool inclina) {
        float lx = (px - x) / escala * espelho, ly = (py - y) / escala;
        if (inclina && p.inclinar != 0) {
            Ponto q = girar(lx, ly, 0, rodaY, p.inclinar);
            lx = q.x, ly = q.y;
        }
        return Ponto{lx, ly};
    };
    float x0 = x - 40 * escala, x1 = x + 40 * escala, y0 = y - 106 * escala, y1 = y + 1;
    auto pintar = [&](bool inclina, auto dist, Cor c) {
        t.formaCor(
            x0, y0, x1, y1,
            [&](float px, float py) {
                Ponto q = local(px, py, inclina);
                return dist(q.x, q.y) * escala;
            },
            c);
    };

    for (int i = 0; i < p.rastro; i++) {
        float ly = -62.0f + i * 14, comp = 10.0f + 4 * i;
        pintar(
            false, [=](float lx, float yy) { return dSegmento(lx, yy, -36, ly, -36 + comp, ly, 2.5f); },
            comAlfa(hex("#e9f6ff"), 0.8f));
    }

    // Wheel: seen at an angle while turning round.
    float rx = 12.5f * (0.35f + 0.65f * f);
    pintar(
        false, [=](float lx, float ly) { return dElipse(lx, ly, 0, rodaY, rx, 12.5f); }, TINTA);
    pintar(
        false, [=](float lx, float ly) { return dElipse(lx, ly, 0, rodaY, rx - 2.2f, 10.3f); },
        hex("#34374f"));
    pintar(
        false, [=](float lx, float ly) { return dElipse(lx, ly, 0, rodaY, (rx - 2.2f) * 0.62f, 6.4f); },
        hex("#c5cbe0"));
    for (int k = 0; k < 3; k++) {
        // The spoke pattern is symmetric about the vertical, so a mirrored frame matches its twin.
        float a = (-90 + k * 120 - p.roda * espelho) * PI / 180;
        float ex = std::cos(a) * 6.0f * (rx - 2.2f) / 10.3f, ey = rodaY + std::sin(a) * 6.0f;
        pintar(
            false, [=](float lx, float ly) { return dSegmento(lx, ly, 0, rodaY, ex, ey, 1.8f); }, TINTA);
    }
    pintar(
        false, [=](float lx, float ly) { return dCirculo(lx, ly, 0, rodaY, 2.2f); }, TINTA);

    // Body, lifted by the pose and squashed from its bottom.
    float ry = 19 * p.achatar, cy = -49 - p.salto - (19 - ry);
    float topo = cy - ry;
    // Fork from the axle to the body.
    pintar(
        true, [=](float lx, float ly) { return dSegmento(lx, ly, 0, rodaY, 0, cy + 6, 7.0f); }, TINTA);
    pintar(
        true, [=](float lx, float ly) { return dSegmento(lx, ly, 0, rodaY, 0, cy + 6, 3.4f); },
        hex("#8d94b3"));

    // Antenna behind the body, swaying back with speed.
    float baseX = -8 * f - 1, baseY = topo + 5;
    float aa = (-100 - p.antena * 0.6f) * PI / 180;
    float pontaX = baseX + std::cos(aa) * 17 - 2 * (1 - f), pontaY = baseY + std::sin(aa) * 17;
    pintar(
        true, [=](float lx, float ly) { return dSegmento(lx, ly, baseX, baseY, pontaX, pontaY, 3.4f); },
        TINTA);
    pintar(
        true, [=](float lx, float ly) { return dCirculo(lx, ly, pontaX, pontaY, 4.6f); }, TINTA);
    pintar(
        true, [=](float lx, float ly) { return dCirculo(lx, ly, pontaX, pontaY, 3.0f); }, hex("#ffd34d"));
    pintar(
        true, [=](float lx, float ly) { return dCirculo(lx, ly, pontaX - 0.8f, pontaY - 0.9f, 1.0f); },
        hex("#fff6c8"));

    auto corpo = [=](float lx, float ly) { return dElipse(lx, ly, 0, cy, 22, ry); };
    pintar(
        true, [=](float lx, float ly) { return corpo(lx, ly) - 2; }, TINTA);
    pintar(true, corpo, hex("#46b3a8"));
    // Belly band and a darker underside.
    pintar(
        true, [=](float lx, float ly) { return std::max(corpo(lx, ly), cy + ry * 0.55f - ly); },
        hex("#2f8a83"));
    pintar(
        true,
        [=](float lx, float ly) {
            return std::max(corpo(lx, ly) + 2, std::fabs(ly - cy - ry * 0.28f) - 3.2f);
        },
        hex("#f1ecd8"));
    // Moss cap with a bumpy edge, and a sprout.
    pintar(
        true,
        [=](float lx, float ly) {
            float borda = cy - ry * 0.28f + 2.2f * std::sin(lx * 0.55f + 1.0f);
            return std::max(corpo(lx, ly) + 0.4f, ly - borda);
        },
        hex("#5aa83a"));
    pintar(
        true,
        [=](float lx, float ly) {
            return std::min(dElipse(lx, ly, -6, topo + 6, 6, 3.2f), dElipse(lx, ly, 6, topo + 8, 4, 2.4f));
        },
        hex("#8ed04c"));
    float sx = -2, sy = topo - 1;
    pintar(
        true, [=](float lx, float ly) { return dSegmento(lx, ly, sx, sy + 2, sx + 1, sy - 5, 1.6f); },
        hex("#2f6a25"));
    pintar(
        true, [=](float lx, float ly) { return dElipse(lx, ly, sx - 3, sy - 6, 3.6f, 1.9f); },
        hex("#6cc24a"));
    pintar(
        true, [=](float lx, float ly) { return dElipse(lx, ly, sx + 4, sy - 7, 3.6f, 1.9f); },
        hex("#8ed04c"));

    // One big eye on the side the rover faces; in front view it looks at the player.
    float ex = 10 * f, ey = cy + 1;
    pintar(
        true, [=](float lx, float ly) { return dElipse(lx, ly, ex, ey, 7.8f, 8.8f); }, TINTA);
    pintar(
        true, [=](float lx, float ly) { return dElipse(lx, ly, ex, ey, 6.2f, 7.2f); }, hex("#ffffff"));
    float px = ex + 2.4f * f, py = ey + p.olharY;
    pintar(
        true, [=](float lx, float ly) { return dElipse(lx, ly, px, py, 3.6f, 4.4f); }, TINTA);
    pintar(
        true, [=](float lx, float ly) { return dCirculo(lx, ly, px - 1.2f, py - 1.8f, 1.3f); },
        hex("#ffffff"));
    pintar(
        true, [=](float lx, float ly) { return dElipse(lx, ly, ex + 4 - 10 * (1 - f), cy + 10, 3.4f, 1.8f); },
        hex("#ff8fa3", 0.7f));
}

namespace {

Pose pose(int coluna, int linha) {
    Pose p;
    const float inclinacao[3] = {0, 6, 12}, antena[3] = {0, 14, 30};
    p.inclinar = inclinacao[linha];
    p.antena = antena[linha];
    p.rastro = linha == 2 ? 3 : 0;
    if (coluna <= 9) {
        p.roda = coluna * 12.0f;
        p.salto = 1.2f * std::fabs(std::sin(3.14159265f * coluna / 5));
        p.antena += 6 * std::sin(2 * 3.14159265f * coluna / 10);
    } else if (coluna <= 13) {
        const float frente[4] = {1, 0.45f, -0.45f, -1};
        p.frente = frente[coluna - 10];
        p.inclinar *= 0.5f;
        p.rastro = 0;
    } else if (coluna <= 18) {
        const float achatar[5] = {0.94f, 0.94f, 0.86f, 0.8f, 1.1f}, salto[5] = {-2, -2, -5, -7, 3};
        p.achatar = achatar[coluna - 14];
        p.salto = salto[coluna - 14];
        p.antena += coluna == 18 ? 20 : -8;
        p.inclinar *= 0.5f;
        p.rastro = 0;
    } else if (coluna <= 26) {
        // Rising to the top over columns 19-22, falling over 22-25.
        float s = std::min(coluna, 25) - 19.0f;
        if (s <= 3) {
            float k = s / 3;
            p.achatar = misturarF(1.08f, 1.0f, k);
            p.antena += misturarF(28, 6, k);
            p.olharY = misturarF(-2.2f, 0, k);
            p.salto = misturarF(2, 1, k);
        } else {
            float k = (s - 3) / 3;
            p.achatar = misturarF(1.0f, 0.95f, k);
            p.antena += misturarF(6, -24, k);
            p.olharY = misturarF(0, 2.4f, k);
            p.salto = 1;
        }
        p.roda = coluna * 20.0f;
        p.inclinar *= 0.6f;
    } else {
        // The crouch of columns 14-17 while turning round: 30 is 17 facing the other way.
        const float frente[4] = {1, 0.45f, -0.45f, -1}, achatar[4] = {0.94f, 0.94f, 0.86f, 0.8f};
        const float salto[4] = {-2, -2, -5, -7};
        p.frente = frente[coluna - 27];
        p.achatar = achatar[coluna - 27];
        p.salto = salto[coluna - 27];
        p.antena -= 8;
        p.inclinar *= 0.5f;
        p.rastro = 0;
    }
    return p;
}

} // namespace

Tela desenharPersonagem() {
    Tela t(CELULA_L * COLUNAS_PERSONAGEM, CELULA_A * LINHAS_PERSONAGEM);
    for (int l = 0; l < LINHAS_PERSONAGEM; l++)
        for (int c = 0; c < COLUNAS_PERSONAGEM; c++) {
            Tela celula(CELULA_L, CELULA_A);
            desenharRover(celula, CELULA_L / 2.0f, (float)CELULA_A, pose(c, l));
            t.colar(celula, c * CELULA_L, l * CELULA_A);
        }
    return t;
}

} // namespace gerador
