// dad: packs a folder into a resource archive and lists, extracts and verifies archives, through the
// same streams the game reads them with (plain file, AES layer, XZ layer, archive container).
//
//   dad empacotar <pasta> <arquivo.dad>      every regular file of the folder, in name order
//   dad listar <arquivo.dad>                 one line per member: size and name
//   dad extrair <arquivo.dad> <pasta> [membro]
//   dad verificar <arquivo.dad>              every layer's checks, every member read to its end
//   option -chave <texto>                    the key's first 16 bytes; default: the build's key
//   option -sobrescrever                     extrair may replace files that already exist
//
// Built with DAD_SEM_CHAVE_DO_JOGO it is the engine's tool, installed for other projects: it knows no
// game's key, so -chave is required.
//
// Packing is reproducible: the same folder gives the same bytes. Modders run the tool on their own
// files, so it never leaves a file half-written nor reads beyond the folder it is given: the archive and
// every extracted member are written to a temporary file in their own folder and renamed into place only
// once whole, links are never followed, and a file is never packed into itself.
#include "motor/arquivo.h"
#include "motor/dados.h"
#include "motor/engine.h"
#include "motor/plataforma.h"
#ifndef DAD_SEM_CHAVE_DO_JOGO
#include "principal/chave_recursos.h"
#endif

#include <algorithm>
#include <cerrno>
#include <climits>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <map>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace fs = std::filesystem;

#ifdef DAD_SEM_CHAVE_DO_JOGO
#define DAD_CHAVE_PADRAO "obrigatoria"
#else
// The game's key, the default: a build setting.
static const unsigned char DAD_CHAVE_DO_JOGO[16] = {PRINCIPAL_CHAVE_BYTES};
#define DAD_CHAVE_PADRAO "padrao: a chave do jogo"
#endif
static const char* const DAD_USO =
    "uso:\n"
    "  dad empacotar <pasta> <arquivo.dad>      empacota cada arquivo comum da pasta, em ordem de nome\n"
    "                                           (links, subpastas, fifos e dispositivos ficam de fora)\n"
    "  dad listar <arquivo.dad>                 uma linha por membro: tamanho e nome\n"
    "  dad extrair <arquivo.dad> <pasta> [membro]\n"
    "  dad verificar <arquivo.dad>              confere cada camada e le cada membro ate o fim\n"
    "opcoes:\n"
    "  -chave <texto>                           os 16 primeiros bytes do texto; " DAD_CHAVE_PADRAO "\n"
    "  -sobrescrever                            extrair substitui arquivos que ja existem na pasta\n";

static const unsigned DAD_PEDACO = 1 << 20; // bytes per read or write

static unsigned char DAD_chave[16];
static mode_t DAD_mascara; // the process's umask: new files get the permissions fopen would give them

// One line on the standard error stream: a failure, or a note on something left out.
static void DAD_avisar(const std::string& mensagem) {
    fprintf(stderr, "dad: %s\n", mensagem.c_str());
}

static int DAD_falhar(const std::string& mensagem) {
    DAD_avisar(mensagem);
    return 1;
}

static bool DAD_recusar(const std::string& mensagem) {
    DAD_avisar(mensagem);
    return false;
}

// ---------------------------------------------------------------------------------------------------
// Temporary files
// ---------------------------------------------------------------------------------------------------

// The temporary file being written; removed when a signal stops the tool meanwhile.
static char DAD_temporario[PATH_MAX];
static volatile sig_atomic_t DAD_temporarioAtivo = 0;

static void DAD_aoSinal(int sinal) {
    if (DAD_temporarioAtivo) unlink(DAD_temporario);
    signal(sinal, SIG_DFL);
    raise(sinal);
}

static void DAD_protegerTemporarios() {
    for (int sinal : {SIGINT, SIGTERM, SIGHUP, SIGPIPE}) {
        struct sigaction antes;
        if (sigaction(sinal, nullptr, &antes) == 0 && antes.sa_handler == SIG_IGN) continue; // nohup
        signal(sinal, DAD_aoSinal);
    }
    // Past a file size limit a write then fails with its reason instead of killing the tool.
    signal(SIGXFSZ, SIG_IGN);
}

// An empty temporary file in the folder with the given permissions, or -1 with the reason.
static int DAD_criarTemporario(const std::string& pasta, mode_t modo, std::string* motivo) {
    std::string modelo = pasta + "/.dad-XXXXXX";
    if (modelo.size() >= sizeof DAD_temporario) {
        *motivo = strerror(ENAMETOOLONG);
        return -1;
    }
    memcpy(DAD_temporario, modelo.c_str(), modelo.size() + 1);
    int fd = mkstemp(DAD_temporario);
    if (fd < 0) {
        *motivo = strerror(errno);
        return -1;
    }
    DAD_temporarioAtivo = 1;
    if (fchmod(fd, modo) != 0) {
        *motivo = strerror(errno);
        close(fd);
        unlink(DAD_temporario);
        DAD_temporarioAtivo = 0;
        return -1;
    }
    return fd;
}

static void DAD_descartarTemporario(int fd) {
    close(fd);
    unlink(DAD_temporario);
    DAD_temporarioAtivo = 0;
}

// Gives the temporary file its final name: 0 or the errno. Without substituir an existing file is
// never replaced: a hard link fails instead of replacing, even for a file that appeared meanwhile.
static int DAD_renomear(const std::string& destino, bool substituir) {
    if (substituir) return rename(DAD_temporario, destino.c_str()) == 0 ? 0 : errno;
    if (link(DAD_temporario, destino.c_str()) == 0) return unlink(DAD_temporario), 0;
    if (errno == EEXIST) return EEXIST;
    struct stat st; // a folder without hard links (some removable media): look, then rename
    if (lstat(destino.c_str(), &st) == 0) return EEXIST;
    return rename(DAD_temporario, destino.c_str()) == 0 ? 0 : errno;
}

// Puts the finished temporary file on disk under its final name; on failure it is removed.
static bool DAD_publicarTemporario(int fd, const std::string& destino, bool substituir, std::string* motivo) {
    int erro = fsync(fd) == 0 ? 0 : errno;
    if (close(fd) != 0 && !erro) erro = errno;
    if (!erro) erro = DAD_renomear(destino, substituir);
    if (erro) {
        unlink(DAD_temporario);
        *motivo = strerror(erro);
    }
    DAD_temporarioAtivo = 0;
    return !erro;
}

// ---------------------------------------------------------------------------------------------------
// Checked output: a writer stream over a descriptor that keeps the first failure, since the platform's
// plain writer does not look at write results and a full disk must not pass for a finished archive.
// ---------------------------------------------------------------------------------------------------

struct DAD_saida {
    int fd;
    unsigned posicao; // bytes written
    int erro;         // errno of the first failed write; 0 when none
};

static unsigned DAD_escrever(DAD_saida* s, const unsigned char* origem, unsigned quantidade) {
    unsigned feitos = 0;
    while (feitos < quantidade && !s->erro) {
        ssize_t n = write(s->fd, origem + feitos, quantidade - feitos);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0)
            s->erro = n < 0 ? errno : EIO;
        else
            feitos += unsigned(n);
    }
    s->posicao += feitos;
    return feitos;
}

static DAD_saida* DAD_saidaDe(_arquivo* a) {
    return static_cast<DAD_saida*>(a->estado);
}
static unsigned DAD_saida_escrever(_arquivo* a, unsigned char* origem, unsigned quantidade) {
    return DAD_escrever(DAD_saidaDe(a), origem, quantidade);
}
static unsigned DAD_saida_posicao(_arquivo* a) {
    return DAD_saidaDe(a)->posicao;
}
static unsigned DAD_saida_ler(_arquivo*, unsigned char*, unsigned) {
    return 0;
}
static void DAD_saida_irPara(_arquivo*, unsigned) {}
// The descriptor and its record stay with whoever made the stream, who checks them after closing.
static void DAD_saida_fechar(_arquivo* a) {
    free(a);
}
static _arquivo* DAD_saida_criar(_arquivo*) {
    return nullptr;
}

static _arquivo* DAD_criarSaida(DAD_saida* s) {
    _arquivo* a = static_cast<_arquivo*>(calloc(1, sizeof(_arquivo)));
    if (!a) return nullptr;
    a->ler = DAD_saida_ler;
    a->escrever = DAD_saida_escrever;
    a->posicao = DAD_saida_posicao;
    a->irPara = DAD_saida_irPara;
    a->tamanho = DAD_saida_posicao;
    a->fechar = DAD_saida_fechar;
    a->criar = DAD_saida_criar;
    a->estado = s;
    return a;
}

// ---------------------------------------------------------------------------------------------------
// Reading
// ---------------------------------------------------------------------------------------------------

// An archive open for reading: the container, and a second, independent reader of the XZ content that
// serves each entry's bytes by offset (the container finds members ignoring case, so by name it cannot
// tell "a" from "A").
struct DAD_aberto {
    unsigned arquivos;
    _arquivo* conteudo;
};

// One directory entry: its name and where its bytes lie in the content (entries lie back to back, in
// directory order, from offset 0).
struct DAD_entrada {
    std::string nome;
    unsigned inicio, tamanho;
};

// Why the file cannot be opened as an archive, naming the layer that refused it; "" when it opened.
static std::string DAD_abrirPilha(const std::string& origem, DAD_aberto* aberto) {
    struct stat st;
    if (stat(origem.c_str(), &st) != 0) return strerror(errno);
    if (S_ISDIR(st.st_mode)) return "e uma pasta, nao um arquivo";
    if (!S_ISREG(st.st_mode)) return "nao e um arquivo comum";
    if (st.st_size < 16 || st.st_size % 16 != 0 || st.st_size > 0xFFFFFFFF)
        return "nao e um arquivo .dad (tamanho impossivel)";
    std::string caminho = origem;
    _arquivo* arquivo = plataforma_lerArquivo(caminho.data());
    if (!arquivo) return strerror(errno);
    _arquivo* cifrado = arquivo_lerAES(arquivo, DAD_chave);
    if (!cifrado) {
        arquivo->fechar(arquivo);
        return "camada AES recusada (chave errada ou arquivo danificado)";
    }
    _arquivo* compactado = arquivo_lerXZ(cifrado);
    if (!compactado) {
        cifrado->fechar(cifrado);
        return "tabela de blocos XZ invalida";
    }
    _arquivo* conteudo = compactado->criar(compactado);
    unsigned arquivos = conteudo ? arquivo_lerArquivos(compactado) : 0;
    if (!arquivos) {
        compactado->fechar(compactado);
        if (conteudo) conteudo->fechar(conteudo);
        return "diretorio de membros invalido";
    }
    *aberto = {arquivos, conteudo};
    return "";
}

static bool DAD_abrir(const std::string& origem, DAD_aberto* aberto) {
    std::string motivo = DAD_abrirPilha(origem, aberto);
    if (!motivo.empty()) DAD_avisar(origem + ": " + motivo);
    return motivo.empty();
}

static void DAD_fechar(DAD_aberto* aberto) {
    arquivo_fecharArquivos(aberto->arquivos);
    aberto->conteudo->fechar(aberto->conteudo);
}

static bool DAD_ehArquivoDad(const std::string& caminho) {
    DAD_aberto aberto;
    if (!DAD_abrirPilha(caminho, &aberto).empty()) return false;
    DAD_fechar(&aberto);
    return true;
}

static std::vector<DAD_entrada> DAD_entradas(unsigned arquivos) {
    std::vector<DAD_entrada> entradas;
    unsigned inicio = 0, tamanho;
    for (unsigned i = 1; i <= arquivo_pegarQuantidade(arquivos); i++) {
        const char* nome = arquivo_pegarNome(arquivos, i, &tamanho);
        entradas.push_back({nome, inicio, tamanho});
        inicio += tamanho;
    }
    return entradas;
}

// Reads an entry's bytes, to saida when given; false when the content ends early (a damaged block) or
// the output refuses them.
static bool DAD_lerEntrada(_arquivo* conteudo, const DAD_entrada& entrada, DAD_saida* saida) {
    if (entrada.tamanho == 0) return true;
    conteudo->irPara(conteudo, entrada.inicio);
    if (conteudo->posicao(conteudo) != entrada.inicio) return false;
    std::vector<unsigned char> pedaco(std::min(DAD_PEDACO, entrada.tamanho));
    for (unsigned falta = entrada.tamanho; falta > 0;) {
        unsigned n = conteudo->ler(conteudo, pedaco.data(), std::min(falta, DAD_PEDACO));
        if (n == 0) return false;
        if (saida && DAD_escrever(saida, pedaco.data(), n) != n) return false;
        falta -= n;
    }
    return true;
}

static std::string DAD_minusculo(const std::string& nome) {
    char* minusculo = dados_texto_paraMinusculo(nome.c_str());
    std::string texto = minusculo ? minusculo : nome;
    free(minusculo);
    return texto;
}

// Reports entries the game cannot tell apart (it finds members ignoring case and reads the last of
// them), one line per group; true when there is any.
static bool DAD_relatarConflitos(const std::string& origem, const std::vector<DAD_entrada>& entradas) {
    std::map<std::string, std::vector<size_t>> grupos;
    for (size_t i = 0; i < entradas.size(); i++)
        grupos[DAD_minusculo(entradas[i].nome)].push_back(i);
    bool algum = false;
    for (const auto& [chave, indices] : grupos) {
        if (indices.size() < 2) continue;
        std::string nomes;
        for (size_t i : indices)
            nomes += (nomes.empty() ? "\"" : ", \"") + entradas[i].nome + "\"";
        DAD_avisar(origem + ": membros que o jogo nao distingue (maiusculas e minusculas): " + nomes +
                   "; o jogo le so \"" + entradas[indices.back()].nome + "\"");
        algum = true;
    }
    return algum;
}

static int DAD_listar(const std::string& origem) {
    DAD_aberto aberto;
    if (!DAD_abrir(origem, &aberto)) return 1;
    std::vector<DAD_entrada> entradas = DAD_entradas(aberto.arquivos);
    for (const DAD_entrada& e : entradas)
        printf("%10u %s\n", e.tamanho, e.nome.c_str());
    fflush(stdout); // the list first, then any warning about it
    DAD_relatarConflitos(origem, entradas);
    DAD_fechar(&aberto);
    return 0;
}

static int DAD_verificar(const std::string& origem) {
    // The layers' own checks run as the stack opens: the AES final block and filler, the XZ size table,
    // the archive directory. Then every entry is read to its end, which decodes every block it lies in.
    DAD_aberto aberto;
    if (!DAD_abrir(origem, &aberto)) return 1;
    std::vector<DAD_entrada> entradas = DAD_entradas(aberto.arquivos);
    int resultado = 0;
    unsigned total = 0;
    for (const DAD_entrada& e : entradas) {
        if (!DAD_lerEntrada(aberto.conteudo, e, nullptr))
            resultado = DAD_falhar(origem + ": " + e.nome + ": membro danificado");
        total += e.tamanho;
    }
    if (DAD_relatarConflitos(origem, entradas)) resultado = 1;
    if (resultado == 0)
        printf("%s: %zu membros, %u bytes, tudo certo\n", origem.c_str(), entradas.size(), total);
    DAD_fechar(&aberto);
    return resultado;
}

// ---------------------------------------------------------------------------------------------------
// Extracting
// ---------------------------------------------------------------------------------------------------

// A member name becomes a file name only when it cannot leave the folder.
static bool DAD_nomeSeguro(const std::string& nome) {
    return !nome.empty() && nome != "." && nome != ".." && nome.find('/') == std::string::npos;
}

// The entries to extract, in directory order. A name asked for picks the entry of exactly that name,
// else the one the game would read (the last matching ignoring case). Of entries with the very same
// name only the last is taken, as the game reads it.
static std::vector<size_t> DAD_escolher(const std::vector<DAD_entrada>& entradas, const char* apenas) {
    std::vector<size_t> escolhidas;
    if (apenas) {
        const std::string procurado = DAD_minusculo(apenas);
        long exata = -1, parecida = -1;
        for (size_t i = 0; i < entradas.size(); i++) {
            if (entradas[i].nome == apenas) exata = long(i);
            if (DAD_minusculo(entradas[i].nome) == procurado) parecida = long(i);
        }
        if (exata >= 0 || parecida >= 0) escolhidas.push_back(size_t(exata >= 0 ? exata : parecida));
        return escolhidas;
    }
    std::map<std::string, size_t> ultima;
    for (size_t i = 0; i < entradas.size(); i++)
        ultima[entradas[i].nome] = i;
    for (size_t i = 0; i < entradas.size(); i++) {
        if (ultima[entradas[i].nome] == i)
            escolhidas.push_back(i);
        else
            DAD_avisar("\"" + entradas[i].nome + "\" se repete no arquivo: fica o ultimo");
    }
    return escolhidas;
}

// Whether the member may be written into the folder: a safe name, and no file there unless replacing.
static bool DAD_podeGravar(const std::string& nome, const std::string& pasta, bool substituir) {
    if (!DAD_nomeSeguro(nome)) return DAD_recusar("nome de membro recusado: \"" + nome + "\"");
    std::string destino = (fs::path(pasta) / nome).string();
    struct stat st;
    if (!substituir && lstat(destino.c_str(), &st) == 0)
        return DAD_recusar(destino + " ja existe; nada foi substituido (use -sobrescrever)");
    return true;
}

static bool DAD_criarPasta(const std::string& pasta) {
    std::error_code erro;
    fs::create_directories(pasta, erro);
    if (erro) DAD_avisar("nao foi possivel criar a pasta " + pasta + ": " + erro.message());
    return !erro;
}

// Writes one entry to pasta/nome through a temporary file that takes the name only once the entry was
// read whole and is on disk.
static bool DAD_gravarEntrada(_arquivo* conteudo, const DAD_entrada& entrada, const std::string& pasta,
                              bool substituir) {
    std::string destino = (fs::path(pasta) / entrada.nome).string();
    std::string motivo;
    int fd = DAD_criarTemporario(pasta, 0666 & ~DAD_mascara, &motivo);
    if (fd < 0) return DAD_recusar("nao foi possivel escrever " + destino + ": " + motivo);
    DAD_saida saida = {fd, 0, 0};
    if (!DAD_lerEntrada(conteudo, entrada, &saida)) {
        DAD_descartarTemporario(fd);
        if (saida.erro)
            return DAD_recusar("nao foi possivel escrever " + destino + ": " + strerror(saida.erro));
        return DAD_recusar(entrada.nome + ": membro danificado; nada foi escrito");
    }
    if (!DAD_publicarTemporario(fd, destino, substituir, &motivo))
        return DAD_recusar("nao foi possivel escrever " + destino + ": " + motivo);
    return true;
}

static int DAD_extrair(const std::string& origem, const std::string& pasta, const char* apenas,
                       bool substituir) {
    DAD_aberto aberto;
    if (!DAD_abrir(origem, &aberto)) return 1;
    std::vector<DAD_entrada> entradas = DAD_entradas(aberto.arquivos);
    std::vector<size_t> escolhidas = DAD_escolher(entradas, apenas);
    int resultado = 0;
    if (apenas && escolhidas.empty()) resultado = DAD_falhar(std::string("membro inexistente: ") + apenas);
    bool pastaPronta = false; // the folder is made only when something is about to be written into it
    for (size_t i : escolhidas) {
        if (!DAD_podeGravar(entradas[i].nome, pasta, substituir)) {
            resultado = 1;
            continue;
        }
        if (!pastaPronta && !(pastaPronta = DAD_criarPasta(pasta))) {
            resultado = 1;
            break;
        }
        if (!DAD_gravarEntrada(aberto.conteudo, entradas[i], pasta, substituir)) resultado = 1;
    }
    DAD_fechar(&aberto);
    return resultado;
}

// ---------------------------------------------------------------------------------------------------
// Packing
// ---------------------------------------------------------------------------------------------------

// A regular file of the folder, with its identity as listed.
struct DAD_membro {
    std::string nome;
    dev_t dispositivo;
    ino_t inode;
};

// Where the archive goes: its resolved path (through links and "..", so it compares with the folder's
// files), the folder it lands in, and whether a file is there already (its identity and permissions).
struct DAD_destino {
    std::string caminho, pasta, nome;
    bool existe;
    struct stat st;
};

static bool DAD_resolverCaminho(const std::string& caminho, std::string* resolvido) {
    char* real = realpath(caminho.c_str(), nullptr);
    if (!real) return false;
    *resolvido = real;
    free(real);
    return true;
}

static bool DAD_resolverDestino(const std::string& destino, DAD_destino* d) {
    const std::string falha = "nao foi possivel criar " + destino + ": ";
    d->existe = stat(destino.c_str(), &d->st) == 0;
    int erro = errno;
    if (d->existe) {
        if (S_ISDIR(d->st.st_mode)) return DAD_recusar(destino + " e uma pasta");
        if (!S_ISREG(d->st.st_mode)) return DAD_recusar(destino + " nao e um arquivo comum");
        if (!DAD_resolverCaminho(destino, &d->caminho)) return DAD_recusar(falha + strerror(errno));
    } else {
        struct stat link;
        if (erro != ENOENT) return DAD_recusar(falha + strerror(erro));
        if (lstat(destino.c_str(), &link) == 0)
            return DAD_recusar(destino + " e um link para um arquivo que nao existe");
        fs::path p(destino);
        std::string nome = p.filename().string(), pai = p.parent_path().string();
        if (nome.empty() || nome == "." || nome == "..")
            return DAD_recusar(falha + "nome de arquivo invalido");
        if (!DAD_resolverCaminho(pai.empty() ? "." : pai, &pai)) return DAD_recusar(falha + strerror(errno));
        d->caminho = (fs::path(pai) / nome).string();
    }
    d->pasta = fs::path(d->caminho).parent_path().string();
    d->nome = fs::path(d->caminho).filename().string();
    return true;
}

static const char* DAD_tipo(mode_t modo) {
    if (S_ISLNK(modo)) return "link simbolico";
    if (S_ISDIR(modo)) return "subpasta";
    if (S_ISFIFO(modo)) return "fifo";
    if (S_ISCHR(modo) || S_ISBLK(modo)) return "dispositivo";
    if (S_ISSOCK(modo)) return "socket";
    return "arquivo especial";
}

// The folder's regular files in name order. Links are not followed, since one could point anywhere on
// the system; everything that is not a regular file is left out with one line on the error stream.
static bool DAD_listarPasta(const std::string& pasta, std::vector<DAD_membro>* membros) {
    std::error_code erro;
    std::vector<std::string> nomes;
    for (fs::directory_iterator i(pasta, erro), fim; !erro && i != fim; i.increment(erro))
        nomes.push_back(i->path().filename().string());
    if (erro) return DAD_recusar("nao foi possivel ler a pasta " + pasta + ": " + erro.message());
    std::sort(nomes.begin(), nomes.end());
    for (const std::string& nome : nomes) {
        std::string caminho = (fs::path(pasta) / nome).string();
        struct stat st;
        if (lstat(caminho.c_str(), &st) != 0)
            return DAD_recusar("nao foi possivel ler " + caminho + ": " + strerror(errno));
        if (S_ISREG(st.st_mode))
            membros->push_back({nome, st.st_dev, st.st_ino});
        else
            DAD_avisar(caminho + ": " + DAD_tipo(st.st_mode) + ", deixado de fora");
    }
    return true;
}

static bool DAD_ehDestino(const DAD_destino& d, const std::string& pastaResolvida, const DAD_membro& m) {
    if (d.existe) return m.dispositivo == d.st.st_dev && m.inode == d.st.st_ino;
    return pastaResolvida == d.pasta && m.nome == d.nome;
}

// The archive is never packed into itself. An archive already at the output path inside the folder is
// the previous pack, replaced; any other file there is an input, and replacing it would lose it.
static bool DAD_separarDestino(const std::string& pasta, const DAD_destino& d,
                               std::vector<DAD_membro>* membros) {
    std::string pastaResolvida;
    if (!DAD_resolverCaminho(pasta, &pastaResolvida))
        return DAD_recusar("nao foi possivel ler a pasta " + pasta + ": " + strerror(errno));
    std::vector<DAD_membro> entradas;
    for (const DAD_membro& m : *membros) {
        std::string caminho = (fs::path(pasta) / m.nome).string();
        if (!DAD_ehDestino(d, pastaResolvida, m)) {
            entradas.push_back(m);
        } else if (DAD_ehArquivoDad(caminho)) {
            DAD_avisar(caminho + ": o proprio arquivo de saida, deixado de fora");
        } else {
            return DAD_recusar("a saida " + d.caminho + " e um dos arquivos a empacotar (" + caminho +
                               "); nada foi alterado: escolha outra saida");
        }
    }
    *membros = entradas;
    return true;
}

static bool DAD_conferirNomes(const std::string& pasta, const std::vector<DAD_membro>& membros) {
    if (membros.empty()) return DAD_recusar("a pasta " + pasta + " nao tem arquivos");
    std::map<std::string, std::string> vistos;
    for (const DAD_membro& m : membros) {
        if (m.nome.size() > 255) return DAD_recusar("nome com mais de 255 bytes: " + m.nome);
        // The game finds members ignoring case: of two such names only the later would be reachable.
        auto [anterior, novo] = vistos.emplace(DAD_minusculo(m.nome), m.nome);
        if (!novo)
            return DAD_recusar("nomes iguais exceto por maiusculas: " + anterior->second + " e " + m.nome);
    }
    return true;
}

// Copies one listed file into its member. The file is opened without following links and must still be
// the regular file that was listed, so one swapped for a link or a fifo meanwhile is not read.
static bool DAD_copiarArquivo(const std::string& caminho, const DAD_membro& m, _arquivo* membro) {
    int fd = open(caminho.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) return DAD_recusar("nao foi possivel ler " + caminho + ": " + strerror(errno));
    struct stat st;
    bool certo =
        fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && st.st_dev == m.dispositivo && st.st_ino == m.inode;
    if (!certo) DAD_avisar(caminho + " mudou durante o empacotamento");
    std::vector<unsigned char> pedaco(DAD_PEDACO);
    while (certo) {
        ssize_t n = read(fd, pedaco.data(), pedaco.size());
        if (n < 0 && errno == EINTR) continue;
        if (n == 0) break;
        if (n < 0) {
            DAD_avisar("nao foi possivel ler " + caminho + ": " + strerror(errno));
            certo = false;
        } else {
            certo = membro->escrever(membro, pedaco.data(), unsigned(n)) == unsigned(n);
        }
    }
    close(fd);
    return certo;
}

// Writes the archive to a temporary file beside the output and renames it over the output only when
// every file was read and every byte written: a failed pack leaves an old archive as it was.
static bool DAD_escreverArquivo(const std::string& pasta, const std::vector<DAD_membro>& membros,
                                const DAD_destino& d) {
    std::string motivo;
    mode_t modo = d.existe ? d.st.st_mode & 07777 : 0666 & ~DAD_mascara;
    int fd = DAD_criarTemporario(d.pasta, modo, &motivo);
    if (fd < 0) return DAD_recusar("nao foi possivel criar " + d.caminho + ": " + motivo);
    DAD_saida saida = {fd, 0, 0};
    // The AES writer's final block draws from the program's generator: a fixed seed keeps packing
    // reproducible.
    dados_gerador_semear(1);
    unsigned arquivos =
        arquivo_criarArquivos(arquivo_criarXZ(arquivo_criarAES(DAD_criarSaida(&saida), DAD_chave)));
    bool certo = arquivos != 0;
    for (size_t i = 0; certo && i < membros.size(); i++) {
        std::string nome = membros[i].nome;
        _arquivo* membro = arquivo_criarArquivo(arquivos, nome.data());
        certo = membro && DAD_copiarArquivo((fs::path(pasta) / nome).string(), membros[i], membro);
        if (membro) membro->fechar(membro);
        certo = certo && !saida.erro;
    }
    const char* falha = certo ? arquivo_finalizarArquivos(arquivos) : nullptr;
    if (!certo || falha || saida.erro) {
        DAD_descartarTemporario(fd);
        if (saida.erro) falha = strerror(saida.erro);
        if (falha) DAD_avisar("nao foi possivel escrever " + d.caminho + ": " + falha);
        return DAD_recusar(std::string("empacotamento interrompido: ") + d.caminho +
                           (d.existe ? " ficou como estava" : " nao foi criado"));
    }
    if (!DAD_publicarTemporario(fd, d.caminho, true, &motivo))
        return DAD_recusar("nao foi possivel escrever " + d.caminho + ": " + motivo);
    return true;
}

static int DAD_empacotar(const std::string& pasta, const std::string& destino) {
    DAD_destino d;
    std::vector<DAD_membro> membros;
    if (!DAD_resolverDestino(destino, &d) || !DAD_listarPasta(pasta, &membros) ||
        !DAD_separarDestino(pasta, d, &membros) || !DAD_conferirNomes(pasta, membros) ||
        !DAD_escreverArquivo(pasta, membros, d))
        return 1;
    return 0;
}

int main(int argc, char** argv) {
#ifdef DAD_SEM_CHAVE_DO_JOGO
    bool comChave = false;
#else
    memcpy(DAD_chave, DAD_CHAVE_DO_JOGO, 16);
    bool comChave = true;
#endif
    bool substituir = false;
    std::vector<std::string> args;
    for (int i = 1; i < argc; i++) {
        if (strcmp(argv[i], "-chave") == 0) {
            if (i + 1 >= argc || strlen(argv[i + 1]) < 16) {
                fprintf(stderr, "dad: -chave precisa de um texto de pelo menos 16 bytes\n%s", DAD_USO);
                return 2;
            }
            memcpy(DAD_chave, argv[++i], 16);
            comChave = true;
        } else if (strcmp(argv[i], "-sobrescrever") == 0) {
            substituir = true;
        } else {
            args.push_back(argv[i]);
        }
    }
    if (!comChave) {
        fprintf(stderr, "dad: falta -chave <texto>, a chave do arquivo\n%s", DAD_USO);
        return 2;
    }
    DAD_mascara = umask(0);
    umask(DAD_mascara);
    DAD_protegerTemporarios();
    engine_iniciar(true);
    arquivo_iniciar('N');

    const std::string comando = args.empty() ? "" : args[0];
    if (comando == "empacotar" && args.size() == 3) return DAD_empacotar(args[1], args[2]);
    if (comando == "listar" && args.size() == 2) return DAD_listar(args[1]);
    if (comando == "extrair" && (args.size() == 3 || args.size() == 4))
        return DAD_extrair(args[1], args[2], args.size() == 4 ? args[3].c_str() : nullptr, substituir);
    if (comando == "verificar" && args.size() == 2) return DAD_verificar(args[1]);
    fputs(DAD_USO, stderr);
    return 2;
}
