#include "tela_propria.h"

// GoogleTest before Xlib, whose macros would rename its identifiers.
#include <gtest/gtest.h>

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <chrono>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <poll.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace {

class TelaPropria : public ::testing::Environment {
  public:
    void SetUp() override {
        int canal[2];
        ASSERT_EQ(pipe(canal), 0);
        pid_t servidor = fork();
        ASSERT_GE(servidor, 0);
        if (servidor == 0) {
            prctl(PR_SET_PDEATHSIG, SIGTERM); // ends with the test program, however that ends
            close(canal[0]);
            int nada = open("/dev/null", O_WRONLY);
            dup2(nada, STDOUT_FILENO);
            dup2(nada, STDERR_FILENO);
            std::string fd = std::to_string(canal[1]);
            // -displayfd: the server picks a free number and writes it there once it accepts clients.
            execlp("Xvfb", "Xvfb", "-displayfd", fd.c_str(), "-screen", "0", "1280x720x24", "-nolisten",
                   "tcp", "-noreset", static_cast<char*>(nullptr));
            _exit(127);
        }
        close(canal[1]);
        std::string numero;
        pollfd espera = {canal[0], POLLIN, 0};
        char c;
        while (poll(&espera, 1, 20000) > 0 && read(canal[0], &c, 1) == 1 && c != '\n')
            numero += c;
        close(canal[0]);
        ASSERT_FALSE(numero.empty()) << "Xvfb did not start";
        setenv("DISPLAY", (":" + numero).c_str(), 1);
    }
    // No TearDown: SFML keeps its connections to the server until the process ends, and ends the
    // process with an error status if the server goes first. The server ends after this process.
};

const auto* registrada = ::testing::AddGlobalTestEnvironment(new TelaPropria);

} // namespace

static XErrorHandler TELA_tratadorAnterior = nullptr;

// A window the tests walk or ask about may be gone the next moment (a game that ends destroys its own):
// that answer means "no such window", not a reason to end the test program, as Xlib's default would.
static int TELA_tratarErro(Display* tela, XErrorEvent* erro) {
    if (erro->error_code == BadWindow) return 0;
    return TELA_tratadorAnterior ? TELA_tratadorAnterior(tela, erro) : 0;
}

// The tests' own connection to the server.
static Display* telaX() {
    static Display* tela = [] {
        TELA_tratadorAnterior = XSetErrorHandler(TELA_tratarErro);
        return XOpenDisplay(nullptr);
    }();
    return tela;
}

bool esperarVisivel(JanelaX janela, double segundos) {
    auto fim = std::chrono::steady_clock::now() + std::chrono::duration<double>(segundos);
    do {
        XWindowAttributes atributos{};
        if (XGetWindowAttributes(telaX(), janela, &atributos) && atributos.map_state == IsViewable)
            return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    } while (std::chrono::steady_clock::now() < fim);
    return false;
}

static Window procurarEm(Window janela, const char* titulo) {
    char* nome = nullptr;
    if (XFetchName(telaX(), janela, &nome) && nome) {
        bool igual = strcmp(nome, titulo) == 0;
        XFree(nome);
        if (igual) return janela;
    }
    Window raiz, pai, *filhas = nullptr;
    unsigned quantidade = 0;
    if (!XQueryTree(telaX(), janela, &raiz, &pai, &filhas, &quantidade)) return 0;
    Window achada = 0;
    for (unsigned i = quantidade; i > 0 && !achada; i--) // topmost first
        achada = procurarEm(filhas[i - 1], titulo);
    if (filhas) XFree(filhas);
    return achada;
}

JanelaX procurarJanela(const char* titulo) {
    return procurarEm(DefaultRootWindow(telaX()), titulo);
}

bool pedirFechamento(JanelaX janela) {
    Display* tela = telaX();
    Atom protocolos = XInternAtom(tela, "WM_PROTOCOLS", False);
    Atom apagar = XInternAtom(tela, "WM_DELETE_WINDOW", False);
    Atom* aceitos = nullptr;
    int quantidade = 0;
    bool participa = false;
    if (XGetWMProtocols(tela, janela, &aceitos, &quantidade)) {
        for (int i = 0; i < quantidade; i++)
            participa = participa || aceitos[i] == apagar;
        XFree(aceitos);
    }
    if (!participa) return false;
    XEvent mensagem{};
    mensagem.xclient.type = ClientMessage;
    mensagem.xclient.window = janela;
    mensagem.xclient.message_type = protocolos;
    mensagem.xclient.format = 32;
    mensagem.xclient.data.l[0] = static_cast<long>(apagar);
    mensagem.xclient.data.l[1] = CurrentTime;
    XSendEvent(tela, janela, False, NoEventMask, &mensagem);
    XSync(tela, False);
    return true;
}

bool capturarTela(sf::Image* imagem) {
    Display* tela = telaX();
    if (!tela) return false;
    Window raiz = DefaultRootWindow(tela);
    XWindowAttributes atributos{};
    if (!XGetWindowAttributes(tela, raiz, &atributos)) return false;
    XImage* foto = XGetImage(tela, raiz, 0, 0, static_cast<unsigned>(atributos.width),
                             static_cast<unsigned>(atributos.height), AllPlanes, ZPixmap);
    if (!foto) return false;
    auto w = static_cast<unsigned>(foto->width), h = static_cast<unsigned>(foto->height);
    // Each channel's place in a pixel, from its mask: the lowest set bit.
    auto canal = [](unsigned long valor, unsigned long mascara) -> sf::Uint8 {
        if (!mascara) return 0;
        while (!(mascara & 1)) {
            mascara >>= 1;
            valor >>= 1;
        }
        return static_cast<sf::Uint8>((valor & mascara) * 255 / mascara);
    };
    std::vector<sf::Uint8> rgba(static_cast<size_t>(w) * h * 4);
    for (unsigned y = 0; y < h; y++) {
        for (unsigned x = 0; x < w; x++) {
            unsigned long p = XGetPixel(foto, static_cast<int>(x), static_cast<int>(y));
            sf::Uint8* destino = &rgba[(static_cast<size_t>(y) * w + x) * 4];
            destino[0] = canal(p, foto->red_mask);
            destino[1] = canal(p, foto->green_mask);
            destino[2] = canal(p, foto->blue_mask);
            destino[3] = 255;
        }
    }
    XDestroyImage(foto);
    imagem->create(w, h, rgba.data());
    return true;
}

bool lerIcone(JanelaX janela, sf::Image* icone) {
    Display* tela = telaX();
    Atom tipo = 0;
    int formato = 0;
    unsigned long itens = 0, restantes = 0;
    unsigned char* dados = nullptr;
    if (XGetWindowProperty(tela, janela, XInternAtom(tela, "_NET_WM_ICON", False), 0, 1 << 22, False,
                           XA_CARDINAL, &tipo, &formato, &itens, &restantes, &dados) != Success ||
        !dados)
        return false;
    // Format-32 items come as longs: width, height, then one ARGB pixel each, rows from the top.
    const unsigned long* valores = reinterpret_cast<const unsigned long*>(dados);
    bool ok = formato == 32 && itens >= 2 && valores[0] > 0 && valores[1] > 0 &&
              itens >= 2 + valores[0] * valores[1];
    if (ok) {
        auto w = static_cast<unsigned>(valores[0]), h = static_cast<unsigned>(valores[1]);
        icone->create(w, h);
        for (unsigned y = 0; y < h; y++)
            for (unsigned x = 0; x < w; x++) {
                unsigned long argb = valores[2 + static_cast<size_t>(y) * w + x];
                icone->setPixel(x, y,
                                sf::Color(static_cast<sf::Uint8>(argb >> 16),
                                          static_cast<sf::Uint8>(argb >> 8), static_cast<sf::Uint8>(argb),
                                          static_cast<sf::Uint8>(argb >> 24)));
            }
    }
    XFree(dados);
    return ok;
}

int xdotool(const std::string& argumentos) {
    int status = system(("xdotool " + argumentos).c_str());
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}
