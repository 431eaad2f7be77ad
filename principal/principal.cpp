// Start-up, frame loop and shut-down of the game. Every module starts here, in the one order that
// lets each find what it needs already registered; there is no control flow above the modules.
#include "principal/principal.h"

#include "conteudo/conteudo.h"
#include "motor/arquivo.h"
#include "motor/audio.h"
#include "motor/dados.h"
#include "motor/engine.h"
#include "motor/entidades.h"
#include "motor/entrada.h"
#include "motor/fisica.h"
#include "motor/plataforma.h"
#include "motor/tempo.h"
#include "motor/video.h"
#include "principal/ajuda.h"
#include "principal/chave_recursos.h"

#include <SFML/Graphics/RenderWindow.hpp>
#include <cstdio>
#include <cstring>
#include <ctime>

_principal_opcoes principal_lerOpcoes(int argc, char** argv) {
    _principal_opcoes opcoes = {'N', 'N', 'S', 'N', 'N', 'N', nullptr, nullptr};
    for (int i = 1; i < argc; i++) {
        if (strcmp(argv[i], "-log") == 0)
            opcoes.log = 'S';
        else if (strcmp(argv[i], "-telacheia") == 0)
            opcoes.telaCheia = 'S';
        else if (strcmp(argv[i], "-vsyncOff") == 0)
            opcoes.vsync = 'N';
        else if (strcmp(argv[i], "-h") == 0 || strcmp(argv[i], "--help") == 0)
            opcoes.ajuda = 'S';
        else if (strcmp(argv[i], "-assistido") == 0)
            opcoes.assistido = 'S';
        else if (strcmp(argv[i], "-semefeitos") == 0)
            opcoes.semEfeitos = 'S';
        else if (strcmp(argv[i], "-gravar") == 0 && i + 1 < argc)
            opcoes.gravar = argv[++i];
        else if (strcmp(argv[i], "-reproduzir") == 0 && i + 1 < argc)
            opcoes.reproduzir = argv[++i];
    }
    return opcoes;
}

// The game's resource archive, opened from the working folder, and its key (a build setting).
static const char* const PRINCIPAL_RECURSOS = "recursos.dad";
static const unsigned char PRINCIPAL_CHAVE[16] = {PRINCIPAL_CHAVE_BYTES};
static const char* const PRINCIPAL_TITULO = "Moss Rover 2";

const unsigned char* principal_pegarChave() {
    return PRINCIPAL_CHAVE;
}

void principal_nomearRecursos() {
    plataforma_mudarRecursos(PRINCIPAL_RECURSOS, PRINCIPAL_CHAVE);
}

namespace {

// The seed asked for (0: the clock's) and the one the last start used.
struct {
    unsigned pedida;
    unsigned usada;
} PRINCIPAL_SEMENTE = {0, 0};

// Why a module whose start answers only 1 or 0 could not start.
const char* PRINCIPAL_falha(unsigned modulo) {
    const char* motivo = engine_pegarFalhaInicio(modulo);
    return motivo ? motivo : "Falha sem motivo";
}

const char* PRINCIPAL_iniciarEngine(const _principal_opcoes*, sf::RenderWindow*) {
    return engine_iniciar(true);
}

const char* PRINCIPAL_iniciarTempo(const _principal_opcoes* opcoes, sf::RenderWindow*) {
    // Millisecond ticks: every module's time is in milliseconds.
    return tempo_iniciar(opcoes->log, 1000) ? nullptr : PRINCIPAL_falha(ENGINE_MODULO_TEMPO);
}

const char* PRINCIPAL_iniciarFisica(const _principal_opcoes* opcoes, sf::RenderWindow*) {
    return fisica_iniciar(opcoes->log, 1000) ? nullptr : PRINCIPAL_falha(ENGINE_MODULO_FISICA);
}

const char* PRINCIPAL_iniciarVideo(const _principal_opcoes* opcoes, sf::RenderWindow* janela) {
    video_mudarTitulo(PRINCIPAL_TITULO);
    return video_iniciar(opcoes->log, opcoes->telaCheia, opcoes->vsync, janela);
}

const char* PRINCIPAL_iniciarAudio(const _principal_opcoes* opcoes, sf::RenderWindow*) {
    // Without a sound device the module still starts, and the game goes on silently.
    return audio_iniciar(opcoes->log) ? nullptr : PRINCIPAL_falha(ENGINE_MODULO_AUDIO);
}

const char* PRINCIPAL_iniciarDados(const _principal_opcoes* opcoes, sf::RenderWindow*) {
    return dados_iniciar(opcoes->log);
}

const char* PRINCIPAL_iniciarEntrada(const _principal_opcoes* opcoes, sf::RenderWindow* janela) {
    // Makes body 1, the pointer's, before any entity exists.
    return entrada_iniciar(opcoes->log, janela) ? nullptr : PRINCIPAL_falha(ENGINE_MODULO_ENTRADA);
}

const char* PRINCIPAL_iniciarArquivo(const _principal_opcoes* opcoes, sf::RenderWindow*) {
    arquivo_iniciar(opcoes->log);
    return engine_pegarFalhaInicio(ENGINE_MODULO_ARQUIVO);
}

// Without the resource archive there is nothing to show.
const char* PRINCIPAL_iniciarPlataforma(const _principal_opcoes* opcoes, sf::RenderWindow*) {
    principal_nomearRecursos();
    return plataforma_iniciar(opcoes->log);
}

const char* PRINCIPAL_iniciarEntidades(const _principal_opcoes* opcoes, sf::RenderWindow*) {
    // Decoding the level's pictures ahead on the second core (video_anteciparImagens) stays off: with
    // the liblzma worker and the renderer's threads it shows no start-up gain on two cores.
    plataforma_guardarMemoriaLivre(); // each picture decodes into memory the previous one freed
    const char* erro = entidades_iniciar(opcoes->log); // the game content builds the whole level here
    // Decoded pictures are megabytes each and freed once uploaded; a software renderer keeps its GPU
    // copies in process memory too, so what the allocator kept of them goes back to the system.
    plataforma_devolverMemoriaLivre();
    return erro;
}

} // namespace

const _principal_modulo PRINCIPAL_MODULOS[] = {
    {"Erro ao iniciar o modulo engine: ", PRINCIPAL_iniciarEngine, nullptr},
    {"Erro ao iniciar o modulo de tempo: ", PRINCIPAL_iniciarTempo, nullptr},
    {"Erro ao iniciar o modulo de fisica: ", PRINCIPAL_iniciarFisica, nullptr},
    {"Erro ao iniciar o modulo de video: ", PRINCIPAL_iniciarVideo, nullptr},
    {"Erro ao iniciar o modulo de audio: ", PRINCIPAL_iniciarAudio, nullptr},
    {"Erro ao iniciar o modulo de dados: ", PRINCIPAL_iniciarDados, nullptr},
    {"Erro ao iniciar o modulo de entrada: ", PRINCIPAL_iniciarEntrada, nullptr},
    {"Erro ao iniciar o modulo de arquivo: ", PRINCIPAL_iniciarArquivo, nullptr},
    // The archive's own text ("Erro ao abrir arquivo de recursos") names it; the layer that refused it
    // follows.
    {"", PRINCIPAL_iniciarPlataforma, plataforma_pegarMotivo},
    {"Erro ao iniciar o modulo de entidades: ", PRINCIPAL_iniciarEntidades, nullptr},
};
const unsigned PRINCIPAL_QUANTIDADE_MODULOS = sizeof PRINCIPAL_MODULOS / sizeof *PRINCIPAL_MODULOS;

bool principal_iniciar(const _principal_opcoes* opcoes, sf::RenderWindow* janela) {
    // One generator for the whole program; the first draw after seeding is thrown away.
    PRINCIPAL_SEMENTE.usada =
        PRINCIPAL_SEMENTE.pedida ? PRINCIPAL_SEMENTE.pedida : static_cast<unsigned>(time(nullptr));
    dados_gerador_semear(PRINCIPAL_SEMENTE.usada);
    dados_gerador_sortear();
    entidades_mudarRegistro(conteudo_registrar_entidades);
    principal_instalarControles();
    for (const _principal_modulo& modulo : PRINCIPAL_MODULOS) {
        if (const char* erro = modulo.iniciar(opcoes, janela)) {
            // Regardless of -log: a game that cannot start says why, on one line.
            const char* motivo = modulo.motivo ? modulo.motivo() : nullptr;
            fprintf(stderr, "%s%s%s%s\n", modulo.prefixo, erro, motivo ? ": " : "", motivo ? motivo : "");
            return false;
        }
    }
    if (janela) video_criarJanela(); // the harness runs the game logic alone without one
    return true;
}

void principal_atualizarJogo(int passo) {
    dados_atualizar(passo);
    fisica_atualizar(passo);
    video_atualizar(passo);
    audio_atualizar(passo); // last: sounds are placed from this frame's bodies and camera views
}

void principal_mudarSemente(unsigned semente) {
    PRINCIPAL_SEMENTE.pedida = semente;
}

unsigned principal_pegarSemente() {
    return PRINCIPAL_SEMENTE.usada;
}

void principal_atualizar(int passo) {
    principal_gravarInicioDoQuadro(static_cast<unsigned>(passo));
    plataforma_atualizar();
    entrada_atualizar(); // input handlers run before this frame's physics step
    if (principal_pegarPausa() == 'S')
        video_redesenhar();
    else
        principal_atualizarJogo(passo);
    principal_atenderControles();
    principal_gravarFimDoQuadro();
}

// The starts' mirror, but for the platform module.
void principal_finalizar(bool jogou) {
    if (jogou) entidades_finalizar();
    arquivo_finalizar();
    entrada_finalizar();
    dados_finalizar();
    audio_finalizar();
    video_finalizar();
    fisica_finalizar();
    tempo_finalizar();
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

// The game's own frames, paced by the clock, until the window closes.
static void PRINCIPAL_jogar(sf::RenderWindow& janela) {
    while (janela.isOpen())
        principal_atualizar(static_cast<int>(tempo_aguardar()));
}

// A recorded session's frames, paced as they were played, until they run out, the state goes otherwise
// than recorded, or the window is closed. False with the reason in *erro when the state differed.
static bool PRINCIPAL_reproduzir(sf::RenderWindow& janela, std::string* erro) {
    principal_comecarReproducao();
    int quadro = 1;
    while (janela.isOpen() && (quadro = principal_reproduzirQuadro('S', erro)) > 0) {
    }
    return quadro >= 0;
}

int principal_executar(int argc, char** argv) {
    _principal_opcoes opcoes = principal_lerOpcoes(argc, argv);
    // Asking how to play needs no display, and no module may have started.
    if (opcoes.ajuda == 'S') {
        principal_mostrarAjuda();
        return PRINCIPAL_SAIDA_OK;
    }
    std::string erro;
    // A session to play back is read whole first: a file that cannot be played opens no window.
    if (opcoes.reproduzir) {
        if (!principal_abrirReproducao(opcoes.reproduzir, &erro)) {
            fprintf(stderr, "%s\n", erro.c_str());
            return PRINCIPAL_SAIDA_SESSAO;
        }
    } else {
        _conteudo_opcoes escolhas = {opcoes.assistido == 'S' ? 'S' : 'N',
                                     opcoes.semEfeitos == 'S' ? 'N' : 'S'};
        conteudo_mudarOpcoes(&escolhas);
    }
    // The window object reaches for the display as soon as it exists, and the media library ends the
    // process when there is none: ask first, while nothing has started.
    if (!principal_verificarTela()) return PRINCIPAL_SAIDA_FALHA;
    // Owned here for the whole run and lent to the modules that draw and listen to it.
    sf::RenderWindow janela;
    bool jogo = principal_iniciar(&opcoes, &janela);
    int saida = jogo ? PRINCIPAL_SAIDA_OK : PRINCIPAL_SAIDA_FALHA;
    if (jogo && opcoes.gravar && !opcoes.reproduzir && !principal_iniciarGravacao(opcoes.gravar, &erro)) {
        fprintf(stderr, "%s\n", erro.c_str());
        principal_finalizar(true);
        return PRINCIPAL_SAIDA_SESSAO;
    }
    if (jogo && opcoes.reproduzir) {
        bool igual = PRINCIPAL_reproduzir(janela, &erro);
        std::string resumo = principal_encerrarReproducao(&erro);
        printf("%s\n", resumo.c_str());
        if (!igual || !erro.empty()) {
            fprintf(stderr, "%s\n", erro.c_str());
            saida = PRINCIPAL_SAIDA_SESSAO;
        }
    } else if (jogo) {
        PRINCIPAL_jogar(janela);
        std::string resumo = principal_encerrarGravacao();
        if (!resumo.empty()) printf("%s\n", resumo.c_str());
    }
    principal_finalizar(jogo);
    if (jogo && principal_pegarFalhaReinicio() == 'S') saida = PRINCIPAL_SAIDA_FALHA;
    return saida;
}
