// dad: packs a folder into a resource archive and lists, extracts and verifies archives, through the
// same streams the game reads them with (plain file, AES layer, XZ layer, archive container).
//
//   dad empacotar <pasta> <arquivo.dad>      every regular file of the folder, in name order
//   dad listar <arquivo.dad>                 one line per member: size and name
//   dad extrair <arquivo.dad> <pasta> [membro]
//   dad verificar <arquivo.dad>              every layer's checks, every member read to its end
//   option -chave <texto>                    the key's first 16 bytes; default: the build's key
//
// Packing is reproducible: the same folder gives the same bytes.
#include "arquivo/arquivo.h"
#include "dados/dados.h"
#include "engine/engine.h"
#include "plataforma/plataforma.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

namespace fs = std::filesystem;

static const char* const DAD_USO =
    "uso:\n"
    "  dad empacotar <pasta> <arquivo.dad>      empacota cada arquivo comum da pasta, em ordem de nome\n"
    "  dad listar <arquivo.dad>                 uma linha por membro: tamanho e nome\n"
    "  dad extrair <arquivo.dad> <pasta> [membro]\n"
    "  dad verificar <arquivo.dad>              confere cada camada e le cada membro ate o fim\n"
    "opcao:\n"
    "  -chave <texto>                           os 16 primeiros bytes do texto; padrao: a chave do jogo\n";

static const unsigned DAD_PEDACO = 1 << 20; // bytes per read or write

static unsigned char DAD_chave[16];

static int DAD_falhar(const std::string& mensagem) {
    fprintf(stderr, "dad: %s\n", mensagem.c_str());
    return 1;
}

// ---------------------------------------------------------------------------------------------------
// Packing
// ---------------------------------------------------------------------------------------------------

static bool DAD_copiarArquivo(const fs::path& caminho, _arquivo* membro) {
    FILE* f = fopen(caminho.c_str(), "rb");
    if (!f) return false;
    std::vector<unsigned char> pedaco(DAD_PEDACO);
    size_t n;
    bool certo = true;
    while (certo && (n = fread(pedaco.data(), 1, pedaco.size(), f)) > 0)
        certo = membro->escrever(membro, pedaco.data(), unsigned(n)) == n;
    certo = certo && !ferror(f);
    fclose(f);
    return certo;
}

static int DAD_empacotar(const std::string& pasta, const std::string& destino) {
    std::error_code erro;
    std::vector<std::string> nomes;
    for (const fs::directory_entry& entrada : fs::directory_iterator(pasta, erro))
        if (entrada.is_regular_file()) nomes.push_back(entrada.path().filename().string());
    if (erro) return DAD_falhar("nao foi possivel ler a pasta " + pasta + ": " + erro.message());
    if (nomes.empty()) return DAD_falhar("a pasta " + pasta + " nao tem arquivos");
    std::sort(nomes.begin(), nomes.end());
    for (size_t i = 0; i < nomes.size(); i++) {
        if (nomes[i].size() > 255) return DAD_falhar("nome com mais de 255 bytes: " + nomes[i]);
        // The game finds members ignoring case: of two such names only the later would be reachable.
        for (size_t j = 0; j < i; j++)
            if (strcasecmp(nomes[i].c_str(), nomes[j].c_str()) == 0)
                return DAD_falhar("nomes iguais exceto por maiusculas: " + nomes[j] + " e " + nomes[i]);
    }

    std::string caminho = destino;
    _arquivo* arquivo = plataforma_criarArquivo(caminho.data());
    if (!arquivo) return DAD_falhar("nao foi possivel criar " + destino);
    _arquivo* cifrado = arquivo_criarAES(arquivo, DAD_chave);
    _arquivo* compactado = arquivo_criarXZ(cifrado);
    unsigned arquivos = arquivo_criarArquivos(compactado);
    bool certo = arquivos != 0;
    for (size_t i = 0; certo && i < nomes.size(); i++) {
        _arquivo* membro = arquivo_criarArquivo(arquivos, nomes[i].data());
        certo = membro && DAD_copiarArquivo(fs::path(pasta) / nomes[i], membro);
        if (membro) membro->fechar(membro);
        if (!certo) DAD_falhar("nao foi possivel ler " + (fs::path(pasta) / nomes[i]).string());
    }
    const char* falha = certo ? arquivo_finalizarArquivos(arquivos) : "empacotamento interrompido";
    if (falha) {
        if (certo) compactado->fechar(compactado);
        fs::remove(destino, erro);
        return DAD_falhar(falha);
    }
    return 0;
}

// ---------------------------------------------------------------------------------------------------
// Reading
// ---------------------------------------------------------------------------------------------------

// Opens the whole stack; on failure says which layer refused the file.
static unsigned DAD_abrir(const std::string& origem) {
    std::string caminho = origem;
    _arquivo* arquivo = plataforma_lerArquivo(caminho.data());
    if (!arquivo) {
        DAD_falhar("nao foi possivel abrir " + origem);
        return 0;
    }
    _arquivo* cifrado = arquivo_lerAES(arquivo, DAD_chave);
    if (!cifrado) {
        arquivo->fechar(arquivo);
        DAD_falhar(origem + ": camada AES recusada (chave errada ou arquivo danificado)");
        return 0;
    }
    _arquivo* compactado = arquivo_lerXZ(cifrado);
    if (!compactado) {
        cifrado->fechar(cifrado);
        DAD_falhar(origem + ": tabela de blocos XZ invalida");
        return 0;
    }
    unsigned arquivos = arquivo_lerArquivos(compactado);
    if (!arquivos) {
        compactado->fechar(compactado);
        DAD_falhar(origem + ": diretorio de membros invalido");
    }
    return arquivos;
}

// Reads a stream from its current position to its end; the bytes go to saida when given.
static unsigned DAD_lerAteOFim(_arquivo* fluxo, FILE* saida, bool* escrito) {
    std::vector<unsigned char> pedaco(DAD_PEDACO);
    unsigned total = 0, n;
    *escrito = true;
    while ((n = fluxo->ler(fluxo, pedaco.data(), DAD_PEDACO)) > 0) {
        total += n;
        if (saida && fwrite(pedaco.data(), 1, n, saida) != n) *escrito = false;
    }
    return total;
}

static int DAD_listar(const std::string& origem) {
    unsigned arquivos = DAD_abrir(origem);
    if (!arquivos) return 1;
    unsigned tamanho;
    for (unsigned i = 1; i <= arquivo_pegarQuantidade(arquivos); i++) {
        const char* nome = arquivo_pegarNome(arquivos, i, &tamanho);
        printf("%10u %s\n", tamanho, nome);
    }
    arquivo_fecharArquivos(arquivos);
    return 0;
}

// A member name becomes a file name only when it cannot leave the folder.
static bool DAD_nomeSeguro(const std::string& nome) {
    return !nome.empty() && nome != "." && nome != ".." && nome.find('/') == std::string::npos;
}

static int DAD_extrair(const std::string& origem, const std::string& pasta, const char* apenas) {
    unsigned arquivos = DAD_abrir(origem);
    if (!arquivos) return 1;
    std::error_code erro;
    fs::create_directories(pasta, erro);
    int resultado = 0;
    bool achou = false;
    for (unsigned i = 1; i <= arquivo_pegarQuantidade(arquivos); i++) {
        std::string nome = arquivo_pegarNome(arquivos, i, nullptr);
        if (apenas && strcasecmp(apenas, nome.c_str()) != 0) continue;
        achou = true;
        if (!DAD_nomeSeguro(nome)) {
            resultado = DAD_falhar("nome de membro recusado: \"" + nome + "\"");
            continue;
        }
        _arquivo* membro = arquivo_lerArquivo(arquivos, nome.data());
        std::string caminho = (fs::path(pasta) / nome).string();
        FILE* saida = membro ? fopen(caminho.c_str(), "wb") : nullptr;
        if (!saida) {
            resultado = DAD_falhar("nao foi possivel extrair " + nome);
            if (membro) membro->fechar(membro);
            continue;
        }
        bool escrito;
        unsigned lidos = DAD_lerAteOFim(membro, saida, &escrito);
        escrito = fclose(saida) == 0 && escrito;
        if (lidos != membro->tamanho(membro)) resultado = DAD_falhar(nome + ": membro danificado");
        if (!escrito) resultado = DAD_falhar("nao foi possivel escrever " + caminho);
        membro->fechar(membro);
    }
    if (apenas && !achou) resultado = DAD_falhar(std::string("membro inexistente: ") + apenas);
    arquivo_fecharArquivos(arquivos);
    return resultado;
}

static int DAD_verificar(const std::string& origem) {
    // The layers' own checks run as the stack opens: the AES final block and filler, the XZ size table,
    // the archive directory. Then every block is decoded by reading the whole content once, and every
    // member is read to its end.
    unsigned arquivos = DAD_abrir(origem);
    if (!arquivos) return 1;
    int resultado = 0;
    unsigned total = 0;
    std::string caminho = origem;
    _arquivo* arquivo = plataforma_lerArquivo(caminho.data());
    _arquivo* cifrado = arquivo ? arquivo_lerAES(arquivo, DAD_chave) : nullptr;
    _arquivo* compactado = cifrado ? arquivo_lerXZ(cifrado) : nullptr;
    bool escrito;
    if (!compactado || DAD_lerAteOFim(compactado, nullptr, &escrito) != compactado->tamanho(compactado))
        resultado = DAD_falhar(origem + ": bloco XZ danificado");
    if (compactado) compactado->fechar(compactado);
    for (unsigned i = 1; i <= arquivo_pegarQuantidade(arquivos); i++) {
        std::string nome = arquivo_pegarNome(arquivos, i, nullptr);
        _arquivo* membro = arquivo_lerArquivo(arquivos, nome.data());
        if (!membro) {
            resultado = DAD_falhar(nome + ": nao foi possivel abrir o membro");
            continue;
        }
        unsigned lidos = DAD_lerAteOFim(membro, nullptr, &escrito);
        if (lidos != membro->tamanho(membro)) resultado = DAD_falhar(nome + ": membro danificado");
        total += lidos;
        membro->fechar(membro);
    }
    if (resultado == 0)
        printf("%s: %u membros, %u bytes, tudo certo\n", origem.c_str(), arquivo_pegarQuantidade(arquivos),
               total);
    arquivo_fecharArquivos(arquivos);
    return resultado;
}

int main(int argc, char** argv) {
    memcpy(DAD_chave, plataforma_pegarChave(), 16);
    std::vector<std::string> args;
    for (int i = 1; i < argc; i++) {
        if (strcmp(argv[i], "-chave") == 0) {
            if (i + 1 >= argc || strlen(argv[i + 1]) < 16) {
                fprintf(stderr, "dad: -chave precisa de um texto de pelo menos 16 bytes\n%s", DAD_USO);
                return 2;
            }
            memcpy(DAD_chave, argv[++i], 16);
        } else {
            args.push_back(argv[i]);
        }
    }
    engine_iniciar(true);
    arquivo_iniciar('N');
    // The AES writer's final block draws from the program's generator: a fixed seed keeps packing
    // reproducible.
    dados_gerador_semear(1);

    const std::string comando = args.empty() ? "" : args[0];
    if (comando == "empacotar" && args.size() == 3) return DAD_empacotar(args[1], args[2]);
    if (comando == "listar" && args.size() == 2) return DAD_listar(args[1]);
    if (comando == "extrair" && (args.size() == 3 || args.size() == 4))
        return DAD_extrair(args[1], args[2], args.size() == 4 ? args[3].c_str() : nullptr);
    if (comando == "verificar" && args.size() == 2) return DAD_verificar(args[1]);
    fputs(DAD_USO, stderr);
    return 2;
}
