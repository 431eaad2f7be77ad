// A program of its own that starts the engine's modules out of order, or makes objects before their module
// has started, is told so: the start refuses, naming the module to start first, and makes nothing, so the
// right start still goes through afterwards; the creation returns its failure value and says so once on
// the standard error stream. Module state is the process's: every case runs alone in a process of its own
// (a death test that runs the program again), and what it saw is what it writes on its error stream.
#include "motor/arquivo.h"
#include "motor/audio.h"
#include "motor/dados.h"
#include "motor/engine.h"
#include "motor/entidades.h"
#include "motor/entrada.h"
#include "motor/fisica.h"
#include "motor/plataforma.h"
#include "motor/tempo.h"
#include "motor/video.h"
#include "principal/principal.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <functional>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

// The modules in the order the program starts them.
enum Modulo { ENGINE, TEMPO, FISICA, VIDEO, AUDIO, DADOS, ENTRADA, ARQUIVO, PLATAFORMA, ENTIDADES };
const char* const NOMES[] = {"engine", "tempo",   "fisica",  "video",      "audio",
                             "dados",  "entrada", "arquivo", "plataforma", "entidades"};
const unsigned NUMEROS[] = {ENGINE_MODULO_ENGINE,   ENGINE_MODULO_TEMPO,   ENGINE_MODULO_FISICA,
                            ENGINE_MODULO_VIDEO,    ENGINE_MODULO_AUDIO,   ENGINE_MODULO_DADOS,
                            ENGINE_MODULO_ENTRADA,  ENGINE_MODULO_ARQUIVO, 0, // the platform has no number
                            ENGINE_MODULO_ENTIDADES};

std::string texto(const char* t) {
    return t ? t : "null";
}

// The start as a program makes it (no trace, no window), its result written out: "1", "0", "null" or
// the text; "-" for the file module's, which returns nothing.
std::string iniciar(Modulo m) {
    switch (m) {
    case ENGINE:
        return texto(engine_iniciar(true));
    case TEMPO:
        return std::to_string(tempo_iniciar('N', 1000));
    case FISICA:
        return std::to_string(fisica_iniciar('N', 1000));
    case VIDEO:
        return texto(video_iniciar('N', 'N', 'S', nullptr));
    case AUDIO:
        return std::to_string(audio_iniciar('N'));
    case DADOS:
        return texto(dados_iniciar('N'));
    case ENTRADA:
        return std::to_string(entrada_iniciar('N', nullptr));
    case ARQUIVO:
        arquivo_iniciar('N');
        return "-";
    case PLATAFORMA:
        return texto(plataforma_iniciar('N'));
    case ENTIDADES:
        return texto(entidades_iniciar('N'));
    }
    return "?";
}

std::string sucesso(Modulo m) {
    switch (m) {
    case TEMPO:
    case FISICA:
    case AUDIO:
    case ENTRADA:
        return "1";
    case ARQUIVO:
        return "-";
    default:
        return "null";
    }
}

std::string motivo(Modulo m) {
    return texto(m == PLATAFORMA ? plataforma_pegarMotivo() : engine_pegarFalhaInicio(NUMEROS[m]));
}

// Starts each module, saying so on the error stream when one does not start: the case then goes wrong.
void iniciarTodos(const std::vector<Modulo>& modulos) {
    for (Modulo m : modulos)
        if (iniciar(m) != sucesso(m)) fprintf(stderr, "%s nao iniciou: %s\n", NOMES[m], motivo(m).c_str());
}

unsigned registros = 0; // runs of the entities module's registration
const char* contarRegistro() {
    registros++;
    return nullptr;
}

// Every case's process: no sound device to find, the game's archive named, and a registration that only
// counts its runs.
void prepararProcesso() {
    setenv("ALSOFT_DRIVERS", "null", 1);
    principal_nomearRecursos();
    entidades_mudarRegistro(contarRegistro);
}

struct Inicio {
    const char* nome;
    std::vector<Modulo> antes; // started first, in order
    Modulo modulo;
    const char* devolve;        // what the refused start returns
    const char* motivo;         // the reason left for the program
    std::vector<Modulo> depois; // what it lacked: with these started, the same start goes through
};

void tentar(const Inicio& c) {
    prepararProcesso();
    iniciarTodos(c.antes);
    unsigned corpos = fisica_pegarQuantidadeCorpos();
    std::string devolveu = iniciar(c.modulo);
    fprintf(stderr, "devolveu %s\nmotivo %s\n", devolveu.c_str(), motivo(c.modulo).c_str());
    // Nothing of the refused start is left: not started, nothing registered, no body (the pointer's), no
    // content built.
    fprintf(stderr, "iniciado %c propriedades %u corpos novos %u registros %u\n",
            engine_pegarIniciado(NUMEROS[c.modulo]), engine_pegarQuantidadePropriedades(NUMEROS[c.modulo]),
            fisica_pegarQuantidadeCorpos() - corpos, registros);
    iniciarTodos(c.depois);
    fprintf(stderr, "de novo %s\n", iniciar(c.modulo).c_str());
    fflush(stderr);
    _exit(0);
}

TEST(OrdemDeInicio, AStartBeforeAModuleItNeedsRefusesNamingItAndMakesNothing) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    const char* semEngine[] = {"o modulo engine deve ser iniciado antes do de tempo",
                               "o modulo engine deve ser iniciado antes do de fisica",
                               "o modulo engine deve ser iniciado antes do de video",
                               "o modulo engine deve ser iniciado antes do de audio",
                               "o modulo engine deve ser iniciado antes do de dados",
                               "o modulo engine deve ser iniciado antes do de entrada",
                               "o modulo engine deve ser iniciado antes do de arquivo",
                               "o modulo engine deve ser iniciado antes do de entidades"};
    const char* erroRecursos = "Erro ao abrir arquivo de recursos";
    const Inicio casos[] = {
        {"time before the engine", {}, TEMPO, "0", semEngine[0], {ENGINE}},
        {"physics before the engine", {}, FISICA, "0", semEngine[1], {ENGINE}},
        {"video before the engine", {}, VIDEO, semEngine[2], semEngine[2], {ENGINE}},
        {"audio before the engine", {}, AUDIO, "0", semEngine[3], {ENGINE}},
        {"data before the engine", {}, DADOS, semEngine[4], semEngine[4], {ENGINE}},
        {"input before the engine", {}, ENTRADA, "0", semEngine[5], {ENGINE, FISICA}},
        {"files before the engine", {}, ARQUIVO, "-", semEngine[6], {ENGINE}},
        {"entities before the engine",
         {},
         ENTIDADES,
         semEngine[7],
         semEngine[7],
         {ENGINE, TEMPO, FISICA, ENTRADA}},
        {"input before physics, which holds the pointer's body",
         {ENGINE, TEMPO},
         ENTRADA,
         "0",
         "o modulo de fisica deve ser iniciado antes do de entrada",
         {FISICA}},
        {"platform before the file module, which reads its archive",
         {ENGINE},
         PLATAFORMA,
         erroRecursos,
         "o modulo de arquivo deve ser iniciado antes do de plataforma",
         {ARQUIVO}},
        {"entities before time",
         {ENGINE, FISICA, ENTRADA},
         ENTIDADES,
         "o modulo de tempo deve ser iniciado antes do de entidades",
         "o modulo de tempo deve ser iniciado antes do de entidades",
         {TEMPO}},
        {"entities before physics",
         {ENGINE, TEMPO},
         ENTIDADES,
         "o modulo de fisica deve ser iniciado antes do de entidades",
         "o modulo de fisica deve ser iniciado antes do de entidades",
         {FISICA, ENTRADA}},
        {"entities before input",
         {ENGINE, TEMPO, FISICA},
         ENTIDADES,
         "o modulo de entrada deve ser iniciado antes do de entidades",
         "o modulo de entrada deve ser iniciado antes do de entidades",
         {ENTRADA}},
    };
    for (const Inicio& c : casos) {
        std::string esperado = std::string("devolveu ") + c.devolve + "\nmotivo " + c.motivo +
                               "\niniciado N propriedades 0 corpos novos 0 registros 0\nde novo " +
                               sucesso(c.modulo) + "\n";
        EXPECT_EXIT(tentar(c), ::testing::ExitedWithCode(0), ::testing::Matcher<const std::string&>(esperado))
            << c.nome;
    }
}

struct Criacao {
    const char* nome;
    std::vector<Modulo> antes;          // started first, in order
    std::vector<Modulo> fim;            // then ended
    std::function<std::string()> criar; // the failure value, written out
    const char* devolve;
    const char* linha; // on the standard error stream, once
};

void criar(const Criacao& c) {
    prepararProcesso();
    iniciarTodos(c.antes);
    for (Modulo m : c.fim) {
        if (m == TEMPO) tempo_finalizar();
        if (m == FISICA) fisica_finalizar();
        if (m == ENTRADA) entrada_finalizar();
    }
    unsigned corpos = fisica_pegarQuantidadeCorpos();
    for (int vez = 0; vez < 2; vez++)
        fprintf(stderr, "devolveu %s\n", c.criar().c_str());
    fprintf(stderr, "recusada %s\ncorpos novos %u\n", texto(engine_pegarChamadaRecusada()).c_str(),
            fisica_pegarQuantidadeCorpos() - corpos);
    fflush(stderr);
    _exit(0);
}

TEST(OrdemDeInicio, ACreationBeforeItsModuleStartsIsRefusedOnceOnTheErrorStream) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    auto n = [](unsigned handle) { return std::to_string(handle); };
    const Criacao casos[] = {
        {"an entity, whose body physics could make",
         {ENGINE, TEMPO, FISICA, ENTRADA},
         {},
         [&] { return n(entidades_criarEntidade(1, 0, 0)); },
         "0",
         "ENTIDADES - entidades_criarEntidade antes de entidades_iniciar"},
        {"a model",
         {ENGINE},
         {},
         [&] { return n(entidades_criarModelo(nullptr)); },
         "0",
         "ENTIDADES - entidades_criarModelo antes de entidades_iniciar"},
        {"a model's function",
         {ENGINE},
         {},
         [] { return texto(entidades_modelo_criarFuncao(1, "a", nullptr)); },
         "Modelo invalido",
         "ENTIDADES - entidades_modelo_criarFuncao antes de entidades_iniciar"},
        {"a body",
         {ENGINE},
         {},
         [&] { return n(fisica_criarCorpo(2, 0, 0)); },
         "0",
         "FISICA - fisica_criarCorpo antes de fisica_iniciar"},
        {"a figure",
         {ENGINE},
         {},
         [&] { return n(fisica_criarRetangulo(100, 100)); },
         "0",
         "FISICA - fisica_criarRetangulo antes de fisica_iniciar"},
        {"a timed event",
         {ENGINE},
         {},
         [&] { return n(tempo_criarEvento(2, "a", 10)); },
         "0",
         "TEMPO - tempo_criarEvento antes de tempo_iniciar"},
        {"a camera",
         {ENGINE, FISICA},
         {},
         [&] { return n(video_criarCamera()); },
         "0",
         "VIDEO - video_criarCamera antes de video_iniciar"},
        {"a sound list",
         {ENGINE},
         {},
         [&] { return n(audio_criarLista()); },
         "0",
         "AUDIO - audio_criarLista antes de audio_iniciar"},
        {"a random number",
         {ENGINE},
         {},
         [&] { return n(dados_criarNumeroAleatorio(1, 6)); },
         "0",
         "DADOS - dados_criarNumeroAleatorio antes de dados_iniciar"},
        {"an input subscription",
         {ENGINE, TEMPO, FISICA},
         {},
         [&] { return n(entrada_criarEventoPressionar(2, "a")); },
         "0",
         "ENTRADA - entrada_criarEventoPressionar antes de entrada_iniciar"},
        // After its end a module makes nothing either.
        {"a timed event after the end",
         {ENGINE, TEMPO},
         {TEMPO},
         [&] { return n(tempo_criarCronometro()); },
         "0",
         "TEMPO - tempo_criarCronometro antes de tempo_iniciar"},
        {"an input subscription after the end",
         {ENGINE, TEMPO, FISICA, ENTRADA},
         {ENTRADA},
         [&] { return n(entrada_criarEventoTexto(2, "a")); },
         "0",
         "ENTRADA - entrada_criarEventoTexto antes de entrada_iniciar"},
        {"a body after the end",
         {ENGINE, FISICA},
         {FISICA},
         [&] { return n(fisica_criarCorpo(2, 0, 0)); },
         "0",
         "FISICA - fisica_criarCorpo antes de fisica_iniciar"},
    };
    for (const Criacao& c : casos) {
        std::string esperado = std::string(c.linha) + "\ndevolveu " + c.devolve + "\ndevolveu " + c.devolve +
                               "\nrecusada " + c.linha + "\ncorpos novos 0\n";
        EXPECT_EXIT(criar(c), ::testing::ExitedWithCode(0), ::testing::Matcher<const std::string&>(esperado))
            << c.nome;
    }
}

// The game's own order passes every check: each module starts, the whole level is built and nothing is
// refused; the end unmarks every module but the core.
void iniciarJogo() {
    setenv("ALSOFT_DRIVERS", "null", 1);
    const _principal_opcoes opcoes = {'N', 'N', 'S', 'N', 'N', 'N', nullptr, nullptr};
    bool iniciou = principal_iniciar(&opcoes, nullptr);
    std::string iniciados, depois;
    for (unsigned numero : NUMEROS)
        if (numero) iniciados += engine_pegarIniciado(numero);
    principal_finalizar(iniciou);
    for (unsigned numero : NUMEROS)
        if (numero) depois += engine_pegarIniciado(numero);
    fprintf(stderr, "iniciou %d entidades %u recusada %s\niniciados %s\ndepois do fim %s\n", iniciou,
            entidades_pegarQuantidadeEntidades(), texto(engine_pegarChamadaRecusada()).c_str(),
            iniciados.c_str(), depois.c_str());
    fflush(stderr);
    _exit(0);
}

TEST(OrdemDeInicio, TheGamesOwnOrderStartsEveryModuleAndRefusesNothing) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(iniciarJogo(), ::testing::ExitedWithCode(0),
                "^iniciou 1 entidades [1-9][0-9]* recusada null\n"
                "iniciados SSSSSSSSS\ndepois do fim SNNNNNNNN\n$");
}

} // namespace
