// The game's sound as a player hears it: the game binary on an X server of this program's own, with
// OpenAL Soft writing what it plays to a WAV file, or with no sound device at all; and the player's
// sounds in the real game run frame by frame in real time.
#include "../sons_teste.h"
#include "entrada/janela/tela_propria.h"

#include "conteudo/conteudo.h"
#include "motor/audio.h"
#include "motor/tempo.h"
#include "principal/principal.h"
#include "processos.h"
#include "simulacao.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <fstream>
#include <sstream>
#include <string>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

namespace {

using Relogio = std::chrono::steady_clock;

double segundosDesde(Relogio::time_point t) {
    return std::chrono::duration<double>(Relogio::now() - t).count();
}

// The game binary, its standard error stream going to a file, OpenAL configured by `configuracao`.
class Jogo {
  public:
    Jogo(const std::string& configuracao, bool log)
        : arquivoErros("audio-jogo-" + std::to_string(getpid()) + ".err") {
        inicio = Relogio::now();
        pid = fork();
        if (pid == 0) {
            int erros = open(arquivoErros.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
            dup2(erros, STDERR_FILENO);
            setenv("ALSOFT_CONF", configuracao.c_str(), 1);
            // The music alone: the sound effects have tests of their own.
            execl(MOSSROVER2_BINARIO, "mossrover2", "-vsyncOff", "-semefeitos",
                  log ? "-log" : static_cast<char*>(nullptr), static_cast<char*>(nullptr));
            _exit(127);
        }
    }
    ~Jogo() {
        if (pid > 0 && waitpid(pid, nullptr, WNOHANG) == 0) {
            kill(pid, SIGKILL);
            waitpid(pid, nullptr, 0);
        }
        remove(arquivoErros.c_str());
    }
    bool esperarJanela() {
        for (auto fim = Relogio::now() + std::chrono::seconds(30); !janela && Relogio::now() < fim;) {
            janela = procurarJanela("Moss Rover 2");
            if (!janela) std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
        return janela && esperarVisivel(janela);
    }
    // Asks the window to close, as a window manager would; the exit status, or -1 if it did not end.
    int fechar() {
        if (!pedirFechamento(janela)) return -1;
        int status = 0;
        for (auto fim = Relogio::now() + std::chrono::seconds(10); Relogio::now() < fim;) {
            if (waitpid(pid, &status, WNOHANG) == pid) {
                pid = 0;
                return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        return -1;
    }
    std::string erros() const { return lerArquivo(arquivoErros); }

    Relogio::time_point inicio;

  private:
    std::string arquivoErros;
    pid_t pid = 0;
    JanelaX janela = 0;
};

// What the player hears as the game opens, measured on the capture against the game clock: silence
// until the jingle at 2.5 s, the jingle for ten seconds, and the music from 12 s, rising until 14 s.
// zeroMs is where game time 0 falls in the capture. The game clock is not the wall clock: it starts with
// the time module, and the first frame, which makes up for the level's set-up, counts a wait of more
// than a second as one to two seconds (the time module's measurement), so a slow set-up puts the whole
// opening later. Negative when not known: the jingle's start then tells it.
void conferirAbertura(const Captura& c, double zeroMs) {
    double inicio = -1;
    for (double t = 0; t < 10000 && inicio < 0; t += 10)
        if (c.rms(t, t + 10) > 0.005) inicio = t;
    bool conhecido = zeroMs >= 0;
    double zero = conhecido ? zeroMs : inicio - 2500;
    ASSERT_GE(c.duracaoMs(), zero + 15000) << "capture too short";
    double subida[] = {c.rms(zero + 12600, zero + 12900), c.rms(zero + 13600, zero + 13900),
                       c.rms(zero + 14200, zero + 15000)};
    if (getenv("AUDIO_MOSTRAR"))
        fprintf(stderr,
                "game time 0 at %.0f ms, start %.0f ms, rms before %.4f, jingle %.3f, music %.4f %.4f %.4f\n",
                zeroMs, inicio, c.rms(0, zero + 2300), c.rms(zero + 2700, zero + 11700), subida[0], subida[1],
                subida[2]);

    if (conhecido) {
        EXPECT_NEAR(inicio, zero + 2500, 150) << "the jingle starts at 2.5 s";
    }
    EXPECT_GE(zero, -100) << "sound before the jingle's time";
    EXPECT_LT(c.rms(0, zero + 2300), 0.001) << "sound before the jingle";
    int silenciosos = 0;
    for (double t = zero + 2700; t < zero + 11700; t += 1000)
        if (c.rms(t, t + 1000) < 0.01) silenciosos++;
    EXPECT_LE(silenciosos, 1) << "the jingle plays for ten seconds";
    EXPECT_GT(subida[0], 0.001) << "the music plays once the jingle is over";
    EXPECT_LT(subida[0], subida[1]) << "and rises";
    EXPECT_LT(subida[1], subida[2]) << "until 14 s";
    EXPECT_GT(subida[2], 0.02) << "at full volume";
}

TEST(SomDoJogo, WithoutASoundDeviceTheGameRunsSilentlyAndSaysSoOnce) {
    capturarSom();
    std::string configuracao = arquivoDeCaptura() + "-sem-dispositivo.conf";
    std::ofstream(configuracao) << "[general]\ndrivers=alsa\n[alsa]\ndevice=mossrover-sem-dispositivo\n";
    std::string erros;
    {
        Jogo jogo(configuracao, false);
        ASSERT_TRUE(jogo.esperarJanela()) << jogo.erros();
        std::this_thread::sleep_for(std::chrono::milliseconds(1500));
        EXPECT_EQ(jogo.fechar(), 0) << "the game ends normally when its window is closed";
        erros = jogo.erros();
    }
    remove(configuracao.c_str());
    std::istringstream linhas(erros);
    std::string linha;
    int avisos = 0;
    while (std::getline(linhas, linha)) {
        if (linha.rfind("AUDIO - Nenhum dispositivo de som: o jogo segue sem som", 0) == 0) avisos++;
        for (const char* ruido : {"ALSA lib", "AL lib", "OpenAL", "audio device"})
            EXPECT_EQ(linha.find(ruido), std::string::npos) << linha;
    }
    EXPECT_EQ(avisos, 1) << erros;
}

// The same without a device, once the game has sounds: the player's lists are made, their
// configurations play and fade them, and nothing is heard or said beyond the one line. In a process of its
// own, since OpenAL reads its configuration once per process.
TEST(SomDoJogo, WithoutASoundDeviceThePlayersSoundsRunQuietly) {
    capturarSom();
    std::string configuracao = arquivoDeCaptura() + "-sem-dispositivo.conf";
    std::string arquivoErros = arquivoDeCaptura() + "-sem-dispositivo.err";
    std::ofstream(configuracao) << "[general]\ndrivers=alsa\n[alsa]\ndevice=mossrover-sem-dispositivo\n";
    pid_t filho = fork();
    ASSERT_GE(filho, 0);
    if (filho == 0) {
        int erros = open(arquivoErros.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        dup2(erros, STDERR_FILENO);
        setenv("ALSOFT_CONF", configuracao.c_str(), 1);
        if (!simulacao_iniciar()) _exit(2); // the player's start makes the game's sounds
        simulacao_executar(15000, 16);      // past the jingle's start and the music's fade
        int estado = 0;
        for (unsigned lista = 1; lista <= 3; lista++)
            if (audio_lista_pegarQuantidadeItens(lista) != 1) estado = 3;
        if (audio_lista_reproduzir(1) || audio_lista_pausar(1) || audio_lista_parar(1)) estado = 4;
        simulacao_finalizar();
        _exit(estado);
    }
    int status = -1;
    auto inicio = Relogio::now();
    while (waitpid(filho, &status, WNOHANG) == 0 && segundosDesde(inicio) < 60)
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    if (segundosDesde(inicio) >= 60) {
        kill(filho, SIGKILL);
        waitpid(filho, &status, 0);
        FAIL() << "still running after a minute";
    }
    std::string erros = lerArquivo(arquivoErros);
    remove(configuracao.c_str());
    remove(arquivoErros.c_str());
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0) << "2: no start, 3: the lists were not made, 4: an action failed";
    EXPECT_EQ(erros.rfind("AUDIO - Nenhum dispositivo de som: o jogo segue sem som", 0), 0u) << erros;
    EXPECT_EQ(std::count(erros.begin(), erros.end(), '\n'), 1) << erros;
}

TEST(SomDoJogo, TheGameBinaryPlaysTheJingleThenTheMusic) {
    capturarSom();
    Captura captura;
    {
        Jogo jogo(arquivoDeCaptura() + ".conf", true);
        ASSERT_TRUE(jogo.esperarJanela()) << jogo.erros();
        // The player's start makes the game's sounds while the level is built, before the window opens.
        EXPECT_NE(jogo.erros().find("AUDIO - Criando lista"), std::string::npos) << jogo.erros();
        while (segundosDesde(jogo.inicio) < 17)
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        EXPECT_EQ(jogo.fechar(), 0);
    }
    conferirAbertura(lerCaptura(), -1);
}

// The real game, started as the binary starts it (the player's start makes the sounds at game time 0,
// before the first frame), run in real time as the game's loop runs it.
TEST(SonsDoJogador, InTheRealGameTheJingleThenTheMusic) {
    capturarSom();
    auto inicio = Relogio::now();
    auto msDesdeInicio = [&] { return segundosDesde(inicio) * 1000; };
    const _conteudo_opcoes soMusica = {'N', 'N'}; // no effects: the fans' wind would lift the music's rise
    conteudo_mudarOpcoes(&soMusica);
    ASSERT_TRUE(simulacao_iniciar());
    ASSERT_EQ(tempo_tempoAtual(), 0u) << "no frame has run yet: the player's start is at time 0";
    double zeroDoJogo = -1; // game time 0, ms after `inicio`
    while (tempo_tempoAtual() < 16000) {
        principal_atualizar(static_cast<int>(tempo_aguardar()));
        if (zeroDoJogo < 0) zeroDoJogo = msDesdeInicio() - tempo_tempoAtual();
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    // The capture runs from the sound device's opening, early in the start-up, to its closing here.
    double fechado = msDesdeInicio();
    simulacao_finalizar();
    conteudo_mudarOpcoes(nullptr);
    Captura captura = lerCaptura();
    double aberto = fechado - captura.duracaoMs();
    conferirAbertura(captura, zeroDoJogo - aberto);
}

} // namespace
