// Archive container: members' data back to back, then a directory of (end offset, name length, name)
// entries, then the directory's offset. An open archive is a module-10 pointer vector: for reading, a
// name index over the member records; for writing, the base as item 1 and the member records after it.
// Each member is served as a stream of its own, with a private chain of bases down to its own file.
#include "arquivo/arquivo_interno.h"

#include "motor/dados.h"
#include "motor/engine.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <string>
#include <vector>

// A game has a few dozen resources; the limit keeps a hostile directory from costing unbounded time
// and memory before it is refused.
static const uint32_t ARQUIVO_MEMBROS_MAXIMO = 65536;

struct _arquivo_membro {
    char nome[256];      // up to 255 name bytes and a terminating zero
    uint32_t inicio;     // content offset of the first byte
    uint32_t fim;        // content offset just past the last byte
    _arquivo* base;      // listed: the archive's stream; opened: the member's private stream
    char modo;           // 'S' member reader, 'N' member writer
    uint8_t tamanhoNome; // name bytes (a name may hold zero bytes; the index sees it up to the first)
};

// Archives open for reading: their base and their records in directory order (for listing and release).
struct _arquivo_aberto {
    _arquivo* base;
    std::vector<_arquivo_membro> membros;
};
static std::map<unsigned, _arquivo_aberto> ARQUIVO_abertos;

static _arquivo_membro* ARQUIVO_membro(_arquivo* a) {
    return static_cast<_arquivo_membro*>(a->estado);
}

// ---------------------------------------------------------------------------------------------------
// Member streams
// ---------------------------------------------------------------------------------------------------

static unsigned int ARQUIVO_ler(_arquivo* a, unsigned char* destino, unsigned int quantidade) {
    _arquivo_membro* m = ARQUIVO_membro(a);
    if (m->modo != 'S') return 0;
    uint32_t p = m->base->posicao(m->base);
    if (p >= m->fim || p < m->inicio) return 0;
    uint32_t n = m->fim - p < quantidade ? m->fim - p : quantidade;
    return m->base->ler(m->base, destino, n);
}

static unsigned int ARQUIVO_escrever(_arquivo* a, unsigned char* origem, unsigned int quantidade) {
    _arquivo_membro* m = ARQUIVO_membro(a);
    if (m->modo != 'N') return 0;
    uint32_t aceitos = m->base->escrever(m->base, origem, quantidade);
    m->fim += aceitos;
    return aceitos;
}

static unsigned int ARQUIVO_posicao(_arquivo* a) {
    _arquivo_membro* m = ARQUIVO_membro(a);
    uint32_t p = m->base->posicao(m->base);
    return p > m->inicio ? p - m->inicio : 0;
}

static void ARQUIVO_irPara(_arquivo* a, unsigned int destino) {
    _arquivo_membro* m = ARQUIVO_membro(a);
    if (destino < m->fim - m->inicio) m->base->irPara(m->base, m->inicio + destino);
}

static unsigned int ARQUIVO_tamanho(_arquivo* a) {
    _arquivo_membro* m = ARQUIVO_membro(a);
    return m->fim - m->inicio;
}

static void ARQUIVO_fechar(_arquivo* a) {
    _arquivo_membro* m = ARQUIVO_membro(a);
    if (m->modo == 'S') {
        m->base->fechar(m->base);
        free(m);
    }
    free(a);
}

static _arquivo* ARQUIVO_abrirMembro(const _arquivo_membro* origem, _arquivo* baseOrigem);

static _arquivo* ARQUIVO_criar(_arquivo* a) {
    _arquivo_membro* m = ARQUIVO_membro(a);
    if (m->modo != 'S') return nullptr;
    return ARQUIVO_abrirMembro(m, m->base);
}

static _arquivo* ARQUIVO_novoMembro(_arquivo_membro* m) {
    _arquivo* a = static_cast<_arquivo*>(calloc(1, sizeof(_arquivo)));
    if (!a) return nullptr;
    a->ler = ARQUIVO_ler;
    a->escrever = ARQUIVO_escrever;
    a->posicao = ARQUIVO_posicao;
    a->irPara = ARQUIVO_irPara;
    a->tamanho = ARQUIVO_tamanho;
    a->fechar = ARQUIVO_fechar;
    a->criar = ARQUIVO_criar;
    a->estado = m;
    return a;
}

// A reader of the member described by origem over a fresh duplicate of baseOrigem.
static _arquivo* ARQUIVO_abrirMembro(const _arquivo_membro* origem, _arquivo* baseOrigem) {
    _arquivo* base = baseOrigem->criar(baseOrigem);
    if (!base) return nullptr;
    base->irPara(base, origem->inicio);
    _arquivo_membro* m = static_cast<_arquivo_membro*>(malloc(sizeof(_arquivo_membro)));
    _arquivo* a = m ? ARQUIVO_novoMembro(m) : nullptr;
    if (!a) {
        free(m);
        base->fechar(base);
        return nullptr;
    }
    *m = *origem;
    m->base = base;
    m->modo = 'S';
    return a;
}

// ---------------------------------------------------------------------------------------------------
// Reading an archive
// ---------------------------------------------------------------------------------------------------

// Reads the directory between D and the last 4 bytes. Entries must stay inside the directory, and end
// offsets must not decrease nor pass D: otherwise a member's size would wrap round or its data
// would overlap the directory, so the archive is refused.
static bool ARQUIVO_lerDiretorio(_arquivo* base, uint32_t D, uint32_t fimDiretorio,
                                 std::vector<_arquivo_membro>* membros) {
    base->irPara(base, D);
    if (base->posicao(base) != D) return false;
    uint32_t anterior = 0;
    uint64_t cursor = D;
    while (cursor < fimDiretorio) {
        unsigned char cabecalho[5];
        if (membros->size() >= ARQUIVO_MEMBROS_MAXIMO) return false;
        if (!ARQUIVO_lerTudo(base, cabecalho, 5)) return false;
        _arquivo_membro m = {};
        m.fim = ARQUIVO_lerU32(cabecalho);
        m.tamanhoNome = cabecalho[4];
        cursor += 5 + uint64_t(m.tamanhoNome);
        if (cursor > fimDiretorio || m.fim < anterior || m.fim > D) return false;
        if (!ARQUIVO_lerTudo(base, reinterpret_cast<unsigned char*>(m.nome), m.tamanhoNome)) return false;
        m.inicio = anterior;
        m.modo = 'S';
        m.base = base;
        anterior = m.fim;
        membros->push_back(m);
    }
    return true;
}

// Files the directory's members under the name index `vetor`. Inserted in name order, equal names in
// directory order: each insertion lands at the end of the sorted index (no quadratic shifting) and the
// later of two equal names replaces the earlier. False when a name found no room; throws std::bad_alloc.
static bool ARQUIVO_indexar(unsigned vetor, _arquivo_aberto* aberto) {
    std::vector<std::pair<std::string, uint32_t>> ordem;
    for (uint32_t i = 0; i < aberto->membros.size(); i++) {
        char* minusculo = dados_texto_paraMinusculo(aberto->membros[i].nome);
        if (!minusculo) return false;
        ordem.emplace_back(minusculo, i);
        free(minusculo);
    }
    std::stable_sort(ordem.begin(), ordem.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });
    for (const auto& [nome, i] : ordem) {
        void* membro = &aberto->membros[i];
        engine_vetorPonteiro_indice_adicionarPonteiro(ENGINE_MODULO_ARQUIVO, vetor, nome.c_str(), membro);
        // The index reports nothing; a name it had no room for is simply not there.
        if (engine_vetorPonteiro_indice_pegarPonteiro(ENGINE_MODULO_ARQUIVO, vetor, nome.c_str()) != membro)
            return false;
    }
    return true;
}

unsigned int arquivo_lerArquivos(_arquivo* base) {
    if (!base) return 0;
    uint32_t T = base->tamanho(base);
    if (T < 4) return 0;
    unsigned char bytes[4];
    base->irPara(base, T - 4);
    if (!ARQUIVO_lerTudo(base, bytes, 4)) return 0;
    uint32_t D = ARQUIVO_lerU32(bytes);
    if (D >= T - 4) return 0;

    unsigned vetor = engine_criarVetorPonteiro(ENGINE_MODULO_ARQUIVO);
    if (!vetor) return 0;
    auto velho = ARQUIVO_abertos.find(vetor); // left behind by a reset of the engine's registries
    if (velho != ARQUIVO_abertos.end()) {
        velho->second.base->fechar(velho->second.base);
        ARQUIVO_abertos.erase(velho);
    }
    // Without memory for the directory or its index the archive is not opened: nothing half-listed.
    bool certo = false;
    try {
        _arquivo_aberto aberto = {base, {}};
        if (ARQUIVO_lerDiretorio(base, D, T - 4, &aberto.membros)) {
            auto entrada = ARQUIVO_abertos.emplace(vetor, std::move(aberto)).first;
            certo = ARQUIVO_indexar(vetor, &entrada->second);
        }
    } catch (const std::bad_alloc&) {
        certo = false;
    }
    if (!certo) {
        ARQUIVO_abertos.erase(vetor); // the base stays the caller's
        engine_destruirVetorPonteiro(ENGINE_MODULO_ARQUIVO, vetor);
        return 0;
    }
    return vetor;
}

_arquivo* arquivo_lerArquivo(unsigned int arquivos, char* nome) {
    if (!nome) return nullptr;
    _arquivo_membro* m = static_cast<_arquivo_membro*>(
        engine_vetorPonteiro_indice_pegarPonteiro(ENGINE_MODULO_ARQUIVO, arquivos, nome));
    if (!m) return nullptr;
    _arquivo* a = ARQUIVO_abrirMembro(m, m->base);
    if (a) {
        _arquivo_membro* aberto = ARQUIVO_membro(a);
        snprintf(aberto->nome, sizeof aberto->nome, "%s", nome);
    }
    return a;
}

unsigned int arquivo_pegarQuantidade(unsigned int arquivos) {
    auto i = ARQUIVO_abertos.find(arquivos);
    return i == ARQUIVO_abertos.end() ? 0 : uint32_t(i->second.membros.size());
}

const char* arquivo_pegarNome(unsigned int arquivos, unsigned int i, unsigned int* tamanho) {
    auto a = ARQUIVO_abertos.find(arquivos);
    if (a == ARQUIVO_abertos.end() || i == 0 || i > a->second.membros.size()) return nullptr;
    const _arquivo_membro& m = a->second.membros[i - 1];
    if (tamanho) *tamanho = m.fim - m.inicio;
    return m.nome;
}

_arquivo* arquivo_lerConteudo(unsigned int arquivos) {
    auto a = ARQUIVO_abertos.find(arquivos);
    if (a == ARQUIVO_abertos.end()) return nullptr;
    _arquivo* conteudo = a->second.base->criar(a->second.base);
    if (conteudo) conteudo->irPara(conteudo, 0);
    return conteudo;
}

const char* arquivo_fecharArquivos(unsigned int arquivos) {
    auto a = ARQUIVO_abertos.find(arquivos);
    if (a == ARQUIVO_abertos.end()) return "Arquivos invalidos";
    for (const _arquivo_membro& m : a->second.membros)
        engine_vetorPonteiro_indice_removerPonteiro(ENGINE_MODULO_ARQUIVO, arquivos, m.nome, 'N');
    a->second.base->fechar(a->second.base);
    ARQUIVO_abertos.erase(a);
    return engine_destruirVetorPonteiro(ENGINE_MODULO_ARQUIVO, arquivos);
}

void ARQUIVO_liberarAbertos() {
    for (auto& [vetor, aberto] : ARQUIVO_abertos)
        aberto.base->fechar(aberto.base);
    ARQUIVO_abertos.clear();
}

// ---------------------------------------------------------------------------------------------------
// Writing an archive
// ---------------------------------------------------------------------------------------------------

unsigned int arquivo_criarArquivos(_arquivo* base) {
    if (!base) return 0;
    unsigned vetor = engine_criarVetorPonteiro(ENGINE_MODULO_ARQUIVO);
    if (!vetor) return 0;
    if (!engine_vetorPonteiro_adicionarPonteiro(ENGINE_MODULO_ARQUIVO, vetor, base)) {
        engine_destruirVetorPonteiro(ENGINE_MODULO_ARQUIVO, vetor);
        return 0;
    }
    return vetor;
}

_arquivo* arquivo_criarArquivo(unsigned int arquivos, char* nome) {
    if (ARQUIVO_abertos.count(arquivos)) return nullptr; // an archive open for reading
    _arquivo* base =
        static_cast<_arquivo*>(engine_vetorPonteiro_pegarPonteiro(ENGINE_MODULO_ARQUIVO, arquivos, 1));
    if (!base || !nome) return nullptr;
    size_t tamanhoNome = strlen(nome);
    if (tamanhoNome > 255) return nullptr;
    _arquivo_membro* m = static_cast<_arquivo_membro*>(calloc(1, sizeof(_arquivo_membro)));
    if (!m) return nullptr;
    memcpy(m->nome, nome, tamanhoNome);
    m->tamanhoNome = uint8_t(tamanhoNome);
    m->inicio = m->fim = base->posicao(base);
    m->base = base;
    m->modo = 'N';
    _arquivo* a = ARQUIVO_novoMembro(m);
    if (!a || !engine_vetorPonteiro_adicionarPonteiro(ENGINE_MODULO_ARQUIVO, arquivos, m)) {
        free(a);
        free(m);
        return nullptr;
    }
    return a;
}

const char* arquivo_finalizarArquivos(unsigned int arquivos) {
    if (ARQUIVO_abertos.count(arquivos)) return "Arquivos invalidos";
    _arquivo* base =
        static_cast<_arquivo*>(engine_vetorPonteiro_retirarPonteiro(ENGINE_MODULO_ARQUIVO, arquivos, 1));
    if (!base) return "Arquivos invalidos";
    unsigned n = engine_vetorPonteiro_pegarTamanho(ENGINE_MODULO_ARQUIVO, arquivos);
    if (n == 0) return "Nenhum arquivo adicionado";
    uint32_t D = base->posicao(base);
    uint32_t anterior = 0;
    // The directory and D go down in one write: each write into an XZ writer may run a block search.
    std::vector<unsigned char> diretorio;
    for (unsigned i = 1; i <= n; i++) {
        _arquivo_membro* m = static_cast<_arquivo_membro*>(
            engine_vetorPonteiro_pegarPonteiro(ENGINE_MODULO_ARQUIVO, arquivos, i));
        unsigned char entrada[5];
        ARQUIVO_escreverU32(entrada, m->fim);
        entrada[4] = m->tamanhoNome;
        diretorio.insert(diretorio.end(), entrada, entrada + 5);
        diretorio.insert(diretorio.end(), m->nome, m->nome + m->tamanhoNome);
        printf("%s, %d bytes finalizados\n", m->nome, int(m->fim - anterior));
        anterior = m->fim;
    }
    unsigned char bytes[4];
    ARQUIVO_escreverU32(bytes, D);
    diretorio.insert(diretorio.end(), bytes, bytes + 4);
    base->escrever(base, diretorio.data(), uint32_t(diretorio.size()));
    base->fechar(base);
    // The records are this module's own; the vector only frees its slot array.
    for (unsigned i = 1; i <= n; i++)
        free(engine_vetorPonteiro_pegarPonteiro(ENGINE_MODULO_ARQUIVO, arquivos, i));
    return engine_destruirVetorPonteiro(ENGINE_MODULO_ARQUIVO, arquivos);
}
