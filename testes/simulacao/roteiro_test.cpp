// Walkthrough files: which lines are read and which are refused (with the file, the line and the fault),
// and a walkthrough run in the harness, whose keys reach the real game.
#include "motor/dados.h"
#include "motor/engine.h"
#include "motor/fisica.h"
#include "motor/tempo.h"
#include "roteiro.h"
#include "simulacao.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

using K = sf::Keyboard;

// Every code below K::KeyCount must have a name that reads back as the same code, so a missing or
// doubled name fails at its code. Two names swapped in the table would still read back
// consistently, which is why the landmarks below pin names to codes.
TEST(Roteiro, EveryKeyIsReadByItsSfmlNameAndTheOldNamesStillWork) {
    for (int codigo = 0; codigo < K::KeyCount; codigo++) {
        auto tecla = static_cast<K::Key>(codigo);
        // An ASSERT here, because the next line would hand a null name to simulacao_pegarTecla.
        ASSERT_NE(simulacao_pegarNomeTecla(tecla), nullptr) << codigo;
        EXPECT_EQ(simulacao_pegarTecla(simulacao_pegarNomeTecla(tecla)), tecla) << codigo;
    }
    // Landmarks along the table: a name out of place shifts every key after it.
    struct {
        K::Key tecla;
        const char* nome;
    } marcos[] = {{K::A, "A"},         {K::Num0, "Num0"},     {K::Escape, "Escape"},
                  {K::Space, "Space"}, {K::Left, "Left"},     {K::Numpad0, "Numpad0"},
                  {K::F1, "F1"},       {K::Pause, "Pause"},   {K::Semicolon, "Semicolon"},
                  {K::Enter, "Enter"}, {K::LShift, "LShift"}, {K::Tilde, "Tilde"}};
    for (const auto& m : marcos)
        EXPECT_STREQ(simulacao_pegarNomeTecla(m.tecla), m.nome);
    // K::Unknown lies outside the 0 to KeyCount-1 range walked above and has no name.
    EXPECT_EQ(simulacao_pegarNomeTecla(K::Unknown), nullptr);
    // "Return" and "Dash" are accepted on input only; the landmarks show that the names given out
    // are "Enter" and, by the round trip, whatever Hyphen maps to.
    EXPECT_EQ(simulacao_pegarTecla("Return"), K::Enter);
    EXPECT_EQ(simulacao_pegarTecla("Dash"), K::Hyphen);
    // Lookup is exact: an empty name, a lower-case spelling, a trailing blank and the names of the
    // two values outside the real keys all give Unknown.
    for (const char* nome : {"", "left", "Unknown", "KeyCount", "Left "})
        EXPECT_EQ(simulacao_pegarTecla(nome), K::Unknown) << nome;
}

// Each text is parsed whole and compared step by step, plus its end time. The first case shows
// that blanks and tabs both separate columns, that leading blanks are skipped, and that a comment
// may follow a token with no blank before it.
TEST(Roteiro, AcceptedFilesGiveTheirStepsInOrderAndTheirEnd) {
    struct Caso {
        const char* nome;
        const char* texto;
        std::vector<_simulacao_passo> passos;
        unsigned fim;
    } casos[] = {
        {"comments, blank lines and columns",
         "# Reach the second end.\n"
         "# time   action      key\n"
         "\n"
         "12500    pressionar  Left\n"
         "13400    soltar      Left   # on the bridge\n"
         "  13600\tpressionar\tSpace\n"
         "13700 soltar Space#no blank before the comment\n"
         "30000 fim\n"
         "# after the end, only comments\n",
         {{12500, true, K::Left}, {13400, false, K::Left}, {13600, true, K::Space}, {13700, false, K::Space}},
         30000},
        {"Windows line ends, a byte-order mark, no last line end",
         "\xEF\xBB\xBF"
         "100 pressionar Return\r\n200 soltar Return\r\n300 fim",
         {{100, true, K::Enter}, {200, false, K::Enter}},
         300},
        {"equal times, leading zeros",
         "0 pressionar A\n000 pressionar Num9\n0 soltar A\n0 fim\n",
         {{0, true, K::A}, {0, true, K::Num9}, {0, false, K::A}},
         0},
        {"the end alone at 24 hours", "86400000 fim", {}, 86400000},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        // A fresh roteiro for each case, so steps from one case cannot carry into the next.
        _simulacao_roteiro roteiro;
        std::string erro;
        // An ASSERT inside the loop ends the test at the first refused text and prints the
        // parser's message.
        ASSERT_TRUE(simulacao_interpretarRoteiro(c.texto, "r.txt", &roteiro, &erro)) << erro;
        // The count is checked first so that the indexed loop below never reads past the parsed
        // steps.
        ASSERT_EQ(roteiro.passos.size(), c.passos.size());
        for (size_t i = 0; i < c.passos.size(); i++) {
            EXPECT_EQ(roteiro.passos[i].tempo, c.passos[i].tempo) << i;
            EXPECT_EQ(roteiro.passos[i].pressionar, c.passos[i].pressionar) << i;
            EXPECT_EQ(roteiro.passos[i].tecla, c.passos[i].tecla) << i;
        }
        EXPECT_EQ(roteiro.fim, c.fim);
    }
}

TEST(Roteiro, RefusedLinesNameTheFileTheLineAndTheFault) {
    // The shared tail of every time error states the accepted range. 86400000 itself is accepted
    // in the test above, and 86400001 is refused here.
    const std::string tempo = "use milissegundos inteiros de 0 a 86400000";
    struct Caso {
        const char* texto;
        std::string erro;
    } casos[] = {
        {"-5 pressionar Left\n10 fim", "r.txt:1: tempo invalido \"-5\": " + tempo},
        {"+5 pressionar Left\n10 fim", "r.txt:1: tempo invalido \"+5\": " + tempo},
        {"# x\n12a pressionar Left\n20 fim", "r.txt:2: tempo invalido \"12a\": " + tempo},
        {"1.5 fim", "r.txt:1: tempo invalido \"1.5\": " + tempo},
        {"99999999999999999999 fim", "r.txt:1: tempo invalido \"99999999999999999999\": " + tempo},
        {"86400001 fim", "r.txt:1: tempo invalido \"86400001\": " + tempo},
        {"pressionar Left 100", "r.txt:1: tempo invalido \"pressionar\": " + tempo},
        {"100 pressionar Left\n# back in time\n50 soltar Left\n200 fim",
         "r.txt:3: fora de ordem: 50 vem depois de 100 (linha 1)"},
        {"100 pressionar Left\n50 fim", "r.txt:2: fora de ordem: 50 vem depois de 100 (linha 1)"},
        {"100", "r.txt:1: falta a acao depois do tempo: pressionar, soltar ou fim"},
        {"100 # pressionar Left", "r.txt:1: falta a acao depois do tempo: pressionar, soltar ou fim"},
        {"100 apertar Left\n200 fim",
         "r.txt:1: acao desconhecida \"apertar\": use pressionar, soltar ou fim"},
        {"100 Pressionar Left\n200 fim",
         "r.txt:1: acao desconhecida \"Pressionar\": use pressionar, soltar ou fim"},
        {"100 soltar\n200 fim", "r.txt:1: falta a tecla depois de soltar"},
        {"100 pressionar Lft\n200 fim", "r.txt:1: tecla desconhecida \"Lft\""},
        {"100 pressionar left\n200 fim", "r.txt:1: tecla desconhecida \"left\" (seria Left?)"},
        {"100 pressionar Left Right\n200 fim", "r.txt:1: texto a mais: \"Right\""},
        {"100 fim now", "r.txt:1: texto a mais: \"now\""},
        {"100 fim\n\n# fine\n200 soltar Left", "r.txt:4: passo depois de fim (linha 1)"},
        {"100 fim\n100 fim", "r.txt:2: passo depois de fim (linha 1)"},
        {"100 pressionar Left\n200 soltar Left\n\n",
         "r.txt:3: falta a linha fim, com o tempo ate o qual o roteiro corre"},
        {"", "r.txt:1: falta a linha fim, com o tempo ate o qual o roteiro corre"},
    };
    // Equal times are accepted above, so "fora de ordem" comes only from a time smaller than the
    // previous step's. The earlier line it names is the step's line, not the comment line between
    // them.
    for (const Caso& c : casos) {
        // The roteiro starts with one step at time 1 and an end of 7, so a refusal that stored any
        // partial result would change the size or the end checked below.
        _simulacao_roteiro roteiro{{{1, true, K::A}}, 7};
        std::string erro;
        EXPECT_FALSE(simulacao_interpretarRoteiro(c.texto, "r.txt", &roteiro, &erro)) << c.texto;
        EXPECT_EQ(erro, c.erro) << c.texto;
        EXPECT_EQ(roteiro.passos.size(), 1u) << c.texto; // untouched
        EXPECT_EQ(roteiro.fim, 7u) << c.texto;
    }
}

// Files in a folder of the test's own.
struct RoteiroArquivo : ::testing::Test {
    // Named after the process id, so runs of the suite in separate processes do not share a
    // folder.
    std::filesystem::path pasta;
    void SetUp() override {
        pasta = std::filesystem::temp_directory_path() / ("roteiro-" + std::to_string(getpid()));
        std::filesystem::create_directories(pasta);
    }
    // Removes the folder and every file written in it, even after a failed check.
    void TearDown() override { std::filesystem::remove_all(pasta); }
    // Binary mode keeps the bytes on disk exactly as in the literal. The temporary stream is
    // closed at the end of its statement, so the file is complete before the path is returned.
    std::string escrever(const char* nome, const char* texto) {
        std::ofstream((pasta / nome).string(), std::ios::binary) << texto;
        return (pasta / nome).string();
    }
};

TEST_F(RoteiroArquivo, AFileIsReadAsTheHarnessActionsOrRefusedWithItsPathAndLine) {
    // The existing action at time 5 and the end of 99 let the checks see that steps are appended
    // after it: 1 + 2 steps = 3. The fim line sets *fim rather than becoming an action.
    std::vector<_simulacao_acao> acoes = {{5, [] {}}};
    unsigned fim = 99;
    std::string erro;
    std::string bom = escrever("bom.txt", "100 pressionar Left\n200 soltar Left\n300 fim\n");
    ASSERT_TRUE(simulacao_lerRoteiro(bom.c_str(), &acoes, &fim, &erro)) << erro;
    ASSERT_EQ(acoes.size(), 3u); // appended to what was there
    EXPECT_EQ(acoes[1].tempo, 100u);
    EXPECT_EQ(acoes[2].tempo, 200u);
    EXPECT_EQ(fim, 300u);

    struct Caso {
        std::string caminho, erro;
    } casos[] = {
        {escrever("ruim.txt", "100 pressionar Left\n200 solta Left\n300 fim\n"),
         ":2: acao desconhecida \"solta\": use pressionar, soltar ou fim"},
        {(pasta / "nenhum.txt").string(), ": nao e possivel ler o roteiro: No such file or directory"},
        {pasta.string(), ": nao e possivel ler o roteiro: Is a directory"},
    };
    // Whether the fault is a bad line, a missing path or a directory, the message starts with the
    // path as given. acoes and fim keep what the good read left: 3 actions and 300.
    for (const Caso& c : casos) {
        EXPECT_FALSE(simulacao_lerRoteiro(c.caminho.c_str(), &acoes, &fim, &erro)) << c.caminho;
        EXPECT_EQ(erro, c.caminho + c.erro);
        EXPECT_EQ(acoes.size(), 3u);
        EXPECT_EQ(fim, 300u);
    }
}

// Follows "jogador" on entity 0, then "personagem" on that entity, with 0 as the default for each.
// It then reads one property of that body through the engine's generic property lookup.
long corpoDoPersonagem(unsigned propriedade) {
    auto jogador = static_cast<unsigned>(dados_pegarVariavel(0, "jogador", 0));
    auto personagem = static_cast<unsigned>(dados_pegarVariavel(jogador, "personagem", 0));
    return engine_propriedade_pegarValor(ENGINE_MODULO_FISICA, FISICA_MODELO_CORPO, propriedade, personagem,
                                         nullptr);
}

// The opening as its file tells it: the character stands until the file's Right press, walks right, and
// rises after its Space press. The file is read as written, so a change to it that breaks this shows.
TEST(RoteiroJogo, TheOpeningWalkthroughWalksTheCharacterRightThenJumps) {
    const char* caminho = ROTEIROS_PASTA "/abertura.txt";
    std::vector<_simulacao_acao> acoes;
    unsigned fim = 0;
    std::string erro;
    // The file is read twice. This first read gives the actions the harness runs. The second, as
    // plain text through simulacao_interpretarRoteiro, gives the steps from which the first Right
    // and Space presses are found.
    ASSERT_TRUE(simulacao_lerRoteiro(caminho, &acoes, &fim, &erro)) << erro;
    std::ifstream arquivo(caminho);
    std::string texto((std::istreambuf_iterator<char>(arquivo)), std::istreambuf_iterator<char>());
    _simulacao_roteiro roteiro;
    ASSERT_TRUE(simulacao_interpretarRoteiro(texto, caminho, &roteiro, &erro)) << erro;
    // Returns the time of the first press of a key. With no such press it records a failure and
    // returns fim, so the checks below still run.
    auto primeira = [&](K::Key tecla) {
        for (const _simulacao_passo& p : roteiro.passos)
            if (p.pressionar && p.tecla == tecla) return p.tempo;
        ADD_FAILURE() << "no press of " << simulacao_pegarNomeTecla(tecla);
        return fim;
    };
    unsigned direita = primeira(K::Right), espaco = primeira(K::Space);

    struct Amostra {
        unsigned t;
        long x, y;
    };
    std::vector<Amostra> amostras;
    // One sampling action every 16 ms from 0 up to and including fim. The file's actions come
    // first in the vector, and the stable sort in simulacao_executar keeps them ahead of a sample
    // at the same time, so a sample sees a key that was just pressed.
    for (unsigned t = 0; t <= fim; t += 16)
        acoes.push_back({t, [&] {
                             amostras.push_back({tempo_tempoAtual(), corpoDoPersonagem(FISICA_CORPO_X),
                                                 corpoDoPersonagem(FISICA_CORPO_Y)});
                         }});
    ASSERT_TRUE(simulacao_iniciar());
    simulacao_executar(fim, 16, acoes);
    simulacao_finalizar();

    ASSERT_FALSE(amostras.empty());
    // The character lands and settles in its first seconds; it then stands until the press.
    long xAntes = 0, yAntes = 0, yMenor = 0;
    unsigned andou = 0;
    for (const Amostra& a : amostras) {
        // Within the 500 ms up to and including the press, x must not move. xAntes stays 0 until a
        // first sample is taken, and that skips the check.
        if (a.t + 500 >= direita && a.t <= direita && xAntes) {
            EXPECT_EQ(a.x, xAntes) << a.t;
        }
        // Once the loop passes direita, xAntes holds the last x at or before the press, the base
        // for the walk check.
        if (a.t <= direita) xAntes = a.x;
        if (a.t > direita && !andou && a.x > xAntes + 10) andou = a.t; // a pixel to the right
        if (a.t <= espaco) yAntes = a.y;
        // yMenor is the smallest y seen after the Space press, with 0 standing for none yet.
        if (a.t > espaco && (yMenor == 0 || a.y < yMenor)) yMenor = a.y;
    }
    // The first move to the right must come within 100 ms of the press.
    ASSERT_NE(andou, 0u) << "never walked right";
    EXPECT_LE(andou, direita + 100);
    EXPECT_LT(yMenor, yAntes - 300) << "did not rise 30 px after the jump"; // Y grows downward
}

} // namespace
