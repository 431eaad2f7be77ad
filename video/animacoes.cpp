// Animations: impressions that show one frame of a picture's grid, drawn as a textured convex polygon
// (the frame's rectangle, or the part of it kept by a fill cut) placed about an anchor.
//
// Every animation of a picture draws from the picture's one GPU texture; position, size, rotation,
// colour and transparency go into the vertices and the transform at drawing time, so changing them
// never uploads anything, and the draw path allocates nothing.
#include "motor/engine.h"
#include "motor/fisica.h"
#include "motor/video.h"
#include "video/video_interno.h"

#include <SFML/Graphics/RenderStates.hpp>
#include <SFML/Graphics/Vertex.hpp>
#include <cmath>
#include <cstdlib>
#include <cstring>

static constexpr char VIDEO_ANIMACAO_INVALIDA[] = "Animacao invalida";
static const float VIDEO_PI = 3.14159265358979f;

static _video_animacao* VIDEO_pegarAnimacao(unsigned h) {
    _video_impressao* i = VIDEO_pegarImpressao(h);
    return i && i->tipo == VIDEO_TIPO_ANIMACAO ? static_cast<_video_animacao*>(i->registro) : nullptr;
}

unsigned video_criarAnimacao(unsigned textura) {
    if (engine_exigirInicio(ENGINE_MODULO_VIDEO, __func__) != 'S') return 0;
    _video_textura* t = VIDEO_pegarTextura(textura);
    if (!t) return 0;
    _video_impressao* impressao = static_cast<_video_impressao*>(calloc(1, sizeof(_video_impressao)));
    _video_animacao* animacao = static_cast<_video_animacao*>(calloc(1, sizeof(_video_animacao)));
    if (!impressao || !animacao) {
        free(impressao);
        free(animacao);
        return 0;
    }
    unsigned h = engine_vetorPersistente_adicionarPonteiro(ENGINE_MODULO_VIDEO, VIDEO.impressoes, impressao);
    if (!h) {
        free(impressao);
        free(animacao);
        return 0;
    }
    if (VIDEO_construirImpressao(impressao, VIDEO_TIPO_ANIMACAO, h)) {
        engine_vetorPersistente_removerPosicao(ENGINE_MODULO_VIDEO, VIDEO.impressoes, h);
        free(animacao);
        return 0;
    }
    // One frame large; the division comes first, so a remainder of the picture is dropped.
    sf::Vector2u tamanho = t->tamanho;
    impressao->largura = static_cast<long>(tamanho.x / t->quadrosX) * 10;
    impressao->altura = static_cast<long>(tamanho.y / t->quadrosY) * 10;
    animacao->textura = textura;
    impressao->registro = animacao;
    return h;
}

void VIDEO_liberarAnimacao(_video_animacao*) {
    // The GPU texture belongs to the picture, not to the animation.
}

using VIDEO_Animacoes = engine_propriedades<_video_animacao, VIDEO_pegarAnimacao, VIDEO_ANIMACAO_INVALIDA>;

const char* VIDEO_animacao_mudarTextura(unsigned h, long textura) {
    if (textura <= 0 || !VIDEO_pegarTextura(static_cast<unsigned>(textura))) return "Textura invalida";
    return VIDEO_Animacoes::mudar<&_video_animacao::textura>(h, textura);
}

const char* VIDEO_registrarPropriedadesAnimacao() {
    using A = _video_animacao;
    const _engine_registroPropriedade propriedades[] = {
        VIDEO_Animacoes::propriedade<&A::textura, VIDEO_animacao_mudarTextura>(VIDEO_ANIMACAO_TEXTURA,
                                                                               "textura"),
        VIDEO_Animacoes::propriedade<&A::quadroX>(VIDEO_ANIMACAO_QUADRO_X, "quadroX"),
        VIDEO_Animacoes::propriedade<&A::quadroY>(VIDEO_ANIMACAO_QUADRO_Y, "quadroY"),
    };
    return engine_registrarTabela(ENGINE_MODULO_VIDEO, VIDEO_MODELO_IMPRESSAO, propriedades);
}

// ---------------------------------------------------------------------------------------------------
// Geometry
// ---------------------------------------------------------------------------------------------------

// Rotates the points about the origin; angulo in tenths of a degree.
void VIDEO_rodar(float* xs, float* ys, int n, int angulo) {
    float a = static_cast<float>(angulo) * VIDEO_PI / 1800.f;
    float c = std::cos(a), s = std::sin(a);
    for (int i = 0; i < n; i++) {
        float x = xs[i], y = ys[i];
        xs[i] = x * c - y * s;
        ys[i] = x * s + y * c;
    }
}

// Ascending Y; equal Ys keep their order.
void VIDEO_ordenar4Y(float* xs, float* ys) {
    for (int i = 0; i < 3; i++)
        for (int j = i + 1; j < 4; j++)
            if (ys[j] < ys[i]) {
                std::swap(xs[i], xs[j]);
                std::swap(ys[i], ys[j]);
            }
}

// The point at height c on the edge a-b. The factor is held to the edge, so a horizontal edge gives a
// and a cut above the whole polygon collapses it instead of extrapolating past its corners.
static void VIDEO_cortar(const float* xs, const float* ys, int a, int b, float c, float* x, float* y) {
    float t = ys[b] != ys[a] ? (c - ys[a]) / (ys[b] - ys[a]) : 0.f;
    t = t < 0.f ? 0.f : (t > 1.f ? 1.f : t);
    *x = xs[a] + (xs[b] - xs[a]) * t;
    *y = ys[a] + (ys[b] - ys[a]) * t;
}

// Keeps the part of the rectangle above the line Y = c in the anchor's frame: the corners are turned
// by the impression's own rotation, cut, and turned back. Returns the number of points (3 to 5), in
// boundary order.
static int VIDEO_cortarPreenchimento(float l, float t, float r, float b, int rotacao, float c, float* xs,
                                     float* ys) {
    float px[4] = {l, l, r, r}, py[4] = {t, b, t, b};
    VIDEO_rodar(px, py, 4, rotacao);
    VIDEO_ordenar4Y(px, py);
    int n;
    if (c <= py[1]) {
        xs[0] = px[0], ys[0] = py[0];
        VIDEO_cortar(px, py, 0, 1, c, &xs[1], &ys[1]);
        VIDEO_cortar(px, py, 0, 2, c, &xs[2], &ys[2]);
        n = 3;
    } else if (c <= py[2]) {
        xs[0] = px[0], ys[0] = py[0];
        xs[1] = px[1], ys[1] = py[1];
        VIDEO_cortar(px, py, 1, 3, c, &xs[2], &ys[2]);
        VIDEO_cortar(px, py, 0, 2, c, &xs[3], &ys[3]);
        n = 4;
    } else if (c <= py[3]) {
        xs[0] = px[0], ys[0] = py[0];
        xs[1] = px[1], ys[1] = py[1];
        VIDEO_cortar(px, py, 1, 3, c, &xs[2], &ys[2]);
        VIDEO_cortar(px, py, 2, 3, c, &xs[3], &ys[3]);
        xs[4] = px[2], ys[4] = py[2];
        n = 5;
    } else {
        const int ordem[4] = {0, 1, 3, 2};
        for (int i = 0; i < 4; i++)
            xs[i] = px[ordem[i]], ys[i] = py[ordem[i]];
        n = 4;
    }
    VIDEO_rodar(xs, ys, n, -rotacao);
    return n;
}

// ---------------------------------------------------------------------------------------------------
// Drawing
// ---------------------------------------------------------------------------------------------------

// The world (or screen) rectangle the current view shows; false when the view is turned, where a
// rectangle cannot tell what is seen.
static bool VIDEO_retanguloDaVisao(float* esquerda, float* direita, float* cima, float* baixo) {
    const sf::View& visao = VIDEO.janela->getView();
    if (visao.getRotation() != 0.f) return false;
    sf::Vector2f centro = visao.getCenter(), meio = visao.getSize() / 2.f;
    float meioX = std::fabs(meio.x), meioY = std::fabs(meio.y);
    *esquerda = centro.x - meioX, *direita = centro.x + meioX;
    *cima = centro.y - meioY, *baixo = centro.y + meioY;
    return true;
}

// Whether bounds (pixels, as drawn) can touch the current view. A level lays hundreds of tiles and
// only a few dozen are on screen: each one skipped saves its share of the draw.
static bool VIDEO_visivel(float minX, float maxX, float minY, float maxY) {
    float esquerda, direita, cima, baixo;
    if (!VIDEO_retanguloDaVisao(&esquerda, &direita, &cima, &baixo)) return true;
    return maxX >= esquerda && minX <= direita && maxY >= cima && minY <= baixo;
}

static void VIDEO_limites(const sf::Vertex* vertices, int n, float* minX, float* maxX, float* minY,
                          float* maxY) {
    *minX = *minY = 1e30f, *maxX = *maxY = -1e30f;
    for (int i = 0; i < n; i++) {
        sf::Vector2f p = vertices[i].position;
        *minX = std::min(*minX, p.x), *maxX = std::max(*maxX, p.x);
        *minY = std::min(*minY, p.y), *maxY = std::max(*maxY, p.y);
    }
}

// Hands what a draw call draws to the frame benchmark.
static void VIDEO_capturar(const sf::Texture* textura, const sf::Vertex* triangulos, std::size_t n) {
    VIDEO.captura->push_back(_video_capturado{textura, VIDEO.janela->getView(),
                                              std::vector<sf::Vertex>(triangulos, triangulos + n)});
}

// Works out an animation's polygon: n (3 to 5) vertices about its own origin, in boundary order, and the
// transform that places them.
// Anchor x, y in tenths of a pixel, anchor rotation in tenths of a degree, anchor scale in thousandths.
// comprimento (a segment's length) and preenchimento (its fill level), both in tenths, are 0 for a
// free-standing animation; coluna and linha pick the frame of the picture's grid.
static int VIDEO_montar(const _video_impressao* propria, const _video_textura* textura, long coluna,
                        long linha, long x, long y, int rotacao, int escalaX, int escalaY,
                        unsigned comprimento, float preenchimento, sf::Vertex* vertices,
                        sf::Transform* transformacao) {
    sf::Vector2u tamanho = textura->tamanho;
    unsigned fw = tamanho.x / textura->quadrosX, fh = tamanho.y / textura->quadrosY;

    // Sizes and offsets are products of whole numbers: worked out in double, 320 tenths at scale 1000
    // is exactly 16 pixels, where single precision would truncate it to 15.
    float hw = static_cast<float>(std::trunc(static_cast<double>(propria->largura) * 0.00005 * escalaX));
    float hh = static_cast<float>(
        static_cast<double>(comprimento == 0 ? propria->altura : static_cast<long>(comprimento)) * 0.00005 *
        escalaY);
    bool espelhoX = hw < 0, espelhoY = hh < 0;
    if (espelhoX) hw = -hw;
    if (espelhoY) hh = -hh;
    float ox = static_cast<float>(static_cast<double>(propria->x) * 0.0001 * escalaX);
    float oy = static_cast<float>(static_cast<double>(propria->y) * 0.0001 * escalaY);

    float xs[5], ys[5];
    int n;
    float l = ox - hw, r = ox + hw, t = oy - hh, b = oy + hh;
    if (preenchimento == 0.f) {
        xs[0] = l, ys[0] = t;
        xs[1] = l, ys[1] = b;
        xs[2] = r, ys[2] = b;
        xs[3] = r, ys[3] = t;
        n = 4;
    } else {
        n = VIDEO_cortarPreenchimento(l, t, r, b, static_cast<int>(propria->rotacao),
                                      preenchimento * 0.1f - hh, xs, ys);
    }

    float esquerda = static_cast<float>(coluna * static_cast<long>(fw));
    float topo = static_cast<float>(linha * static_cast<long>(fh));
    float largura = static_cast<float>(fw), altura = static_cast<float>(fh);
    if (espelhoX) esquerda += largura, largura = -largura;
    if (espelhoY) topo += altura, altura = -altura;

    // The frame is spread over the polygon's bounding box, so a cut polygon shows it squeezed.
    float minX = xs[0], maxX = xs[0], minY = ys[0], maxY = ys[0];
    for (int i = 1; i < n; i++) {
        minX = std::min(minX, xs[i]), maxX = std::max(maxX, xs[i]);
        minY = std::min(minY, ys[i]), maxY = std::max(maxY, ys[i]);
    }
    float bw = maxX - minX, bh = maxY - minY;

    sf::Color cor(static_cast<sf::Uint8>(propria->vermelho * 255 / 1000),
                  static_cast<sf::Uint8>(propria->verde * 255 / 1000),
                  static_cast<sf::Uint8>(propria->azul * 255 / 1000),
                  static_cast<sf::Uint8>(255 - propria->transparencia * 255 / 1000));
    for (int i = 0; i < n; i++) {
        float u = bw > 0 ? (xs[i] - minX) / bw : 0.f, v = bh > 0 ? (ys[i] - minY) / bh : 0.f;
        vertices[i] = sf::Vertex(sf::Vector2f(xs[i], ys[i]), cor,
                                 sf::Vector2f(esquerda + largura * u, topo + altura * v));
    }

    // Turned by its own and the anchor's rotation about its own origin; that origin sits at the
    // frame's centre (when there is no offset) turned about the anchor by the anchor's rotation.
    float raio = std::sqrt(hw * hw + hh * hh);
    float teta = std::atan2(hh, hw) + static_cast<float>(rotacao) * VIDEO_PI / 1800.f;
    *transformacao = sf::Transform::Identity;
    transformacao->translate(static_cast<float>(x) * 0.1f + raio * std::cos(teta),
                             static_cast<float>(y) * 0.1f + raio * std::sin(teta));
    transformacao->rotate(static_cast<float>(propria->rotacao + rotacao) * 0.1f);
    return n;
}

const char* VIDEO_desenharAnimacao(_video_impressao* impressao, _video_animacao*, long x, long y, int rotacao,
                                   int escalaX, int escalaY, unsigned comprimento, float preenchimento) {
    static const char* const NAO_ENCONTRADA = "Textura n\xE3o encontrada";
    _video_impressao* propria = VIDEO_pegarImpressao(static_cast<unsigned>(impressao->posicao));
    if (!propria || propria->tipo != VIDEO_TIPO_ANIMACAO) return NAO_ENCONTRADA;
    _video_animacao* animacao = static_cast<_video_animacao*>(propria->registro);
    _video_textura* textura = VIDEO_pegarTextura(static_cast<unsigned>(animacao->textura));
    if (!textura) return NAO_ENCONTRADA;
    sf::Texture* gpu = VIDEO_textura_pegarGPU(textura);
    if (!gpu) return nullptr;

    // Frame rectangle in the picture, read through the engine so bindings on the frame apply.
    unsigned h = static_cast<unsigned>(propria->posicao);
    long coluna = engine_propriedade_pegarValor(ENGINE_MODULO_VIDEO, VIDEO_MODELO_IMPRESSAO,
                                                VIDEO_ANIMACAO_QUADRO_X, h, nullptr);
    long linha = engine_propriedade_pegarValor(ENGINE_MODULO_VIDEO, VIDEO_MODELO_IMPRESSAO,
                                               VIDEO_ANIMACAO_QUADRO_Y, h, nullptr);

    sf::Vertex vertices[5];
    sf::RenderStates estados;
    int n = VIDEO_montar(propria, textura, coluna, linha, x, y, rotacao, escalaX, escalaY, comprimento,
                         preenchimento, vertices, &estados.transform);
    estados.texture = gpu;
    sf::Vertex colocados[5];
    for (int i = 0; i < n; i++)
        colocados[i] = vertices[i],
        colocados[i].position = estados.transform.transformPoint(vertices[i].position);
    float minX, maxX, minY, maxY;
    VIDEO_limites(colocados, n, &minX, &maxX, &minY, &maxY);
    if (!VIDEO_visivel(minX, maxX, minY, maxY)) return nullptr;
    if (VIDEO.captura) {
        sf::Vertex triangulos[9];
        std::size_t k = 0;
        for (int i = 1; i + 1 < n; i++)
            triangulos[k++] = colocados[0], triangulos[k++] = colocados[i],
            triangulos[k++] = colocados[i + 1];
        VIDEO_capturar(gpu, triangulos, k);
    }
    VIDEO.janela->draw(vertices, static_cast<std::size_t>(n), sf::TriangleFan, estados);
    return nullptr;
}

// ---------------------------------------------------------------------------------------------------
// Batched drawing of free-standing animations
// ---------------------------------------------------------------------------------------------------

// Which of the values the animation depends on are managed, taken again whenever some value became
// managed or unmanaged anywhere, or the animation follows another entity.
static unsigned VIDEO_gerenciados(const _video_impressao* impressao, _video_montagem* m) {
    unsigned long geracao = engine_pegarGeracaoGerencia();
    if (m->geracaoGerencia == geracao && m->entidade == impressao->entidade) return m->gerenciados;
    unsigned h = static_cast<unsigned>(impressao->posicao);
    unsigned bits = 0;
    if (impressao->entidade != 0) {
        unsigned corpo = static_cast<unsigned>(impressao->entidade);
        for (unsigned p : {FISICA_CORPO_X, FISICA_CORPO_Y, FISICA_CORPO_ROTACAO, FISICA_CORPO_ESCALA_X,
                           FISICA_CORPO_ESCALA_Y})
            if (engine_propriedade_pegarGerenciada(ENGINE_MODULO_FISICA, FISICA_MODELO_CORPO, p, corpo) ==
                'S')
                bits |= VIDEO_GERENCIADO_CORPO;
    }
    const struct {
        unsigned propriedade, bit;
    } proprias[] = {{VIDEO_ANIMACAO_TEXTURA, VIDEO_GERENCIADO_TEXTURA},
                    {VIDEO_ANIMACAO_QUADRO_X, VIDEO_GERENCIADO_QUADRO_X},
                    {VIDEO_ANIMACAO_QUADRO_Y, VIDEO_GERENCIADO_QUADRO_Y}};
    for (const auto& p : proprias)
        if (engine_propriedade_pegarGerenciada(ENGINE_MODULO_VIDEO, VIDEO_MODELO_IMPRESSAO, p.propriedade,
                                               h) == 'S')
            bits |= p.bit;
    m->geracaoGerencia = geracao;
    m->entidade = impressao->entidade;
    m->gerenciados = bits;
    // The anchor read for another entity, or under other management, is no longer to be trusted.
    m->versaoCorpo = 0;
    return bits;
}

// The anchor into e: read through the registry when managed or when the body moved since the last read,
// kept otherwise.
static void VIDEO_resolverAncora(const _video_impressao* impressao, _video_montagem* m, unsigned gerenciados,
                                 _video_entradas* e) {
    unsigned long versao =
        impressao->entidade != 0 ? fisica_corpo_pegarVersao(static_cast<unsigned>(impressao->entidade)) : 0;
    if ((gerenciados & VIDEO_GERENCIADO_CORPO) == 0 && versao != 0 && versao == m->versaoCorpo) {
        e->corpoX = m->entradas.corpoX, e->corpoY = m->entradas.corpoY;
        e->corpoRotacao = m->entradas.corpoRotacao;
        e->corpoEscalaX = m->entradas.corpoEscalaX, e->corpoEscalaY = m->entradas.corpoEscalaY;
        return;
    }
    long ancora[5];
    VIDEO_lerAncora(impressao, ancora);
    e->corpoX = ancora[0], e->corpoY = ancora[1], e->corpoRotacao = ancora[2];
    e->corpoEscalaX = ancora[3], e->corpoEscalaY = ancora[4];
    m->versaoCorpo = (gerenciados & VIDEO_GERENCIADO_CORPO) ? 0 : versao;
}

void VIDEO_loteDesenhar() {
    if (VIDEO.lote.empty()) return;
    if (VIDEO.captura) VIDEO_capturar(VIDEO.loteTextura, VIDEO.lote.data(), VIDEO.lote.size());
    VIDEO.janela->draw(VIDEO.lote.data(), VIDEO.lote.size(), sf::Triangles,
                       sf::RenderStates(VIDEO.loteTextura));
    VIDEO.lote.clear();
}

void VIDEO_loteAdicionarAnimacao(_video_impressao* impressao) {
    unsigned h = static_cast<unsigned>(impressao->posicao);
    _video_montagem* m = &static_cast<_video_animacao*>(impressao->registro)->montagem;
    unsigned gerenciados = VIDEO_gerenciados(impressao, m);
    _video_entradas e;
    VIDEO_resolverAncora(impressao, m, gerenciados, &e);
    // Brings a binding on the texture up to date before the record is read.
    if (gerenciados & VIDEO_GERENCIADO_TEXTURA)
        engine_propriedade_pegarValor(ENGINE_MODULO_VIDEO, VIDEO_MODELO_IMPRESSAO, VIDEO_ANIMACAO_TEXTURA, h,
                                      nullptr);
    // Reading managed values may have run setters: the records are looked up again.
    _video_impressao* propria = VIDEO_pegarImpressao(h);
    if (!propria || propria->tipo != VIDEO_TIPO_ANIMACAO) return;
    _video_animacao* animacao = static_cast<_video_animacao*>(propria->registro);
    m = &animacao->montagem;
    _video_textura* textura = VIDEO_pegarTextura(static_cast<unsigned>(animacao->textura));
    if (!textura) return;
    sf::Texture* gpu = VIDEO_textura_pegarGPU(textura);
    if (!gpu) return;

    e.coluna = (gerenciados & VIDEO_GERENCIADO_QUADRO_X)
                   ? engine_propriedade_pegarValor(ENGINE_MODULO_VIDEO, VIDEO_MODELO_IMPRESSAO,
                                                   VIDEO_ANIMACAO_QUADRO_X, h, nullptr)
                   : animacao->quadroX;
    e.linha = (gerenciados & VIDEO_GERENCIADO_QUADRO_Y)
                  ? engine_propriedade_pegarValor(ENGINE_MODULO_VIDEO, VIDEO_MODELO_IMPRESSAO,
                                                  VIDEO_ANIMACAO_QUADRO_Y, h, nullptr)
                  : animacao->quadroY;
    propria = VIDEO_pegarImpressao(h);
    if (!propria || propria->tipo != VIDEO_TIPO_ANIMACAO || propria->registro != animacao) return;
    e.x = propria->x, e.y = propria->y, e.largura = propria->largura, e.altura = propria->altura;
    e.rotacao = propria->rotacao;
    e.vermelho = propria->vermelho, e.verde = propria->verde, e.azul = propria->azul;
    e.transparencia = propria->transparencia;
    sf::Vector2u tamanho = textura->tamanho;
    e.larguraImagem = tamanho.x, e.alturaImagem = tamanho.y;
    e.quadrosX = textura->quadrosX, e.quadrosY = textura->quadrosY;

    if (m->montada != 'S' || memcmp(&e, &m->entradas, sizeof e) != 0) {
        sf::Vertex vertices[5];
        sf::Transform transformacao;
        int n = VIDEO_montar(propria, textura, e.coluna, e.linha, e.corpoX, e.corpoY,
                             static_cast<int>(e.corpoRotacao), static_cast<int>(e.corpoEscalaX),
                             static_cast<int>(e.corpoEscalaY), 0, 0.f, vertices, &transformacao);
        // Placed here as the draw would place them: the same single-precision product, so the pixels
        // do not move by batching.
        for (int i = 0; i < n; i++)
            vertices[i].position = transformacao.transformPoint(vertices[i].position);
        m->quantidade = 0;
        for (int i = 1; i + 1 < n; i++)
            for (int k : {0, i, i + 1})
                m->triangulos[m->quantidade++] = vertices[k];
        VIDEO_limites(vertices, n, &m->esquerda, &m->direita, &m->cima, &m->baixo);
        m->entradas = e;
        m->montada = 'S';
    }

    if (!VIDEO_visivel(m->esquerda, m->direita, m->cima, m->baixo)) return;
    if (gpu != VIDEO.loteTextura) {
        VIDEO_loteDesenhar();
        VIDEO.loteTextura = gpu;
    }
    VIDEO.lote.insert(VIDEO.lote.end(), m->triangulos, m->triangulos + m->quantidade);
}
