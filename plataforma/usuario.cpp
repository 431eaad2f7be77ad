// The user's own files: the per-user data folder (XDG base directories) and whole-file reads and
// replacements there. A replacement goes through a temporary file in the same folder, flushed to the
// disk and renamed over the old one, so that a crash or a full disk leaves the old file or the new one,
// never half of either.
#include "motor/plataforma.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <sys/stat.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

// An environment variable that is set, not empty and an absolute path; null otherwise.
const char* PLATAFORMA_caminhoAbsoluto(const char* variavel) {
    const char* valor = getenv(variavel);
    return valor && valor[0] == '/' ? valor : nullptr;
}

std::string PLATAFORMA_motivo(const char* acao, const std::string& caminho, int erro) {
    return std::string(acao) + " " + caminho + ": " + strerror(erro);
}

// Writes the whole text, retrying short writes and interruptions.
bool PLATAFORMA_escreverTudo(int descritor, const std::string& texto) {
    for (size_t feito = 0; feito < texto.size();) {
        ssize_t escrito = write(descritor, texto.data() + feito, texto.size() - feito);
        if (escrito < 0 && errno == EINTR) continue;
        if (escrito <= 0) return false;
        feito += static_cast<size_t>(escrito);
    }
    return true;
}

} // namespace

std::string plataforma_pegarPastaDeDados(const char* aplicacao) {
    if (const char* xdg = PLATAFORMA_caminhoAbsoluto("XDG_DATA_HOME"))
        return (fs::path(xdg) / aplicacao).string();
    if (const char* casa = PLATAFORMA_caminhoAbsoluto("HOME"))
        return (fs::path(casa) / ".local" / "share" / aplicacao).string();
    return "";
}

int plataforma_lerArquivoDoUsuario(const std::string& caminho, std::string* texto, std::string* erro) {
    int descritor = open(caminho.c_str(), O_RDONLY | O_CLOEXEC);
    if (descritor < 0) {
        // A folder on the way that is a file holds no such file either; writing will say what is wrong.
        if (errno == ENOENT || errno == ENOTDIR) return PLATAFORMA_ARQUIVO_AUSENTE;
        *erro = PLATAFORMA_motivo("nao e possivel ler", caminho, errno);
        return PLATAFORMA_ARQUIVO_ILEGIVEL;
    }
    std::string lido;
    char bloco[4096];
    for (;;) {
        ssize_t n = read(descritor, bloco, sizeof bloco);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) {
            int motivo = errno; // a folder reads as EISDIR here
            close(descritor);
            *erro = PLATAFORMA_motivo("nao e possivel ler", caminho, motivo);
            return PLATAFORMA_ARQUIVO_ILEGIVEL;
        }
        if (n == 0) break;
        lido.append(bloco, static_cast<size_t>(n));
    }
    close(descritor);
    *texto = std::move(lido);
    return PLATAFORMA_ARQUIVO_LIDO;
}

bool plataforma_gravarArquivoDoUsuario(const std::string& caminho, const std::string& texto,
                                       std::string* erro) {
    fs::path destino(caminho);
    fs::path pasta = destino.parent_path();
    std::error_code falha;
    fs::create_directories(pasta, falha);
    if (falha) {
        *erro = "nao e possivel criar a pasta " + pasta.string() + ": " + falha.message();
        return false;
    }
    std::string temporario = (pasta / ("." + destino.filename().string() + ".XXXXXX")).string();
    int descritor = mkstemp(&temporario[0]);
    if (descritor < 0) {
        *erro = PLATAFORMA_motivo("nao e possivel escrever na pasta", pasta.string(), errno);
        return false;
    }
    // mkstemp makes it readable by the user alone; the file it replaces was as readable as others'.
    fchmod(descritor, 0644);
    bool escrito = PLATAFORMA_escreverTudo(descritor, texto);
    int motivo = errno;
    if (escrito && fsync(descritor) != 0) escrito = false, motivo = errno;
    if (close(descritor) != 0 && escrito) escrito = false, motivo = errno;
    if (!escrito || rename(temporario.c_str(), caminho.c_str()) != 0) {
        if (escrito) motivo = errno;
        unlink(temporario.c_str());
        *erro = PLATAFORMA_motivo("nao e possivel gravar", caminho, motivo);
        return false;
    }
    // The rename itself reaches the disk with the folder's entry.
    int dir = open(pasta.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dir >= 0) {
        fsync(dir);
        close(dir);
    }
    return true;
}
