/*
 * Writes the test sounds and packs them into an archive with the external packer. It points OpenAL
 * Soft at a wave-file device and reads that capture back. The capture is then cut into steady
 * tones and checked against the expected ones. The file-level path `captura` is shared:
 * capturarSom sets it, and lerCaptura, arquivoDeCaptura and apagarCaptura read it. capturarSom
 * must run before the audio module opens its device.
 */
#include "sons_teste.h"

#include <SFML/Audio/OutputSoundFile.hpp>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <sys/stat.h>
#include <unistd.h>

// Each second of the counting sound gets its own pitch, 150 Hz apart: second 0 is 300 Hz and
// second 13 is 2250 Hz. This keeps neighbours far outside the 4% and 3% pitch tolerances used
// below, so the pitch heard tells which second played.
double tom(int segundo) {
    return 300.0 + 150.0 * segundo;
}

namespace {

const double PI = 3.14159265358979;

// A sine of `hz` for `segundos` appended to `amostras` (interleaved over `canais`), its phase carried on
// from the previous call so the tone changes pitch without a click.
void somarTom(std::vector<sf::Int16>& amostras, unsigned taxa, unsigned canais, double hz, double segundos,
              double& fase) {
    // The frame count is truncated: 1.5 s at 22050 Hz gives 33075 frames.
    size_t quadros = static_cast<size_t>(segundos * taxa);
    for (size_t i = 0; i < quadros; i++) {
        auto valor = static_cast<sf::Int16>(std::lround(AMPLITUDE_TESTE * 32767 * std::sin(fase)));
        for (unsigned c = 0; c < canais; c++)
            amostras.push_back(valor);
        // The phase step per frame is 2π·hz/taxa; a 300 Hz tone at 16000 Hz advances by 0.0375π.
        fase += 2 * PI * hz / taxa;
    }
}

bool escreverSom(const std::string& caminho, unsigned taxa, unsigned canais,
                 const std::vector<sf::Int16>& amostras) {
    sf::OutputSoundFile arquivo;
    // The output format follows the file's extension, so the same call writes WAV or Ogg.
    if (!arquivo.openFromFile(caminho, taxa, canais)) return false;
    arquivo.write(amostras.data(), amostras.size());
    return true;
}

// RIFF stores numbers little-endian, lowest byte first.
void escreverU32(std::ofstream& f, uint32_t v) {
    for (int i = 0; i < 4; i++)
        f.put(static_cast<char>((v >> (8 * i)) & 0xff));
}

void escreverU16(std::ofstream& f, uint16_t v) {
    f.put(static_cast<char>(v & 0xff));
    f.put(static_cast<char>(v >> 8));
}

bool escreverFontes(const std::string& pasta) {
    std::vector<sf::Int16> contagem;
    double fase = 0;
    // The same phase runs through all 14 tones, so contagem.wav is 14 seconds of pitch steps with
    // no break.
    for (int s = 0; s < 14; s++)
        somarTom(contagem, 16000, 1, tom(s), 1.0, fase);
    if (!escreverSom(pasta + "/contagem.wav", 16000, 1, contagem)) return false;

    std::vector<sf::Int16> estereo;
    fase = 0;
    somarTom(estereo, 22050, 2, TOM_ESTEREO, 1.5, fase);
    if (!escreverSom(pasta + "/estereo.wav", 22050, 2, estereo)) return false;

    std::vector<sf::Int16> ogg;
    fase = 0;
    somarTom(ogg, 48000, 1, TOM_OGG, 1.0, fase);
    if (!escreverSom(pasta + "/tom48k.ogg", 48000, 1, ogg)) return false;

    // One file starts like an Ogg stream but holds no Vorbis data, and another is plain text with
    // a .wav name.
    std::ofstream(pasta + "/quebrado.ogg", std::ios::binary)
        << "OggS" << std::string(3000, '\x5a') << "nada de vorbis aqui";
    std::ofstream(pasta + "/texto.wav") << "isto e texto, nao som\n";

    // A header that promises one second and 100 bytes of samples behind it.
    std::ofstream cortado(pasta + "/cortado.wav", std::ios::binary);
    cortado << "RIFF";
    // The RIFF size counts everything after its own field: "WAVE" (4 bytes), the fmt chunk (8 +
    // 16) and the data header (8) make 36, plus the 32000 promised bytes.
    escreverU32(cortado, 36 + 32000);
    cortado << "WAVEfmt ";
    escreverU32(cortado, 16);
    escreverU16(cortado, 1);         // PCM
    escreverU16(cortado, 1);         // mono
    escreverU32(cortado, 16000);     // frames per second
    escreverU32(cortado, 16000 * 2); // bytes per second
    escreverU16(cortado, 2);         // bytes per frame
    escreverU16(cortado, 16);        // bits per sample
    cortado << "data";
    // 32000 bytes is 16000 mono 16-bit frames, one second, but only 100 bytes follow.
    escreverU32(cortado, 32000);
    cortado << std::string(100, '\x10');
    return static_cast<bool>(cortado);
}

std::string captura;

// Registered with atexit; removes the capture and its configuration file, if a capture was set up.
void apagarCaptura() {
    if (captura.empty()) return;
    remove(captura.c_str());
    remove((captura + ".conf").c_str());
}

} // namespace

// Packing takes seconds, so the archive is made once per build in a folder of the build directory;
// programs running side by side each pack into a folder of their own and the first to finish moves it
// into place.
bool prepararArquivoDeSons(std::string* erro) {
    static bool pronto = false;
    static std::string pastaFinal;
    // After the first success, only the working folder is changed back to the archive's.
    if (pronto) return chdir(pastaFinal.c_str()) == 0;
    char atual[4096];
    if (!getcwd(atual, sizeof atual)) {
        *erro = "sem pasta de trabalho";
        return false;
    }
    std::string destino = std::string(atual) + "/audio-recursos";
    // Packing happens only when the shared folder has no archive yet.
    if (access((destino + "/recursos.dad").c_str(), F_OK) != 0) {
        // The process id keeps concurrent programs from writing into the same folder.
        std::string pasta = destino + "-" + std::to_string(getpid());
        std::string fontes = pasta + "/fontes";
        mkdir(pasta.c_str(), 0755);
        mkdir(fontes.c_str(), 0755);
        if (!escreverFontes(fontes)) {
            *erro = "nao foi possivel escrever os sons de teste em " + fontes;
            return false;
        }
        std::string comando =
            "\"" MOSSROVER2_DAD "\" empacotar \"" + fontes + "\" \"" + pasta + "/recursos.dad\" >/dev/null";
        if (system(comando.c_str()) != 0) {
            *erro = "falhou: " + comando;
            return false;
        }
        // Renaming onto a folder that another program has already filled fails. In that case this
        // copy is deleted and the other one is used.
        if (rename(pasta.c_str(), destino.c_str()) != 0) system(("rm -rf \"" + pasta + "\"").c_str());
    }
    // From here on, relative paths resolve inside the archive's folder.
    if (chdir(destino.c_str()) != 0) {
        *erro = "sem acesso a " + destino;
        return false;
    }
    pastaFinal = destino;
    pronto = true;
    return true;
}

void capturarSom() {
    if (!captura.empty()) return;
    char atual[4096];
    // The capture goes in the working folder, or /tmp when that is unknown, and is named by
    // process id so concurrent programs don't share it.
    std::string pasta = getcwd(atual, sizeof atual) ? atual : "/tmp";
    captura = pasta + "/audio-captura-" + std::to_string(getpid()) + ".wav";
    // The config selects OpenAL Soft's wave writer at 44100 Hz, stereo, 16-bit, which is the only
    // layout lerCaptura decodes.
    std::ofstream(captura + ".conf") << "[general]\ndrivers=wave\nfrequency=44100\nchannels=stereo\n"
                                        "sample-type=int16\n[wave]\nfile="
                                     << captura << "\n";
    // OpenAL Soft reads its configuration from ALSOFT_CONF, so this must be set before the device
    // opens.
    setenv("ALSOFT_CONF", (captura + ".conf").c_str(), 1);
    atexit(apagarCaptura);
}

std::string arquivoDeCaptura() {
    return captura;
}

double Captura::rms(double deMs, double ateMs, int canal) const {
    // Milliseconds become sample indices: 250 ms at 44100 Hz is 11025. The end is clamped to the
    // samples read, and an empty or reversed range gives 0. Channel 0 is left, 1 is right, and any
    // other value means their average.
    size_t de = static_cast<size_t>(std::max(0.0, deMs) * taxa / 1000);
    size_t ate = std::min(esquerda.size(), static_cast<size_t>(std::max(0.0, ateMs) * taxa / 1000));
    if (ate <= de) return 0;
    double soma = 0;
    for (size_t i = de; i < ate; i++) {
        double v = canal == 0 ? esquerda[i] : canal == 1 ? direita[i] : (esquerda[i] + direita[i]) / 2;
        soma += v * v;
    }
    return std::sqrt(soma / static_cast<double>(ate - de));
}

// The wave writer puts the sizes into the header when its device closes; a capture read before that
// still has its samples up to the end of the file.
Captura lerCaptura() {
    Captura c;
    std::ifstream f(captura, std::ios::binary);
    std::string dados((std::istreambuf_iterator<char>(f)), std::istreambuf_iterator<char>());
    auto u32 = [&](size_t p) {
        return static_cast<uint32_t>(static_cast<unsigned char>(dados[p])) |
               static_cast<uint32_t>(static_cast<unsigned char>(dados[p + 1])) << 8 |
               static_cast<uint32_t>(static_cast<unsigned char>(dados[p + 2])) << 16 |
               static_cast<uint32_t>(static_cast<unsigned char>(dados[p + 3])) << 24;
    };
    // A missing, short or non-RIFF file gives an empty capture.
    if (dados.size() < 12 || dados.compare(0, 4, "RIFF") != 0 || dados.compare(8, 4, "WAVE") != 0) return c;
    unsigned canais = 0, bits = 0;
    // Chunks are walked by their sizes, and odd sizes are padded to an even byte as RIFF requires.
    for (size_t p = 12; p + 8 <= dados.size();) {
        std::string id = dados.substr(p, 4);
        size_t tamanho = u32(p + 4);
        if (id == "fmt " && p + 24 <= dados.size()) {
            // In the fmt chunk, the channel count is the high half of the word after the format
            // tag, and the bit depth is the high half of the word at offset 20.
            canais = u32(p + 8) >> 16;
            c.taxa = u32(p + 12);
            bits = u32(p + 20) >> 16;
        } else if (id == "data") {
            size_t inicio = p + 8;
            // A size of 0, or one that reaches past the file, means the header is not final yet,
            // so reading goes to the end of the file.
            size_t fim = tamanho && inicio + tamanho <= dados.size() ? inicio + tamanho : dados.size();
            if (canais != 2 || bits != 16) return c;
            for (size_t q = inicio; q + 4 <= fim; q += 4) {
                // Each 4-byte frame holds left in its low half and right in its high half, scaled
                // into [-1, 1).
                auto l = static_cast<int16_t>(u32(q) & 0xffff), r = static_cast<int16_t>(u32(q) >> 16);
                c.esquerda.push_back(l / 32768.0f);
                c.direita.push_back(r / 32768.0f);
            }
            return c;
        }
        p += 8 + tamanho + (tamanho & 1);
    }
    return c;
}

std::vector<Trecho> trechos(const Captura& c, double limiar) {
    const double JANELA_MS = 10;
    // Windows are 10 ms each: 441 samples at 44100 Hz. A rate under 100 gives no windows.
    size_t janela = c.taxa / 100;
    std::vector<Trecho> achados;
    if (!janela) return achados;
    struct Corrida {
        double inicioMs = 0, fimMs = 0, somaHz = 0, somaRms = 0;
        int janelas = 0;
    } corrida;
    auto fechar = [&] {
        // Runs shorter than 30 ms, that is fewer than three windows, are dropped.
        if (corrida.janelas * JANELA_MS >= 30) {
            Trecho t = {corrida.inicioMs, corrida.fimMs, corrida.somaHz / corrida.janelas,
                        corrida.somaRms / corrida.janelas};
            // A change of pitch leaves a few odd windows between two tones: a tone of the same pitch on
            // either side of them is one tone.
            if (!achados.empty() && std::fabs(achados.back().hz - t.hz) < 0.04 * t.hz &&
                t.inicioMs - achados.back().fimMs <= 30) {
                achados.back().fimMs = t.fimMs;
            } else {
                achados.push_back(t);
            }
        }
        // The run is cleared even when it was too short to keep.
        corrida = Corrida();
    };
    for (size_t w = 0; (w + 1) * janela <= c.esquerda.size(); w++) {
        double soma = 0, anterior = 0, primeiro = -1, ultimo = -1;
        int subidas = 0;
        for (size_t i = w * janela; i < (w + 1) * janela; i++) {
            double v = (c.esquerda[i] + c.direita[i]) / 2;
            soma += v * v;
            if (i > w * janela && anterior < 0 && v >= 0) {
                // Linear interpolation between samples: a previous value of -0.1 and a current one
                // of 0.3 cross at a quarter of the way, i − 0.75.
                double t = static_cast<double>(i - 1) + anterior / (anterior - v); // where it crossed zero
                if (primeiro < 0) primeiro = t;
                ultimo = t;
                subidas++;
            }
            anterior = v;
        }
        double rms = std::sqrt(soma / janela);
        double inicio = w * JANELA_MS, fim = inicio + JANELA_MS;
        // A quiet window, or one with fewer than two rising crossings, ends the current run.
        if (rms < limiar || subidas < 2) {
            fechar();
            continue;
        }
        // Whole periods between the first and last crossing set the pitch. For a 300 Hz tone at
        // 44100 Hz, three crossings 147 samples apart give 2·44100/294 = 300 Hz.
        double hz = (subidas - 1) * c.taxa / (ultimo - primeiro);
        // A window more than 4% off the run's mean pitch ends that run and starts a new one.
        if (corrida.janelas > 0 && std::fabs(hz - corrida.somaHz / corrida.janelas) > 0.04 * hz) fechar();
        if (corrida.janelas == 0) corrida.inicioMs = inicio;
        corrida.fimMs = fim;
        corrida.somaHz += hz;
        corrida.somaRms += rms;
        corrida.janelas++;
    }
    fechar();
    return achados;
}

std::string descrever(const std::vector<Trecho>& t) {
    std::ostringstream s;
    for (const Trecho& x : t)
        s << std::lround(x.hz) << " Hz " << std::lround(x.duracaoMs()) << " ms at " << std::lround(x.inicioMs)
          << " (rms " << std::lround(x.rms * 1000) << "/1000); ";
    return s.str();
}

bool conferir(const std::vector<Trecho>& ouvidos, const std::vector<Esperado>& esperados, bool exato,
              double toleranciaMs, double lacunaMs, std::string* porque) {
    // Setting AUDIO_MOSTRAR prints what was heard on every call, whether or not it passes.
    if (getenv("AUDIO_MOSTRAR")) fprintf(stderr, "%s\n", descrever(ouvidos).c_str());
    std::ostringstream erro;
    // When not exact, extra heard tones after the expected ones are ignored.
    if (ouvidos.size() < esperados.size() || (exato && ouvidos.size() != esperados.size())) {
        erro << "heard " << ouvidos.size() << " tones, expected " << (exato ? "" : "at least ")
             << esperados.size();
    } else {
        // Tones are matched by position, and the first mismatch stops the loop: pitch within 3%,
        // then length within toleranciaMs, then the silence since the previous heard tone.
        for (size_t i = 0; i < esperados.size() && erro.str().empty(); i++) {
            const Trecho& t = ouvidos[i];
            if (std::fabs(t.hz - esperados[i].hz) > 0.03 * esperados[i].hz)
                erro << "tone " << i << " at " << t.hz << " Hz, expected " << esperados[i].hz;
            else if (std::fabs(t.duracaoMs() - esperados[i].ms) > toleranciaMs)
                erro << "tone " << i << " lasts " << t.duracaoMs() << " ms, expected " << esperados[i].ms;
            else if (i > 0 && t.inicioMs - ouvidos[i - 1].fimMs > lacunaMs)
                erro << "silence of " << t.inicioMs - ouvidos[i - 1].fimMs << " ms before tone " << i;
        }
    }
    if (erro.str().empty()) return true;
    *porque = erro.str() + "\nheard: " + descrever(ouvidos);
    return false;
}
