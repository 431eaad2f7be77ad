// libFuzzer target for the archive reading stack: whatever the bytes, opening and reading every member
// must neither crash, hang, nor allocate absurd memory. The first byte b picks where the bytes enter,
// as b % 4:
//   0: the raw file (AES layer, XZ layer, container);
//   1: the content under the AES layer, enciphered here with the key, so the XZ layer and the
//      container see mutated data instead of failing the key check;
//   2: the container's content directly;
//   3: damage to a sound archive of several blocks in an XZ layer (inputs fit in one block): each
//      4 bytes are an offset (3 bytes, little-endian) and a value xored into the byte there;
// and, as b / 4 % 2, whether reads in order have the XZ layer's worker thread decode ahead (0) or not.
#include "ferramentas/apoio/arquivos.h"
#include "ferramentas/apoio/memoria.h"
#include "motor/arquivo.h"
#include "motor/engine.h"

#include <cstdint>
#include <vector>

static unsigned char FUZZ_chave[17] = "quilo7702vento?k";

static void FUZZ_lerMembros(unsigned arquivos) {
    std::vector<unsigned char> pedaco(70000);
    // The first member is left half read while the archive closes (its worker may be decoding), then
    // read to its end alone.
    _arquivo* primeiro =
        arquivo_pegarQuantidade(arquivos)
            ? arquivo_lerArquivo(arquivos, const_cast<char*>(arquivo_pegarNome(arquivos, 1, nullptr)))
            : nullptr;
    if (primeiro) primeiro->ler(primeiro, pedaco.data(), unsigned(pedaco.size()));
    for (unsigned i = 1; i <= arquivo_pegarQuantidade(arquivos); i++) {
        _arquivo* m =
            arquivo_lerArquivo(arquivos, const_cast<char*>(arquivo_pegarNome(arquivos, i, nullptr)));
        if (!m) continue;
        unsigned tamanho = m->tamanho(m);
        while (m->ler(m, pedaco.data(), unsigned(pedaco.size())) > 0) {
        }
        m->irPara(m, tamanho / 2);
        m->ler(m, pedaco.data(), 100);
        m->fechar(m);
    }
    arquivo_fecharArquivos(arquivos);
    if (primeiro) {
        while (primeiro->ler(primeiro, pedaco.data(), unsigned(pedaco.size())) > 0) {
        }
        primeiro->fechar(primeiro);
    }
}

// Text and noise in turns over three blocks: damage in text breaks its block's decoding.
static std::vector<unsigned char> FUZZ_arquivoDeBlocos() {
    auto dados = std::make_shared<std::vector<unsigned char>>();
    unsigned arquivos = arquivo_criarArquivos(arquivo_criarXZ(memoria_abrir(dados, 'N')));
    const std::vector<unsigned char> membros[] = {texto(150000, 1), aleatorio(100000, 2), texto(120000, 3),
                                                  aleatorio(60000, 4)};
    for (unsigned i = 0; i < 4; i++) {
        std::string nome = "m" + std::to_string(i);
        _arquivo* m = arquivo_criarArquivo(arquivos, nome.data());
        m->escrever(m, const_cast<unsigned char*>(membros[i].data()), unsigned(membros[i].size()));
        m->fechar(m);
    }
    arquivo_finalizarArquivos(arquivos);
    return *dados;
}

static std::vector<unsigned char> FUZZ_danificar(const std::vector<unsigned char>& danos) {
    static const std::vector<unsigned char> inteiro = FUZZ_arquivoDeBlocos();
    std::vector<unsigned char> bytes = inteiro;
    for (size_t i = 0; i + 4 <= danos.size(); i += 4)
        bytes[(danos[i] | danos[i + 1] << 8 | danos[i + 2] << 16) % bytes.size()] ^= danos[i + 3];
    return bytes;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* dados, size_t tamanho) {
    static bool iniciado = [] {
        engine_iniciar(true);
        arquivo_iniciar('N');
        return true;
    }();
    (void)iniciado;
    if (tamanho < 1) return 0;
    std::vector<unsigned char> bytes(dados + 1, dados + tamanho);
    int modo = dados[0] % 4;
    arquivo_definirLeituraAntecipada(dados[0] / 4 % 2 == 0 ? 'S' : 'N');
    if (modo == 3) {
        _arquivo* base = memoria_ler(FUZZ_danificar(bytes));
        _arquivo* xz = arquivo_lerXZ(base);
        unsigned arquivos = xz ? arquivo_lerArquivos(xz) : 0;
        if (arquivos)
            FUZZ_lerMembros(arquivos);
        else if (xz)
            xz->fechar(xz);
        else
            base->fechar(base);
        return 0;
    }
    if (modo == 2) {
        _arquivo* base = memoria_ler(bytes);
        unsigned arquivos = arquivo_lerArquivos(base);
        if (arquivos)
            FUZZ_lerMembros(arquivos);
        else
            base->fechar(base);
        return 0;
    }
    if (modo == 1) {
        auto cifrado = std::make_shared<std::vector<unsigned char>>();
        _arquivo* w = arquivo_criarAES(memoria_abrir(cifrado, 'N'), FUZZ_chave);
        w->escrever(w, bytes.data(), unsigned(bytes.size()));
        w->fechar(w);
        bytes = *cifrado;
    }
    _arquivo* arquivo = memoria_ler(bytes);
    _arquivo* aes = arquivo_lerAES(arquivo, FUZZ_chave);
    if (!aes) {
        arquivo->fechar(arquivo);
        return 0;
    }
    _arquivo* xz = arquivo_lerXZ(aes);
    if (!xz) {
        aes->fechar(aes);
        return 0;
    }
    unsigned arquivos = arquivo_lerArquivos(xz);
    if (arquivos)
        FUZZ_lerMembros(arquivos);
    else
        xz->fechar(xz);
    return 0;
}
