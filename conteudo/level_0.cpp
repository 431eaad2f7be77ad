// Level 0: background, tile map, terrain with its ground strips, and the level's objects.
//
// The level body and its two ground sensors have scale 100 (a tenth), so their shapes and the tiles
// that follow them are written at ten times their world size: tile columns are 7000 apart in
// impression X and 700 apart in the world.
#include "conteudo/conteudo.h"
#include "conteudo/level_0_mapa.h"

#include "dados/dados.h"
#include "engine/engine.h"
#include "entidades/entidades.h"
#include "fisica/fisica.h"
#include "video/video.h"

#include <cstdlib>
#include <cstring>
#include <string>

namespace {

void CONTEUDO_mudarImpressao(unsigned impressao, unsigned propriedade, long valor) {
    engine_propriedade_mudarValor(ENGINE_MODULO_VIDEO, VIDEO_MODELO_IMPRESSAO, propriedade, impressao, valor);
}

void CONTEUDO_mudarCorpo(unsigned entidade, unsigned propriedade, long valor) {
    engine_propriedade_mudarValor(ENGINE_MODULO_FISICA, FISICA_MODELO_CORPO, propriedade, entidade, valor);
}

long CONTEUDO_pegarCorpo(unsigned entidade, unsigned propriedade) {
    return engine_propriedade_pegarValor(ENGINE_MODULO_FISICA, FISICA_MODELO_CORPO, propriedade, entidade,
                                         nullptr);
}

// The texture handle of a tile image opened by the level, by name without ".png"; 0 if unknown.
unsigned CONTEUDO_imagemTile(const unsigned* imagens, const std::string& nome) {
    for (unsigned i = 0; i < CONTEUDO_QUANTIDADE_IMAGENS_TILES; i++)
        if (nome + ".png" == CONTEUDO_IMAGENS_TILES[i]) return imagens[i];
    return 0;
}

// Fills the global "tiles" array for one row ("7-17 CMM, 18 CSL"): the named runs, every other column 0.
void CONTEUDO_prepararLinha(const unsigned* imagens, const char* colunas) {
    unsigned tamanho = dados_variavel_pegarTamanho(0, "tiles", 0);
    for (unsigned k = 1; k <= tamanho; k++)
        dados_mudarVariavel(0, "tiles", 0, 1, k);
    for (const char* p = colunas; *p;) {
        char* fim;
        unsigned de = static_cast<unsigned>(strtoul(p, &fim, 10)), ate = de;
        if (*fim == '-') ate = static_cast<unsigned>(strtoul(fim + 1, &fim, 10));
        while (*fim == ' ')
            fim++;
        size_t letras = strcspn(fim, ",");
        unsigned imagem = CONTEUDO_imagemTile(imagens, std::string(fim, letras));
        for (unsigned k = de; k <= ate; k++)
            dados_mudarVariavel(0, "tiles", static_cast<long>(imagem), 1, k);
        p = fim + letras;
        while (*p == ',' || *p == ' ')
            p++;
    }
}

void CONTEUDO_anexarRetangulo(unsigned entidade, long largura, long altura, long x, long y) {
    unsigned figura = fisica_criarRetangulo(static_cast<int>(largura), static_cast<int>(altura));
    fisica_anexarFigura(entidade, figura, static_cast<int>(x), static_cast<int>(y));
}

// One terrain entry: its shape on the level body, then its ground strips on sensors A (big) and D (small).
void CONTEUDO_criarTerreno(unsigned nivel, unsigned sensorA, unsigned sensorD, const _conteudo_terreno& t) {
    if (t.pontos > 0) {
        unsigned poligono = fisica_criarPoligono();
        for (int i = 0; i < t.pontos; i++)
            fisica_poligono_adicionarPonto(poligono, t.valores[2 * i], t.valores[2 * i + 1]);
        fisica_anexarFigura(nivel, poligono, 0, 0);
    } else {
        CONTEUDO_anexarRetangulo(nivel, t.valores[0], t.valores[1], t.valores[2], t.valores[3]);
    }
    if (t.faixaLargura > 0) {
        CONTEUDO_anexarRetangulo(sensorA, t.faixaLargura, 1000, t.faixaX, t.faixaY - 1000);
        CONTEUDO_anexarRetangulo(sensorD, t.faixaLargura, 200, t.faixaX, t.faixaY - 200);
    }
}

// The objects that stand between terrain entries. Each joins here in the issue that builds its model.
void CONTEUDO_criarObjetos(unsigned, _conteudo_objeto objeto) {
    switch (objeto) {
    case CONTEUDO_TRAMPOLIM_1:            // trampolim (7350, 17080), "impulso" 1330
    case CONTEUDO_PONTE_1:                // ponte (10500, 8400)
    case CONTEUDO_VENTILADOR_1:           // ventilador (8007, 12250)
    case CONTEUDO_TRAMPOLIM_2:            // trampolim (14700, 12180), "impulso" 1100
    case CONTEUDO_VENTILADOR_2:           // ventilador (14607, 6300)
    case CONTEUDO_VENTILADOR_3:           // ventilador (6300, 5250)
    case CONTEUDO_PONTE_2_E_VENTILADOR_4: // ponte (3500, 15400), ventilador (2800, 14700)
    case CONTEUDO_NENHUM:
        break;
    }
}

} // namespace

void CONTEUDO_level_0_animar_tiles(unsigned nivel) {
    long camada = dados_pegarVariavel(nivel, "camada", 0);
    long x = dados_pegarVariavel(nivel, "x", 0), y = dados_pegarVariavel(nivel, "y", 0);
    unsigned colunas = dados_variavel_pegarTamanho(0, "tiles", 0);
    for (unsigned k = 1; k <= colunas; k++) {
        unsigned imagem = static_cast<unsigned>(dados_pegarVariavel(0, "tiles", 1, k));
        if (!imagem) continue;
        unsigned tile = video_criarAnimacao(imagem);
        CONTEUDO_mudarImpressao(tile, VIDEO_IMPRESSAO_CAMADA, camada);
        CONTEUDO_mudarImpressao(tile, VIDEO_IMPRESSAO_X, 10 * x + static_cast<long>(k - 1) * 7000);
        CONTEUDO_mudarImpressao(tile, VIDEO_IMPRESSAO_Y, 10 * y);
        CONTEUDO_mudarImpressao(tile, VIDEO_IMPRESSAO_ENTIDADE, nivel);
    }
}

void CONTEUDO_level_0_inicio(unsigned nivel) {
    unsigned fundo = video_criarAnimacao(video_abrirImagem("fundo.png", 1, 1));
    CONTEUDO_mudarImpressao(fundo, VIDEO_IMPRESSAO_CAMADA, 1000);

    unsigned imagens[CONTEUDO_MAXIMO_IMAGENS_TILES] = {};
    for (unsigned i = 0; i < CONTEUDO_QUANTIDADE_IMAGENS_TILES; i++)
        imagens[i] = video_abrirImagem(CONTEUDO_IMAGENS_TILES[i], 1, 1);

    dados_mudarVariavel(nivel, "x", 0, 0);
    for (unsigned i = 0; i < CONTEUDO_QUANTIDADE_LINHAS_TILES; i++) {
        const _conteudo_linhaTiles& linha = CONTEUDO_LINHAS_TILES[i];
        dados_mudarVariavel(nivel, "camada", linha.camada, 0);
        dados_mudarVariavel(nivel, "y", linha.y, 0);
        CONTEUDO_prepararLinha(imagens, linha.colunas);
        entidades_entidade_chamarFuncao(nivel, "animar_tiles");
    }

    long x = CONTEUDO_pegarCorpo(nivel, FISICA_CORPO_X), y = CONTEUDO_pegarCorpo(nivel, FISICA_CORPO_Y);
    unsigned sensorA = entidades_criarEntidade(CONTEUDO_MODELO_SENSOR, x, y);
    dados_mudarVariavel(sensorA, "plataforma", 'S', 1, 1u);
    unsigned sensorD = entidades_criarEntidade(CONTEUDO_MODELO_SENSOR, x, y);
    dados_mudarVariavel(sensorD, "plataforma", 'S', 1, 2u);

    for (unsigned i = 0; i < CONTEUDO_QUANTIDADE_TERRENO; i++) {
        CONTEUDO_criarTerreno(nivel, sensorA, sensorD, CONTEUDO_TERRENO[i]);
        CONTEUDO_criarObjetos(nivel, CONTEUDO_TERRENO[i].depois);
    }

    for (unsigned corpo : {nivel, sensorA, sensorD}) {
        CONTEUDO_mudarCorpo(corpo, FISICA_CORPO_ESCALA_X, 100);
        CONTEUDO_mudarCorpo(corpo, FISICA_CORPO_ESCALA_Y, 100);
    }

    entidades_criarEntidade(CONTEUDO_MODELO_JOGADOR, x + 7000, y + 16000); // starts the game
    // Still to join, in this order: the text event at (7000, 17000), and the two ends at (15400, 4900)
    // and (3500, 18000).
}

void CONTEUDO_level_0_gambiarra(unsigned) {
    entidades_criarEntidade(CONTEUDO_MODELO_PERSONAGEM, 0, 0);
    entidades_criarEntidade(CONTEUDO_MODELO_SIMPLES, 0, 0);
}
