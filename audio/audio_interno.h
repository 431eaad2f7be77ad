// Audio module internals: the module state and the registered getters and setters. Only the module and
// its tests include it.
#pragma once

#include "motor/audio.h"
#include "motor/lista.h"

#include <set>
#include <string>
#include <vector>

struct AUDIO_Dispositivo;

struct _audio_estado {
    char log;                       // 'S': trace to the standard error stream
    char ativo;                     // 'S' from a successful start to the shut-down
    char semSom;                    // 'S' when no sound device opened: lists exist but never play
    std::string avisoSemSom;        // the line saying so, until the game first needs sound; then empty
    unsigned long relogio;          // module clock, ms: the sum of the steps given to audio_atualizar
    unsigned listas;                // persistent vector of sf::Lista; handle = position
    AUDIO_Dispositivo* dispositivo; // keeps the sound library's device open while the module runs
    std::set<std::string> avisados; // sound names already reported missing or damaged
    long volumeGlobal;              // the global volume to give back when unmuted, 0..1000
    char mudo;                      // 'S' while every sound is muted (audio_mudarMudo)
    std::vector<unsigned> pausadas; // lists audio_mudarPausa paused, to play again on resuming
    const char* falhaItem;          // why the last audio_lista_adicionarItem added nothing; null when it did
};

extern _audio_estado AUDIO;

int AUDIO_logar(const char* texto, int valor);
// The list at a handle, or null.
sf::Lista* AUDIO_pegarLista(unsigned lista);

long AUDIO_pegarVolumeGlobal(unsigned);
const char* AUDIO_mudarVolumeGlobal(unsigned, long valor);
