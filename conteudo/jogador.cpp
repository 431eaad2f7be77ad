// The player: owns the input and the opening of the game. At start it makes the character, the camera
// that follows it, the white screen and the logo of the first seconds and the game's sounds; the keys
// and the gamepad become the character's commands ("andar", "pular", "parar"). Input is ignored for the
// first 12.5 s and while a text box is shown.
//
// The gamepad is the lowest-numbered joystick connected, whichever that is at the moment: its d-pad
// (PovX) or left stick (X) walks and its bottom face button jumps. Buttons 6 and 7 belong to the
// program (restart and pause).
#include "conteudo/conteudo.h"
#include "conteudo/conteudo_interno.h"

#include "motor/entrada.h"

#include <SFML/Window/Joystick.hpp>
#include <SFML/Window/Keyboard.hpp>

namespace {

// Sticks rest a little off centre and drift: within a quarter of the travel counts as centred.
const int CONTEUDO_ZONA_MORTA = 250;
const int CONTEUDO_BOTAO_PULAR = 0; // the bottom face button (A on Xbox pads, cross on PlayStation ones)

unsigned CONTEUDO_personagem(unsigned p) {
    return static_cast<unsigned>(dados_pegarVariavel(p, CONTEUDO_VAR_PERSONAGEM, 0));
}

// Walks the character in direction `dir` (-1 left, 1 right).
void CONTEUDO_andar(unsigned g, long dir) {
    dados_mudarVariavel(g, CONTEUDO_VAR_DIR, dir, 0);
    CONTEUDO_chamar(g, CONTEUDO_PERSONAGEM_ANDAR);
}

bool CONTEUDO_preso(sf::Keyboard::Key tecla) {
    return entrada_pegarBotaoPressionado(ENTRADA_TECLADO, tecla) == 'S';
}

// The gamepad's device, or 0 when none is connected.
unsigned CONTEUDO_controle() {
    for (unsigned j = 0; j < sf::Joystick::Count; j++)
        if (entrada_pegarDispositivoConectado(ENTRADA_JOYSTICK + j) == 'S') return ENTRADA_JOYSTICK + j;
    return 0;
}

// Where the gamepad points now: -1, 0 or 1. The d-pad wins over the stick.
long CONTEUDO_direcaoControle() {
    unsigned controle = CONTEUDO_controle();
    if (!controle) return 0;
    for (unsigned eixo : {sf::Joystick::PovX, sf::Joystick::X}) {
        int valor = entrada_pegarValor(controle, eixo);
        if (valor <= -CONTEUDO_ZONA_MORTA) return -1;
        if (valor >= CONTEUDO_ZONA_MORTA) return 1;
    }
    return 0;
}

// Sets the character going by the walking keys and the gamepad held now; left wins over right, from
// whichever input. The gamepad's direction is remembered here too, so that its next change is measured
// against what the character was last given.
void CONTEUDO_jogador_seguirTeclas(unsigned p) {
    unsigned g = CONTEUDO_personagem(p);
    long controle = CONTEUDO_direcaoControle();
    CONTEUDO_mudarVar(p, CONTEUDO_VAR_DIR_CONTROLE, controle);
    if (CONTEUDO_preso(sf::Keyboard::Left) || CONTEUDO_preso(sf::Keyboard::A) || controle < 0)
        CONTEUDO_andar(g, -1);
    else if (CONTEUDO_preso(sf::Keyboard::D) || CONTEUDO_preso(sf::Keyboard::Right) || controle > 0)
        CONTEUDO_andar(g, 1);
    else
        CONTEUDO_chamar(g, CONTEUDO_PERSONAGEM_PARAR);
}

// A full-screen picture of the logical screen, drawn in screen space above the world.
unsigned CONTEUDO_criarTela(const char* imagem, long camada) {
    unsigned tela = video_criarAnimacao(video_abrirImagem(imagem, 1, 1));
    CONTEUDO_mudarImpressao(tela, VIDEO_IMPRESSAO_CAMADA, camada);
    CONTEUDO_mudarImpressao(tela, VIDEO_IMPRESSAO_LARGURA, CONTEUDO_TELA_LARGURA);
    CONTEUDO_mudarImpressao(tela, VIDEO_IMPRESSAO_ALTURA, CONTEUDO_TELA_ALTURA);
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
    dados_mudarVariavel(g, CONTEUDO_VAR_RECURSO, reinterpret_cast<long>(RECURSO), 0);
    // The window shows the character's first frame, the picture of the menu entry's icon.
    video_mudarIcone(RECURSO, 0, 0, 75, 100);
    dados_mudarVariavel(g, CONTEUDO_VAR_LINHAS, 3, 0);
    dados_mudarVariavel(g, CONTEUDO_FORCA, 100, 0);
    dados_mudarVariavel(g, CONTEUDO_VAR_JOGADOR, 'S', 0);
    CONTEUDO_chamar(g, CONTEUDO_PERSONAGEM_INICIAR);

    entrada_criarEventoPressionar(p, CONTEUDO_nome(CONTEUDO_JOGADOR_PRESSIONAR));
    entrada_criarEventoSoltar(p, CONTEUDO_nome(CONTEUDO_JOGADOR_SOLTAR));
    entrada_criarEventoEixo(p, CONTEUDO_nome(CONTEUDO_JOGADOR_MUDOU_CONTROLE));
    entrada_criarEventoDispositivos(p, CONTEUDO_nome(CONTEUDO_JOGADOR_MUDOU_CONTROLE));
    dados_mudarVariavel(p, CONTEUDO_VAR_PERSONAGEM, g, 0);

    unsigned referencia = video_criarReferencia(g);
    unsigned camera = video_criarCamera();
    video_camera_adicionarReferencia(camera, referencia);
    dados_mudarVariavel(0, CONTEUDO_VAR_CAMERA, camera, 0);
    dados_mudarVariavel(0, CONTEUDO_VAR_JOGADOR, p, 0);

    // White until 12 s, fading out by 14 s.
    unsigned branco = CONTEUDO_criarTela("branco.png", CONTEUDO_CAMADA_BRANCO);
    dados_mudarVariavel(0, CONTEUDO_VAR_ANM_BRANCO, branco, 0);
    unsigned config = video_configurarImpressao();
    video_configuracao_impressao_passarTempo(config, CONTEUDO_MS_ABERTURA_BRANCO);
    video_configuracao_impressao_passarTempo(config, CONTEUDO_MS_ABERTURA_SUBIDA);
    video_configuracao_impressao_mudarTransparencia(config, CONTEUDO_TRANSPARENTE);
    video_aplicarConfiguracaoImpressao(config, branco);

    // The logo fades in from 2.5 s to 4.5 s and out from 8 s to 10 s.
    unsigned logo = CONTEUDO_criarTela("logo.png", CONTEUDO_CAMADA_LOGO);
    CONTEUDO_mudarImpressao(logo, VIDEO_IMPRESSAO_TRANSPARENCIA, CONTEUDO_TRANSPARENTE);
    config = video_configurarImpressao();
    video_configuracao_impressao_passarTempo(config, 2500);
    video_configuracao_impressao_passarTempo(config, 2000);
    video_configuracao_impressao_mudarTransparencia(config, CONTEUDO_OPACO);
    video_configuracao_impressao_passarTempo(config, 3500);
    video_configuracao_impressao_passarTempo(config, 2000);
    video_configuracao_impressao_mudarTransparencia(config, CONTEUDO_TRANSPARENTE);
    video_aplicarConfiguracaoImpressao(config, logo);

    CONTEUDO_chamar(p, CONTEUDO_JOGADOR_PARAR);
    CONTEUDO_agendar(p, CONTEUDO_JOGADOR_CONTINUAR, CONTEUDO_MS_ABERTURA_PAUSA);

    CONTEUDO_jogador_criarSons();

    dados_mudarVariavel(0, CONTEUDO_VAR_IMG_DONUT, video_abrirImagem("kawaii donut.png", 1, 1), 0);

    if (CONTEUDO_assistido()) CONTEUDO_assistido_criarRelogio();
    CONTEUDO_chamar(g, CONTEUDO_PERSONAGEM_DIMINUIR); // the game starts with the character shrinking
}

// The mouse does not steer, nor a joystick other than the gamepad: a button numbered like a walking key
// does nothing.
void CONTEUDO_jogador_pressionar(unsigned p) {
    if (dados_pegarVariavel(p, CONTEUDO_VAR_PARADO, 0) == 'S') return;
    unsigned g = CONTEUDO_personagem(p);
    unsigned dispositivo = entrada_pegarDispositivo();
    if (dispositivo != ENTRADA_TECLADO) {
        if (dispositivo == CONTEUDO_controle() && entrada_pegarElemento() == CONTEUDO_BOTAO_PULAR)
            CONTEUDO_chamar(g, CONTEUDO_PERSONAGEM_PULAR);
        return;
    }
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
        CONTEUDO_chamar(g, CONTEUDO_PERSONAGEM_PULAR);
        break;
    default:
        break;
    }
}

void CONTEUDO_jogador_soltar(unsigned p) {
    if (dados_pegarVariavel(p, CONTEUDO_VAR_PARADO, 0) == 'S' ||
        entrada_pegarDispositivo() != ENTRADA_TECLADO)
        return;
    CONTEUDO_jogador_seguirTeclas(p);
}

// Pauses nest: the opening holds the input until 12.5 s and a text box until it is dismissed, and the
// input comes back only when every pause has ended ("pausas" counts them). A box dismissed during the
// opening does not end the opening early, and the opening's end does not free the keys under a box.
void CONTEUDO_jogador_parar(unsigned p) {
    CONTEUDO_chamar(CONTEUDO_personagem(p), CONTEUDO_PERSONAGEM_PARAR);
    CONTEUDO_mudarVar(p, CONTEUDO_VAR_PAUSAS, CONTEUDO_var(p, CONTEUDO_VAR_PAUSAS) + 1);
    CONTEUDO_mudarVar(p, CONTEUDO_VAR_PARADO, 'S');
}

// Keys and the gamepad held through the pause take effect now. This reads them directly rather than
// through "soltar", whose last input event may have been a mouse's or a joystick's.
void CONTEUDO_jogador_continuar(unsigned p) {
    long pausas = CONTEUDO_var(p, CONTEUDO_VAR_PAUSAS) - 1;
    CONTEUDO_mudarVar(p, CONTEUDO_VAR_PAUSAS, pausas > 0 ? pausas : 0);
    if (pausas > 0) return;
    CONTEUDO_mudarVar(p, CONTEUDO_VAR_PARADO, 'N');
    CONTEUDO_jogador_seguirTeclas(p);
}

// An axis moved or a joystick came or went. Only a change of where the gamepad points acts: a new
// direction walks, the last input winning as for keys; centring it (or losing it) leaves whatever keys
// are still held.
void CONTEUDO_jogador_mudou_controle(unsigned p) {
    if (dados_pegarVariavel(p, CONTEUDO_VAR_PARADO, 0) == 'S' ||
        entrada_pegarDispositivo() < ENTRADA_JOYSTICK)
        return;
    long dir = CONTEUDO_direcaoControle();
    if (dir == CONTEUDO_var(p, CONTEUDO_VAR_DIR_CONTROLE)) return;
    CONTEUDO_mudarVar(p, CONTEUDO_VAR_DIR_CONTROLE, dir);
    if (dir)
        CONTEUDO_andar(CONTEUDO_personagem(p), dir);
    else
        CONTEUDO_jogador_seguirTeclas(p);
}
