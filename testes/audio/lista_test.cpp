// The playlist stream, heard: every case plays through OpenAL Soft into a WAV file, and the file is read
// back as the tones a listener hears. The test sounds hold a different pitch in each second, so the
// pitches heard say which part of which file played, and their lengths say for how long.
#include "sons_teste.h"

#include "arquivo/arquivo.h"
#include "audio/lista.h"
#include "engine/engine.h"
#include "plataforma/plataforma.h"

#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <thread>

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
