// Recorded sessions: every frame's duration and every event the window delivered in it, written as the
// game runs, and played back frame for frame instead of the clock and the devices. The state's hash,
// written every second of game time and at the end, lets a playback prove it went the same way.
//
// The file is text, a line each:
//
//   mossrover2-sessao 1                  the format and its version
//   semente 1765620000                   the random generator's seed
//   opcoes N S                           assisted mode, sound effects
//   q 16                                 a frame of 16 ms of game time; its events follow
//   e tecla + 71 0000                    an event (kinds below)
//   h 3000 0123456789abcdef              the state's hash after the frame that reached this game time
//   fim 64016 4001 7000 16000 0123...    game time, frames, the character's place, the state's hash
//
// Lines are flushed with their frame, so a session that is killed keeps every frame it finished.
#include "principal/principal.h"

#include "conteudo/conteudo.h"
#include "motor/dados.h"
#include "motor/engine.h"
#include "motor/entrada.h"
#include "motor/fisica.h"
#include "motor/tempo.h"

#include <SFML/Window/Event.hpp>
#include <SFML/Window/Joystick.hpp>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cinttypes>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

namespace {

const char PRINCIPAL_SESSAO_CABECALHO[] = "mossrover2-sessao";
const unsigned PRINCIPAL_SESSAO_VERSAO = 1;
const unsigned PRINCIPAL_MS_VERIFICACAO = 1000;         // game time between two hashes of the state
const unsigned long PRINCIPAL_MS_QUADRO_MAXIMO = 60000; // a frame longer than this is damage

// One frame as recorded.
struct _principal_quadro {
    unsigned duracao;               // ms of game time
    std::vector<sf::Event> eventos; // in the order the window delivered them
    bool verificar;                 // a hash was written after it
    unsigned long long hash;        // that hash
    unsigned linhaHash;             // its line, for the message when it differs
};

struct _principal_sessao {
    // Recording.
    FILE* gravando; // the file being written; null when not recording
    unsigned long quadrosGravados;
    unsigned proximaVerificacao; // game time of the next hash
    // Playing back.
    std::string arquivo; // its name, which starts every message
    unsigned semente;
    _conteudo_opcoes opcoes;
    std::vector<_principal_quadro> quadros;
    size_t proximo; // the next frame to play
    bool temFim;    // the recording ended with its closing line
    unsigned long long hashFim;
    unsigned linhaFim;
    std::chrono::steady_clock::time_point inicio; // wall clock of the first frame played, to pace the rest
    unsigned long long tempoReproduzido;          // ms of game time played
} PRINCIPAL_SESSAO = {};

// --- Events as text ---

void PRINCIPAL_escreverEvento(FILE* f, const sf::Event& e) {
    switch (e.type) {
    case sf::Event::Closed:
        fputs("e fechar\n", f);
        break;
    case sf::Event::Resized:
        fprintf(f, "e tamanho %u %u\n", e.size.width, e.size.height);
        break;
    case sf::Event::LostFocus:
    case sf::Event::GainedFocus:
        fprintf(f, "e foco %d\n", e.type == sf::Event::GainedFocus ? 1 : 0);
        break;
    case sf::Event::TextEntered:
        fprintf(f, "e texto %" PRIu32 "\n", static_cast<uint32_t>(e.text.unicode));
        break;
    case sf::Event::KeyPressed:
    case sf::Event::KeyReleased:
        fprintf(f, "e tecla %c %d %d%d%d%d\n", e.type == sf::Event::KeyPressed ? '+' : '-', e.key.code,
                e.key.alt ? 1 : 0, e.key.control ? 1 : 0, e.key.shift ? 1 : 0, e.key.system ? 1 : 0);
        break;
    case sf::Event::MouseWheelScrolled:
        fprintf(f, "e roda %d %.9g %d %d\n", e.mouseWheelScroll.wheel, e.mouseWheelScroll.delta,
                e.mouseWheelScroll.x, e.mouseWheelScroll.y);
        break;
    case sf::Event::MouseButtonPressed:
    case sf::Event::MouseButtonReleased:
        fprintf(f, "e botao %c %d %d %d\n", e.type == sf::Event::MouseButtonPressed ? '+' : '-',
                e.mouseButton.button, e.mouseButton.x, e.mouseButton.y);
        break;
    case sf::Event::MouseMoved:
        fprintf(f, "e ponteiro %d %d\n", e.mouseMove.x, e.mouseMove.y);
        break;
    case sf::Event::JoystickButtonPressed:
    case sf::Event::JoystickButtonReleased:
        fprintf(f, "e joybotao %c %u %u\n", e.type == sf::Event::JoystickButtonPressed ? '+' : '-',
                e.joystickButton.joystickId, e.joystickButton.button);
        break;
    case sf::Event::JoystickMoved:
        fprintf(f, "e joyeixo %u %d %.9g\n", e.joystickMove.joystickId, e.joystickMove.axis,
                e.joystickMove.position);
        break;
    case sf::Event::JoystickConnected:
    case sf::Event::JoystickDisconnected:
        fprintf(f, "e joy %c %u\n", e.type == sf::Event::JoystickConnected ? '+' : '-',
                e.joystickConnect.joystickId);
        break;
    default: // the second wheel event of a notch, the pointer entering or leaving, touch and sensors
        break;
    }
}

// Reads the fields of a line strictly: every word used, numbers whole and in range.
struct _principal_leitor {
    std::istringstream palavras;
    explicit _principal_leitor(const std::string& linha) : palavras(linha) {}
    bool palavra(std::string* p) { return static_cast<bool>(palavras >> *p); }
    bool inteiro(long minimo, long maximo, long* n) {
        std::string p;
        if (!palavra(&p) || p.empty()) return false;
        char* fim = nullptr;
        errno = 0;
        long v = strtol(p.c_str(), &fim, 10);
        if (errno || *fim || v < minimo || v > maximo) return false;
        *n = v;
        return true;
    }
    bool real(float* x) {
        std::string p;
        if (!palavra(&p)) return false;
        char* fim = nullptr;
        float v = strtof(p.c_str(), &fim);
        if (*fim || !(v == v)) return false;
        *x = v;
        return true;
    }
    bool sinal(bool* mais) {
        std::string p;
        if (!palavra(&p) || (p != "+" && p != "-")) return false;
        *mais = p == "+";
        return true;
    }
    bool acabou() {
        std::string resto;
        return !(palavras >> resto);
    }
};

// The event of an "e" line (after its "e"); null when the line is right, else what is wrong.
const char* PRINCIPAL_lerEvento(_principal_leitor& l, sf::Event* e) {
    std::string tipo;
    if (!l.palavra(&tipo)) return "evento sem tipo";
    long a = 0, b = 0, c = 0;
    bool mais = false;
    *e = sf::Event{};
    if (tipo == "fechar") {
        e->type = sf::Event::Closed;
    } else if (tipo == "tamanho") {
        if (!l.inteiro(0, 100000, &a) || !l.inteiro(0, 100000, &b)) return "tamanho invalido";
        e->type = sf::Event::Resized;
        e->size = {static_cast<unsigned>(a), static_cast<unsigned>(b)};
    } else if (tipo == "foco") {
        if (!l.inteiro(0, 1, &a)) return "foco invalido";
        e->type = a ? sf::Event::GainedFocus : sf::Event::LostFocus;
    } else if (tipo == "texto") {
        if (!l.inteiro(0, 0x10FFFF, &a)) return "caractere invalido";
        e->type = sf::Event::TextEntered;
        e->text.unicode = static_cast<sf::Uint32>(a);
    } else if (tipo == "tecla") {
        std::string mods;
        if (!l.sinal(&mais)) return "tecla sem + ou -";
        if (!l.inteiro(0, sf::Keyboard::KeyCount - 1, &a)) return "tecla inexistente";
        if (!l.palavra(&mods) || mods.size() != 4 || mods.find_first_not_of("01") != std::string::npos)
            return "modificadores invalidos";
        e->type = mais ? sf::Event::KeyPressed : sf::Event::KeyReleased;
        e->key.code = static_cast<sf::Keyboard::Key>(a);
        e->key.alt = mods[0] == '1';
        e->key.control = mods[1] == '1';
        e->key.shift = mods[2] == '1';
        e->key.system = mods[3] == '1';
    } else if (tipo == "roda") {
        float delta = 0;
        if (!l.inteiro(0, sf::Mouse::HorizontalWheel, &a) || !l.real(&delta) ||
            !l.inteiro(-100000, 100000, &b) || !l.inteiro(-100000, 100000, &c))
            return "roda invalida";
        e->type = sf::Event::MouseWheelScrolled;
        e->mouseWheelScroll = {static_cast<sf::Mouse::Wheel>(a), delta, static_cast<int>(b),
                               static_cast<int>(c)};
    } else if (tipo == "botao") {
        if (!l.sinal(&mais) || !l.inteiro(0, sf::Mouse::ButtonCount - 1, &a) ||
            !l.inteiro(-100000, 100000, &b) || !l.inteiro(-100000, 100000, &c))
            return "botao do mouse inexistente";
        e->type = mais ? sf::Event::MouseButtonPressed : sf::Event::MouseButtonReleased;
        e->mouseButton = {static_cast<sf::Mouse::Button>(a), static_cast<int>(b), static_cast<int>(c)};
    } else if (tipo == "ponteiro") {
        if (!l.inteiro(-100000, 100000, &a) || !l.inteiro(-100000, 100000, &b)) return "ponteiro invalido";
        e->type = sf::Event::MouseMoved;
        e->mouseMove = {static_cast<int>(a), static_cast<int>(b)};
    } else if (tipo == "joybotao") {
        if (!l.sinal(&mais) || !l.inteiro(0, sf::Joystick::Count - 1, &a) ||
            !l.inteiro(0, sf::Joystick::ButtonCount - 1, &b))
            return "botao de joystick inexistente";
        e->type = mais ? sf::Event::JoystickButtonPressed : sf::Event::JoystickButtonReleased;
        e->joystickButton = {static_cast<unsigned>(a), static_cast<unsigned>(b)};
    } else if (tipo == "joyeixo") {
        float posicao = 0;
        if (!l.inteiro(0, sf::Joystick::Count - 1, &a) || !l.inteiro(0, sf::Joystick::AxisCount - 1, &b) ||
            !l.real(&posicao) || posicao < -100 || posicao > 100)
            return "eixo de joystick invalido";
        e->type = sf::Event::JoystickMoved;
        e->joystickMove = {static_cast<unsigned>(a), static_cast<sf::Joystick::Axis>(b), posicao};
    } else if (tipo == "joy") {
        if (!l.sinal(&mais) || !l.inteiro(0, sf::Joystick::Count - 1, &a)) return "joystick inexistente";
        e->type = mais ? sf::Event::JoystickConnected : sf::Event::JoystickDisconnected;
        e->joystickConnect = {static_cast<unsigned>(a)};
    } else {
        return "tipo de evento desconhecido";
    }
    return l.acabou() ? nullptr : "palavras demais no evento";
}

bool PRINCIPAL_lerHash(const std::string& texto, unsigned long long* hash) {
    if (texto.size() != 16 || texto.find_first_not_of("0123456789abcdef") != std::string::npos) return false;
    *hash = strtoull(texto.c_str(), nullptr, 16);
    return true;
}

// --- Recording ---

void PRINCIPAL_gravarEvento(const sf::Event& evento) {
    if (PRINCIPAL_SESSAO.gravando) PRINCIPAL_escreverEvento(PRINCIPAL_SESSAO.gravando, evento);
}

// The character's place, tenths of a pixel; (0, 0) when there is none.
void PRINCIPAL_lugarPersonagem(long* x, long* y) {
    unsigned g = conteudo_pegarPersonagem();
    *x = g ? engine_propriedade_pegarValor(ENGINE_MODULO_FISICA, FISICA_MODELO_CORPO, FISICA_CORPO_X, g,
                                           nullptr)
           : 0;
    *y = g ? engine_propriedade_pegarValor(ENGINE_MODULO_FISICA, FISICA_MODELO_CORPO, FISICA_CORPO_Y, g,
                                           nullptr)
           : 0;
}

// "tempo T quadros N personagem X Y estado H": the same words after a recording and its playback.
std::string PRINCIPAL_resumo(unsigned long quadros) {
    long x, y;
    PRINCIPAL_lugarPersonagem(&x, &y);
    char linha[160], hash[17];
    snprintf(linha, sizeof linha, "tempo %u quadros %lu personagem %ld %ld estado %s", tempo_tempoAtual(),
             quadros, x, y, principal_formatarHash(principal_pegarHashEstado(), hash));
    return linha;
}

// --- Playing back ---

std::string PRINCIPAL_erro(unsigned linha, const std::string& motivo) {
    return PRINCIPAL_SESSAO.arquivo + ":" + std::to_string(linha) + ": " + motivo;
}

} // namespace

// ---------------------------------------------------------------------------------------------------
// Recording
// ---------------------------------------------------------------------------------------------------

bool principal_iniciarGravacao(const char* caminho, std::string* erro) {
    FILE* f = fopen(caminho, "w");
    if (!f) {
        *erro = std::string(caminho) + ": " + strerror(errno);
        return false;
    }
    // Written out only whole frames at a time: a frame's lines never fill this buffer before its flush.
    setvbuf(f, nullptr, _IOFBF, 1 << 20);
    const _conteudo_opcoes* opcoes = conteudo_pegarOpcoes();
    fprintf(f, "%s %u\nsemente %u\nopcoes %c %c\n", PRINCIPAL_SESSAO_CABECALHO, PRINCIPAL_SESSAO_VERSAO,
            principal_pegarSemente(), opcoes->assistido == 'S' ? 'S' : 'N',
            opcoes->efeitos == 'N' ? 'N' : 'S');
    fflush(f);
    PRINCIPAL_SESSAO.gravando = f;
    PRINCIPAL_SESSAO.quadrosGravados = 0;
    PRINCIPAL_SESSAO.proximaVerificacao = tempo_tempoAtual() + PRINCIPAL_MS_VERIFICACAO;
    // What the session does must follow from what it records.
    entrada_mudarSoEventos('S');
    entrada_mudarGravador(PRINCIPAL_gravarEvento);
    return true;
}

void principal_gravarInicioDoQuadro(unsigned passo) {
    if (PRINCIPAL_SESSAO.gravando) fprintf(PRINCIPAL_SESSAO.gravando, "q %u\n", passo);
}

void principal_gravarFimDoQuadro() {
    FILE* f = PRINCIPAL_SESSAO.gravando;
    if (!f) return;
    PRINCIPAL_SESSAO.quadrosGravados++;
    if (tempo_tempoAtual() >= PRINCIPAL_SESSAO.proximaVerificacao) {
        char hash[17];
        fprintf(f, "h %u %s\n", tempo_tempoAtual(),
                principal_formatarHash(principal_pegarHashEstado(), hash));
        PRINCIPAL_SESSAO.proximaVerificacao =
            (tempo_tempoAtual() / PRINCIPAL_MS_VERIFICACAO + 1) * PRINCIPAL_MS_VERIFICACAO;
    }
    fflush(f);
}

std::string principal_encerrarGravacao() {
    FILE* f = PRINCIPAL_SESSAO.gravando;
    if (!f) return "";
    std::string resumo = PRINCIPAL_resumo(PRINCIPAL_SESSAO.quadrosGravados);
    fprintf(f, "fim %s\n", resumo.c_str());
    fclose(f);
    PRINCIPAL_SESSAO.gravando = nullptr;
    entrada_mudarGravador(nullptr);
    entrada_mudarSoEventos('N');
    return resumo;
}

// ---------------------------------------------------------------------------------------------------
// Playing back
// ---------------------------------------------------------------------------------------------------

bool principal_abrirReproducao(const char* caminho, std::string* erro) {
    _principal_sessao& s = PRINCIPAL_SESSAO;
    s.arquivo = caminho;
    s.quadros.clear();
    s.proximo = 0;
    s.temFim = false;
    s.tempoReproduzido = 0;
    std::ifstream arquivo(caminho, std::ios::binary);
    if (!arquivo) {
        *erro = std::string(caminho) + ": " + strerror(errno);
        return false;
    }
    std::stringstream todo;
    todo << arquivo.rdbuf();
    std::string texto = todo.str();
    if (!texto.empty() && texto.back() != '\n') {
        size_t linhas = static_cast<size_t>(std::count(texto.begin(), texto.end(), '\n')) + 1;
        *erro =
            PRINCIPAL_erro(static_cast<unsigned>(linhas), "linha cortada: o arquivo termina no meio dela");
        return false;
    }
    std::istringstream linhas(texto);
    std::string linha;
    unsigned numero = 0;
    bool temSemente = false, temOpcoes = false;
    while (std::getline(linhas, linha)) {
        numero++;
        _principal_leitor l(linha);
        std::string palavra;
        if (!l.palavra(&palavra)) {
            *erro = PRINCIPAL_erro(numero, "linha vazia");
            return false;
        }
        if (numero == 1) {
            long versao = 0;
            if (palavra != PRINCIPAL_SESSAO_CABECALHO || !l.inteiro(0, 1000000, &versao) || !l.acabou()) {
                *erro = PRINCIPAL_erro(numero, "nao e uma sessao gravada (falta \"" +
                                                   std::string(PRINCIPAL_SESSAO_CABECALHO) + " " +
                                                   std::to_string(PRINCIPAL_SESSAO_VERSAO) + "\")");
                return false;
            }
            if (versao != PRINCIPAL_SESSAO_VERSAO) {
                *erro = PRINCIPAL_erro(numero, "versao " + std::to_string(versao) +
                                                   " do formato; este jogo le a " +
                                                   std::to_string(PRINCIPAL_SESSAO_VERSAO));
                return false;
            }
            continue;
        }
        if (s.temFim) {
            *erro = PRINCIPAL_erro(numero, "linha depois do fim da sessao");
            return false;
        }
        const char* motivo = nullptr;
        if (palavra == "semente") {
            long semente = 0;
            if (!l.inteiro(0, 4294967295L, &semente) || !l.acabou()) motivo = "semente invalida";
            s.semente = static_cast<unsigned>(semente);
            temSemente = true;
        } else if (palavra == "opcoes") {
            std::string assistido, efeitos;
            if (!l.palavra(&assistido) || !l.palavra(&efeitos) || !l.acabou() ||
                (assistido != "S" && assistido != "N") || (efeitos != "S" && efeitos != "N"))
                motivo = "opcoes invalidas";
            else
                s.opcoes = {assistido[0], efeitos[0]};
            temOpcoes = true;
        } else if (!temSemente || !temOpcoes) {
            motivo = "falta a semente ou as opcoes antes do primeiro quadro";
        } else if (palavra == "q") {
            long duracao = 0;
            if (!l.inteiro(0, PRINCIPAL_MS_QUADRO_MAXIMO, &duracao) || !l.acabou())
                motivo = "duracao de quadro invalida";
            else
                s.quadros.push_back({static_cast<unsigned>(duracao), {}, false, 0, 0});
        } else if (s.quadros.empty()) {
            motivo = "evento ou verificacao antes do primeiro quadro";
        } else if (palavra == "e") {
            sf::Event evento;
            motivo = PRINCIPAL_lerEvento(l, &evento);
            if (!motivo) s.quadros.back().eventos.push_back(evento);
        } else if (palavra == "h") {
            long tempo = 0;
            std::string hash;
            unsigned long long valor = 0;
            if (!l.inteiro(0, 4294967295L, &tempo) || !l.palavra(&hash) || !PRINCIPAL_lerHash(hash, &valor) ||
                !l.acabou())
                motivo = "verificacao invalida";
            else {
                s.quadros.back().verificar = true;
                s.quadros.back().hash = valor;
                s.quadros.back().linhaHash = numero;
            }
        } else if (palavra == "fim") {
            // "fim tempo T quadros N personagem X Y estado H"
            std::string p[8];
            for (std::string& w : p)
                l.palavra(&w);
            if (p[0] != "tempo" || p[2] != "quadros" || p[4] != "personagem" || p[7] != "estado" ||
                !l.palavra(&palavra) || !PRINCIPAL_lerHash(palavra, &s.hashFim) || !l.acabou())
                motivo = "fim de sessao invalido";
            s.temFim = true;
            s.linhaFim = numero;
        } else {
            motivo = "linha desconhecida";
        }
        if (motivo) {
            *erro = PRINCIPAL_erro(numero, motivo);
            return false;
        }
    }
    if (numero == 0) {
        *erro = PRINCIPAL_erro(1, "arquivo vazio");
        return false;
    }
    principal_mudarSemente(s.semente);
    conteudo_mudarOpcoes(&s.opcoes);
    return true;
}

void principal_comecarReproducao() {
    entrada_mudarSoEventos('S');
    entrada_mudarJanelaMuda('S');
    PRINCIPAL_SESSAO.inicio = std::chrono::steady_clock::now();
}

int principal_reproduzirQuadro(char noRitmo, std::string* erro) {
    _principal_sessao& s = PRINCIPAL_SESSAO;
    if (s.proximo >= s.quadros.size()) return 0;
    const _principal_quadro& q = s.quadros[s.proximo];
    if (noRitmo == 'S') {
        // Frame by frame as recorded, but at the pace the session was played: its game time is wall time.
        s.tempoReproduzido += q.duracao;
        std::this_thread::sleep_until(s.inicio + std::chrono::milliseconds(s.tempoReproduzido));
    }
    // The clock first, firing what was due, then the frame's events, as a frame of the game runs them.
    unsigned passo = tempo_avancar(q.duracao);
    for (const sf::Event& evento : q.eventos)
        entrada_adicionarEvento(evento);
    principal_atualizar(static_cast<int>(passo));
    s.proximo++;
    if (q.verificar && principal_pegarHashEstado() != q.hash) {
        *erro = PRINCIPAL_erro(q.linhaHash, "o estado difere do gravado a partir do quadro " +
                                                std::to_string(s.proximo) + " (tempo " +
                                                std::to_string(tempo_tempoAtual()) + ")");
        return -1;
    }
    return 1;
}

std::string principal_encerrarReproducao(std::string* erro) {
    _principal_sessao& s = PRINCIPAL_SESSAO;
    entrada_mudarJanelaMuda('N');
    entrada_mudarSoEventos('N');
    std::string resumo = PRINCIPAL_resumo(s.proximo);
    if (s.temFim && s.proximo == s.quadros.size() && principal_pegarHashEstado() != s.hashFim)
        *erro = PRINCIPAL_erro(s.linhaFim, "o estado final difere do gravado");
    return resumo;
}
