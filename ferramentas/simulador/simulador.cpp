// Runs the real game with a fixed step, for a simulated time or through a walkthrough file, reports how
// long that took and where the character ended, and can write frames of the window as pictures.
//   simulador [minutes] [step in ms] [S to draw every frame] [-quadros folder n]
//   simulador -roteiro file [step in ms] [S] [-quadros folder n]
//   simulador -resistencia minutes [step in ms]
//   simulador -reproduzir file [S|N]
// Real-time frames are neither even nor alike from run to run: -variar gives every frame a random length
// between the step and a longer one, and -rastro prints where the character is as the run goes.
#include "conteudo/conteudo.h"
#include "motor/engine.h"
#include "motor/fisica.h"
#include "motor/tempo.h"
#include "principal/principal.h"
#include "resistencia.h"
#include "roteiro.h"
#include "simulacao.h"

#include "ferramentas/argumentos.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <random>
#include <string>
#include <vector>

static const char* const SIMULADOR_USO =
    "uso: simulador [minutos] [passo] [S|N] [-quadros pasta n]\n"
    "     simulador -roteiro arquivo [passo] [S|N] [-quadros pasta n]\n"
    "     simulador -resistencia minutos [passo]\n"
    "     simulador -reproduzir arquivo [S|N]\n"
    "  minutos   tempo de jogo simulado, de 0.001 a 1440 (padrao 10)\n"
    "  passo     duracao de cada quadro em ms, inteiro de 1 a 1000 (padrao 16)\n"
    "  S         desenha cada quadro (padrao N: so a logica do jogo)\n"
    "  -roteiro  corre o roteiro do arquivo, do inicio do jogo ate a sua linha fim\n"
    "  -quadros  desenha e grava um quadro a cada n (1 a 1000000) como PNG na pasta, criada se faltar\n"
    "  -resistencia  joga em volta pelos trampolins e pela ponte por 3 a 1440 minutos, sem desenhar,\n"
    "            escreve a memoria e as contagens a cada minuto e falha se alguma cresce\n"
    "  -variar maximo semente  cada quadro dura entre passo e maximo ms, sorteado a partir da semente\n"
    "  -rastro ms  escreve a posicao do personagem a cada ms de jogo\n"
    "  -reproduzir  joga de novo, quadro a quadro, a sessao gravada pelo jogo com -gravar, e termina\n"
    "            com a mesma linha que o jogo (estado igual ao gravado, ou saida 2)\n";

namespace {

struct _simulador_opcoes {
    double minutos = 10;
    long passo = 16;
    char desenhar = 'N';
    const char* roteiro = nullptr; // walkthrough file, as given
    const char* quadros = nullptr; // folder of the pictures, as given
    long cada = 0;                 // a picture every this many frames
    long resistencia = 0;          // minutes of the long run; 0 for none
    long maximo = 0;               // the longest random frame, ms; 0: every frame lasts the step
    long semente = 0;
    long rastro = 0;                  // a position line every this many ms of game time; 0: none
    const char* reproduzir = nullptr; // recorded session to play back, as given
};

// "-roteiro file" and "-quadros folder n", each at most once, anywhere; the rest kept in order.
bool SIMULADOR_lerOpcoesNomeadas(int argc, char** argv, _simulador_opcoes* o,
                                 std::vector<const char*>* resto) {
    for (int i = 1; i < argc; i++) {
        if (strcmp(argv[i], "-roteiro") == 0) {
            if (o->roteiro || i + 1 >= argc || !*argv[i + 1]) return false;
            o->roteiro = argv[++i];
        } else if (strcmp(argv[i], "-resistencia") == 0) {
            if (o->resistencia || i + 1 >= argc ||
                !ferramentas_lerInteiro(argv[i + 1], SIMULACAO_RESISTENCIA_MINIMO, 1440, &o->resistencia))
                return false;
            i++;
        } else if (strcmp(argv[i], "-quadros") == 0) {
            if (o->quadros || i + 2 >= argc || !*argv[i + 1] ||
                !ferramentas_lerInteiro(argv[i + 2], 1, 1000000, &o->cada))
                return false;
            o->quadros = argv[i + 1];
            i += 2;
        } else if (strcmp(argv[i], "-variar") == 0) {
            if (o->maximo || i + 2 >= argc || !ferramentas_lerInteiro(argv[i + 1], 1, 1000, &o->maximo) ||
                !ferramentas_lerInteiro(argv[i + 2], 0, 1000000000, &o->semente))
                return false;
            i += 2;
        } else if (strcmp(argv[i], "-reproduzir") == 0) {
            if (o->reproduzir || i + 1 >= argc || !*argv[i + 1]) return false;
            o->reproduzir = argv[++i];
        } else if (strcmp(argv[i], "-rastro") == 0) {
            if (o->rastro || i + 1 >= argc || !ferramentas_lerInteiro(argv[i + 1], 1, 1000000, &o->rastro))
                return false;
            i += 1;
        } else {
            resto->push_back(argv[i]);
        }
    }
    return true;
}

// [minutes] [step] [S|N]; a walkthrough says how long the run lasts, so then minutes are not given.
bool SIMULADOR_lerOpcoes(int argc, char** argv, _simulador_opcoes* o) {
    std::vector<const char*> p;
    if (!SIMULADOR_lerOpcoesNomeadas(argc, argv, o, &p)) return false;
    size_t i = 0;
    // A long run plays its own keys, undrawn, and says how long it lasts.
    if (o->resistencia && (o->roteiro || o->quadros)) return false;
    // A recorded session brings its own frames and events: at most whether to draw them.
    if (o->reproduzir) {
        if (o->roteiro || o->resistencia || o->maximo || o->rastro) return false;
        if (i < p.size()) {
            if (strcmp(p[i], "S") != 0 && strcmp(p[i], "N") != 0) return false;
            o->desenhar = p[i++][0];
        }
        return i == p.size();
    }
    if (!o->roteiro && !o->resistencia && i < p.size() &&
        !ferramentas_lerReal(p[i++], 0.001, 1440, &o->minutos))
        return false;
    if (i < p.size() && !ferramentas_lerInteiro(p[i++], 1, 1000, &o->passo)) return false;
    if (o->resistencia) return i == p.size();
    if (i < p.size()) {
        if (strcmp(p[i], "S") != 0 && strcmp(p[i], "N") != 0) return false;
        o->desenhar = p[i++][0];
    }
    return i == p.size();
}

// The character's body position, pixels; false when there is no character.
bool SIMULADOR_posicaoDoPersonagem(double* x, double* y) {
    unsigned personagem = conteudo_pegarPersonagem();
    if (!personagem || fisica_existeCorpo(personagem) != 'S') return false;
    *x = engine_propriedade_pegarValor(ENGINE_MODULO_FISICA, FISICA_MODELO_CORPO, FISICA_CORPO_X, personagem,
                                       nullptr) /
         10.0;
    *y = engine_propriedade_pegarValor(ENGINE_MODULO_FISICA, FISICA_MODELO_CORPO, FISICA_CORPO_Y, personagem,
                                       nullptr) /
         10.0;
    return true;
}

// Frames of random length, with every action run before the first frame that reaches its time, as the
// harness does; and the character's position printed every `rastro` ms.
unsigned long SIMULADOR_executarVariando(const _simulador_opcoes& o, unsigned duracao,
                                         std::vector<_simulacao_acao> acoes) {
    std::stable_sort(acoes.begin(), acoes.end(),
                     [](const _simulacao_acao& a, const _simulacao_acao& b) { return a.tempo < b.tempo; });
    std::mt19937 gerador(static_cast<unsigned>(o.semente));
    long maximo = o.maximo > o.passo ? o.maximo : o.passo;
    std::uniform_int_distribution<long> sorteio(o.passo, maximo);
    size_t proxima = 0;
    unsigned fim = tempo_tempoAtual() + duracao, rastro = 0;
    unsigned long quadros = 0;
    while (tempo_tempoAtual() < fim) {
        while (proxima < acoes.size() && acoes[proxima].tempo <= tempo_tempoAtual())
            acoes[proxima++].fazer();
        auto passo = static_cast<unsigned>(o.maximo ? sorteio(gerador) : o.passo);
        tempo_avancar(passo);
        principal_atualizar(static_cast<int>(passo));
        quadros++;
        double x = 0, y = 0;
        if (o.rastro && tempo_tempoAtual() >= rastro && SIMULADOR_posicaoDoPersonagem(&x, &y)) {
            printf("%u ms: x %.1f, y %.1f\n", tempo_tempoAtual(), x, y);
            rastro = tempo_tempoAtual() - tempo_tempoAtual() % static_cast<unsigned>(o.rastro) +
                     static_cast<unsigned>(o.rastro);
        }
    }
    while (proxima < acoes.size() && acoes[proxima].tempo <= tempo_tempoAtual())
        acoes[proxima++].fazer();
    return quadros;
}

void SIMULADOR_resumir(unsigned long ms, unsigned long quadros, long passo, double segundos) {
    printf("%.3f s of game time, %lu frames of %ld ms, in %.2f s (%.0f frames/s)", ms / 1000.0, quadros,
           passo, segundos, quadros / (segundos > 0 ? segundos : 1e-9));
    double x = 0, y = 0;
    if (SIMULADOR_posicaoDoPersonagem(&x, &y))
        printf("; character at x %.1f, y %.1f px", x, y);
    else
        printf("; no character");
    std::string erro;
    unsigned long gravados = simulacao_pegarQuadrosGravados(&erro);
    if (gravados || !erro.empty()) printf("; %lu pictures written", gravados);
    printf("\n");
}

// Plays a recorded session back frame for frame and prints the game's own closing line; 2 when the file
// cannot be played or the state goes otherwise than recorded.
int SIMULADOR_reproduzir(const _simulador_opcoes& o) {
    std::string erro;
    if (!principal_abrirReproducao(o.reproduzir, &erro)) {
        fprintf(stderr, "%s\n", erro.c_str());
        return PRINCIPAL_SAIDA_SESSAO;
    }
    ferramentas_irParaPastaDoJogo();
    if (!simulacao_iniciar(o.desenhar, o.desenhar == 'S' || o.quadros ? 'S' : 'N')) {
        simulacao_finalizar();
        return 1;
    }
    principal_mudarPausaPorFoco('S'); // as in the game that recorded it
    principal_comecarReproducao();
    int quadro = 1;
    while ((quadro = principal_reproduzirQuadro('N', &erro)) > 0) {
    }
    std::string resumo = principal_encerrarReproducao(&erro);
    printf("%s\n", resumo.c_str());
    simulacao_finalizar();
    if (quadro < 0 || !erro.empty()) {
        fprintf(stderr, "%s\n", erro.c_str());
        return PRINCIPAL_SAIDA_SESSAO;
    }
    return 0;
}

} // namespace

int main(int argc, char** argv) {
    _simulador_opcoes o;
    if (!SIMULADOR_lerOpcoes(argc, argv, &o)) return ferramentas_usar(SIMULADOR_USO);
    if (o.reproduzir) return SIMULADOR_reproduzir(o);
    // Both are named from where the user stands, before the tool moves to the game's folder.
    std::vector<_simulacao_acao> acoes;
    unsigned fim = 0;
    std::string erro;
    if (o.roteiro && !simulacao_lerRoteiro(o.roteiro, &acoes, &fim, &erro)) {
        fprintf(stderr, "%s\n", erro.c_str());
        return 1;
    }
    if (o.quadros && !simulacao_gravarQuadros(o.quadros, static_cast<unsigned>(o.cada), &erro)) {
        fprintf(stderr, "simulador: %s\n", erro.c_str());
        return 1;
    }
    ferramentas_irParaPastaDoJogo();
    // Drawing nothing, the tool needs no display: it runs over ssh or in a container as it is.
    if (!simulacao_iniciar(o.desenhar, o.desenhar == 'S' || o.quadros ? 'S' : 'N')) { // reason already given
        simulacao_finalizar();
        return 1;
    }
    if (o.resistencia) {
        auto relogio = std::chrono::steady_clock::now();
        bool ok =
            simulacao_resistir(static_cast<unsigned>(o.resistencia), static_cast<unsigned>(o.passo), stdout);
        double segundos = std::chrono::duration<double>(std::chrono::steady_clock::now() - relogio).count();
        printf("%ld simulated minutes in %.1f s: %s\n", o.resistencia, segundos, ok ? "ok" : "FAILED");
        simulacao_finalizar();
        return ok ? 0 : 1;
    }
    unsigned inicio = tempo_tempoAtual();
    unsigned duracao =
        o.roteiro ? (fim > inicio ? fim - inicio : 0) : static_cast<unsigned>(o.minutos * 60000);
    auto relogio = std::chrono::steady_clock::now();
    unsigned long quadros =
        o.maximo || o.rastro ? SIMULADOR_executarVariando(o, duracao, std::move(acoes))
                             : simulacao_executar(duracao, static_cast<unsigned>(o.passo), std::move(acoes));
    double segundos = std::chrono::duration<double>(std::chrono::steady_clock::now() - relogio).count();
    SIMULADOR_resumir(tempo_tempoAtual() - inicio, quadros, o.passo, segundos);
    simulacao_pegarQuadrosGravados(&erro);
    if (!erro.empty()) fprintf(stderr, "simulador: %s\n", erro.c_str());
    simulacao_finalizar();
    return erro.empty() ? 0 : 1;
}
