// Level start-up and frame costs, measured side by side in one run (under an X display; it reads
// recursos.dad and the loose resources in recursos/ from the build folder):
//   1. decoding the level's 20 pictures from loose PNG files, against the game's start-up up to its
//      first presented frame (which reads the same pictures through the archive);
//   2. the frame time of the level with the player walking right (after the opening, whose white screen
//      hides the level), against a plain SFML program drawing what that frame drew (one vertex array per
//      picture and view) and against an empty clear-and-present frame, with the heap allocations per
//      game frame. The three alternate in rounds, so that the machine's drift hits them alike; each
//      round first captures one game frame, which its reference frames then redraw.
#include "conteudo/level_0_mapa.h"
#include "ferramentas/alocacoes.h"
#include "ferramentas/argumentos.h"
#include "motor/entrada.h"
#include "motor/tempo.h"
#include "motor/video.h"
#include "principal/principal.h"
#include "video/video_interno.h"

#include <SFML/Graphics.hpp>
#include <SFML/Window/Event.hpp>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <string>
#include <vector>

namespace {

double agora() {
    return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

double decodificarSoltas() {
    double inicio = agora();
    sf::Image imagem;
    imagem.loadFromFile("recursos/fundo.png");
    for (unsigned i = 0; i < CONTEUDO_QUANTIDADE_IMAGENS_TILES; i++)
        imagem.loadFromFile(std::string("recursos/") + CONTEUDO_IMAGENS_TILES[i]);
    return agora() - inicio;
}

// One frame of the game at a fixed step, its clock advanced as the frame loop's wait would.
void quadro(unsigned passo) {
    tempo_avancar(passo);
    principal_atualizar(static_cast<int>(passo));
}

// Runs the opening undrawn until input is taken (12.5 s) and sets the player walking right.
void andarDepoisDaAbertura() {
    video_mudarDesenho('N');
    while (tempo_tempoAtual() < 13000)
        quadro(16);
    video_mudarDesenho('S');
    sf::Event evento{};
    evento.type = sf::Event::KeyPressed;
    evento.key.code = sf::Keyboard::Right;
    entrada_adicionarEvento(evento);
}

// One picture seen through one view: everything the captured frame drew of it there.
struct Grupo {
    const sf::Texture* textura;
    sf::View visao;
    sf::VertexArray vertices{sf::Triangles};
};

bool mesmaVisao(const sf::View& a, const sf::View& b) {
    return a.getCenter() == b.getCenter() && a.getSize() == b.getSize() &&
           a.getRotation() == b.getRotation() && a.getViewport() == b.getViewport();
}

// The next game frame drawn and regrouped by picture and view, in order of first appearance.
std::vector<Grupo> capturar() {
    std::vector<_video_capturado> capturados;
    VIDEO.captura = &capturados;
    quadro(16);
    VIDEO.captura = nullptr;
    std::vector<Grupo> grupos;
    for (const _video_capturado& c : capturados) {
        auto g = std::find_if(grupos.begin(), grupos.end(), [&c](const Grupo& g) {
            return g.textura == c.textura && mesmaVisao(g.visao, c.visao);
        });
        if (g == grupos.end()) g = grupos.insert(grupos.end(), Grupo{c.textura, c.visao});
        for (const sf::Vertex& v : c.vertices)
            g->vertices.append(v);
    }
    return grupos;
}

void desenharReferencia(sf::RenderWindow& janela, const std::vector<Grupo>& grupos) {
    janela.clear(sf::Color::Black);
    for (const Grupo& g : grupos) {
        janela.setView(g.visao);
        janela.draw(g.vertices, sf::RenderStates(g.textura));
    }
    janela.display();
}

double mediana(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

const int RODADAS = 7; // rounds of the frame comparison

} // namespace

static const char* const BENCH_NIVEL_USO =
    "uso: bench_nivel [quadros]   (inteiro de 1 a 100000, padrao 300)\n";

int main(int argc, char** argv) {
    long quadros = 300;
    if (!ferramentas_lerQuadros(argc, argv, &quadros)) return ferramentas_usar(BENCH_NIVEL_USO);
    ferramentas_irParaPastaDoJogo();
    if (!principal_verificarTela()) return 1;
    double soltas = decodificarSoltas();

    double inicio = agora();
    sf::RenderWindow janela;
    _principal_opcoes opcoes = {'N', 'N', 'N', 'N', 'N', 'N', nullptr, nullptr};
    if (!principal_iniciar(&opcoes, &janela)) {
        principal_finalizar(false);
        return 1;
    }
    quadro(1);
    double primeiroQuadro = agora() - inicio;

    andarDepoisDaAbertura();
    long porRodada = std::max(1L, quadros / RODADAS);
    std::vector<double> jogo, referencia, vazio, razoes, razoesVazio;
    unsigned long alocacoes = 0, imagens = 0, triangulos = 0;
    for (int r = 0; r < RODADAS; r++) {
        std::vector<Grupo> grupos = capturar();
        imagens = grupos.size(), triangulos = 0;
        for (const Grupo& g : grupos)
            triangulos += g.vertices.getVertexCount() / 3;

        unsigned long antes = ferramentas_pegarAlocacoes();
        double inicio = agora();
        for (long i = 0; i < porRodada; i++)
            quadro(16);
        double j = (agora() - inicio) / porRodada;
        alocacoes += ferramentas_pegarAlocacoes() - antes;

        inicio = agora();
        for (long i = 0; i < porRodada; i++)
            desenharReferencia(janela, grupos);
        double f = (agora() - inicio) / porRodada;
        VIDEO_usarVisaoPadrao(); // what the game's next frame expects to start from

        inicio = agora();
        for (long i = 0; i < porRodada; i++) {
            janela.clear();
            janela.display();
        }
        double v = (agora() - inicio) / porRodada;
        jogo.push_back(j), referencia.push_back(f), vazio.push_back(v);
        razoes.push_back(j / f), razoesVazio.push_back(j / v);
    }
    double alocacoesPorQuadro = static_cast<double>(alocacoes) / static_cast<double>(porRodada * RODADAS);
    principal_finalizar(true);

    printf("start-up to first frame %.3f s; loose PNG decoding of the same pictures %.3f s; ratio %.2f\n",
           primeiroQuadro, soltas, primeiroQuadro / soltas);
    printf("level frame, player walking %.3f ms; plain SFML redraw of that frame (%lu vertex arrays, %lu "
           "triangles) %.3f ms; ratio %.2f; empty clear-and-present %.3f ms; ratio %.2f; heap allocations "
           "per level frame %.1f (medians of %d rounds of %ld frames)\n",
           mediana(jogo) * 1000, imagens, triangulos, mediana(referencia) * 1000, mediana(razoes),
           mediana(vazio) * 1000, mediana(razoesVazio), alocacoesPorQuadro, RODADAS, porRodada);
    return 0;
}
