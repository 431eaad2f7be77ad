// Level 0: background, tile map, terrain with its ground strips, and the level's objects.
//
// The level body and its two ground sensors have scale 100 (a tenth), so their shapes and the tiles
// that follow them are written at ten times their world size: tile columns are 7000 apart in
// impression X and 700 apart in the world.
#include "conteudo/conteudo.h"
#include "conteudo/conteudo_interno.h"
#include "conteudo/level_0_mapa.h"

#include <cstdlib>
#include <cstring>
#include <string>

namespace {

// The texture handle of a tile image opened by the level, by name without ".png"; 0 if unknown.
unsigned CONTEUDO_imagemTile(const unsigned* imagens, const std::string& nome) {
    // Linear search over the opened tile images. The index into `imagens` matches
    // CONTEUDO_IMAGENS_TILES because CONTEUDO_level_0_inicio opens them in that order. A name with
    // no match gives 0, and CONTEUDO_level_0_animar_tiles skips 0, so that run of columns stays
    // empty.
    for (unsigned i = 0; i < CONTEUDO_QUANTIDADE_IMAGENS_TILES; i++)
        if (nome + ".png" == CONTEUDO_IMAGENS_TILES[i]) return imagens[i];
    return 0;
}

// Fills the global "tiles" array for one row ("7-17 CMM, 18 CSL"): the named runs, every other column 0.
void CONTEUDO_prepararLinha(const unsigned* imagens, const char* colunas) {
    // Every slot of the shared array is zeroed first, so tiles from the previous row do not carry
    // over into this one. Slots are numbered from 1 up to the array's own size.
    unsigned tamanho = dados_variavel_pegarTamanho(0, CONTEUDO_VAR_TILES, 0);
    for (unsigned k = 1; k <= tamanho; k++)
        dados_mudarVariavel(0, CONTEUDO_VAR_TILES, 0, 1, k);
    for (const char* p = colunas; *p;) {
        char* fim;
        // Each run is "first-last name" or "column name". For example, "7-17 CMM" gives de 7 and
        // ate 17, while "18 CSL" has no dash and gives de = ate = 18.
        unsigned de = static_cast<unsigned>(strtoul(p, &fim, 10)), ate = de;
        if (*fim == '-') ate = static_cast<unsigned>(strtoul(fim + 1, &fim, 10));
        while (*fim == ' ')
            fim++;
        // The image name is everything from the first non-space character up to the next comma or
        // the end of the string.
        size_t letras = strcspn(fim, ",");
        unsigned imagem = CONTEUDO_imagemTile(imagens, std::string(fim, letras));
        for (unsigned k = de; k <= ate; k++)
            dados_mudarVariavel(0, CONTEUDO_VAR_TILES, static_cast<long>(imagem), 1, k);
        // Steps past the comma and any spaces to the start of the next run. The loop ends at the
        // string's terminator.
        p = fim + letras;
        while (*p == ',' || *p == ' ')
            p++;
    }
}

// One terrain entry: its shape on the level body, then its ground strips on sensors A (big) and D (small).
void CONTEUDO_criarTerreno(unsigned nivel, unsigned sensorA, unsigned sensorD, const _conteudo_terreno& t) {
    // A positive point count means a polygon read as x, y pairs from `valores`. Otherwise the
    // first four values are the rectangle's width, height, x and y.
    if (t.pontos > 0) {
        unsigned poligono = fisica_criarPoligono();
        for (int i = 0; i < t.pontos; i++)
            fisica_poligono_adicionarPonto(poligono, t.valores[2 * i], t.valores[2 * i + 1]);
        fisica_anexarFigura(nivel, poligono, 0, 0);
    } else {
        CONTEUDO_anexarRetangulo(nivel, t.valores[0], t.valores[1], t.valores[2], t.valores[3]);
    }
    if (t.faixaLargura > 0) {
        // Both strips end at faixaY, so their bottom edge lies on the surface. For example, with
        // faixaY 5000, sensor A covers Y 4000 to 5000 and sensor D covers Y 4800 to 5000, both
        // faixaLargura wide from faixaX.
        CONTEUDO_anexarRetangulo(sensorA, t.faixaLargura, 1000, t.faixaX, t.faixaY - 1000);
        CONTEUDO_anexarRetangulo(sensorD, t.faixaLargura, 200, t.faixaX, t.faixaY - 200);
    }
}

// The object at `lugar` of the level's table, placed from the level body's position (x, y).
unsigned CONTEUDO_criarTrampolim(long x, long y, _conteudo_lugar lugar) {
    const _conteudo_objetoNivel* o = conteudo_level_0_pegarObjeto(lugar);
    // The table's offsets are added to the level body's position. The impulse is stored on the new
    // trampoline's variable.
    unsigned t = entidades_criarEntidade(CONTEUDO_MODELO_TRAMPOLIM, x + o->x, y + o->y);
    CONTEUDO_mudarVar(t, CONTEUDO_VAR_IMPULSO, o->impulso);
    return t;
}

unsigned CONTEUDO_criarPonte(long x, long y, _conteudo_lugar lugar) {
    const _conteudo_objetoNivel* o = conteudo_level_0_pegarObjeto(lugar);
    return entidades_criarEntidade(CONTEUDO_MODELO_PONTE, x + o->x, y + o->y);
}

unsigned CONTEUDO_criarVentilador(long x, long y, _conteudo_lugar lugar) {
    const _conteudo_objetoNivel* o = conteudo_level_0_pegarObjeto(lugar);
    unsigned v = entidades_criarEntidade(CONTEUDO_MODELO_VENTILADOR, x + o->x, y + o->y);
    CONTEUDO_mudarVar(v, CONTEUDO_VAR_IMAGEM,
                      reinterpret_cast<long>(o->imagem)); // a literal: the variable keeps the pointer
    CONTEUDO_mudarVar(v, CONTEUDO_VAR_LARGURA, 2);
    CONTEUDO_mudarVar(v, CONTEUDO_DIRECAO, o->direcao);
    CONTEUDO_mudarVar(v, CONTEUDO_VAR_VELOCIDADE, o->velocidade);
    CONTEUDO_chamar(v, CONTEUDO_VENTILADOR_INICIAR);
    return v;
}

// The objects that stand between terrain entries, at positions relative to the level's body (x, y).
void CONTEUDO_criarObjetos(long x, long y, _conteudo_objeto objeto) {
    // Only CONTEUDO_PONTE_2_E_VENTILADOR_4 creates two objects, the bridge first and then the fan.
    // CONTEUDO_NENHUM creates nothing.
    switch (objeto) {
    case CONTEUDO_TRAMPOLIM_1:
        CONTEUDO_criarTrampolim(x, y, CONTEUDO_LUGAR_TRAMPOLIM_1);
        break;
    case CONTEUDO_PONTE_1:
        CONTEUDO_criarPonte(x, y, CONTEUDO_LUGAR_PONTE_1);
        break;
    case CONTEUDO_VENTILADOR_1:
        CONTEUDO_criarVentilador(x, y, CONTEUDO_LUGAR_VENTILADOR_1);
        break;
    case CONTEUDO_TRAMPOLIM_2:
        CONTEUDO_criarTrampolim(x, y, CONTEUDO_LUGAR_TRAMPOLIM_2);
        break;
    case CONTEUDO_VENTILADOR_2:
        CONTEUDO_criarVentilador(x, y, CONTEUDO_LUGAR_VENTILADOR_2);
        break;
    case CONTEUDO_VENTILADOR_3:
        CONTEUDO_criarVentilador(x, y, CONTEUDO_LUGAR_VENTILADOR_3);
        break;
    case CONTEUDO_PONTE_2_E_VENTILADOR_4:
        CONTEUDO_criarPonte(x, y, CONTEUDO_LUGAR_PONTE_2);
        CONTEUDO_criarVentilador(x, y, CONTEUDO_LUGAR_VENTILADOR_4);
        break;
    case CONTEUDO_NENHUM:
        break;
    }
}

// The text box the character meets as it lands at the start.
void CONTEUDO_criarEvento(long x, long y) {
    const _conteudo_objetoNivel* o = conteudo_level_0_pegarObjeto(CONTEUDO_LUGAR_EVENTO);
    unsigned e = entidades_criarEntidade(CONTEUDO_MODELO_EVENTO, x + o->x, y + o->y);
    // The array is static, so the pointer stored in the variable stays valid after this function
    // returns.
    static const char TEXTO[] = "Your size change device was damaged!\nCan you explore the planet like this?";
    CONTEUDO_mudarVar(e, CONTEUDO_VAR_TEXTO, reinterpret_cast<long>(TEXTO));
    CONTEUDO_mudarVar(e, CONTEUDO_VAR_VEZES, 1);
    CONTEUDO_mudarCorpo(e, FISICA_CORPO_ROTACAO, -900);
    CONTEUDO_chamar(e, CONTEUDO_EVENTO_INICIAR);
}

unsigned CONTEUDO_criarFim(long x, long y, _conteudo_lugar lugar) {
    const _conteudo_objetoNivel* o = conteudo_level_0_pegarObjeto(lugar);
    unsigned f = entidades_criarEntidade(CONTEUDO_MODELO_FIM, x + o->x, y + o->y);
    CONTEUDO_mudarVar(f, CONTEUDO_VAR_IMG_FIM, video_abrirImagem(o->imagem, 1, 1));
    CONTEUDO_mudarVar(f, CONTEUDO_DIRECAO, o->direcao);
    if (CONTEUDO_assistido())
        CONTEUDO_mudarVar(f, CONTEUDO_VAR_NUMERO, lugar == CONTEUDO_LUGAR_FIM_1 ? 1 : 2);
    return f;
}

} // namespace

void CONTEUDO_level_0_animar_tiles(unsigned nivel) {
    // Reads the layer, X and Y that CONTEUDO_level_0_inicio stored on the level just before
    // calling this for the row now held in the shared array.
    long camada = dados_pegarVariavel(nivel, CONTEUDO_VAR_CAMADA, 0);
    long x = dados_pegarVariavel(nivel, CONTEUDO_VAR_X, 0), y = dados_pegarVariavel(nivel, CONTEUDO_VAR_Y, 0);
    unsigned colunas = dados_variavel_pegarTamanho(0, CONTEUDO_VAR_TILES, 0);
    for (unsigned k = 1; k <= colunas; k++) {
        unsigned imagem = static_cast<unsigned>(dados_pegarVariavel(0, CONTEUDO_VAR_TILES, 1, k));
        if (!imagem) continue;
        unsigned tile = video_criarAnimacao(imagem);
        CONTEUDO_mudarImpressao(tile, VIDEO_IMPRESSAO_CAMADA, camada);
        // Column k sits (k - 1) × 7000 to the right. For example, with x 0 and k 3, impression X
        // is 0 + 2 × 7000 = 14000.
        CONTEUDO_mudarImpressao(tile, VIDEO_IMPRESSAO_X, 10 * x + static_cast<long>(k - 1) * 7000);
        CONTEUDO_mudarImpressao(tile, VIDEO_IMPRESSAO_Y, 10 * y);
        // Attaching the tile to the level entity draws it relative to that body.
        CONTEUDO_mudarImpressao(tile, VIDEO_IMPRESSAO_ENTIDADE, nivel);
    }
}

void CONTEUDO_level_0_inicio(unsigned nivel) {
    if (CONTEUDO_assistido()) CONTEUDO_assistido_iniciarNivel();
    unsigned fundo = video_criarAnimacao(video_abrirImagem("fundo.png", 1, 1));
    CONTEUDO_mudarImpressao(fundo, VIDEO_IMPRESSAO_CAMADA, CONTEUDO_CAMADA_FUNDO);

    // Zero-initialised, so any slot past CONTEUDO_QUANTIDADE_IMAGENS_TILES reads as 0.
    unsigned imagens[CONTEUDO_MAXIMO_IMAGENS_TILES] = {};
    for (unsigned i = 0; i < CONTEUDO_QUANTIDADE_IMAGENS_TILES; i++)
        imagens[i] = video_abrirImagem(CONTEUDO_IMAGENS_TILES[i], 1, 1);

    // X is 0 for every row, and only the layer and Y change between rows.
    dados_mudarVariavel(nivel, CONTEUDO_VAR_X, 0, 0);
    for (unsigned i = 0; i < CONTEUDO_QUANTIDADE_LINHAS_TILES; i++) {
        const _conteudo_linhaTiles& linha = CONTEUDO_LINHAS_TILES[i];
        dados_mudarVariavel(nivel, CONTEUDO_VAR_CAMADA, linha.camada, 0);
        dados_mudarVariavel(nivel, CONTEUDO_VAR_Y, linha.y, 0);
        CONTEUDO_prepararLinha(imagens, linha.colunas);
        // Each row must be prepared and drawn before the next loop pass overwrites the shared
        // "tiles" array. Calling these two steps out of order would draw another row's tiles.
        CONTEUDO_chamar(nivel, CONTEUDO_LEVEL_0_ANIMAR_TILES);
    }

    // Both sensors start at the level body's position, so the strip offsets written for the level
    // line up with its terrain shapes.
    long x = CONTEUDO_corpo(nivel, FISICA_CORPO_X), y = CONTEUDO_corpo(nivel, FISICA_CORPO_Y);
    unsigned sensorA = entidades_criarEntidade(CONTEUDO_MODELO_SENSOR, x, y);
    // Sensor A marks platforms for the big size and sensor D marks them for the small size.
    dados_mudarVariavel(sensorA, CONTEUDO_VAR_PLATAFORMA, 'S', 1, static_cast<unsigned>(CONTEUDO_GRANDE));
    unsigned sensorD = entidades_criarEntidade(CONTEUDO_MODELO_SENSOR, x, y);
    dados_mudarVariavel(sensorD, CONTEUDO_VAR_PLATAFORMA, 'S', 1, static_cast<unsigned>(CONTEUDO_PEQUENO));

    for (unsigned i = 0; i < CONTEUDO_QUANTIDADE_TERRENO; i++) {
        CONTEUDO_criarTerreno(nivel, sensorA, sensorD, CONTEUDO_TERRENO[i]);
        // The object named by the entry's `depois` field is created right after that entry's
        // terrain, which keeps the table's creation order.
        CONTEUDO_criarObjetos(x, y, CONTEUDO_TERRENO[i].depois);
    }

    // Scale 100 is applied after every shape and strip has been attached to the level body and the
    // two sensors.
    for (unsigned corpo : {nivel, sensorA, sensorD})
        CONTEUDO_mudarEscala(corpo, 100);

    const _conteudo_objetoNivel* inicio = conteudo_level_0_pegarObjeto(CONTEUDO_LUGAR_JOGADOR);
    entidades_criarEntidade(CONTEUDO_MODELO_JOGADOR, x + inicio->x, y + inicio->y); // starts the game
    CONTEUDO_criarEvento(x, y);
    CONTEUDO_criarFim(x, y, CONTEUDO_LUGAR_FIM_1);
    // Y is set only on the second end. For that end, CONTEUDO_criarPersonagemFinal draws the
    // closing character at Y 1060 + 1019 = 2079.
    CONTEUDO_mudarVar(CONTEUDO_criarFim(x, y, CONTEUDO_LUGAR_FIM_2), CONTEUDO_VAR_Y, 1060);
}

void CONTEUDO_level_0_gambiarra(unsigned) {
    // Both entities are created at the origin, and their handles are not kept or configured here.
    entidades_criarEntidade(CONTEUDO_MODELO_PERSONAGEM, 0, 0);
    entidades_criarEntidade(CONTEUDO_MODELO_SIMPLES, 0, 0);
}
