// Fixture of the audio module's tests: a fresh engine with the real physics and video modules (views
// laid out, nothing drawn), the test sound archive, and the audio module started with OpenAL Soft writing
// what it plays to this program's capture file.
#pragma once

#include "sons_teste.h"

#include "audio/audio_interno.h"
#include "motor/audio.h"
#include "motor/engine.h"

#include <gtest/gtest.h>

#include <chrono>
#include <functional>

namespace sf {
class RenderWindow;
}

// Threads of this process right now.
size_t contarTarefas();

class AudioTeste : public ::testing::Test {
  protected:
    using Relogio = std::chrono::steady_clock;
    static sf::RenderWindow* janela; // never opened: the video module only lays out the camera views
    Relogio::time_point aberto;      // when the module opened the sound device: the capture's time 0
    size_t tarefasAntes = 0;         // threads before the module started

    void SetUp() override;
    void TearDown() override;

    // Where something done now shows in the capture, ms.
    double agoraNaCaptura() const;
    // Frames in real time for `ms`, as the game's loop runs them (physics, views, audio); aCada runs
    // after each frame with the time run so far.
    void rodar(double ms, const std::function<void(double)>& aCada = {});

    static long ler(unsigned propriedade, unsigned lista) {
        return engine_propriedade_pegarValor(ENGINE_MODULO_AUDIO, AUDIO_MODELO_LISTA, propriedade, lista,
                                             nullptr);
    }
    static const char* escrever(unsigned propriedade, unsigned lista, long valor) {
        return engine_propriedade_mudarValor(ENGINE_MODULO_AUDIO, AUDIO_MODELO_LISTA, propriedade, lista,
                                             valor);
    }
    static unsigned adicionar(unsigned lista, const char* nome, long inicio, long fim) {
        return static_cast<unsigned>(audio_lista_adicionarItem(lista, const_cast<char*>(nome), inicio, fim));
    }
};
