// Long runs: the first level's way to the end as far as the throw up the shaft, played again every 40 s
// (two size cycles) from the spot where the character stood when the play began, with the live counts of
// the engine's modules sampled every frame.
#include "resistencia.h"

#include "simulacao.h"

#include "motor/dados.h"
#include "motor/engine.h"
#include "motor/fisica.h"
#include "motor/tempo.h"
#include "motor/video.h"

#include <algorithm>
#include <cstring>
#include <malloc.h>

namespace {

// The opening holds the keys until 12.5 s and the text box until it is dismissed.
const unsigned RESISTENCIA_FECHAR_CAIXA = 6000; // ms of game time
const unsigned RESISTENCIA_INICIO = 12600;      // ms: the first round starts here
// A round lasts two size cycles, so that each one meets the same sizes at the same moments.
const unsigned RESISTENCIA_VOLTA = 40000; // ms

// What happens at a time from the round's start: a key going down or up, or the character put back
// where it stood at the first round's start, at rest.
struct _resistencia_passo {
    unsigned tempo; // ms from the round's start
    enum { PRESSIONAR, SOLTAR, VOLTAR } acao;
    sf::Keyboard::Key tecla;
};

// The walkthrough to the first end, from trampoline 1 to the throw by trampoline 2: the character
// grows at 10.9 s of each round (trampoline 1 presses down), shrinks at 20.9 s (the throw; the slope;
// bridge 1), grows at 30.9 s (the bridge opens; trampoline 2 presses down) and shrinks at 40.9 s (the
// throw up the shaft). It is put back while still rising, before it can reach the end of the level.
const _resistencia_passo RESISTENCIA_ROTEIRO[] = {
    {0, _resistencia_passo::PRESSIONAR, sf::Keyboard::Right},
    {200, _resistencia_passo::PRESSIONAR, sf::Keyboard::Space},
    {300, _resistencia_passo::SOLTAR, sf::Keyboard::Space},
    {1100, _resistencia_passo::SOLTAR, sf::Keyboard::Right},
    {8800, _resistencia_passo::PRESSIONAR, sf::Keyboard::Right},
    {11400, _resistencia_passo::SOLTAR, sf::Keyboard::Right},
    {18400, _resistencia_passo::PRESSIONAR, sf::Keyboard::Left},
    {18700, _resistencia_passo::SOLTAR, sf::Keyboard::Left},
    {18700, _resistencia_passo::PRESSIONAR, sf::Keyboard::Right},
    {21100, _resistencia_passo::PRESSIONAR, sf::Keyboard::Space},
    {21200, _resistencia_passo::SOLTAR, sf::Keyboard::Space},
    {21720, _resistencia_passo::SOLTAR, sf::Keyboard::Right},
    {29000, _resistencia_passo::VOLTAR, sf::Keyboard::Unknown},
};

// A board's throw is the fastest rise in the level: slower rises are jumps and fan gusts.
const long RESISTENCIA_LANCAMENTO = -6000; // tenths of a pixel per second, upward

unsigned RESISTENCIA_personagem() {
    auto jogador = static_cast<unsigned>(dados_pegarVariavel(0, "jogador", 0));
    return jogador ? static_cast<unsigned>(dados_pegarVariavel(jogador, "personagem", 0)) : 0;
}

long RESISTENCIA_corpo(unsigned entidade, unsigned propriedade) {
    return engine_propriedade_pegarValor(ENGINE_MODULO_FISICA, FISICA_MODELO_CORPO, propriedade, entidade,
                                         nullptr);
}

void RESISTENCIA_mudarCorpo(unsigned entidade, unsigned propriedade, long valor) {
    engine_propriedade_mudarValor(ENGINE_MODULO_FISICA, FISICA_MODELO_CORPO, propriedade, entidade, valor);
}

// The run's state between frames.
struct _resistencia_estado {
    unsigned personagem = 0;
    long x = 0, y = 0;            // where the character stood at the first round's start
    bool subindo = false;         // rising at a throw's speed in the last frame
    std::vector<unsigned> pontes; // bridges the character has stood on (they carry "pronto")
    std::vector<char> prontas;    // each bridge's "pronto" in the last frame
};

void RESISTENCIA_fazer(const _resistencia_passo& p, _resistencia_estado* e) {
    if (p.acao == _resistencia_passo::PRESSIONAR) return simulacao_pressionar(0, p.tecla).fazer();
    if (p.acao == _resistencia_passo::SOLTAR) return simulacao_soltar(0, p.tecla).fazer();
    // Held still while put in place: a dynamic body is otherwise moved only by its velocity.
    RESISTENCIA_mudarCorpo(e->personagem, FISICA_CORPO_DINAMICO, 'N');
    RESISTENCIA_mudarCorpo(e->personagem, FISICA_CORPO_X, e->x);
    RESISTENCIA_mudarCorpo(e->personagem, FISICA_CORPO_Y, e->y);
    RESISTENCIA_mudarCorpo(e->personagem, FISICA_CORPO_DINAMICO, 'S');
    RESISTENCIA_mudarCorpo(e->personagem, FISICA_CORPO_VELOCIDADE_X, 0);
    RESISTENCIA_mudarCorpo(e->personagem, FISICA_CORPO_VELOCIDADE_Y, 0);
}

// Counts this frame's throws and bridge openings into *m; bridges are learnt from the character's
// listener list, where each one stands while the character is on it.
void RESISTENCIA_observar(_resistencia_estado* e, _simulacao_minuto* m) {
    bool subindo = RESISTENCIA_corpo(e->personagem, FISICA_CORPO_VELOCIDADE_Y) < RESISTENCIA_LANCAMENTO;
    if (subindo && !e->subindo) m->lancamentos++;
    e->subindo = subindo;
    unsigned avisos = dados_variavel_pegarTamanho(e->personagem, "avisar tamanho", 0);
    for (unsigned i = 1; i <= avisos; i++) {
        auto objeto = static_cast<unsigned>(dados_pegarVariavel(e->personagem, "avisar tamanho", 1, i));
        if (objeto && dados_pegarVariavel(objeto, "pronto", 0) &&
            std::find(e->pontes.begin(), e->pontes.end(), objeto) == e->pontes.end()) {
            e->pontes.push_back(objeto);
            e->prontas.push_back('S');
        }
    }
    for (size_t i = 0; i < e->pontes.size(); i++) {
        char pronta = static_cast<char>(dados_pegarVariavel(e->pontes[i], "pronto", 0));
        if (pronta == 'N' && e->prontas[i] == 'S') m->aberturas++;
        e->prontas[i] = pronta;
    }
    m->colisoes = std::max(m->colisoes, fisica_pegarQuantidadeColisoes());
    m->aplicacoes = std::max(m->aplicacoes, engine_pegarQuantidadeAplicacoes());
    m->configs = std::max(m->configs, engine_pegarQuantidadeConfiguracoes());
    m->eventos = std::max(m->eventos, tempo_pegarQuantidadeEventos());
    m->impressoes = std::max(m->impressoes, video_pegarQuantidadeImpressoes());
    m->recursos = std::max(m->recursos, engine_pegarQuantidadeRecursos());
    m->avisos = std::max(m->avisos, avisos);
}

void RESISTENCIA_escreverCabecalho(FILE* saida) {
    fprintf(saida, "%6s %9s %7s %8s %10s %7s %7s %10s %8s %6s %11s %9s\n", "minuto", "memoria_kB", "heap_kB",
            "colisoes", "aplicacoes", "configs", "eventos", "impressoes", "recursos", "avisos", "lancamentos",
            "aberturas");
}

void RESISTENCIA_escreverMinuto(FILE* saida, unsigned numero, const _simulacao_minuto& m) {
    fprintf(saida, "%6u %9ld %7ld %8u %10u %7u %7u %10u %8u %6u %11u %9u\n", numero, m.memoria, m.heap,
            m.colisoes, m.aplicacoes, m.configs, m.eventos, m.impressoes, m.recursos, m.avisos, m.lancamentos,
            m.aberturas);
    fflush(saida);
}

} // namespace

long simulacao_pegarMemoria() {
    FILE* status = fopen("/proc/self/status", "r");
    if (!status) return -1;
    char linha[256];
    long kb = -1;
    while (fgets(linha, sizeof linha, status))
        if (strncmp(linha, "VmRSS:", 6) == 0) {
            kb = strtol(linha + 6, nullptr, 10);
            break;
        }
    fclose(status);
    return kb;
}

bool simulacao_verificarResistencia(const std::vector<_simulacao_minuto>& minutos, FILE* saida) {
    if (minutos.size() < SIMULACAO_RESISTENCIA_MINIMO) {
        fprintf(saida, "resistencia: %zu minutos, menos que os %d que a verificacao compara\n",
                minutos.size(), SIMULACAO_RESISTENCIA_MINIMO);
        return false;
    }
    bool ok = true;
    long base = minutos[0].memoria;
    for (size_t i = 1; i < minutos.size(); i++) {
        long m = minutos[i].memoria;
        if (base <= 0 || m <= 0 || std::labs(m - base) * 1000 > base * SIMULACAO_RESISTENCIA_PERMILHAGEM) {
            fprintf(saida, "resistencia: memoria no minuto %zu, %ld kB, longe dos %ld kB do minuto 1\n",
                    i + 1, m, base);
            ok = false;
        }
    }
    size_t referencia = std::min<size_t>(10, std::max<size_t>(2, minutos.size() / 3));
    struct {
        const char* nome;
        unsigned _simulacao_minuto::*campo;
    } contagens[] = {
        {"colisoes", &_simulacao_minuto::colisoes},     {"aplicacoes", &_simulacao_minuto::aplicacoes},
        {"configs", &_simulacao_minuto::configs},       {"eventos", &_simulacao_minuto::eventos},
        {"impressoes", &_simulacao_minuto::impressoes}, {"recursos", &_simulacao_minuto::recursos},
        {"avisos", &_simulacao_minuto::avisos}};
    for (const auto& c : contagens) {
        unsigned limite = 0;
        for (size_t i = 0; i < referencia; i++)
            limite = std::max(limite, minutos[i].*c.campo);
        limite += SIMULACAO_RESISTENCIA_FOLGA;
        for (size_t i = referencia; i < minutos.size(); i++)
            if (minutos[i].*c.campo > limite) {
                fprintf(saida,
                        "resistencia: %s no minuto %zu, %u, acima de %u (o maior dos minutos 1 a %zu + %d)\n",
                        c.nome, i + 1, minutos[i].*c.campo, limite, referencia, SIMULACAO_RESISTENCIA_FOLGA);
                ok = false;
                break;
            }
    }
    return ok;
}

bool simulacao_resistir(unsigned minutos, unsigned passo, FILE* saida,
                        std::vector<_simulacao_minuto>* lidos) {
    if (passo == 0) passo = 1;
    std::vector<_simulacao_minuto> figuras;
    _resistencia_estado e;
    unsigned inicio = tempo_tempoAtual();
    unsigned fim = inicio + minutos * 60000u;
    unsigned proximoMinuto = inicio + 60000u;
    unsigned caixa = 0; // the box's key: 0 up, 1 pressed, 2 released
    unsigned volta = 0; // the round being played; 0 before the first
    size_t proximo = 0; // next step of the round
    _simulacao_minuto minuto{};
    RESISTENCIA_escreverCabecalho(saida);
    while (tempo_tempoAtual() < fim) {
        unsigned agora = tempo_tempoAtual() - inicio;
        if (caixa < 2 && agora >= RESISTENCIA_FECHAR_CAIXA + caixa * 100) {
            if (caixa++ == 0)
                simulacao_pressionar(0, sf::Keyboard::Enter).fazer();
            else
                simulacao_soltar(0, sf::Keyboard::Enter).fazer();
        }
        if (agora >= RESISTENCIA_INICIO) {
            unsigned atual = (agora - RESISTENCIA_INICIO) / RESISTENCIA_VOLTA + 1;
            if (atual != volta) {
                volta = atual;
                proximo = 0;
                if (volta == 1) {
                    e.personagem = RESISTENCIA_personagem();
                    e.x = RESISTENCIA_corpo(e.personagem, FISICA_CORPO_X);
                    e.y = RESISTENCIA_corpo(e.personagem, FISICA_CORPO_Y);
                }
            }
            unsigned naVolta = (agora - RESISTENCIA_INICIO) % RESISTENCIA_VOLTA;
            const size_t passos = sizeof RESISTENCIA_ROTEIRO / sizeof *RESISTENCIA_ROTEIRO;
            while (proximo < passos && RESISTENCIA_ROTEIRO[proximo].tempo <= naVolta)
                RESISTENCIA_fazer(RESISTENCIA_ROTEIRO[proximo++], &e);
        }
        simulacao_executar(passo, passo);
        if (!e.personagem) e.personagem = RESISTENCIA_personagem();
        RESISTENCIA_observar(&e, &minuto);
        if (tempo_tempoAtual() >= proximoMinuto) {
            minuto.memoria = simulacao_pegarMemoria();
            minuto.heap = static_cast<long>(mallinfo2().uordblks / 1024);
            figuras.push_back(minuto);
            RESISTENCIA_escreverMinuto(saida, static_cast<unsigned>(figuras.size()), minuto);
            minuto = {};
            proximoMinuto += 60000u;
        }
    }
    bool ok = simulacao_verificarResistencia(figuras, saida);
    if (lidos) *lidos = figuras;
    return ok;
}
