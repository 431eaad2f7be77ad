// Reading the running game through the modules' public interfaces, shared by the simulation tests.
#pragma once

#include "motor/engine.h"
#include "motor/video.h"

#include <vector>

// Every impression alive now, in handle order.
inline std::vector<unsigned> impressoesVivas() {
    std::vector<unsigned> vivas;
    unsigned quantidade = video_pegarQuantidadeImpressoes();
    for (unsigned h = 1; vivas.size() < quantidade; h++)
        if (video_existeImpressao(h) == 'S') vivas.push_back(h);
    return vivas;
}

// The impressions standing in a layer, in handle order (the order they were made, unless a handle was
// reused).
inline std::vector<unsigned> impressoesNaCamada(long camada) {
    std::vector<unsigned> achadas;
    for (unsigned h : impressoesVivas())
        if (engine_propriedade_pegarValor(ENGINE_MODULO_VIDEO, VIDEO_MODELO_IMPRESSAO, VIDEO_IMPRESSAO_CAMADA,
                                          h, nullptr) == camada)
            achadas.push_back(h);
    return achadas;
}
