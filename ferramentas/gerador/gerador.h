// The pictures, music and review sheet of Moss Rover 2, drawn and synthesised from code.
#pragma once

#include "tela.h"

#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace gerador {

// Pictures that follow bodies of scale 100 are drawn by the game at a tenth of their size:
// a tile is 70 world pixels, so 700 picture pixels.
constexpr int BLOCO = 700;
// One cell of the character sheet (world pixels at full size); 31 columns and 3 rows.
constexpr int CELULA_L = 75;
constexpr int CELULA_A = 100;
constexpr int COLUNAS_PERSONAGEM = 31;
constexpr int LINHAS_PERSONAGEM = 3;
constexpr int QUADROS_VENTILADOR = 6;

// Tiles by member name without ".png" ("SSL", "CMM", ...).
Tela desenharBloco(const std::string& nome);
extern const std::vector<std::string> NOMES_BLOCOS;

Tela desenharTrampolim();
Tela desenharMeiaMola();
Tela desenharMola();
Tela desenharPonte();
Tela desenharVentilador(); // facing left; the other fan is its mirror
Tela desenharCaixaDeTexto();
Tela desenharBotao(bool pressionado);
Tela desenharBranco();
Tela desenharPersonagem();
Tela desenharFundo();
Tela desenharLogo();
Tela desenharFim1();
Tela desenharFim2();
Tela desenharDonut();

// The assisted mode's size clock: QUADROS_RELOGIO columns, the ring filled to (column + 1) shares of the
// period; row 0 holds the big rover (big comes next), row 1 the small one. Cells CELULA_RELOGIO square.
constexpr int QUADROS_RELOGIO = 40;
constexpr int LINHAS_RELOGIO = 2;
constexpr int CELULA_RELOGIO = 80;
Tela desenharRelogio();

// Draws the rover at full size with its wheel's bottom at (x, y); used by the sheet and the end pictures.
struct Pose {
    float frente = 1;   // facing: 1 right, -1 left, values between turn it round
    float roda = 0;     // wheel turn, degrees
    float salto = 0;    // body height above rest, pixels (negative crouches)
    float achatar = 1;  // vertical squash of the body (below 1 squashes)
    float inclinar = 0; // lean forward, degrees
    float antena = 0;   // antenna sway backwards, degrees
    float olharY = 0;   // eye looks up (<0) or down (>0), pixels
    int rastro = 0;     // speed streaks behind
};
void desenharRover(Tela& t, float x, float y, const Pose& p, float escala = 1.0f);

// Rounded hand-drawn capitals and digits for titles (only the letters the game's titles need).
void desenharLetreiro(Tela& t, const std::string& texto, float x, float y, float altura, Cor preenchimento,
                      Cor contorno);
float larguraLetreiro(const std::string& texto, float altura);
// A 5 x 7 pixel font for the review sheet's captions.
void escreverPequeno(Tela& t, const std::string& texto, int x, int y, int escala, Cor c);

// The review sheet: the level as the tile map lays it, with the terrain outlines, and every picture.
Tela desenharFolhaDeContato(const std::map<std::string, Tela>& figuras);

// White noise in [-1, 1) from a seed: the same seed gives the same sound on every machine.
struct Ruido {
    uint32_t s;
    explicit Ruido(uint32_t semente) : s(semente * 2654435761U + 1) {}
    float operator()() {
        s = s * 1664525U + 1013904223U;
        return ((s >> 9) * (1.0f / 4194304.0f)) - 1.0f;
    }
};

// Music: each returns false when the file cannot be written.
bool gravarJingle(const std::string& caminho);
bool gravarMusicaDaFase(const std::string& caminho);
bool gravarMusicaDoFim(const std::string& caminho);

// Sound effects (efeitos.cpp), mono, each returning false when the file cannot be written.
bool gravarEfeitoPulo(const std::string& caminho);
bool gravarEfeitoAterrissagem(const std::string& caminho);
bool gravarEfeitoTrampolim(const std::string& caminho);
bool gravarEfeitoPonteAbrindo(const std::string& caminho);
bool gravarEfeitoPonteFechando(const std::string& caminho);
bool gravarEfeitoVento(const std::string& caminho); // loops
bool gravarEfeitoEncolher(const std::string& caminho);
bool gravarEfeitoCrescer(const std::string& caminho);

} // namespace gerador
