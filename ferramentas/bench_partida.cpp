// Start-up cost, measured side by side in one run (under an X display, from the build folder where
// recursos.dad and the loose resources in recursos/ are): each round starts, as fresh processes,
//   1. the game, up to its first presented frame;
//   2. a plain SFML program that opens a window of the same size and style, loads the pictures the game
//      opened from loose PNG files into textures and presents one frame;
// and decodes the same loose PNG files here, for reference. Each figure is the median of its rounds;
// a child's time runs from just before it is started until it has presented its frame.
//   bench_partida [rounds]   (1 to 100000, 7 by default)
#include "ferramentas/argumentos.h"
#include "motor/engine.h"
#include "motor/tempo.h"
#include "motor/video.h"
#include "principal/principal.h"
#include "video/video_interno.h"

#include <SFML/Graphics.hpp>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace {

// Seconds on the system's monotonic clock, which parent and children share.
double agora() {
    return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

// What a child reports: when it presented its frame, and (the game) its window and pictures.
struct _partida_relato {
    double quadro = 0; // monotonic time of the first presented frame; 0 when the child failed
    std::string largura, altura;
    std::vector<std::string> imagens;
};

// Runs this program again with args; returns what it reported on lines "quadro t", "janela w h" and
// "imagem name" (the game may write other lines there).
_partida_relato executar(const std::vector<std::string>& args, double* inicio) {
    int tubo[2];
    _partida_relato relato;
    if (pipe(tubo) != 0) return relato;
    std::vector<char*> argv;
    std::string eu = "/proc/self/exe";
    argv.push_back(eu.data());
    for (const std::string& a : args)
        argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    *inicio = agora();
    pid_t filho = fork();
    if (filho == 0) {
        dup2(tubo[1], 1);
        close(tubo[0]);
        close(tubo[1]);
        execv(argv[0], argv.data());
        _exit(127);
    }
    close(tubo[1]);
    std::string saida;
    char bloco[4096];
    ssize_t n;
    while ((n = read(tubo[0], bloco, sizeof bloco)) > 0)
        saida.append(bloco, static_cast<size_t>(n));
    close(tubo[0]);
    int estado = 0;
    waitpid(filho, &estado, 0);
    if (filho < 0 || !WIFEXITED(estado) || WEXITSTATUS(estado) != 0) return relato;
    for (size_t p = 0; p < saida.size();) {
        size_t q = saida.find('\n', p);
        if (q == std::string::npos) q = saida.size();
        std::string linha = saida.substr(p, q - p);
        p = q + 1;
        if (linha.rfind("quadro ", 0) == 0) relato.quadro = atof(linha.c_str() + 7);
        if (linha.rfind("imagem ", 0) == 0) relato.imagens.push_back(linha.substr(7));
        if (linha.rfind("janela ", 0) == 0) {
            size_t espaco = linha.find(' ', 7);
            relato.largura = linha.substr(7, espaco - 7);
            relato.altura = espaco == std::string::npos ? "" : linha.substr(espaco + 1);
        }
    }
    return relato;
}

// Child: the game up to its first presented frame; prints the time, its window size and the pictures
// it opened, and leaves without shutting down (the parent does not time that).
int filhoJogo() {
    if (!principal_verificarTela()) return 1;
    sf::RenderWindow janela;
    _principal_opcoes opcoes = {'N', 'N', 'N', 'N', 'N', 'N', nullptr, nullptr};
    if (!principal_iniciar(&opcoes, &janela)) return 1;
    tempo_avancar(1);
    principal_atualizar(1);
    printf("quadro %.6f\njanela %ld %ld\n", agora(), video_pegarLargura(), video_pegarAltura());
    unsigned quantidade = engine_vetorPersistente_pegarTamanho(ENGINE_MODULO_VIDEO, VIDEO.texturas);
    for (unsigned h = 1; h <= quantidade; h++)
        if (_video_textura* t = VIDEO_pegarTextura(h)) printf("imagem %s\n", t->caminho);
    fflush(stdout);
    _exit(0);
}

// Child: plain SFML, the same window (size, style, context) and pictures from loose files, one frame.
int filhoSFML(int argc, char** argv) {
    unsigned largura = static_cast<unsigned>(atol(argv[2])), altura = static_cast<unsigned>(atol(argv[3]));
    sf::RenderWindow janela(sf::VideoMode(largura, altura, 32), "Moss Rover 2", sf::Style::Default,
                            sf::ContextSettings(0, 0, 0, 2, 0));
    janela.setPosition(sf::Vector2i(0, 0));
    janela.setVerticalSyncEnabled(false);
    std::vector<sf::Texture> texturas(static_cast<size_t>(argc - 4));
    for (int i = 4; i < argc; i++)
        if (!texturas[static_cast<size_t>(i - 4)].loadFromFile(std::string("recursos/") + argv[i])) return 1;
    janela.clear();
    janela.display();
    printf("quadro %.6f\n", agora());
    fflush(stdout);
    _exit(0);
}

double decodificar(const std::vector<std::string>& imagens) {
    double inicio = agora();
    sf::Image imagem;
    for (const std::string& nome : imagens)
        imagem.loadFromFile("recursos/" + nome);
    return agora() - inicio;
}

double mediana(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v.size() % 2 ? v[v.size() / 2] : (v[v.size() / 2 - 1] + v[v.size() / 2]) / 2;
}

} // namespace

static const char* const BENCH_PARTIDA_USO =
    "uso: bench_partida [rodadas]   (inteiro de 1 a 100000, padrao 7)\n";

int main(int argc, char** argv) {
    if (argc >= 2 && strcmp(argv[1], "-jogo") == 0) return filhoJogo();
    if (argc >= 4 && strcmp(argv[1], "-sfml") == 0) return filhoSFML(argc, argv);
    long rodadas = 7;
    if (!ferramentas_lerQuadros(argc, argv, &rodadas)) return ferramentas_usar(BENCH_PARTIDA_USO);
    ferramentas_irParaPastaDoJogo();
    if (!principal_verificarTela()) return 1;

    std::vector<double> jogo, sfml, png;
    std::vector<std::string> imagens;
    for (long r = 0; r < rodadas; r++) {
        double inicio = 0;
        _partida_relato relato = executar({"-jogo"}, &inicio);
        if (!relato.quadro || relato.imagens.empty()) {
            fprintf(stderr, "bench_partida: o jogo nao chegou ao primeiro quadro\n");
            return 1;
        }
        jogo.push_back(relato.quadro - inicio);
        imagens = relato.imagens;
        std::vector<std::string> args = {"-sfml", relato.largura, relato.altura};
        args.insert(args.end(), imagens.begin(), imagens.end());
        _partida_relato simples = executar(args, &inicio);
        if (!simples.quadro) {
            fprintf(stderr, "bench_partida: o programa SFML simples falhou\n");
            return 1;
        }
        sfml.push_back(simples.quadro - inicio);
        png.push_back(decodificar(imagens));
    }
    double j = mediana(jogo), s = mediana(sfml), p = mediana(png);
    printf("start-up to first frame, medians of %ld rounds: game %.3f s; plain SFML, same window and %zu "
           "pictures from loose PNG files %.3f s; ratio %.2f (target <= 1.2)\n",
           rodadas, j, imagens.size(), s, j / s);
    printf("loose PNG decoding of the same pictures %.3f s; game start-up / decoding %.2f\n", p, j / p);
    return 0;
}
