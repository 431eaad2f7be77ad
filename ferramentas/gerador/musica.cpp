// The music: a small step sequencer over a handful of voices (plucked string, flute, band-limited pulse
// and saw, FM bell, drums), an echo, and Ogg Vorbis output through SFML.
//
// The two looping tracks are rendered on a circle: every note's tail and every echo that runs past the
// end is added back at the start, and the echo runs over the loop twice so its state wraps too. The last
// sample therefore leads into the first as smoothly as any two neighbours, and the loop has no click.
#include "gerador.h"

#include <SFML/Audio/OutputSoundFile.hpp>

#include <cstdint>

namespace gerador {

namespace {

// Sample rate in hertz, shared by every voice, the echo and the output file.
const int TAXA = 44100;
const float PI = 3.14159265f;

// Equal temperament from A4: note 69 gives 440 Hz, 57 gives 220 Hz and 81 gives 880 Hz.
float midiHz(float nota) {
    return 440.0f * std::pow(2.0f, (nota - 69) / 12.0f);
}

// e and d are the left and right channels. A circular mix wraps every index into the buffer;
// otherwise samples outside it are dropped.
struct Mix {
    std::vector<float> e, d;
    bool circular;
    Mix(size_t n, bool c) : e(n), d(n), circular(c) {}
    size_t tamanho() const { return e.size(); }
    void somar(long i, float v, float pan) {
        long n = (long)e.size();
        if (circular)
            i = ((i % n) + n) % n;
        else if (i < 0 || i >= n)
            return;
        // With pan 0 both channels get v. With pan -1 the left gets 2v and the right nothing.
        e[i] += v * (1 - pan) * 0.5f * 2;
        d[i] += v * (1 + pan) * 0.5f * 2;
    }
};

// PolyBLEP removes most of the aliasing of the naive saw and pulse.
float polyBlep(float t, float dt) {
    // t is the phase in [0, 1) and dt the phase step per sample. The correction is non-zero only
    // within one sample either side of the wrap at 0/1.
    if (t < dt) {
        t /= dt;
        return t + t - t * t - 1;
    }
    if (t > 1 - dt) {
        t = (t - 1) / dt;
        return t * t + t + t + 1;
    }
    return 0;
}

// Linear rise over `ataque` seconds, then a linear fall over `soltura` once t passes dur; zero
// attack starts at full level. For example, t = 0.03 with ataque 0.06 gives 0.5.
float envelope(float t, float dur, float ataque, float soltura) {
    float a = ataque > 0 ? limitar(t / ataque, 0, 1) : 1;
    float r = t > dur ? limitar(1 - (t - dur) / soltura, 0, 1) : 1;
    return a * r;
}

enum Voz { CORDA, FLAUTA, PULSO, SERRA, BAIXO, SINO, BUMBO, CAIXA, CHIMBAL, TAIKO, DISCO };

struct Nota {
    Voz voz;
    double inicio; // seconds
    float dur;     // seconds
    float nota;    // MIDI number
    float vol;
    float pan;
};

// Each note is rendered sample by sample from its start, mixed in, and runs past dur by a tail set
// per voice. The seed makes the noise-based voices identical on every run.
void tocar(Mix& m, const Nota& n, uint32_t semente) {
    Ruido rnd(semente);
    long i0 = (long)std::lround(n.inicio * TAXA);
    float f = midiHz(n.nota), dt = f / TAXA;
    switch (n.voz) {
    case CORDA: {
        // Karplus-Strong: a noise burst circulating through a lossy delay line.
        int p = std::max(2, (int)std::lround(TAXA / f));
        std::vector<float> linha(p);
        for (auto& v : linha)
            v = rnd();
        long total = (long)((n.dur + 1.6f) * TAXA);
        float ant = 0;
        for (long k = 0; k < total; k++) {
            float v = linha[k % p];
            // Averaging each sample with the previous one, times 0.997, filters the loop, so high
            // harmonics die first and the tone mellows as it rings.
            float novo = 0.5f * (v + ant) * 0.997f;
            ant = v;
            linha[k % p] = novo;
            float t = (float)k / TAXA;
            // After dur the string is damped by e^(-5 t) rather than cut, over its 1.6 s tail.
            float amort = t > n.dur ? std::exp(-(t - n.dur) * 5) : 1;
            m.somar(i0 + k, v * n.vol * amort, n.pan);
        }
        break;
    }
    case FLAUTA: {
        long total = (long)((n.dur + 0.25f) * TAXA);
        float fase = 0, sopro = 0;
        for (long k = 0; k < total; k++) {
            float t = (float)k / TAXA;
            // A vibrato of 0.6% at 5.2 Hz is faded in by suave between 0.15 s and 0.45 s.
            float vib = 1 + 0.006f * std::sin(2 * PI * 5.2f * t) * suave(0.15f, 0.45f, t);
            fase += dt * vib;
            // Breath noise is smoothed by a one-pole filter before it is mixed under the tone.
            sopro = sopro * 0.9f + rnd() * 0.1f;
            float v = std::sin(2 * PI * fase) + 0.18f * std::sin(4 * PI * fase) + 0.5f * sopro;
            m.somar(i0 + k, v * n.vol * envelope(t, n.dur, 0.06f, 0.2f), n.pan);
        }
        break;
    }
    case PULSO:
    case SERRA: {
        long total = (long)((n.dur + 0.12f) * TAXA);
        float fase = 0, filtro = 0;
        for (long k = 0; k < total; k++) {
            float t = (float)k / TAXA;
            fase += dt;
            // The phase is kept in [0, 1), as polyBlep and the waveform formulas require.
            fase -= std::floor(fase);
            float v;
            if (n.voz == SERRA) {
                v = 2 * fase - 1 - polyBlep(fase, dt);
            } else {
                // f2 is the phase half a cycle on, so the pulse's falling edge at 0.5 gets its own
                // correction, subtracted.
                float f2 = fase + 0.5f - std::floor(fase + 0.5f);
                v = (fase < 0.5f ? 1.0f : -1.0f) + polyBlep(fase, dt) - polyBlep(f2, dt);
            }
            // A one-pole low-pass with coefficient 0.35 softens both waveforms.
            filtro += (v - filtro) * 0.35f;
            m.somar(i0 + k, filtro * n.vol * envelope(t, n.dur, 0.004f, 0.1f), n.pan);
        }
        break;
    }
    case BAIXO: {
        long total = (long)((n.dur + 0.06f) * TAXA);
        float fase = 0;
        for (long k = 0; k < total; k++) {
            float t = (float)k / TAXA;
            fase += dt;
            float v =
                std::sin(2 * PI * fase) + 0.25f * std::sin(4 * PI * fase) + 0.1f * std::sin(6 * PI * fase);
            m.somar(i0 + k, v * n.vol * envelope(t, n.dur, 0.005f, 0.05f), n.pan);
        }
        break;
    }
    case SINO: {
        // FM bell: a modulator at 3.5 times the pitch, its depth dying away faster than the tone.
        long total = (long)((n.dur + 1.2f) * TAXA);
        for (long k = 0; k < total; k++) {
            float t = (float)k / TAXA;
            // The modulation index decays as e^(-6 t), faster than the e^(-2.6 t) amplitude, so
            // the bright attack settles into a purer tone. The 3 ms ramp avoids a click at onset.
            float indice = 2.2f * std::exp(-t * 6);
            float v = std::sin(2 * PI * f * t + indice * std::sin(2 * PI * 3.5f * f * t));
            m.somar(i0 + k, v * n.vol * std::exp(-t * 2.6f) * limitar(t / 0.003f, 0, 1), n.pan);
        }
        break;
    }
    case DISCO: {
        // The saucer's voice: a wobbling sine that slides into its note.
        long total = (long)((n.dur + 0.15f) * TAXA);
        float fase = 0;
        for (long k = 0; k < total; k++) {
            float t = (float)k / TAXA;
            // The pitch starts 6% flat and rises to the note with a time constant of 0.04 s, under
            // a 1.8% vibrato at 6.5 Hz.
            float desliza = 1 - 0.06f * std::exp(-t * 25);
            float vib = 1 + 0.018f * std::sin(2 * PI * 6.5f * t);
            fase += dt * desliza * vib;
            float v = std::sin(2 * PI * fase) + 0.3f * std::sin(2 * PI * 2 * fase);
            m.somar(i0 + k, v * n.vol * envelope(t, n.dur, 0.02f, 0.12f), n.pan);
        }
        break;
    }
    case BUMBO: {
        long total = (long)(0.35f * TAXA);
        float fase = 0;
        for (long k = 0; k < total; k++) {
            float t = (float)k / TAXA;
            // Pitch sweeps from 155 Hz at the hit towards 45 Hz. Length is fixed at 0.35 s
            // whatever dur is, and pan is forced to the centre.
            fase += (45 + 110 * std::exp(-t * 30)) / TAXA;
            m.somar(i0 + k, std::sin(2 * PI * fase) * n.vol * std::exp(-t * 9), 0);
        }
        break;
    }
    case CAIXA: {
        long total = (long)(0.22f * TAXA);
        float ant = 0;
        for (long k = 0; k < total; k++) {
            float t = (float)k / TAXA;
            // Differencing successive noise samples tilts it towards high frequencies. A decaying
            // 190 Hz tone then gives the snare a body.
            float r = rnd(), v = r - ant;
            ant = r;
            v = 0.6f * v + 0.5f * std::sin(2 * PI * 190 * t) * std::exp(-t * 30);
            m.somar(i0 + k, v * n.vol * std::exp(-t * 18), n.pan);
        }
        break;
    }
    case CHIMBAL: {
        long total = (long)((n.dur + 0.05f) * TAXA);
        float ant = 0;
        for (long k = 0; k < total; k++) {
            float t = (float)k / TAXA;
            float r = rnd(), v = r - ant;
            ant = r;
            // Decay scales with dur: 0.09 s gives e^(-44 t), 0.03 s gives e^(-133 t). The 0.01
            // floor keeps a zero dur from dividing by zero.
            m.somar(i0 + k, v * n.vol * std::exp(-t / std::max(0.01f, n.dur) * 4), n.pan);
        }
        break;
    }
    case TAIKO: {
        long total = (long)(1.0f * TAXA);
        float fase = 0, baixa = 0;
        for (long k = 0; k < total; k++) {
            float t = (float)k / TAXA;
            // Pitch falls from 112 Hz to 62 Hz. Slowly smoothed noise adds a short thump at the
            // hit.
            fase += (62 + 50 * std::exp(-t * 18)) / TAXA;
            baixa += (rnd() - baixa) * 0.05f;
            float v = std::sin(2 * PI * fase) * std::exp(-t * 4.5f) + 2.5f * baixa * std::exp(-t * 30);
            m.somar(i0 + k, v * n.vol, n.pan);
        }
        break;
    }
    }
}

// A ping-pong echo; on a loop it runs over the buffer twice so the repeats wrap around.
void eco(Mix& m, float segundos, float retorno, float mistura) {
    // Each delay line feeds the other channel's line, so repeats alternate sides. The dry signal
    // is copied first so the loop can overwrite m while still reading the original. The delay must
    // be at least one sample (0.3 s is 13230).
    size_t atraso = (size_t)(segundos * TAXA), n = m.tamanho();
    std::vector<float> le(atraso), ld(atraso);
    size_t pos = 0;
    int voltas = m.circular ? 2 : 1;
    std::vector<float> se(m.e), sd(m.d);
    for (int volta = 0; volta < voltas; volta++)
        for (size_t i = 0; i < n; i++) {
            float oe = le[pos], od = ld[pos];
            le[pos] = se[i] + od * retorno;
            ld[pos] = sd[i] + oe * retorno;
            pos = (pos + 1) % atraso;
            // On a loop the first pass only fills the delay lines with the end of the track. The
            // second pass then writes repeats that carry over from the end into the start.
            if (volta == voltas - 1) {
                m.e[i] = se[i] + oe * mistura;
                m.d[i] = sd[i] + od * mistura;
            }
        }
}

// Normalises the louder channel's peak to 0.85 of full scale; the 1e-6 floor avoids dividing by
// zero on silence. Samples are interleaved left, right as 16-bit stereo at TAXA, with SFML
// choosing the format from the file's extension.
bool gravar(Mix& m, const std::string& caminho) {
    float pico = 1e-6f;
    for (size_t i = 0; i < m.tamanho(); i++)
        pico = std::max(pico, std::max(std::fabs(m.e[i]), std::fabs(m.d[i])));
    float ganho = 0.85f / pico;
    std::vector<int16_t> amostras(m.tamanho() * 2);
    for (size_t i = 0; i < m.tamanho(); i++) {
        amostras[i * 2] = (int16_t)std::lround(limitar(m.e[i] * ganho, -1, 1) * 32767);
        amostras[i * 2 + 1] = (int16_t)std::lround(limitar(m.d[i] * ganho, -1, 1) * 32767);
    }
    sf::OutputSoundFile saida;
    if (!saida.openFromFile(caminho, TAXA, 2)) return false;
    saida.write(amostras.data(), amostras.size());
    return true;
}

// Seeds count up from 1 in list order, so reordering or inserting notes changes the noise of the
// later ones.
void renderizar(Mix& m, const std::vector<Nota>& notas) {
    uint32_t semente = 1;
    for (const Nota& n : notas)
        tocar(m, n, semente++);
}

} // namespace

// About 13 s on a pentatonic scale: a chime from 0 to 2 s, then koto, flute and taiko until it rings
// out by 12 s (the game plays 2 s to 12 s of it).
bool gravarJingle(const std::string& caminho) {
    // Not circular: tails past 13 s are dropped rather than wrapped.
    Mix m((size_t)(13.0 * TAXA), false);
    std::vector<Nota> n;
    // Six bells 0.22 s apart, panned from -0.5 to 0.5.
    const float chime[] = {74, 76, 79, 81, 83, 86};
    for (int i = 0; i < 6; i++)
        n.push_back({SINO, 0.15 + i * 0.22, 0.3f, chime[i], 0.12f, -0.5f + i * 0.2f});
    struct M {
        double t;
        float d, nota;
    };
    const M melodia[] = {{2.0, 0.55f, 69}, {2.6, 0.28f, 71}, {2.9, 0.85f, 74},  {3.8, 0.28f, 71},
                         {4.1, 0.28f, 69}, {4.4, 0.55f, 67}, {5.0, 0.55f, 64},  {5.6, 1.1f, 62},
                         {7.0, 0.55f, 74}, {7.6, 0.55f, 76}, {8.2, 0.28f, 74},  {8.5, 0.28f, 71},
                         {8.8, 0.85f, 69}, {9.7, 0.28f, 67}, {10.0, 0.28f, 69}, {10.3, 1.3f, 74}};
    for (const M& x : melodia)
        n.push_back({FLAUTA, x.t, x.d, x.nota, 0.32f, 0.1f});
    const float acordes[4][4] = {{50, 57, 62, 64}, {55, 62, 67, 69}, {52, 59, 64, 67}, {50, 57, 62, 69}};
    // There are 29 koto notes every 0.3 s from 2.0 s. The chord changes every eight notes, and the
    // last four of each eight go an octave up. For example, i = 13 uses chord 1, tone 62 + 12 =
    // 74, at 5.9 s.
    for (int i = 0; i < 29; i++) {
        double t = 2.0 + i * 0.3;
        const float* a = acordes[(i / 8) % 4];
        n.push_back({CORDA, t, 0.25f, a[i % 4] + (i % 8 >= 4 ? 12.0f : 0.0f), 0.34f, -0.3f});
    }
    // A strum whose onsets lag 0.012 s per semitone above 50, so 74 starts at 11.288 s.
    for (float nota : {50.0f, 57.0f, 62.0f, 66.0f, 69.0f, 74.0f})
        n.push_back({CORDA, 11.0 + (nota - 50) * 0.012, 0.6f, nota, 0.3f, -0.2f});
    for (double t : {2.0, 4.4, 5.6, 5.9, 7.0, 8.8, 10.3, 11.0})
        n.push_back({TAIKO, t, 0.3f, 40, t >= 11 ? 0.9f : 0.6f, 0});
    renderizar(m, n);
    eco(m, 0.3f, 0.35f, 0.3f);
    return gravar(m, caminho);
}

// The level's music: 16 bars at 140 beats a minute in A minor, looping (about 27.4 s).
bool gravarMusicaDaFase(const std::string& caminho) {
    // 60 / 140 / 4 = 0.10714 s, exactly 4725 samples. The buffer uses that integer, so the loop is
    // 16 * 16 * 4725 = 1,209,600 samples.
    const double s16 = 60.0 / 140 / 4; // one sixteenth, 4725 samples
    const int compassos = 16;
    Mix m((size_t)(compassos * 16 * 4725), true);
    std::vector<Nota> n;
    const float raiz[4] = {45, 41, 48, 43};                                              // A F C G
    const float acorde[4][3] = {{57, 60, 64}, {53, 57, 60}, {55, 60, 64}, {55, 59, 62}}; // triads
    for (int c = 0; c < compassos; c++) {
        int h = c % 4;
        double b = c * 16 * s16;
        // Drums: a fill closes every eighth bar.
        for (int k = 0; k < 16; k++) {
            double t = b + k * s16;
            // The fill covers the last four sixteenths of bars 8 and 16 (c = 7 and 15). There the
            // snare replaces the backbeat and rises from 0.25 to 0.46.
            bool fill = (c % 8 == 7) && k >= 12;
            // The kick falls on beats 1 and 3, with an extra hit on the eleventh sixteenth of odd
            // bars.
            if (k == 0 || k == 8 || (k == 10 && c % 2)) n.push_back({BUMBO, t, 0.2f, 0, 0.9f, 0});
            if (!fill && (k == 4 || k == 12)) n.push_back({CAIXA, t, 0.1f, 0, 0.5f, 0.1f});
            if (fill) n.push_back({CAIXA, t, 0.1f, 0, 0.25f + 0.07f * (k - 12), 0.1f});
            // Hats play on every eighth; the off-beat ones ring longer (0.09 s against 0.03 s).
            if (k % 2 == 0) n.push_back({CHIMBAL, t, k % 4 == 2 ? 0.09f : 0.03f, 0, 0.16f, -0.3f});
        }
        // Bass bouncing between the root and its octave.
        for (int k = 0; k < 16; k += 2)
            n.push_back(
                {BAIXO, b + k * s16, (float)s16 * 1.6f, raiz[h] + ((k / 2) % 2 ? 12.0f : 0.0f), 0.5f, 0});
        // Arpeggio over two octaves.
        for (int k = 0; k < 16; k++) {
            // k % 3 walks the triad and (k / 3) % 2 switches octave every three steps. For
            // example, k = 4 takes the second tone plus 12. The first two bars play at a lower
            // volume.
            float nota = acorde[h][k % 3] + 12.0f * ((k / 3) % 2);
            n.push_back({PULSO, b + k * s16, (float)s16 * 0.7f, nota, c < 2 ? 0.05f : 0.09f, 0.4f});
        }
        // Pad under everything.
        for (int v = 0; v < 3; v++)
            n.push_back({SERRA, b, (float)(16 * s16), acorde[h][v] - 12, 0.05f, -0.4f + 0.4f * v});
    }
    // The saucer's tune in bars 5-8 and 13-16; bells in 9-12.
    struct F {
        int passo;
        int dur;
        float nota;
    };
    const F frase[] = {{0, 6, 76},  {6, 2, 74},  {8, 4, 72},  {12, 4, 71}, {16, 6, 72},
                       {22, 2, 71}, {24, 8, 69}, {32, 6, 72}, {38, 2, 74}, {40, 4, 76},
                       {44, 4, 79}, {48, 6, 78}, {54, 2, 76}, {56, 4, 74}, {60, 4, 71}};
    // The phrase spans 64 sixteenths, four bars, so start bars 4 and 12 fill bars 5-8 and 13-16.
    // Each note sounds for 90% of its length.
    for (int vez : {4, 12})
        for (const F& f : frase)
            n.push_back(
                {DISCO, (vez * 16 + f.passo) * s16, (float)(f.dur * s16 * 0.9), f.nota, 0.22f, 0.15f});
    for (int c = 8; c < 12; c++)
        for (int k = 0; k < 16; k += 6)
            n.push_back({SINO, (c * 16 + k) * s16, 0.2f, acorde[c % 4][(k / 6) % 3] + 24, 0.1f, -0.2f});
    renderizar(m, n);
    // An echo of three sixteenths, a dotted eighth, keeps the repeats on the groove.
    eco(m, (float)(s16 * 3), 0.3f, 0.22f);
    return gravar(m, caminho);
}

// The closing music: 8 bars at 90 beats a minute in F major, music box over a soft pad, looping (21.3 s).
bool gravarMusicaDoFim(const std::string& caminho) {
    // 60 / 90 / 4 = 0.1667 s. The loop is 8 * 16 * 7350 = 940,800 samples.
    const double s16 = 60.0 / 90 / 4; // 7350 samples
    const int compassos = 8;
    Mix m((size_t)(compassos * 16 * 7350), true);
    std::vector<Nota> n;
    const float raiz[4] = {41, 45, 46, 48}; // F Am Bb C
    const float acorde[4][3] = {{65, 69, 72}, {64, 69, 72}, {65, 70, 74}, {64, 67, 72}};
    for (int c = 0; c < compassos; c++) {
        int h = c % 4;
        double b = c * 16 * s16;
        n.push_back({BAIXO, b, (float)(7 * s16), raiz[h], 0.35f, 0});
        // The second bass note is the fifth, seven semitones above the root, on beat 3.
        n.push_back({BAIXO, b + 8 * s16, (float)(7 * s16), raiz[h] + 7, 0.28f, 0});
        for (int v = 0; v < 3; v++)
            n.push_back({SERRA, b, (float)(16 * s16), acorde[h][v] - 12, 0.035f, -0.5f + 0.5f * v});
        // Koto eighths cycle through the triad, an octave lower in the first half of each bar.
        for (int k = 0; k < 16; k += 2)
            n.push_back(
                {CORDA, b + k * s16, (float)s16, acorde[h][(k / 2) % 3] - (k >= 8 ? 0 : 12), 0.16f, -0.35f});
        // A soft hat sounds on the fifteenth sixteenth of every odd bar.
        if (c % 2 == 1) n.push_back({CHIMBAL, b + 14 * s16, 0.05f, 0, 0.05f, 0.3f});
    }
    struct F {
        int passo;
        int dur;
        float nota;
    };
    const F melodia[] = {{0, 4, 77},   {4, 4, 76},   {8, 6, 72},   {14, 2, 74}, {16, 4, 76},  {20, 4, 72},
                         {24, 8, 69},  {32, 4, 74},  {36, 4, 77},  {40, 6, 81}, {46, 2, 79},  {48, 4, 79},
                         {52, 4, 76},  {56, 8, 72},  {64, 4, 77},  {68, 4, 79}, {72, 6, 81},  {78, 2, 84},
                         {80, 4, 81},  {84, 4, 77},  {88, 8, 76},  {96, 4, 74}, {100, 4, 77}, {104, 6, 81},
                         {110, 2, 79}, {112, 4, 76}, {116, 4, 74}, {120, 8, 77}};
    // The melody spans 128 sixteenths, the whole eight bars, on the bell voice.
    for (const F& f : melodia)
        n.push_back({SINO, f.passo * s16, (float)(f.dur * s16), f.nota, 0.3f, 0.2f});
    renderizar(m, n);
    eco(m, (float)(s16 * 3), 0.35f, 0.3f);
    return gravar(m, caminho);
}

} // namespace gerador
