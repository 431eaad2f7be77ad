// Recorded sessions read back: every way a file can be wrong is one line naming the file and the line,
// before anything starts; a playback whose state goes otherwise than recorded says from which frame.
#include "conteudo/conteudo.h"
#include "motor/tempo.h"
#include "pasta_de_saida.h"
#include "principal/principal.h"
#include "simulacao.h"

#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

namespace {

const std::string CABECALHO = "mossrover2-sessao 1\nsemente 7\nopcoes N S\n";

std::string escrever(const std::string& nome, const std::string& texto) {
    std::string caminho = arquivoDeSaida(nome);
    std::ofstream(caminho, std::ios::binary) << texto;
    return caminho;
}

// The choices a file sets stay for the process: each test puts them back.
struct Sessao : ::testing::Test {
    void TearDown() override {
        principal_mudarSemente(0);
        conteudo_mudarOpcoes(nullptr);
    }
};

TEST_F(Sessao, EachWrongFileIsOneLineNamingTheFileAndTheLine) {
    struct Caso {
        const char* nome;
        std::string texto;
        unsigned linha;
        const char* motivo;
    };
    const Caso casos[] = {
        {"empty", "", 1, "arquivo vazio"},
        {"not a session", "P6\n640 360\n", 1, "nao e uma sessao gravada"},
        {"another version", "mossrover2-sessao 2\nsemente 7\n", 1, "versao 2 do formato"},
        {"cut in the middle of a line", CABECALHO + "q 16\ne tecla + 7", 5, "linha cortada"},
        {"a frame before the seed", "mossrover2-sessao 1\nq 16\n", 2, "falta a semente"},
        {"an event before any frame", CABECALHO + "e tecla + 3 0000\n", 4, "antes do primeiro quadro"},
        {"a line that is not an event", CABECALHO + "q 16\ne voar 3\n", 5, "tipo de evento desconhecido"},
        {"a key that does not exist", CABECALHO + "q 16\ne tecla + 500 0000\n", 5, "tecla inexistente"},
        {"a joystick that does not exist", CABECALHO + "q 16\ne joybotao + 9 0\n", 5, "joystick inexistente"},
        {"words after an event", CABECALHO + "q 16\ne foco 1 2\n", 5, "palavras demais"},
        {"a frame without its length", CABECALHO + "q\n", 4, "duracao de quadro invalida"},
        {"a frame of negative length", CABECALHO + "q -16\n", 4, "duracao de quadro invalida"},
        {"a hash that is not one", CABECALHO + "q 16\nh 16 xyz\n", 5, "verificacao invalida"},
        {"an unknown line", CABECALHO + "q 16\nz 1\n", 5, "linha desconhecida"},
        {"an empty line", CABECALHO + "\nq 16\n", 4, "linha vazia"},
        {"a line after the end",
         CABECALHO + "q 16\nfim tempo 16 quadros 1 personagem 0 0 estado 0123456789abcdef\nq 16\n", 6,
         "depois do fim"},
    };
    for (const Caso& c : casos) {
        std::string caminho = escrever("ruim.sessao", c.texto), erro;
        EXPECT_FALSE(principal_abrirReproducao(caminho.c_str(), &erro)) << c.nome;
        std::string esperado = caminho + ":" + std::to_string(c.linha) + ": ";
        EXPECT_EQ(erro.rfind(esperado, 0), 0u) << c.nome << ": " << erro;
        EXPECT_NE(erro.find(c.motivo), std::string::npos) << c.nome << ": " << erro;
    }
    std::string erro;
    EXPECT_FALSE(principal_abrirReproducao("/nao/existe.sessao", &erro));
    EXPECT_EQ(erro.rfind("/nao/existe.sessao: ", 0), 0u) << erro;
}

// Plays a session file through the harness without a window; the closing line, and in *erro why it
// stopped early or ended otherwise than recorded.
std::string reproduzir(const std::string& caminho, int* quadro, std::string* erro) {
    if (!principal_abrirReproducao(caminho.c_str(), erro)) return "";
    if (!simulacao_iniciar('N', 'N')) return "";
    principal_mudarPausaPorFoco('S');
    principal_comecarReproducao();
    while ((*quadro = principal_reproduzirQuadro('N', erro)) > 0) {
    }
    std::string resumo = principal_encerrarReproducao(erro);
    simulacao_finalizar();
    return resumo;
}

TEST_F(Sessao, APlaybackChecksTheStateEverySecondAndAtTheEnd) {
    // 20 s of 16 ms frames with the keys of a short walk, as the game would have written them.
    std::string quadros;
    for (int i = 1; i <= 1250; i++) {
        quadros += "q 16\n";
        if (i == 900) quadros += "e tecla + 72 0000\n";
        if (i == 1000) quadros += "e tecla - 72 0000\n";
    }
    int quadro = 0;
    std::string erro;
    std::string resumo = reproduzir(escrever("livre.sessao", CABECALHO + quadros), &quadro, &erro);
    ASSERT_EQ(erro, "");
    ASSERT_EQ(resumo.rfind("tempo 20000 quadros 1250 personagem ", 0), 0u) << resumo;

    // The same frames closed by the line the game would write: played back to the same state.
    std::string completo = CABECALHO + quadros + "fim " + resumo + "\n";
    resumo = reproduzir(escrever("completa.sessao", completo), &quadro, &erro);
    EXPECT_EQ(erro, "");
    EXPECT_EQ(quadro, 0);

    // A recording of another build: a hash that is not this game's at the frame that reached 10 s.
    std::string outra = CABECALHO;
    unsigned linhaHash = 0, linhas = 3;
    for (int i = 1; i <= 1250; i++) {
        outra += "q 16\n";
        linhas++;
        if (i == 625) {
            outra += "h 10000 0123456789abcdef\n"; // not this game's, but for a chance in 2^64
            linhaHash = ++linhas;
        }
    }
    reproduzir(escrever("outra.sessao", outra), &quadro, &erro);
    EXPECT_EQ(quadro, -1);
    std::string esperado = arquivoDeSaida("outra.sessao") + ":" + std::to_string(linhaHash) + ": ";
    EXPECT_EQ(erro.rfind(esperado, 0), 0u) << erro;
    EXPECT_NE(erro.find("a partir do quadro 625 (tempo 10000)"), std::string::npos) << erro;
}

} // namespace
