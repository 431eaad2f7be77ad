// Video module internals: the module state, the records of layers, impressions, animations, texts,
// textures, fonts, cameras and their views, and the helpers the module's sources share. Only the module
// and its tests include it.
#pragma once

#include "motor/propriedades.h"
#include "motor/video.h"

#include <SFML/Graphics/Font.hpp>
#include <SFML/Graphics/Image.hpp>
#include <SFML/Graphics/RenderWindow.hpp>
#include <SFML/Graphics/Texture.hpp>
#include <SFML/Graphics/Vertex.hpp>
#include <SFML/Graphics/View.hpp>
#include <SFML/System/Clock.hpp>
#include <SFML/System/InputStream.hpp>

#include <functional>
#include <set>
#include <string>
#include <vector>

namespace sf {
class RenderTexture;
class Text;
} // namespace sf

enum { VIDEO_TIPO_ANIMACAO = 0, VIDEO_TIPO_ESCRITURA = 1, VIDEO_TIPO_PARTICULAS = 2 };

// Where every new impression starts.
enum { VIDEO_CAMADA_INICIAL = 10000 };
// Layers sit at position number + 1 of a vector that grows to reach them, and the frame visits every
// position; the game uses 1000 to 32000, so anything past this is refused rather than allocated.
enum { VIDEO_CAMADA_MAXIMA = 65535 };

// Largest side, pixels, of the off-screen picture a cut text segment is drawn through; a segment
// larger than that is drawn only in the part of this size nearest its cut.
enum { VIDEO_RECORTE_MAXIMO = 4096 };

// Presented frames over which the pace is judged, to tell whether the display waits for vertical sync.
enum { VIDEO_RITMO_AMOSTRAS = 30 };

// Frame pacing where vertical sync is asked for.
struct _video_ritmo {
    int taxa;                               // display refresh rate, Hz; 0 until asked
    char limitado;                          // 'S' once the frame limiter stands in for vertical sync
    char medindo;                           // 'S' while presented frames are being timed
    unsigned apresentados;                  // frames presented since measuring started
    sf::Clock relogio;                      // time since the previous present
    float intervalos[VIDEO_RITMO_AMOSTRAS]; // seconds between the last presents, a ring
};

struct _video_camera;
struct _video_visao;

// One draw of animations as a frame made it, for the frame benchmark to redraw with plain SFML: the
// picture, the view it went through and its triangles, in the view's coordinates.
struct _video_capturado {
    const sf::Texture* textura;
    sf::View visao;
    std::vector<sf::Vertex> vertices;
};

// The window's icon (video_mudarIcone).
struct _video_icone {
    std::string imagem;         // member of the resource archive; empty: no icon
    long x, y, largura, altura; // the rectangle cut from it, pixels
    sf::Image recortado;        // that rectangle centred on a transparent square; empty until cut
};

struct _video_estado {
    long larguraInterna;      // logical screen width, pixels
    long alturaInterna;       // logical screen height, pixels
    long larguraJanela;       // window width, pixels
    long alturaJanela;        // window height, pixels
    sf::RenderWindow* janela; // owned by the program entry
    long tempoVideo;          // video clock, milliseconds: sum of the positive frame durations
    char logar;               // 'S' to trace to the standard error stream
    char telaCheia;           // 'S' for full screen
    char vsync;               // 'S' to wait for vertical sync when presenting
    char desenhar;            // 'N' skips drawing and presenting (fixed-step runs)
    char cursorVisivel;       // 'S' shows the mouse cursor; nothing sets it, so it stays hidden
    std::string titulo;       // window title, as the program named it; empty until then
    sf::FloatRect quadro;     // where the logical screen lies in the window, fractions of its size

    unsigned cameras;     // persistent vector of cameras
    unsigned referencias; // persistent vector of camera references
    unsigned visoes;      // pointer vector of the camera views of the current frame
    unsigned texturas;    // persistent vector of _video_textura; position = texture handle
    unsigned fontes;      // persistent vector of _video_fonte; position = font handle
    unsigned camadas;     // pointer vector of _video_camada; layer n at position n + 1
    unsigned impressoes;  // persistent vector of _video_impressao; position = impression handle
    unsigned ligacoes;    // persistent vector of links

    unsigned long envios;           // pictures uploaded to the GPU so far (tests and benchmarks read it)
    _video_ritmo ritmo;             // pacing of presented frames
    std::set<std::string> avisados; // resource names already reported missing or damaged

    // Working lists of the camera layout, kept so that a frame allocates nothing once they have grown.
    std::vector<_video_camera*> arranjo;     // the cameras still in the layout, by zoom then left edge
    std::vector<_video_visao*> visoesLivres; // view records of earlier frames, ready for reuse
    // Off-screen picture that cut text segments are drawn through: made at the first one, grown when a
    // larger one comes, never shrunk, so drawing them allocates nothing once it is large enough.
    sf::RenderTexture* recorte;
    // Null but for the frame benchmark, which points it at a list to receive what the next frames draw.
    std::vector<_video_capturado>* captura;
    // Triangles of consecutive free-standing animations of one picture, waiting to go in one draw call;
    // never shrunk, so that batching allocates nothing once it has grown.
    std::vector<sf::Vertex> lote;
    const sf::Texture* loteTextura; // the picture they are of
    _video_icone icone;             // set on the window whenever it is created
    sf::Text* aviso;                // drawn over the dimmed picture (video_mudarAviso); null for none
    const char* falhaJanela;        // why the last video_criarJanela opened no window; null when it did
};

extern _video_estado VIDEO;

struct _video_camada {
    unsigned long numero; // the layer number
    unsigned impressoes;  // integer vector: handles of the layer's free-standing impressions, drawing order
    unsigned ligacoes;    // integer vector: handles of the layer's links, drawn first
};

// What every drawable shares; `registro` points to the record of its kind.
struct _video_impressao {
    unsigned long entidade;     // entity followed; 0 = none
    unsigned long camada;       // layer number
    long x, y;                  // tenths of a pixel, relative to the followed entity
    long largura, altura;       // tenths of a pixel; negative mirrors
    long rotacao;               // own rotation, tenths of a degree
    long vermelho, verde, azul; // thousandths
    long transparencia;         // thousandths: 0 opaque, 1000 invisible
    long tipo;                  // VIDEO_TIPO_*
    void* registro;             // the kind's record (malloc)
    unsigned long sistema;      // particle system this is a live particle of; 0 = none
    unsigned long ligacao;      // link this is a segment of; 0 = none
    unsigned long posicao;      // its own handle
    long usos;                  // particle systems and links using it as their template
};

// Everything a free-standing animation's vertices are worked out from, compared as one block.
struct _video_entradas {
    long corpoX, corpoY;              // the anchor, tenths of a pixel
    long corpoRotacao;                // tenths of a degree
    long corpoEscalaX, corpoEscalaY;  // thousandths
    long x, y, largura, altura;       // the impression's own, tenths of a pixel
    long rotacao;                     // the impression's own, tenths of a degree
    long vermelho, verde, azul;       // thousandths
    long transparencia;               // thousandths
    long larguraImagem, alturaImagem; // the picture, pixels
    long quadrosX, quadrosY;          // the picture's grid
    long coluna, linha;               // the frame shown, 0-based
};

// Values a free-standing animation reads through the registry every frame because they are managed
// (bound to an expression or referenced by one); the others come straight from their records.
enum {
    VIDEO_GERENCIADO_CORPO = 1, // any of the followed body's position, rotation or scale
    VIDEO_GERENCIADO_TEXTURA = 2,
    VIDEO_GERENCIADO_QUADRO_X = 4,
    VIDEO_GERENCIADO_QUADRO_Y = 8,
};

// A free-standing animation's vertices as the last frame that drew it worked them out. Tiles never
// move, so most frames find the inputs unchanged and only test these bounds against the views.
struct _video_montagem {
    unsigned long entidade;        // the entity the two fields below were taken for
    unsigned long geracaoGerencia; // the registry's generation when gerenciados was taken; 0 = take it
    unsigned gerenciados;          // VIDEO_GERENCIADO_* bits
    unsigned long versaoCorpo;     // the body's placement version the anchor was read at; 0 = read it
    char montada;                  // 'S' once triangulos hold what entradas give
    _video_entradas entradas;
    int quantidade;                       // vertices in triangulos: 6
    sf::Vertex triangulos[6];             // two triangles, in the coordinates of the view drawn through
    float esquerda, direita, cima, baixo; // their bounds, pixels
};

// An animation draws from its texture's shared GPU copy of the picture, so it needs nothing of its
// own on the GPU and none of its attributes ever forces an upload.
struct _video_animacao {
    unsigned long textura; // texture handle
    long quadroX;          // frame column, 0-based
    long quadroY;          // frame row, 0-based
    _video_montagem montagem;
};

// A text draws its own text object, built from the fields below whenever one of them changes.
struct _video_escritura {
    sf::Text* textoSFML; // the text object drawn; its font object outlives the font record
    unsigned long fonte; // font handle
    long tamanho;        // character size, pixels
    char negrito;        // 'S'/'N'
    char italico;        // 'S'/'N'
    char sublinhado;     // 'S'/'N'
    char* texto;         // UTF-8, own copy (malloc)
};

struct _video_textura {
    sf::Image* imagem;       // the decoded picture, until its GPU copy is made; null afterwards
    sf::Vector2u tamanho;    // the picture's size, pixels (0 by 0 when it did not decode)
    sf::Texture* texturaGPU; // the picture on the GPU, shared by every animation of it; made at first draw
    char* caminho;           // resource name it was opened with (own copy)
    unsigned quadrosX;       // frame columns, at least 1
    unsigned quadrosY;       // frame rows, at least 1
    long usos;               // further opens of the same name
};

struct _video_fonte {
    sf::Font* fonte;          // never destroyed: texts made with it keep drawing with it
    sf::InputStream* recurso; // the font reads its glyphs from here lazily, so it stays open with it
    char* caminho;            // resource name (own copy)
    long usos;                // further opens of the same name
};

void VIDEO_logar(const char* texto, int valor);

// What the media library writes on its error stream while fazer runs (it is not written out).
std::string VIDEO_escutarErros(const std::function<void()>& fazer);
// A picture or font the game asked for and could not have: one line on the standard error stream, once
// per name, whatever the log flag (a player sees holes in the scene, and must be told why).
// falta says what is wrong ("Imagem ausente do arquivo de recursos"); motivo is the decoder's own word.
void VIDEO_avisarRecurso(const char* falta, const char* caminho, const std::string& motivo);

// Frame pacing: create the window through criar, set up pacing after the window is (re)created,
// present a drawn frame.
void VIDEO_ritmo_criarJanela(const std::function<void()>& criar);
void VIDEO_ritmo_iniciar();
void VIDEO_ritmo_apresentar();

// Sets the icon named with video_mudarIcone on the open window (nothing when none is named).
void VIDEO_aplicarIcone();
// Cuts the icon from a picture being made a texture, when it is the icon's: the window is created after
// the level, and decoding the picture again then would cost the start-up its time.
void VIDEO_guardarIcone(const char* caminho, const sf::Image& imagem);

// Registers the property accessors of model 1 (impressions).
const char* VIDEO_registrarPropriedadesImpressao(); // null, or the first registration's error
long VIDEO_pegar(unsigned posicao);
const char* VIDEO_mudar(unsigned posicao, long valor);

// --- Particle systems ---

// One live particle; its impression is drawn by the system, never by a layer.
struct _video_particula {
    unsigned long impressao;       // the particle's own impression (a copy of the template)
    float rotacao;                 // rotation at birth, tenths of a degree
    float x, y;                    // position, pixels
    long velocidadeX, velocidadeY; // hundredths of a pixel per second
    long escalaX, escalaY;         // the anchor's scale at birth, thousandths
};

struct _video_particulas {
    unsigned long impressao;                   // template impression (its usos counts this system)
    unsigned configuracoes;                    // integer vector: configurations applied at each birth
    long tipo;                                 // emission area: 0 ellipse, anything else rectangle
    long centralidade;                         // -1000..1000: border .. centre
    long xAnterior, yAnterior;                 // anchor at the previous emission, tenths of a pixel
    long rotacaoAnterior;                      // anchor rotation then, tenths of a degree
    long velocidadeX, velocidadeY;             // hundredths of a pixel per second
    long margemVelocidadeX, margemVelocidadeY; // full width of the spread, same unit
    long estagnacao;                           // -1000..1000: where in the spread velocities fall
    long aceleracaoX, aceleracaoY;             // ten-thousandths of a pixel per second squared
    long frequencia;                           // thousandths of a particle per second
    long constancia;                           // 0..1000: 1000 exact, 0 most irregular
    long acumulador;                           // fraction of a particle carried over, units of 2^-31
    unsigned particulas;                       // pointer vector of _video_particula, oldest first
    char finalizando;                          // 'S' once destroyed, waiting for its particles to die
};

// Births per frame and live particles per system are capped, so that an absurd rate cannot stall a
// frame or exhaust memory; what the cap drops is simply not born.
enum { VIDEO_PARTICULAS_NASCIMENTOS_MAXIMO = 1024, VIDEO_PARTICULAS_VIVAS_MAXIMO = 16384 };

const char* VIDEO_desenharParticulas(_video_impressao* impressao, _video_particulas* particulas, long x,
                                     long y, int rotacao, int escalaX, int escalaY, unsigned comprimento,
                                     long preenchimento, unsigned duracao);
// A new record copying the system's settings and configuration list, with no particles; null when
// memory runs out. The copy's entity gives its reference.
_video_particulas* VIDEO_copiarParticulas(const _video_particulas* origem, const _video_impressao* copia);
// The anchor the next births are spread from: the entity's current position and rotation, or the origin.
void VIDEO_particulas_referenciar(_video_particulas* particulas, unsigned long entidade);
// Hands a live particle back: its layer becomes the system's and it leaves the system's list.
void VIDEO_particulas_soltar(_video_impressao* particula);
// Releases the configuration list, every live particle and the list, and gives the template back.
void VIDEO_liberarParticulas(_video_particulas* particulas);
const char* VIDEO_registrarPropriedadesParticulas(); // null, or the first registration's error

// --- Links ---

struct _video_ligacao {
    unsigned long entidadeA; // entity (and body) the chain starts at
    unsigned long entidadeB; // entity the chain goes to
    long forma;              // 0: segments of fixed length; 1: fixed number of segments
    unsigned long valor;     // form 0: segment length, pixels; form 1: number of segments
    unsigned long impressao; // template impression (its usos counts this link)
    unsigned segmentos;      // integer vector: segment impression handles, drawing order
    unsigned long camada;    // layer whose link list holds it
    unsigned long posicao;   // its own handle
};

// However far apart the bodies are or whatever count is asked, a chain holds at most this many segments.
enum { VIDEO_LIGACAO_SEGMENTOS_MAXIMO = 4096 };

// How a chain is laid in one frame: n segments from A, each step (sx, sy) tenths further.
struct _video_tracado {
    long n;
    long sx, sy;
    unsigned comprimento; // each segment stretched to this, tenths; 0 keeps the template's own size
    long preenchimento;   // the last segment is cut to this, tenths; 0 draws it whole
    long rotacao;         // of every segment, tenths of a degree; the last one takes it modulo 3600
};

_video_ligacao* VIDEO_pegarLigacao(unsigned ligacao);
// The layout for B at (dx, dy) tenths from A.
_video_tracado VIDEO_tracarLigacao(const _video_ligacao* ligacao, long dx, long dy);
const char* VIDEO_desenharLigacao(_video_ligacao* ligacao, unsigned duracao);
// Hands a segment back: its layer becomes the link's and it leaves the segment list.
void VIDEO_ligacao_soltar(_video_impressao* segmento);

// --- Templates (particle systems and links) ---

// Takes one use of the impression as a template: at its first use it leaves its layer for good.
void VIDEO_tomarModelo(_video_impressao* modelo);
// Gives one use back, if the impression still exists.
void VIDEO_devolverModelo(unsigned long modelo);
// Destroys an impression an owner holds; one the owner cannot destroy (it became a template meanwhile)
// is only detached from it, so that the owner's list always shrinks.
void VIDEO_destruirPosse(_video_impressao* impressao);
// Draws an owned impression (a particle or a segment) once, or once per camera view when it belongs to
// the world, and puts the default view back afterwards.
void VIDEO_desenharPosse(_video_impressao* impressao, long x, long y, int rotacao, int escalaX, int escalaY,
                         unsigned comprimento, long preenchimento, unsigned duracao);
// Destroys a copy that never became a particle or segment, at once even when it is a particle system
// (which would otherwise stay behind, finishing, in no layer).
void VIDEO_descartarCopia(unsigned h);
_video_camada* VIDEO_buscarCamada(unsigned long numero);
// Removes the last occurrence of h from an integer vector; false when it is not there.
bool VIDEO_removerDaLista(unsigned lista, unsigned long h);
// A layer with neither impressions nor links goes away.
void VIDEO_descartarSeVazia(_video_camada* camada);

// --- Textures ---

_video_textura* VIDEO_pegarTextura(unsigned textura);
_video_fonte* VIDEO_pegarFonte(unsigned fonte);
// The notice and the veil under it, over everything the layers drew.
void VIDEO_desenharAviso();
// Decodes the picture from the stream into a new texture named caminho (the caller keeps the stream).
unsigned VIDEO_inserirTextura(const char* caminho, sf::InputStream* fluxo, unsigned quadrosX,
                              unsigned quadrosY);
// Pictures video_abrirImagem has taken decoded ahead so far in this process (for tests).
unsigned VIDEO_pegarAntecipadasTomadas();
// The picture's GPU copy, uploaded the first time it is asked for (the decoded pixels are then dropped);
// null for an empty picture.
sf::Texture* VIDEO_textura_pegarGPU(_video_textura* textura);

// --- Layers and impressions ---

_video_camada* VIDEO_pegarCamada(unsigned long numero);
_video_impressao* VIDEO_pegarImpressao(unsigned impressao);
// Common initialisation of a new impression of the given kind, in layer 10000.
const char* VIDEO_construirImpressao(_video_impressao* impressao, int tipo, unsigned posicao);
void VIDEO_desenharCamada(_video_camada* camada, unsigned duracao);
const char* VIDEO_desenharImpressao(_video_impressao* impressao, long x, long y, int rotacao, int escalaX,
                                    int escalaY, unsigned comprimento, long preenchimento, unsigned duracao);

// Moving to the same layer again puts the impression on top of that layer; "Camada invalida" past the
// last layer.
const char* VIDEO_impressao_mudarCamada(unsigned h, long camada);
const char* VIDEO_impressao_destruirImpressao(unsigned h, long);

// Hexadecimal helpers of the colour text; the texts returned are new.
char* VIDEO_codigoHex(int valor);
char* VIDEO_codigoCor(int vermelho, int verde, int azul);
int VIDEO_valorHex(char digito);
char VIDEO_charHex(int digito);

// --- Animations ---

// The texture is checked before the animation: "Textura invalida", then "Animacao invalida".
const char* VIDEO_animacao_mudarTextura(unsigned h, long textura);
const char* VIDEO_registrarPropriedadesAnimacao(); // null, or the first registration's error
void VIDEO_rodar(float* xs, float* ys, int n, int angulo);
void VIDEO_ordenar4Y(float* xs, float* ys);
const char* VIDEO_desenharAnimacao(_video_impressao* impressao, _video_animacao* animacao, long x, long y,
                                   int rotacao, int escalaX, int escalaY, unsigned comprimento,
                                   float preenchimento);
// Adds a free-standing animation of a layer to the batch, through the current view, when it can be
// seen there; a batch of another picture is drawn first. Its vertices are worked out again only when
// something they come from changed.
void VIDEO_loteAdicionarAnimacao(_video_impressao* impressao);
// Draws the batch, if any, in one call.
void VIDEO_loteDesenhar();
// The followed body's position, rotation and scale (x, y, rotation, scale X, scale Y) read through the
// registry; the origin, unturned and unscaled, when the impression follows nothing.
void VIDEO_lerAncora(const _video_impressao* impressao, long* ancora);
// Releases what an animation holds besides its record.
void VIDEO_liberarAnimacao(_video_animacao* animacao);

// --- Texts ---

const char* VIDEO_registrarPropriedadesEscritura(); // null, or the first registration's error
// comprimento (a segment's length) and preenchimento (where it is cut, from its anchor), both in tenths,
// are 0 for a free-standing text. Returns null.
const char* VIDEO_desenharEscritura(_video_impressao* impressao, _video_escritura* escritura, long x, long y,
                                    int rotacao, int escalaX, int escalaY, unsigned comprimento,
                                    unsigned preenchimento);
// A new record with its own text and text object; null when memory runs out.
_video_escritura* VIDEO_copiarEscritura(const _video_escritura* origem);
// Releases what a text holds besides its record.
void VIDEO_liberarEscritura(_video_escritura* escritura);

// --- Cameras and references ---

// A rectangle of the world, tenths of a pixel.
struct _video_retangulo {
    long esquerda, direita, cima, baixo;
};

// The fields from zoom to viewport are the layout's working state, recomputed every frame.
struct _video_camera {
    long zoom;                           // thousandths; always positive
    long x, y;                           // tenths: fixed corner without references, extra room with them
    long largura, altura;                // tenths: the rectangle's size
    char marcada;                        // 'S' once merged into another camera this frame
    long larguraMax, alturaMax;          // tenths: the target the rectangle is widened to
    long deslocamentoX, deslocamentoY;   // tenths: how far the widening leans right (down), to part views
    long esquerda, direita, cima, baixo; // tenths: the rectangle, widened to the target by the end
    float viewport[4];                   // left, width, top, height: the view's share of the window, 0..1
    unsigned referencias;                // integer vector of the reference handles followed
    _video_retangulo exigido;            // tenths: what must stay in view (references and extra room)
    unsigned long posicao;               // its own handle, the last word when ordering cameras
};

struct _video_referencia {
    long margemEsq, margemDir, margemCim, margemBai; // pixels around the entity, never negative
    unsigned long entidade;                          // entity followed; its handle is its body's
};

// One view of the current frame; the record is malloc'd, the view new'd and owned by it.
struct _video_visao {
    sf::View* visao;
    float esquerda, direita, cima, baixo; // the world rectangle shown, pixels
};

_video_camera* VIDEO_pegarCamera(unsigned camera);
_video_referencia* VIDEO_pegarReferencia(unsigned referencia);
// The per-frame layout: empties visoes and builds one view per group of cameras. Returns 1.
int VIDEO_configurarCameras();
// The views of the current frame, in drawing order.
unsigned VIDEO_pegarQuantidadeVisoes();
_video_visao* VIDEO_pegarVisao(unsigned posicao);
// The window's view over the logical screen, stretched over the whole window.
void VIDEO_usarVisaoPadrao();
// Lays the logical screen in the window as it is now: VIDEO.quadro, the largest rectangle of the logical
// screen's shape, centred, with black bars on the other two sides.
void VIDEO_enquadrar();
const char* VIDEO_registrarPropriedadesCamera(); // null, or the first registration's error

// Cameras and references as property tables see them; the public setters go through the same accessors.
inline constexpr char VIDEO_CAMERA_INVALIDA[] = "Camera invalida";
inline constexpr char VIDEO_REFERENCIA_INVALIDA[] = "Referencia invalida";
using VIDEO_Cameras = engine_propriedades<_video_camera, VIDEO_pegarCamera, VIDEO_CAMERA_INVALIDA>;
using VIDEO_Referencias =
    engine_propriedades<_video_referencia, VIDEO_pegarReferencia, VIDEO_REFERENCIA_INVALIDA>;
