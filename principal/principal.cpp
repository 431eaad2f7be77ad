// Start-up, frame loop and shut-down of the game. Every module starts here, in the one order that
// lets each find what it needs already registered; there is no control flow above the modules.
#include "principal/principal.h"

#include "arquivo/arquivo.h"
#include "dados/dados.h"
#include "engine/engine.h"
#include "plataforma/plataforma.h"
#include "video/video.h"

#include <SFML/Graphics/RenderWindow.hpp>
#include <cstdio>
#include <cstring>
#include <ctime>

_principal_opcoes principal_lerOpcoes(int argc, char** argv) {
    _principal_opcoes opcoes = {'N', 'N', 'S'};
    for (int i = 1; i < argc; i++) {
        if (strcmp(argv[i], "-log") == 0)
            opcoes.log = 'S';
        else if (strcmp(argv[i], "-telacheia") == 0)
            opcoes.telaCheia = 'S';
        else if (strcmp(argv[i], "-vsyncOff") == 0)
            opcoes.vsync = 'N';
    }
    return opcoes;
}

int principal_executar(int argc, char** argv) {
    // Owned here for the whole run and lent to the modules that draw and listen to it; opened later.
    sf::RenderWindow janela;
    _principal_opcoes opcoes = principal_lerOpcoes(argc, argv);

    // One generator for the whole program; the first draw after seeding is thrown away.
    dados_gerador_semear(static_cast<unsigned>(time(nullptr)));
    dados_gerador_sortear();

    engine_iniciar(true);
    video_iniciar(opcoes.log, opcoes.telaCheia, opcoes.vsync, &janela);

    arquivo_iniciar(opcoes.log);
    // Without the resource archive there is nothing to show: report it and go straight to shut-down.
    const char* erro = plataforma_iniciar(opcoes.log);
    if (erro) {
        fprintf(stderr, "%s\n", erro);
    } else {
        video_criarJanela();
        while (janela.isOpen()) {
            int d = 0; // the frame's duration, in milliseconds, from the time module's wait
            video_atualizar(d);
        }
    }

    arquivo_finalizar();
    video_finalizar();
    return 0;
}
