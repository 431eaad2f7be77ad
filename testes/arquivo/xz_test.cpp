#include "ferramentas/apoio/arquivos.h"
#include "ferramentas/apoio/memoria.h"
#include "nome_do_caso.h"

#include <gtest/gtest.h>

#include <lzma.h>

namespace {

// Writes claro in pieces of pedaco bytes (0: at once). The search for exact blocks must stay short
// whatever the data: a few encoder runs per block, plus one per write (which may try all that is
// pending).
std::vector<unsigned char> compactar(const std::vector<unsigned char>& claro, unsigned pedaco = 0) {
    auto dados = std::make_shared<std::vector<unsigned char>>();
    unsigned execucoes = arquivo_pegarBlocosComprimidos(), escritas = 0;
    _arquivo* a = arquivo_criarXZ(memoria_abrir(dados, 'N'));
    if (!pedaco) pedaco = unsigned(claro.size()) + 1;
    for (size_t i = 0; i < claro.size(); i += pedaco, escritas++) {
        unsigned n = unsigned(std::min<size_t>(pedaco, claro.size() - i));
        EXPECT_EQ(a->escrever(a, const_cast<unsigned char*>(claro.data() + i), n), n);
    }
    EXPECT_EQ(a->posicao(a), claro.size());
    unsigned previsto = a->tamanho(a);
    a->fechar(a);
    EXPECT_EQ(previsto, dados->size());
    execucoes = arquivo_pegarBlocosComprimidos() - execucoes;
    EXPECT_LE(execucoes, 5 * (dados->size() + 65539) / 65540 + escritas) << "encoder runs";
    return *dados;
}

std::vector<unsigned char> juntar(std::initializer_list<std::vector<unsigned char>> partes) {
    std::vector<unsigned char> v;
    for (const auto& p : partes)
        v.insert(v.end(), p.begin(), p.end());
    return v;
}

uint32_t u32(const std::vector<unsigned char>& b, size_t p) {
    return b[p] | b[p + 1] << 8 | b[p + 2] << 16 | uint32_t(b[p + 3]) << 24;
}

// Checks the layout: N blocks found from the size alone, full blocks of exactly 65,536 bytes that each
// decode alone with liblzma to the sizes the table gives, and the table's last entry = content size.
void conferirLayout(const std::vector<unsigned char>& bytes, const std::vector<unsigned char>& claro) {
    size_t S = bytes.size(), N = (S + 65539) / 65540;
    ASSERT_GE(N, 1u);
    size_t compactado = S - 4 * N;
    ASSERT_GT(compactado, (N - 1) * 65536);
    ASSERT_LE(compactado, N * 65536);
    uint32_t anterior = 0;
    for (size_t i = 0; i < N; i++) {
        uint32_t fim = u32(bytes, compactado + 4 * i);
        size_t inicio = i * 65536, k = std::min<size_t>(65536, compactado - inicio);
        lzma_filter filtros[LZMA_FILTERS_MAX + 1];
        lzma_block bloco = {};
        bloco.header_size = (bytes[inicio] + 1) * 4;
        bloco.check = LZMA_CHECK_NONE;
        bloco.filters = filtros;
        ASSERT_EQ(lzma_block_header_decode(&bloco, nullptr, bytes.data() + inicio), LZMA_OK);
        std::vector<unsigned char> saida(fim - anterior);
        size_t pe = bloco.header_size, ps = 0;
        ASSERT_EQ(lzma_block_buffer_decode(&bloco, nullptr, bytes.data() + inicio, &pe, k, saida.data(), &ps,
                                           saida.size()),
                  LZMA_OK)
            << "block " << i;
        EXPECT_EQ(pe, k) << "block " << i << " must fill its place exactly";
        EXPECT_TRUE(std::equal(saida.begin(), saida.end(), claro.begin() + anterior));
        for (int f = 0; filtros[f].id != LZMA_VLI_UNKNOWN; f++)
            free(filtros[f].options);
        anterior = fim;
    }
    EXPECT_EQ(anterior, claro.size());
}

TEST(Compactado, WritesExactBlocksAndReadsBackEveryContent) {
    struct Caso {
        const char* nome;
        std::vector<unsigned char> claro;
        unsigned pedaco;
    } casos[] = {
        {"1 byte", aleatorio(1, 1), 0},
        {"15", aleatorio(15, 1), 0},
        {"16", aleatorio(16, 1), 0},
        {"17", aleatorio(17, 1), 0},
        {"65,535 incompressible", aleatorio(65535, 2), 0},
        {"65,536 incompressible", aleatorio(65536, 3), 0},
        {"65,537 incompressible", aleatorio(65537, 4), 0},
        {"300,000 incompressible in odd pieces", aleatorio(300000, 5), 7777},
        {"600,000 of text", texto(600000, 6), 100000},
        {"text then noise", juntar({texto(150000, 7), aleatorio(150000, 8)}), 65536},
        // Output barely grows with input through runs of zeros, and its slope changes at every turn
        // between text and noise: guesses from the latest slope alone would crawl or zigzag.
        {"runs of zeros between noise",
         juntar({aleatorio(65536, 14), std::vector<unsigned char>(1000000), aleatorio(65536, 15),
                 std::vector<unsigned char>(1000000), aleatorio(65536, 16)}),
         0},
        {"text and noise in turns",
         juntar({aleatorio(30000, 17), texto(30000, 18), aleatorio(30000, 19), texto(30000, 20),
                 aleatorio(30000, 21), texto(30000, 22), aleatorio(30000, 23), texto(30000, 24),
                 aleatorio(30000, 25), texto(30000, 26), aleatorio(30000, 27), texto(30000, 28)}),
         0},
        {"1,500,000 of text", texto(1500000, 29), 0},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        std::vector<unsigned char> bytes = compactar(c.claro, c.pedaco);
        conferirLayout(bytes, c.claro);
        _arquivo* a = arquivo_lerXZ(memoria_ler(bytes));
        ASSERT_NE(a, nullptr);
        EXPECT_EQ(a->tamanho(a), c.claro.size());
        EXPECT_EQ(lerTudo(a), c.claro);
        EXPECT_EQ(a->posicao(a), c.claro.size());
        uint32_t s = 5;
        for (int i = 0; i < 40; i++) {
            s = s * 214013u + 2531011u;
            unsigned destino = s % c.claro.size(), n = (s >> 4) % 70000;
            a->irPara(a, destino);
            EXPECT_EQ(a->posicao(a), destino);
            std::vector<unsigned char> lido(n);
            unsigned lidos = a->ler(a, lido.data(), n);
            ASSERT_EQ(lidos, std::min<size_t>(n, c.claro.size() - destino));
            EXPECT_TRUE(std::equal(lido.begin(), lido.begin() + lidos, c.claro.begin() + destino));
        }
        a->fechar(a);
    }
}

TEST(Compactado, SmallContentIsOneFinalBlockAndOneEntry) {
    // Up to 59,589 bytes the writer never tries a full block, even incompressible ones.
    std::vector<unsigned char> claro = aleatorio(59589, 9);
    std::vector<unsigned char> bytes = compactar(claro, 1000);
    ASSERT_LE(bytes.size(), 65540u);
    EXPECT_EQ(u32(bytes, bytes.size() - 4), 59589u);
    conferirLayout(bytes, claro);
}

TEST(Compactado, EndOfContentSeeksAndReads) {
    std::vector<unsigned char> claro = aleatorio(140000, 10);
    _arquivo* a = arquivo_lerXZ(memoria_ler(compactar(claro)));
    unsigned char b[10];
    a->irPara(a, 139999);
    EXPECT_EQ(a->ler(a, b, 10), 1u);
    EXPECT_EQ(b[0], claro[139999]);
    EXPECT_EQ(a->ler(a, b, 10), 0u);
    EXPECT_EQ(a->posicao(a), a->tamanho(a));
    a->irPara(a, 140000); // at the size: ignored
    EXPECT_EQ(a->posicao(a), 140000u);
    a->irPara(a, 10); // back into the first block, then across the boundary in one read
    std::vector<unsigned char> lido(70000);
    EXPECT_EQ(a->ler(a, lido.data(), 70000), 70000u);
    EXPECT_TRUE(std::equal(lido.begin(), lido.end(), claro.begin() + 10));
    a->fechar(a);
}

TEST(Compactado, RefusesMissingOrDecreasingTables) {
    iniciarModulo();
    std::vector<unsigned char> bom = compactar(aleatorio(200000, 11));
    std::vector<unsigned char> decrescente = bom;
    size_t tabela = decrescente.size() - 16;
    decrescente[tabela + 4] = 0, decrescente[tabela + 5] = 0, decrescente[tabela + 6] = 0;
    for (const auto& bytes :
         {std::vector<unsigned char>{}, std::vector<unsigned char>{1, 2, 3}, decrescente}) {
        _arquivo* base = memoria_ler(bytes);
        EXPECT_EQ(arquivo_lerXZ(base), nullptr);
        base->fechar(base);
    }
    EXPECT_EQ(arquivo_lerXZ(nullptr), nullptr);
}

// Damaged blocks are reported and read short; they never crash nor allocate what the table claims.
TEST(Compactado, DamagedBlocksReadShortInsteadOfWrongOrHuge) {
    // Noise fills most of block 0; the text after it compresses, so damage in block 1 breaks its decoding
    // (the format carries no check of the data itself: damaged stored bytes could go unnoticed).
    std::vector<unsigned char> claro = aleatorio(60000, 12), resto = texto(300000, 12);
    claro.insert(claro.end(), resto.begin(), resto.end());
    std::vector<unsigned char> bom = compactar(claro);
    size_t N = (bom.size() + 65539) / 65540, tabela = bom.size() - 4 * N;

    std::vector<unsigned char> corrompido = bom; // compressed data of block 1
    for (size_t i = 65536 + 100; i < 65536 + 140; i++)
        corrompido[i] ^= 0x5a;
    std::vector<unsigned char> gigante = bom; // block 1 claims 3.9 GB
    gigante[tabela + 4 * N - 1] = 0xf0;
    for (size_t i = 1; i < N; i++)
        gigante[tabela + 4 * i + 3] = 0xf0;
    std::vector<unsigned char> cabecalho = bom; // block header of block 1
    cabecalho[65536 + 2] ^= 0xff;

    for (const auto& bytes : {corrompido, gigante, cabecalho}) {
        _arquivo* a = arquivo_lerXZ(memoria_ler(bytes));
        ASSERT_NE(a, nullptr);
        std::vector<unsigned char> lido = lerTudo(a);
        EXPECT_LT(lido.size(), claro.size());
        EXPECT_TRUE(std::equal(lido.begin(), lido.end(), claro.begin()))
            << "only whole good blocks are delivered";
        ASSERT_EQ(N, 2u);
        a->irPara(a, unsigned(claro.size()) - 100); // into the damaged block
        unsigned char b[16];
        EXPECT_EQ(a->ler(a, b, 16), 0u);
        a->irPara(a, 5); // the first block is still fine
        EXPECT_EQ(a->ler(a, b, 16), 16u);
        EXPECT_TRUE(std::equal(b, b + 16, claro.begin() + 5));
        a->fechar(a);
    }
}

// Readers made with criar share decoded blocks, never a damaged one: each reader that reaches it reports
// it in the log and reads nothing from it, however often it comes back; and the second decoding thread,
// which meets the damaged block first when reading in order, changes none of that.
struct Dano {
    const char* nome;
    uint32_t danificado; // the block damaged
    char antecipar;      // read ahead on a second thread
};
const Dano danos[] = {
    {"block 1 damaged, read ahead", 1, 'S'},
    {"block 1 damaged, read in turn", 1, 'N'},
    {"block 2 damaged, read ahead", 2, 'S'},
    {"block 2 damaged, read in turn", 2, 'N'},
};

class BlocoDanificado : public testing::TestWithParam<Dano> {
  protected:
    void SetUp() override {
        // Noise and text in turn: damage in a text's compressed data breaks its block's decoding (stored
        // noise has no check to break). Blocks 1 and 2 each hold text about 12,000 bytes in.
        for (const auto& parte :
             {aleatorio(70000, 13), texto(200000, 13), aleatorio(50000, 14), texto(200000, 14)})
            claro.insert(claro.end(), parte.begin(), parte.end());
        bytes = compactar(claro);
        N = (bytes.size() + 65539) / 65540;
        ASSERT_EQ(N, 3u);
        const uint32_t danificado = GetParam().danificado;
        for (size_t i = danificado * 65536 + 12000; i < danificado * 65536 + 12040; i++)
            bytes[i] ^= 0x5a;
        engine_iniciar(true);
        arquivo_iniciar('S');
        arquivo_definirLeituraAntecipada(GetParam().antecipar);
    }
    void TearDown() override {
        arquivo_definirLeituraAntecipada('S');
        arquivo_iniciar('N');
    }
    std::vector<unsigned char> claro, bytes;
    size_t N = 0;
};

TEST_P(BlocoDanificado, DamagedBlockIsReportedByEveryReaderThatReachesIt) {
    const uint32_t danificado = GetParam().danificado;
    uint32_t inicio = u32(bytes, bytes.size() - 4 * N + 4 * (danificado - 1));
    testing::internal::CaptureStderr();
    _arquivo* a = arquivo_lerXZ(memoria_ler(bytes));
    _arquivo* b = a->criar(a);
    std::vector<unsigned char> lido = lerTudo(b);
    unsigned char x[16];
    a->irPara(a, 5);
    EXPECT_EQ(a->ler(a, x, 16), 16u);
    EXPECT_TRUE(std::equal(x, x + 16, claro.begin() + 5));
    a->irPara(a, inicio + 10);
    EXPECT_EQ(a->ler(a, x, 16), 0u);
    b->irPara(b, inicio + 20);
    EXPECT_EQ(b->ler(b, x, 16), 0u);
    b->fechar(b);
    a->fechar(a);
    std::string log = testing::internal::GetCapturedStderr();

    EXPECT_EQ(lido.size(), inicio) << "every whole block before the damaged one, nothing after";
    EXPECT_TRUE(std::equal(lido.begin(), lido.end(), claro.begin()));
    std::string linha = "ARQUIVO - Erro ao descompactar bloco; Valor: " + std::to_string(danificado) + "\n";
    int relatos = 0, erros = 0;
    for (size_t p = 0; (p = log.find(linha, p)) != std::string::npos; p++)
        relatos++;
    for (size_t p = 0; (p = log.find("Erro", p)) != std::string::npos; p++)
        erros++;
    EXPECT_EQ(relatos, 3) << log;
    EXPECT_EQ(erros, 3) << "no other block is reported: " << log;
}

INSTANTIATE_TEST_SUITE_P(Compactado, BlocoDanificado, testing::ValuesIn(danos), nomeDoCaso<Dano>);

TEST(Compactado, WrongDirectionDoesNothing) {
    auto dados = std::make_shared<std::vector<unsigned char>>();
    _arquivo* w = arquivo_criarXZ(memoria_abrir(dados, 'N'));
    unsigned char b[4] = {1, 2, 3, 4};
    w->escrever(w, b, 4);
    w->irPara(w, 0);
    EXPECT_EQ(w->ler(w, b, 4), 0u);
    EXPECT_EQ(w->posicao(w), 4u);
    w->fechar(w);
    _arquivo* r = arquivo_lerXZ(memoria_ler(*dados));
    EXPECT_EQ(r->escrever(r, b, 4), 0u);
    EXPECT_EQ(lerTudo(r), std::vector<unsigned char>({1, 2, 3, 4}));
    r->fechar(r);
    EXPECT_EQ(arquivo_criarXZ(nullptr), nullptr);
}

} // namespace
