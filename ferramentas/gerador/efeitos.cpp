// The sound effects: short mono sounds (mono so that the sound library can place them, the wind at its
// fan), each built from a few sweeps, thuds and filtered noise, and written as Ogg Vorbis through SFML.
//
// Every effect is normalised to a peak well under the music's, and both its ends are faded so that
// starting or cutting it never clicks. The wind loops: it is filtered on a circle, as the music is
// rendered, so its last sample leads into its first.
#include "gerador.h"

#include <SFML/Audio/OutputSoundFile.hpp>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

namespace gerador {

namespace {

const int TAXA = 44100;
const float PI = 3.14159265f;
// Peaks, of full scale: the music peaks at 0.85.
const float PICO_EFEITO = 0.5f;
const float PICO_VENTO = 0.3f;

using Som = std::vector<float>;

Som criar(float segundos) {
    return Som((size_t)(segundos * TAXA));
}

// A state-variable filter; `passaBanda` picks the band output, otherwise the low-pass one.
struct Filtro {
    float baixa = 0, banda = 0;
    float operator()(float x, float hz, float q, bool passaBanda) {
        float f = 2 * std::sin(PI * limitar(hz, 20, TAXA / 6.0f) / TAXA);
        baixa += f * banda;
        float alta = x - baixa - banda / q;
        banda += f * alta;
        return passaBanda ? banda : baixa;
    }
};

// A sine whose pitch moves from `de` to `para` Hz (exponentially, as the ear hears a glide) over
// `duracao` s, starting at `inicio` s, under an attack and an exponential decay.
void deslizar(Som& s, float inicio, float duracao, float de, float para, float vol, float decaimento,
              float brilho) {
    long i0 = (long)(inicio * TAXA), n = (long)(duracao * TAXA);
    float fase = 0;
    for (long k = 0; k < n && i0 + k < (long)s.size(); k++) {
        float t = (float)k / TAXA, u = t / duracao;
        fase += de * std::pow(para / de, u) / TAXA;
        float v = std::sin(2 * PI * fase) + brilho * std::sin(4 * PI * fase) +
                  0.5f * brilho * std::sin(6 * PI * fase);
        float env =
            limitar(t / 0.004f, 0, 1) * std::exp(-t * decaimento) * limitar((duracao - t) / 0.03f, 0, 1);
        s[i0 + k] += v * vol * env;
    }
}

// A thud: a sine dropping in pitch and a low-passed noise burst, both dying quickly.
void baque(Som& s, float inicio, float hz, float vol, float decaimento, uint32_t semente) {
    Ruido rnd(semente);
    Filtro lp;
    long i0 = (long)(inicio * TAXA), n = (long)(0.35f * TAXA);
    float fase = 0;
    for (long k = 0; k < n && i0 + k < (long)s.size(); k++) {
        float t = (float)k / TAXA;
        fase += hz * (1 + std::exp(-t * 35)) / TAXA;
        float corpo = std::sin(2 * PI * fase) * std::exp(-t * decaimento);
        float poeira = lp(rnd(), 900, 0.7f, false) * std::exp(-t * decaimento * 2.5f);
        s[i0 + k] += vol * limitar(t / 0.002f, 0, 1) * (corpo + 1.6f * poeira);
    }
}

// A wooden creak: a narrow band of a jittering sawtooth whose pitch runs from `de` to `para`.
void rangido(Som& s, float inicio, float duracao, float de, float para, float vol, uint32_t semente) {
    Ruido rnd(semente);
    Filtro bp;
    long i0 = (long)(inicio * TAXA), n = (long)(duracao * TAXA);
    float fase = 0, tremor = 0;
    for (long k = 0; k < n && i0 + k < (long)s.size(); k++) {
        float t = (float)k / TAXA, u = t / duracao;
        tremor = tremor * 0.999f + rnd() * 0.001f * 40;
        fase += (de + (para - de) * u) * (1 + 0.08f * tremor) / TAXA;
        fase -= std::floor(fase);
        float serra = 2 * fase - 1;
        float env = limitar(t / 0.04f, 0, 1) * (1 - 0.5f * u) * (0.75f + 0.25f * std::sin(2 * PI * 9 * t));
        s[i0 + k] += vol * env * bp(serra, 1400, 3, true);
    }
}

// Scaled to `pico` and written as 16-bit mono.
bool escrever(const Som& s, const std::string& caminho, float pico) {
    float maior = 1e-6f;
    for (float v : s)
        maior = std::max(maior, std::fabs(v));
    std::vector<int16_t> amostras(s.size());
    for (size_t i = 0; i < s.size(); i++)
        amostras[i] = (int16_t)std::lround(limitar(s[i] * pico / maior, -1, 1) * 32767);
    sf::OutputSoundFile saida;
    if (!saida.openFromFile(caminho, TAXA, 1)) return false;
    saida.write(amostras.data(), amostras.size());
    return true;
}

// Both ends faded (a few ms in, `saida` s out) before writing.
bool gravar(Som& s, const std::string& caminho, float pico, float saida) {
    long n = (long)s.size(), entrada = (long)(0.003f * TAXA), fim = (long)(saida * TAXA);
    for (long i = 0; i < n; i++) {
        float a = i < entrada ? (float)i / entrada : 1;
        float b = n - 1 - i < fim ? (float)(n - 1 - i) / fim : 1;
        s[i] *= a * b;
    }
    return escrever(s, caminho, pico);
}

} // namespace

// A quick upward whoop with a puff of air under it (0.25 s).
bool gravarEfeitoPulo(const std::string& caminho) {
    Som s = criar(0.25f);
    deslizar(s, 0, 0.24f, 280, 820, 0.8f, 9, 0.35f);
    Ruido rnd(11);
    Filtro bp;
    for (long k = 0; k < (long)(0.12f * TAXA); k++) {
        float t = (float)k / TAXA;
        s[k] += 0.5f * bp(rnd(), 2500 - 12000 * t, 1.2f, true) * std::exp(-t * 30);
    }
    return gravar(s, caminho, PICO_EFEITO, 0.03f);
}

// A soft thud on the ground with a little scuff of grit (0.3 s). One sample: the game plays it louder
// for a harder landing.
bool gravarEfeitoAterrissagem(const std::string& caminho) {
    Som s = criar(0.3f);
    baque(s, 0, 70, 1.0f, 11, 21);
    Ruido rnd(22);
    Filtro bp;
    for (long k = 0; k < (long)(0.2f * TAXA); k++) {
        float t = (float)k / TAXA;
        s[k] += 0.25f * bp(rnd(), 3200, 2, true) * std::exp(-t * 28) * limitar((t - 0.01f) / 0.01f, 0, 1);
    }
    return gravar(s, caminho, PICO_EFEITO, 0.04f);
}

// The spring's boing: a wobbling tone climbing as the board lets go, over a short thump (0.6 s).
bool gravarEfeitoTrampolim(const std::string& caminho) {
    Som s = criar(0.6f);
    long n = (long)s.size();
    float fase = 0;
    for (long k = 0; k < n; k++) {
        float t = (float)k / TAXA;
        float hz =
            (170 + 420 * (1 - std::exp(-t * 7))) * (1 + 0.12f * std::sin(2 * PI * 17 * t) * std::exp(-t * 5));
        fase += hz / TAXA;
        float v = std::sin(2 * PI * fase) + 0.3f * std::sin(4 * PI * fase);
        s[k] += 0.7f * v * limitar(t / 0.005f, 0, 1) * std::exp(-t * 5.5f);
    }
    baque(s, 0, 90, 0.3f, 25, 31);
    return gravar(s, caminho, PICO_EFEITO, 0.06f);
}

// The halves swing down: a creak falling in pitch for the half second of the swing, then the clunk of
// the halves hanging (0.75 s).
bool gravarEfeitoPonteAbrindo(const std::string& caminho) {
    Som s = criar(0.75f);
    rangido(s, 0, 0.5f, 190, 120, 1.0f, 41);
    baque(s, 0.48f, 85, 0.55f, 18, 42);
    return gravar(s, caminho, PICO_EFEITO, 0.06f);
}

// The halves swing back up: a creak rising in pitch, then the firmer knock of the halves meeting (0.7 s).
bool gravarEfeitoPonteFechando(const std::string& caminho) {
    Som s = criar(0.7f);
    rangido(s, 0, 0.5f, 120, 200, 1.0f, 51);
    baque(s, 0.48f, 120, 0.8f, 22, 52);
    deslizar(s, 0.48f, 0.12f, 900, 700, 0.12f, 30, 0);
    return gravar(s, caminho, PICO_EFEITO, 0.05f);
}

// A fan's wind, 4 s looping: noise through a band-pass whose centre and loudness sway in gusts that fit
// the loop a whole number of times, filtered twice round the circle so the filter's state wraps too.
bool gravarEfeitoVento(const std::string& caminho) {
    const float SEGUNDOS = 4;
    Som s = criar(SEGUNDOS);
    long n = (long)s.size();
    Ruido rnd(61);
    Som ruido(n);
    for (float& v : ruido)
        v = rnd();
    Filtro bp, lp;
    for (int volta = 0; volta < 2; volta++)
        for (long k = 0; k < n; k++) {
            float u = (float)k / n;
            float rajada = 0.5f + 0.3f * std::sin(2 * PI * 2 * u) + 0.2f * std::sin(2 * PI * 5 * u + 1);
            float centro = 500 + 450 * rajada;
            float v = bp(ruido[k], centro, 1.5f, true) + 0.4f * lp(ruido[k], 300, 0.7f, false);
            if (volta == 1) s[k] = v * (0.6f + 0.4f * rajada);
        }
    return escrever(s, caminho, PICO_VENTO); // never faded: a loop has no ends
}

// Shrinking and growing last about as long as the size change (0.88 s): a glide with a fainter one a
// fifth above it, down when shrinking, up when growing.
bool gravarEfeitoEncolher(const std::string& caminho) {
    Som s = criar(0.85f);
    deslizar(s, 0, 0.8f, 880, 260, 0.6f, 1.5f, 0.25f);
    deslizar(s, 0.02f, 0.8f, 1320, 390, 0.15f, 2.5f, 0);
    return gravar(s, caminho, PICO_EFEITO, 0.12f);
}

bool gravarEfeitoCrescer(const std::string& caminho) {
    Som s = criar(0.85f);
    deslizar(s, 0, 0.8f, 260, 880, 0.6f, 1.5f, 0.25f);
    deslizar(s, 0.02f, 0.8f, 390, 1320, 0.15f, 2.5f, 0);
    return gravar(s, caminho, PICO_EFEITO, 0.12f);
}

} // namespace gerador
