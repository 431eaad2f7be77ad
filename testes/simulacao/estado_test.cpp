// The game's state hash on the real level at a fixed step: what a replay compares every second.
#include "conteudo/conteudo.h"
#include "motor/dados.h"
#include "motor/engine.h"
#include "motor/entidades.h"
#include "motor/fisica.h"
#include "motor/tempo.h"
#include "principal/principal.h"
#include "simulacao.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <utility>
#include <vector>

namespace {

using K = sf::Keyboard;
// Each frame advances game time by 10 ms. The keys of the two plays first differ at ANDAR, so
// hashes taken before it must match and those after it must not.
const unsigned PASSO = 10;
const unsigned ANDAR = 13500; // after the opening: the player's keys act
const unsigned DURACAO = 18000;

// The text box is dismissed in the opening; with `andar` the character walks right and jumps.
std::vector<_simulacao_acao> jogada(bool andar) {
    // Both plays press Escape at 2 s and release it 50 ms later, so the opening runs identically
    // in every game.
    std::vector<_simulacao_acao> acoes = {simulacao_pressionar(2000, K::Escape),
                                          simulacao_soltar(2050, K::Escape)};
    // Only the walking play holds Right from 13.5 s to 16.5 s and taps Space from 15 s to 15.1 s,
    // all inside the 18 s run.
    if (andar)
        for (auto acao : {simulacao_pressionar(ANDAR, K::Right), simulacao_pressionar(15000, K::Space),
                          simulacao_soltar(15100, K::Space), simulacao_soltar(16500, K::Right)})
            acoes.push_back(acao);
    return acoes;
}

using Hashes = std::vector<std::pair<unsigned, unsigned long long>>; // game time, hash

// A fresh game, its hash taken every second of game time.
Hashes jogar(bool andar) {
    Hashes hashes;
    // A failed start returns no hashes, which the test's size assertion then reports.
    if (!simulacao_iniciar('N', 'N')) return hashes;
    auto acoes = jogada(andar);
    // This adds hash readings at 1000, 2000 … 18000 ms, 18 in all. The lambda captures `hashes` by
    // reference, which is safe because simulacao_executar finishes before the function returns.
    for (unsigned t = 1000; t <= DURACAO; t += 1000)
        acoes.push_back({t, [&] { hashes.emplace_back(tempo_tempoAtual(), principal_pegarHashEstado()); }});
    simulacao_executar(DURACAO, PASSO, acoes);
    simulacao_finalizar();
    return hashes;
}

TEST(HashDoEstado, TwoRunsOfOnePlayHashAlikeEverySecondAndAnotherPlayPartsFromItsFirstKey) {
    // Each call starts and finishes its own game, so the three runs share no state.
    Hashes uma = jogar(true), outra = jogar(true), parada = jogar(false);
    ASSERT_EQ(uma.size(), DURACAO / 1000);
    EXPECT_EQ(uma, outra);
    ASSERT_EQ(parada.size(), uma.size());
    for (size_t i = 0; i < uma.size(); i++) {
        ASSERT_EQ(parada[i].first, uma[i].first);
        // For example, the reading at 13000 ms must be equal in both plays, and the one at 14000
        // ms must differ.
        if (uma[i].first < ANDAR)
            EXPECT_EQ(parada[i].second, uma[i].second) << uma[i].first;
        else
            EXPECT_NE(parada[i].second, uma[i].second) << uma[i].first;
    }
    // The buffer holds 16 hex digits plus the terminator.
    char texto[17];
    EXPECT_EQ(std::string(principal_formatarHash(0x0123456789abcdefULL, texto)), "0123456789abcdef");
    // The value is zero-padded to 16 lowercase digits.
    EXPECT_EQ(std::string(principal_formatarHash(0xFULL, texto)), "000000000000000f");
}

// The game stopped after the character has walked and jumped, to read and change its state by hand.
struct EstadoDoJogo : ::testing::Test {
    void SetUp() override {
        ASSERT_TRUE(simulacao_iniciar('N', 'N'));
        // Stopping at 16 s leaves Right still held and the jump from 15 s already taken.
        simulacao_executar(16000, PASSO, jogada(true));
        hash = principal_pegarHashEstado();
        // Reading the hash twice must not change the game.
        ASSERT_EQ(principal_pegarHashEstado(), hash) << "reading the state changed it";
    }
    void TearDown() override { simulacao_finalizar(); }
    unsigned long long hash = 0;
};

unsigned personagem() {
    unsigned jogador = static_cast<unsigned>(dados_pegarVariavel(0, "jogador", 0));
    return static_cast<unsigned>(dados_pegarVariavel(jogador, "personagem", 0));
}

long velocidade(unsigned propriedade) {
    return engine_propriedade_pegarValor(ENGINE_MODULO_FISICA, FISICA_MODELO_CORPO, propriedade, personagem(),
                                         nullptr);
}
void mudarVelocidade(unsigned propriedade, long valor) {
    engine_propriedade_mudarValor(ENGINE_MODULO_FISICA, FISICA_MODELO_CORPO, propriedade, personagem(),
                                  valor);
}

TEST_F(EstadoDoJogo, OneValueChangedChangesTheHashAndPuttingItBackRestoresIt) {
    const unsigned p = personagem();
    ASSERT_NE(p, 0u);
    // The original values are saved so that each case's undo puts back exactly what was there.
    const long tamanho = dados_pegarVariavel(p, "tamanho", 0);
    const long vx = velocidade(FISICA_CORPO_VELOCIDADE_X), vr = velocidade(FISICA_CORPO_VELOCIDADE_ROT);
    struct Caso {
        const char* nome;
        std::function<void()> mudar, desfazer;
    } casos[] = {
        {"a variable of the character", [&] { dados_mudarVariavel(p, "tamanho", tamanho + 1, 0); },
         [&] { dados_mudarVariavel(p, "tamanho", tamanho, 0); }},
        {"a sub-value nobody counts", [&] { dados_mudarVariavel(p, "tamanho", 1, 1, 4u); },
         [&] { dados_destruirVariavel(p, "tamanho", 1, 4u); }},
        {"the character's velocity", [&] { mudarVelocidade(FISICA_CORPO_VELOCIDADE_X, vx + 50); },
         [&] { mudarVelocidade(FISICA_CORPO_VELOCIDADE_X, vx); }},
        {"the character's spin", [&] { mudarVelocidade(FISICA_CORPO_VELOCIDADE_ROT, vr + 100); },
         [&] { mudarVelocidade(FISICA_CORPO_VELOCIDADE_ROT, vr); }},
    };
    // Cases run in order against one baseline, so a case whose undo fails also breaks the checks
    // of the cases after it.
    for (auto& c : casos) {
        c.mudar();
        EXPECT_NE(principal_pegarHashEstado(), hash) << c.nome;
        c.desfazer();
        EXPECT_EQ(principal_pegarHashEstado(), hash) << c.nome;
    }
}

// Every text variable the content names, wherever the level holds one at the top level.
std::vector<std::pair<unsigned, std::string>> variaveisDeTexto() {
    std::vector<std::pair<unsigned, std::string>> achadas;
    // The vector goes to the callback through the context pointer.
    dados_percorrerVariaveis(
        [](void* contexto, unsigned dono, const char* caminho, long) {
            // Names are compared without regard to case. A path that equals several entries of the
            // list is added once per match.
            for (unsigned i = 0; i < CONTEUDO_QUANTIDADE_VARIAVEIS_TEXTO; i++)
                if (strcasecmp(caminho, CONTEUDO_VARIAVEIS_TEXTO[i]) == 0)
                    static_cast<std::vector<std::pair<unsigned, std::string>>*>(contexto)->emplace_back(
                        dono, caminho);
        },
        &achadas);
    return achadas;
}

TEST_F(EstadoDoJogo, ATextVariableHashesByItsTextWhereverTheTextLives) {
    auto achadas = variaveisDeTexto();
    ASSERT_GE(achadas.size(), 2u) << "the fans' pictures and the character's sheet at least";
    for (auto& [dono, nome] : achadas) {
        long original = dados_pegarVariavel(dono, nome.c_str(), 0);
        ASSERT_NE(original, 0) << nome;
        std::string copia = reinterpret_cast<const char*>(original), outra = copia + "x";
        dados_mudarVariavel(dono, nome.c_str(), reinterpret_cast<long>(copia.c_str()), 0);
        EXPECT_EQ(principal_pegarHashEstado(), hash) << dono << " " << nome;
        dados_mudarVariavel(dono, nome.c_str(), reinterpret_cast<long>(outra.c_str()), 0);
        EXPECT_NE(principal_pegarHashEstado(), hash) << dono << " " << nome;
        // Setting the value to 0, meaning no text, must also hash differently from any text.
        dados_mudarVariavel(dono, nome.c_str(), 0, 0);
        EXPECT_NE(principal_pegarHashEstado(), hash) << dono << " " << nome << " (no text)";
        dados_mudarVariavel(dono, nome.c_str(), original, 0);
    }
    // Once every variable is restored, the hash must return to the baseline.
    EXPECT_EQ(principal_pegarHashEstado(), hash);
}

TEST_F(EstadoDoJogo, AHistoryThatEndsInTheSameStateEndsInTheSameHash) {
    // An entity made and destroyed again frees a handle, a body and an owner's (empty) name index.
    unsigned e = entidades_criarEntidade(CONTEUDO_MODELO_SIMPLES, 0, 0);
    ASSERT_NE(e, 0u);
    dados_mudarVariavel(e, "breve", 1, 0);
    entidades_destruirEntidade(e);
    // The variable outlives its entity here, so it is destroyed separately after the entity.
    dados_destruirVariavel(e, "breve", 0);
    EXPECT_EQ(principal_pegarHashEstado(), hash);
    // Two globals destroyed and made again in the other order trade their positions.
    dados_mudarVariavel(0, "hash a", 5, 0);
    dados_mudarVariavel(0, "hash b", 6, 1, 2u);
    unsigned long long comAmbas = principal_pegarHashEstado();
    EXPECT_NE(comAmbas, hash);
    // The position is recorded so the check below can prove that recreating the variables moved
    // it.
    unsigned a = dados_variavel_pegarPosicao(0, "hash a");
    dados_destruirVariavel(0, "hash a", 0);
    dados_destruirVariavel(0, "hash b", 0);
    dados_mudarVariavel(0, "hash b", 6, 1, 2u);
    dados_mudarVariavel(0, "hash a", 5, 0);
    ASSERT_NE(dados_variavel_pegarPosicao(0, "hash a"), a) << "the history must move the variable";
    // Same names, values and sub-values in new positions must hash alike, so positions do not
    // enter the hash.
    EXPECT_EQ(principal_pegarHashEstado(), comAmbas);
}

} // namespace
