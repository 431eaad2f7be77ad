// A fresh engine with the physics module and the entities module (with the time and input modules it
// needs) per test, an entity (handle 2) whose functions record every collision event they see, and
// helpers to build boxes and floors.
#pragma once

#include "fisica/fisica_interno.h"
#include "motor/engine.h"
#include "motor/entidades.h"
#include "motor/entrada.h"
#include "motor/tempo.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

struct Evento {
    std::string funcao;
    unsigned long tempo; // the test's clock when the handler ran
    unsigned colisao;
    char iniciando, terminando;
    unsigned corpo1, figura1, corpo2, figura2;
    long angulo1, angulo2; // seen from corpo1 and from corpo2
};

class Fisica : public ::testing::Test {
  protected:
    static std::vector<Evento> eventos;
    static unsigned long relogio;
    static std::function<void()> acao; // runs inside every recorded handler, after recording

    unsigned gravador = 0; // entity 2: functions "a", "b", "c" record the event under their name

    static void registrar(const char* nome) {
        unsigned c = fisica_colisaoDoEvento();
        unsigned c1 = fisica_colisao_pegarPrimeiroCorpo(c), c2 = fisica_colisao_pegarSegundoCorpo(c);
        eventos.push_back({nome, relogio, c, fisica_iniciandoColisao(), fisica_terminandoColisao(), c1,
                           fisica_colisao_pegarFigura(c, c1), c2, fisica_colisao_pegarFigura(c, c2),
                           fisica_colisao_pegarAngulo(c, c1), fisica_colisao_pegarAngulo(c, c2)});
        if (acao) acao();
    }

    void SetUp() override {
        eventos.clear();
        relogio = 0;
        acao = nullptr;
        engine_iniciar(true);
        tempo_iniciar('N', 1000);
        fisica_iniciar('N', 1000);
        entrada_iniciar('N', nullptr);
        entidades_mudarRegistro([]() -> const char* { return nullptr; }); // no game content
        ASSERT_EQ(entidades_iniciar('N'), nullptr);
        unsigned modelo = entidades_criarModelo(nullptr);
        entidades_modelo_criarFuncao(modelo, "a", [](unsigned) { registrar("a"); });
        entidades_modelo_criarFuncao(modelo, "b", [](unsigned) { registrar("b"); });
        entidades_modelo_criarFuncao(modelo, "c", [](unsigned) { registrar("c"); });
        gravador = entidades_criarEntidade(modelo, 0, -100000);
    }
    void TearDown() override {
        acao = nullptr;
        fisica_finalizar();
    }

    static long ler(unsigned propriedade, unsigned corpo) {
        return engine_propriedade_pegarValor(ENGINE_MODULO_FISICA, FISICA_MODELO_CORPO, propriedade, corpo,
                                             nullptr);
    }
    static const char* escrever(unsigned propriedade, unsigned corpo, long valor) {
        return engine_propriedade_mudarValor(ENGINE_MODULO_FISICA, FISICA_MODELO_CORPO, propriedade, corpo,
                                             valor);
    }
    static long lerFigura(unsigned propriedade, unsigned figura) {
        return engine_propriedade_pegarValor(ENGINE_MODULO_FISICA, FISICA_MODELO_FIGURA, propriedade, figura,
                                             nullptr);
    }
    static const char* escreverFigura(unsigned propriedade, unsigned figura, long valor) {
        return engine_propriedade_mudarValor(ENGINE_MODULO_FISICA, FISICA_MODELO_FIGURA, propriedade, figura,
                                             valor);
    }

    static void atualizar(int passo, int vezes = 1) {
        for (int i = 0; i < vezes; i++) {
            relogio += passo;
            fisica_atualizar(passo);
        }
    }

    // A body at (x, y) carrying a w x h rectangle centred on its origin (all in tenths of a pixel);
    // returns the figure.
    static unsigned caixa(unsigned corpo, long x, long y, int w, int h, bool dinamico) {
        EXPECT_EQ(fisica_criarCorpo(corpo, x, y), corpo);
        unsigned figura = fisica_criarRetangulo(w, h);
        EXPECT_EQ(fisica_anexarFigura(corpo, figura, -w / 2, -h / 2), nullptr);
        if (dinamico) {
            EXPECT_EQ(escrever(FISICA_CORPO_DINAMICO, corpo, 'S'), nullptr);
        }
        return figura;
    }

    // Contact points Bullet holds in all its manifolds.
    static int pontosGuardados() {
        int n = 0;
        for (int i = 0; i < FISICA.despachante->getNumManifolds(); i++)
            n += FISICA.despachante->getManifoldByIndexInternal(i)->getNumContacts();
        return n;
    }

    static std::vector<std::string> nomes() {
        std::vector<std::string> v;
        for (const Evento& e : eventos)
            v.push_back(e.funcao);
        return v;
    }
};
