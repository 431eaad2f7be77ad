// Text impressions: a line or block of characters in a font, at a size, optionally bold, italic or
// underlined, stretched to the impression's width and height (its natural size until they change).
//
// Each text keeps its own text object, rebuilt only when the text, font, size or style changes;
// position, size, rotation and colour are applied at drawing time. A text drawn as a cut link segment
// goes through one off-screen picture the module keeps, so drawing texts allocates nothing of its own.
#include "motor/engine.h"
#include "motor/video.h"
#include "video/video_interno.h"

#include <SFML/Graphics/RenderTexture.hpp>
#include <SFML/Graphics/Text.hpp>
#include <SFML/Graphics/Vertex.hpp>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <new>
#include <type_traits>

static constexpr char VIDEO_ESCRITURA_INVALIDA[] = "Escritura invalida";
static const char* const VIDEO_FONTE_INVALIDA = "Fonte invalida";
static const char* const VIDEO_TEXTO_INVALIDO = "Texto invalido";
static const char* const VIDEO_SEM_MEMORIA = "Memoria insuficiente";

static _video_escritura* VIDEO_pegarEscritura(unsigned h) {
    _video_impressao* i = VIDEO_pegarImpressao(h);
    return i && i->tipo == VIDEO_TIPO_ESCRITURA ? static_cast<_video_escritura*>(i->registro) : nullptr;
}

// ---------------------------------------------------------------------------------------------------
// The text object
// ---------------------------------------------------------------------------------------------------

// The text object the record describes, its geometry already laid out (so that its bounds are known
// and a refusal of memory shows here, not at drawing); null when memory runs out.
static sf::Text* VIDEO_escritura_montar(const sf::Font& fonte, const _video_escritura& e) {
    try {
        std::unique_ptr<sf::Text> texto(new sf::Text(sf::String::fromUtf8(e.texto, e.texto + strlen(e.texto)),
                                                     fonte, static_cast<unsigned>(e.tamanho)));
        sf::Uint32 estilo = sf::Text::Regular;
        if (e.negrito == 'S') estilo |= sf::Text::Bold;
        if (e.italico == 'S') estilo |= sf::Text::Italic;
        if (e.sublinhado == 'S') estilo |= sf::Text::Underlined;
        texto->setStyle(estilo);
        // Laying out glyphs needs the font's GPU pages, which need a display: without a window the
        // text keeps no size (nothing is drawn then anyway).
        if (VIDEO.janela) texto->getLocalBounds();
        return texto.release();
    } catch (const std::bad_alloc&) {
        return nullptr;
    }
}

// The impression takes the text's natural size, in tenths of a pixel.
static void VIDEO_escritura_medir(_video_impressao* impressao, const _video_escritura* e) {
    sf::FloatRect limites = VIDEO.janela ? e->textoSFML->getLocalBounds() : sf::FloatRect();
    impressao->largura = static_cast<long>(static_cast<double>(limites.width) * 10);
    impressao->altura = static_cast<long>(static_cast<double>(limites.height) * 10);
}

// Puts the fields of novo (the record with one change made) in place with a text object built from
// them, and resets the impression to the new natural size. Nothing changes when memory runs out.
static const char* VIDEO_escritura_refazer(_video_impressao* impressao, _video_escritura novo) {
    _video_fonte* fonte = VIDEO_pegarFonte(static_cast<unsigned>(novo.fonte));
    sf::Text* texto = VIDEO_escritura_montar(*fonte->fonte, novo);
    if (!texto) return VIDEO_SEM_MEMORIA;
    _video_escritura* e = static_cast<_video_escritura*>(impressao->registro);
    delete e->textoSFML;
    if (e->texto != novo.texto) free(e->texto);
    novo.textoSFML = texto;
    *e = novo;
    VIDEO_escritura_medir(impressao, e);
    return nullptr;
}

// The text impression h, for a change that keeps its font: "Escritura invalida" for anything else,
// "Fonte invalida" once its font is closed (the text then keeps drawing as it is).
static const char* VIDEO_escritura_alvo(unsigned h, _video_impressao** impressao) {
    _video_escritura* e = VIDEO_pegarEscritura(h);
    if (!e) return VIDEO_ESCRITURA_INVALIDA;
    if (!VIDEO_pegarFonte(static_cast<unsigned>(e->fonte))) return VIDEO_FONTE_INVALIDA;
    *impressao = VIDEO_pegarImpressao(h);
    return nullptr;
}

unsigned video_criarEscritura(unsigned fonte, const char* texto, unsigned tamanho) {
    if (engine_exigirInicio(ENGINE_MODULO_VIDEO, __func__) != 'S') return 0;
    _video_fonte* f = VIDEO_pegarFonte(fonte);
    if (!f || !texto) return 0;
    _video_escritura* e = static_cast<_video_escritura*>(calloc(1, sizeof(_video_escritura)));
    if (!e) return 0;
    e->fonte = fonte;
    e->tamanho = tamanho;
    e->negrito = e->italico = e->sublinhado = 'N';
    e->texto = strdup(texto);
    e->textoSFML = e->texto ? VIDEO_escritura_montar(*f->fonte, *e) : nullptr;
    _video_impressao* impressao =
        e->textoSFML ? static_cast<_video_impressao*>(calloc(1, sizeof(_video_impressao))) : nullptr;
    unsigned h = impressao ? engine_vetorPersistente_adicionarPonteiro(ENGINE_MODULO_VIDEO, VIDEO.impressoes,
                                                                       impressao)
                           : 0;
    if (!h) free(impressao);
    if (h && VIDEO_construirImpressao(impressao, VIDEO_TIPO_ESCRITURA, h)) {
        engine_vetorPersistente_removerPosicao(ENGINE_MODULO_VIDEO, VIDEO.impressoes, h);
        h = 0;
    }
    if (!h) {
        VIDEO_liberarEscritura(e);
        free(e);
        return 0;
    }
    impressao->registro = e;
    VIDEO_escritura_medir(impressao, e);
    return h;
}

_video_escritura* VIDEO_copiarEscritura(const _video_escritura* origem) {
    _video_escritura* copia = static_cast<_video_escritura*>(malloc(sizeof(_video_escritura)));
    if (!copia) return nullptr;
    *copia = *origem;
    copia->texto = strdup(origem->texto);
    copia->textoSFML = nullptr;
    // The source's text object already holds the font object, which outlives a closed font's record.
    if (copia->texto) {
        try {
            copia->textoSFML = new sf::Text(*origem->textoSFML);
        } catch (const std::bad_alloc&) {
        }
    }
    if (!copia->textoSFML) {
        VIDEO_liberarEscritura(copia);
        free(copia);
        return nullptr;
    }
    return copia;
}

void VIDEO_liberarEscritura(_video_escritura* escritura) {
    delete escritura->textoSFML;
    free(escritura->texto);
    escritura->textoSFML = nullptr;
    escritura->texto = nullptr;
}

// ---------------------------------------------------------------------------------------------------
// Properties
// ---------------------------------------------------------------------------------------------------

using VIDEO_Escrituras =
    engine_propriedades<_video_escritura, VIDEO_pegarEscritura, VIDEO_ESCRITURA_INVALIDA>;

// The new font is checked before the impression.
static const char* VIDEO_escritura_mudarFonte(unsigned h, long fonte) {
    if (fonte <= 0 || !VIDEO_pegarFonte(static_cast<unsigned>(fonte))) return VIDEO_FONTE_INVALIDA;
    _video_escritura* e = VIDEO_pegarEscritura(h);
    if (!e) return VIDEO_ESCRITURA_INVALIDA;
    _video_escritura novo = *e;
    novo.fonte = static_cast<unsigned long>(fonte);
    return VIDEO_escritura_refazer(VIDEO_pegarImpressao(h), novo);
}

// Size and the style flags differ only in the field they set; the text object is rebuilt from them.
template <auto Campo>
static const char* VIDEO_escritura_mudarForma(unsigned h, long valor) {
    _video_impressao* impressao = nullptr;
    if (const char* erro = VIDEO_escritura_alvo(h, &impressao)) return erro;
    _video_escritura novo = *static_cast<_video_escritura*>(impressao->registro);
    novo.*Campo = static_cast<std::remove_reference_t<decltype(novo.*Campo)>>(valor);
    return VIDEO_escritura_refazer(impressao, novo);
}

// The value is a pointer to a zero-terminated UTF-8 text, copied; a null pointer is refused.
static const char* VIDEO_escritura_mudarTexto(unsigned h, long valor) {
    _video_impressao* impressao = nullptr;
    if (const char* erro = VIDEO_escritura_alvo(h, &impressao)) return erro;
    const char* texto = reinterpret_cast<const char*>(valor);
    if (!texto) return VIDEO_TEXTO_INVALIDO;
    _video_escritura novo = *static_cast<_video_escritura*>(impressao->registro);
    // Copied before the old text goes: the value may be the record's own text, read back.
    novo.texto = strdup(texto);
    if (!novo.texto) return VIDEO_SEM_MEMORIA;
    const char* erro = VIDEO_escritura_refazer(impressao, novo);
    if (erro) free(novo.texto);
    return erro;
}

// Reading the text gives the record's own, which the caller must not free.
const char* VIDEO_registrarPropriedadesEscritura() {
    using E = _video_escritura;
    using P = VIDEO_Escrituras;
    const _engine_registroPropriedade propriedades[] = {
        P::propriedade<&E::fonte, VIDEO_escritura_mudarFonte>(VIDEO_ESCRITURA_FONTE, "fonte"),
        P::propriedade<&E::tamanho, VIDEO_escritura_mudarForma<&E::tamanho>>(VIDEO_ESCRITURA_TAMANHO,
                                                                             "tamanho"),
        P::propriedade<&E::negrito, VIDEO_escritura_mudarForma<&E::negrito>>(VIDEO_ESCRITURA_NEGRITO,
                                                                             "negrito"),
        P::propriedade<&E::italico, VIDEO_escritura_mudarForma<&E::italico>>(VIDEO_ESCRITURA_ITALICO,
                                                                             "italico"),
        P::propriedade<&E::sublinhado, VIDEO_escritura_mudarForma<&E::sublinhado>>(VIDEO_ESCRITURA_SUBLINHADO,
                                                                                   "sublinhado"),
        P::propriedade<&E::texto, VIDEO_escritura_mudarTexto>(VIDEO_ESCRITURA_TEXTO, "texto"),
    };
    return engine_registrarTabela(ENGINE_MODULO_VIDEO, VIDEO_MODELO_IMPRESSAO, propriedades);
}

// ---------------------------------------------------------------------------------------------------
// Drawing
// ---------------------------------------------------------------------------------------------------

// The off-screen picture, at least largura by altura pixels; null when none can be made. It grows in
// steps of 256 pixels, so a segment that lengthens a little every frame does not remake it every frame.
static sf::RenderTexture* VIDEO_pegarRecorte(unsigned largura, unsigned altura) {
    sf::Vector2u tamanho = VIDEO.recorte ? VIDEO.recorte->getSize() : sf::Vector2u(0, 0);
    if (tamanho.x >= largura && tamanho.y >= altura) return VIDEO.recorte;
    unsigned maximo = std::min<unsigned>(VIDEO_RECORTE_MAXIMO, sf::Texture::getMaximumSize());
    auto passo = [maximo](unsigned lado) { return std::min(maximo, (lado + 255) / 256 * 256); };
    std::unique_ptr<sf::RenderTexture> novo(new (std::nothrow) sf::RenderTexture());
    try {
        if (!novo || !novo->create(std::max(tamanho.x, passo(largura)), std::max(tamanho.y, passo(altura))))
            return nullptr;
    } catch (const std::bad_alloc&) {
        return nullptr;
    }
    // Sampled between pixels when the segment is turned, as the glyphs of a text drawn directly are.
    novo->setSmooth(true);
    delete VIDEO.recorte;
    VIDEO.recorte = novo.release();
    return VIDEO.recorte;
}

// Keeps the part of the text whose Y, in the anchor's frame, is at most corte pixels: the text is drawn
// with its own transform into the off-screen picture, which covers it down to the cut, and the picture
// is drawn at the anchor down to the cut line. The cut is thus across the anchor's Y axis whatever the
// text's own rotation, as an animation segment is cut.
static void VIDEO_desenharRecortada(sf::Text* texto, const sf::Transform& propria,
                                    const sf::Transform& ancora, float corte) {
    // The glyphs' antialiased edges reach a little past the text's bounds.
    sf::FloatRect limites = texto->getLocalBounds();
    sf::FloatRect caixa = propria.transformRect(
        sf::FloatRect(limites.left - 2.f, limites.top - 2.f, limites.width + 4.f, limites.height + 4.f));
    if (caixa.top >= corte) return;
    if (caixa.top + caixa.height <= corte) {
        // Nothing to cut.
        VIDEO.janela->draw(*texto, sf::RenderStates(ancora * propria));
        return;
    }
    // Whole pixels of the anchor's frame, so that the picture's pixels fall on the screen's as the
    // text's own would.
    float maximo =
        static_cast<float>(std::min<unsigned>(VIDEO_RECORTE_MAXIMO, sf::Texture::getMaximumSize()));
    float esquerda = std::floor(caixa.left);
    float largura = std::min(maximo, std::ceil(caixa.left + caixa.width) - esquerda);
    float topo = std::max(std::floor(caixa.top), std::ceil(corte) - maximo);
    float altura = std::ceil(corte) - topo;

    sf::RenderTexture* recorte =
        VIDEO_pegarRecorte(static_cast<unsigned>(largura), static_cast<unsigned>(altura));
    if (!recorte) return;
    sf::Vector2f tamanho(recorte->getSize());
    // Only the picture's corner is drawn into, so nothing from an earlier, larger picture is sampled.
    sf::View visao(sf::FloatRect(esquerda, topo, largura, altura));
    visao.setViewport(sf::FloatRect(0.f, 0.f, largura / tamanho.x, altura / tamanho.y));
    recorte->setView(visao);
    recorte->clear(sf::Color::Transparent);
    recorte->draw(*texto, sf::RenderStates(propria));
    recorte->display();

    // Down to the cut line itself, which may fall inside a pixel row of the picture.
    float direita = esquerda + largura, fundo = corte - topo;
    const sf::Vertex quadrado[4] = {
        sf::Vertex(sf::Vector2f(esquerda, topo), sf::Vector2f(0.f, 0.f)),
        sf::Vertex(sf::Vector2f(esquerda, corte), sf::Vector2f(0.f, fundo)),
        sf::Vertex(sf::Vector2f(direita, topo), sf::Vector2f(largura, 0.f)),
        sf::Vertex(sf::Vector2f(direita, corte), sf::Vector2f(largura, fundo)),
    };
    // The picture holds colours already weighted by their alpha.
    sf::RenderStates estados(sf::BlendMode(sf::BlendMode::One, sf::BlendMode::OneMinusSrcAlpha));
    estados.transform = ancora;
    estados.texture = &recorte->getTexture();
    VIDEO.janela->draw(quadrado, 4, sf::TriangleStrip, estados);
}

// Anchor x, y in tenths of a pixel, anchor rotation in tenths of a degree, anchor scale in thousandths.
const char* VIDEO_desenharEscritura(_video_impressao* impressao, _video_escritura* escritura, long x, long y,
                                    int rotacao, int escalaX, int escalaY, unsigned comprimento,
                                    unsigned preenchimento) {
    sf::Text* texto = escritura->textoSFML;
    sf::FloatRect limites = texto->getLocalBounds();
    // An empty text, or one of blanks only, has no size to stretch.
    if (limites.width <= 0.f || limites.height <= 0.f) return nullptr;
    double tw = static_cast<double>(impressao->largura) * escalaX * 0.0001;
    double th = static_cast<double>(comprimento == 0 ? impressao->altura : static_cast<long>(comprimento)) *
                escalaY * 0.0001;

    // Its own offset, rotation about it, and the stretch from the natural size to the target size.
    sf::Transform propria;
    propria.translate(static_cast<float>(static_cast<double>(impressao->x) * escalaX * 0.0001),
                      static_cast<float>(static_cast<double>(impressao->y) * escalaY * 0.0001));
    propria.rotate(static_cast<float>(impressao->rotacao) * 0.1f);
    propria.scale(static_cast<float>(tw / limites.width), static_cast<float>(th / limites.height));

    sf::Transform ancora;
    ancora.translate(static_cast<float>(x) * 0.1f, static_cast<float>(y) * 0.1f);
    ancora.rotate(static_cast<float>(rotacao) * 0.1f);

    texto->setFillColor(sf::Color(static_cast<sf::Uint8>(impressao->vermelho * 255 / 1000),
                                  static_cast<sf::Uint8>(impressao->verde * 255 / 1000),
                                  static_cast<sf::Uint8>(impressao->azul * 255 / 1000),
                                  static_cast<sf::Uint8>(255 - impressao->transparencia * 255 / 1000)));
    if (preenchimento != 0) {
        VIDEO_desenharRecortada(texto, propria, ancora, static_cast<float>(preenchimento) * 0.1f);
        return nullptr;
    }
    VIDEO.janela->draw(*texto, sf::RenderStates(ancora * propria));
    return nullptr;
}
