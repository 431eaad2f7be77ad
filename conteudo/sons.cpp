// The game's sounds, made when the player starts: the jingle under the logo, the music that rises as
// the white screen fades, the end music that waits for an end of the level, and the sound effects.
#include "conteudo/conteudo.h"
#include "conteudo/conteudo_interno.h"

#include "motor/audio.h"

namespace {

void CONTEUDO_mudarVolume(unsigned lista, long volume) {
    engine_propriedade_mudarValor(ENGINE_MODULO_AUDIO, AUDIO_MODELO_LISTA, AUDIO_LISTA_VOLUME, lista, volume);
}

// A configuration applied from now, as the game applies its own: at the time module's current time.
void CONTEUDO_aplicarLista(unsigned config, unsigned lista) {
    engine_config_aplicar(ENGINE_MODULO_AUDIO, AUDIO_MODELO_LISTA, config, lista, tempo_tempoAtual());
}

// A level built again plays on in the music of the one before, risen back in a second whatever the end
// sequence had done to it, and skips the opening's jingle.
bool CONTEUDO_continuarMusica() {
    unsigned musica = CONTEUDO_tomarMusicaMantida();
    if (!musica || audio_lista_pegarQuantidadeItens(musica) == 0) return false;
    unsigned subida = audio_configurarLista();
    audio_config_passarTempo(subida, CONTEUDO_MS_MUSICA_VOLTA);
    audio_config_mudarVolume(subida, CONTEUDO_VOLUME_MUSICA);
    CONTEUDO_aplicarLista(subida, musica);
    if (audio_lista_pegarTocando(musica) != 'S') audio_lista_reproduzir(musica);
    dados_mudarVariavel(0, CONTEUDO_VAR_MUSICA, static_cast<long>(musica), 0);
    return true;
}

void CONTEUDO_criarMusicaDaAbertura() {
    // Seconds 2 to 12 of the jingle, at half volume, from 2.5 s: with the logo.
    unsigned jingle = audio_criarLista();
    audio_lista_adicionarItem(jingle, const_cast<char*>("japanese_jingle.ogg"), 2000, 12000);
    CONTEUDO_mudarVolume(jingle, 500);
    unsigned configJingle = audio_configurarLista();
    audio_config_passarTempo(configJingle, 2500);
    audio_config_reproduzir(configJingle);
    CONTEUDO_aplicarLista(configJingle, jingle);

    // The music loops for ever; it starts silent at 12 s and rises to half volume by 14 s.
    unsigned musica = audio_criarLista();
    audio_lista_adicionarItem(musica, const_cast<char*>("Ufo Speeding.ogg"), 0, 0);
    audio_lista_pularPara(musica, 0, AUDIO_PULAR_SEMPRE);
    CONTEUDO_mudarVolume(musica, 0);
    unsigned configMusica = audio_configurarLista();
    audio_config_passarTempo(configMusica, CONTEUDO_MS_ABERTURA_BRANCO);
    audio_config_reproduzir(configMusica);
    audio_config_passarTempo(configMusica, CONTEUDO_MS_ABERTURA_SUBIDA);
    audio_config_mudarVolume(configMusica, CONTEUDO_VOLUME_MUSICA);
    CONTEUDO_aplicarLista(configMusica, musica);
    dados_mudarVariavel(0, CONTEUDO_VAR_MUSICA, static_cast<long>(musica), 0);
}

} // namespace

void CONTEUDO_jogador_criarSons() {
    if (!CONTEUDO_continuarMusica()) CONTEUDO_criarMusicaDaAbertura();

    // The end music, started by an end of the level.
    unsigned fim = audio_criarLista();
    audio_lista_adicionarItem(fim, const_cast<char*>("shoulder_angelv2_novocals.ogg"), 0, 0);
    audio_lista_pularPara(fim, 0, AUDIO_PULAR_SEMPRE);
    dados_mudarVariavel(0, CONTEUDO_VAR_SOM_FIM, static_cast<long>(fim), 0);

    CONTEUDO_efeitos_criar();
}
