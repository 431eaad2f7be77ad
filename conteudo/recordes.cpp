// Best times to each end of the level, for the assisted mode, kept in the user's data folder as a small
// text file ("recordes.txt"):
//
//   mossrover2-recordes 1
//   fim1 62400
//   fim2 -
//
// The first line names the format and its version; then one line per end, its best time in milliseconds
// of game time or "-" when it was never reached. The records are a nicety: a file that cannot be read or
// written costs one line on the standard error stream, never the game.
#include "conteudo/conteudo_interno.h"

#include "motor/plataforma.h"

#include <cstdio>
#include <sstream>
#include <vector>

namespace {

const char CONTEUDO_RECORDES_PASTA[] = "mossrover2";
const char CONTEUDO_RECORDES_ARQUIVO[] = "recordes.txt";
const char CONTEUDO_RECORDES_CABECALHO[] = "mossrover2-recordes";
const unsigned long CONTEUDO_RECORDES_VERSAO = 1;
// Longer than any run could last (over 115 days): a longer number is damage, not a time.
const size_t CONTEUDO_RECORDES_ALGARISMOS = 10;

// The copy read from the file, kept for the process: a level built again reads no file, and a record
// that could not be written still counts until the game closes. Read again if the folder changes.
struct _conteudo_cache {
    std::string caminho;      // the file the copy came from; empty before the first read
    bool lido = false;        // the copy is of that file
    bool gravavel = true;     // false: the file is of a newer version, which is left as it is
    _conteudo_recordes atual; // best times, ms
} CONTEUDO_CACHE;

void CONTEUDO_avisar(const std::string& linha) {
    fprintf(stderr, "CONTEUDO - %s\n", linha.c_str());
    fflush(stderr);
}

// A positive decimal number of at most CONTEUDO_RECORDES_ALGARISMOS digits.
bool CONTEUDO_lerNumero(const std::string& texto, unsigned long* numero) {
    if (texto.empty() || texto.size() > CONTEUDO_RECORDES_ALGARISMOS) return false;
    unsigned long n = 0;
    for (char c : texto) {
        if (c < '0' || c > '9') return false;
        n = n * 10 + static_cast<unsigned long>(c - '0');
    }
    *numero = n;
    return true;
}

std::string CONTEUDO_nomeFim(unsigned fim) {
    return "fim" + std::to_string(fim);
}

} // namespace

std::string CONTEUDO_recordes_escrever(const _conteudo_recordes& recordes) {
    std::string texto =
        std::string(CONTEUDO_RECORDES_CABECALHO) + " " + std::to_string(CONTEUDO_RECORDES_VERSAO) + "\n";
    for (unsigned fim = 1; fim <= CONTEUDO_QUANTIDADE_FINS; fim++) {
        unsigned long melhor = recordes.melhor[fim - 1];
        texto += CONTEUDO_nomeFim(fim) + " " + (melhor ? std::to_string(melhor) : "-") + "\n";
    }
    return texto;
}

int CONTEUDO_recordes_interpretar(const std::string& texto, _conteudo_recordes* recordes,
                                  std::string* motivo) {
    std::vector<std::string> linhas;
    std::istringstream fluxo(texto);
    for (std::string linha; std::getline(fluxo, linha);) {
        if (!linha.empty() && linha.back() == '\r') linha.pop_back(); // written on Windows
        linhas.push_back(linha);
    }
    std::string nome = std::string(CONTEUDO_RECORDES_CABECALHO) + " ";
    unsigned long versao = 0;
    if (linhas.empty() || linhas[0].compare(0, nome.size(), nome) != 0 ||
        !CONTEUDO_lerNumero(linhas[0].substr(nome.size()), &versao) || versao == 0) {
        *motivo = "linha 1 nao e \"" + nome + std::to_string(CONTEUDO_RECORDES_VERSAO) + "\"";
        return CONTEUDO_RECORDES_DANIFICADOS;
    }
    if (versao > CONTEUDO_RECORDES_VERSAO) {
        *motivo = "versao " + std::to_string(versao) + ", mais nova que a deste jogo (" +
                  std::to_string(CONTEUDO_RECORDES_VERSAO) + ")";
        return CONTEUDO_RECORDES_MAIS_NOVOS;
    }

    _conteudo_recordes lidos;
    bool visto[CONTEUDO_QUANTIDADE_FINS] = {};
    for (size_t i = 1; i < linhas.size(); i++) {
        const std::string& linha = linhas[i];
        std::string onde = "linha " + std::to_string(i + 1);
        size_t espaco = linha.find(' ');
        unsigned fim = 0;
        for (unsigned f = 1; f <= CONTEUDO_QUANTIDADE_FINS; f++)
            if (linha.compare(0, espaco, CONTEUDO_nomeFim(f)) == 0) fim = f;
        if (espaco == std::string::npos || fim == 0) {
            *motivo = onde + " nao nomeia um fim";
            return CONTEUDO_RECORDES_DANIFICADOS;
        }
        if (visto[fim - 1]) {
            *motivo = onde + " repete " + CONTEUDO_nomeFim(fim);
            return CONTEUDO_RECORDES_DANIFICADOS;
        }
        visto[fim - 1] = true;
        std::string valor = linha.substr(espaco + 1);
        unsigned long ms = 0;
        if (valor != "-" && (!CONTEUDO_lerNumero(valor, &ms) || ms == 0)) {
            *motivo = onde + " nao tem um tempo";
            return CONTEUDO_RECORDES_DANIFICADOS;
        }
        lidos.melhor[fim - 1] = ms;
    }
    for (unsigned fim = 1; fim <= CONTEUDO_QUANTIDADE_FINS; fim++)
        if (!visto[fim - 1]) {
            *motivo = "falta " + CONTEUDO_nomeFim(fim);
            return CONTEUDO_RECORDES_DANIFICADOS;
        }
    *recordes = lidos;
    return CONTEUDO_RECORDES_VALIDOS;
}

std::string CONTEUDO_recordes_caminho() {
    std::string pasta = plataforma_pegarPastaDeDados(CONTEUDO_RECORDES_PASTA);
    return pasta.empty() ? pasta : pasta + "/" + CONTEUDO_RECORDES_ARQUIVO;
}

_conteudo_recordes CONTEUDO_recordes_pegar() {
    std::string caminho = CONTEUDO_recordes_caminho();
    if (CONTEUDO_CACHE.lido && CONTEUDO_CACHE.caminho == caminho) return CONTEUDO_CACHE.atual;
    CONTEUDO_CACHE = _conteudo_cache{};
    CONTEUDO_CACHE.caminho = caminho;
    CONTEUDO_CACHE.lido = true;
    if (caminho.empty()) {
        CONTEUDO_CACHE.gravavel = false;
        CONTEUDO_avisar("Sem pasta de dados (HOME e XDG_DATA_HOME sem caminho absoluto): recordes so nesta "
                        "sessao");
        return CONTEUDO_CACHE.atual;
    }
    std::string texto, erro;
    switch (plataforma_lerArquivoDoUsuario(caminho, &texto, &erro)) {
    case PLATAFORMA_ARQUIVO_AUSENTE:
        // The first run, or a file someone removed: either way the player learns where records go.
        CONTEUDO_avisar("Recordes ausentes em " + caminho + ": recordes comecam agora");
        break;
    case PLATAFORMA_ARQUIVO_ILEGIVEL:
        CONTEUDO_avisar("Recordes ilegiveis (" + erro + "): recordes recomecam");
        break;
    default:
        switch (CONTEUDO_recordes_interpretar(texto, &CONTEUDO_CACHE.atual, &erro)) {
        case CONTEUDO_RECORDES_DANIFICADOS:
            CONTEUDO_avisar("Recordes danificados em " + caminho + " (" + erro + "): recordes recomecam");
            break;
        case CONTEUDO_RECORDES_MAIS_NOVOS:
            CONTEUDO_CACHE.gravavel = false;
            CONTEUDO_avisar("Recordes em " + caminho + " de outra versao (" + erro +
                            "): mantidos como estao, recordes so nesta sessao");
            break;
        }
    }
    return CONTEUDO_CACHE.atual;
}

unsigned long CONTEUDO_recordes_registrar(unsigned fim, unsigned long ms) {
    if (fim < 1 || fim > CONTEUDO_QUANTIDADE_FINS || ms == 0) return 0;
    _conteudo_recordes recordes = CONTEUDO_recordes_pegar();
    unsigned long& melhor = recordes.melhor[fim - 1];
    if (melhor && melhor <= ms) return melhor;
    melhor = ms;
    CONTEUDO_CACHE.atual = recordes;
    std::string erro;
    if (CONTEUDO_CACHE.gravavel && !plataforma_gravarArquivoDoUsuario(
                                       CONTEUDO_CACHE.caminho, CONTEUDO_recordes_escrever(recordes), &erro))
        CONTEUDO_avisar("Recorde nao gravado (" + erro + ")");
    return ms;
}

std::string CONTEUDO_formatarTempo(unsigned long ms) {
    char texto[48];
    snprintf(texto, sizeof texto, "%lu:%02lu.%lu", ms / 60000, ms / 1000 % 60, ms / 100 % 10);
    return texto;
}
