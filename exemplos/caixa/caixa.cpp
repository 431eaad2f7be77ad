// Caixa: a wooden box falls onto a grass floor, the arrow keys slide it left and right, and a short tone
// plays when it lands. Escape or the window's close button ends it. The smallest whole program on the
// engine: it names its resource archive, key and title, starts the ten modules in their order, runs the
// frame loop until the window closes and ends the modules.
//
// The content (models, entities, pictures, the sound) is made by CAIXA_registrar, which the entities
// module runs as it starts. The box's behaviour is entity functions called by name: by its collisions,
// by the keyboard's events, and by a timed event that reports its position.
//
// Standard output, one line per event, positions in tenths of a pixel (the box's top-left corner):
//   pousou x=<x> y=<y>     the box has come to rest on the floor for the first time
//   posicao x=<x> y=<y>    the box moved: checked every 100 ms of game time
//   direita x=<x> y=<y>    the Right arrow went down (esquerda: the Left arrow)
//   parou x=<x> y=<y>      the last arrow held went up
// Option -log traces every module to the standard error stream.
#include "caixa_chave.h"

#include <motor/arquivo.h>
#include <motor/audio.h>
#include <motor/dados.h>
#include <motor/engine.h>
#include <motor/entidades.h>
#include <motor/entrada.h>
#include <motor/fisica.h>
#include <motor/plataforma.h>
#include <motor/tempo.h>
#include <motor/video.h>

#include <SFML/Graphics/RenderWindow.hpp>
#include <SFML/Window/Keyboard.hpp>

#include <cstdio>
#include <cstdlib>
#include <cstring>

// ---------------------------------------------------------------------------------------------------
// Settings
// ---------------------------------------------------------------------------------------------------

// The archive is looked for in the working folder; its key is a build setting (CAIXA_CHAVE).
static const char* const CAIXA_RECURSOS = "caixa.dad";
static const unsigned char CAIXA_CHAVE[16] = {CAIXA_CHAVE_BYTES};
static const char* const CAIXA_TITULO = "Caixa - exemplo do motor";

// Sizes and places in tenths of a pixel, on the 640 x 360 logical screen (no camera: the world's origin
// is the screen's top-left corner, Y grows downward).
enum {
    CAIXA_LADO = 320,           // the box: 32 x 32 pixels, one frame of the picture
    CAIXA_INICIO_X = 3040,      // where it appears: centred,
    CAIXA_INICIO_Y = 400,       // near the top
    CAIXA_CHAO_Y = 3200,        // the floor's top edge
    CAIXA_CHAO_ALTURA = 400,    // down to the screen's bottom edge
    CAIXA_LARGURA = 6400,       // the screen's width, walled on both sides
    CAIXA_PAREDE = 200,         // the walls' thickness, outside the screen
    CAIXA_VELOCIDADE = 2000,    // sliding speed, tenths of a pixel per second
    CAIXA_RELATO_MS = 100,      // game time between two looks at the box's position
    CAIXA_CAMADA_CHAO = 10000,  // layers: the floor under the box
    CAIXA_CAMADA_CAIXA = 11000, // and the box over it
};

// The picture caixa.png is two 32 x 32 frames side by side: the box, then a floor tile.
enum { CAIXA_QUADRO_CAIXA = 0, CAIXA_QUADRO_CHAO = 1 };

// Everything the example keeps between calls.
static struct {
    char log;               // 'S' traces every module
    unsigned caixa;         // the box's entity (its body has the same handle)
    unsigned chao;          // the floor's entity: floor and walls, one kinematic body
    unsigned figuraChao;    // the floor's figure, told apart from the walls' when the box touches
    unsigned som;           // the landing sound's list
    bool tocouChao;         // the box has touched the floor
    bool pousou;            // and has come to rest on it: "pousou" was written
    bool direita, esquerda; // arrows held, as their events said
    long ultimoX, ultimoY;  // the position last written
    long anteriorY;         // the height at the previous look
} CAIXA = {'N', 0, 0, 0, 0, false, false, false, false, -1, -1, -1};

// ---------------------------------------------------------------------------------------------------
// The box
// ---------------------------------------------------------------------------------------------------

static long CAIXA_pegar(unsigned corpo, unsigned propriedade) {
    return engine_propriedade_pegarValor(ENGINE_MODULO_FISICA, FISICA_MODELO_CORPO, propriedade, corpo,
                                         nullptr);
}

static void CAIXA_mudar(unsigned corpo, unsigned propriedade, long valor) {
    engine_propriedade_mudarValor(ENGINE_MODULO_FISICA, FISICA_MODELO_CORPO, propriedade, corpo, valor);
}

// One line on the standard output with the box's position, at once: a program reading it sees each
// event as it happens.
static void CAIXA_dizer(const char* evento) {
    long x = CAIXA_pegar(CAIXA.caixa, FISICA_CORPO_X), y = CAIXA_pegar(CAIXA.caixa, FISICA_CORPO_Y);
    printf("%s x=%ld y=%ld\n", evento, x, y);
    fflush(stdout);
    CAIXA.ultimoX = x;
    CAIXA.ultimoY = y;
}

// The box slides while one arrow is held: its speed is set, not its force, and with no friction and no
// damping it keeps that speed until the arrows change.
static void CAIXA_empurrar(unsigned caixa) {
    long sentido = (CAIXA.direita ? 1 : 0) - (CAIXA.esquerda ? 1 : 0);
    CAIXA_mudar(caixa, FISICA_CORPO_VELOCIDADE_X, sentido * CAIXA_VELOCIDADE);
}

// Collisions of the box's body. Only the start of one with the floor counts: the walls are the floor
// entity's too, and a resting box raises no further events.
static void CAIXA_tocou(unsigned) {
    unsigned colisao = fisica_colisaoDoEvento();
    if (fisica_iniciandoColisao() != 'S' ||
        fisica_colisao_comFigura(colisao, CAIXA.chao, CAIXA.figuraChao) != 'S')
        return;
    CAIXA.tocouChao = true;
    audio_lista_parar(CAIXA.som); // a list that has played to its end starts again only from its start
    audio_lista_reproduzir(CAIXA.som);
}

// Every 100 ms of game time: the first rest on the floor, else the position whenever it changed. A box
// that hits the floor fast sinks into it a few pixels and is pushed back out over the next steps, so it
// rests once its height holds from one look to the next.
static void CAIXA_relatar(unsigned caixa) {
    long x = CAIXA_pegar(caixa, FISICA_CORPO_X), y = CAIXA_pegar(caixa, FISICA_CORPO_Y);
    if (CAIXA.tocouChao && !CAIXA.pousou && y == CAIXA.anteriorY) {
        CAIXA.pousou = true;
        CAIXA_dizer("pousou");
    } else if (x != CAIXA.ultimoX || y != CAIXA.ultimoY) {
        CAIXA_dizer("posicao");
    }
    CAIXA.anteriorY = y;
    tempo_criarEvento(caixa, "relatar", CAIXA_RELATO_MS);
}

static void CAIXA_pressionou(unsigned caixa) {
    if (entrada_pegarDispositivo() != ENTRADA_TECLADO) return;
    switch (entrada_pegarElemento()) {
    case sf::Keyboard::Escape:
        entrada_fechar(); // the loop ends after this frame
        return;
    case sf::Keyboard::Right:
        CAIXA.direita = true;
        CAIXA_dizer("direita");
        break;
    case sf::Keyboard::Left:
        CAIXA.esquerda = true;
        CAIXA_dizer("esquerda");
        break;
    default:
        return;
    }
    CAIXA_empurrar(caixa);
}

static void CAIXA_soltou(unsigned caixa) {
    if (entrada_pegarDispositivo() != ENTRADA_TECLADO) return;
    int tecla = entrada_pegarElemento();
    if (tecla != sf::Keyboard::Right && tecla != sf::Keyboard::Left) return;
    (tecla == sf::Keyboard::Right ? CAIXA.direita : CAIXA.esquerda) = false;
    CAIXA_empurrar(caixa);
    if (!CAIXA.direita && !CAIXA.esquerda) CAIXA_dizer("parou");
}

// A window that loses the focus hears no more releases: the keys held count as released.
static void CAIXA_mudouFoco(unsigned caixa) {
    if (entrada_pegarFoco() == 'S' || (!CAIXA.direita && !CAIXA.esquerda)) return;
    CAIXA.direita = CAIXA.esquerda = false;
    CAIXA_empurrar(caixa);
    CAIXA_dizer("parou");
}

// The box's model start: runs inside entidades_criarEntidade, the body already made at the given place.
static void CAIXA_iniciarCaixa(unsigned caixa) {
    // A 32 x 32 px figure with its top-left corner on the body's origin. No bounce (restitution loss
    // 100 %), no friction; the mass comes from the figure, so attach it before making the body dynamic.
    unsigned figura = fisica_criarRetangulo(CAIXA_LADO, CAIXA_LADO);
    engine_propriedade_mudarValor(ENGINE_MODULO_FISICA, FISICA_MODELO_FIGURA, FISICA_FIGURA_AMORTECIMENTO,
                                  figura, 1000);
    engine_propriedade_mudarValor(ENGINE_MODULO_FISICA, FISICA_MODELO_FIGURA, FISICA_FIGURA_ATRITO, figura,
                                  0);
    fisica_anexarFigura(caixa, figura, 0, 0);
    CAIXA_mudar(caixa, FISICA_CORPO_PODE_RODAR, 'N');
    CAIXA_mudar(caixa, FISICA_CORPO_DIFICULDADE_MOV, 0);
    CAIXA_mudar(caixa, FISICA_CORPO_DINAMICO, 'S');

    // The picture's position is bound to the body's: the engine recomputes it whenever the body moves.
    unsigned impressao = video_criarAnimacao(video_abrirImagem("caixa.png", 2, 1));
    engine_propriedade_mudarValor(ENGINE_MODULO_VIDEO, VIDEO_MODELO_IMPRESSAO, VIDEO_IMPRESSAO_CAMADA,
                                  impressao, CAIXA_CAMADA_CAIXA);
    engine_propriedade_mudarRecurso(
        ENGINE_MODULO_VIDEO, VIDEO_MODELO_IMPRESSAO, VIDEO_IMPRESSAO_X, impressao,
        engine_criarReferencia(ENGINE_MODULO_FISICA, FISICA_MODELO_CORPO, FISICA_CORPO_X, caixa));
    engine_propriedade_mudarRecurso(
        ENGINE_MODULO_VIDEO, VIDEO_MODELO_IMPRESSAO, VIDEO_IMPRESSAO_Y, impressao,
        engine_criarReferencia(ENGINE_MODULO_FISICA, FISICA_MODELO_CORPO, FISICA_CORPO_Y, caixa));

    fisica_tratarColisoes(caixa, caixa, "tocou");
    entrada_criarEventoPressionar(caixa, "pressionou");
    entrada_criarEventoSoltar(caixa, "soltou");
    entrada_criarEventoFoco(caixa, "mudouFoco");
    tempo_criarEvento(caixa, "relatar", CAIXA_RELATO_MS);
}

// ---------------------------------------------------------------------------------------------------
// The floor
// ---------------------------------------------------------------------------------------------------

// Floor and walls are figures of one body left kinematic: collisions do not move it.
static void CAIXA_iniciarChao(unsigned chao) {
    CAIXA.figuraChao = fisica_criarRetangulo(CAIXA_LARGURA, CAIXA_CHAO_ALTURA);
    fisica_anexarFigura(chao, CAIXA.figuraChao, 0, 0);
    fisica_anexarFigura(chao, fisica_criarRetangulo(CAIXA_PAREDE, CAIXA_CHAO_Y), -CAIXA_PAREDE,
                        -CAIXA_CHAO_Y);
    fisica_anexarFigura(chao, fisica_criarRetangulo(CAIXA_PAREDE, CAIXA_CHAO_Y), CAIXA_LARGURA,
                        -CAIXA_CHAO_Y);

    // Its picture does not move: tiles placed once on the screen, the floor frame of the same picture.
    unsigned textura = video_abrirImagem("caixa.png", 2, 1);
    for (long x = 0; x < CAIXA_LARGURA; x += CAIXA_LADO) {
        unsigned ladrilho = video_criarAnimacao(textura);
        engine_propriedade_mudarValor(ENGINE_MODULO_VIDEO, VIDEO_MODELO_IMPRESSAO, VIDEO_ANIMACAO_QUADRO_X,
                                      ladrilho, CAIXA_QUADRO_CHAO);
        engine_propriedade_mudarValor(ENGINE_MODULO_VIDEO, VIDEO_MODELO_IMPRESSAO, VIDEO_IMPRESSAO_CAMADA,
                                      ladrilho, CAIXA_CAMADA_CHAO);
        engine_propriedade_mudarValor(ENGINE_MODULO_VIDEO, VIDEO_MODELO_IMPRESSAO, VIDEO_IMPRESSAO_X,
                                      ladrilho, x);
        engine_propriedade_mudarValor(ENGINE_MODULO_VIDEO, VIDEO_MODELO_IMPRESSAO, VIDEO_IMPRESSAO_Y,
                                      ladrilho, CAIXA_CHAO_Y);
        // Stretched from 32 to 40 px, down to the screen's bottom edge.
        engine_propriedade_mudarValor(ENGINE_MODULO_VIDEO, VIDEO_MODELO_IMPRESSAO, VIDEO_IMPRESSAO_ALTURA,
                                      ladrilho, CAIXA_CHAO_ALTURA);
    }
}

// The content, run by entidades_iniciar: models with their functions, then the first entities. The
// archive is open by now, so pictures and sounds can be read.
static const char* CAIXA_registrar() {
    unsigned modeloChao = entidades_criarModelo(CAIXA_iniciarChao);
    unsigned modeloCaixa = entidades_criarModelo(CAIXA_iniciarCaixa);
    if (!modeloChao || !modeloCaixa) return ENGINE_MEMORIA_INSUFICIENTE;
    const struct {
        const char* nome;
        _entidades_funcao funcao;
    } FUNCOES[] = {{"tocou", CAIXA_tocou},
                   {"relatar", CAIXA_relatar},
                   {"pressionou", CAIXA_pressionou},
                   {"soltou", CAIXA_soltou},
                   {"mudouFoco", CAIXA_mudouFoco}};
    for (const auto& f : FUNCOES)
        if (const char* erro = entidades_modelo_criarFuncao(modeloCaixa, f.nome, f.funcao)) return erro;

    // The sound exists before the box that plays it. A missing member is named on the standard error
    // stream, and the box lands in silence.
    CAIXA.som = audio_criarLista();
    audio_lista_adicionarItem(CAIXA.som, const_cast<char*>("pouso.wav"), 0, 0);

    CAIXA.chao = entidades_criarEntidade(modeloChao, 0, CAIXA_CHAO_Y);
    CAIXA.caixa = entidades_criarEntidade(modeloCaixa, CAIXA_INICIO_X, CAIXA_INICIO_Y);
    if (!CAIXA.chao || !CAIXA.caixa) return ENGINE_MEMORIA_INSUFICIENTE;
    return nullptr;
}

// ---------------------------------------------------------------------------------------------------
// Starts, frames and ends
// ---------------------------------------------------------------------------------------------------

// Why a module whose start answers only 1 or 0 did not start.
static const char* CAIXA_falha(unsigned modulo) {
    const char* motivo = engine_pegarFalhaInicio(modulo);
    return motivo ? motivo : "falha sem motivo";
}

// The modules in the one order that lets each find what it needs already registered. Each start gives
// null, or why it failed; the platform says besides which layer of the archive refused it (a wrong key,
// a damaged file).
static sf::RenderWindow* CAIXA_janela;
static const struct {
    const char* nome;
    const char* (*iniciar)();
    const char* (*motivo)();
} CAIXA_MODULOS[] = {
    {"engine", [] { return engine_iniciar(true); }},
    {"tempo", [] { return tempo_iniciar(CAIXA.log, 1000) ? nullptr : CAIXA_falha(ENGINE_MODULO_TEMPO); }},
    {"fisica", [] { return fisica_iniciar(CAIXA.log, 1000) ? nullptr : CAIXA_falha(ENGINE_MODULO_FISICA); }},
    {"video", [] { return video_iniciar(CAIXA.log, 'N', 'S', CAIXA_janela); }},
    // No sound device is no failure: the example goes on silently.
    {"audio", [] { return audio_iniciar(CAIXA.log) ? nullptr : CAIXA_falha(ENGINE_MODULO_AUDIO); }},
    {"dados", [] { return dados_iniciar(CAIXA.log); }},
    {"entrada",
     [] { return entrada_iniciar(CAIXA.log, CAIXA_janela) ? nullptr : CAIXA_falha(ENGINE_MODULO_ENTRADA); }},
    {"arquivo",
     [] {
         arquivo_iniciar(CAIXA.log);
         return engine_pegarFalhaInicio(ENGINE_MODULO_ARQUIVO);
     }},
    {"plataforma", [] { return plataforma_iniciar(CAIXA.log); }, plataforma_pegarMotivo},
    {"entidades", [] { return entidades_iniciar(CAIXA.log); }},
};
// Places in that table (from 1), for the ends.
enum {
    CAIXA_TEMPO = 2,
    CAIXA_FISICA = 3,
    CAIXA_VIDEO = 4,
    CAIXA_AUDIO = 5,
    CAIXA_DADOS = 6,
    CAIXA_ENTRADA = 7,
    CAIXA_ARQUIVO = 8,
    CAIXA_PLATAFORMA = 9,
    CAIXA_ENTIDADES = 10,
};
static const unsigned CAIXA_QUANTIDADE_MODULOS = sizeof CAIXA_MODULOS / sizeof *CAIXA_MODULOS;

// Ends the first `iniciados` modules of the table, the starts' mirror: entities first (their objects reach
// into the other modules) and the platform last (sounds stream from its archive until the audio ends).
static void CAIXA_finalizar(unsigned iniciados) {
    if (iniciados >= CAIXA_ENTIDADES) entidades_finalizar();
    if (iniciados >= CAIXA_ARQUIVO) arquivo_finalizar();
    if (iniciados >= CAIXA_ENTRADA) entrada_finalizar();
    if (iniciados >= CAIXA_DADOS) dados_finalizar();
    if (iniciados >= CAIXA_AUDIO) audio_finalizar();
    if (iniciados >= CAIXA_VIDEO) video_finalizar();
    if (iniciados >= CAIXA_FISICA) fisica_finalizar();
    if (iniciados >= CAIXA_TEMPO) tempo_finalizar();
    if (iniciados >= CAIXA_PLATAFORMA) plataforma_finalizar();
}

int main(int argc, char** argv) {
    for (int i = 1; i < argc; i++)
        if (strcmp(argv[i], "-log") == 0) CAIXA.log = 'S';
    // Without a display the window object would end the process: ask first.
    if (const char* erro = plataforma_verificarTela()) {
        fprintf(stderr, "%s\n", erro);
        return 1;
    }
    // What the engine holds nothing of: the program's archive, key, title and content.
    plataforma_mudarRecursos(CAIXA_RECURSOS, CAIXA_CHAVE);
    video_mudarTitulo(CAIXA_TITULO);
    entidades_mudarRegistro(CAIXA_registrar);

    sf::RenderWindow janela; // the program's, lent to the modules that draw and listen to it
    CAIXA_janela = &janela;
    unsigned iniciados = 0;
    for (const auto& modulo : CAIXA_MODULOS) {
        if (const char* erro = modulo.iniciar()) {
            const char* motivo = modulo.motivo ? modulo.motivo() : nullptr;
            fprintf(stderr, "Erro ao iniciar o modulo %s: %s%s%s\n", modulo.nome, erro, motivo ? ": " : "",
                    motivo ? motivo : "");
            break;
        }
        iniciados++;
    }
    if (iniciados == CAIXA_QUANTIDADE_MODULOS) {
        video_criarJanela();
        while (janela.isOpen()) {
            unsigned passo = tempo_aguardar(); // at least one tick; fires the due timed events
            plataforma_atualizar();
            entrada_atualizar(); // the input handlers run before the physics step
            dados_atualizar(passo);
            fisica_atualizar(passo);
            video_atualizar(passo); // draws and presents
            audio_atualizar(passo); // places the sounds from this frame's bodies
        }
    }
    CAIXA_finalizar(iniciados);
    return iniciados == CAIXA_QUANTIDADE_MODULOS ? EXIT_SUCCESS : EXIT_FAILURE;
}
