// The property numbers are what levels, tools and the other modules hold on to: the literal numbers
// below are that contract. Each published constant must equal its number, and the number must reach,
// through the registry, the field it names, set here straight on the list.
#include "modulo_teste.h"

#include <SFML/Audio/Listener.hpp>

namespace {

using PropriedadesPublicadas = AudioTeste;

TEST_F(PropriedadesPublicadas, EachNumberReachesTheFieldItNames) {
    EXPECT_EQ(ENGINE_MODULO_AUDIO, 4);
    EXPECT_EQ(AUDIO_MODELO_OUVINTE, 1);
    EXPECT_EQ(AUDIO_MODELO_LISTA, 2);
    EXPECT_EQ(AUDIO_OUVINTE_VOLUME, 1);
    EXPECT_EQ(AUDIO_ACAO_REPRODUZIR, 1);
    EXPECT_EQ(AUDIO_ACAO_PAUSAR, 2);
    EXPECT_EQ(AUDIO_ACAO_PARAR, 3);
    EXPECT_EQ(AUDIO_PULAR_SEMPRE, -1);
    EXPECT_EQ(AUDIO_PULAR_DEPOIS_ULTIMO, -2);

    unsigned h = audio_criarLista();
    sf::Lista* l = AUDIO_pegarLista(h);
    ASSERT_NE(l, nullptr);
    struct {
        unsigned constante, numero;
        long* campo;
        long padrao;
    } campos[] = {
        {AUDIO_LISTA_VOLUME, 1, &l->volume, 1000},
        {AUDIO_LISTA_VELOCIDADE, 2, &l->velocidade, 1000},
        {AUDIO_LISTA_LOCAL, 3, &l->local, 0},
        {AUDIO_LISTA_X, 4, &l->x, 0},
        {AUDIO_LISTA_Y, 5, &l->y, 0},
        {AUDIO_LISTA_PROFUNDIDADE, 6, &l->profundidade, 0},
        {AUDIO_LISTA_DISTANCIA, 7, &l->distancia, 0},
    };
    for (auto& p : campos) {
        EXPECT_EQ(p.constante, p.numero);
        EXPECT_EQ(ler(p.numero, h), p.padrao) << p.numero;
        *p.campo = 100 * p.numero + 1;
        EXPECT_EQ(ler(p.numero, h), static_cast<long>(100 * p.numero + 1)) << p.numero;
        EXPECT_EQ(escrever(p.numero, h, 200 * p.numero + 3), nullptr);
        EXPECT_EQ(*p.campo, static_cast<long>(200 * p.numero + 3)) << p.numero;
    }
    // The action is written, never read.
    EXPECT_EQ(AUDIO_LISTA_ACAO, 8);
    EXPECT_EQ(ler(8, h), 0);

    EXPECT_EQ(engine_propriedade_mudarValor(ENGINE_MODULO_AUDIO, 1, 1, 0, 700), nullptr);
    EXPECT_FLOAT_EQ(sf::Listener::getGlobalVolume(), 70.0f);
    sf::Listener::setGlobalVolume(40.0f);
    EXPECT_EQ(engine_propriedade_pegarValor(ENGINE_MODULO_AUDIO, 1, 1, 0, nullptr), 400);
    sf::Listener::setGlobalVolume(100.0f);
}

// A handle that names no list: every getter reads 0 and every setter says which kind of change failed.
TEST_F(PropriedadesPublicadas, AHandleThatNamesNoListReadsZeroAndRefusesWrites) {
    struct {
        unsigned numero;
        const char* erro;
    } casos[] = {
        {AUDIO_LISTA_VOLUME, "Lista invalida ao mudar volume"},
        {AUDIO_LISTA_VELOCIDADE, "Lista invalida ao mudar velocidade"},
        {AUDIO_LISTA_LOCAL, "Lista invalida ao mudar local"},
        {AUDIO_LISTA_X, "Lista invalida ao mudar local"},
        {AUDIO_LISTA_Y, "Lista invalida ao mudar local"},
        {AUDIO_LISTA_PROFUNDIDADE, "Lista invalida ao mudar volume"},
        {AUDIO_LISTA_DISTANCIA, "Lista invalida ao mudar volume"},
        {AUDIO_LISTA_ACAO, "Lista invalida"},
    };
    unsigned destruida = audio_criarLista();
    ASSERT_EQ(audio_destruirLista(destruida), nullptr);
    for (unsigned h : {destruida, 0u, 77u})
        for (auto& c : casos) {
            EXPECT_EQ(ler(c.numero, h), 0) << c.numero;
            EXPECT_STREQ(escrever(c.numero, h, 5), c.erro) << c.numero << " at " << h;
        }
}

} // namespace
