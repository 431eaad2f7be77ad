// Camera layout cost against the level frame, measured side by side in one run (under an X display; it
// reads recursos.dad from the build folder, as the game does). The level runs with 1, 2 and then 4
// cameras, each following a body of its own that moves every frame, so that views split, lean and merge.
// For each count: the layout alone (the work video_atualizar does before drawing), and the whole level
// frame with those cameras; the layout must stay a small fraction of the frame. The level frame without
// any camera is printed first for comparison.
//
// Usage: bench_cameras [frames per case]
#include "conteudo/conteudo.h"
#include "ferramentas/argumentos.h"
#include "motor/engine.h"
#include "motor/entidades.h"
#include "motor/fisica.h"
#include "motor/video.h"
#include "principal/principal.h"
#include "video/video_interno.h"

#include <SFML/Graphics.hpp>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <vector>

namespace {

double agora() {
    return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

// Body i of n at frame q: the bodies circle the level's middle, sometimes far apart, sometimes close.
void mover(const std::vector<unsigned>& corpos, long q) {
    for (size_t i = 0; i < corpos.size(); i++) {
        double angulo = q * 0.01 + i * 6.2832 / corpos.size();
        double raio = 6000 + 5000 * std::sin(q * 0.003 + i);
        long x = 10000 + static_cast<long>(raio * std::cos(angulo)) + 2000;
        long y = 8000 + static_cast<long>(raio * std::sin(angulo) * 0.5);
        engine_propriedade_mudarValor(ENGINE_MODULO_FISICA, FISICA_MODELO_CORPO, FISICA_CORPO_X, corpos[i],
                                      x);
        engine_propriedade_mudarValor(ENGINE_MODULO_FISICA, FISICA_MODELO_CORPO, FISICA_CORPO_Y, corpos[i],
                                      y);
    }
}

} // namespace

static const char* const BENCH_CAMERAS_USO =
    "uso: bench_cameras [quadros]   (inteiro de 1 a 100000, padrao 300)\n";

int main(int argc, char** argv) {
    long quadros = 300;
    if (!ferramentas_lerQuadros(argc, argv, &quadros)) return ferramentas_usar(BENCH_CAMERAS_USO);
    ferramentas_irParaPastaDoJogo();
    if (!principal_verificarTela()) return 1;

    sf::RenderWindow janela;
    _principal_opcoes opcoes = {'N', 'N', 'N', 'N', 'N', 'N', nullptr, nullptr};
    if (!principal_iniciar(&opcoes, &janela)) {
        principal_finalizar(false);
        return 1;
    }
    principal_atualizar(1);

    double inicio = agora();
    for (long q = 0; q < quadros; q++)
        principal_atualizar(16);
    double semCamera = (agora() - inicio) / quadros;
    printf("level frame without a camera: %9.3f ms\n", semCamera * 1000);

    std::vector<unsigned> corpos, cameras, referencias;
    long passo = 0;
    for (unsigned quantidade : {1u, 2u, 4u}) {
        while (corpos.size() < quantidade) {
            unsigned corpo = entidades_criarEntidade(CONTEUDO_MODELO_SIMPLES, 0, 0);
            unsigned camera = video_criarCamera(), referencia = video_criarReferencia(corpo);
            if (!corpo || !camera || !referencia) {
                fprintf(stderr, "could not make the bodies and cameras\n");
                principal_finalizar(true);
                return 1;
            }
            for (auto mudar : {video_referencia_mudarMargemEsq, video_referencia_mudarMargemDir,
                               video_referencia_mudarMargemCim, video_referencia_mudarMargemBai})
                mudar(referencia, 100);
            video_camera_adicionarReferencia(camera, referencia);
            corpos.push_back(corpo);
            cameras.push_back(camera);
            referencias.push_back(referencia);
        }

        // The layout alone; moving the bodies is not timed.
        double layout = 0;
        unsigned long visoes = 0;
        for (long q = 0; q < quadros; q++) {
            mover(corpos, ++passo);
            double antes = agora();
            VIDEO_configurarCameras();
            layout += agora() - antes;
            visoes += VIDEO_pegarQuantidadeVisoes();
        }
        layout /= quadros;

        double quadro = 0;
        for (long q = 0; q < quadros; q++) {
            mover(corpos, ++passo);
            double antes = agora();
            principal_atualizar(16);
            quadro += agora() - antes;
        }
        quadro /= quadros;

        printf("%u camera%s: layout %7.2f us (%.1f views on average); level frame %9.3f ms; "
               "layout / frame %.3f %%\n",
               quantidade, quantidade == 1 ? " " : "s", layout * 1e6, static_cast<double>(visoes) / quadros,
               quadro * 1000, 100 * layout / quadro);
    }
    principal_finalizar(true);
    return 0;
}
