// Start-up, frame loop and shut-down of the game. Every module starts here, in the one order that
// lets each find what it needs already registered; there is no control flow above the modules.
#include "principal/principal.h"

#include "arquivo/arquivo.h"
#include "audio/audio.h"
#include "dados/dados.h"
#include "engine/engine.h"
#include "entidades/entidades.h"
#include "entrada/entrada.h"
#include "fisica/fisica.h"
#include "plataforma/plataforma.h"
#include "principal/ajuda.h"
#include "tempo/tempo.h"
#include "video/video.h"

#include <SFML/Graphics/RenderWindow.hpp>
#include <cstdio>
#include <cstring>
#include <ctime>

_principal_opcoes principal_lerOpcoes(int argc, char** argv) {
    _principal_opcoes opcoes = {'N', 'N', 'S', 'N'};
    for (int i = 1; i < argc; i++) {
        if (strcmp(argv[i], "-log") == 0)
            opcoes.log = 'S';
        else if (strcmp(argv[i], "-telacheia") == 0)
            opcoes.telaCheia = 'S';
        else if (strcmp(argv[i], "-vsyncOff") == 0)
            opcoes.vsync = 'N';
        else if (strcmp(argv[i], "-h") == 0 || strcmp(argv[i], "--help") == 0)
            opcoes.ajuda = 'S';
    }
    return opcoes;
}

bool principal_iniciar(const _principal_opcoes* opcoes, sf::RenderWindow* janela) {
    // One generator for the whole program; the first draw after seeding is thrown away.
    dados_gerador_semear(static_cast<unsigned>(time(nullptr)));
    dados_gerador_sortear();

    engine_iniciar(true);
    tempo_iniciar(opcoes->log, 1000); // millisecond ticks: every module's time is in milliseconds
    fisica_iniciar(opcoes->log, 1000);
    video_iniciar(opcoes->log, opcoes->telaCheia, opcoes->vsync, janela);
    audio_iniciar(opcoes->log); // without a sound device the game goes on silently
    dados_iniciar(opcoes->log);
    entrada_iniciar(opcoes->log, janela); // makes body 1, the pointer's, before any entity exists
    arquivo_iniciar(opcoes->log);
    // Without the resource archive there is nothing to show: report it, with the reason on the same
    // line, and go straight to shut-down.
    if (const char* erro = plataforma_iniciar(opcoes->log)) {
        const char* motivo = plataforma_pegarMotivo();
        fprintf(stderr, "%s%s%s\n", erro, motivo ? ": " : "", motivo ? motivo : "");
        return false;
    }
    // Decoding the level's pictures ahead on the second core (video_anteciparImagens) stays off: with
    // the liblzma worker and the renderer's threads it shows no start-up gain on two cores.
    plataforma_guardarMemoriaLivre(); // each picture decodes into memory the previous one freed
    entidades_iniciar(opcoes->log);   // the game content builds the whole level here
    // Decoded pictures are megabytes each and freed once uploaded; a software renderer keeps its GPU
    // copies in process memory too, so what the allocator kept of them goes back to the system.
    plataforma_devolverMemoriaLivre();
    if (janela) video_criarJanela(); // the harness runs the game logic alone without one
    return true;
}

void principal_atualizar(int passo) {
    plataforma_atualizar();
    entrada_atualizar(); // input handlers run before this frame's physics step
    dados_atualizar(passo);
    fisica_atualizar(passo);
    video_atualizar(passo);
    audio_atualizar(passo); // last: sounds are placed from this frame's bodies and camera views
}

void principal_finalizar(bool jogou) {
    if (jogou) entidades_finalizar();
    arquivo_finalizar();
    dados_finalizar();
    audio_finalizar();
    video_finalizar();
    fisica_finalizar();
    plataforma_finalizar(); // last: the fonts and the music read from the archive until they are gone
}

bool principal_verificarTela() {
    const char* erro = plataforma_verificarTela();
    if (erro) fprintf(stderr, "%s\n", erro);
    return !erro;
}

void principal_mostrarAjuda() {
    fputs(PRINCIPAL_AJUDA, stdout);
}

int principal_executar(int argc, char** argv) {
    _principal_opcoes opcoes = principal_lerOpcoes(argc, argv);
    // Asking how to play needs no display, and no module may have started.
    if (opcoes.ajuda == 'S') {
        principal_mostrarAjuda();
        return PRINCIPAL_SAIDA_OK;
    }
    // The window object reaches for the display as soon as it exists, and the media library ends the
    // process when there is none: ask first, while nothing has started.
    if (!principal_verificarTela()) return PRINCIPAL_SAIDA_FALHA;
    // Owned here for the whole run and lent to the modules that draw and listen to it.
    sf::RenderWindow janela;
    bool jogo = principal_iniciar(&opcoes, &janela);
    while (jogo && janela.isOpen())
        principal_atualizar(static_cast<int>(tempo_aguardar()));
    principal_finalizar(jogo);
    return jogo ? PRINCIPAL_SAIDA_OK : PRINCIPAL_SAIDA_FALHA;
}
