// The window's close request, sent as a window manager's close button sends it, to the real game: the
// game binary, and the game in the fixed-step harness with a subscriber to the request.
#include "pasta_de_saida.h"
#include "tela_propria.h"

#include "motor/entidades.h"
#include "motor/entrada.h"
#include "simulacao.h"

#include <SFML/Graphics/RenderWindow.hpp>
#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <fcntl.h>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

namespace {

using Relogio = std::chrono::steady_clock;

// Where each text first appears in the log, in the order given; npos for a missing one.
std::vector<size_t> posicoes(const std::string& log, std::initializer_list<const char*> textos) {
    std::vector<size_t> vistas;
    for (const char* t : textos)
        vistas.push_back(log.find(t));
    return vistas;
}

// Closes the game one way and checks the whole shut-down: within a second, status 0, every module
// finalised in order, and nothing said about the window on the way.
void fecharJogo(const char* como, const std::function<bool(JanelaX)>& fechar, bool desenhaAoFechar) {
    SCOPED_TRACE(como);
    std::string arquivoLog = arquivoDeSaida("entrada-fechar.log");
    pid_t jogo = fork();
    ASSERT_GE(jogo, 0);
    if (jogo == 0) {
        int log = open(arquivoLog.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        dup2(log, STDERR_FILENO);
        execl(MOSSROVER2_BINARIO, "mossrover2", "-log", static_cast<char*>(nullptr));
        _exit(127);
    }
    JanelaX janela = 0;
    for (auto fim = Relogio::now() + std::chrono::seconds(30); !janela && Relogio::now() < fim;) {
        janela = procurarJanela("Moss Rover 2");
        if (!janela) std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    ASSERT_NE(janela, 0u) << "the game opened no window";
    ASSERT_TRUE(esperarVisivel(janela));
    std::this_thread::sleep_for(std::chrono::milliseconds(300)); // frames running

    ASSERT_TRUE(fechar(janela));
    auto pedido = Relogio::now();
    int status = 0;
    pid_t saiu = 0;
    while ((saiu = waitpid(jogo, &status, WNOHANG)) == 0 &&
           Relogio::now() - pedido < std::chrono::seconds(10))
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    double segundos = std::chrono::duration<double>(Relogio::now() - pedido).count();
    if (saiu == 0) {
        kill(jogo, SIGKILL);
        waitpid(jogo, nullptr, 0);
    }
    ASSERT_EQ(saiu, jogo) << "still running 10 s after the close request";
    EXPECT_LT(segundos, 1.0);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0);

    std::ifstream arquivo(arquivoLog, std::ios::binary);
    std::stringstream lido;
    lido << arquivo.rdbuf();
    std::string log = lido.str();
    remove(arquivoLog.c_str());

    // Input starts before the entities (body 1 before the first entity) and before the window opens.
    auto inicio = posicoes(log, {"ENTRADA - M\xF3"
                                 "dulo de entrada iniciado com sucesso\n",
                                 "ENTIDADES - Iniciando m\xF3"
                                 "dulo de entidades\n",
                                 "VIDEO - Criando janela"});
    for (size_t p : inicio)
        ASSERT_NE(p, std::string::npos) << log.substr(0, 3000);
    EXPECT_LT(inicio[0], inicio[1]);
    EXPECT_LT(inicio[1], inicio[2]);

    // The frame that read the request draws before the loop ends (a destroyed window takes no more
    // drawing); then every module shuts down in order.
    size_t ultimaEntrada = log.rfind("ENTRADA - Modulo de entrada atualizado com sucesso\n");
    ASSERT_NE(ultimaEntrada, std::string::npos);
    std::string fim = log.substr(ultimaEntrada);
    auto ordem = posicoes(fim, {"ARQUIVO - Finalizando m\xF3"
                                "dulo de arquivo\n",
                                "VIDEO - Finalizando m\xF3"
                                "dulo de v\xED"
                                "deo\n",
                                "F\xCDSICA - M\xF3"
                                "dulo de f\xEDsica finalizado\n"});
    for (size_t i = 0; i < ordem.size(); i++) {
        ASSERT_NE(ordem[i], std::string::npos) << i << "\n" << fim;
        if (i > 0) {
            EXPECT_LT(ordem[i - 1], ordem[i]) << i;
        }
    }
    size_t desenho = fim.find("VIDEO - Terminando impress");
    if (desenhaAoFechar) {
        EXPECT_LT(desenho, ordem[0]) << fim;
    }
    EXPECT_EQ(fim.find("ENTRADA - Atualizando"), std::string::npos) << "no frame after the one that closed";
    EXPECT_EQ(fim.find("Failed"), std::string::npos) << "drawing into the closed window is quiet\n" << fim;
    EXPECT_EQ(log.find("X Error"), std::string::npos) << log.substr(log.find("X Error"), 1000);
    // One encoding for every module's lines: no UTF-8 sequence (a lead byte and a continuation byte).
    for (size_t p = 0; p + 1 < log.size(); p++) {
        unsigned char a = static_cast<unsigned char>(log[p]), b = static_cast<unsigned char>(log[p + 1]);
        if (a >= 0xC2 && a <= 0xF4 && b >= 0x80 && b <= 0xBF) {
            size_t linha = log.rfind('\n', p);
            ADD_FAILURE() << "UTF-8 in the log: " << log.substr(linha + 1, log.find('\n', p) - linha - 1);
            break;
        }
    }
}

TEST(FecharJogo, CloseRequestEndsTheGameWithinASecondWithStatusZeroAfterEveryShutDown) {
    fecharJogo("close button", pedirFechamento, true);
}

// A desktop that kills a stuck window, or xdotool windowclose: the window is gone under the game, which
// shuts down as if asked to close instead of dying of the display's error.
TEST(FecharJogo, WindowDestroyedFromOutsideEndsTheGameLikeACloseRequest) {
    fecharJogo(
        "window destroyed",
        [](JanelaX janela) { return xdotool("windowclose " + std::to_string(janela)) == 0; }, false);
}

int fechamentos = 0;

TEST(FecharJogo, WithACloseSubscriberTheHarnessWindowStaysOpenAndTheHandlerRuns) {
    ASSERT_TRUE(simulacao_iniciar());
    sf::RenderWindow* janela = simulacao_pegarJanela();
    JanelaX janelaX = static_cast<JanelaX>(janela->getSystemHandle());
    ASSERT_TRUE(esperarVisivel(janelaX));
    unsigned modelo = entidades_criarModelo(nullptr);
    entidades_modelo_criarFuncao(modelo, "fechar", [](unsigned) { fechamentos++; });
    unsigned ouvinte = entidades_criarEntidade(modelo, 0, 0);
    unsigned inscricao = entrada_criarEventoFechar(ouvinte, "fechar");
    ASSERT_NE(inscricao, 0u);

    // Frames until the request has come through the X server, at most two seconds.
    auto quadrosAte = [&](const std::function<bool()>& pronto) {
        for (int i = 0; i < 200 && !pronto(); i++) {
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
            simulacao_executar(16, 16);
        }
    };
    ASSERT_TRUE(pedirFechamento(janelaX));
    quadrosAte([] { return fechamentos > 0; });
    EXPECT_EQ(fechamentos, 1);
    EXPECT_TRUE(janela->isOpen());
    simulacao_executar(160, 16);
    EXPECT_TRUE(janela->isOpen()) << "still open ten frames later";

    // Without the subscriber the same request closes the window.
    EXPECT_EQ(entrada_destruirEventoFechar(inscricao), nullptr);
    ASSERT_TRUE(pedirFechamento(janelaX));
    quadrosAte([&] { return !janela->isOpen(); });
    EXPECT_FALSE(janela->isOpen());
    EXPECT_EQ(fechamentos, 1);
    simulacao_finalizar();
}

} // namespace
