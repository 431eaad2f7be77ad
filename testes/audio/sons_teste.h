// What the audio tests share: short test sounds packed into a resource archive by the project's own
// archive tool, OpenAL Soft writing everything it plays to a WAV file, and a reading of that file as the
// run of steady tones a listener would hear (where each starts and stops, at what pitch and how loud).
#pragma once

#include <string>
#include <vector>

// The sounds of the test archive, by name:
//   "contagem.wav"  16000 Hz mono, 14 s: second k (from 0) holds a tone of tom(k) Hz
//   "estereo.wav"   22050 Hz stereo, 1.5 s of a TOM_ESTEREO tone in both channels
//   "tom48k.ogg"    48000 Hz mono Ogg Vorbis, 1 s of a TOM_OGG tone
//   "quebrado.ogg"  an Ogg signature followed by bytes that are no Vorbis stream
//   "texto.wav"     plain text
//   "cortado.wav"   a WAV header announcing one second of samples, and 100 bytes of them
double tom(int segundo);
const double TOM_ESTEREO = 2600;
const double TOM_OGG = 3100;
const double AMPLITUDE_TESTE = 0.37; // of full scale, every tone of the test sounds

// Packs the test archive once per build and makes its folder the working directory, so that the
// platform module opens it as "recursos.dad". Returns false (with the reason) when it could not.
bool prepararArquivoDeSons(std::string* erro);

// Points OpenAL Soft at a WAV file of this test program's own (its configuration is read once per
// process, before the first device opens). Every device opened afterwards writes what it plays there,
// in real time, 44100 Hz stereo 16-bit, replacing what an earlier device wrote.
void capturarSom();
// The file capturarSom named.
std::string arquivoDeCaptura();

// A capture, read once its device has closed (the file is complete only then).
struct Captura {
    unsigned taxa = 0;
    std::vector<float> esquerda, direita; // -1..1
    double duracaoMs() const { return taxa ? 1000.0 * esquerda.size() / taxa : 0; }
    // Root mean square of a channel (0 left, 1 right, -1 both averaged) between two times.
    double rms(double deMs, double ateMs, int canal = -1) const;
};
Captura lerCaptura();

// A steady tone heard in the capture.
struct Trecho {
    double inicioMs, fimMs; // in the capture, from the device's opening
    double hz;
    double rms;
    double duracaoMs() const { return fimMs - inicioMs; }
};
// The tones of the capture in order, found in 10 ms windows: a window louder than `limiar` whose pitch
// stays within 4 % of its neighbours' belongs to their tone; silence or a change of pitch ends a tone.
// Windows straddling a change (under 30 ms of odd pitch) are left out.
std::vector<Trecho> trechos(const Captura& captura, double limiar = 0.02);
// "300 Hz 1000 ms at 1520, ..." for failure messages.
std::string descrever(const std::vector<Trecho>& t);

// What a tone should be: its pitch and length (ms).
struct Esperado {
    double hz;
    double ms;
};
// With AUDIO_MOSTRAR set in the environment, every list of tones checked is printed.
// Whether the tones heard begin with (or, with `exato`, are exactly) the expected ones: the same pitches
// within 3 %, the same lengths within `toleranciaMs`. Consecutive tones of one stream follow each other
// without a gap; `lacunaMs` is the longest silence allowed between them.
bool conferir(const std::vector<Trecho>& ouvidos, const std::vector<Esperado>& esperados, bool exato,
              double toleranciaMs, double lacunaMs, std::string* porque);
