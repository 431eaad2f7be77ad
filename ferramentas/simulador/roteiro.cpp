// Walkthrough files: read line by line into key presses and releases at game times. The whole file is
// checked before anything runs, so a wrong line never leaves a run half done.
#include "roteiro.h"

#include <cctype>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <sstream>

namespace {

// SFML's names, in the order of sf::Keyboard::Key, so that a key's code is its place in the table.
const char* const SIMULACAO_NOMES_TECLAS[] = {
    "A",         "B",        "C",       "D",         "E",        "F",         "G",        "H",
    "I",         "J",        "K",       "L",         "M",        "N",         "O",        "P",
    "Q",         "R",        "S",       "T",         "U",        "V",         "W",        "X",
    "Y",         "Z",        "Num0",    "Num1",      "Num2",     "Num3",      "Num4",     "Num5",
    "Num6",      "Num7",     "Num8",    "Num9",      "Escape",   "LControl",  "LShift",   "LAlt",
    "LSystem",   "RControl", "RShift",  "RAlt",      "RSystem",  "Menu",      "LBracket", "RBracket",
    "Semicolon", "Comma",    "Period",  "Quote",     "Slash",    "Backslash", "Tilde",    "Equal",
    "Hyphen",    "Space",    "Enter",   "Backspace", "Tab",      "PageUp",    "PageDown", "End",
    "Home",      "Insert",   "Delete",  "Add",       "Subtract", "Multiply",  "Divide",   "Left",
    "Right",     "Up",       "Down",    "Numpad0",   "Numpad1",  "Numpad2",   "Numpad3",  "Numpad4",
    "Numpad5",   "Numpad6",  "Numpad7", "Numpad8",   "Numpad9",  "F1",        "F2",       "F3",
    "F4",        "F5",       "F6",      "F7",        "F8",       "F9",        "F10",      "F11",
    "F12",       "F13",      "F14",     "F15",       "Pause"};
static_assert(sizeof SIMULACAO_NOMES_TECLAS / sizeof *SIMULACAO_NOMES_TECLAS == sf::Keyboard::KeyCount,
              "one name for every SFML key");

// The older names SFML still accepts, for people who learnt those.
const struct {
    const char* nome;
    sf::Keyboard::Key tecla;
} SIMULACAO_APELIDOS_TECLAS[] = {{"Dash", sf::Keyboard::Hyphen},
                                 {"BackSpace", sf::Keyboard::Backspace},
                                 {"BackSlash", sf::Keyboard::Backslash},
                                 {"SemiColon", sf::Keyboard::Semicolon},
                                 {"Return", sf::Keyboard::Enter}};

// The line's words before its comment.
std::vector<std::string> SIMULACAO_palavras(const std::string& linha) {
    std::istringstream entrada(linha.substr(0, linha.find('#')));
    std::vector<std::string> palavras;
    for (std::string palavra; entrada >> palavra;)
        palavras.push_back(palavra);
    return palavras;
}

// Digits only, so that "-5", "+5", "1e3" and "12ms" are refused rather than half read.
bool SIMULACAO_lerTempo(const std::string& palavra, unsigned* tempo) {
    unsigned long lido = 0;
    for (char c : palavra) {
        if (c < '0' || c > '9') return false;
        lido = lido * 10 + static_cast<unsigned long>(c - '0');
        if (lido > SIMULACAO_ROTEIRO_MAXIMO) return false; // also keeps the sum from overflowing
    }
    *tempo = static_cast<unsigned>(lido);
    return !palavra.empty();
}

bool SIMULACAO_igualSemCaixa(const char* a, const std::string& b) {
    if (strlen(a) != b.size()) return false;
    for (size_t i = 0; i < b.size(); i++)
        if (tolower(static_cast<unsigned char>(a[i])) != tolower(static_cast<unsigned char>(b[i])))
            return false;
    return true;
}

// "tecla desconhecida" with the right spelling when only the letter case is wrong.
std::string SIMULACAO_teclaDesconhecida(const std::string& nome) {
    std::string mensagem = "tecla desconhecida \"" + nome + "\"";
    for (const char* certo : SIMULACAO_NOMES_TECLAS)
        if (SIMULACAO_igualSemCaixa(certo, nome)) return mensagem + " (seria " + certo + "?)";
    return mensagem;
}

// What the harness is reading: the steps so far and where the last one came from.
struct _simulacao_leitura {
    _simulacao_roteiro roteiro{};
    unsigned linhaAnterior = 0; // line of the last step or of fim; 0 before the first
    bool temFim = false;
};

// One line's words into a step or the end; the reason when they make neither.
std::string SIMULACAO_lerLinha(const std::vector<std::string>& palavras, _simulacao_leitura* leitura) {
    if (leitura->temFim) return "passo depois de fim (linha " + std::to_string(leitura->linhaAnterior) + ")";
    unsigned tempo = 0;
    if (!SIMULACAO_lerTempo(palavras[0], &tempo))
        return "tempo invalido \"" + palavras[0] + "\": use milissegundos inteiros de 0 a " +
               std::to_string(SIMULACAO_ROTEIRO_MAXIMO);
    unsigned anterior = leitura->roteiro.passos.empty() ? 0 : leitura->roteiro.passos.back().tempo;
    if (tempo < anterior)
        return "fora de ordem: " + std::to_string(tempo) + " vem depois de " + std::to_string(anterior) +
               " (linha " + std::to_string(leitura->linhaAnterior) + ")";
    if (palavras.size() < 2) return "falta a acao depois do tempo: pressionar, soltar ou fim";
    const std::string& acao = palavras[1];
    bool fim = acao == "fim";
    if (!fim && acao != "pressionar" && acao != "soltar")
        return "acao desconhecida \"" + acao + "\": use pressionar, soltar ou fim";
    size_t esperadas = fim ? 2 : 3;
    if (palavras.size() < esperadas) return "falta a tecla depois de " + acao;
    if (palavras.size() > esperadas) return "texto a mais: \"" + palavras[esperadas] + "\"";
    if (fim) {
        leitura->roteiro.fim = tempo;
        leitura->temFim = true;
        return "";
    }
    sf::Keyboard::Key tecla = simulacao_pegarTecla(palavras[2]);
    if (tecla == sf::Keyboard::Unknown) return SIMULACAO_teclaDesconhecida(palavras[2]);
    leitura->roteiro.passos.push_back({tempo, acao == "pressionar", tecla});
    return "";
}

// The whole file as bytes; false with the system's reason.
bool SIMULACAO_lerArquivo(const char* caminho, std::string* texto, std::string* motivo) {
    FILE* arquivo = fopen(caminho, "rb");
    if (!arquivo) {
        *motivo = strerror(errno);
        return false;
    }
    char bloco[4096];
    size_t lidos;
    while ((lidos = fread(bloco, 1, sizeof bloco, arquivo)) > 0)
        texto->append(bloco, lidos);
    bool ok = !ferror(arquivo); // a folder opens, then refuses to be read
    if (!ok) *motivo = strerror(errno);
    fclose(arquivo);
    return ok;
}

} // namespace

sf::Keyboard::Key simulacao_pegarTecla(const std::string& nome) {
    for (int codigo = 0; codigo < sf::Keyboard::KeyCount; codigo++)
        if (nome == SIMULACAO_NOMES_TECLAS[codigo]) return static_cast<sf::Keyboard::Key>(codigo);
    for (const auto& apelido : SIMULACAO_APELIDOS_TECLAS)
        if (nome == apelido.nome) return apelido.tecla;
    return sf::Keyboard::Unknown;
}

const char* simulacao_pegarNomeTecla(sf::Keyboard::Key tecla) {
    if (tecla < 0 || tecla >= sf::Keyboard::KeyCount) return nullptr;
    return SIMULACAO_NOMES_TECLAS[tecla];
}

bool simulacao_interpretarRoteiro(const std::string& texto, const std::string& nome,
                                  _simulacao_roteiro* roteiro, std::string* erro) {
    std::istringstream linhas(texto.compare(0, 3, "\xEF\xBB\xBF") == 0 ? texto.substr(3) : texto);
    _simulacao_leitura leitura;
    unsigned numero = 0;
    for (std::string linha; std::getline(linhas, linha);) {
        numero++;
        std::vector<std::string> palavras = SIMULACAO_palavras(linha);
        if (palavras.empty()) continue;
        std::string motivo = SIMULACAO_lerLinha(palavras, &leitura);
        if (!motivo.empty()) {
            *erro = nome + ":" + std::to_string(numero) + ": " + motivo;
            return false;
        }
        leitura.linhaAnterior = numero;
    }
    if (!leitura.temFim) {
        *erro = nome + ":" + std::to_string(numero ? numero : 1) +
                ": falta a linha fim, com o tempo ate o qual o roteiro corre";
        return false;
    }
    *roteiro = leitura.roteiro;
    return true;
}

bool simulacao_lerRoteiro(const char* caminho, std::vector<_simulacao_acao>* acoes, unsigned* fim,
                          std::string* erro) {
    std::string texto, motivo;
    if (!SIMULACAO_lerArquivo(caminho, &texto, &motivo)) {
        *erro = std::string(caminho) + ": nao e possivel ler o roteiro: " + motivo;
        return false;
    }
    _simulacao_roteiro roteiro;
    if (!simulacao_interpretarRoteiro(texto, caminho, &roteiro, erro)) return false;
    for (const _simulacao_passo& p : roteiro.passos)
        acoes->push_back(p.pressionar ? simulacao_pressionar(p.tempo, p.tecla)
                                      : simulacao_soltar(p.tempo, p.tecla));
    *fim = roteiro.fim;
    return true;
}
