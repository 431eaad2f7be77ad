// Cameras and camera references: which parts of the world the window shows.
//
// Every frame, before anything is drawn, the cameras become the views of VIDEO.visoes. A camera's
// rectangle is fixed, or spans the margin boxes of the entities it follows; cameras of equal zoom
// whose rectangles meet become one; the cameras left share the window as a split screen, each view
// with a part proportional to what it has to show; each rectangle is then widened to its part's
// proportions. Equal-zoom views that would overlap once widened lean away from each other, and if
// they still overlap they are merged and the window is shared again.
//
// Depends on the engine core (vectors, properties, configurations) and reads entity positions from
// the physics module's body properties.
#include "motor/engine.h"
#include "motor/fisica.h"
#include "motor/video.h"
#include "video/video_interno.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <new>

// World coordinates and margins are held within this many tenths (ten million pixels), and the logical
// screen within VIDEO_LOGICA_MAXIMA pixels, so that the layout's products of two sizes stay well
// inside a long whatever a setter was given.
static const long VIDEO_LIMITE_MUNDO = 100000000L;
static const long VIDEO_LOGICA_MAXIMA = 100000L;

_video_camera* VIDEO_pegarCamera(unsigned camera) {
    return static_cast<_video_camera*>(
        engine_vetorPersistente_pegarPonteiro(ENGINE_MODULO_VIDEO, VIDEO.cameras, camera));
}

_video_referencia* VIDEO_pegarReferencia(unsigned referencia) {
    return static_cast<_video_referencia*>(
        engine_vetorPersistente_pegarPonteiro(ENGINE_MODULO_VIDEO, VIDEO.referencias, referencia));
}

// ---------------------------------------------------------------------------------------------------
// Creation and destruction
// ---------------------------------------------------------------------------------------------------

unsigned video_criarCamera() {
    if (engine_exigirInicio(ENGINE_MODULO_VIDEO, __func__) != 'S') return 0;
    _video_camera* camera = static_cast<_video_camera*>(calloc(1, sizeof(_video_camera)));
    if (!camera) return 0;
    camera->zoom = 1000;
    camera->marcada = 'N';
    camera->referencias = engine_criarVetorInteiro(ENGINE_MODULO_VIDEO);
    if (!camera->referencias) {
        free(camera);
        return 0;
    }
    unsigned h = engine_vetorPersistente_adicionarPonteiro(ENGINE_MODULO_VIDEO, VIDEO.cameras, camera);
    if (!h) {
        engine_destruirVetorInteiro(ENGINE_MODULO_VIDEO, camera->referencias);
        free(camera);
        return 0;
    }
    camera->posicao = h;
    return h;
}

const char* video_destruirCamera(unsigned camera) {
    _video_camera* c = VIDEO_pegarCamera(camera);
    unsigned lista = c ? c->referencias : 0;
    // The handle goes to the next camera made: nothing driving or bound to this one may follow it.
    if (c) engine_esquecerPosicao(ENGINE_MODULO_VIDEO, VIDEO_MODELO_CAMERA, camera);
    const char* erro = engine_vetorPersistente_removerPosicao(ENGINE_MODULO_VIDEO, VIDEO.cameras, camera);
    if (erro) return erro;
    engine_destruirVetorInteiro(ENGINE_MODULO_VIDEO, lista);
    return nullptr;
}

unsigned video_criarReferencia(unsigned entidade) {
    if (engine_exigirInicio(ENGINE_MODULO_VIDEO, __func__) != 'S') return 0;
    _video_referencia* referencia = static_cast<_video_referencia*>(calloc(1, sizeof(_video_referencia)));
    if (!referencia) return 0;
    referencia->entidade = entidade;
    unsigned h =
        engine_vetorPersistente_adicionarPonteiro(ENGINE_MODULO_VIDEO, VIDEO.referencias, referencia);
    if (!h) free(referencia);
    return h;
}

// The handle is taken out of every camera's list, and forgotten by the engine: a freed handle is handed
// out again, and neither a camera nor a configuration or bound value may follow whatever reference gets
// it next.
const char* video_destruirReferencia(unsigned referencia) {
    if (VIDEO_pegarReferencia(referencia))
        engine_esquecerPosicao(ENGINE_MODULO_VIDEO, VIDEO_MODELO_REFERENCIA, referencia);
    const char* erro =
        engine_vetorPersistente_removerPosicao(ENGINE_MODULO_VIDEO, VIDEO.referencias, referencia);
    if (erro) return erro;
    unsigned cameras = engine_vetorPersistente_pegarTamanho(ENGINE_MODULO_VIDEO, VIDEO.cameras);
    for (unsigned p = 1; p <= cameras; p++) {
        _video_camera* c = VIDEO_pegarCamera(p);
        if (!c) continue;
        for (unsigned i = engine_vetorInteiro_pegarTamanho(ENGINE_MODULO_VIDEO, c->referencias); i >= 1; i--)
            if (engine_vetorInteiro_pegarNumero(ENGINE_MODULO_VIDEO, c->referencias, i) ==
                static_cast<long>(referencia))
                engine_vetorInteiro_removerNumero(ENGINE_MODULO_VIDEO, c->referencias, i);
    }
    return nullptr;
}

unsigned video_camera_adicionarReferencia(unsigned camera, unsigned referencia) {
    _video_camera* c = VIDEO_pegarCamera(camera);
    if (!c || !VIDEO_pegarReferencia(referencia)) return 0;
    return engine_vetorInteiro_adicionarNumero(ENGINE_MODULO_VIDEO, c->referencias, referencia);
}

// ---------------------------------------------------------------------------------------------------
// Properties
// ---------------------------------------------------------------------------------------------------

// A negative margin would turn the box inside out.
template <long _video_referencia::*Campo>
static const char* VIDEO_referencia_mudarMargem(_video_referencia* r, long margem) {
    if (margem < 0) return "Margem invalida";
    r->*Campo = margem;
    return nullptr;
}

// The view's size is divided by the zoom.
static const char* VIDEO_camera_mudarZoom(_video_camera* c, long zoom) {
    if (zoom <= 0) return "Zoom invalido";
    c->zoom = zoom;
    return nullptr;
}

// The unsigned parameters carry signed values, as they would in a 32-bit long.
const char* video_referencia_mudarMargemEsq(unsigned referencia, unsigned margem) {
    return VIDEO_Referencias::mudar<VIDEO_referencia_mudarMargem<&_video_referencia::margemEsq>>(
        referencia, static_cast<int32_t>(margem));
}

const char* video_referencia_mudarMargemDir(unsigned referencia, unsigned margem) {
    return VIDEO_Referencias::mudar<VIDEO_referencia_mudarMargem<&_video_referencia::margemDir>>(
        referencia, static_cast<int32_t>(margem));
}

const char* video_referencia_mudarMargemCim(unsigned referencia, unsigned margem) {
    return VIDEO_Referencias::mudar<VIDEO_referencia_mudarMargem<&_video_referencia::margemCim>>(
        referencia, static_cast<int32_t>(margem));
}

const char* video_referencia_mudarMargemBai(unsigned referencia, unsigned margem) {
    return VIDEO_Referencias::mudar<VIDEO_referencia_mudarMargem<&_video_referencia::margemBai>>(
        referencia, static_cast<int32_t>(margem));
}

const char* video_camera_mudarX(unsigned camera, unsigned long x) {
    return VIDEO_Cameras::mudar<&_video_camera::x>(camera, static_cast<long>(x));
}

const char* video_camera_mudarY(unsigned camera, unsigned long y) {
    return VIDEO_Cameras::mudar<&_video_camera::y>(camera, static_cast<long>(y));
}

const char* video_camera_mudarZoom(unsigned camera, unsigned zoom) {
    return VIDEO_Cameras::mudar<VIDEO_camera_mudarZoom>(camera, static_cast<int32_t>(zoom));
}

const char* VIDEO_registrarPropriedadesCamera() {
    using R = _video_referencia;
    const _engine_registroPropriedade referencia[] = {
        VIDEO_Referencias::propriedade<&R::margemEsq, VIDEO_referencia_mudarMargem<&R::margemEsq>>(
            VIDEO_REFERENCIA_MARGEM_ESQ, "margemEsq"),
        VIDEO_Referencias::propriedade<&R::margemDir, VIDEO_referencia_mudarMargem<&R::margemDir>>(
            VIDEO_REFERENCIA_MARGEM_DIR, "margemDir"),
        VIDEO_Referencias::propriedade<&R::margemCim, VIDEO_referencia_mudarMargem<&R::margemCim>>(
            VIDEO_REFERENCIA_MARGEM_CIM, "margemCim"),
        VIDEO_Referencias::propriedade<&R::margemBai, VIDEO_referencia_mudarMargem<&R::margemBai>>(
            VIDEO_REFERENCIA_MARGEM_BAI, "margemBai"),
    };
    const _engine_registroPropriedade camera[] = {
        VIDEO_Cameras::propriedade<&_video_camera::x>(VIDEO_CAMERA_X, "x"),
        VIDEO_Cameras::propriedade<&_video_camera::y>(VIDEO_CAMERA_Y, "y"),
        VIDEO_Cameras::propriedade<&_video_camera::zoom, VIDEO_camera_mudarZoom>(VIDEO_CAMERA_ZOOM, "zoom"),
    };
    const char* erro = engine_registrarModelo(ENGINE_MODULO_VIDEO, VIDEO_MODELO_REFERENCIA);
    if (!erro) erro = engine_registrarTabela(ENGINE_MODULO_VIDEO, VIDEO_MODELO_REFERENCIA, referencia);
    if (!erro) erro = engine_registrarModelo(ENGINE_MODULO_VIDEO, VIDEO_MODELO_CAMERA);
    if (!erro) erro = engine_registrarTabela(ENGINE_MODULO_VIDEO, VIDEO_MODELO_CAMERA, camera);
    return erro;
}

// ---------------------------------------------------------------------------------------------------
// Configurations of cameras
// ---------------------------------------------------------------------------------------------------

using VIDEO_ConfiguracoesCamera = engine_configuracoes<ENGINE_MODULO_VIDEO, VIDEO_MODELO_CAMERA>;

const char* video_configuracao_camera_mudarX(unsigned config, long x) {
    return VIDEO_ConfiguracoesCamera::continua(config, VIDEO_CAMERA_X, x);
}

const char* video_configuracao_camera_mudarY(unsigned config, long y) {
    return VIDEO_ConfiguracoesCamera::continua(config, VIDEO_CAMERA_Y, y);
}

const char* video_configuracao_camera_mudarZoom(unsigned config, long zoom) {
    return VIDEO_ConfiguracoesCamera::continua(config, VIDEO_CAMERA_ZOOM, zoom);
}

// ---------------------------------------------------------------------------------------------------
// Layout helpers
// ---------------------------------------------------------------------------------------------------

static long VIDEO_limitar(long valor, long minimo, long maximo) {
    return valor < minimo ? minimo : (valor > maximo ? maximo : valor);
}

// An entity's coordinate; the camera never looks left of 0 or above 0.
static long VIDEO_lerCorpo(unsigned long entidade, unsigned propriedade) {
    long valor = engine_propriedade_pegarValor(ENGINE_MODULO_FISICA, FISICA_MODELO_CORPO, propriedade,
                                               static_cast<unsigned>(entidade), nullptr);
    return VIDEO_limitar(valor, 0, VIDEO_LIMITE_MUNDO);
}

static long VIDEO_margem(long pixels) {
    return std::min(pixels, VIDEO_LIMITE_MUNDO / 10) * 10;
}

// What the camera must keep in view: the union of its references' margin boxes widened by its own X
// and Y, or its fixed rectangle when it follows nobody.
static void VIDEO_cameras_exigir(_video_camera* c, long larguraInterna, long alturaInterna) {
    _video_retangulo r = {};
    bool seguindo = false;
    unsigned n = engine_vetorInteiro_pegarTamanho(ENGINE_MODULO_VIDEO, c->referencias);
    for (unsigned i = 1; i <= n; i++) {
        _video_referencia* ref = VIDEO_pegarReferencia(
            static_cast<unsigned>(engine_vetorInteiro_pegarNumero(ENGINE_MODULO_VIDEO, c->referencias, i)));
        if (!ref) continue;
        long x = VIDEO_lerCorpo(ref->entidade, FISICA_CORPO_X);
        long y = VIDEO_lerCorpo(ref->entidade, FISICA_CORPO_Y);
        _video_retangulo caixa = {
            std::max(0L, x - VIDEO_margem(ref->margemEsq)), x + VIDEO_margem(ref->margemDir),
            std::max(0L, y - VIDEO_margem(ref->margemCim)), y + VIDEO_margem(ref->margemBai)};
        if (!seguindo) {
            r = caixa;
        } else {
            r.esquerda = std::min(r.esquerda, caixa.esquerda);
            r.direita = std::max(r.direita, caixa.direita);
            r.cima = std::min(r.cima, caixa.cima);
            r.baixo = std::max(r.baixo, caixa.baixo);
        }
        seguindo = true;
    }
    long x = VIDEO_limitar(c->x, -VIDEO_LIMITE_MUNDO, VIDEO_LIMITE_MUNDO);
    long y = VIDEO_limitar(c->y, -VIDEO_LIMITE_MUNDO, VIDEO_LIMITE_MUNDO);
    if (!seguindo) {
        r = {x, x + larguraInterna * 10, y, y + alturaInterna * 10};
    } else {
        if (x < 0)
            r.esquerda = std::max(0L, r.esquerda + x);
        else
            r.direita += x;
        if (y < 0)
            r.cima = std::max(0L, r.cima + y);
        else
            r.baixo += y;
    }
    c->exigido = r;
}

static bool VIDEO_tocam(long esquerdaA, long direitaA, long cimaA, long baixoA, long esquerdaB, long direitaB,
                        long cimaB, long baixoB) {
    return esquerdaA <= direitaB && esquerdaB <= direitaA && cimaA <= baixoB && cimaB <= baixoA;
}

// By zoom, then left edge, then top edge; the handle settles the rest, so the order never depends on
// the order of a previous frame.
static bool VIDEO_antes(const _video_camera* a, const _video_camera* b) {
    if (a->zoom != b->zoom) return a->zoom < b->zoom;
    if (a->exigido.esquerda != b->exigido.esquerda) return a->exigido.esquerda < b->exigido.esquerda;
    if (a->exigido.cima != b->exigido.cima) return a->exigido.cima < b->exigido.cima;
    return a->posicao < b->posicao;
}

// A handful of cameras: an insertion sort, with no allocation.
static void VIDEO_cameras_ordenar(std::vector<_video_camera*>& lista) {
    for (size_t i = 1; i < lista.size(); i++)
        for (size_t j = i; j > 0 && VIDEO_antes(lista[j], lista[j - 1]); j--)
            std::swap(lista[j], lista[j - 1]);
}

// Merges one pair of equal-zoom cameras whose rectangles meet: the required rectangles when alargados
// is false, the widened ones otherwise. The first of the pair keeps the union of both required
// rectangles, so the merged view still shows everything either had to show. False when no pair meets.
static bool VIDEO_cameras_juntarPar(std::vector<_video_camera*>& lista, bool alargados) {
    for (size_t i = 0; i < lista.size(); i++)
        for (size_t j = i + 1; j < lista.size(); j++) {
            _video_camera *a = lista[i], *b = lista[j];
            if (a->zoom != b->zoom) break; // the list is ordered by zoom
            bool tocam = alargados ? VIDEO_tocam(a->esquerda, a->direita, a->cima, a->baixo, b->esquerda,
                                                 b->direita, b->cima, b->baixo)
                                   : VIDEO_tocam(a->exigido.esquerda, a->exigido.direita, a->exigido.cima,
                                                 a->exigido.baixo, b->exigido.esquerda, b->exigido.direita,
                                                 b->exigido.cima, b->exigido.baixo);
            if (!tocam) continue;
            a->exigido.esquerda = std::min(a->exigido.esquerda, b->exigido.esquerda);
            a->exigido.direita = std::max(a->exigido.direita, b->exigido.direita);
            a->exigido.cima = std::min(a->exigido.cima, b->exigido.cima);
            a->exigido.baixo = std::max(a->exigido.baixo, b->exigido.baixo);
            b->marcada = 'S';
            lista.erase(lista.begin() + static_cast<long>(j));
            VIDEO_cameras_ordenar(lista);
            return true;
        }
    return false;
}

// ---------------------------------------------------------------------------------------------------
// Sharing the window
//
// The window is cut in two, and each part again, until every camera has its own part: each cut falls
// where the world leaves the widest gap between the cameras' centres, measured in screens, across
// (side by side) or along (one above the other), so the parts on screen stand as the cameras stand in
// the world. Each side of a cut gets a part proportional to what its cameras need to show, held
// between half and one and a half times an even share so that no view shrinks to a sliver.
// ---------------------------------------------------------------------------------------------------

struct _video_medida {
    double largura, altura; // tenths
};

static long VIDEO_centro(const _video_camera* c, bool horizontal) {
    return horizontal ? c->exigido.esquerda + c->exigido.direita : c->exigido.cima + c->exigido.baixo;
}

static void VIDEO_cameras_ordenarNoEixo(_video_camera** c, unsigned n, bool horizontal) {
    for (unsigned i = 1; i < n; i++)
        for (unsigned j = i; j > 0; j--) {
            long a = VIDEO_centro(c[j], horizontal), b = VIDEO_centro(c[j - 1], horizontal);
            if (a > b || (a == b && c[j]->posicao > c[j - 1]->posicao)) break;
            std::swap(c[j], c[j - 1]);
        }
}

// Orders the group along the axis of its cut and returns where the second part starts.
static unsigned VIDEO_cameras_cortar(_video_camera** c, unsigned n, long larguraInterna, long alturaInterna,
                                     bool* horizontal) {
    long vao[2] = {-1, -1};
    unsigned corte[2] = {1, 1};
    for (int eixo = 0; eixo < 2; eixo++) {
        VIDEO_cameras_ordenarNoEixo(c, n, eixo == 0);
        for (unsigned i = 1; i < n; i++) {
            long d = VIDEO_centro(c[i], eixo == 0) - VIDEO_centro(c[i - 1], eixo == 0);
            if (d > vao[eixo]) vao[eixo] = d, corte[eixo] = i;
        }
    }
    // Gaps compared in screens: a gap across counts against the screen's width, along against its height.
    *horizontal = vao[0] * alturaInterna >= vao[1] * larguraInterna;
    if (*horizontal) VIDEO_cameras_ordenarNoEixo(c, n, true);
    return corte[*horizontal ? 0 : 1];
}

// What a group needs to show, at the logical screen's proportions. A lone camera needs its required
// rectangle, and at least half a screen's width, so cameras that follow a bare point share evenly.
static _video_medida VIDEO_cameras_medir(_video_camera** c, unsigned n, long larguraInterna,
                                         long alturaInterna) {
    if (n == 1) {
        double largura = static_cast<double>(c[0]->exigido.direita - c[0]->exigido.esquerda);
        double altura = static_cast<double>(c[0]->exigido.baixo - c[0]->exigido.cima);
        double proporcao = static_cast<double>(larguraInterna) / static_cast<double>(alturaInterna);
        double medida = std::max({largura, altura * proporcao, larguraInterna * 5.0});
        return {medida, medida / proporcao};
    }
    bool horizontal;
    unsigned corte = VIDEO_cameras_cortar(c, n, larguraInterna, alturaInterna, &horizontal);
    _video_medida a = VIDEO_cameras_medir(c, corte, larguraInterna, alturaInterna);
    _video_medida b = VIDEO_cameras_medir(c + corte, n - corte, larguraInterna, alturaInterna);
    if (horizontal) return {a.largura + b.largura, std::max(a.altura, b.altura)};
    return {std::max(a.largura, b.largura), a.altura + b.altura};
}

static void VIDEO_cameras_repartir(_video_camera** c, unsigned n, float esquerda, float largura, float cima,
                                   float altura, long larguraInterna, long alturaInterna) {
    if (n == 1) {
        c[0]->viewport[0] = esquerda;
        c[0]->viewport[1] = largura;
        c[0]->viewport[2] = cima;
        c[0]->viewport[3] = altura;
        return;
    }
    bool horizontal;
    unsigned corte = VIDEO_cameras_cortar(c, n, larguraInterna, alturaInterna, &horizontal);
    _video_medida a = VIDEO_cameras_medir(c, corte, larguraInterna, alturaInterna);
    _video_medida b = VIDEO_cameras_medir(c + corte, n - corte, larguraInterna, alturaInterna);
    double pa = horizontal ? a.largura : a.altura, pb = horizontal ? b.largura : b.altura;
    double parte = pa / (pa + pb);
    // Even shares of the two sides; each side keeps between half and one and a half times its own.
    double media = static_cast<double>(corte) / n, mediaOutra = static_cast<double>(n - corte) / n;
    double minimo = std::max(media / 2, 1.0 - mediaOutra * 1.5);
    double maximo = std::min(media * 1.5, 1.0 - mediaOutra / 2);
    parte = std::min(std::max(parte, minimo), maximo);
    if (horizontal) {
        float primeira = static_cast<float>(largura * parte);
        VIDEO_cameras_repartir(c, corte, esquerda, primeira, cima, altura, larguraInterna, alturaInterna);
        VIDEO_cameras_repartir(c + corte, n - corte, esquerda + primeira, largura - primeira, cima, altura,
                               larguraInterna, alturaInterna);
    } else {
        float primeira = static_cast<float>(altura * parte);
        VIDEO_cameras_repartir(c, corte, esquerda, largura, cima, primeira, larguraInterna, alturaInterna);
        VIDEO_cameras_repartir(c + corte, n - corte, esquerda, largura, cima + primeira, altura - primeira,
                               larguraInterna, alturaInterna);
    }
}

// ---------------------------------------------------------------------------------------------------
// Widening
// ---------------------------------------------------------------------------------------------------

// Grows [*inicio, *fim] to `alvo`: equally on both sides, leaning towards the end by `desvio` (towards
// the start when negative), and pushed towards the end instead of crossing 0.
static void VIDEO_alargar(long* inicio, long* fim, long alvo, long desvio) {
    long e = alvo - (*fim - *inicio), h = e / 2 - desvio;
    if (*inicio < h) {
        *fim += e - *inicio;
        *inicio = 0;
    } else {
        *inicio -= h;
        *fim += e - h;
    }
}

// Keeps the target at the proportions of the camera's part of the window while making it no smaller
// than the rectangle.
static void VIDEO_cameras_ajustarAlvo(_video_camera* c) {
    if (c->larguraMax < c->largura) {
        c->alturaMax = c->largura * c->alturaMax / c->larguraMax;
        c->larguraMax = c->largura;
    }
    if (c->alturaMax < c->altura) {
        c->larguraMax = c->altura * c->larguraMax / c->alturaMax;
        c->alturaMax = c->altura;
    }
}

// How far two neighbouring views lean away from each other so that, once widened, the first ends
// before the second starts along the axis: the smallest even lean that does it, so the two views
// meet edge to edge and the world reads on across the split. Both 0 when no lean would part them.
static void VIDEO_cameras_calcularAfastamento(const _video_camera* a, const _video_camera* b, bool horizontal,
                                              long* recuoA, long* avancoB) {
    long a0 = horizontal ? a->esquerda : a->cima, a1 = horizontal ? a->direita : a->baixo;
    long b0 = horizontal ? b->esquerda : b->cima, b1 = horizontal ? b->direita : b->baixo;
    long alvoA = horizontal ? a->larguraMax : a->alturaMax, alvoB = horizontal ? b->larguraMax : b->alturaMax;
    long eA = alvoA - (a1 - a0), eB = alvoB - (b1 - b0);
    long maximoA = eA - eA / 2, maximoB = eB / 2;
    auto fimA = [&](long k) {
        long i = a0, f = a1;
        VIDEO_alargar(&i, &f, alvoA, -std::min(k, maximoA));
        return f;
    };
    auto inicioB = [&](long k) {
        long i = b0, f = b1;
        VIDEO_alargar(&i, &f, alvoB, std::min(k, maximoB));
        return i;
    };
    *recuoA = *avancoB = 0;
    long maximo = std::max(maximoA, maximoB);
    if (fimA(0) < inicioB(0) || fimA(maximo) >= inicioB(maximo)) return;
    long baixo = 0, alto = maximo; // fimA(baixo) >= inicioB(baixo), fimA(alto) < inicioB(alto)
    while (alto - baixo > 1) {
        long meio = baixo + (alto - baixo) / 2;
        if (fimA(meio) < inicioB(meio))
            alto = meio;
        else
            baixo = meio;
    }
    *recuoA = std::min(alto, maximoA);
    *avancoB = std::min(alto, maximoB);
}

// Equal-zoom views that would overlap once widened lean apart along the cut between their parts of
// the window; the leans a view gets from several neighbours add up.
static void VIDEO_cameras_afastar(std::vector<_video_camera*>& lista) {
    const float folga = 1e-4f; // float viewports: edges that meet may differ in the last bits
    for (size_t i = 0; i < lista.size(); i++)
        for (size_t j = i + 1; j < lista.size(); j++) {
            _video_camera *a = lista[i], *b = lista[j];
            if (a->zoom != b->zoom) break;
            const float *va = a->viewport, *vb = b->viewport;
            bool horizontal;
            if (va[0] + va[1] <= vb[0] + folga) {
                horizontal = true;
            } else if (vb[0] + vb[1] <= va[0] + folga) {
                horizontal = true;
                std::swap(a, b);
            } else if (va[2] + va[3] <= vb[2] + folga) {
                horizontal = false;
            } else if (vb[2] + vb[3] <= va[2] + folga) {
                horizontal = false;
                std::swap(a, b);
            } else {
                continue;
            }
            // Only views that would meet across the cut as well can overlap.
            long a0 = horizontal ? a->cima : a->esquerda, a1 = horizontal ? a->baixo : a->direita;
            long b0 = horizontal ? b->cima : b->esquerda, b1 = horizontal ? b->baixo : b->direita;
            VIDEO_alargar(&a0, &a1, horizontal ? a->alturaMax : a->larguraMax, 0);
            VIDEO_alargar(&b0, &b1, horizontal ? b->alturaMax : b->larguraMax, 0);
            if (a1 < b0 || b1 < a0) continue;
            long recuo, avanco;
            VIDEO_cameras_calcularAfastamento(a, b, horizontal, &recuo, &avanco);
            (horizontal ? a->deslocamentoX : a->deslocamentoY) -= recuo;
            (horizontal ? b->deslocamentoX : b->deslocamentoY) += avanco;
        }
    // Never so far that an edge would have to shrink.
    for (_video_camera* c : lista) {
        long eX = c->larguraMax - c->largura, eY = c->alturaMax - c->altura;
        c->deslocamentoX = VIDEO_limitar(c->deslocamentoX, -(eX - eX / 2), eX / 2);
        c->deslocamentoY = VIDEO_limitar(c->deslocamentoY, -(eY - eY / 2), eY / 2);
    }
}

// ---------------------------------------------------------------------------------------------------
// Views
// ---------------------------------------------------------------------------------------------------

unsigned VIDEO_pegarQuantidadeVisoes() {
    return engine_vetorPonteiro_pegarTamanho(ENGINE_MODULO_VIDEO, VIDEO.visoes);
}

_video_visao* VIDEO_pegarVisao(unsigned posicao) {
    return static_cast<_video_visao*>(
        engine_vetorPonteiro_pegarPonteiro(ENGINE_MODULO_VIDEO, VIDEO.visoes, posicao));
}

// The records go back to the module's spare list rather than to the heap: the views are rebuilt every
// frame.
static void VIDEO_esvaziarVisoes() {
    for (unsigned p = VIDEO_pegarQuantidadeVisoes(); p >= 1; p--) {
        _video_visao* visao = static_cast<_video_visao*>(
            engine_vetorPonteiro_retirarPonteiro(ENGINE_MODULO_VIDEO, VIDEO.visoes, p));
        if (visao) VIDEO.visoesLivres.push_back(visao);
    }
}

static void VIDEO_criarVisao(const _video_camera* c) {
    _video_visao* visao = nullptr;
    if (!VIDEO.visoesLivres.empty()) {
        visao = VIDEO.visoesLivres.back();
        VIDEO.visoesLivres.pop_back();
    } else {
        visao = static_cast<_video_visao*>(malloc(sizeof(_video_visao)));
        if (!visao) return;
        visao->visao = new (std::nothrow) sf::View();
        if (!visao->visao) {
            free(visao);
            return;
        }
    }
    double escala = static_cast<double>(c->zoom) * 0.01;
    double centroX = static_cast<double>(c->esquerda + c->direita) * 0.05;
    double centroY = static_cast<double>(c->cima + c->baixo) * 0.05;
    double largura = static_cast<double>(c->direita - c->esquerda) / escala;
    double altura = static_cast<double>(c->baixo - c->cima) / escala;
    visao->visao->setCenter(static_cast<float>(centroX), static_cast<float>(centroY));
    visao->visao->setSize(static_cast<float>(largura), static_cast<float>(altura));
    // The camera's share of the screen, within the part of the window that shows the picture.
    const sf::FloatRect& q = VIDEO.quadro;
    visao->visao->setViewport(sf::FloatRect(q.left + c->viewport[0] * q.width,
                                            q.top + c->viewport[2] * q.height, c->viewport[1] * q.width,
                                            c->viewport[3] * q.height));
    // What is actually shown: the zoom magnifies the rectangle about its centre.
    visao->esquerda = static_cast<float>(centroX - largura / 2);
    visao->direita = static_cast<float>(centroX + largura / 2);
    visao->cima = static_cast<float>(centroY - altura / 2);
    visao->baixo = static_cast<float>(centroY + altura / 2);
    if (!engine_vetorPonteiro_adicionarPonteiro(ENGINE_MODULO_VIDEO, VIDEO.visoes, visao))
        VIDEO.visoesLivres.push_back(visao);
}

// ---------------------------------------------------------------------------------------------------
// The layout
// ---------------------------------------------------------------------------------------------------

int VIDEO_configurarCameras() {
    VIDEO_esvaziarVisoes();
    long larguraInterna = VIDEO_limitar(VIDEO.larguraInterna, 1, VIDEO_LOGICA_MAXIMA);
    long alturaInterna = VIDEO_limitar(VIDEO.alturaInterna, 1, VIDEO_LOGICA_MAXIMA);

    std::vector<_video_camera*>& lista = VIDEO.arranjo;
    lista.clear();
    unsigned cameras = engine_vetorPersistente_pegarTamanho(ENGINE_MODULO_VIDEO, VIDEO.cameras);
    for (unsigned p = 1; p <= cameras; p++) {
        _video_camera* c = VIDEO_pegarCamera(p);
        if (!c) continue;
        c->marcada = 'N';
        VIDEO_cameras_exigir(c, larguraInterna, alturaInterna);
        lista.push_back(c);
    }
    if (lista.empty()) return 1; // everything is drawn through the default view
    VIDEO_cameras_ordenar(lista);
    while (VIDEO_cameras_juntarPar(lista, false)) {
    }

    for (;;) {
        if (lista.size() == 1) {
            float inteira[4] = {0.f, 1.f, 0.f, 1.f};
            std::copy(inteira, inteira + 4, lista[0]->viewport);
        } else {
            VIDEO_cameras_repartir(lista.data(), static_cast<unsigned>(lista.size()), 0.f, 1.f, 0.f, 1.f,
                                   larguraInterna, alturaInterna);
            // The parts were found by sorting the list in place; views go out by zoom and left edge.
            VIDEO_cameras_ordenar(lista);
        }
        for (_video_camera* c : lista) {
            c->esquerda = c->exigido.esquerda;
            c->direita = c->exigido.direita;
            c->cima = c->exigido.cima;
            c->baixo = c->exigido.baixo;
            c->largura = c->direita - c->esquerda;
            c->altura = c->baixo - c->cima;
            // The target is the camera's part of the logical screen, whatever its zoom: the zoom only
            // magnifies the view about its centre.
            c->larguraMax =
                std::max(1L, std::lround(c->viewport[1] * static_cast<double>(larguraInterna) * 10));
            c->alturaMax =
                std::max(1L, std::lround(c->viewport[3] * static_cast<double>(alturaInterna) * 10));
            VIDEO_cameras_ajustarAlvo(c);
            c->deslocamentoX = c->deslocamentoY = 0;
        }
        if (lista.size() > 1) VIDEO_cameras_afastar(lista);
        for (_video_camera* c : lista) {
            VIDEO_alargar(&c->esquerda, &c->direita, c->larguraMax, c->deslocamentoX);
            VIDEO_alargar(&c->cima, &c->baixo, c->alturaMax, c->deslocamentoY);
            c->largura = c->direita - c->esquerda;
            c->altura = c->baixo - c->cima;
        }
        // Views that still overlap show one place twice: they become one, and the window is shared
        // again among the fewer views.
        if (!VIDEO_cameras_juntarPar(lista, true)) break;
    }

    for (_video_camera* c : lista)
        VIDEO_criarVisao(c);
    return 1;
}

char video_pegarVisao(unsigned visao, long* esquerda, long* cima, long* direita, long* baixo) {
    _video_visao* v = VIDEO_pegarVisao(visao);
    if (!v) return 'N';
    *esquerda = lround(v->esquerda * 10.0);
    *cima = lround(v->cima * 10.0);
    *direita = lround(v->direita * 10.0);
    *baixo = lround(v->baixo * 10.0);
    return 'S';
}
