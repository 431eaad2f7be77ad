// Fixed-step harness: the game's own start-up, frame and shut-down, with the clock advanced by a
// fixed step instead of waiting for it.
#include "simulacao.h"

#include "entrada/entrada.h"
#include "principal/principal.h"
#include "tempo/tempo.h"
#include "video/video.h"

#include <SFML/Graphics/RenderWindow.hpp>
#include <SFML/Window/Event.hpp>
#include <algorithm>
#include <memory>

namespace {
// Owned here from simulacao_iniciar to simulacao_finalizar; simulacao_finalizar uses its presence
// to tell whether anything was started. jogo keeps the result of principal_iniciar for
// principal_finalizar.
std::unique_ptr<sf::RenderWindow> janela;
bool jogo = false;
} // namespace

bool simulacao_iniciar(char desenhar) {
    // Cleared first, so a failed screen check leaves it false.
    jogo = false;
    if (!principal_verificarTela()) return false;
    // The window is created before principal_iniciar and kept even if that fails, so
    // simulacao_finalizar still calls principal_finalizar(false).
    janela = std::make_unique<sf::RenderWindow>();
    _principal_opcoes opcoes = {'N', 'N', 'N'};
    jogo = principal_iniciar(&opcoes, janela.get());
    video_mudarDesenho(desenhar);
    return jogo;
}

unsigned long simulacao_executar(unsigned duracao, unsigned passo, std::vector<_simulacao_acao> acoes) {
    // A zero step would never move the clock past fim, so it becomes 1 ms.
    if (passo == 0) passo = 1;
    // The stable sort keeps actions with the same time in the order they were given.
    std::stable_sort(acoes.begin(), acoes.end(),
                     [](const _simulacao_acao& a, const _simulacao_acao& b) { return a.tempo < b.tempo; });
    size_t proxima = 0;
    unsigned fim = tempo_tempoAtual() + duracao;
    unsigned long quadros = 0;
    // The last frame may overshoot the end: 100 ms in 16 ms steps gives 7 frames, ending at 112.
    while (tempo_tempoAtual() < fim) {
        while (proxima < acoes.size() && acoes[proxima].tempo <= tempo_tempoAtual())
            acoes[proxima++].fazer();
        tempo_avancar(passo);
        principal_atualizar(static_cast<int>(passo));
        quadros++;
    }
    // Actions due at the final clock value run after the last frame, so one timed exactly at the
    // end still runs.
    while (proxima < acoes.size() && acoes[proxima].tempo <= tempo_tempoAtual())
        acoes[proxima++].fazer();
    return quadros;
}

void simulacao_finalizar() {
    if (!janela) return; // nothing started
    principal_finalizar(jogo);
    janela.reset();
}

static _simulacao_acao SIMULACAO_tecla(unsigned tempo, sf::Keyboard::Key tecla, sf::Event::EventType tipo) {
    return {tempo, [tecla, tipo] {
                sf::Event evento{};
                evento.type = tipo;
                evento.key.code = tecla;
                entrada_adicionarEvento(evento);
            }};
}

_simulacao_acao simulacao_pressionar(unsigned tempo, sf::Keyboard::Key tecla) {
    return SIMULACAO_tecla(tempo, tecla, sf::Event::KeyPressed);
}

_simulacao_acao simulacao_soltar(unsigned tempo, sf::Keyboard::Key tecla) {
    return SIMULACAO_tecla(tempo, tecla, sf::Event::KeyReleased);
}

sf::RenderWindow* simulacao_pegarJanela() {
    return janela.get();
}
