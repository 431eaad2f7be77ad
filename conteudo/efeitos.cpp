// The sound effects: one list per effect, made with the player's sounds and kept in globals ("som
// pulo"...), restarted each time its moment comes; and a looping wind list per fan, placed at the fan and
// played only while the fan is within hearing.
//
// Effects sound only while the player sees the level: not under the opening's white screen (the
// character lands and changes size there unseen) nor under the closing's. With effects switched off
// nothing is made at all, so the game runs exactly as it did without them.
#include "conteudo/conteudo.h"
#include "conteudo/conteudo_interno.h"

#include "motor/audio.h"

#include <cmath>
#include <cstdlib>

namespace {

enum _conteudo_efeitoId {
    CONTEUDO_PULO,
    CONTEUDO_ATERRISSAGEM,
    CONTEUDO_TRAMPOLIM,
    CONTEUDO_PONTE_ABRINDO,
    CONTEUDO_PONTE_FECHANDO,
    CONTEUDO_ENCOLHER,
    CONTEUDO_CRESCER,
};

// The one-shot effects by _conteudo_efeitoId: the global naming the list, the archive member, and the
// volume (tenths of a percent; the music plays at 500).
struct _conteudo_efeito {
    const char* variavel;
    const char* recurso;
    long volume;
};

const _conteudo_efeito CONTEUDO_EFEITOS[] = {
    {CONTEUDO_VAR_SOM_PULO, "pulo.ogg", 300},
    {CONTEUDO_VAR_SOM_ATERRISSAGEM, "aterrissagem.ogg", 400}, // the hardest landing; softer ones less
    {CONTEUDO_VAR_SOM_TRAMPOLIM, "trampolim.ogg", 350},
    {CONTEUDO_VAR_SOM_PONTE_ABRINDO, "ponte abrindo.ogg", 350},
    {CONTEUDO_VAR_SOM_PONTE_FECHANDO, "ponte fechando.ogg", 350},
    {CONTEUDO_VAR_SOM_ENCOLHER, "encolher.ogg", 250},
    {CONTEUDO_VAR_SOM_CRESCER, "crescer.ogg", 250},
};

// A landing slower than this (tenths of a pixel per second, downwards) is a step onto ground, not heard.
// From there the volume grows with the square root of the speed (the ear hears loudness on a
// compressed scale), to the full one at CONTEUDO_QUEDA_FORTE, a fall from a trampoline's throw.
const long CONTEUDO_QUEDA_LEVE = 800;
const long CONTEUDO_QUEDA_FORTE = 12000;
const long CONTEUDO_VOLUME_QUEDA_LEVE = 150;

// A sound placed at an object is heard up to twice a view's diagonal (thousandths) away; the wind up to
// one and a half, fading with distance, so a fan is heard as it comes into sight.
const long CONTEUDO_ALCANCE_OBJETO = 2000;
const long CONTEUDO_ALCANCE_VENTO = 1500;
const long CONTEUDO_VOLUME_VENTO = 250;
// The centre of a fan's picture from its body, tenths of a pixel.
const long CONTEUDO_CENTRO_VENTILADOR = 350;
// How often a fan checks whether its wind is to be heard, ms.
const long CONTEUDO_MS_VENTO = 200;

void CONTEUDO_mudarLista(unsigned lista, unsigned propriedade, long valor) {
    engine_propriedade_mudarValor(ENGINE_MODULO_AUDIO, AUDIO_MODELO_LISTA, propriedade, lista, valor);
}

bool CONTEUDO_opcaoEfeitos() {
    return conteudo_pegarOpcoes()->efeitos != 'N';
}

// Whether an effect is heard now: effects are on and the level shows (the white screen is not opaque).
bool CONTEUDO_audivel() {
    if (!CONTEUDO_efeitosLigados()) return false;
    unsigned branco = CONTEUDO_handle(0, CONTEUDO_VAR_ANM_BRANCO);
    return !branco || video_existeImpressao(branco) != 'S' ||
           CONTEUDO_impressao(branco, VIDEO_IMPRESSAO_TRANSPARENCIA) != CONTEUDO_OPACO;
}

// Plays the effect's list from its start at `volume`, followed from `local` (a body; 0 for none: then
// heard at the listener).
void CONTEUDO_tocar(_conteudo_efeitoId efeito, long volume, unsigned local) {
    if (!CONTEUDO_audivel()) return;
    unsigned lista = CONTEUDO_handle(0, CONTEUDO_EFEITOS[efeito].variavel);
    if (!lista) return;
    CONTEUDO_mudarLista(lista, AUDIO_LISTA_VOLUME, volume);
    CONTEUDO_mudarLista(lista, AUDIO_LISTA_LOCAL, local);
    CONTEUDO_mudarLista(lista, AUDIO_LISTA_DISTANCIA, local ? CONTEUDO_ALCANCE_OBJETO : 0);
    audio_lista_parar(lista); // a list that ran out plays again only from its start
    audio_lista_reproduzir(lista);
}

void CONTEUDO_tocar(_conteudo_efeitoId efeito, unsigned local = 0) {
    CONTEUDO_tocar(efeito, CONTEUDO_EFEITOS[efeito].volume, local);
}

unsigned CONTEUDO_criarVento(unsigned v) {
    unsigned lista = audio_criarLista();
    audio_lista_adicionarItem(lista, const_cast<char*>("vento.ogg"), 0, 0);
    audio_lista_pularPara(lista, 0, AUDIO_PULAR_SEMPRE);
    CONTEUDO_mudarLista(lista, AUDIO_LISTA_VOLUME, CONTEUDO_VOLUME_VENTO);
    CONTEUDO_mudarLista(lista, AUDIO_LISTA_LOCAL, v);
    CONTEUDO_mudarLista(lista, AUDIO_LISTA_X, CONTEUDO_CENTRO_VENTILADOR);
    CONTEUDO_mudarLista(lista, AUDIO_LISTA_Y, CONTEUDO_CENTRO_VENTILADOR);
    CONTEUDO_mudarLista(lista, AUDIO_LISTA_DISTANCIA, CONTEUDO_ALCANCE_VENTO);
    CONTEUDO_mudarVar(v, CONTEUDO_VAR_SOM_VENTO, lista);
    return lista;
}

// Whether the fan is within hearing of the views of this frame, as the audio module will place it.
bool CONTEUDO_ventoAoAlcance(unsigned v) {
    _video_som* som = video_calcularAudio(CONTEUDO_corpo(v, FISICA_CORPO_X) + CONTEUDO_CENTRO_VENTILADOR,
                                          CONTEUDO_corpo(v, FISICA_CORPO_Y) + CONTEUDO_CENTRO_VENTILADOR, 0,
                                          CONTEUDO_ALCANCE_VENTO, 'S');
    bool perto = som && som->volume > 0;
    free(som);
    return perto;
}

} // namespace

void CONTEUDO_efeitos_criar() {
    for (const _conteudo_efeito& e : CONTEUDO_EFEITOS) {
        if (!CONTEUDO_opcaoEfeitos()) {
            // A level built again without effects keeps no handle of a list destroyed with the old one.
            dados_destruirVariavel(0, e.variavel, 0);
            continue;
        }
        unsigned lista = audio_criarLista();
        audio_lista_adicionarItem(lista, const_cast<char*>(e.recurso), 0, 0);
        CONTEUDO_mudarLista(lista, AUDIO_LISTA_VOLUME, e.volume);
        dados_mudarVariavel(0, e.variavel, static_cast<long>(lista), 0);
    }
}

void CONTEUDO_efeito_pulo() {
    CONTEUDO_tocar(CONTEUDO_PULO);
}

void CONTEUDO_efeito_aterrissagem(long velocidadeY) {
    if (velocidadeY < CONTEUDO_QUEDA_LEVE) return;
    long v = velocidadeY < CONTEUDO_QUEDA_FORTE ? velocidadeY : CONTEUDO_QUEDA_FORTE;
    double parte = std::sqrt(static_cast<double>(v - CONTEUDO_QUEDA_LEVE) /
                             (CONTEUDO_QUEDA_FORTE - CONTEUDO_QUEDA_LEVE));
    long cheio = CONTEUDO_EFEITOS[CONTEUDO_ATERRISSAGEM].volume;
    CONTEUDO_tocar(
        CONTEUDO_ATERRISSAGEM,
        CONTEUDO_VOLUME_QUEDA_LEVE + static_cast<long>((cheio - CONTEUDO_VOLUME_QUEDA_LEVE) * parte), 0);
}

void CONTEUDO_efeito_trampolim(unsigned trampolim) {
    CONTEUDO_tocar(CONTEUDO_TRAMPOLIM, trampolim);
}

void CONTEUDO_efeito_ponte(unsigned ponte, bool abrindo) {
    CONTEUDO_tocar(abrindo ? CONTEUDO_PONTE_ABRINDO : CONTEUDO_PONTE_FECHANDO, ponte);
}

void CONTEUDO_efeito_tamanho(long tamanho) {
    CONTEUDO_tocar(tamanho == CONTEUDO_PEQUENO ? CONTEUDO_ENCOLHER : CONTEUDO_CRESCER);
}

void CONTEUDO_efeito_ligarVento(unsigned ventilador) {
    if (CONTEUDO_opcaoEfeitos()) CONTEUDO_agendar(ventilador, CONTEUDO_VENTILADOR_VENTAR, CONTEUDO_MS_VENTO);
}

// The wind's list is made the first time the fan is heard, and paused whenever it is out of hearing or
// effects are held, so far-off fans stream nothing.
void CONTEUDO_efeito_ventar(unsigned ventilador) {
    CONTEUDO_agendar(ventilador, CONTEUDO_VENTILADOR_VENTAR, CONTEUDO_MS_VENTO);
    unsigned lista = CONTEUDO_handle(ventilador, CONTEUDO_VAR_SOM_VENTO);
    bool ouvir = CONTEUDO_audivel() && CONTEUDO_ventoAoAlcance(ventilador);
    if (ouvir && !lista) lista = CONTEUDO_criarVento(ventilador);
    if (!lista) return;
    bool tocando = audio_lista_pegarTocando(lista) == 'S';
    if (ouvir && !tocando)
        audio_lista_reproduzir(lista);
    else if (!ouvir && tocando)
        audio_lista_pausar(lista);
}
