// Level 0 as data: the tile map, row by row, and the terrain in creation order, with the places
// where the level's objects are created between terrain entries.
#pragma once

// One row of tiles: every column not named in `colunas` is empty. `colunas` lists runs as
// "7-17 CMM, 18 CSL" (columns from 1, image names without ".png").
struct _conteudo_linhaTiles {
    long camada;
    long y; // world Y of the row, entity units
    const char* colunas;
};

// The objects created between terrain entries, in the order the level creates them.
enum _conteudo_objeto {
    CONTEUDO_NENHUM,
    CONTEUDO_TRAMPOLIM_1,
    CONTEUDO_PONTE_1,
    CONTEUDO_VENTILADOR_1,
    CONTEUDO_TRAMPOLIM_2,
    CONTEUDO_VENTILADOR_2,
    CONTEUDO_VENTILADOR_3,
    CONTEUDO_PONTE_2_E_VENTILADOR_4,
};

// A terrain shape on the level body, tenths of a pixel. A polygon lists its points (x, y pairs);
// a rectangle gives width, height and the offset of its top-left corner. A ground strip marks the
// top surface: the big character's sensor gets width x 1000 at (faixaX, faixaY - 1000), the small
// one's width x 200 at (faixaX, faixaY - 200).
struct _conteudo_terreno {
    int pontos;        // polygon points; 0 for a rectangle
    long valores[10];  // polygon: x1, y1, x2, y2...; rectangle: largura, altura, x, y
    long faixaLargura; // 0 when the shape has no ground strip
    long faixaX, faixaY;
    _conteudo_objeto depois; // object(s) created right after this entry
};

extern const _conteudo_linhaTiles CONTEUDO_LINHAS_TILES[];
extern const unsigned CONTEUDO_QUANTIDADE_LINHAS_TILES;
extern const _conteudo_terreno CONTEUDO_TERRENO[];
extern const unsigned CONTEUDO_QUANTIDADE_TERRENO;
// Tile images in the order the level opens them (each 1 x 1).
enum { CONTEUDO_MAXIMO_IMAGENS_TILES = 19 };
extern const char* const CONTEUDO_IMAGENS_TILES[CONTEUDO_MAXIMO_IMAGENS_TILES];
extern const unsigned CONTEUDO_QUANTIDADE_IMAGENS_TILES;

// The level's objects and the player's start, in the order the level makes them.
enum _conteudo_lugar {
    CONTEUDO_LUGAR_TRAMPOLIM_1,
    CONTEUDO_LUGAR_PONTE_1,
    CONTEUDO_LUGAR_VENTILADOR_1,
    CONTEUDO_LUGAR_TRAMPOLIM_2,
    CONTEUDO_LUGAR_VENTILADOR_2,
    CONTEUDO_LUGAR_VENTILADOR_3,
    CONTEUDO_LUGAR_PONTE_2,
    CONTEUDO_LUGAR_VENTILADOR_4,
    CONTEUDO_LUGAR_JOGADOR, // where the player's character starts
    CONTEUDO_LUGAR_EVENTO,  // the text box met on landing
    CONTEUDO_LUGAR_FIM_1,   // up at the right
    CONTEUDO_LUGAR_FIM_2,   // the pit under bridge 2
    CONTEUDO_QUANTIDADE_LUGARES
};

// Where and how the level makes one object. Positions are relative to the level body, which stands at
// the world's origin, so they are world positions too.
struct _conteudo_objetoNivel {
    long x, y;          // entity units (tenths of a pixel)
    long impulso;       // trampolines: the launch impulse; 0 otherwise
    const char* imagem; // fans and ends: the picture; null otherwise
    long direcao;       // fans and ends: 1 to the right, -1 to the left; 0 otherwise
    long velocidade;    // fans: the blowing speed; 0 otherwise
};

// The object at `lugar`; null past the last one.
const _conteudo_objetoNivel* conteudo_level_0_pegarObjeto(unsigned lugar);
