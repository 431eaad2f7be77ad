// Video module: start-up, the game window, the frame and the module's registry entries.
// Depends on the engine core (registry, vectors, configurations) and on SFML's graphics module. The
// window object belongs to the program entry; the module opens it and draws into it.
//
// Every frame lays out the camera views, clears the window, draws the layers from the lowest number to
// the highest (world impressions once through each view) and presents; between frames the game
// changes the collections freely.
#include "motor/video.h"
#include "motor/engine.h"
#include "motor/plataforma.h"
#include "video/video_interno.h"

#include <SFML/Graphics/RenderWindow.hpp>
#include <SFML/Graphics/View.hpp>
#include <SFML/System/Err.hpp>
#include <SFML/Window/VideoMode.hpp>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <sstream>

_video_estado VIDEO = {};

// Log texts are Windows-1252 bytes.
void VIDEO_logar(const char* texto, int valor) {
    engine_logar(VIDEO.logar, "VIDEO - %s", texto, valor);
}

std::string VIDEO_escutarErros(const std::function<void()>& fazer) {
    std::ostringstream dito;
    std::streambuf* antes = sf::err().rdbuf(dito.rdbuf());
    fazer();
    sf::err().rdbuf(antes);
    return dito.str();
}

long VIDEO_pegar(unsigned) {
    return 0;
}

const char* VIDEO_mudar(unsigned, long) {
    return nullptr;
}

static const char* VIDEO_registrarPropriedades() {
    const char* erro = engine_registrarModelo(ENGINE_MODULO_VIDEO, VIDEO_MODELO_IMPRESSAO);
    if (!erro) erro = VIDEO_registrarPropriedadesImpressao();
    if (!erro) erro = VIDEO_registrarPropriedadesCamera();
    return erro;
}

static const char* VIDEO_recusarInicio(const char* erro) {
    auto logar = [](const char* texto, long valor) { VIDEO_logar(texto, static_cast<int>(valor)); };
    return engine_recusarInicio(ENGINE_MODULO_VIDEO, logar,
                                "Falha ao iniciar m\xF3"
                                "dulo de v\xED"
                                "deo",
                                erro);
}

const char* video_iniciar(char logar, char telaCheia, char vsync, sf::RenderWindow* janela) {
    VIDEO.logar = logar;
    VIDEO.desenhar = 'S';
    VIDEO_logar("Iniciando m\xF3"
                "dulo de v\xED"
                "deo",
                -1);
    if (engine_pegarIniciado(ENGINE_MODULO_ENGINE) != 'S')
        return VIDEO_recusarInicio("o modulo engine deve ser iniciado antes do de video");
    if (const char* erro = engine_registrarModulo(ENGINE_MODULO_VIDEO)) return VIDEO_recusarInicio(erro);

    sf::VideoMode desktop = janela ? sf::VideoMode::getDesktopMode() : sf::VideoMode(0, 0);
    VIDEO.larguraJanela = desktop.width;
    VIDEO.alturaJanela = desktop.height;
    VIDEO.larguraInterna = VIDEO_LARGURA_LOGICA;
    VIDEO.alturaInterna = VIDEO_ALTURA_LOGICA;
    VIDEO.telaCheia = telaCheia;
    VIDEO.vsync = vsync;
    VIDEO.cursorVisivel = 0;
    VIDEO.quadro = sf::FloatRect(0.f, 0.f, 1.f, 1.f);
    VIDEO.janela = janela;
    VIDEO.falhaJanela = nullptr;
    VIDEO.ritmo.taxa = 0;
    VIDEO.ritmo.limitado = 'N';
    VIDEO.ritmo.medindo = 'N';
    VIDEO.avisados.clear();
    VIDEO.icone = _video_icone{}; // the game names it again as it builds the level
    video_mudarAviso(nullptr, 0);

    VIDEO.cameras = engine_criarVetorPersistente(ENGINE_MODULO_VIDEO);
    VIDEO.referencias = engine_criarVetorPersistente(ENGINE_MODULO_VIDEO);
    VIDEO.visoes = engine_criarVetorPonteiro(ENGINE_MODULO_VIDEO);
    VIDEO.texturas = engine_criarVetorPersistente(ENGINE_MODULO_VIDEO);
    VIDEO.fontes = engine_criarVetorPersistente(ENGINE_MODULO_VIDEO);
    VIDEO.camadas = engine_criarVetorPonteiro(ENGINE_MODULO_VIDEO);
    VIDEO.impressoes = engine_criarVetorPersistente(ENGINE_MODULO_VIDEO);
    VIDEO.ligacoes = engine_criarVetorPersistente(ENGINE_MODULO_VIDEO);
    if (!VIDEO.cameras || !VIDEO.referencias || !VIDEO.visoes || !VIDEO.texturas || !VIDEO.fontes ||
        !VIDEO.camadas || !VIDEO.impressoes || !VIDEO.ligacoes)
        return VIDEO_recusarInicio(ENGINE_MEMORIA_INSUFICIENTE);

    if (const char* erro = VIDEO_registrarPropriedades()) return VIDEO_recusarInicio(erro);

    VIDEO.tempoVideo = 0;
    engine_mudarIniciado(ENGINE_MODULO_VIDEO, 'S');
    VIDEO_logar("M\xF3"
                "dulo de v\xED"
                "deo iniciado com sucesso",
                -1);
    return nullptr;
}

// The logical screen, over the part of the window that shows the picture.
void VIDEO_usarVisaoPadrao() {
    sf::View visao(sf::FloatRect(0.f, 0.f, static_cast<float>(VIDEO.larguraInterna),
                                 static_cast<float>(VIDEO.alturaInterna)));
    visao.setViewport(VIDEO.quadro);
    VIDEO.janela->setView(visao);
}

// The picture's rectangle in whole pixels: scaled as far as the window allows in both directions, so its
// shape stays the logical screen's; the bars share what is left, the odd pixel on the right or below.
static sf::IntRect VIDEO_quadroEmPixels(sf::Vector2u janela) {
    if (janela.x == 0 || janela.y == 0 || VIDEO.larguraInterna <= 0 || VIDEO.alturaInterna <= 0)
        return sf::IntRect(0, 0, static_cast<int>(janela.x), static_cast<int>(janela.y));
    double escala = std::min(static_cast<double>(janela.x) / static_cast<double>(VIDEO.larguraInterna),
                             static_cast<double>(janela.y) / static_cast<double>(VIDEO.alturaInterna));
    int largura = std::min(static_cast<int>(janela.x),
                           static_cast<int>(std::lround(static_cast<double>(VIDEO.larguraInterna) * escala)));
    int altura = std::min(static_cast<int>(janela.y),
                          static_cast<int>(std::lround(static_cast<double>(VIDEO.alturaInterna) * escala)));
    return sf::IntRect((static_cast<int>(janela.x) - largura) / 2, (static_cast<int>(janela.y) - altura) / 2,
                       largura, altura);
}

void VIDEO_enquadrar() {
    sf::Vector2u janela = VIDEO.janela ? VIDEO.janela->getSize() : sf::Vector2u(0, 0);
    sf::IntRect q = VIDEO_quadroEmPixels(janela);
    VIDEO.quadro = janela.x == 0 || janela.y == 0
                       ? sf::FloatRect(0.f, 0.f, 1.f, 1.f)
                       : sf::FloatRect(static_cast<float>(q.left) / static_cast<float>(janela.x),
                                       static_cast<float>(q.top) / static_cast<float>(janela.y),
                                       static_cast<float>(q.width) / static_cast<float>(janela.x),
                                       static_cast<float>(q.height) / static_cast<float>(janela.y));
}

void video_converterPonto(int* x, int* y) {
    if (!VIDEO.janela || !x || !y) return;
    sf::IntRect q = VIDEO_quadroEmPixels(VIDEO.janela->getSize());
    if (q.width <= 0 || q.height <= 0) return;
    *x = static_cast<int>((static_cast<long>(*x) - q.left) * VIDEO.larguraJanela / q.width);
    *y = static_cast<int>((static_cast<long>(*y) - q.top) * VIDEO.alturaJanela / q.height);
}

void video_mudarTitulo(const char* titulo) {
    VIDEO.titulo = titulo ? titulo : "";
    if (VIDEO.janela && VIDEO.janela->isOpen()) VIDEO.janela->setTitle(VIDEO.titulo);
}

const char* video_pegarFalhaJanela() {
    return VIDEO.falhaJanela;
}

// The result stays 0 whatever happens, so a window that could not be made is said beside it: in
// video_pegarFalhaJanela, and on the standard error stream.
int video_criarJanela() {
    if (engine_exigirInicio(ENGINE_MODULO_VIDEO, __func__) != 'S') {
        VIDEO.falhaJanela = VIDEO_JANELA_SEM_MODULO;
        return 0;
    }
    VIDEO_logar("Criando janela com largura", static_cast<int>(VIDEO.larguraJanela));
    VIDEO_logar("... e altura", static_cast<int>(VIDEO.alturaJanela));
    if (!VIDEO.janela) {
        VIDEO.falhaJanela = VIDEO_JANELA_SEM_OBJETO;
        engine_recusarChamada("VIDEO - video_criarJanela sem janela dada a video_iniciar");
        return 0;
    }
    sf::Uint32 estilo = VIDEO.telaCheia == 'S' ? sf::Style::Fullscreen : sf::Style::Default;
    VIDEO_ritmo_criarJanela([estilo] {
        VIDEO.janela->create(sf::VideoMode(static_cast<unsigned>(VIDEO.larguraJanela),
                                           static_cast<unsigned>(VIDEO.alturaJanela), 32),
                             VIDEO.titulo, estilo, sf::ContextSettings(0, 0, 0, 2, 0));
    });
    if (!VIDEO.janela->isOpen()) {
        // Not a mistake of the program's: said every time it happens.
        VIDEO.falhaJanela = VIDEO_JANELA_NAO_ABRIU;
        fprintf(stderr, "VIDEO - %s\n", VIDEO_JANELA_NAO_ABRIU);
        fflush(stderr);
        return 0;
    }
    VIDEO.falhaJanela = nullptr;
    // A window the size of the desktop starts at its corner; left to itself the X server may centre it
    // on a larger virtual screen and push part of it off the display.
    if (VIDEO.telaCheia != 'S') VIDEO.janela->setPosition(sf::Vector2i(0, 0));
    plataforma_vigiarJanela(static_cast<unsigned long>(VIDEO.janela->getSystemHandle()));
    VIDEO_ritmo_iniciar();
    VIDEO.janela->setMouseCursorVisible(VIDEO.cursorVisivel == 'S');
    VIDEO.janela->setKeyRepeatEnabled(false);
    VIDEO_aplicarIcone();
    VIDEO_enquadrar();
    VIDEO_usarVisaoPadrao();
    return 0;
}

// Draws every layer, animations advancing by `duracao` ms, and presents the frame.
static int VIDEO_desenhar(unsigned duracao) {
    // A window destroyed from outside takes no drawing; the input module closes it at its next update.
    if (VIDEO.desenhar == 'N' || plataforma_pegarJanelaPerdida() == 'S') return 0;

    VIDEO_logar("Iniciando impress\xE3o com tempo atual", static_cast<int>(VIDEO.tempoVideo));
    VIDEO.janela->clear(sf::Color::Black); // the whole window: the bars beside the picture stay black
    VIDEO_usarVisaoPadrao();               // the picture's place may have moved with the window's size
    int desenhadas = 0;
    unsigned posicoes = engine_vetorPonteiro_pegarTamanho(ENGINE_MODULO_VIDEO, VIDEO.camadas);
    for (unsigned p = 1; p <= posicoes; p++) {
        _video_camada* camada = static_cast<_video_camada*>(
            engine_vetorPonteiro_pegarPonteiro(ENGINE_MODULO_VIDEO, VIDEO.camadas, p));
        if (!camada) continue;
        VIDEO_desenharCamada(camada, duracao);
        desenhadas++;
        // A drawing may destroy layers (a finished particle system leaving its layer empty).
        posicoes = engine_vetorPonteiro_pegarTamanho(ENGINE_MODULO_VIDEO, VIDEO.camadas);
    }
    VIDEO_desenharAviso();
    VIDEO_ritmo_apresentar();
    VIDEO_logar("Terminando impress\xE3o de", desenhadas);
    VIDEO_logar("... camadas.", -1);
    return 0;
}

int video_atualizar(int duracao) {
    if (duracao <= 0) return 0;
    VIDEO.tempoVideo += duracao;

    // Views first, from this frame's entity positions and window size; a zoom or offset a configuration
    // changes below shows from the next frame. Sounds are placed from these views even when nothing is
    // drawn.
    VIDEO_enquadrar();
    VIDEO_configurarCameras();
    engine_config_configurar(ENGINE_MODULO_VIDEO, VIDEO_MODELO_CAMERA, VIDEO.tempoVideo, duracao);
    engine_config_configurar(ENGINE_MODULO_VIDEO, VIDEO_MODELO_IMPRESSAO, VIDEO.tempoVideo, duracao);
    return VIDEO_desenhar(static_cast<unsigned>(duracao));
}

int video_redesenhar() {
    if (!VIDEO.janela) return -1;
    VIDEO_enquadrar();
    return VIDEO_desenhar(0);
}

void video_mudarDesenho(char desenhar) {
    VIDEO.desenhar = desenhar == 'N' ? 'N' : 'S';
}

char video_pegarDesenho() {
    return VIDEO.desenhar == 'N' ? 'N' : 'S';
}

int video_finalizar() {
    engine_mudarIniciado(ENGINE_MODULO_VIDEO, 'N');
    VIDEO_logar("Finalizando m\xF3"
                "dulo de v\xED"
                "deo",
                -1);
    return 0;
}

long video_pegarLarguraInterna() {
    return VIDEO.larguraInterna;
}

long video_pegarAlturaInterna() {
    return VIDEO.alturaInterna;
}

int video_mudarLarguraInterna(long largura) {
    VIDEO.larguraInterna = largura;
    return 0;
}

int video_mudarAlturaInterna(long altura) {
    VIDEO.alturaInterna = altura;
    return 0;
}

long video_pegarLargura() {
    return VIDEO.larguraJanela;
}

long video_pegarAltura() {
    return VIDEO.alturaJanela;
}

char video_pegarTelaCheia() {
    return VIDEO.telaCheia;
}

int video_mudarTelaCheia(char telaCheia) {
    VIDEO.telaCheia = telaCheia;
    return video_criarJanela();
}

int video_mudarLargura(long largura) {
    VIDEO.larguraJanela = largura;
    return video_criarJanela();
}

int video_mudarAltura(long altura) {
    VIDEO.alturaJanela = altura;
    return video_criarJanela();
}

void video_descartarObjetos() {
    // Links first: they hold their segments and the templates those copy.
    for (unsigned h = engine_vetorPersistente_pegarTamanho(ENGINE_MODULO_VIDEO, VIDEO.ligacoes); h >= 1; h--)
        video_destruirLigacao(h);
    // A template refuses to go while a particle system still uses it, and a system may hand its last
    // particles over to be destroyed later: passes go on while they make progress.
    for (unsigned antes = 0; video_pegarQuantidadeImpressoes() != antes;) {
        antes = video_pegarQuantidadeImpressoes();
        for (unsigned h = engine_vetorPersistente_pegarTamanho(ENGINE_MODULO_VIDEO, VIDEO.impressoes); h >= 1;
             h--)
            if (video_existeImpressao(h) == 'S') video_destruirImpressao(h);
    }
    for (unsigned h = engine_vetorPersistente_pegarTamanho(ENGINE_MODULO_VIDEO, VIDEO.cameras); h >= 1; h--)
        video_destruirCamera(h);
    for (unsigned h = engine_vetorPersistente_pegarTamanho(ENGINE_MODULO_VIDEO, VIDEO.referencias); h >= 1;
         h--)
        video_destruirReferencia(h);
}

unsigned video_pegarQuantidadeCameras() {
    return engine_vetorPersistente_pegarQuantidade(ENGINE_MODULO_VIDEO, VIDEO.cameras) +
           engine_vetorPersistente_pegarQuantidade(ENGINE_MODULO_VIDEO, VIDEO.referencias);
}

unsigned video_pegarQuantidadeImpressoes() {
    return engine_vetorPersistente_pegarQuantidade(ENGINE_MODULO_VIDEO, VIDEO.impressoes);
}
