// The playlist stream, heard: every case plays through OpenAL Soft into a WAV file, and the file is read
// back as the tones a listener hears. The test sounds hold a different pitch in each second, so the
// pitches heard say which part of which file played, and their lengths say for how long.
#include "sons_teste.h"

#include "motor/arquivo.h"
#include "motor/engine.h"
#include "motor/lista.h"
#include "motor/plataforma.h"
#include "nome_do_caso.h"
#include "principal/principal.h"

#include <SFML/Audio/OutputSoundFile.hpp>
#include <SFML/System/MemoryInputStream.hpp>
#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <map>
#include <memory>
#include <sstream>
#include <thread>
#include <unistd.h>

namespace {

using Relogio = std::chrono::steady_clock;

class ListaTeste : public ::testing::Test {
  protected:
    void SetUp() override {
        std::string erro;
        ASSERT_TRUE(prepararArquivoDeSons(&erro)) << erro;
        capturarSom();
        engine_iniciar(true);
        arquivo_iniciar('N');
        principal_nomearRecursos();
        ASSERT_EQ(plataforma_iniciar('N'), nullptr);
    }

    static sf::InputStream* abrir(char* nome) { return plataforma_pegarRecurso(nome); }

    // Waits for the stream to end by itself; the seconds it took, or -1 when it was still playing
    // after `limite` seconds.
    static double esperarFim(sf::Lista& lista, double limite) {
        auto inicio = Relogio::now();
        while (lista.getStatus() != sf::SoundSource::Stopped) {
            if (std::chrono::duration<double>(Relogio::now() - inicio).count() > limite) return -1;
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        return std::chrono::duration<double>(Relogio::now() - inicio).count();
    }

    static void pausa(int ms) { std::this_thread::sleep_for(std::chrono::milliseconds(ms)); }
};

// Seconds a to b of "contagem.wav", one tone per second.
std::vector<Esperado> segundos(int a, int b) {
    std::vector<Esperado> e;
    for (int s = a; s < b; s++)
        e.push_back({tom(s), 1000});
    return e;
}

TEST_F(ListaTeste, AWindowPlaysExactlyOnceAndAgainOnTheNextPlay) {
    auto lista = std::make_unique<sf::Lista>(abrir);
    ASSERT_EQ(lista->adicionarItem(const_cast<char*>("contagem.wav"), 2000, 10000), 0);
    EXPECT_NEAR(lista->getDuration().asSeconds(), 14.0, 0.001); // the whole file, whatever the window
    for (int vez = 0; vez < 2; vez++) {
        lista->play();
        EXPECT_NEAR(esperarFim(*lista, 14), 10.0, 0.5) << "play " << vez;
        pausa(300);
    }
    lista.reset();

    std::vector<Trecho> ouvidos = trechos(lerCaptura());
    ASSERT_EQ(ouvidos.size(), 20u) << descrever(ouvidos);
    std::string porque;
    for (int vez = 0; vez < 2; vez++) {
        std::vector<Trecho> passada(ouvidos.begin() + 10 * vez, ouvidos.begin() + 10 * vez + 10);
        EXPECT_TRUE(conferir(passada, segundos(2, 12), true, 40, 30, &porque))
            << "play " << vez << ": " << porque;
        EXPECT_NEAR(passada.back().fimMs - passada.front().inicioMs, 10000, 40);
    }
    EXPECT_GT(ouvidos[10].inicioMs - ouvidos[9].fimMs, 250) << "the window ended, then silence";
}

TEST_F(ListaTeste, RuleMinusOneLoopsFromTheItemsStart) {
    auto lista = std::make_unique<sf::Lista>(abrir);
    ASSERT_EQ(lista->adicionarItem(const_cast<char*>("contagem.wav"), 1000, 1500), 0);
    ASSERT_TRUE(lista->mudarPulo(0, -1));
    lista->play();
    pausa(5200);
    EXPECT_EQ(lista->getStatus(), sf::SoundSource::Playing);
    lista.reset();

    std::vector<Trecho> ouvidos = trechos(lerCaptura());
    std::vector<Esperado> voltas;
    for (int volta = 0; volta < 3; volta++)
        voltas.insert(voltas.end(), {{tom(1), 1000}, {tom(2), 500}});
    std::string porque;
    EXPECT_TRUE(conferir(ouvidos, voltas, false, 40, 30, &porque)) << porque;
}

struct ItemCaso {
    const char* nome;
    long inicio, comprimento;
    unsigned destino;
    long repeticoes;
};

struct CasoLista {
    const char* nome;
    std::vector<ItemCaso> itens;
    std::vector<Esperado> ouvido; // then the stream ends
    double lacunaMs;              // longest silence allowed between two tones
};

void PrintTo(const CasoLista& c, std::ostream* s) {
    *s << c.nome;
}

class Percursos : public ListaTeste, public ::testing::WithParamInterface<CasoLista> {};

TEST_P(Percursos, PlayTheirItemsInOrderThenEnd) {
    const CasoLista& caso = GetParam();
    auto lista = std::make_unique<sf::Lista>(abrir);
    double esperado = 0;
    for (const ItemCaso& i : caso.itens) {
        ASSERT_GE(lista->adicionarItem(const_cast<char*>(i.nome), i.inicio, i.comprimento), 0) << i.nome;
        ASSERT_TRUE(lista->mudarPulo(i.destino, i.repeticoes));
    }
    for (const Esperado& e : caso.ouvido)
        esperado += e.ms / 1000;
    lista->play();
    double levou = esperarFim(*lista, esperado + 5);
    EXPECT_GE(levou, 0) << "still playing";
    EXPECT_NEAR(levou, esperado, 0.6);
    lista.reset();

    std::vector<Trecho> ouvidos = trechos(lerCaptura());
    std::string porque;
    EXPECT_TRUE(conferir(ouvidos, caso.ouvido, true, 40, caso.lacunaMs, &porque)) << porque;
}

INSTANTIATE_TEST_SUITE_P(
    Listas, Percursos,
    ::testing::Values(
        // Rule 1 on B back to A: A B, then B jumps once, A B again, and B goes on past the end.
        CasoLista{"AbAbThenEnd",
                  {{"contagem.wav", 0, 1000, 0, 0}, {"contagem.wav", 5000, 1000, 0, 1}},
                  {{tom(0), 1000}, {tom(5), 1000}, {tom(0), 1000}, {tom(5), 1000}},
                  30},
        CasoLista{"JumpBeyondTheLastItemEnds",
                  {{"contagem.wav", 0, 1000, 0, 0}, {"contagem.wav", 5000, 1000, 7, -1}},
                  {{tom(0), 1000}, {tom(5), 1000}},
                  30},
        // 12 s into a 14 s file with a window of 8 s: the file's end ends the item.
        CasoLista{"ShorterFileEndsTheItem", {{"contagem.wav", 12000, 8000, 0, 0}}, segundos(12, 14), 30},
        // Different rates and channel counts, each at its own rate: a wrong rate would shift every pitch
        // and length. Between two formats the stream drains and starts again: a short silence.
        CasoLista{"EachItemAtItsOwnRateAndChannels",
                  {{"contagem.wav", 4000, 1000, 0, 0},
                   {"estereo.wav", 0, 0, 0, 0},
                   {"tom48k.ogg", 0, 0, 0, 0},
                   {"contagem.wav", 6000, 1000, 0, 0}},
                  {{tom(4), 1000}, {TOM_ESTEREO, 1500}, {TOM_OGG, 1000}, {tom(6), 1000}},
                  250},
        // A window past the end of its file holds nothing: the next item follows at once.
        CasoLista{"AnEmptyWindowHandsOverAtOnce",
                  {{"contagem.wav", 20000, 1000, 0, 0}, {"contagem.wav", 3000, 1000, 0, 0}},
                  {{tom(3), 1000}},
                  30},
        // Looping over nothing must not keep the streaming thread busy for ever: the list ends.
        CasoLista{"LoopingOverNothingEnds", {{"contagem.wav", 20000, 1000, 0, -1}}, {}, 30}),
    [](const ::testing::TestParamInfo<CasoLista>& info) { return std::string(info.param.nome); });

// Sounds made in memory by a test, served to a list by name.
std::map<std::string, std::string> NA_MEMORIA;

sf::InputStream* abrirNaMemoria(char* nome) {
    auto achado = NA_MEMORIA.find(nome);
    if (achado == NA_MEMORIA.end()) return nullptr;
    auto* fluxo = new sf::MemoryInputStream();
    fluxo->open(achado->second.data(), achado->second.size());
    return fluxo;
}

// 16000 Hz mono, second k holding tom(k), as in "contagem.wav".
std::vector<sf::Int16> contagem(int segundos) {
    std::vector<sf::Int16> amostras;
    double fase = 0;
    for (int s = 0; s < segundos; s++)
        for (int i = 0; i < 16000; i++, fase += 2 * 3.14159265358979 * tom(s) / 16000)
            amostras.push_back(static_cast<sf::Int16>(std::lround(AMPLITUDE_TESTE * 32767 * std::sin(fase))));
    return amostras;
}

// The sound library's own file of those samples, as bytes.
std::string codificar(const std::vector<sf::Int16>& amostras, const char* extensao) {
    std::string caminho = "na-memoria-" + std::to_string(getpid()) + extensao;
    {
        sf::OutputSoundFile arquivo;
        if (!arquivo.openFromFile(caminho, 16000, 1)) return "";
        arquivo.write(amostras.data(), amostras.size());
    }
    std::stringstream lido;
    lido << std::ifstream(caminho, std::ios::binary).rdbuf();
    remove(caminho.c_str());
    return lido.str();
}

// A WAV file, or one whose samples give out halfway through what its header announces; an Ogg file cut
// to its first `fracao`.
std::string wav(int segundos, bool interrompido) {
    std::string bytes = codificar(contagem(segundos), ".wav");
    if (interrompido) bytes.resize(bytes.size() / 2 + 22);
    return bytes;
}
std::string oggCortado(int segundos, double fracao) {
    std::string bytes = codificar(contagem(segundos), ".ogg");
    bytes.resize(static_cast<size_t>(bytes.size() * fracao));
    return bytes;
}

// Data that gives out before the end its file announced (a damaged block of the archive reads the same:
// nothing more until the next seek) ends the item where it gives out, and the list goes on by the item's
// rule; an Ogg file cut short plays up to the cut. Each is recorded once, whichever thread finds it.
struct CasoDados {
    const char* nome;
    const char* arquivo;
    long repeticoes;
    bool aoAdicionar;             // recorded as the item is added, before playing
    const char* motivo;           // null: nothing recorded
    std::vector<Esperado> ouvido; // then the stream ends
    bool exato;
};
const CasoDados casosDados[] = {
    {"whole WAV",
     "intacto.wav",
     1,
     false,
     nullptr,
     {{tom(0), 1000}, {tom(1), 1000}, {tom(0), 1000}, {tom(1), 1000}},
     true},
    {"WAV whose samples give out halfway",
     "interrompido.wav",
     1,
     false,
     "o som se interrompe aos 2000 ms de 4000 ms",
     {{tom(0), 1000}, {tom(1), 1000}, {tom(0), 1000}, {tom(1), 1000}},
     true},
    {"Ogg cut short",
     "cortado.ogg",
     0,
     true,
     "arquivo Ogg cortado: termina sem a pagina final",
     {{tom(0), 1000}},
     false},
};

class DadosCurtos : public ListaTeste, public ::testing::WithParamInterface<CasoDados> {
  protected:
    void SetUp() override {
        ListaTeste::SetUp();
        NA_MEMORIA = {{"intacto.wav", wav(2, false)},
                      {"interrompido.wav", wav(4, true)},
                      {"cortado.ogg", oggCortado(4, 0.6)}};
    }
};

TEST_P(DadosCurtos, DataThatGivesOutEarlyIsRecordedOnceAndTheListGoesOnByTheItemsRule) {
    const CasoDados& c = GetParam();
    auto lista = std::make_unique<sf::Lista>(abrirNaMemoria);
    ASSERT_EQ(lista->adicionarItem(const_cast<char*>(c.arquivo), 0, 0), 0);
    ASSERT_TRUE(lista->mudarPulo(0, c.repeticoes));
    std::vector<_audio_dano> danos = lista->pegarDanos();
    EXPECT_EQ(danos.size(), c.aoAdicionar ? 1u : 0u);
    lista->play();
    EXPECT_GE(esperarFim(*lista, 8), 0) << "still playing";
    for (const _audio_dano& d : lista->pegarDanos())
        danos.push_back(d);
    lista.reset();

    EXPECT_EQ(danos.size(), c.motivo ? 1u : 0u);
    if (c.motivo && !danos.empty()) {
        EXPECT_EQ(danos[0].nome, c.arquivo);
        EXPECT_EQ(danos[0].motivo, c.motivo);
    }
    std::string porque;
    EXPECT_TRUE(conferir(trechos(lerCaptura()), c.ouvido, c.exato, 40, 30, &porque)) << porque;
}

INSTANTIATE_TEST_SUITE_P(Listas, DadosCurtos, ::testing::ValuesIn(casosDados), nomeDoCaso<CasoDados>);

TEST_F(ListaTeste, StopInTheSecondItemThenPlayStartsAtTheFirstItemsStart) {
    auto lista = std::make_unique<sf::Lista>(abrir);
    ASSERT_EQ(lista->adicionarItem(const_cast<char*>("contagem.wav"), 0, 1000), 0);
    ASSERT_EQ(lista->adicionarItem(const_cast<char*>("contagem.wav"), 5000, 2000), 1);
    lista->play();
    pausa(1500);
    lista->stop();
    EXPECT_EQ(lista->getStatus(), sf::SoundSource::Stopped);
    pausa(300);
    lista->play();
    EXPECT_GE(esperarFim(*lista, 6), 0);
    lista.reset();

    std::vector<Trecho> ouvidos = trechos(lerCaptura());
    ASSERT_EQ(ouvidos.size(), 5u) << descrever(ouvidos);
    std::string porque;
    std::vector<Trecho> antes(ouvidos.begin(), ouvidos.begin() + 2),
        depois(ouvidos.begin() + 2, ouvidos.end());
    EXPECT_TRUE(conferir(antes, {{tom(0), 1000}, {tom(5), 500}}, true, 150, 30, &porque)) << porque;
    EXPECT_TRUE(conferir(depois, {{tom(0), 1000}, {tom(5), 1000}, {tom(6), 1000}}, true, 40, 30, &porque))
        << porque;
}

} // namespace
