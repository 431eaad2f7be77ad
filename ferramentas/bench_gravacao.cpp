// What recording a session costs (under an X display, from the build folder):
//   1. the recording's own work for a frame (its lines written and flushed, and its share of the state's
//      hash written every second of game time), timed apart, against the level's drawn frame with the
//      player walking: its share of a frame;
//   2. the same frames side by side, recording and not, in alternating rounds (a software renderer's
//      frames vary by several percent, more than the recording's share: this figure is for the eye);
//   3. the file's growth per minute of game time, and what an hour comes to.
//   bench_gravacao [rounds]
// Fails (status 1) when the recording's own work is more than 1 % of a frame.
#include "ferramentas/argumentos.h"
#include "motor/entrada.h"
#include "motor/tempo.h"
#include "motor/video.h"
#include "principal/principal.h"

#include <SFML/Graphics/RenderWindow.hpp>
#include <SFML/Window/Event.hpp>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

namespace {

const unsigned PASSO = 16;
const unsigned QUADROS_POR_RODADA = 240; // about 4 s of game: four of the hashes written every second

double agora() {
    return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

void quadro() {
    tempo_avancar(PASSO);
    principal_atualizar(static_cast<int>(PASSO));
}

// Seconds per frame over one round.
double rodada() {
    double inicio = agora();
    for (unsigned i = 0; i < QUADROS_POR_RODADA; i++)
        quadro();
    return (agora() - inicio) / QUADROS_POR_RODADA;
}

double mediana(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

} // namespace

int main(int argc, char** argv) {
    long rodadas = 8;
    if (argc > 2 || (argc == 2 && !ferramentas_lerInteiro(argv[1], 1, 1000, &rodadas))) {
        fprintf(stderr, "uso: bench_gravacao [rodadas de 1 a 1000]\n");
        return 2;
    }
    ferramentas_irParaPastaDoJogo();
    if (!principal_verificarTela()) return 1;
    sf::RenderWindow janela;
    _principal_opcoes opcoes = {'N', 'N', 'N', 'N', 'N', 'N', nullptr, nullptr};
    if (!principal_iniciar(&opcoes, &janela)) return 1;
    // Past the opening, whose white screen hides the level, with the player walking.
    video_mudarDesenho('N');
    while (tempo_tempoAtual() < 13000)
        quadro();
    video_mudarDesenho('S');
    sf::Event evento{};
    evento.type = sf::Event::KeyPressed;
    evento.key.code = sf::Keyboard::Right;
    entrada_adicionarEvento(evento);

    std::string arquivo = (std::filesystem::temp_directory_path() / "bench_gravacao.sessao").string();
    std::vector<double> sem, com;
    unsigned long bytes = 0, ms = 0;
    std::string erro;
    rodada(); // the first frames drawn upload pictures: not a frame like the others
    for (long r = 0; r < 2 * rodadas; r++) {
        // Which goes first alternates too, so that a slow start or end of a pair weighs on both.
        if ((r % 2 == 0) == (r / 2 % 2 == 0)) {
            sem.push_back(rodada());
            continue;
        }
        if (!principal_iniciarGravacao(arquivo.c_str(), &erro)) {
            fprintf(stderr, "%s\n", erro.c_str());
            return 1;
        }
        unsigned antes = tempo_tempoAtual();
        com.push_back(rodada());
        ms += tempo_tempoAtual() - antes;
        principal_encerrarGravacao();
        bytes += static_cast<unsigned long>(std::filesystem::file_size(arquivo));
    }
    // The recording's own work, apart: a frame's lines, and the hash of the state every second.
    const int LINHAS = 2000, HASHES = 50;
    principal_iniciarGravacao(arquivo.c_str(), &erro);
    double inicio = agora();
    for (int i = 0; i < LINHAS; i++) {
        principal_gravarInicioDoQuadro(PASSO);
        principal_gravarFimDoQuadro(); // the clock stands still: no hash falls due
    }
    double linhas = (agora() - inicio) / LINHAS;
    principal_encerrarGravacao();
    inicio = agora();
    unsigned long long soma = 0;
    for (int i = 0; i < HASHES; i++)
        soma += principal_pegarHashEstado();
    double hash = (agora() - inicio) / HASHES;
    std::filesystem::remove(arquivo);
    principal_finalizar(true);

    double custo = linhas + hash * PASSO / 1000.0, parte = custo / mediana(sem);
    printf("recording's own work: %.4f ms a frame (lines %.4f ms, a hash %.3f ms each second): %.3f %% of a "
           "frame of %.3f ms%s\n",
           custo * 1000, linhas * 1000, hash * 1000, parte * 100, mediana(sem) * 1000, soma ? "" : " ");
    double razao = mediana(com) / mediana(sem);
    double porMinuto = ms ? bytes * 60000.0 / ms : 0;
    printf("frame: %.3f ms recording, %.3f ms not: %.3fx\n", mediana(com) * 1000, mediana(sem) * 1000, razao);
    printf("file: %.0f bytes a minute of game at %u ms frames, %.2f MB an hour\n", porMinuto, PASSO,
           porMinuto * 60 / 1e6);
    return parte <= 0.01 ? 0 : 1;
}
