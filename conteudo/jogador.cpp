// The player: owns the input and the opening of the game. At start it makes the character, the camera
// that follows it, the white screen and the logo of the first seconds and the game's sounds; key presses
// and releases become the character's commands ("andar", "pular", "parar"). Input is ignored for the
// first 12.5 s and while a text box is shown.
#include "conteudo/conteudo.h"
#include "conteudo/conteudo_interno.h"

#include "entidades/entidades.h"
#include "entrada/entrada.h"

#include <SFML/Window/Keyboard.hpp>

namespace {

unsigned CONTEUDO_personagem(unsigned p) {
    return static_cast<unsigned>(dados_pegarVariavel(p, "personagem", 0));
}

// Walks the character in direction `dir` (-1 left, 1 right).
void CONTEUDO_andar(unsigned g, long dir) {
    dados_mudarVariavel(g, "dir", dir, 0);
    entidades_entidade_chamarFuncao(g, "andar");
}

bool CONTEUDO_preso(sf::Keyboard::Key tecla) {
    return entrada_pegarBotaoPressionado(ENTRADA_TECLADO, tecla) == 'S';
}

// Sets the character going by the walking keys held now; left and A win over right and D.
void CONTEUDO_jogador_seguirTeclas(unsigned p) {
    unsigned g = CONTEUDO_personagem(p);
    if (CONTEUDO_preso(sf::Keyboard::Left) || CONTEUDO_preso(sf::Keyboard::A))
        CONTEUDO_andar(g, -1);
    else if (CONTEUDO_preso(sf::Keyboard::D) || CONTEUDO_preso(sf::Keyboard::Right))
        CONTEUDO_andar(g, 1);
    else
        entidades_entidade_chamarFuncao(g, "parar");
}

// A full-screen picture of the logical screen, drawn in screen space above the world.
unsigned CONTEUDO_criarTela(const char* imagem, long camada) {
    unsigned tela = video_criarAnimacao(video_abrirImagem(imagem, 1, 1));
    CONTEUDO_mudarImpressao(tela, VIDEO_IMPRESSAO_CAMADA, camada);
    CONTEUDO_mudarImpressao(tela, VIDEO_IMPRESSAO_LARGURA, 6400);
    CONTEUDO_mudarImpressao(tela, VIDEO_IMPRESSAO_ALTURA, 3600);
    return tela;
}

} // namespace

void CONTEUDO_jogador_inicio(unsigned p) {
    // The character, where the level put the player.
    long x =
        engine_propriedade_pegarValor(ENGINE_MODULO_FISICA, FISICA_MODELO_CORPO, FISICA_CORPO_X, p, nullptr);
    long y =
        engine_propriedade_pegarValor(ENGINE_MODULO_FISICA, FISICA_MODELO_CORPO, FISICA_CORPO_Y, p, nullptr);
    unsigned g = entidades_criarEntidade(CONTEUDO_MODELO_PERSONAGEM, x, y);
    static const char RECURSO[] = "personagem.png"; // the variable keeps the pointer
    dados_mudarVariavel(g, "recurso", reinterpret_cast<long>(RECURSO), 0);
    // The window shows the character's first frame, the picture of the menu entry's icon.
    video_mudarIcone(RECURSO, 0, 0, 75, 100);
    dados_mudarVariavel(g, "linhas", 3, 0);
    dados_mudarVariavel(g, CONTEUDO_FORCA, 100, 0);
    dados_mudarVariavel(g, "jogador", 'S', 0);
    entidades_entidade_chamarFuncao(g, "iniciar");

    entrada_criarEventoPressionar(p, "pressionar");
    entrada_criarEventoSoltar(p, "soltar");
    dados_mudarVariavel(p, "personagem", g, 0);

    unsigned referencia = video_criarReferencia(g);
    unsigned camera = video_criarCamera();
    video_camera_adicionarReferencia(camera, referencia);
    dados_mudarVariavel(0, "camera", camera, 0);
    dados_mudarVariavel(0, "jogador", p, 0);

    // White until 12 s, fading out by 14 s.
    unsigned branco = CONTEUDO_criarTela("branco.png", 30000);
    dados_mudarVariavel(0, "anm branco", branco, 0);
    unsigned config = video_configurarImpressao();
    video_configuracao_impressao_passarTempo(config, 12000);
    video_configuracao_impressao_passarTempo(config, 2000);
    video_configuracao_impressao_mudarTransparencia(config, 1000);
    video_aplicarConfiguracaoImpressao(config, branco);

    // The logo fades in from 2.5 s to 4.5 s and out from 8 s to 10 s.
    unsigned logo = CONTEUDO_criarTela("logo.png", 32000);
    CONTEUDO_mudarImpressao(logo, VIDEO_IMPRESSAO_TRANSPARENCIA, 1000);
    config = video_configurarImpressao();
    video_configuracao_impressao_passarTempo(config, 2500);
    video_configuracao_impressao_passarTempo(config, 2000);
    video_configuracao_impressao_mudarTransparencia(config, 0);
    video_configuracao_impressao_passarTempo(config, 3500);
    video_configuracao_impressao_passarTempo(config, 2000);
    video_configuracao_impressao_mudarTransparencia(config, 1000);
    video_aplicarConfiguracaoImpressao(config, logo);

    entidades_entidade_chamarFuncao(p, "parar");
    tempo_criarEvento(p, "continuar", 12500);

    CONTEUDO_jogador_criarSons();

    dados_mudarVariavel(0, "img donut", video_abrirImagem("kawaii donut.png", 1, 1), 0);

    entidades_entidade_chamarFuncao(g, "diminuir"); // the game starts with the character shrinking
}

// Only the keyboard steers: a mouse button or a joystick button numbered like a walking key does nothing.
void CONTEUDO_jogador_pressionar(unsigned p) {
    if (dados_pegarVariavel(p, "parado", 0) == 'S' || entrada_pegarDispositivo() != ENTRADA_TECLADO) return;
    unsigned g = CONTEUDO_personagem(p);
    switch (entrada_pegarElemento()) {
    case sf::Keyboard::Left:
    case sf::Keyboard::A:
        CONTEUDO_andar(g, -1);
        break;
    case sf::Keyboard::Right:
    case sf::Keyboard::D:
        CONTEUDO_andar(g, 1);
        break;
    case sf::Keyboard::Space:
        entidades_entidade_chamarFuncao(g, "pular");
        break;
    default:
        break;
    }
}

void CONTEUDO_jogador_soltar(unsigned p) {
    if (dados_pegarVariavel(p, "parado", 0) == 'S' || entrada_pegarDispositivo() != ENTRADA_TECLADO) return;
    CONTEUDO_jogador_seguirTeclas(p);
}

// Pauses nest: the opening holds the input until 12.5 s and a text box until it is dismissed, and the
// input comes back only when every pause has ended ("pausas" counts them). A box dismissed during the
// opening does not end the opening early, and the opening's end does not free the keys under a box.
void CONTEUDO_jogador_parar(unsigned p) {
    entidades_entidade_chamarFuncao(CONTEUDO_personagem(p), "parar");
    CONTEUDO_mudarVar(p, "pausas", CONTEUDO_var(p, "pausas") + 1);
    CONTEUDO_mudarVar(p, "parado", 'S');
}

// Keys held through the pause take effect now. This reads the keys directly rather than through
// "soltar", whose last input event may have been a mouse's or a joystick's.
void CONTEUDO_jogador_continuar(unsigned p) {
    long pausas = CONTEUDO_var(p, "pausas") - 1;
    CONTEUDO_mudarVar(p, "pausas", pausas > 0 ? pausas : 0);
    if (pausas > 0) return;
    CONTEUDO_mudarVar(p, "parado", 'N');
    CONTEUDO_jogador_seguirTeclas(p);
}
