// Video module (number 3): the game window, pictures and fonts read from the resource archive, and
// numbered layers of drawable impressions composed on a 640 x 360 logical screen stretched over the
// window.
//
// Every numeric attribute of an impression is an engine property of model VIDEO_MODELO_IMPRESSAO at the
// impression's handle, so it can be read, written, bound and configured from anywhere; camera
// references and cameras are models of their own. Units: positions and sizes in tenths of a pixel,
// rotations in tenths of a degree, colour channels, transparency and scales in thousandths.
#pragma once

namespace sf {
class RenderWindow;
}

enum { VIDEO_MODELO_IMPRESSAO = 1, VIDEO_MODELO_REFERENCIA = 2, VIDEO_MODELO_CAMERA = 3 };

// The logical screen everything is composed on, pixels.
enum { VIDEO_LARGURA_LOGICA = 640, VIDEO_ALTURA_LOGICA = 360 };

// Impression properties (model VIDEO_MODELO_IMPRESSAO). Those named after a kind (animation, text,
// particle system) apply to impressions of that kind; the VIDEO_IMPRESSAO_ ones to every impression.
enum {
    // Animations.
    VIDEO_ANIMACAO_TEXTURA = 1,  // texture handle
    VIDEO_ANIMACAO_QUADRO_X = 2, // frame column, 0-based
    VIDEO_ANIMACAO_QUADRO_Y = 3, // frame row, 0-based

    // Texts.
    VIDEO_ESCRITURA_FONTE = 4,      // font handle
    VIDEO_ESCRITURA_TAMANHO = 5,    // character size, pixels
    VIDEO_ESCRITURA_NEGRITO = 6,    // 'S' or 'N'
    VIDEO_ESCRITURA_ITALICO = 7,    // 'S' or 'N'
    VIDEO_ESCRITURA_SUBLINHADO = 8, // 'S' or 'N'
    VIDEO_ESCRITURA_TEXTO = 9,      // pointer to the text

    // Particle systems.
    VIDEO_PARTICULAS_IMPRESSAO = 10,              // template impression handle
    VIDEO_PARTICULAS_ADICIONAR_CONFIGURACAO = 11, // write-only
    VIDEO_PARTICULAS_REMOVER_CONFIGURACAO = 12,   // write-only
    VIDEO_PARTICULAS_LIMPAR_CONFIGURACOES = 13,   // write-only, value ignored
    VIDEO_PARTICULAS_TIPO = 14,                   // emission area: 0 ellipse, anything else rectangle
    VIDEO_PARTICULAS_CENTRALIDADE = 15,           // -1000..1000
    VIDEO_PARTICULAS_VELOCIDADE_X = 16,           // hundredths of a pixel per second
    VIDEO_PARTICULAS_VELOCIDADE_Y = 17,
    VIDEO_PARTICULAS_MARGEM_VELOCIDADE_X = 18,
    VIDEO_PARTICULAS_MARGEM_VELOCIDADE_Y = 19,
    VIDEO_PARTICULAS_ESTAGNACAO = 20,   // -1000..1000
    VIDEO_PARTICULAS_ACELERACAO_X = 21, // ten-thousandths of a pixel per second squared
    VIDEO_PARTICULAS_ACELERACAO_Y = 22,
    VIDEO_PARTICULAS_FREQUENCIA = 23,        // thousandths of a particle per second
    VIDEO_PARTICULAS_CONSTANCIA = 24,        // 0..1000
    VIDEO_PARTICULAS_NUMERO_PARTICULAS = 25, // read-only

    // Every impression.
    VIDEO_IMPRESSAO_ENTIDADE = 26, // entity followed, 0 = none
    VIDEO_IMPRESSAO_CAMADA = 27,
    VIDEO_IMPRESSAO_X = 28,
    VIDEO_IMPRESSAO_Y = 29,
    VIDEO_IMPRESSAO_LARGURA = 30, // negative mirrors
    VIDEO_IMPRESSAO_ALTURA = 31,  // negative mirrors
    VIDEO_IMPRESSAO_ROTACAO = 32,
    VIDEO_IMPRESSAO_COR = 33, // pointer to a text of hexadecimal pairs "RRGGBB"; reads return a new text
    VIDEO_IMPRESSAO_VERMELHO = 34,
    VIDEO_IMPRESSAO_VERDE = 35,
    VIDEO_IMPRESSAO_AZUL = 36,
    VIDEO_IMPRESSAO_TRANSPARENCIA = 37, // 0 opaque, 1000 invisible
    VIDEO_IMPRESSAO_DESTRUIR = 38,      // write-only: any value destroys the impression
};

// Camera reference properties (model VIDEO_MODELO_REFERENCIA): margins around the entity, pixels.
enum {
    VIDEO_REFERENCIA_MARGEM_ESQ = 1,
    VIDEO_REFERENCIA_MARGEM_DIR = 2,
    VIDEO_REFERENCIA_MARGEM_CIM = 3,
    VIDEO_REFERENCIA_MARGEM_BAI = 4,
};

// Camera properties (model VIDEO_MODELO_CAMERA).
enum { VIDEO_CAMERA_X = 1, VIDEO_CAMERA_Y = 2, VIDEO_CAMERA_ZOOM = 3 };

// --- Module and window ---

// Keeps the flags and the window (owned by the caller), creates the collections and registers the
// module with its models, after the engine core. Null on success, or why not: the registry's error text,
// "o modulo engine deve ser iniciado antes do de video".
const char* video_iniciar(char logar, char telaCheia, char vsync, sf::RenderWindow* janela);
// The window's title (copied): the program names it, before or after video_iniciar; an open window
// takes it at once. Empty until named.
void video_mudarTitulo(const char* titulo);
// Opens, or reopens, the window with the current settings. Returns 0 whether or not a window opened:
// video_pegarFalhaJanela tells, and a window not made is also one line on the standard error stream.
int video_criarJanela();
// Why the last video_criarJanela (or a change below that reopens the window) left no window open; null
// when it opened one, and from the module's start until the first call.
const char* video_pegarFalhaJanela();
inline constexpr const char* VIDEO_JANELA_SEM_MODULO = "Modulo de video nao iniciado";
inline constexpr const char* VIDEO_JANELA_SEM_OBJETO = "Nenhuma janela dada a video_iniciar";
inline constexpr const char* VIDEO_JANELA_NAO_ABRIU = "A janela nao abriu";
// Advances the video clock and configurations by duracao milliseconds and draws one frame; nothing at
// all for duracao <= 0, so the previous frame stays on screen. Returns 0.
int video_atualizar(int duracao);
// 'N': the frame advances the clock and configurations but draws and presents nothing (fixed-step
// runs of the game logic); 'S', the default, draws.
void video_mudarDesenho(char desenhar);
char video_pegarDesenho();
// Draws and presents the current frame again, advancing nothing: a held game keeps its picture, with
// whatever changed around it (a notice, the window's size). 0, or -1 when nothing can be drawn.
int video_redesenhar();
// Dims the whole picture and writes `texto` (UTF-8, copied) centred over it in font `fonte` (a handle of
// video_abrirFonte), from the next frame drawn until a null text. Null, "Fonte invalida", or the
// memory text; a failed call leaves the notice as it was.
const char* video_mudarAviso(const char* texto, unsigned fonte);
// The module is no longer started: creations are refused until it starts again. Returns 0.
int video_finalizar();

long video_pegarLarguraInterna();
long video_pegarAlturaInterna();
// Take effect in the next camera layout, and for the default view the next time the window is created
// or a frame has drawn through camera views.
int video_mudarLarguraInterna(long largura);
int video_mudarAlturaInterna(long altura);
// The window's size in pixels.
long video_pegarLargura();
long video_pegarAltura();
// A point of the window as it is now, in pixels, to the same point of the picture in a window of the
// size above that the picture fills whole: the window may have been resized, or have another shape
// than the picture, which then lies between black bars. Unchanged while the window has that size.
void video_converterPonto(int* x, int* y);
char video_pegarTelaCheia();
// These three reopen the window at once.
int video_mudarTelaCheia(char telaCheia);
int video_mudarLargura(long largura);
int video_mudarAltura(long altura);

// The window's icon: the rectangle (pixels) of the archive's picture `imagem`, centred on a transparent
// square, set on the window now if it is open and each time it is created. A null name takes the
// icon away from windows created later. "Retangulo invalido" for a negative corner or an empty
// rectangle; a picture missing from the archive, or too small for the rectangle, is reported on the
// standard error stream when the icon is set, and leaves the window without one.
const char* video_mudarIcone(const char* imagem, long x, long y, long largura, long altura);

// Every function below that makes an object and returns its handle (pictures, fonts, impressions, links,
// configurations and their points, cameras, references) returns 0 before the module's start, and the
// call is refused on the standard error stream (engine_exigirInicio).

// --- Pictures and fonts, shared by resource name; each open counts one more user ---

// A picture cut into a grid of quadrosX by quadrosY animation frames. 0 when the archive has no such
// resource. A name already open returns the same handle and keeps its first grid.
unsigned video_abrirImagem(const char* caminho, unsigned quadrosX, unsigned quadrosY);
const char* video_destruirTextura(unsigned textura);
unsigned video_abrirFonte(const char* caminho);
const char* video_fecharFonte(unsigned fonte);
// Starts decoding the archive's pictures on a second thread, so that those the level opens next are
// ready when video_abrirImagem asks for them. Handles, warnings and the trace are the same as without
// it; with the trace on it does nothing, so the archive's trace lines keep their order. Call once the
// resource archive is open.
void video_anteciparImagens();
// Ends the decoding ahead: waits for the picture under way and drops those no one asked for. Pictures
// opened afterwards are decoded when asked for.
void video_encerrarAntecipacao();

// --- Impressions ---

// An animation shows one frame of a picture's grid; it starts one frame large, at frame (0, 0), in
// layer 10000. 0 when the texture does not exist.
unsigned video_criarAnimacao(unsigned textura);
// A text in a font at a character size in pixels (UTF-8, copied), plain, in layer 10000, its width and
// height its natural size. 0 when the font does not exist, the text is null or the impression cannot be
// stored. Its font may be closed afterwards: it keeps drawing, but its text properties can no longer
// change ("Fonte invalida").
unsigned video_criarEscritura(unsigned fonte, const char* texto, unsigned tamanho);
// A copy in no layer: its owner (a particle system or a link) draws it. A text's copy has its own text.
// 0 for an unknown source or when the copy cannot be stored.
unsigned video_copiarImpressao(unsigned impressao);
// A particle system emitting copies of the template impression, which leaves its layer at its first
// use and cannot be destroyed while used. It emits nothing until its rate is set; its emission area is
// its width and height (0: a point). Destroying it stops the emission; it vanishes once its last
// particle is gone. 0 when the template does not exist or the impression cannot be stored.
unsigned video_criarParticulas(unsigned impressao);
// Refused, changing nothing, while the impression is a template in use. When it goes (a system: with its
// last particle), every configuration driving it is cancelled and every value bound on it released,
// destroying the resources that read its values, before its handle is handed out again.
const char* video_destruirImpressao(unsigned impressao);
// Impressions not yet destroyed, of every kind, in a layer or not (templates, copies, particle systems).
unsigned video_pegarQuantidadeImpressoes();
// Cameras and camera references not yet destroyed.
unsigned video_pegarQuantidadeCameras();
// Destroys every link, impression, camera and reference, as their own destroy functions do; textures,
// fonts, the window and its icon stay: a game building its world again finds its pictures loaded.
void video_descartarObjetos();

// --- Links: chains of copies of a template laid from one body to another, redrawn every frame ---

// Fill forms of a link.
enum { VIDEO_LIGACAO_COMPRIMENTO_FIXO = 0, VIDEO_LIGACAO_QUANTIDADE_FIXA = 1 };

// In layer 10000, under its impressions, one segment stretched between the bodies. 0 when either entity
// has no body, the template does not exist or the link cannot be stored.
unsigned video_criarLigacao(unsigned entidadeA, unsigned entidadeB, unsigned impressao);
// Destroys its segments and gives the template back. Null, also for an unknown link.
const char* video_destruirLigacao(unsigned ligacao);
// "Ligacao invalida", "Impressao invalida" or null; the segments are remade from the new template.
const char* video_ligacao_mudarImpressao(unsigned ligacao, unsigned impressao);
// forma VIDEO_LIGACAO_COMPRIMENTO_FIXO: valor is a segment's length in pixels, the last one cut to what
// remains (drawn whole when nothing remains); VIDEO_LIGACAO_QUANTIDADE_FIXA: valor segments stretched to
// share the distance (0: none). At most 4096 segments are drawn, however far apart the bodies are.
// "Ligacao invalida", "Forma de preenchimento invalida" or null.
const char* video_ligacao_mudarPreenchimento(unsigned ligacao, int forma, unsigned valor);
// The field, or 0 for an unknown link.
unsigned video_ligacao_pegarImpressao(unsigned ligacao);
long video_ligacao_pegarFormaPreenchimento(unsigned ligacao);
unsigned video_ligacao_pegarValorPreenchimento(unsigned ligacao);

// --- Configurations of impressions (timed scripts of their properties) ---

unsigned video_configurarImpressao();
// Starts now (the video clock); 0 when the impression does not exist.
unsigned video_aplicarConfiguracaoImpressao(unsigned config, unsigned impressao);
const char* video_cancelarConfiguracaoImpressao(unsigned aplicada);
unsigned video_configuracao_impressao_criarPonto(unsigned config, unsigned destino, long acao);
const char* video_configuracao_impressao_passarTempo(unsigned config, long tempo);

// Approached over the current step.
const char* video_configuracao_animacao_mudarQuadroX(unsigned config, long quadro);
const char* video_configuracao_animacao_mudarQuadroY(unsigned config, long quadro);
const char* video_configuracao_escritura_mudarTamanho(unsigned config, long tamanho);
const char* video_configuracao_impressao_mudarCamada(unsigned config, long camada);
const char* video_configuracao_impressao_mudarX(unsigned config, long x);
const char* video_configuracao_impressao_mudarY(unsigned config, long y);
const char* video_configuracao_impressao_mudarRotacao(unsigned config, long rotacao);
const char* video_configuracao_impressao_mudarVermelho(unsigned config, long vermelho);
const char* video_configuracao_impressao_mudarVerde(unsigned config, long verde);
const char* video_configuracao_impressao_mudarAzul(unsigned config, long azul);
const char* video_configuracao_impressao_mudarTransparencia(unsigned config, long transparencia);

// Written when the current step ends.
const char* video_configuracao_animacao_mudarTextura(unsigned config, unsigned textura);
const char* video_configuracao_escritura_mudarFonte(unsigned config, unsigned fonte);
const char* video_configuracao_escritura_mudarNegrito(unsigned config, char negrito);
const char* video_configuracao_escritura_mudarItalico(unsigned config, char italico);
const char* video_configuracao_escritura_mudarSublinhado(unsigned config, char sublinhado);
const char* video_configuracao_particulas_mudarImpressao(unsigned config, unsigned impressao);
const char* video_configuracao_particulas_adicionarConfiguracao(unsigned config, unsigned configuracao);
const char* video_configuracao_particulas_removerConfiguracao(unsigned config, unsigned configuracao);
const char* video_configuracao_particulas_limparConfiguracoes(unsigned config);
const char* video_configuracao_particulas_mudarTipo(unsigned config, long tipo);
const char* video_configuracao_particulas_mudarCentralidade(unsigned config, long centralidade);
const char* video_configuracao_particulas_mudarVelocidadeX(unsigned config, long velocidade);
const char* video_configuracao_particulas_mudarVelocidadeY(unsigned config, long velocidade);
const char* video_configuracao_particulas_mudarMargemVelocidadeX(unsigned config, long margem);
const char* video_configuracao_particulas_mudarMargemVelocidadeY(unsigned config, long margem);
const char* video_configuracao_particulas_mudarEstagnacao(unsigned config, long estagnacao);
const char* video_configuracao_particulas_mudarAceleracaoX(unsigned config, long aceleracao);
const char* video_configuracao_particulas_mudarAceleracaoY(unsigned config, long aceleracao);
const char* video_configuracao_particulas_mudarFrequencia(unsigned config, long frequencia);
const char* video_configuracao_particulas_mudarConstancia(unsigned config, long constancia);
const char* video_configuracao_impressao_mudarEntidade(unsigned config, unsigned entidade);
// The text must outlive the configuration: its pointer is the value written.
const char* video_configuracao_impressao_mudarCor(unsigned config, char* cor);
const char* video_configuracao_impressao_destruirImpressao(unsigned config);

// --- Cameras and the references they follow ---
//
// A camera either looks at a fixed rectangle of the world or keeps its references in view: a reference
// is an entity with margins (pixels) around it. Every frame the cameras become views of the window:
// cameras of equal zoom whose rectangles meet share one view, cameras apart split the window. With no
// camera, world impressions are drawn through the window's default view (the world's top-left corner).

// Zoom 1000, X = Y = 0, no references. 0 when it cannot be stored.
unsigned video_criarCamera();
// Null, or the vector's error text for an unknown camera. Like an impression, a camera or a reference
// leaves no configuration, bound value or resource reading it behind.
const char* video_destruirCamera(unsigned camera);
// A reference to the entity, all margins 0. 0 when it cannot be stored.
unsigned video_criarReferencia(unsigned entidade);
// Null, or the vector's error text for an unknown reference. Cameras following it stop following it.
const char* video_destruirReferencia(unsigned referencia);
// The reference's position in the camera's list (from 1); 0 when either does not exist or the list
// cannot grow. A reference may be followed by several cameras.
unsigned video_camera_adicionarReferencia(unsigned camera, unsigned referencia);
// X and Y in tenths of a pixel, a signed value carried by the unsigned type: without references the
// left (top) edge of the fixed rectangle, with references extra room to the right (down) when positive,
// to the left (up) when negative. Null or "Camera invalida".
const char* video_camera_mudarX(unsigned camera, unsigned long x);
const char* video_camera_mudarY(unsigned camera, unsigned long y);
// Zoom in thousandths: 1000 shows world pixels at logical-screen size, 2000 magnifies twice. A zoom
// that is not positive (the value read as a signed 32-bit number) is refused with "Zoom invalido" and
// changes nothing. Otherwise null or "Camera invalida".
const char* video_camera_mudarZoom(unsigned camera, unsigned zoom);
// Margins in pixels. A negative margin (the value read as a signed 32-bit number) is refused with
// "Margem invalida" and changes nothing. Otherwise null or "Referencia invalida".
const char* video_referencia_mudarMargemEsq(unsigned referencia, unsigned margem);
const char* video_referencia_mudarMargemDir(unsigned referencia, unsigned margem);
const char* video_referencia_mudarMargemCim(unsigned referencia, unsigned margem);
const char* video_referencia_mudarMargemBai(unsigned referencia, unsigned margem);

// Continuous changes of a camera configuration, made with engine_criarConfig(ENGINE_MODULO_VIDEO,
// VIDEO_MODELO_CAMERA) and applied with engine_config_aplicar to a camera handle.
const char* video_configuracao_camera_mudarX(unsigned config, long x);
const char* video_configuracao_camera_mudarY(unsigned config, long y);
const char* video_configuracao_camera_mudarZoom(unsigned config, long zoom);

// --- Sound placement, seen from the views of the current frame ---

// Where a sound is heard and how loud: the direction from the listener (x to the right, y up, z the
// depth) inside a box of the logical screen's size, and the volume in thousandths.
struct _video_som {
    long x;      // within -larguraInterna .. larguraInterna
    long y;      // within -alturaInterna .. alturaInterna
    long z;      // the depth given x larguraInterna / 1000, shrunk with x and y when they are clamped
    long volume; // thousandths; 1000 for a range of 0 or less; negative beyond the range of a relative sound
};

// noMundo 'S': (x, y) is a world position in tenths of a pixel and alcance a range in thousandths of a
// view's diagonal, measured from the views of the current frame (from the default view when there is
// none). Any other noMundo: (x, y) is already relative to the listener, tenths of a pixel, x to the
// right and y up, and alcance is a range in pixels. z is the sound's depth.
// The record is malloc'd and the caller frees it; null only when memory runs out.
_video_som* video_calcularAudio(long x, long y, int z, int alcance, char noMundo);

// --- Reading what the module holds, for tools and tests ---

// 'S' when the impression exists (of any kind, in a layer or not), 'N' otherwise.
char video_existeImpressao(unsigned impressao);
// The resource name the picture was opened with, owned by the module and valid until the picture is
// destroyed; null for an unknown picture.
const char* video_textura_pegarCaminho(unsigned textura);
// The picture's whole size in pixels, every frame of its grid (0 by 0 when it did not decode). Null, or
// "Textura invalida" with nothing written.
const char* video_textura_pegarTamanho(unsigned textura, unsigned* largura, unsigned* altura);
// A copy of the picture's pixels as they are on the GPU, made there now if it was not yet: rows from the
// top, 4 bytes per pixel (red, green, blue, alpha), width x height of video_textura_pegarTamanho. A new
// heap block the caller frees; null for an unknown picture, one without a GPU copy (no window, or it did
// not decode), or when memory runs out.
unsigned char* video_textura_copiarPixels(unsigned textura);
// The world rectangle view `visao` (from 1, in the order the cameras laid them out for the latest frame)
// shows, tenths of a pixel, rounded. 'S', or 'N' with nothing written when there is no such view.
char video_pegarVisao(unsigned visao, long* esquerda, long* cima, long* direita, long* baixo);
