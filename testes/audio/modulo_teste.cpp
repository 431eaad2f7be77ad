/*
 * Sets up the real engine modules and the sound archive, then starts the audio module while the
 * fixture notes the time and the thread count. SetUp must route OpenAL output to the capture file
 * before it starts the audio module. rodar then drives physics, views and audio in real time with
 * whole-millisecond steps.
 */
#include "modulo_teste.h"

#include "motor/arquivo.h"
#include "motor/fisica.h"
#include "motor/plataforma.h"
#include "motor/video.h"
#include "principal/principal.h"

#include <SFML/Graphics/RenderWindow.hpp>

#include <dirent.h>
#include <thread>

sf::RenderWindow* AudioTeste::janela = nullptr;

size_t contarTarefas() {
    size_t n = 0;
    // Each thread of the process has one entry in /proc/self/task, and the "." and ".." entries
    // are skipped. If the folder cannot be opened, the count is 0.
    if (DIR* d = opendir("/proc/self/task")) {
        while (dirent* e = readdir(d))
            if (e->d_name[0] != '.') n++;
        closedir(d);
    }
    return n;
}

void AudioTeste::SetUp() {
    std::string erro;
    ASSERT_TRUE(prepararArquivoDeSons(&erro)) << erro;
    capturarSom();
    engine_iniciar(true);
    fisica_iniciar('N', 1000);
    if (!janela) janela = new sf::RenderWindow();
    ASSERT_EQ(video_iniciar('N', 'N', 'S', janela), nullptr);
    video_mudarDesenho('N');
    arquivo_iniciar('N');
    principal_nomearRecursos();
    ASSERT_EQ(plataforma_iniciar('N'), nullptr);
    // The count and the time are taken just before audio_iniciar, so any thread the module starts
    // adds to the count, and the capture's time 0 is as close as possible to the moment the device
    // opens.
    tarefasAntes = contarTarefas();
    aberto = Relogio::now();
    ASSERT_EQ(audio_iniciar('N'), 1);
    ASSERT_EQ(AUDIO.semSom, 'N') << "OpenAL did not open its WAV writer";
}

void AudioTeste::TearDown() {
    audio_finalizar();
    fisica_finalizar();
}

double AudioTeste::agoraNaCaptura() const {
    return std::chrono::duration<double, std::milli>(Relogio::now() - aberto).count();
}

void AudioTeste::rodar(double ms, const std::function<void(double)>& aCada) {
    auto inicio = Relogio::now();
    long dados = 0; // whole milliseconds handed to the modules so far
    for (;;) {
        std::this_thread::sleep_for(std::chrono::milliseconds(4));
        double passado = std::chrono::duration<double, std::milli>(Relogio::now() - inicio).count();
        // Only whole milliseconds are handed on, and the fraction carries into the next frame. For
        // example, with 4 already handed on and 8.7 ms passed, the step is 4 and the total becomes
        // 8.
        int passo = static_cast<int>(static_cast<long>(passado) - dados);
        dados += passo;
        fisica_atualizar(passo);
        video_atualizar(passo);
        audio_atualizar(passo);
        if (aCada) aCada(passado);
        if (passado >= ms) return;
    }
}
