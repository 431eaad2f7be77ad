// Physics module (module 2): one Bullet world held to the plane of the screen. Every entity has a body
// numbered with its handle; figures (rectangles, circles, lines, convex polygons) are attached to bodies;
// touching figures make collisions whose start, turn and end call entity functions by name.
//
// Units at this interface: lengths in tenths of a pixel, rotations in tenths of a degree, scales and
// masses in thousandths, times in milliseconds. Inside the world one unit is one pixel, Y grows downward.
//
// Engine properties: model 1 is the body (position = entity handle), model 2 the figure (position =
// figure handle). Their numbers are below; other modules and the game name them, never write the digits.
#pragma once

struct _fisica_corpo;

enum { FISICA_MODELO_CORPO = 1, FISICA_MODELO_FIGURA = 2 };

// Body properties (model FISICA_MODELO_CORPO), in the units above.
enum {
    FISICA_CORPO_X = 1,
    FISICA_CORPO_Y = 2,
    FISICA_CORPO_ROTACAO = 3,
    FISICA_CORPO_ESCALA_X = 4,
    FISICA_CORPO_ESCALA_Y = 5,
    FISICA_CORPO_VELOCIDADE_X = 6, // tenths of a pixel per second
    FISICA_CORPO_VELOCIDADE_Y = 7,
    FISICA_CORPO_VELOCIDADE_ROT = 8, // thousandths of a radian per second
    FISICA_CORPO_FORCA_X = 9,        // held: applied on every update while dynamic
    FISICA_CORPO_FORCA_Y = 10,
    FISICA_CORPO_TORCAO = 11,
    FISICA_CORPO_IMPULSO_X = 12, // write-only, reads 0
    FISICA_CORPO_IMPULSO_Y = 13,
    FISICA_CORPO_IMPULSO_ROT = 14,
    FISICA_CORPO_DIFICULDADE_MOV = 15, // damping, 1/2000
    FISICA_CORPO_DIFICULDADE_ROT = 16,
    FISICA_CORPO_MASSA = 17,
    FISICA_CORPO_DINAMICO = 18,   // 'S' or 'N'
    FISICA_CORPO_PODE_RODAR = 19, // 'S' or 'N'
};

// Figure properties (model FISICA_MODELO_FIGURA), thousandths.
enum {
    FISICA_FIGURA_DENSIDADE = 1,
    FISICA_FIGURA_ATRITO = 2,
    FISICA_FIGURA_AMORTECIMENTO = 3, // restitution loss, 0..1000
};

// --- Module lifecycle ---

// Builds the world and registers module 2, after the engine core; taxa is accepted and not used. 1, or 0
// when it could not start (the engine core not started or refusing the module, or memory ran out), with
// the reason in engine_pegarFalhaInicio.
int fisica_iniciar(char logar, int taxa);
// Advances the module by passo milliseconds: configurations, held forces, the world step, the refresh
// of body properties and at most one ending collision. Returns 1.
int fisica_atualizar(int passo);
// Destroys the world; the module is no longer started. Returns 1.
int fisica_finalizar();

// Every creation below (bodies, figures, configurations and their points) made before the module's start
// returns 0 and is refused on the standard error stream (engine_exigirInicio).

// --- Bodies ---

// Creates the (kinematic) body of entidade at (x, y); returns entidade, or 0.
unsigned fisica_criarCorpo(unsigned entidade, long x, long y);
const char* fisica_destruirCorpo(unsigned entidade);
char fisica_existeCorpo(unsigned entidade);
_fisica_corpo* fisica_corpo(unsigned entidade);
// A number that changes whenever the body's position, rotation or scale may have changed (a setter, a
// step that moved it, a new body in the handle); never the same for two bodies. 0 when there is no body.
// Lets a reader keep what it worked out from the placement until the body moves.
unsigned long fisica_corpo_pegarVersao(unsigned entidade);
// Destroys every body but `manter` (0 for none) and every figure, as their own destroy functions do: a
// game building its world again starts from an empty one, its pointer's body kept.
void fisica_descartarObjetos(unsigned manter);
// Bodies and figures not yet destroyed.
unsigned fisica_pegarQuantidadeCorpos();

unsigned fisica_configurarCorpo();
unsigned fisica_config_criarPonto(unsigned config, unsigned destino, long acao);
const char* fisica_config_passarTempo(unsigned config, long tempo);
// Starts the configuration on the body from the module's clock; 0 when there is no body.
unsigned fisica_aplicarConfiguracao(unsigned config, unsigned entidade);
const char* fisica_cancelarConfiguracao(unsigned aplicada);

// --- Figures ---

unsigned fisica_criarRetangulo(int largura, int altura);
// 0 for radius 0 as for any other failure.
unsigned fisica_criarCirculo(unsigned raio);
unsigned fisica_criarLinha(int x1, int y1, int x2, int y2);
unsigned fisica_criarPoligono();
const char* fisica_poligono_adicionarPonto(unsigned figura, long x, long y);
// (x, y) is the top-left corner of the figure's box in the body's frame (polygons: its origin).
const char* fisica_anexarFigura(unsigned entidade, unsigned figura, int x, int y);
const char* fisica_removerFiguraAnexada(unsigned entidade, unsigned figura);
// Detaches the figure from every body still carrying it, cancels the configurations driving it and
// releases the values bound on it (destroying the resources that read them), then releases it.
const char* fisica_destruirFigura(unsigned figura);

unsigned fisica_configurarFigura();
unsigned fisica_configFigura_criarPonto(unsigned config, unsigned destino, long acao);
const char* fisica_configFigura_passarTempo(unsigned config, long tempo);
unsigned fisica_aplicarConfigFigura(unsigned config, unsigned figura);
const char* fisica_cancelarConfigFigura(unsigned aplicada);

// --- Collisions ---

// Subscribes the entity's function (by name, copied) to the collisions of body corpo.
const char* fisica_tratarColisoes(unsigned entidade, unsigned corpo, const char* funcao);
// Removes the entity's most recent subscription on body corpo.
const char* fisica_pararDeTratarColisoes(unsigned entidade, unsigned corpo);
// Ends every subscription the entity made to any body's collisions (it is being destroyed: its handle will
// be another entity's). Returns how many were ended.
unsigned fisica_cancelarTratadores(unsigned entidade);

// Collision records held now: pairs of figures touching, or parted for less than the grace time.
unsigned fisica_pegarQuantidadeColisoes();

// Inside a handler: the collision of the event, and whether it is starting or ending ('S'/'N').
unsigned fisica_colisaoDoEvento();
char fisica_iniciandoColisao();
char fisica_terminandoColisao();

unsigned fisica_colisao_pegarPrimeiroCorpo(unsigned colisao);
unsigned fisica_colisao_pegarSegundoCorpo(unsigned colisao);
unsigned fisica_colisao_pegarOutroCorpo(unsigned colisao, unsigned corpo);
unsigned fisica_colisao_pegarFigura(unsigned colisao, unsigned corpo);
// The last contact point on that body, in its own frame, thousandths of a pixel.
long fisica_colisao_pegarX(unsigned colisao, unsigned corpo);
long fisica_colisao_pegarY(unsigned colisao, unsigned corpo);
// Direction from corpo toward the other body, tenths of a degree, 0 to 3599.
long fisica_colisao_pegarAngulo(unsigned colisao, unsigned corpo);
long fisica_colisao_pegarImpactoX(unsigned colisao, unsigned corpo);
long fisica_colisao_pegarImpactoY(unsigned colisao, unsigned corpo);
char fisica_colisao_pegarCancelada(unsigned colisao);
// 'S' lets the two figures pass through each other for as long as the collision lasts.
const char* fisica_colisao_mudarCancelada(unsigned colisao, char cancelada);
// figura 0 matches any figure of corpo; corpo 0 matches the figure on either body.
char fisica_colisao_comFigura(unsigned colisao, unsigned corpo, unsigned figura);
// 'S' when the collision is between the two bodies, in either order.
char fisica_colisao_entreCorpos(unsigned colisao, unsigned corpoA, unsigned corpoB);

// --- Reading a body's figures as the world holds them, for tools and tests ---

// Figures the body carries now; -1 when there is no body.
long fisica_corpo_pegarQuantidadeFiguras(unsigned entidade);
// The figure the body carries at `indice`, from 1, in the body's order: the order of attachment, except
// that removing a figure moves the body's last one into its place. 0 when there is none.
unsigned fisica_corpo_pegarFigura(unsigned entidade, unsigned indice);
// A figure's kind: 'R' rectangle, 'C' circle, 'L' line, 'P' polygon; 0 for an unknown figure.
char fisica_figura_pegarTipo(unsigned figura);
// The world box around the body's figure at `indice` (numbered as above) where the latest internal step
// left the body, tenths of a pixel, rounded. 'S', or 'N' with nothing written when there is no such
// body or figure.
char fisica_corpo_pegarCaixaFigura(unsigned entidade, unsigned indice, long* esquerda, long* cima,
                                   long* direita, long* baixo);
// Where the latest internal step left the body's centre, tenths of a pixel: read between steps, the
// position properties run ahead of it by the time left over. 'S', or 'N' with nothing written when
// there is no body.
char fisica_corpo_pegarPosicaoNoPasso(unsigned entidade, long* x, long* y);
