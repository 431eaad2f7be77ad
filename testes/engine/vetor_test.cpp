/*
 * Tests the engine's three vector kinds and the name index kept in a pointer vector. Persistent
 * vectors keep every item at its position and reuse freed slots. Pointer vectors shift items on
 * insert and remove. Integer vectors append and shift down on removal. The first tests work on the
 * internal structs and read their fields directly. The later ones reach the same vectors through a
 * module number and a handle, and check that bad modules, handles and positions are refused with a
 * text. Positions are 1-based, and inserts return the new position.
 */
#include "engine/engine_interno.h"
#include "modulo_teste.h"

#include <cstdlib>
#include <cstring>
#include <map>
#include <string>
#include <vector>

namespace {

// Items come from malloc so that whichever side ends up holding them can release them with free,
// as the tests do with values taken back out.
void* item(int valor) {
    int* p = static_cast<int*>(malloc(sizeof(int)));
    *p = valor;
    return p;
}

int valorDe(void* p) {
    // An empty (null) slot reads as -1, a value no test stores through this helper.
    return p ? *static_cast<int*>(p) : -1;
}

// Copies the free-slot list in its stored order, because several tests check that order and not
// just its contents.
std::vector<unsigned> livres(const _engine_vetorPersistente& v) {
    return std::vector<unsigned>(v.livres, v.livres + v.quantidadeLivres);
}

// Each test starts with a zero-initialised persistent vector, which TearDown releases with 'S'
// together with whatever items are left.
class VetorPersistente : public ::testing::Test {
  protected:
    _engine_vetorPersistente v{};
    void TearDown() override { ENGINE_liberarVetorPersistente(&v, 'S'); }
    // Checks that an empty vector hands out consecutive positions 1..n. An ASSERT in a void helper
    // only returns from the helper, so the test body keeps running after a failure here.
    void encher(int n) {
        for (int i = 1; i <= n; i++)
            ASSERT_EQ(ENGINE_inserirPersistente(&v, item(i)), static_cast<unsigned>(i));
    }
};

TEST_F(VetorPersistente, ReusesAFreedMiddleSlot) {
    encher(3);
    // Removing a middle item leaves a hole: position 2 reads as null while 1 and 3 keep their
    // places, and the next insert fills 2 instead of appending at 4.
    EXPECT_EQ(ENGINE_apagarPersistente(&v, 2), nullptr);
    EXPECT_EQ(ENGINE_pegarPersistente(&v, 2), nullptr);
    EXPECT_EQ(ENGINE_inserirPersistente(&v, item(20)), 2u);
    EXPECT_EQ(valorDe(ENGINE_pegarPersistente(&v, 2)), 20);
}

TEST_F(VetorPersistente, RemovingTheLastShrinksPastEmptySlotsAndForgetsThem) {
    encher(3);
    // Deleting 2 leaves a hole. Deleting 3, the last, then trims the end back past that hole to
    // size 1. Slot 2 also leaves the free list, so the next insert appends at 2.
    ENGINE_apagarPersistente(&v, 2);
    ENGINE_apagarPersistente(&v, 3);
    EXPECT_EQ(v.quantidade, 1u);
    EXPECT_TRUE(livres(v).empty());
    EXPECT_EQ(ENGINE_inserirPersistente(&v, item(2)), 2u);
    EXPECT_EQ(v.quantidade, 2u);
}

TEST_F(VetorPersistente, ReusesTheOldestFreedSlotFirst) {
    encher(4);
    // Freed in the order 1 then 2, the slots come back in that same order. Once the free list is
    // empty, the next insert appends at 5.
    ENGINE_apagarPersistente(&v, 1);
    ENGINE_apagarPersistente(&v, 2);
    EXPECT_EQ(livres(v), (std::vector<unsigned>{1, 2}));
    EXPECT_EQ(ENGINE_inserirPersistente(&v, item(10)), 1u);
    EXPECT_EQ(ENGINE_inserirPersistente(&v, item(20)), 2u);
    EXPECT_EQ(ENGINE_inserirPersistente(&v, item(50)), 5u);
}

TEST_F(VetorPersistente, ShrinkKeepsTheOrderOfTheRemainingFreeSlots) {
    // With five items freed in the order 4, 1, 2, removing 5 trims past hole 4 to size 3. Slot 4
    // leaves the free list, and 1 and 2 keep their relative order.
    encher(5);
    ENGINE_apagarPersistente(&v, 4);
    ENGINE_apagarPersistente(&v, 1);
    ENGINE_apagarPersistente(&v, 2);
    ENGINE_apagarPersistente(&v, 5);
    EXPECT_EQ(v.quantidade, 3u);
    EXPECT_EQ(livres(v), (std::vector<unsigned>{1, 2}));
}

TEST_F(VetorPersistente, RemovingTheOnlyItemEmptiesIt) {
    // Removing the only item trims to zero and leaves no free slots, so the vector ends up as
    // empty as a new one.
    encher(1);
    ENGINE_apagarPersistente(&v, 1);
    EXPECT_EQ(v.quantidade, 0u);
    EXPECT_EQ(v.quantidadeLivres, 0u);
}

TEST_F(VetorPersistente, RejectsBadPositionsWithoutChange) {
    encher(2);
    ENGINE_apagarPersistente(&v, 1);
    // 0 is below the 1-based range, 1 is already free and 3 is past the end. Each gets the same
    // text, and neither the size nor the free list changes.
    for (unsigned posicao : {0u, 1u, 3u})
        EXPECT_STREQ(ENGINE_apagarPersistente(&v, posicao), "Posicao invalida");
    EXPECT_EQ(v.quantidade, 2u);
    EXPECT_EQ(livres(v), (std::vector<unsigned>{1}));
}

TEST(VetorPonteiro, InsertAtPositionGrowsFillsAndPushesUp) {
    _engine_vetorPonteiro v{};
    int a, b, c;
    // Inserting at 5 into an empty pointer vector grows it to 5 and leaves slots 1 to 4 null.
    EXPECT_EQ(ENGINE_inserirPonteiroEm(&v, &a, 5), nullptr);
    EXPECT_EQ(v.quantidade, 5u);
    for (unsigned p = 1; p <= 4; p++)
        EXPECT_EQ(ENGINE_pegarPonteiro(&v, p), nullptr);
    // Slot 3 is null, so the insert fills it in place and the size stays 5.
    EXPECT_EQ(ENGINE_inserirPonteiroEm(&v, &b, 3), nullptr);
    EXPECT_EQ(v.quantidade, 5u);
    EXPECT_EQ(ENGINE_pegarPonteiro(&v, 3), &b);
    // Slot 5 is taken, so &a moves up to 6 and the size grows by one.
    EXPECT_EQ(ENGINE_inserirPonteiroEm(&v, &c, 5), nullptr);
    EXPECT_EQ(v.quantidade, 6u);
    EXPECT_EQ(ENGINE_pegarPonteiro(&v, 5), &c);
    EXPECT_EQ(ENGINE_pegarPonteiro(&v, 6), &a);
    EXPECT_STREQ(ENGINE_inserirPonteiroEm(&v, &a, 0), "Posicao invalida");
    EXPECT_EQ(v.quantidade, 6u);
    ENGINE_liberarVetorPonteiro(&v);
}

TEST(VetorPonteiro, RemoveMovesLaterSlotsDown) {
    _engine_vetorPonteiro v{};
    ENGINE_inserirPonteiro(&v, item(1));
    ENGINE_inserirPonteiro(&v, item(2));
    ENGINE_inserirPonteiro(&v, item(3));
    // apagar removes slot 2 and moves later items down, so item 3 now sits at 2. limpar only
    // empties slot 1 and keeps the size at 2.
    EXPECT_EQ(ENGINE_apagarPonteiro(&v, 2, 'S'), nullptr);
    EXPECT_EQ(valorDe(ENGINE_pegarPonteiro(&v, 2)), 3);
    EXPECT_EQ(ENGINE_limparPonteiro(&v, 1), nullptr);
    EXPECT_EQ(ENGINE_pegarPonteiro(&v, 1), nullptr);
    EXPECT_EQ(v.quantidade, 2u);
    EXPECT_STREQ(ENGINE_apagarPonteiro(&v, 3, 'S'), "Posicao invalida");
    EXPECT_STREQ(ENGINE_limparPonteiro(&v, 0), "Posicao invalida");
    ENGINE_apagarPonteiro(&v, 2, 'S');
    ENGINE_liberarVetorPonteiro(&v);
}

TEST(VetorInteiro, AppendsAndRemoves) {
    _engine_vetorInteiro v{};
    // Integer inserts append and return their 1-based position. After removing position 1, the
    // rest shift down in itens, which is indexed from 0, and position 3 is past the two that
    // remain.
    EXPECT_EQ(ENGINE_inserirNumero(&v, 10), 1u);
    EXPECT_EQ(ENGINE_inserirNumero(&v, -20), 2u);
    EXPECT_EQ(ENGINE_inserirNumero(&v, 30), 3u);
    EXPECT_EQ(ENGINE_apagarNumero(&v, 1), nullptr);
    EXPECT_EQ(v.itens[0], -20);
    EXPECT_EQ(v.itens[1], 30);
    EXPECT_STREQ(ENGINE_apagarNumero(&v, 3), "Posicao invalida");
    ENGINE_liberarVetorInteiro(&v);
}

TEST(IndiceDeNomes, KeepsNamesSortedAndMatchesThemInAnyCase) {
    _engine_vetorPonteiro v{};
    int a, b, c;
    ENGINE_inserirIndice(&v, "Pular", &a);
    ENGINE_inserirIndice(&v, "andar", &b);
    ENGINE_inserirIndice(&v, "PULAR", &c); // the same name: replaces the value
    // Names are stored lower-cased and kept in strcmp order, so "andar" comes before "pular"
    // whatever the order and case they were inserted in.
    ASSERT_EQ(v.quantidade, 2u);
    EXPECT_STREQ(static_cast<_engine_indice*>(v.itens[0])->nome, "andar");
    EXPECT_STREQ(static_cast<_engine_indice*>(v.itens[1])->nome, "pular");
    EXPECT_EQ(ENGINE_pegarValorEmIndice(&v, "pUlAr"), &c);
    EXPECT_EQ(ENGINE_pegarValorEmIndice(&v, "ANDAR"), &b);
    EXPECT_EQ(ENGINE_pegarValorEmIndice(&v, "correr"), nullptr);
    // A name that is absent gives "Nome nao encontrado". Once the last entry is gone, even an
    // absent name gets "Indice vazio", so emptiness is reported first.
    EXPECT_STREQ(ENGINE_apagarIndice(&v, "correr", 'S'), "Nome nao encontrado");
    EXPECT_EQ(ENGINE_apagarIndice(&v, "Andar", 'N'), nullptr);
    EXPECT_EQ(ENGINE_apagarIndice(&v, "PULAR", 'S'), nullptr);
    EXPECT_STREQ(ENGINE_apagarIndice(&v, "pular", 'S'), "Indice vazio");
    EXPECT_EQ(ENGINE_pegarValorEmIndice(&v, "pular"), nullptr);
    ENGINE_liberarVetorPonteiro(&v);
}

// Lookups fold the name's capitals while searching instead of lower-casing a copy first; the answers
// must be the same for every name, including the bytes that sort between and around the two alphabets
// ('@', '[', '_', '`', '{') and bytes above ASCII, which are not letters here.
TEST(IndiceDeNomes, FindsExactlyWhatTheLowerCasedNameWouldFind) {
    // Names of 1 to 3 characters over these 11 bytes make 11 + 121 + 1331 = 1463 names.
    const std::string alfabeto = "aAzZ_[`{@0\xC3";
    std::vector<std::string> nomes;
    for (char a : alfabeto) {
        nomes.push_back(std::string(1, a));
        for (char b : alfabeto) {
            nomes.push_back(std::string{a, b});
            for (char c : alfabeto)
                nomes.push_back(std::string{a, b, c});
        }
    }
    // The reference folding used to build the expected map changes only 'A' to 'Z'.
    auto minusculo = [](std::string nome) {
        for (char& c : nome)
            if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
        return nome;
    };
    // marcas only supplies a distinct address to serve as each name's value. Its contents are
    // never read.
    std::vector<char> marcas(nomes.size());
    std::map<std::string, void*> esperado;
    _engine_vetorPonteiro v{};
    // Every third name is inserted, so many lookups are of absent names. When two inserted names
    // fold to the same key, the later value wins, and the map mirrors that by overwriting.
    for (size_t i = 0; i < nomes.size(); i += 3) {
        ENGINE_inserirIndice(&v, nomes[i].c_str(), &marcas[i]);
        esperado[minusculo(nomes[i])] = &marcas[i];
    }
    // The count must equal the number of distinct folded names, and entries must rise strictly by
    // strcmp, which rules out duplicates. All 1463 names, inserted or not, must look up exactly
    // what the map gives.
    auto conferir = [&] {
        ASSERT_EQ(v.quantidade, esperado.size());
        for (unsigned i = 1; i < v.quantidade; i++)
            ASSERT_LT(strcmp(static_cast<_engine_indice*>(v.itens[i - 1])->nome,
                             static_cast<_engine_indice*>(v.itens[i])->nome),
                      0);
        for (const std::string& nome : nomes) {
            auto achado = esperado.find(minusculo(nome));
            ASSERT_EQ(ENGINE_pegarValorEmIndice(&v, nome.c_str()),
                      achado == esperado.end() ? nullptr : achado->second)
                << nome;
        }
    };
    conferir();
    // Removal finds its entry the same way: drop every other remaining name, given in upper case.
    bool remover = false;
    // Walks the map in key order and removes alternate entries. erase returns the following
    // iterator, so the toggle decides for each entry.
    for (auto it = esperado.begin(); it != esperado.end();) {
        if ((remover = !remover)) {
            std::string maiusculo = it->first;
            for (char& c : maiusculo)
                if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
            ASSERT_EQ(ENGINE_apagarIndice(&v, maiusculo.c_str(), 'S'), nullptr) << maiusculo;
            it = esperado.erase(it);
        } else {
            ++it;
        }
    }
    conferir();
    // The _engine_indice records and their name strings are released with free before the vector
    // itself.
    for (unsigned i = 0; i < v.quantidade; i++) {
        free(static_cast<_engine_indice*>(v.itens[i])->nome);
        free(v.itens[i]);
    }
    ENGINE_liberarVetorPonteiro(&v);
}

// Vectors reached by module number and vector handle.
using VetoresDoModulo = EngineTeste;
constexpr unsigned M = ModuloTeste::MODULO;

TEST_F(VetoresDoModulo, PointerVectorOperations) {
    // Creation returns 0 when refused (see the bad-module test), so a usable handle is never 0.
    unsigned v = engine_criarVetorPonteiro(M);
    ASSERT_NE(v, 0u);
    EXPECT_EQ(engine_vetorPonteiro_adicionarPonteiro(M, v, item(1)), 1u);
    EXPECT_EQ(engine_vetorPonteiro_adicionarPonteiro(M, v, item(2)), 2u);
    // A null item is refused with position 0, and the size stays 2.
    EXPECT_EQ(engine_vetorPonteiro_adicionarPonteiro(M, v, nullptr), 0u);
    // Inserting at 4 when the size is 2 grows the vector to 4 and leaves slot 3 null.
    EXPECT_EQ(engine_vetorPonteiro_adicionarPonteiroEm(M, v, item(4), 4), nullptr);
    EXPECT_EQ(engine_vetorPonteiro_pegarTamanho(M, v), 4u);
    // limpar empties slot 1. removerPonteiro then drops that slot so item 2 moves to 1, and
    // retirar hands it back to the caller, who must free it.
    EXPECT_EQ(engine_vetorPonteiro_limparPonteiro(M, v, 1), nullptr);
    EXPECT_EQ(engine_vetorPonteiro_pegarPonteiro(M, v, 1), nullptr);
    EXPECT_EQ(engine_vetorPonteiro_removerPonteiro(M, v, 1), nullptr);
    void* retirado = engine_vetorPonteiro_retirarPonteiro(M, v, 1);
    EXPECT_EQ(valorDe(retirado), 2);
    free(retirado);
    EXPECT_EQ(engine_vetorPonteiro_pegarTamanho(M, v), 2u);
    EXPECT_EQ(valorDe(engine_vetorPonteiro_pegarPonteiro(M, v, 2)), 4);
    // Position 9 is past the end of the two left, so nothing comes back.
    EXPECT_EQ(engine_vetorPonteiro_retirarPonteiro(M, v, 9), nullptr);
    free(engine_vetorPonteiro_retirarPonteiro(M, v, 2));
    EXPECT_EQ(engine_destruirVetorPonteiro(M, v), nullptr);
    EXPECT_STREQ(engine_destruirVetorPonteiro(M, v), "Vetor de ponteiros invalido");
    EXPECT_EQ(engine_criarVetorPonteiro(M), v); // the handle is reused
}

TEST_F(VetoresDoModulo, NameIndexThroughTheModule) {
    unsigned v = engine_criarVetorPonteiro(M);
    int a, b;
    // Adding by name returns 0 on success, unlike the positional adds, which return a position.
    EXPECT_EQ(engine_vetorPonteiro_indice_adicionarPonteiro(M, v, "Camera", &a), 0u);
    EXPECT_EQ(engine_vetorPonteiro_indice_adicionarPonteiro(M, v, "jogador", &b), 0u);
    EXPECT_EQ(engine_vetorPonteiro_indice_pegarPonteiro(M, v, "CAMERA"), &a);
    EXPECT_EQ(engine_vetorPonteiro_indice_removerPonteiro(M, v, "camera", 'S'), nullptr);
    EXPECT_EQ(engine_vetorPonteiro_indice_pegarPonteiro(M, v, "camera"), nullptr);
    EXPECT_STREQ(engine_vetorPonteiro_indice_removerPonteiro(M, v, "camera", 'S'), "Nome nao encontrado");
    // v + 1 names no vector, and module 99 is refused as a module.
    EXPECT_STREQ(engine_vetorPonteiro_indice_removerPonteiro(M, v + 1, "x", 'S'), "Indice nao encontrado");
    EXPECT_STREQ(engine_vetorPonteiro_indice_removerPonteiro(99, v, "x", 'S'), "Modulo invalido");
    EXPECT_EQ(engine_vetorPonteiro_indice_pegarPonteiro(M, v, nullptr), nullptr);
    engine_vetorPonteiro_indice_removerPonteiro(M, v, "jogador", 'S');
    // With the index emptied, removing the same name again gives "Indice vazio" rather than "Nome
    // nao encontrado".
    EXPECT_STREQ(engine_vetorPonteiro_indice_removerPonteiro(M, v, "jogador", 'S'), "Indice vazio");
}

TEST_F(VetoresDoModulo, IntegerVectorOperations) {
    unsigned v = engine_criarVetorInteiro(M);
    EXPECT_EQ(engine_vetorInteiro_adicionarNumero(M, v, 7), 1u);
    EXPECT_EQ(engine_vetorInteiro_adicionarNumero(M, v, -8), 2u);
    // After removing position 1, -8 moves to position 1. Position 2, now past the end, reads as 0,
    // which cannot be told apart from a stored 0.
    EXPECT_EQ(engine_vetorInteiro_pegarNumero(M, v, 2), -8);
    EXPECT_EQ(engine_vetorInteiro_removerNumero(M, v, 1), nullptr);
    EXPECT_EQ(engine_vetorInteiro_pegarTamanho(M, v), 1u);
    EXPECT_EQ(engine_vetorInteiro_pegarNumero(M, v, 1), -8);
    EXPECT_EQ(engine_vetorInteiro_pegarNumero(M, v, 2), 0);
    EXPECT_STREQ(engine_vetorInteiro_removerNumero(M, v, 2), "Posicao invalida");
    EXPECT_EQ(engine_destruirVetorInteiro(M, v), nullptr);
    EXPECT_STREQ(engine_destruirVetorInteiro(M, v), "Vetor de numeros inteiros invalido");
}

TEST_F(VetoresDoModulo, PersistentVectorOperations) {
    unsigned v = engine_criarVetorPersistente(M);
    EXPECT_EQ(engine_vetorPersistente_adicionarPonteiro(M, v, item(1)), 1u);
    EXPECT_EQ(engine_vetorPersistente_adicionarPonteiro(M, v, item(2)), 2u);
    EXPECT_EQ(engine_vetorPersistente_adicionarPonteiro(M, v, nullptr), 0u);
    // Removing a position empties it but keeps the size at 2, unlike the pointer vector. A second
    // removal is refused, and the next add refills position 1.
    EXPECT_EQ(engine_vetorPersistente_removerPosicao(M, v, 1), nullptr);
    EXPECT_EQ(engine_vetorPersistente_pegarPonteiro(M, v, 1), nullptr);
    EXPECT_EQ(engine_vetorPersistente_pegarTamanho(M, v), 2u);
    EXPECT_STREQ(engine_vetorPersistente_removerPosicao(M, v, 1), "Posicao invalida");
    EXPECT_EQ(engine_vetorPersistente_adicionarPonteiro(M, v, item(3)), 1u);
    engine_vetorPersistente_removerPosicao(M, v, 1);
    engine_vetorPersistente_removerPosicao(M, v, 2);
    EXPECT_EQ(engine_destruirVetorPersistente(M, v), nullptr);
    EXPECT_STREQ(engine_destruirVetorPersistente(M, v), "Vetor persistente invalido");
}

// Every call with a bad module or vector handle answers with its text (or null/0) and changes nothing.
TEST_F(VetoresDoModulo, BadModuleAndVectorHandlesAreRefused) {
    // p gets an item at position 1 so the refused calls have something they could change. The last
    // check confirms its size is still 1.
    unsigned p = engine_criarVetorPonteiro(M), i = engine_criarVetorInteiro(M),
             s = engine_criarVetorPersistente(M);
    engine_vetorPonteiro_adicionarPonteiro(M, p, item(1));
    // Every vector function is tried with each of these modules. Creation gives 0, text-returning
    // calls give "Modulo invalido", and the others give null or 0.
    const unsigned modulosRuins[] = {0, 3, 5, 999};
    for (unsigned m : modulosRuins) {
        EXPECT_EQ(engine_criarVetorPonteiro(m), 0u) << m;
        EXPECT_EQ(engine_criarVetorInteiro(m), 0u) << m;
        EXPECT_EQ(engine_criarVetorPersistente(m), 0u) << m;
        EXPECT_STREQ(engine_destruirVetorPonteiro(m, p), "Modulo invalido");
        EXPECT_STREQ(engine_vetorPonteiro_adicionarPonteiroEm(m, p, &m, 1), "Modulo invalido");
        EXPECT_STREQ(engine_vetorPonteiro_limparPonteiro(m, p, 1), "Modulo invalido");
        EXPECT_STREQ(engine_vetorPonteiro_removerPonteiro(m, p, 1), "Modulo invalido");
        EXPECT_EQ(engine_vetorPonteiro_pegarPonteiro(m, p, 1), nullptr);
        EXPECT_EQ(engine_vetorPonteiro_pegarTamanho(m, p), 0u);
        EXPECT_EQ(engine_vetorPonteiro_adicionarPonteiro(m, p, &m), 0u);
        EXPECT_EQ(engine_vetorPonteiro_retirarPonteiro(m, p, 1), nullptr);
        EXPECT_STREQ(engine_destruirVetorInteiro(m, i), "Modulo invalido");
        EXPECT_STREQ(engine_vetorInteiro_removerNumero(m, i, 1), "Modulo invalido");
        EXPECT_EQ(engine_vetorInteiro_adicionarNumero(m, i, 1), 0u);
        EXPECT_STREQ(engine_destruirVetorPersistente(m, s), "Modulo invalido");
        EXPECT_STREQ(engine_vetorPersistente_removerPosicao(m, s, 1), "Modulo invalido");
        EXPECT_EQ(engine_vetorPersistente_adicionarPonteiro(m, s, &m), 0u);
    }
    // These handles are expected to name no vector of any kind under M.
    const unsigned vetoresRuins[] = {0, 2, 77};
    for (unsigned v : vetoresRuins) {
        EXPECT_STREQ(engine_vetorPonteiro_adicionarPonteiroEm(M, v, &v, 1), "Vetor de ponteiros invalido");
        EXPECT_STREQ(engine_vetorPonteiro_limparPonteiro(M, v, 1), "Vetor de ponteiros invalido");
        EXPECT_STREQ(engine_vetorPonteiro_removerPonteiro(M, v, 1), "Vetor de ponteiros invalido");
        EXPECT_EQ(engine_vetorPonteiro_pegarTamanho(M, v), 0u);
        EXPECT_STREQ(engine_vetorInteiro_removerNumero(M, v, 1), "Vetor de numeros inteiros invalido");
        EXPECT_EQ(engine_vetorInteiro_pegarTamanho(M, v), 0u);
        EXPECT_STREQ(engine_vetorPersistente_removerPosicao(M, v, 1), "Vetor persistente invalido");
        EXPECT_EQ(engine_vetorPersistente_pegarTamanho(M, v), 0u);
    }
    // Position 0 is refused on a valid handle, and a size of 1 shows that none of the refused
    // calls above changed p.
    EXPECT_STREQ(engine_vetorPonteiro_removerPonteiro(M, p, 0), "Posicao invalida");
    EXPECT_EQ(engine_vetorPonteiro_pegarTamanho(M, p), 1u);
}

} // namespace
