// The assisted mode played at the fixed step: the size clock and the blinking keep in step with the size
// cycle, the camera stays back while the character is small, and the closing screens show the time taken
// and the best time to that end, kept in the user's data folder. With the mode off none of it shows and
// the folder is never touched.
#include "conteudo/conteudo.h"
#include "motor/dados.h"
#include "motor/engine.h"
#include "motor/fisica.h"
#include "motor/tempo.h"
#include "motor/video.h"
#include "nome_do_caso.h"
#include "roteiro.h"
#include "simulacao.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

namespace fs = std::filesystem;

const unsigned PASSO = 16;           // ms, one frame at 60 Hz
const unsigned CICLO = 10000;        // ms between size changes, the first as the level is built
const unsigned PERIODOS = 4;         // size periods played to watch the cycle
const unsigned QUADRO = 250;         // ms each of the clock's 40 frames is shown
const unsigned AVISO = 2000;         // ms of blinking before a change...
const unsigned PISCAR = 125;         // ... each turn this long, see-through first
const long PISCANDO = 700;           // the see-through turns' transparency
const long ZOOM_GRANDE = 1000;       // the camera's zoom around the big character...
const long ZOOM_PEQUENO = 2500;      // ... and, out of the assisted mode, around the small one
const long PROXIMO_GRANDE = 0;       // the clock's row while the size to come is big...
const long PROXIMO_PEQUENO = 1;      // ... and small
const long TRANSPARENTE = 1000;      // what is not seen
const char LINHA[] = "linha tempos"; // global naming the closing line

unsigned handle(unsigned dono, const char* nome) {
    return static_cast<unsigned>(dados_pegarVariavel(dono, nome, 0));
}
long impressao(unsigned h, unsigned propriedade) {
    return engine_propriedade_pegarValor(ENGINE_MODULO_VIDEO, VIDEO_MODELO_IMPRESSAO, propriedade, h,
                                         nullptr);
}
unsigned personagem() {
    return handle(handle(0, "jogador"), "personagem");
}

std::string ler(const fs::path& caminho) {
    std::ifstream f(caminho, std::ios::binary);
    std::stringstream texto;
    texto << f.rdbuf();
    return texto.str();
}

// m:ss.d, the tenths truncated.
std::string tempo(unsigned ms) {
    char texto[32];
    snprintf(texto, sizeof texto, "%u:%02u.%u", ms / 60000, ms / 1000 % 60, ms / 100 % 10);
    return texto;
}

// Each test plays with the options it chooses and a data folder of its own, and leaves both as they were.
struct Assistido : ::testing::Test {
    fs::path dados; // XDG_DATA_HOME during the test
    std::string xdgAntes;
    bool tinhaXdg = false;

    void SetUp() override {
        const ::testing::TestInfo* info = ::testing::UnitTest::GetInstance()->current_test_info();
        std::string nome = std::string(info->test_suite_name()) + "." + info->name();
        for (char& c : nome)
            if (c == '/') c = '.';
        dados = fs::temp_directory_path() / ("assistido-" + std::to_string(getpid())) / nome;
        fs::remove_all(dados);
        if (const char* xdg = getenv("XDG_DATA_HOME")) tinhaXdg = true, xdgAntes = xdg;
        setenv("XDG_DATA_HOME", dados.c_str(), 1);
    }
    void TearDown() override {
        simulacao_finalizar();
        conteudo_mudarOpcoes(nullptr);
        if (tinhaXdg)
            setenv("XDG_DATA_HOME", xdgAntes.c_str(), 1);
        else
            unsetenv("XDG_DATA_HOME");
        fs::remove_all(dados.parent_path());
    }
    void opcoes(char assistido) {
        _conteudo_opcoes o = {assistido, 'S'};
        conteudo_mudarOpcoes(&o);
    }
    fs::path recordes() const { return dados / "mossrover2" / "recordes.txt"; }
};

// --- The size cycle's helps ---

// What the cycle shows at one moment, read mid-way through a clock frame or a blinking turn.
struct Amostra {
    unsigned t; // ms since the level was built
    long coluna, linha, transparencia, zoom;
};

// Plays four size periods without a key, reading the clock, the character and the camera.
std::vector<Amostra> amostrarCiclo(unsigned* relogio) {
    EXPECT_TRUE(simulacao_iniciar());
    unsigned t0 = tempo_tempoAtual();
    *relogio = handle(0, "anm relogio");
    std::vector<Amostra> amostras;
    std::vector<_simulacao_acao> acoes;
    // Halfway through each clock frame, and in the blinking halfway through each turn: the state read
    // then is that of the frame before, well inside the same clock frame and the same turn.
    std::vector<unsigned> momentos;
    for (unsigned inicio = 0; inicio < PERIODOS * CICLO; inicio += CICLO) {
        for (unsigned t = QUADRO / 2; t < CICLO - AVISO; t += QUADRO)
            momentos.push_back(inicio + t);
        for (unsigned t = CICLO - AVISO + PISCAR / 2; t < CICLO; t += PISCAR)
            momentos.push_back(inicio + t);
    }
    for (unsigned t : momentos)
        acoes.push_back({t0 + t, [&amostras, relogio, t] {
                             unsigned camera = handle(0, "camera");
                             amostras.push_back(
                                 {t, impressao(*relogio, VIDEO_ANIMACAO_QUADRO_X),
                                  impressao(*relogio, VIDEO_ANIMACAO_QUADRO_Y),
                                  impressao(handle(personagem(), "animacao"), VIDEO_IMPRESSAO_TRANSPARENCIA),
                                  engine_propriedade_pegarValor(ENGINE_MODULO_VIDEO, VIDEO_MODELO_CAMERA,
                                                                VIDEO_CAMERA_ZOOM, camera, nullptr)});
                         }});
    simulacao_executar(momentos.back() + PASSO, PASSO, std::move(acoes));
    return amostras;
}

TEST_F(Assistido, SizeClockFillsOverEachPeriodAndShowsTheSizeToCome) {
    opcoes('S');
    unsigned relogio = 0;
    std::vector<Amostra> amostras = amostrarCiclo(&relogio);
    ASSERT_NE(relogio, 0u) << "no clock";
    EXPECT_EQ(impressao(relogio, VIDEO_IMPRESSAO_ENTIDADE), 0) << "the clock is drawn in screen space";
    ASSERT_FALSE(amostras.empty());
    for (const Amostra& a : amostras) {
        SCOPED_TRACE("at " + std::to_string(a.t) + " ms");
        // Shrinking at 0 and 20 s: big comes next; growing at 10 and 30 s: small comes next.
        EXPECT_EQ(a.coluna, static_cast<long>(a.t % CICLO / QUADRO));
        EXPECT_EQ(a.linha, (a.t / CICLO) % 2 == 0 ? PROXIMO_GRANDE : PROXIMO_PEQUENO);
    }
}

TEST_F(Assistido, CharacterBlinksInTheLastTwoSecondsBeforeEachChange) {
    opcoes('S');
    unsigned relogio = 0;
    std::vector<Amostra> amostras = amostrarCiclo(&relogio);
    unsigned turnos = 0;
    for (const Amostra& a : amostras) {
        SCOPED_TRACE("at " + std::to_string(a.t) + " ms");
        unsigned noCiclo = a.t % CICLO;
        if (noCiclo < CICLO - AVISO) {
            EXPECT_EQ(a.transparencia, 0) << "solid until two seconds before the change, and after it";
        } else {
            turnos++;
            EXPECT_EQ(a.transparencia, (noCiclo - (CICLO - AVISO)) / PISCAR % 2 == 0 ? PISCANDO : 0);
        }
    }
    EXPECT_EQ(turnos, PERIODOS * AVISO / PISCAR) << "every turn of every warning was read";
}

// The camera's zoom, read once each change has run its course, in both modes.
TEST_F(Assistido, CameraKeepsTheBigZoomWhileSmallOnlyInTheMode) {
    for (char modo : {'N', 'S'}) {
        SCOPED_TRACE(std::string("assisted ") + modo);
        opcoes(modo);
        unsigned relogio = 0;
        std::map<unsigned, long> zoom;
        for (const Amostra& a : amostrarCiclo(&relogio))
            zoom[a.t] = a.zoom;
        simulacao_finalizar();
        long pequeno = modo == 'S' ? ZOOM_GRANDE : ZOOM_PEQUENO;
        const unsigned meio = CICLO / 2 + QUADRO / 2; // 5.125 s into a period, long after the change
        EXPECT_EQ(zoom.at(meio), pequeno) << "small";
        EXPECT_EQ(zoom.at(CICLO + meio), ZOOM_GRANDE) << "big";
        EXPECT_EQ(zoom.at(2 * CICLO + meio), pequeno) << "small again";
    }
}

TEST_F(Assistido, WithTheModeOffNoClockAndNoBlinking) {
    opcoes('N');
    unsigned relogio = 0;
    std::vector<Amostra> amostras = amostrarCiclo(&relogio);
    EXPECT_EQ(relogio, 0u);
    for (const Amostra& a : amostras)
        EXPECT_EQ(a.transparencia, 0) << "at " << a.t << " ms";
}

// --- The closing line and the best times ---

struct Caso {
    const char* nome;
    char assistido;
    const char* roteiro;   // walkthrough file
    unsigned fim;          // the end it reaches, 1 (up at the right) or 2 (the pit)
    const char* antes;     // the record file before the run; null: none
    long melhor;           // the best time shown: -1 the run's own time
    const char* depois[2]; // its lines for ends 1 and 2 after the run ("$" the run's time); null: none
};

const Caso casos[] = {
    {"first time to the upper end", 'S', "fim1.txt", 1, nullptr, -1, {"$", "-"}},
    {"a better time to the pit stays",
     'S',
     "fim2.txt",
     2,
     "mossrover2-recordes 1\nfim1 -\nfim2 1000\n",
     1000,
     {"-", "1000"}},
    {"a worse time to the upper end is beaten",
     'S',
     "fim1.txt",
     1,
     "mossrover2-recordes 1\nfim1 3599999\nfim2 777\n",
     -1,
     {"$", "777"}},
    {"mode off shows nothing and keeps no record", 'N', "fim2.txt", 2, nullptr, 0, {nullptr, nullptr}},
};

struct Fechamento : Assistido, ::testing::WithParamInterface<Caso> {};

TEST_P(Fechamento, ShowsTheTimeTakenAndTheBestTimeToThatEnd) {
    const Caso& c = GetParam();
    if (c.antes) {
        fs::create_directories(recordes().parent_path());
        std::ofstream(recordes(), std::ios::binary) << c.antes;
    }
    opcoes(c.assistido);
    std::vector<_simulacao_acao> acoes;
    unsigned duracao = 0;
    std::string erro;
    ASSERT_TRUE(
        simulacao_lerRoteiro((std::string(ROTEIROS_PASTA "/") + c.roteiro).c_str(), &acoes, &duracao, &erro))
        << erro;
    ASSERT_TRUE(simulacao_iniciar());
    unsigned t0 = tempo_tempoAtual();
    // The ends are the level's last two entities, in order.
    unsigned ultima = 2;
    while (fisica_existeCorpo(ultima + 1) == 'S')
        ultima++;
    unsigned fim = ultima - 2 + c.fim;
    ASSERT_NE(handle(fim, "img fim"), 0u) << "entity " << fim << " is no end";
    unsigned contato = 0;
    for (unsigned t = 0; t < duracao; t += PASSO)
        acoes.push_back({t, [&] {
                             if (!contato && dados_pegarVariavel(fim, CONTEUDO_COLISOES, 0))
                                 contato = tempo_tempoAtual();
                         }});
    simulacao_executar(duracao, PASSO, std::move(acoes));
    ASSERT_NE(contato, 0u) << "the end was not reached";
    unsigned gasto = contato - t0;

    unsigned linha = handle(0, LINHA);
    if (c.assistido != 'S') {
        EXPECT_EQ(linha, 0u);
        EXPECT_FALSE(fs::exists(dados)) << "the data folder was touched";
        return;
    }
    ASSERT_NE(linha, 0u);
    const char* texto = reinterpret_cast<const char*>(impressao(linha, VIDEO_ESCRITURA_TEXTO));
    ASSERT_NE(texto, nullptr);
    unsigned melhor = c.melhor < 0 ? gasto : static_cast<unsigned>(c.melhor);
    EXPECT_EQ(std::string(texto), "Time " + tempo(gasto) + "   Best " + tempo(melhor) + "   R: play again");
    // Faded in with the closing picture, centred, above everything.
    EXPECT_EQ(impressao(linha, VIDEO_IMPRESSAO_TRANSPARENCIA), 0);
    EXPECT_EQ(impressao(linha, VIDEO_IMPRESSAO_ENTIDADE), 0);
    EXPECT_GT(impressao(linha, VIDEO_IMPRESSAO_LARGURA), 0);
    EXPECT_NEAR(2 * impressao(linha, VIDEO_IMPRESSAO_X) + impressao(linha, VIDEO_IMPRESSAO_LARGURA),
                10 * VIDEO_LARGURA_LOGICA, 1);

    std::string esperado = "mossrover2-recordes 1\n";
    for (unsigned f = 0; f < 2; f++)
        esperado += "fim" + std::to_string(f + 1) + " " +
                    (std::string(c.depois[f]) == "$" ? std::to_string(gasto) : c.depois[f]) + "\n";
    EXPECT_EQ(ler(recordes()), esperado);
    for (const auto& f : fs::directory_iterator(recordes().parent_path()))
        EXPECT_EQ(f.path().filename(), "recordes.txt") << "a temporary file was left behind";
}

INSTANTIATE_TEST_SUITE_P(Assistido, Fechamento, ::testing::ValuesIn(casos), nomeDoCaso<Caso>);

} // namespace
