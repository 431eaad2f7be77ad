// Particle systems: impressions that emit copies of a template from an emission area, give each a
// velocity, move them under a constant acceleration and draw them. What becomes of a particle after its
// birth is up to the configurations applied to it when it is born (one that destroys it ends its life).
// All draws come from the program's one generator (dados_gerador_sortear), so a seeded run repeats.
#include "motor/dados.h"
#include "motor/engine.h"
#include "motor/fisica.h"
#include "motor/video.h"
#include "video/video_interno.h"

#include <cmath>
#include <cstdint>
#include <cstdlib>

// Each frame VIDEO_desenharParticulas emits new particles first and then moves and draws the live
// ones, so a newborn already moves in the frame it is born. Emission counts the births from the
// rate, spreads them along the path from the previous anchor to the current one, and picks for
// each a point in the emission area and a velocity in the spread ellipse. It then copies the
// template impression, tints the copy and applies the configuration list. Live particles are
// records in a pointer list owned by the system. Creation and copy take a reference on the
// template, and release and a change of template return it.
static constexpr char VIDEO_SISTEMA_INVALIDO[] = "Sistema de particulas invalido";
static const float VIDEO_PI = 3.14159265358979f;

// The system at h; null for an unknown handle or an impression of another kind, which the setters
// therefore refuse without touching it.
static _video_particulas* VIDEO_pegarSistema(unsigned h) {
    _video_impressao* i = VIDEO_pegarImpressao(h);
    if (!i || i->tipo != VIDEO_TIPO_PARTICULAS) return nullptr;
    return static_cast<_video_particulas*>(i->registro);
}

// ---------------------------------------------------------------------------------------------------
// Random draws
// ---------------------------------------------------------------------------------------------------

static float VIDEO_unitario(int r) {
    // For a draw whose remainder is 0 .. 32766 this gives about 0 up to just under 1; a remainder
    // of 16383 gives about 0.5.
    return static_cast<float>(r % 32767) * 0.00003051944f;
}

static float VIDEO_comSinal(int r) {
    // Centres the remainder on 0: a remainder of 0 gives about -1, 16383 gives 0 and 32766 about
    // 1.
    return static_cast<float>(r % 32767 - 16383) * 0.00006103888f;
}

// -1 .. 1 from a parameter of -1000 .. 1000: 0 spreads, towards 1 gathers at the centre, towards -1
// pushes to the border.
static float VIDEO_fator(long parametro) {
    if (parametro == 0) return 0.f;
    if (parametro <= -1000) return -1.f;
    if (parametro >= 1000) return 1.f;
    float u = VIDEO_unitario(dados_gerador_sortear());
    // The exponent shrinks as the parameter grows: at 500 it is 10^-0.6, about 0.25, so u = 0.5
    // gives 0.5^0.25, about 0.84, and the point is pulled 84% of the way to the centre.
    float k = std::pow(u, std::pow(10.f, -0.0012f * static_cast<float>(parametro)));
    // At -500 the exponent is about 3.98, so u = 0.5 gives about 0.063 and k about -0.94, almost
    // all the way to the border; near 0 either side k is about uniform.
    return parametro < 0 ? k - 1.f : k;
}

static void VIDEO_girar(float& x, float& y, float decimos) {
    if (decimos == 0.f) return;
    // Tenths of a degree to radians, 1800 tenths being pi: 900 turns (1, 0) into about (0, 1).
    float a = decimos * VIDEO_PI / 1800.f;
    float c = std::cos(a), s = std::sin(a);
    // The new x is held aside because y must still be computed from the old x.
    float nx = x * c - y * s;
    y = x * s + y * c;
    x = nx;
}

// Moves a point of an ellipse of radii (rx, ry), both >= 0, by the factor k: towards the centre by k when
// positive, towards the border along its own direction by -k when negative.
static void VIDEO_moverNaElipse(float& px, float& py, float rx, float ry, float k) {
    if (k > 0.f) {
        // Scaling by 1 - k keeps the point on its ray from the centre; k = 1 puts it on the
        // centre.
        px *= 1.f - k;
        py *= 1.f - k;
        return;
    }
    if (k == 0.f || (rx == 0.f && ry == 0.f)) return;
    // Normalised so that s is 1 on the border; a zero radius gives that axis no share in s.
    float nx = rx > 0.f ? px / rx : 0.f, ny = ry > 0.f ? py / ry : 0.f;
    float s = std::sqrt(nx * nx + ny * ny);
    float bx = rx, by = 0.f; // the centre has no direction of its own: its border is the axis end
    if (rx == 0.f) bx = 0.f, by = ry;
    // The border point along the point's own ray is the point divided by its normalised distance.
    if (s > 1e-6f) bx = px / s, by = py / s;
    // With rx = 10, ry = 5, point (5, 0) and k = -0.5: s = 0.5, border (10, 0), so px becomes 5 +
    // 0.5 * 5 = 7.5.
    px += -k * (bx - px);
    py += -k * (by - py);
}

// Signs from the low two bits of a draw.
static void VIDEO_quadrante(int r, float& horizontal, float& vertical) {
    // q = 0 flips both signs, 1 only the horizontal, 2 only the vertical, 3 neither, so a point
    // drawn in the positive quadrant reaches all four.
    int q = r & 3;
    if (q == 0 || q == 2) vertical = -vertical;
    if (q == 0 || q == 1) horizontal = -horizontal;
}

static void VIDEO_pontoNaElipse(float hw, float hh, float k, float& px, float& py) {
    int r0 = dados_gerador_sortear();
    float a = VIDEO_unitario(r0), u = VIDEO_unitario(dados_gerador_sortear());
    // q stays in 0 .. 1, and (px/hw)^2 + (py/hh)^2 = (1 - q^2)u^2 + q^2 never exceeds 1, so the
    // point starts inside the ellipse.
    float q = 1.f - std::sqrt(1.f - a * a);
    py = hh * q;
    px = hw * std::sqrt(1.f - q * q) * u;
    VIDEO_moverNaElipse(px, py, hw, hh, k);
    // The quadrant comes from the low bits of the same draw that gave a.
    VIDEO_quadrante(r0, px, py);
}

// A wide (tall) area is a straight middle part along its long axis with round ends: gathering keeps the
// point on that middle part, pushing out reaches the rounded border smoothly.
static void VIDEO_pontoNoRetangulo(float hw, float hh, float k, float& px, float& py) {
    py = VIDEO_comSinal(dados_gerador_sortear()) * hh;
    px = VIDEO_comSinal(dados_gerador_sortear()) * hw;
    bool largo = hw >= hh;
    float& longo = largo ? px : py;
    float& curto = largo ? py : px;
    // raio is the half of the short side and meio the rest of the long half: hw = 30, hh = 10
    // gives raio 10, meio 20.
    float raio = largo ? hh : hw, meio = (largo ? hw : hh) - raio;
    if (k > 0.f) {
        curto *= 1.f - k;
        // At k = 1 the long coordinate scales by meio / (meio + raio): in that example 30 becomes
        // 30 * (1 - 10/30) = 20, the end of the middle part.
        if (meio + raio > 0.f) longo *= 1.f - k * raio / (meio + raio);
        return;
    }
    if (k == 0.f || raio + meio == 0.f) return;
    // nucleo is the nearest point of the middle segment from -meio to meio, the centre of the
    // round end or side the point faces.
    float nucleo = std::fmax(-meio, std::fmin(meio, longo));
    float dl = longo - nucleo, dc = curto;
    float d = std::sqrt(dl * dl + dc * dc);
    // The border point lies raio away from nucleo along the point's direction from it.
    float bl = nucleo + (d > 1e-6f ? dl / d * raio : 0.f);
    // A point exactly on the middle segment has no direction; it is sent to the side its short
    // coordinate's sign faces.
    float bc = d > 1e-6f ? dc / d * raio : (curto < 0.f ? -raio : raio);
    // With hw = 30, hh = 10, point (25, 5) and k = -1: nucleo 20, d about 7.07, border about
    // (27.07, 7.07), which the point reaches.
    longo += -k * (bl - longo);
    curto += -k * (bc - curto);
}

// ---------------------------------------------------------------------------------------------------
// Emission
// ---------------------------------------------------------------------------------------------------

// How many are born this frame; the fraction left over is carried in the accumulator, so the average
// rate is exact at any frame rate.
static unsigned VIDEO_contarNascimentos(_video_particulas* p, unsigned duracao) {
    if (p->frequencia < 1) return 0;
    // Births in 31-bit fixed point: frequencia 30 and duracao 16667 give 0.5, so no birth this
    // frame and half of 2^31 carried, one birth on the next.
    __int128 a = static_cast<__int128>(p->frequencia) * (static_cast<__int128>(1) << 31) * duracao / 1000000 +
                 p->acumulador;
    // Only the fraction is kept; whole births beyond the cap below are not carried to later
    // frames.
    p->acumulador = static_cast<long>(a % (static_cast<__int128>(1) << 31));
    __int128 inteiros = a >> 31;
    long n = inteiros > VIDEO_PARTICULAS_NASCIMENTOS_MAXIMO
                 ? static_cast<long>(VIDEO_PARTICULAS_NASCIMENTOS_MAXIMO)
                 : static_cast<long>(inteiros);
    // A negative constancia counts as 0; 1000 or more keeps the exact count.
    long constancia = p->constancia < 0 ? 0 : p->constancia;
    if (n > 0 && constancia < 1000) {
        int r = dados_gerador_sortear();
        if (constancia == 0) {
            // Fully random: 0 .. 2n - 1 births for a non-negative draw, averaging about n.
            n = r % (2 * n);
        } else {
            // constancia 500 and n = 10 give faixa 10, so 0 .. 9 plus 5, that is 5 .. 14 births.
            long faixa = (1000 - constancia) * n / 500;
            n = (faixa > 0 ? r % faixa : 0) + constancia * n / 1000;
        }
    }
    return static_cast<unsigned>(n);
}

// Velocity offset inside the spread ellipse. Away from 0, a velocity that would turn against the base
// velocity is mirrored back across the line normal to it, so particles keep the emitter's direction.
static void VIDEO_sortearVelocidade(const _video_particulas* p, float& vx, float& vy) {
    vx = static_cast<float>(p->velocidadeX) * 0.1f;
    vy = static_cast<float>(p->velocidadeY) * 0.1f;
    // The margins are halved and made positive, giving the radii of the spread ellipse.
    float mx = std::fabs(static_cast<float>(p->margemVelocidadeX) * 0.05f);
    float my = std::fabs(static_cast<float>(p->margemVelocidadeY) * 0.05f);
    int r = dados_gerador_sortear();
    float b = VIDEO_unitario(r), u = VIDEO_unitario(dados_gerador_sortear());
    // b * sqrt(1 - b^2) never exceeds 0.5, so g stays in 0.5 .. 1.
    float g = 1.f - b * std::sqrt(1.f - b * b);
    float dx = mx * g, dy = my * std::sqrt(std::fmax(0.f, 1.f - g * g)) * u;
    float k = VIDEO_fator(p->estagnacao);
    // The stagnation factor gathers the offset towards the base velocity or pushes it to the
    // ellipse's border before the quadrant's signs are applied.
    VIDEO_moverNaElipse(dx, dy, mx, my, k);
    VIDEO_quadrante(r, dx, dy);
    float wx = vx + dx, wy = vy + dy;
    float base = std::sqrt(vx * vx + vy * vy);
    if (k != 0.f && base > 0.f) {
        // ao is the new velocity's component along the base direction; with base (10, 0) and
        // velocity (-3, 4) it is -3, and subtracting twice it along the base gives (3, 4).
        float ao = (wx * vx + wy * vy) / base;
        if (ao < 0.f) {
            wx -= 2.f * ao * vx / base;
            wy -= 2.f * ao * vy / base;
        }
    }
    vx = wx;
    vy = wy;
}

static long VIDEO_limitar(float v, float limite) {
    // Written as a negated test so that a NaN also lands on the lower bound.
    if (!(v > -limite)) return static_cast<long>(-limite);
    if (v > limite) return static_cast<long>(limite);
    return static_cast<long>(v);
}

// Colour and transparency combine the template's with the system's; written through the engine core so
// that bindings on them see the values.
static void VIDEO_tingir(const _video_impressao* sistema, const _video_impressao* modelo, unsigned h) {
    // Colours multiply in thousandths: 800 and 500 give 400. Transparencies combine as opacities
    // multiplied: 500 and 200 give 1000 - 500 * 800 / 1000 = 600.
    long valores[] = {modelo->vermelho * sistema->vermelho / 1000, modelo->verde * sistema->verde / 1000,
                      modelo->azul * sistema->azul / 1000,
                      1000 - (1000 - sistema->transparencia) * (1000 - modelo->transparencia) / 1000};
    unsigned propriedades[] = {VIDEO_IMPRESSAO_VERMELHO, VIDEO_IMPRESSAO_VERDE, VIDEO_IMPRESSAO_AZUL,
                               VIDEO_IMPRESSAO_TRANSPARENCIA};
    for (int c = 0; c < 4; c++)
        engine_propriedade_mudarValor(ENGINE_MODULO_VIDEO, VIDEO_MODELO_IMPRESSAO, propriedades[c], h,
                                      valores[c]);
}

// One record serves every birth of a frame: VIDEO_emitir fills the area, offset, scale and cut
// once and changes only the anchor and its rotation between births.
struct VIDEO_nascimento {
    float x0, y0, rho;     // the anchor on the emitter's path, pixels and tenths of a degree
    float hw, hh, ox, oy;  // emission area, pixels
    long escalaX, escalaY; // the anchor's scale
    long preenchimento;    // a segment's cut, tenths; 0 for none
};

static void VIDEO_nascer(_video_impressao* sistema, _video_particulas* p, const VIDEO_nascimento& n) {
    float px, py;
    float k = VIDEO_fator(p->centralidade);
    if (p->tipo == 0)
        VIDEO_pontoNaElipse(n.hw, n.hh, k, px, py);
    else
        VIDEO_pontoNoRetangulo(n.hw, n.hh, k, px, py);
    // The area point is turned by the system's own rotation first, about the area's centre, and
    // only then offset.
    VIDEO_girar(px, py, static_cast<float>(sistema->rotacao));
    px += n.ox;
    py += n.oy;
    // The cut compares the local vertical position after the system's rotation: a cut of 50 drops
    // points below 5 pixels, so fewer are born than were counted and no velocity is drawn for
    // them.
    if (n.preenchimento != 0 && py > static_cast<float>(n.preenchimento) * 0.1f) return;
    float vx, vy;
    VIDEO_sortearVelocidade(p, vx, vy);
    // The velocity is kept in the units of velocidadeX, tenths of the value drawn, and clamped
    // before it is turned.
    vx = static_cast<float>(VIDEO_limitar(vx * 10.f, 2147483647.f));
    vy = static_cast<float>(VIDEO_limitar(vy * 10.f, 2147483647.f));
    VIDEO_girar(vx, vy, static_cast<float>(sistema->rotacao));
    // The anchor's rotation comes last, turning the local point and the velocity together around
    // the anchor.
    VIDEO_girar(px, py, n.rho);
    VIDEO_girar(vx, vy, n.rho);

    // The template is looked up before copying; its colour and transparency feed the tint.
    _video_impressao* modelo = VIDEO_pegarImpressao(static_cast<unsigned>(p->impressao));
    unsigned h = video_copiarImpressao(static_cast<unsigned>(p->impressao));
    if (!h) return;
    // If the record cannot be made or listed, the copy is discarded so that no impression is left
    // without its record.
    _video_particula* particula = static_cast<_video_particula*>(malloc(sizeof(_video_particula)));
    if (!particula ||
        !engine_vetorPonteiro_adicionarPonteiro(ENGINE_MODULO_VIDEO, p->particulas, particula)) {
        free(particula);
        VIDEO_descartarCopia(h);
        return;
    }
    *particula = {h,
                  n.rho,
                  n.x0 + px,
                  n.y0 + py,
                  VIDEO_limitar(vx, 2147483647.f),
                  VIDEO_limitar(vy, 2147483647.f),
                  n.escalaX,
                  n.escalaY};
    VIDEO_tingir(sistema, modelo, h);
    // The copy remembers its system's handle, which VIDEO_particulas_soltar reads to take it off
    // this list.
    VIDEO_pegarImpressao(h)->sistema = sistema->posicao;
    unsigned lista = p->configuracoes;
    // Configurations are applied in list order, and one listed twice is applied twice.
    for (unsigned c = 1; c <= engine_vetorInteiro_pegarTamanho(ENGINE_MODULO_VIDEO, lista); c++)
        video_aplicarConfiguracaoImpressao(
            static_cast<unsigned>(engine_vetorInteiro_pegarNumero(ENGINE_MODULO_VIDEO, lista, c)), h);
}

static void VIDEO_emitir(_video_impressao* sistema, _video_particulas* p, long x, long y, int rotacao,
                         int escalaX, int escalaY, unsigned comprimento, long preenchimento,
                         unsigned duracao) {
    unsigned n = VIDEO_contarNascimentos(p, duracao);
    unsigned vivas = engine_vetorPonteiro_pegarTamanho(ENGINE_MODULO_VIDEO, p->particulas);
    // The live-particle cap bounds this frame's births; when the list is already full none are
    // born.
    if (vivas + n > VIDEO_PARTICULAS_VIVAS_MAXIMO)
        n = vivas >= VIDEO_PARTICULAS_VIVAS_MAXIMO ? 0 : VIDEO_PARTICULAS_VIVAS_MAXIMO - vivas;
    VIDEO_nascimento nasc{};
    // A non-zero comprimento stands in for the system's height.
    float altura = comprimento != 0 ? static_cast<float>(comprimento) : static_cast<float>(sistema->altura);
    // Half of size times scale over 10000: largura 200 at scale 10000 gives a half-width of 100.
    nasc.hw = std::fabs(static_cast<float>(sistema->largura) * 0.00005f * static_cast<float>(escalaX));
    nasc.hh = std::fabs(altura * 0.00005f * static_cast<float>(escalaY));
    nasc.ox = static_cast<float>(sistema->x) * 0.0001f * static_cast<float>(escalaX);
    nasc.oy = static_cast<float>(sistema->y) * 0.0001f * static_cast<float>(escalaY);
    nasc.escalaX = escalaX;
    nasc.escalaY = escalaY;
    nasc.preenchimento = preenchimento;
    for (unsigned k = 1; k <= n; k++) {
        // t = k / (n + 1) spaces the births evenly between the two anchors, excluding both ends: n
        // = 3 gives 0.25, 0.5 and 0.75.
        float t = static_cast<float>(k) / static_cast<float>(n + 1);
        // Anchors are given in tenths; 0.1 turns them into pixels.
        nasc.x0 = (static_cast<float>(x) * t + static_cast<float>(p->xAnterior) * (1.f - t)) * 0.1f;
        nasc.y0 = (static_cast<float>(y) * t + static_cast<float>(p->yAnterior) * (1.f - t)) * 0.1f;
        nasc.rho = static_cast<float>(rotacao) * t + static_cast<float>(p->rotacaoAnterior) * (1.f - t);
        VIDEO_nascer(sistema, p, nasc);
    }
    // While the rate is below 1 the previous anchor is not updated, so the first births after
    // emission resumes spread from where it last stood.
    if (p->frequencia >= 1) {
        p->xAnterior = x;
        p->yAnterior = y;
        p->rotacaoAnterior = rotacao;
    }
}

// Positions stay within this many pixels, so that converting them to tenths never overflows.
static const float VIDEO_POSICAO_MAXIMA = 1e8f;

static long VIDEO_acelerar(long velocidade, long aceleracao, unsigned duracao) {
    // The acceleration is clamped first, and the result again, so the velocity stays within
    // ±2147483647.
    long a = aceleracao > 2147483647L ? 2147483647L : (aceleracao < -2147483647L ? -2147483647L : aceleracao);
    // Velocity 0, acceleration 1000 and duracao 16667 give 16667 * 1000 / 100000 = 166.
    long v = velocidade + static_cast<long>(duracao) * a / 100000;
    return v > 2147483647L ? 2147483647L : (v < -2147483647L ? -2147483647L : v);
}

static void VIDEO_moverEDesenhar(_video_particulas* p, unsigned duracao) {
    for (unsigned i = 1; i <= engine_vetorPonteiro_pegarTamanho(ENGINE_MODULO_VIDEO, p->particulas); i++) {
        _video_particula* q = static_cast<_video_particula*>(
            engine_vetorPonteiro_pegarPonteiro(ENGINE_MODULO_VIDEO, p->particulas, i));
        _video_impressao* impressao = q ? VIDEO_pegarImpressao(static_cast<unsigned>(q->impressao)) : nullptr;
        if (!impressao) continue;
        q->velocidadeX = VIDEO_acelerar(q->velocidadeX, p->aceleracaoX, duracao);
        q->velocidadeY = VIDEO_acelerar(q->velocidadeY, p->aceleracaoY, duracao);
        // The same scale as in VIDEO_acelerar, so position grows by velocity times duracao over
        // 100000.
        float passo = static_cast<float>(duracao) * 0.00001f;
        q->x = std::fmax(-VIDEO_POSICAO_MAXIMA,
                         std::fmin(VIDEO_POSICAO_MAXIMA, q->x + static_cast<float>(q->velocidadeX) * passo));
        q->y = std::fmax(-VIDEO_POSICAO_MAXIMA,
                         std::fmin(VIDEO_POSICAO_MAXIMA, q->y + static_cast<float>(q->velocidadeY) * passo));
        // Positions are drawn in tenths; the clamp above keeps x * 10 in range.
        VIDEO_desenharPosse(impressao, static_cast<long>(q->x * 10.f), static_cast<long>(q->y * 10.f),
                            static_cast<int>(q->rotacao), static_cast<int>(q->escalaX),
                            static_cast<int>(q->escalaY), 0, 0, duracao);
    }
}

const char* VIDEO_desenharParticulas(_video_impressao* impressao, _video_particulas* p, long x, long y,
                                     int rotacao, int escalaX, int escalaY, unsigned comprimento,
                                     long preenchimento, unsigned duracao) {
    // Without a template nothing is emitted or moved, and live particles are not drawn this frame.
    if (!VIDEO_pegarImpressao(static_cast<unsigned>(p->impressao))) return "Impresao do sistema invalida";
    VIDEO_emitir(impressao, p, x, y, rotacao, escalaX, escalaY, comprimento, preenchimento, duracao);
    VIDEO_moverEDesenhar(p, duracao);
    return nullptr;
}

// ---------------------------------------------------------------------------------------------------
// Creation, copy, release
// ---------------------------------------------------------------------------------------------------

void VIDEO_particulas_referenciar(_video_particulas* p, unsigned long entidade) {
    // Without an entity the anchor starts at the origin with no rotation.
    if (entidade == 0) {
        p->xAnterior = p->yAnterior = p->rotacaoAnterior = 0;
        return;
    }
    unsigned corpo = static_cast<unsigned>(entidade);
    // With an entity the previous anchor is read from its body, so the first births spread from
    // where the body is rather than from the origin.
    p->rotacaoAnterior = engine_propriedade_pegarValor(ENGINE_MODULO_FISICA, FISICA_MODELO_CORPO,
                                                       FISICA_CORPO_ROTACAO, corpo, nullptr);
    p->xAnterior = engine_propriedade_pegarValor(ENGINE_MODULO_FISICA, FISICA_MODELO_CORPO, FISICA_CORPO_X,
                                                 corpo, nullptr);
    p->yAnterior = engine_propriedade_pegarValor(ENGINE_MODULO_FISICA, FISICA_MODELO_CORPO, FISICA_CORPO_Y,
                                                 corpo, nullptr);
}

// A record with its two lists, or null with nothing left allocated.
static _video_particulas* VIDEO_novoSistema() {
    // Zeroed, so the rate, settings and accumulator start at 0.
    _video_particulas* p = static_cast<_video_particulas*>(calloc(1, sizeof(_video_particulas)));
    if (!p) return nullptr;
    p->configuracoes = engine_criarVetorInteiro(ENGINE_MODULO_VIDEO);
    p->particulas = engine_criarVetorPonteiro(ENGINE_MODULO_VIDEO);
    if (!p->configuracoes || !p->particulas) {
        if (p->configuracoes) engine_destruirVetorInteiro(ENGINE_MODULO_VIDEO, p->configuracoes);
        if (p->particulas) engine_destruirVetorPonteiro(ENGINE_MODULO_VIDEO, p->particulas);
        free(p);
        return nullptr;
    }
    // constancia 1000 makes the default birth count exact.
    p->constancia = 1000;
    p->finalizando = 'N';
    return p;
}

unsigned video_criarParticulas(unsigned impressao) {
    // Nothing is created before the module has started or without a valid template.
    if (engine_exigirInicio(ENGINE_MODULO_VIDEO, __func__) != 'S') return 0;
    _video_impressao* modelo = VIDEO_pegarImpressao(impressao);
    if (!modelo) return 0;
    _video_impressao* i = static_cast<_video_impressao*>(calloc(1, sizeof(_video_impressao)));
    _video_particulas* p = i ? VIDEO_novoSistema() : nullptr;
    unsigned h = p ? engine_vetorPersistente_adicionarPonteiro(ENGINE_MODULO_VIDEO, VIDEO.impressoes, i) : 0;
    if (!h) {
        // A record that got no handle loses its two lists before it is freed.
        if (p) VIDEO_liberarParticulas(p);
        free(p);
        free(i);
        return 0;
    }
    // A non-zero result is a failure: the lists and the table slot are given back.
    if (VIDEO_construirImpressao(i, VIDEO_TIPO_PARTICULAS, h)) {
        engine_destruirVetorInteiro(ENGINE_MODULO_VIDEO, p->configuracoes);
        engine_destruirVetorPonteiro(ENGINE_MODULO_VIDEO, p->particulas);
        free(p);
        engine_vetorPersistente_removerPosicao(ENGINE_MODULO_VIDEO, VIDEO.impressoes, h);
        return 0;
    }
    i->registro = p;
    p->impressao = impressao;
    // The template reference taken here is returned by VIDEO_devolverModelo in
    // VIDEO_liberarParticulas or when the template changes.
    VIDEO_tomarModelo(modelo);
    return h;
}

_video_particulas* VIDEO_copiarParticulas(const _video_particulas* origem, const _video_impressao* copia) {
    _video_particulas* p = VIDEO_novoSistema();
    if (!p) return nullptr;
    for (unsigned c = 1; c <= engine_vetorInteiro_pegarTamanho(ENGINE_MODULO_VIDEO, origem->configuracoes);
         c++)
        engine_vetorInteiro_adicionarNumero(
            ENGINE_MODULO_VIDEO, p->configuracoes,
            engine_vetorInteiro_pegarNumero(ENGINE_MODULO_VIDEO, origem->configuracoes, c));
    // The whole-record copy below would overwrite the new lists' handles, so they are saved and
    // put back.
    unsigned configuracoes = p->configuracoes, particulas = p->particulas;
    *p = *origem;
    p->configuracoes = configuracoes;
    p->particulas = particulas;
    // The copy starts with an empty particle list, no carried fraction and not finishing.
    p->acumulador = 0;
    p->finalizando = 'N';
    // Its anchor comes from the copy's own entity, not from the original's last position.
    VIDEO_particulas_referenciar(p, copia->entidade);
    _video_impressao* modelo = VIDEO_pegarImpressao(static_cast<unsigned>(p->impressao));
    if (modelo) VIDEO_tomarModelo(modelo);
    return p;
}

void VIDEO_particulas_soltar(_video_impressao* particula) {
    // The link is cleared first, so the particle is detached even when its system is gone or of
    // another kind.
    _video_impressao* sistema = VIDEO_pegarImpressao(static_cast<unsigned>(particula->sistema));
    particula->sistema = 0;
    if (!sistema || sistema->tipo != VIDEO_TIPO_PARTICULAS) return;
    // The detached impression keeps drawing on its system's layer.
    particula->camada = sistema->camada;
    unsigned lista = static_cast<_video_particulas*>(sistema->registro)->particulas;
    // The search runs from the end, and only the first matching entry is removed.
    for (unsigned i = engine_vetorPonteiro_pegarTamanho(ENGINE_MODULO_VIDEO, lista); i >= 1; i--) {
        _video_particula* q =
            static_cast<_video_particula*>(engine_vetorPonteiro_pegarPonteiro(ENGINE_MODULO_VIDEO, lista, i));
        if (q && q->impressao == particula->posicao) {
            engine_vetorPonteiro_removerPonteiro(ENGINE_MODULO_VIDEO, lista, i);
            return;
        }
    }
}

void VIDEO_liberarParticulas(_video_particulas* p) {
    engine_destruirVetorInteiro(ENGINE_MODULO_VIDEO, p->configuracoes);
    // The size is read again after each pass because destroying a particle's impression can shrink
    // the list itself.
    for (unsigned n = engine_vetorPonteiro_pegarTamanho(ENGINE_MODULO_VIDEO, p->particulas); n >= 1;
         n = engine_vetorPonteiro_pegarTamanho(ENGINE_MODULO_VIDEO, p->particulas)) {
        _video_particula* q = static_cast<_video_particula*>(
            engine_vetorPonteiro_pegarPonteiro(ENGINE_MODULO_VIDEO, p->particulas, n));
        _video_impressao* impressao = q ? VIDEO_pegarImpressao(static_cast<unsigned>(q->impressao)) : nullptr;
        // An entry whose impression is gone, or that would not leave, is dropped here so the list shrinks.
        if (impressao) VIDEO_destruirPosse(impressao);
        if (engine_vetorPonteiro_pegarTamanho(ENGINE_MODULO_VIDEO, p->particulas) == n)
            engine_vetorPonteiro_removerPonteiro(ENGINE_MODULO_VIDEO, p->particulas, n);
    }
    // With every entry gone, the list and the template reference are released.
    engine_destruirVetorPonteiro(ENGINE_MODULO_VIDEO, p->particulas);
    VIDEO_devolverModelo(p->impressao);
}

// ---------------------------------------------------------------------------------------------------
// Properties
// ---------------------------------------------------------------------------------------------------

using VIDEO_Sistemas = engine_propriedades<_video_particulas, VIDEO_pegarSistema, VIDEO_SISTEMA_INVALIDO>;

// A system cannot be its own template: it would leave its layer and could never be destroyed.
static const char* VIDEO_particulas_mudarImpressao(_video_particulas* p, unsigned h, long impressao) {
    _video_impressao* modelo =
        impressao > 0 ? VIDEO_pegarImpressao(static_cast<unsigned>(impressao)) : nullptr;
    // Zero, negative or unknown handles are refused, and so is the system's own handle.
    if (!modelo || modelo->posicao == h) return "Impressao invalida";
    // The old reference is returned before the new one is taken; choosing the same template leaves
    // its count as it was.
    VIDEO_devolverModelo(p->impressao);
    p->impressao = modelo->posicao;
    VIDEO_tomarModelo(modelo);
    return nullptr;
}

static const char* VIDEO_particulas_adicionarConfiguracao(_video_particulas* p, long config) {
    // Not checked or deduplicated: every entry is applied at each birth.
    engine_vetorInteiro_adicionarNumero(ENGINE_MODULO_VIDEO, p->configuracoes, config);
    return nullptr;
}

static const char* VIDEO_particulas_removerConfiguracao(_video_particulas* p, long config) {
    // Fails when no entry in the list equals config.
    if (!VIDEO_removerDaLista(p->configuracoes, static_cast<unsigned long>(config)))
        return "Configuracao nao encontrada no sistema de particulas";
    return nullptr;
}

static const char* VIDEO_particulas_limparConfiguracoes(_video_particulas* p, long) {
    // Entries are removed from the end until the list is empty.
    while (engine_vetorInteiro_pegarTamanho(ENGINE_MODULO_VIDEO, p->configuracoes) > 0)
        engine_vetorInteiro_removerNumero(
            ENGINE_MODULO_VIDEO, p->configuracoes,
            engine_vetorInteiro_pegarTamanho(ENGINE_MODULO_VIDEO, p->configuracoes));
    return nullptr;
}

// A finished system emits no more: its rate stays 0, and it is refused as if it were gone.
static const char* VIDEO_particulas_mudarFrequencia(_video_particulas* p, long frequencia) {
    if (p->finalizando == 'S') return VIDEO_Sistemas::invalido;
    p->frequencia = frequencia;
    return nullptr;
}

static long VIDEO_particulas_pegarNumeroParticulas(_video_particulas* p) {
    // Counts every entry of the list, including any whose impression is gone.
    return engine_vetorPonteiro_pegarTamanho(ENGINE_MODULO_VIDEO, p->particulas);
}

// Settings other than these only store their value: each birth reads them.
const char* VIDEO_registrarPropriedadesParticulas() {
    using S = _video_particulas;
    using P = VIDEO_Sistemas;
    // Each entry joins a setting's number and name to its getter and, where one is given, its
    // setter; the others read and write the field directly.
    const _engine_registroPropriedade propriedades[] = {
        P::propriedade<&S::impressao, VIDEO_particulas_mudarImpressao>(VIDEO_PARTICULAS_IMPRESSAO,
                                                                       "impressao"),
        P::propriedade<VIDEO_pegar, VIDEO_particulas_adicionarConfiguracao>(
            VIDEO_PARTICULAS_ADICIONAR_CONFIGURACAO, "adicionarConfiguracao"),
        P::propriedade<VIDEO_pegar, VIDEO_particulas_removerConfiguracao>(
            VIDEO_PARTICULAS_REMOVER_CONFIGURACAO, "removerConfiguracao"),
        P::propriedade<VIDEO_pegar, VIDEO_particulas_limparConfiguracoes>(
            VIDEO_PARTICULAS_LIMPAR_CONFIGURACOES, "limparConfiguracoes"),
        P::propriedade<&S::tipo>(VIDEO_PARTICULAS_TIPO, "tipo"),
        P::propriedade<&S::centralidade>(VIDEO_PARTICULAS_CENTRALIDADE, "centralidade"),
        P::propriedade<&S::velocidadeX>(VIDEO_PARTICULAS_VELOCIDADE_X, "velocidadeX"),
        P::propriedade<&S::velocidadeY>(VIDEO_PARTICULAS_VELOCIDADE_Y, "velocidadeY"),
        P::propriedade<&S::margemVelocidadeX>(VIDEO_PARTICULAS_MARGEM_VELOCIDADE_X, "margemVelocidadeX"),
        P::propriedade<&S::margemVelocidadeY>(VIDEO_PARTICULAS_MARGEM_VELOCIDADE_Y, "margemVelocidadeY"),
        P::propriedade<&S::estagnacao>(VIDEO_PARTICULAS_ESTAGNACAO, "estagnacao"),
        P::propriedade<&S::aceleracaoX>(VIDEO_PARTICULAS_ACELERACAO_X, "aceleracaoX"),
        P::propriedade<&S::aceleracaoY>(VIDEO_PARTICULAS_ACELERACAO_Y, "aceleracaoY"),
        P::propriedade<&S::frequencia, VIDEO_particulas_mudarFrequencia>(VIDEO_PARTICULAS_FREQUENCIA,
                                                                         "frequencia"),
        P::propriedade<&S::constancia>(VIDEO_PARTICULAS_CONSTANCIA, "constancia"),
        P::propriedade<VIDEO_particulas_pegarNumeroParticulas, VIDEO_mudar>(
            VIDEO_PARTICULAS_NUMERO_PARTICULAS, "numeroParticulas"),
    };
    // The table is registered under the impression model, so these settings are reached through an
    // impression handle that VIDEO_pegarSistema accepts only for a particle system.
    return engine_registrarTabela(ENGINE_MODULO_VIDEO, VIDEO_MODELO_IMPRESSAO, propriedades);
}
