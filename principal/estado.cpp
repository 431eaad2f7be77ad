// The game's state as one 64-bit number, for replays: a recorded session and its replay print the same
// hash at the same game time, and the first frame where they differ shows where the replay went its own
// way. Only what decides the game's future goes in (bodies, variables, live counts, the clock), each read
// in an order that depends on the state alone, never on addresses or on how handles were reused.
#include "principal/principal.h"

#include "conteudo/conteudo.h"
#include "motor/audio.h"
#include "motor/dados.h"
#include "motor/engine.h"
#include "motor/entidades.h"
#include "motor/fisica.h"
#include "motor/tempo.h"
#include "motor/video.h"

#include <cstdio>

namespace {

// 64-bit FNV-1a.
const unsigned long long PRINCIPAL_FNV_INICIO = 14695981039346656037ULL;
const unsigned long long PRINCIPAL_FNV_PRIMO = 1099511628211ULL;

// The body's properties hashed, in this order; the pointer's body is left out (it follows the real mouse).
const unsigned PRINCIPAL_PROPRIEDADES_CORPO[] = {FISICA_CORPO_X,
                                                 FISICA_CORPO_Y,
                                                 FISICA_CORPO_ROTACAO,
                                                 FISICA_CORPO_VELOCIDADE_X,
                                                 FISICA_CORPO_VELOCIDADE_Y,
                                                 FISICA_CORPO_VELOCIDADE_ROT};

void PRINCIPAL_misturarByte(unsigned long long& hash, unsigned char byte) {
    hash = (hash ^ byte) * PRINCIPAL_FNV_PRIMO;
}

// Eight bytes, least significant first whatever the host, so that every build agrees.
void PRINCIPAL_misturarNumero(unsigned long long& hash, unsigned long long numero) {
    for (int i = 0; i < 8; i++)
        PRINCIPAL_misturarByte(hash, static_cast<unsigned char>(numero >> (8 * i)));
}

// With its terminating zero, so that consecutive texts cannot trade bytes.
void PRINCIPAL_misturarTexto(unsigned long long& hash, const char* texto) {
    if (texto)
        for (const char* c = texto; *c; c++)
            PRINCIPAL_misturarByte(hash, static_cast<unsigned char>(*c));
    PRINCIPAL_misturarByte(hash, 0);
}

// Names compare as the data module's index does: ASCII letters in any case. A child's path ("texto[1]")
// never equals a bare name, so only top-level values are taken as texts.
bool PRINCIPAL_variavelDeTexto(const char* caminho) {
    for (unsigned i = 0; i < CONTEUDO_QUANTIDADE_VARIAVEIS_TEXTO; i++) {
        const char *a = caminho, *b = CONTEUDO_VARIAVEIS_TEXTO[i];
        auto minusculo = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; };
        while (*a && minusculo(*a) == minusculo(*b)) {
            a++;
            b++;
        }
        if (*a == 0 && *b == 0) return true;
    }
    return false;
}

void PRINCIPAL_misturarVariavel(void* contexto, unsigned dono, const char* caminho, long valor) {
    auto& hash = *static_cast<unsigned long long*>(contexto);
    PRINCIPAL_misturarNumero(hash, dono);
    PRINCIPAL_misturarTexto(hash, caminho);
    if (PRINCIPAL_variavelDeTexto(caminho))
        PRINCIPAL_misturarTexto(hash, reinterpret_cast<const char*>(valor));
    else
        PRINCIPAL_misturarNumero(hash, static_cast<unsigned long long>(valor));
}

} // namespace

unsigned long long principal_pegarHashEstado() {
    unsigned long long hash = PRINCIPAL_FNV_INICIO;
    for (unsigned e = entidades_pegarProximaEntidade(0); e; e = entidades_pegarProximaEntidade(e)) {
        if (fisica_existeCorpo(e) != 'S') continue;
        PRINCIPAL_misturarNumero(hash, e);
        for (unsigned propriedade : PRINCIPAL_PROPRIEDADES_CORPO)
            PRINCIPAL_misturarNumero(
                hash, static_cast<unsigned long long>(engine_propriedade_pegarValor(
                          ENGINE_MODULO_FISICA, FISICA_MODELO_CORPO, propriedade, e, nullptr)));
    }
    dados_percorrerVariaveis(PRINCIPAL_misturarVariavel, &hash);
    // What the bodies and variables do not show: objects made and not destroyed, pending events.
    const unsigned quantidades[] = {entidades_pegarQuantidadeEntidades(),  fisica_pegarQuantidadeCorpos(),
                                    fisica_pegarQuantidadeColisoes(),      video_pegarQuantidadeImpressoes(),
                                    video_pegarQuantidadeCameras(),        audio_pegarQuantidadeListas(),
                                    dados_pegarQuantidadeVariaveis(),      tempo_pegarQuantidadeEventos(),
                                    engine_pegarQuantidadeConfiguracoes(), engine_pegarQuantidadeAplicacoes(),
                                    engine_pegarQuantidadeRecursos(),      tempo_tempoAtual()};
    for (unsigned quantidade : quantidades)
        PRINCIPAL_misturarNumero(hash, quantidade);
    return hash;
}

const char* principal_formatarHash(unsigned long long hash, char saida[17]) {
    std::snprintf(saida, 17, "%016llx", hash);
    return saida;
}
