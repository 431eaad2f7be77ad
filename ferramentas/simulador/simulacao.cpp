// Fixed-step harness: the game's own start-up, frame and shut-down, with the clock advanced by a
// fixed step instead of waiting for it.
#include "simulacao.h"

#include "motor/entrada.h"
#include "motor/tempo.h"
#include "motor/video.h"
#include "principal/principal.h"

#include <SFML/Graphics/RenderWindow.hpp>
#include <SFML/Graphics/Texture.hpp>
#include <SFML/System/Err.hpp>
#include <SFML/Window/Event.hpp>
#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <memory>
#include <sstream>

namespace {
std::unique_ptr<sf::RenderWindow> janela; // none when nothing is drawn
bool jogo = false;
bool iniciada = false; // the modules were started (and must be finalised)

// Frame pictures being written.
struct _simulacao_quadros {
    std::filesystem::path pasta;
    unsigned cada = 0;          // every how many frames; 0: not recording
    unsigned long contados = 0; // frames run since the recording started
    unsigned long gravados = 0; // pictures written
    std::string erro;           // why the recording stopped early; empty while it goes on
} QUADROS;
} // namespace

// Why pictures cannot go into the folder; empty when they can. The folder is made here.
static std::string SIMULACAO_prepararPasta(const std::filesystem::path& pasta) {
    std::error_code erro;
    if (std::filesystem::exists(pasta, erro) && !std::filesystem::is_directory(pasta, erro))
        return "existe e nao e uma pasta";
    std::filesystem::create_directories(pasta, erro);
    if (erro) return erro.message();
    // A folder can exist and still refuse files (read-only, full): try one.
    std::filesystem::path teste = pasta / ".teste-de-gravacao";
    FILE* arquivo = fopen(teste.string().c_str(), "wb");
    if (!arquivo) return strerror(errno);
    fclose(arquivo);
    std::filesystem::remove(teste, erro);
    return "";
}

bool simulacao_gravarQuadros(const char* pasta, unsigned cada, std::string* erro) {
    QUADROS = {};
    if (!pasta || cada == 0) return true;
    std::string motivo = SIMULACAO_prepararPasta(pasta);
    if (!motivo.empty()) {
        *erro = "nao e possivel gravar quadros em " + std::string(pasta) + ": " + motivo;
        return false;
    }
    std::error_code semPasta;
    QUADROS.pasta = std::filesystem::absolute(pasta, semPasta); // the caller may change folder later
    QUADROS.cada = cada;
    return true;
}

unsigned long simulacao_pegarQuadrosGravados(std::string* erro) {
    if (erro) *erro = QUADROS.erro;
    return QUADROS.gravados;
}

// The window's picture of the frame just presented, taken the way the media library offers: from the
// back buffer, which Mesa keeps after the swap. What was drawn, whatever covers the window on screen.
static bool SIMULACAO_gravarJanela(const std::string& caminho) {
    sf::Texture textura;
    if (!textura.create(janela->getSize().x, janela->getSize().y)) return false;
    textura.update(*janela);
    // The media library's own complaint would be a second line for one failure.
    std::ostringstream calado;
    std::streambuf* antes = sf::err().rdbuf(calado.rdbuf());
    bool ok = textura.copyToImage().saveToFile(caminho);
    sf::err().rdbuf(antes);
    return ok;
}

static void SIMULACAO_depoisDoQuadro() {
    if (QUADROS.cada == 0 || ++QUADROS.contados % QUADROS.cada != 0 || !janela) return;
    char nome[32];
    snprintf(nome, sizeof nome, "%08u.png", tempo_tempoAtual());
    std::string caminho = (QUADROS.pasta / nome).string();
    if (SIMULACAO_gravarJanela(caminho)) {
        QUADROS.gravados++;
        return;
    }
    QUADROS.erro = "nao e possivel gravar o quadro " + caminho;
    QUADROS.cada = 0;
}

bool simulacao_iniciar(char desenhar, char comJanela) {
    jogo = false;
    // Without a window the game logic needs no display: even the window object asks the media library
    // for one. Drawing or recording frames needs the window.
    bool semJanela = comJanela == 'N' && desenhar != 'S' && QUADROS.cada == 0;
    if (!semJanela) {
        if (!principal_verificarTela()) return false;
        janela = std::make_unique<sf::RenderWindow>();
    }
    _principal_opcoes opcoes = {'N', 'N', 'N', 'N', 'N', 'N', nullptr, nullptr};
    iniciada = true;
    // Scripted runs are driven by their actions alone: other programs' windows taking the focus from
    // this one must not hold the game.
    principal_mudarPausaPorFoco('N');
    jogo = principal_iniciar(&opcoes, janela.get());
    video_mudarDesenho(desenhar);
    return jogo;
}

unsigned long simulacao_executar(unsigned duracao, unsigned passo, std::vector<_simulacao_acao> acoes) {
    if (passo == 0) passo = 1;
    std::stable_sort(acoes.begin(), acoes.end(),
                     [](const _simulacao_acao& a, const _simulacao_acao& b) { return a.tempo < b.tempo; });
    if (QUADROS.cada && janela) video_mudarDesenho('S');
    size_t proxima = 0;
    unsigned fim = tempo_tempoAtual() + duracao;
    unsigned long quadros = 0;
    while (tempo_tempoAtual() < fim) {
        while (proxima < acoes.size() && acoes[proxima].tempo <= tempo_tempoAtual())
            acoes[proxima++].fazer();
        principal_atualizar(static_cast<int>(tempo_avancar(passo)));
        quadros++;
        SIMULACAO_depoisDoQuadro();
        // A held game's time no longer moves: nothing timed can come until it goes on.
        if (tempo_pegarPausa() == 'S') break;
    }
    while (proxima < acoes.size() && acoes[proxima].tempo <= tempo_tempoAtual())
        acoes[proxima++].fazer();
    return quadros;
}

void simulacao_finalizar() {
    QUADROS = {};
    if (!iniciada) return; // nothing started
    principal_finalizar(jogo);
    janela.reset();
    iniciada = false;
}

static _simulacao_acao SIMULACAO_tecla(unsigned tempo, sf::Keyboard::Key tecla, sf::Event::EventType tipo) {
    return {tempo, [tecla, tipo] {
                sf::Event evento{};
                evento.type = tipo;
                evento.key.code = tecla;
                entrada_adicionarEvento(evento);
            }};
}

_simulacao_acao simulacao_pressionar(unsigned tempo, sf::Keyboard::Key tecla) {
    return SIMULACAO_tecla(tempo, tecla, sf::Event::KeyPressed);
}

_simulacao_acao simulacao_soltar(unsigned tempo, sf::Keyboard::Key tecla) {
    return SIMULACAO_tecla(tempo, tecla, sf::Event::KeyReleased);
}

sf::RenderWindow* simulacao_pegarJanela() {
    return janela.get();
}
