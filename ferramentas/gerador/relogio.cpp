// The assisted mode's size clock: a ring that fills clockwise from the top over the ten seconds between
// two size changes, around the rover at the size that comes next. One row per size to come, one column
// per fortieth of the period; the game shows it at half the cell's size on the logical screen, so it is
// sharp on a window twice that size.
#include "gerador.h"

namespace gerador {

namespace {

const float PI = 3.14159265f;

// Angle clockwise from the top, 0..2π.
float anguloDoTopo(float dx, float dy) {
    float a = std::atan2(dx, -dy);
    return a < 0 ? a + 2 * PI : a;
}

// A ring's arc from the top, clockwise through `fracao` of the turn, with round ends.
float dArco(float x, float y, float cx, float cy, float raio, float meiaEspessura, float fracao) {
    float dx = x - cx, dy = y - cy;
    float anel = std::fabs(std::sqrt(dx * dx + dy * dy) - raio) - meiaEspessura;
    if (fracao >= 1) return anel;
    float fim = fracao * 2 * PI;
    if (anguloDoTopo(dx, dy) <= fim) return anel;
    float pontaX = cx + raio * std::sin(fim), pontaY = cy - raio * std::cos(fim);
    return std::min(dCirculo(x, y, cx, cy - raio, meiaEspessura),
                    dCirculo(x, y, pontaX, pontaY, meiaEspessura));
}

} // namespace

Tela desenharRelogio() {
    const float c = CELULA_RELOGIO / 2.0f, raio = c - 6, meia = 3.6f;
    Tela t(CELULA_RELOGIO * QUADROS_RELOGIO, CELULA_RELOGIO * LINHAS_RELOGIO);
    for (int linha = 0; linha < LINHAS_RELOGIO; linha++)
        for (int coluna = 0; coluna < QUADROS_RELOGIO; coluna++) {
            Tela q(CELULA_RELOGIO, CELULA_RELOGIO);
            // A dark disc and track keep the clock legible over the bright sky and the dark cave alike.
            q.circulo(c, c, raio + meia + 1.5f, hex("#1d1b2e", 0.7f));
            q.formaCor(
                0, 0, CELULA_RELOGIO, CELULA_RELOGIO,
                [=](float x, float y) { return dArco(x, y, c, c, raio, meia, 1); }, hex("#3a3656", 0.9f));
            // Calm for most of the period, warming over its last fifth, when the rover blinks.
            float fracao = (coluna + 1) / float(QUADROS_RELOGIO);
            float aviso = limitar((fracao - 0.8f) / 0.2f, 0, 1);
            Cor cheio = aviso < 0.5f ? misturar(hex("#8fe3c0"), hex("#ffc658"), aviso * 2)
                                     : misturar(hex("#ffc658"), hex("#ff7a5c"), aviso * 2 - 1);
            q.formaCor(
                0, 0, CELULA_RELOGIO, CELULA_RELOGIO,
                [=](float x, float y) { return dArco(x, y, c, c, raio, meia, fracao); }, cheio);

            // The size to come, on a common ground line so the two rows read as big and small.
            bool grande = linha == 0;
            float chao = c + raio * 0.62f;
            q.linha(c - raio * 0.55f, chao + 1, c + raio * 0.55f, chao + 1, 1.6f, hex("#c9c2e8", 0.7f));
            Pose pose;
            desenharRover(q, c, chao, pose, grande ? 0.43f : 0.24f);
            t.colar(q, coluna * CELULA_RELOGIO, linha * CELULA_RELOGIO);
        }
    return t;
}

} // namespace gerador
