/*
 * Sets up the video tests: a resource archive packed once per process, with the working directory
 * moved into it. It also starts the engine with either real physics or body properties read from a
 * map, the video module on one shared window, and the archive and platform modules. JanelaTeste
 * opens that window at 640 by 360, waits for the X server to show it, and reads back through
 * Xcomposite the pixels the server displays. SetUp must finish preparing the archive before the
 * platform starts, because the platform opens it in the working directory.
 */
#include "video_teste.h"

#include "pasta_de_saida.h"

#include "motor/arquivo.h"
#include "motor/plataforma.h"
#include "principal/principal.h"

#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/Xcomposite.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

// Keyed by property number and body handle. colocar fills it, and registrar clears it, because the
// map outlives each test.
std::map<std::pair<unsigned, unsigned>, long> CorposTeste::valores;
// Shared by every test in the process. SetUp creates it only on first use.
sf::RenderWindow* VideoTeste::janela = nullptr;

void CorposTeste::registrar() {
    valores.clear();
    engine_registrarModulo(ENGINE_MODULO_FISICA);
    engine_registrarModelo(ENGINE_MODULO_FISICA, FISICA_MODELO_CORPO);
    // The five body properties are registered, each with its own instantiation of pegar and mudar
    // for that number.
    engine_registrarPropriedade(ENGINE_MODULO_FISICA, FISICA_MODELO_CORPO, FISICA_CORPO_X,
                                pegar<FISICA_CORPO_X>, mudar<FISICA_CORPO_X>, 'N');
    engine_registrarPropriedade(ENGINE_MODULO_FISICA, FISICA_MODELO_CORPO, FISICA_CORPO_Y,
                                pegar<FISICA_CORPO_Y>, mudar<FISICA_CORPO_Y>, 'N');
    engine_registrarPropriedade(ENGINE_MODULO_FISICA, FISICA_MODELO_CORPO, FISICA_CORPO_ROTACAO,
                                pegar<FISICA_CORPO_ROTACAO>, mudar<FISICA_CORPO_ROTACAO>, 'N');
    engine_registrarPropriedade(ENGINE_MODULO_FISICA, FISICA_MODELO_CORPO, FISICA_CORPO_ESCALA_X,
                                pegar<FISICA_CORPO_ESCALA_X>, mudar<FISICA_CORPO_ESCALA_X>, 'N');
    engine_registrarPropriedade(ENGINE_MODULO_FISICA, FISICA_MODELO_CORPO, FISICA_CORPO_ESCALA_Y,
                                pegar<FISICA_CORPO_ESCALA_Y>, mudar<FISICA_CORPO_ESCALA_Y>, 'N');
}

// Overwrites all five values of one body at once.
void CorposTeste::colocar(unsigned corpo, long x, long y, long rotacao, long escalaX, long escalaY) {
    valores[{FISICA_CORPO_X, corpo}] = x;
    valores[{FISICA_CORPO_Y, corpo}] = y;
    valores[{FISICA_CORPO_ROTACAO, corpo}] = rotacao;
    valores[{FISICA_CORPO_ESCALA_X, corpo}] = escalaX;
    valores[{FISICA_CORPO_ESCALA_Y, corpo}] = escalaY;
}

// Red is x modulo 256, green is y times 3, and blue rises by 100 for each 256 columns. Example:
// (300, 40) gives 44, 120 and 150. This paints grade.png and also checks pixels read back.
sf::Color corDaGrade(unsigned x, unsigned y) {
    return sf::Color(static_cast<sf::Uint8>(x % 256), static_cast<sf::Uint8>(y * 3),
                     static_cast<sf::Uint8>(50 + (x / 256) * 100));
}

// The test pictures and a font, packed into a resource archive by the project's own archive tool. Packing
// takes seconds, so the archive is made once per build, in a folder of the build directory that then
// becomes the working directory (the platform module opens "recursos.dad" there). Test programs run side
// by side: each packs into a folder of its own and the first to finish moves it into place.
static void prepararArquivo() {
    // pronto is set before any work, so later calls in the process return at once whatever the
    // first call did.
    static bool pronto = false;
    if (pronto) return;
    pronto = true;
    char atual[4096];
    ASSERT_NE(getcwd(atual, sizeof atual), nullptr);
    std::string destino = std::string(atual) + "/video-recursos";
    if (access((destino + "/recursos.dad").c_str(), F_OK) != 0) {
        // The process id keeps each test program's packing folder apart.
        std::string pasta = destino + "-" + std::to_string(getpid());
        std::string fontes = pasta + "/fontes";
        mkdir(pasta.c_str(), 0755);
        mkdir(fontes.c_str(), 0755);

        sf::Image grade;
        grade.create(320, 64);
        for (unsigned x = 0; x < 320; x++)
            for (unsigned y = 0; y < 64; y++)
                grade.setPixel(x, y, corDaGrade(x, y));
        grade.saveToFile(fontes + "/grade.png");

        sf::Image cores;
        // 64 by 32 pixels: the left half is red, and the loop below turns columns 32 to 63 green.
        cores.create(64, 32, sf::Color::Red);
        for (unsigned x = 32; x < 64; x++)
            for (unsigned y = 0; y < 32; y++)
                cores.setPixel(x, y, sf::Color::Green);
        cores.saveToFile(fontes + "/cores.png");

        // Text bytes with a png name, so that decoding fails.
        std::ofstream(fontes + "/quebrada.png") << "isto nao e uma imagem";
        std::ifstream fonte("/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf", std::ios::binary);
        std::ofstream(fontes + "/fonte.ttf", std::ios::binary) << fonte.rdbuf();

        std::string comando =
            "\"" MOSSROVER2_DAD "\" empacotar \"" + fontes + "\" \"" + pasta + "/recursos.dad\" >/dev/null";
        // A non-zero exit of the packing command fails here, and the command shows in the message.
        ASSERT_EQ(system(comando.c_str()), 0) << comando;
        // Fails harmlessly when another test program got there first.
        if (rename(pasta.c_str(), destino.c_str()) != 0) system(("rm -rf \"" + pasta + "\"").c_str());
    }
    // Runs whether this program packed the archive or found it already in place.
    ASSERT_EQ(chdir(destino.c_str()), 0);
}

unsigned abrirImagem(const char* nome, unsigned quadrosX, unsigned quadrosY) {
    // video_abrirImagem takes a non-const char pointer.
    return video_abrirImagem(const_cast<char*>(nome), quadrosX, quadrosY);
}

void VideoTeste::SetUp() {
    prepararArquivo();
    // The ASSERTs in prepararArquivo return only from that function, so SetUp stops here on their
    // failure.
    ASSERT_FALSE(HasFatalFailure());
    engine_iniciar(true);
    if (fisicaReal) {
        ASSERT_EQ(fisica_iniciar('N', 1000), 1);
    } else {
        CorposTeste::registrar();
    }
    if (!janela) janela = new sf::RenderWindow();
    ASSERT_EQ(video_iniciar('N', 'N', 'S', janela), nullptr);
    arquivo_iniciar('N');
    principal_nomearRecursos();
    ASSERT_EQ(plataforma_iniciar('N'), nullptr);
    // Upload counts start at zero after setup, so one open in a test reads as 1.
    VIDEO.envios = 0;
}

void VideoTeste::TearDown() {
    // Physics is shut down only when the real module was started.
    if (fisicaReal) fisica_finalizar();
}

void VideoTeste::colocarCorpo(unsigned corpo, long x, long y) {
    // An absent body is created at x, y and must come back under the requested handle. An existing
    // one has X and Y written through the property registry.
    if (fisica_existeCorpo(corpo) != 'S') {
        EXPECT_EQ(fisica_criarCorpo(corpo, x, y), corpo);
        return;
    }
    for (auto [propriedade, valor] : {std::pair<unsigned, long>{FISICA_CORPO_X, x}, {FISICA_CORPO_Y, y}})
        EXPECT_EQ(engine_propriedade_mudarValor(ENGINE_MODULO_FISICA, FISICA_MODELO_CORPO, propriedade, corpo,
                                                valor),
                  nullptr);
}

std::vector<unsigned> VideoTeste::camada(unsigned long numero) {
    std::vector<unsigned> handles;
    // Layer numero sits at index numero + 1, so layer 0 is index 1. A missing layer gives an empty
    // list.
    auto* c = static_cast<_video_camada*>(engine_vetorPonteiro_pegarPonteiro(
        ENGINE_MODULO_VIDEO, VIDEO.camadas, static_cast<unsigned>(numero) + 1));
    if (!c) return handles;
    // The handles are returned in the layer's stored order, from index 1 to its size.
    for (unsigned i = 1; i <= engine_vetorInteiro_pegarTamanho(ENGINE_MODULO_VIDEO, c->impressoes); i++)
        handles.push_back(
            static_cast<unsigned>(engine_vetorInteiro_pegarNumero(ENGINE_MODULO_VIDEO, c->impressoes, i)));
    return handles;
}

bool VideoTeste::camadaExiste(unsigned long numero) {
    return engine_vetorPonteiro_pegarPonteiro(ENGINE_MODULO_VIDEO, VIDEO.camadas,
                                              static_cast<unsigned>(numero) + 1) != nullptr;
}

static Display* servidorX() {
    // One server connection, opened on first use and kept for the process.
    static Display* servidor = XOpenDisplay(nullptr);
    return servidor;
}

void JanelaTeste::SetUp() {
    VideoTeste::SetUp();
    // Set before the window is created, which then must open at exactly this size.
    VIDEO.larguraJanela = 640;
    VIDEO.alturaJanela = 360;
    if (!janela->isOpen()) {
        video_criarJanela();
        // Drawing before the server has mapped the window would be lost.
        XWindowAttributes atributos{};
        // Waits at most 200 times 5 ms, one second, then carries on whether or not the window is
        // viewable.
        for (int i = 0; i < 200; i++) {
            XGetWindowAttributes(servidorX(), static_cast<Window>(janela->getSystemHandle()), &atributos);
            if (atributos.map_state == IsViewable) break;
            sf::sleep(sf::milliseconds(5));
        }
        // The window keeps its own copy of what it shows, so other windows on the same server (tests
        // running side by side) cannot cover it.
        XCompositeRedirectWindow(servidorX(), static_cast<Window>(janela->getSystemHandle()),
                                 CompositeRedirectAutomatic);
        XSync(servidorX(), False);
    }
    ASSERT_TRUE(janela->isOpen());
    ASSERT_EQ(janela->getSize(), sf::Vector2u(640, 360));
}

void JanelaTeste::redimensionar(unsigned largura, unsigned altura) {
    janela->setSize(sf::Vector2u(largura, altura));
    XWindowAttributes atributos{};
    // setSize only asks for the size; this waits up to 2 seconds for the server to report it, and
    // returns either way.
    for (int i = 0; i < 400; i++) {
        XGetWindowAttributes(servidorX(), static_cast<Window>(janela->getSystemHandle()), &atributos);
        if (atributos.width == static_cast<int>(largura) && atributos.height == static_cast<int>(altura))
            break;
        sf::sleep(sf::milliseconds(5));
    }
}

// The window's pixels as the X server shows them: what a player sees, not what is in the back buffer.
// A pixmap has no visual to give the channel masks; the server's 24-bit colour is 0xRRGGBB.
sf::Image JanelaTeste::tela() {
    Display* servidor = servidorX();
    sf::Vector2u tamanho = janela->getSize();
    // Sends pending requests, so the captured pixmap reflects what was drawn before.
    XSync(servidor, False);
    Pixmap conteudo = XCompositeNameWindowPixmap(servidor, static_cast<Window>(janela->getSystemHandle()));
    XImage* captura = XGetImage(servidor, conteudo, 0, 0, tamanho.x, tamanho.y, AllPlanes, ZPixmap);
    // The pixmap can be freed once XGetImage has copied its contents.
    XFreePixmap(servidor, conteudo);
    sf::Image imagem;
    // Magenta fills the image, so a failed capture shows up in the comparison instead of matching
    // by chance.
    imagem.create(tamanho.x, tamanho.y, sf::Color::Magenta);
    if (!captura) return imagem;
    for (unsigned y = 0; y < tamanho.y; y++)
        for (unsigned x = 0; x < tamanho.x; x++) {
            unsigned long p = XGetPixel(captura, static_cast<int>(x), static_cast<int>(y));
            // Each cast keeps the low 8 bits, so 0x123456 gives red 0x12, green 0x34 and blue
            // 0x56.
            imagem.setPixel(x, y,
                            sf::Color(static_cast<sf::Uint8>(p >> 16), static_cast<sf::Uint8>(p >> 8),
                                      static_cast<sf::Uint8>(p)));
        }
    XDestroyImage(captura);
    return imagem;
}

void JanelaTeste::guardar(const sf::Image& imagem, const std::string& nome) {
    // The name gets a "video-" prefix and a ".png" suffix, so "tela" is saved as video-tela.png.
    imagem.saveToFile(arquivoDeSaida("video-" + nome + ".png"));
}
