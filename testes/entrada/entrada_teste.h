// Fixture of the input tests: a fresh engine with the physics, video, entities and input modules
// started (no game content), one window object (closed until a test opens it) and an entity (handle 2)
// whose functions "a" to "d" record every call with what the input module said about the event.
#pragma once

#include "motor/engine.h"
#include "motor/entidades.h"
#include "motor/entrada.h"
#include "motor/fisica.h"
#include "motor/tempo.h"
#include "motor/video.h"

#include <SFML/Graphics/RenderWindow.hpp>
#include <SFML/Window/Event.hpp>
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

struct Chamada {
    std::string funcao;
    unsigned entidade;
    unsigned dispositivo;
    int elemento;
    std::string texto;
    char foco;
};

class EntradaTeste : public ::testing::Test {
  protected:
    static inline std::vector<Chamada> chamadas;
    static inline std::function<void(unsigned)> acao; // runs inside every recorded call, after recording
    static inline sf::RenderWindow* janela = nullptr; // made at the first test: listing needs no display

    unsigned modelo = 0;
    unsigned gravador = 0; // entity 2

    template <char NOME>
    static void gravar(unsigned entidade) {
        chamadas.push_back({std::string(1, NOME), entidade, entrada_pegarDispositivo(),
                            entrada_pegarElemento(), entrada_pegarTexto(), entrada_pegarFoco()});
        if (acao) acao(entidade);
    }

    void SetUp() override {
        chamadas.clear();
        acao = nullptr;
        engine_iniciar(true);
        tempo_iniciar('N', 1000);
        fisica_iniciar('N', 1000);
        if (!janela) janela = new sf::RenderWindow();
        ASSERT_EQ(video_iniciar('N', 'N', 'N', janela), nullptr);
        ASSERT_EQ(entrada_iniciar('N', janela), 1);
        entidades_mudarRegistro([]() -> const char* { return nullptr; }); // no game content
        ASSERT_EQ(entidades_iniciar('N'), nullptr);
        modelo = entidades_criarModelo(nullptr);
        entidades_modelo_criarFuncao(modelo, "a", gravar<'a'>);
        entidades_modelo_criarFuncao(modelo, "b", gravar<'b'>);
        entidades_modelo_criarFuncao(modelo, "c", gravar<'c'>);
        entidades_modelo_criarFuncao(modelo, "d", gravar<'d'>);
        gravador = entidades_criarEntidade(modelo, 0, 0);
    }
    void TearDown() override {
        acao = nullptr;
        fisica_finalizar();
    }

    // Hands the events in, as the window would deliver them, and runs one update.
    static void entregar(const std::vector<sf::Event>& eventos) {
        for (const sf::Event& e : eventos)
            entrada_adicionarEvento(e);
        entrada_atualizar();
    }

    static std::vector<std::string> funcoes() {
        std::vector<std::string> nomes;
        for (const Chamada& c : chamadas)
            nomes.push_back(c.funcao);
        return nomes;
    }
    static std::vector<std::string> textos() {
        std::vector<std::string> vistos;
        for (const Chamada& c : chamadas)
            vistos.push_back(c.texto);
        return vistos;
    }
};

// Events as SFML delivers them.
inline sf::Event evento(sf::Event::EventType tipo) {
    sf::Event e{};
    e.type = tipo;
    return e;
}
inline sf::Event tecla(sf::Event::EventType tipo, sf::Keyboard::Key codigo) {
    sf::Event e = evento(tipo);
    e.key.code = codigo;
    return e;
}
inline sf::Event digitado(sf::Uint32 codigo) {
    sf::Event e = evento(sf::Event::TextEntered);
    e.text.unicode = codigo;
    return e;
}
inline sf::Event movido(int x, int y) {
    sf::Event e = evento(sf::Event::MouseMoved);
    e.mouseMove.x = x;
    e.mouseMove.y = y;
    return e;
}
// One notch of the wheel: SFML 2.5 sends both events for it.
inline std::vector<sf::Event> entalhe(int sentido) {
    sf::Event antigo = evento(sf::Event::MouseWheelMoved);
    antigo.mouseWheel.delta = sentido;
    sf::Event novo = evento(sf::Event::MouseWheelScrolled);
    novo.mouseWheelScroll.wheel = sf::Mouse::VerticalWheel;
    novo.mouseWheelScroll.delta = static_cast<float>(sentido);
    return {antigo, novo};
}
