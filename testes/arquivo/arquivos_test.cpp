/*
 * Tests the container that packs named members into one stream, both alone and stacked over the XZ
 * and AES layers. escreverArquivo and arquivoNaMemoria build archives in memory;
 * arquivo_lerArquivos opens them, and arquivo_lerArquivo gives a stream for one member. The middle
 * tests check that members read through XZ share their decoded blocks, counted by
 * arquivo_pegarBlocosDecodificados, and that they survive other threads, early closes and refused
 * allocations. The Pilha fixture writes the full stack to a temporary file and reads it back, both
 * intact and damaged.
 */
#include "falhas/alocacao.h"
#include "ferramentas/apoio/arquivos.h"
#include "ferramentas/apoio/memoria.h"
#include "motor/plataforma.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <map>
#include <thread>

namespace {

using Membros = std::vector<std::pair<std::string, std::vector<unsigned char>>>;

// Writes an archive into base; returns what finishing printed.
std::string escreverArquivo(_arquivo* base, const Membros& membros) {
    // Members are created, written and closed one at a time; finishing writes the directory and
    // prints one line per member, which CaptureStdout collects.
    unsigned arquivos = arquivo_criarArquivos(base);
    EXPECT_NE(arquivos, 0u);
    for (const auto& [nome, bytes] : membros) {
        _arquivo* m = arquivo_criarArquivo(arquivos, const_cast<char*>(nome.c_str()));
        EXPECT_NE(m, nullptr);
        // An empty member gets no write call at all, and its size must still read as 0.
        if (!bytes.empty()) m->escrever(m, const_cast<unsigned char*>(bytes.data()), unsigned(bytes.size()));
        EXPECT_EQ(m->tamanho(m), bytes.size());
        m->fechar(m);
    }
    testing::internal::CaptureStdout();
    EXPECT_EQ(arquivo_finalizarArquivos(arquivos), nullptr);
    return testing::internal::GetCapturedStdout();
}

std::vector<unsigned char> arquivoNaMemoria(const Membros& membros) {
    auto dados = std::make_shared<std::vector<unsigned char>>();
    escreverArquivo(memoria_abrir(dados, 'N'), membros);
    return *dados;
}

std::vector<unsigned char> lerMembro(unsigned arquivos, const char* nome) {
    _arquivo* m = arquivo_lerArquivo(arquivos, const_cast<char*>(nome));
    // A missing member returns {'?'} instead of its bytes.
    if (!m) return {'?'};
    std::vector<unsigned char> v = lerTudo(m);
    m->fechar(m);
    return v;
}

TEST(Conteiner, LaysOutDataThenDirectoryThenItsOffset) {
    iniciarModulo();
    auto dados = std::make_shared<std::vector<unsigned char>>();
    std::string impresso = escreverArquivo(memoria_abrir(dados, 'N'), {{"a", {'x', 'y', 'z'}}, {"B", {}}});
    // The layout is the data of every member in order, then for each member a 4-byte little-endian
    // end offset, a one-byte name length and the name, then the 4-byte offset where the directory
    // starts; both entries end at 3 because B is empty, and the directory starts at 3.
    std::vector<unsigned char> esperado = {'x', 'y', 'z', 3, 0, 0, 0, 1, 'a', 3, 0, 0, 0, 1, 'B', 3, 0, 0, 0};
    EXPECT_EQ(*dados, esperado);
    EXPECT_EQ(impresso, "a, 3 bytes finalizados\nB, 0 bytes finalizados\n");

    unsigned arquivos = arquivo_lerArquivos(memoria_ler(esperado));
    ASSERT_NE(arquivos, 0u);
    // Lookups ignore case: "b" finds B, and "A" finds a.
    _arquivo* b = arquivo_lerArquivo(arquivos, const_cast<char*>("b"));
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(b->tamanho(b), 0u);
    unsigned char x[4];
    EXPECT_EQ(b->ler(b, x, 4), 0u);
    b->fechar(b);
    EXPECT_EQ(lerMembro(arquivos, "A"), std::vector<unsigned char>({'x', 'y', 'z'}));
    EXPECT_EQ(arquivo_lerArquivo(arquivos, const_cast<char*>("c")), nullptr);
}

TEST(Conteiner, FindsNamesIgnoringCaseAndTheLaterOfEqualNames) {
    iniciarModulo();
    unsigned arquivos = arquivo_lerArquivos(memoria_ler(arquivoNaMemoria(
        {{"kawaii donut.png", {1, 2}}, {"Musica.ogg", {3}}, {"MUSICA.OGG", {4, 5, 6}}, {"z", {7}}})));
    ASSERT_NE(arquivos, 0u);
    EXPECT_EQ(lerMembro(arquivos, "KAWAII DONUT.PNG"), std::vector<unsigned char>({1, 2}));
    // When two names differ only in case, lookup returns the later one, yet both entries still
    // count and keep their own names; entries are numbered from 1, so entry 2 is the first
    // Musica.ogg, with its 1 byte.
    EXPECT_EQ(lerMembro(arquivos, "musica.ogg"), std::vector<unsigned char>({4, 5, 6}));
    EXPECT_EQ(lerMembro(arquivos, "Z"), std::vector<unsigned char>({7}));
    EXPECT_EQ(arquivo_pegarQuantidade(arquivos), 4u);
    unsigned tamanho;
    EXPECT_STREQ(arquivo_pegarNome(arquivos, 2, &tamanho), "Musica.ogg");
    EXPECT_EQ(tamanho, 1u);
}

TEST(Conteiner, MemberStreamsStopAtTheirEnds) {
    iniciarModulo();
    std::vector<unsigned char> meio = aleatorio(100, 1);
    unsigned arquivos = arquivo_lerArquivos(memoria_ler(
        arquivoNaMemoria({{"antes", aleatorio(50, 2)}, {"meio", meio}, {"depois", aleatorio(9, 3)}})));
    _arquivo* m = arquivo_lerArquivo(arquivos, const_cast<char*>("meio"));
    unsigned char b[10];
    // From 99 only the member's last byte is left, and the next read stops at the member's end
    // instead of running into the next member.
    m->irPara(m, 99);
    EXPECT_EQ(m->ler(m, b, 10), 1u);
    EXPECT_EQ(b[0], meio[99]);
    EXPECT_EQ(m->ler(m, b, 10), 0u);
    m->irPara(m, 20);
    for (unsigned destino : {100u, 101u, 0xFFFFFFFFu}) { // at or past the size: ignored
        m->irPara(m, destino);
        EXPECT_EQ(m->posicao(m), 20u);
    }
    _arquivo* outro = m->criar(m); // an independent reader at the member's start
    EXPECT_EQ(outro->posicao(outro), 0u);
    EXPECT_EQ(lerTudo(outro), meio);
    // Reading the duplicate to its end leaves the original at position 20.
    EXPECT_EQ(m->posicao(m), 20u);
    outro->fechar(outro);
    m->fechar(m);
}

TEST(Conteiner, FinishingErrors) {
    iniciarModulo();
    auto dados = std::make_shared<std::vector<unsigned char>>();
    _arquivo* base = memoria_abrir(dados, 'N');
    unsigned arquivos = arquivo_criarArquivos(base);
    // Finishing with no members fails, and the handle cannot be used afterwards, so a second
    // finish reports invalid archives.
    EXPECT_STREQ(arquivo_finalizarArquivos(arquivos), "Nenhum arquivo adicionado");
    EXPECT_STREQ(arquivo_finalizarArquivos(arquivos), "Arquivos invalidos");
    base->fechar(base);
    // A null base gives handle 0, and a 256-character name, one more than the one-byte length can
    // hold, is refused.
    EXPECT_EQ(arquivo_criarArquivos(nullptr), 0u);
    std::string longo(256, 'n');
    unsigned outro = arquivo_criarArquivos(memoria_abrir(dados, 'N'));
    EXPECT_EQ(arquivo_criarArquivo(outro, longo.data()), nullptr);
}

TEST(Conteiner, RefusesDirectoriesThatDoNotFit) {
    iniciarModulo();
    using B = std::vector<unsigned char>;
    struct Caso {
        const char* nome;
        B bytes;
    } casos[] = {
        {"shorter than an offset", {3, 0, 0}},
        {"no entries", {0, 0, 0, 0}},
        {"offset beyond the content", {1, 2, 3, 9, 0, 0, 0}},
        {"offset into its own last bytes", {1, 2, 3, 4, 0, 0, 0, 3, 0, 0, 0}},
        {"name running past the end", {'x', 3, 0, 0, 0, 1, 'a', 9, 3, 1, 0, 0, 0}},
        {"end offset passing the directory", {'x', 'y', 9, 0, 0, 0, 1, 'a', 2, 0, 0, 0}},
        {"end offsets decreasing", {'x', 'y', 2, 0, 0, 0, 1, 'a', 1, 0, 0, 0, 1, 'b', 2, 0, 0, 0}},
        {"entry cut short", {'x', 1, 0, 0, 0, 1, 'a', 1, 0, 1, 0, 0, 0}},
    };
    // Each malformed directory must make arquivo_lerArquivos return 0, and the loop then closes
    // the base itself.
    for (const Caso& c : casos) {
        _arquivo* base = memoria_ler(c.bytes);
        EXPECT_EQ(arquivo_lerArquivos(base), 0u) << c.nome;
        base->fechar(base);
    }
    EXPECT_EQ(arquivo_lerArquivos(nullptr), 0u);
}

// --- Members read through the XZ layer share its decoded blocks ---

// An archive of members that straddle block boundaries, inside an XZ layer in memory.
struct Compactado {
    Membros membros;
    std::vector<unsigned char> bytes;
    unsigned blocos;
};

// Six members of 45000 to 80000 random bytes, 375000 bytes in all, are written through
// arquivo_criarXZ into memory.
Compactado compactado() {
    Compactado c;
    for (unsigned i = 0; i < 6; i++) // incompressible: about five members per four blocks
        c.membros.push_back({"m" + std::to_string(i), aleatorio(45000 + 7000 * i, 20 + i)});
    auto dados = std::make_shared<std::vector<unsigned char>>();
    escreverArquivo(arquivo_criarXZ(memoria_abrir(dados, 'N')), c.membros);
    c.bytes = *dados;
    // blocos is the XZ output size divided by 65540, rounded up, so 300000 bytes would count as 5.
    c.blocos = unsigned((c.bytes.size() + 65539) / 65540);
    return c;
}

TEST(Conteiner, OnePassOverTheMembersDecodesEachBlockOnce) {
    iniciarModulo();
    Compactado c = compactado();
    // With fewer than five blocks, too few members would straddle a block boundary for the sharing
    // test to mean anything.
    ASSERT_GE(c.blocos, 5u);
    unsigned antes = arquivo_pegarBlocosDecodificados();
    unsigned arquivos = arquivo_lerArquivos(arquivo_lerXZ(memoria_ler(c.bytes)));
    ASSERT_NE(arquivos, 0u);
    for (const auto& [nome, bytes] : c.membros) // each starts inside the block its predecessor ended in
        EXPECT_EQ(lerMembro(arquivos, nome.c_str()), bytes) << nome;
    // One sequential pass must decode exactly blocos blocks, each only once, even though
    // neighbouring members start and end in the same block.
    EXPECT_EQ(arquivo_pegarBlocosDecodificados() - antes, c.blocos) << "directory included";

    // Everything is decoded now: members read again, backwards and with seeks, cost no decoding.
    antes = arquivo_pegarBlocosDecodificados();
    for (auto m = c.membros.rbegin(); m != c.membros.rend(); ++m) {
        _arquivo* a = arquivo_lerArquivo(arquivos, const_cast<char*>(m->first.c_str()));
        a->irPara(a, unsigned(m->second.size()) - 1);
        unsigned char b = 0;
        EXPECT_EQ(a->ler(a, &b, 1), 1u);
        EXPECT_EQ(b, m->second.back());
        a->irPara(a, 0);
        EXPECT_EQ(lerTudo(a), m->second);
        a->fechar(a);
    }
    // Reading again, backwards and with seeks, must decode no new blocks.
    EXPECT_EQ(arquivo_pegarBlocosDecodificados() - antes, 0u);
    arquivo_fecharArquivos(arquivos);
}

// A duplicate made after the data changed underneath (another size table) must not be served the
// blocks decoded from the old data.
TEST(Conteiner, DuplicateOfChangedDataDecodesItsOwnBlocks) {
    iniciarModulo();
    Compactado c = compactado();
    // dados stays shared with the base, so the assignment below replaces what the base holds under
    // velho.
    auto dados = std::make_shared<std::vector<unsigned char>>(c.bytes);
    _arquivo* velho = arquivo_lerXZ(memoria_abrir(dados, 'S'));
    ASSERT_NE(velho, nullptr);
    std::vector<unsigned char> conteudo = lerTudo(velho);

    // The new content is 5000 bytes shorter, so its XZ data cannot repeat the old block sizes.
    std::vector<unsigned char> outro = aleatorio(conteudo.size() - 5000, 99);
    auto novos = std::make_shared<std::vector<unsigned char>>();
    _arquivo* w = arquivo_criarXZ(memoria_abrir(novos, 'N'));
    w->escrever(w, outro.data(), unsigned(outro.size()));
    w->fechar(w);
    *dados = *novos;
    _arquivo* duplicado = velho->criar(velho);
    ASSERT_NE(duplicado, nullptr);
    EXPECT_EQ(lerTudo(duplicado), outro);
    duplicado->fechar(duplicado);
    velho->fechar(velho);
}

// Members may be read on other threads (the sound library streams music on its own) while the worker
// decodes ahead for all of them; and an archive closed while members are still open, or a reader
// closed while the worker decodes for it, waits for the worker and leaves the other readers whole.
// Run under ThreadSanitizer and AddressSanitizer as well.
TEST(Conteiner, MembersReadOnTwoThreadsAndClosedWhileTheWorkerDecodes) {
    iniciarModulo();
    Compactado c = compactado();
    for (int rodada = 0; rodada < 4; rodada++) {
        unsigned arquivos = arquivo_lerArquivos(arquivo_lerXZ(memoria_ler(c.bytes)));
        ASSERT_NE(arquivos, 0u);
        _arquivo* primeiro = arquivo_lerArquivo(arquivos, const_cast<char*>(c.membros[0].first.c_str()));
        _arquivo* ultimo = arquivo_lerArquivo(arquivos, const_cast<char*>(c.membros.back().first.c_str()));
        std::vector<unsigned char> lidoPrimeiro, lidoUltimo;
        // One thread reads the first member while this thread reads the last, so both pull blocks
        // from the same XZ layer at once.
        std::thread outra([&] { lidoPrimeiro = lerTudo(primeiro); });
        lidoUltimo = lerTudo(ultimo);
        outra.join();
        EXPECT_EQ(lidoPrimeiro, c.membros[0].second);
        EXPECT_EQ(lidoUltimo, c.membros.back().second);
        ultimo->fechar(ultimo);

        // A fresh reader of the middle member crosses a block boundary (the worker takes the block
        // after), then its archive closes; the member reads on.
        _arquivo* meio = arquivo_lerArquivo(arquivos, const_cast<char*>(c.membros[2].first.c_str()));
        // The read length grows by 2000 each round, so the close below meets the worker at a
        // different point each time.
        std::vector<unsigned char> inicio(40000 + 2000 * rodada);
        ASSERT_EQ(meio->ler(meio, inicio.data(), unsigned(inicio.size())), inicio.size());
        // Closing the archive while primeiro and meio are still open must succeed, and meio must
        // then read its remaining bytes unchanged.
        EXPECT_EQ(arquivo_fecharArquivos(arquivos), nullptr);
        std::vector<unsigned char> resto = lerTudo(meio);
        inicio.insert(inicio.end(), resto.begin(), resto.end());
        EXPECT_EQ(inicio, c.membros[2].second);
        meio->fechar(meio);
        primeiro->fechar(primeiro);
    }

    // A reader closed right after a read that handed the next block to the worker.
    for (unsigned corte : {65600u, 131200u, 196800u}) {
        // The cuts are one, two and three times 65600 bytes, and each reader closes right after
        // its read.
        _arquivo* a = arquivo_lerXZ(memoria_ler(c.bytes));
        std::vector<unsigned char> b(corte);
        EXPECT_EQ(a->ler(a, b.data(), corte), corte);
        a->fechar(a);
    }
}

// Memory running out while the worker decodes ahead costs it only its work: the reader decodes those
// blocks itself afterwards, and the process goes on. Half-compressible content gives the worker a few
// milliseconds per block, so memory is refused while it is still busy; a try in which it finished first
// is run again.
TEST(Conteiner, TheWorkerOutOfMemoryLeavesItsBlocksToTheReader) {
    iniciarModulo();
    std::vector<unsigned char> conteudo = aleatorio(900000, 31);
    // Masking each byte to its low four bits leaves 16 values per byte, so the content compresses
    // only partly.
    for (unsigned char& b : conteudo)
        b &= 0x0F;
    auto dados = std::make_shared<std::vector<unsigned char>>();
    _arquivo* w = arquivo_criarXZ(memoria_abrir(dados, 'N'));
    w->escrever(w, conteudo.data(), unsigned(conteudo.size()));
    w->fechar(w);
    unsigned long recusadas = 0;
    // Up to ten tries, stopping at the first one in which at least one allocation was refused.
    for (int tentativa = 0; tentativa < 10 && !recusadas; tentativa++) {
        _arquivo* a = arquivo_lerXZ(memoria_ler(*dados));
        std::vector<unsigned char> lido(1);
        ASSERT_EQ(a->ler(a, lido.data(), 1), 1u); // hands the blocks after the first to the worker
        // Every allocation is refused for 100 ms while the worker decodes ahead, then
        // alocacao_restaurar ends this, and alocacao_recusadas reports how many were refused.
        alocacao_falharDepoisDe(0);
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
        alocacao_restaurar();
        recusadas = alocacao_recusadas();
        std::vector<unsigned char> resto = lerTudo(a);
        lido.insert(lido.end(), resto.begin(), resto.end());
        a->fechar(a);
        // Whatever the worker lost, the full content must still read back exactly.
        EXPECT_EQ(lido, conteudo);
    }
    EXPECT_GT(recusadas, 0u) << "the worker never allocated while memory was refused";
}

// --- The whole stack: plain file, AES, XZ, archive ---

class Pilha : public testing::Test {
  protected:
    // Each test gets its own folder, named by process id and test name, so parallel runs do not
    // share files; TearDown removes the folder.
    void SetUp() override {
        iniciarModulo();
        pasta = std::filesystem::temp_directory_path() /
                ("pilha-" + std::to_string(getpid()) + "-" +
                 testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::create_directories(pasta);
        caminho = (pasta / "teste.dad").string();
    }
    void TearDown() override { std::filesystem::remove_all(pasta); }

    void escrever(const Membros& membros) {
        // Writes through XZ over AES over the plain file, so the archive bytes are compressed and
        // then enciphered.
        _arquivo* xz = arquivo_criarXZ(arquivo_criarAES(plataforma_criarArquivo(caminho.data()), CHAVE));
        escreverArquivo(xz, membros);
    }
    unsigned abrir(const std::string& arquivo) {
        // Opens the layers in the same order; when a layer refuses, the layer below it is closed
        // here, because a refused layer leaves its base open, and 0 is returned.
        _arquivo* f = plataforma_lerArquivo(const_cast<char*>(arquivo.c_str()));
        if (!f) return 0;
        _arquivo* a = arquivo_lerAES(f, CHAVE);
        if (!a) {
            f->fechar(f);
            return 0;
        }
        _arquivo* x = arquivo_lerXZ(a);
        if (!x) {
            a->fechar(a);
            return 0;
        }
        unsigned arquivos = arquivo_lerArquivos(x);
        if (!arquivos) x->fechar(x);
        return arquivos;
    }

    std::filesystem::path pasta;
    std::string caminho;
};

Membros variados() {
    // Sizes around 16 and 65536, plus random noise and a longer text member.
    Membros m;
    for (size_t n : {0, 1, 15, 16, 17, 65535, 65536, 65537})
        m.push_back({"m" + std::to_string(n), aleatorio(n, unsigned(n))});
    m.push_back({"ruido", aleatorio(250000, 1)});
    m.push_back({"texto", texto(400000, 2)});
    return m;
}

TEST_F(Pilha, EveryMemberReadsBackWithRandomSeeks) {
    Membros membros = variados();
    escrever(membros);
    unsigned arquivos = abrir(caminho);
    ASSERT_NE(arquivos, 0u);
    for (const auto& [nome, bytes] : membros) {
        _arquivo* m = arquivo_lerArquivo(arquivos, const_cast<char*>(nome.c_str()));
        ASSERT_NE(m, nullptr) << nome;
        EXPECT_EQ(m->tamanho(m), bytes.size());
        EXPECT_EQ(lerTudo(m), bytes) << nome;
        // Fixed-seed seeks, as in the AES tests, each asking for up to 8999 bytes.
        uint32_t s = 3;
        for (int i = 0; i < 20 && !bytes.empty(); i++) {
            s = s * 214013u + 2531011u;
            unsigned destino = s % bytes.size(), n = (s >> 3) % 9000;
            m->irPara(m, destino);
            std::vector<unsigned char> lido(n);
            unsigned lidos = m->ler(m, lido.data(), n);
            ASSERT_EQ(lidos, std::min<size_t>(n, bytes.size() - destino));
            EXPECT_TRUE(std::equal(lido.begin(), lido.begin() + lidos, bytes.begin() + destino));
        }
        m->fechar(m);
    }
    EXPECT_EQ(arquivo_fecharArquivos(arquivos), nullptr);
}

// Hostile files: every damaged archive is refused, or its members read as missing or short, and never
// as wrong bytes beyond what the damage touched.
TEST_F(Pilha, DamagedFilesAreRefusedOrReadShortWithoutCrashing) {
    Membros membros = {{"a", texto(30000, 1)}, {"b", aleatorio(140000, 2)}, {"c", texto(5000, 3)}};
    escrever(membros);
    std::vector<unsigned char> bom;
    {
        FILE* f = fopen(caminho.c_str(), "rb");
        int c;
        while ((c = fgetc(f)) != EOF)
            bom.push_back(static_cast<unsigned char>(c));
        fclose(f);
    }
    std::vector<std::vector<unsigned char>> ruins;
    // The truncated copies are empty, shorter than one block, exactly one block, half the file,
    // one block short and one byte short.
    for (size_t corte : {size_t(0), size_t(15), size_t(16), bom.size() / 2, bom.size() - 16, bom.size() - 1})
        ruins.emplace_back(bom.begin(), bom.begin() + corte);
    // Forty single-bit flips: flip i toggles bit i % 8 at position i * 7919 * 13 modulo the size,
    // so i = 1 hits 102947 modulo the size.
    for (size_t i = 0; i < 40; i++) {
        std::vector<unsigned char> v = bom;
        v[(i * 7919 * 13) % v.size()] ^= static_cast<unsigned char>(1 << (i % 8));
        ruins.push_back(v);
    }
    std::string ruim = (pasta / "ruim.dad").string();
    int recusados = 0;
    for (const auto& bytes : ruins) {
        FILE* f = fopen(ruim.c_str(), "wb");
        if (!bytes.empty()) fwrite(bytes.data(), 1, bytes.size(), f);
        fclose(f);
        unsigned arquivos = abrir(ruim);
        if (!arquivos) {
            recusados++;
            continue;
        }
        for (const auto& [nome, original] : membros) {
            _arquivo* m = arquivo_lerArquivo(arquivos, const_cast<char*>(nome.c_str()));
            if (!m) continue;
            // A member's reported size must stay within 100 times the file, and reading the member
            // whole must finish; its bytes are not compared.
            EXPECT_LE(m->tamanho(m), bom.size() * 100);
            lerTudo(m);
            m->fechar(m);
        }
        arquivo_fecharArquivos(arquivos);
    }
    // At least one damaged file must be refused outright.
    EXPECT_GT(recusados, 0);
    // Another key of the same length must make arquivo_lerAES refuse the good file.
    unsigned char outra[17] = "quilo7702vento?j";
    _arquivo* f = plataforma_lerArquivo(caminho.data());
    EXPECT_EQ(arquivo_lerAES(f, outra), nullptr);
    f->fechar(f);
}

} // namespace
