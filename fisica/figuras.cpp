// Physics module: figures (rectangles, circles, thick lines, convex polygons) and their attachment to
// bodies. One figure may be attached to several bodies; each attachment is one child of the body's
// compound, a btConvex2dShape around the figure's shape whose user pointer leads back to the attachment.
#include "fisica/fisica_interno.h"

#include "motor/engine.h"
#include "motor/propriedades.h"

#include <cstdlib>

namespace {

constexpr char FIGURA_INVALIDA[] = "Figura invalida";

btTransform FISICA_identidade() {
    btTransform t;
    t.setIdentity();
    return t;
}

// The figure's box under the identity transform, margin included: width and height in pixels.
void FISICA_caixa(const _fisica_figura* f, double* largura, double* altura) {
    btVector3 minimo, maximo;
    f->forma->getAabb(FISICA_identidade(), minimo, maximo);
    *largura = (double)maximo.x() - (double)minimo.x();
    *altura = (double)maximo.y() - (double)minimo.y();
}

// The child's offset in the compound is its stored centre times the current scale, so a figure
// attached after a rescale lands scaled like the ones before it.
btTransform FISICA_posicaoFilho(const _fisica_corpo* c, const _fisica_anexo* a) {
    btTransform t = FISICA_identidade();
    btVector3 s = c->forma->getLocalScaling();
    t.setOrigin(btVector3(a->centroX * s.x(), a->centroY * s.y(), 0));
    return t;
}

unsigned FISICA_guardarFigura(int tipo, btConvexShape* forma, const char* mensagem) {
    _fisica_figura* f = (_fisica_figura*)calloc(1, sizeof(_fisica_figura));
    // A handle of 0 means storage was refused, and both the record and the shape are freed.
    unsigned figura = engine_vetorPersistente_adicionarPonteiro(ENGINE_MODULO_FISICA, FISICA.figuras, f);
    if (!figura) {
        FISICA_logar(mensagem, -1);
        free(f);
        delete forma;
        return 0;
    }
    f->tipo = tipo;
    f->forma = forma;
    // Defaults are densidade 1000, atrito 500 and amortecimento 500, the middle of the 0 to 1000
    // range its setter accepts.
    f->densidade = 1000;
    f->atrito = 500;
    f->amortecimento = 500;
    f->anexos = engine_criarVetorPonteiro(ENGINE_MODULO_FISICA);
    return figura;
}

void FISICA_anexar(unsigned entidade, unsigned figura, int x, int y) {
    _fisica_corpo* c = fisica_corpo(entidade);
    _fisica_figura* f = FISICA_pegarFigura(figura);
    // Either handle may be gone by the time the queued call runs, and then nothing happens.
    if (!c || !f) return;
    _fisica_anexo* a = (_fisica_anexo*)calloc(1, sizeof(_fisica_anexo));
    // The attachment is listed before its child is built, so a failed listing leaves the body
    // unchanged.
    if (!engine_vetorPonteiro_adicionarPonteiro(ENGINE_MODULO_FISICA, f->anexos, a)) {
        free(a);
        return;
    }
    btTransform posicao = FISICA_identidade();
    if (f->tipo == FISICA_POLIGONO) {
        // Polygon points are already in the body's frame; the offset only matters for later rescaling.
        a->centroX = (float)(x * 0.1);
        a->centroY = (float)(y * 0.1);
    } else {
        double largura, altura;
        FISICA_caixa(f, &largura, &altura);
        // For non-polygons, x and y place the box's low corner. A 20 by 10 rectangle (box 2 by 1)
        // at x 30, y 40 is centred at (4, 4.5).
        a->centroX = (float)(x * 0.1 + largura / 2);
        a->centroY = (float)(y * 0.1 + altura / 2);
        posicao = FISICA_posicaoFilho(c, a);
    }
    // The wrapper shares the figure's shape. FISICA_destruirFigura deletes that shape only after
    // every wrapper is gone.
    a->forma2d = new btConvex2dShape(f->forma);
    a->forma2d->setUserPointer(a);
    c->forma->addChildShape(posicao, a->forma2d);
    a->figura = figura;
    a->corpo = entidade;
    FISICA_ajustarContinuo(c);

    btVector3 centro;
    btScalar raio;
    f->forma->getBoundingSphere(centro, raio);
    // The body gains the truncated bounding radius times densidade: a radius of 2.7 with densidade
    // 1000 adds 2000. This goes through the property path, so a kinematic body only stores it.
    FISICA_mudarMassa(entidade, c->massa + (long)raio * f->densidade);
}

void FISICA_adicionarPonto(unsigned figura, long x, long y) {
    _fisica_figura* f = FISICA_pegarFigura(figura);
    if (!f) return;
    // The cast holds because fisica_poligono_adicionarPonto queues this only for polygon figures.
    btConvexHullShape* casco = (btConvexHullShape*)f->forma;
    // The point is in tenths, in the body's frame.
    casco->addPoint(btVector3((btScalar)(x * 0.1), (btScalar)(y * 0.1), 0));
    // Each child wraps the hull; rebuild it so the compound sees the new bounds.
    unsigned n = engine_vetorPonteiro_pegarTamanho(ENGINE_MODULO_FISICA, f->anexos);
    for (unsigned i = n; i >= 1; i--) {
        _fisica_anexo* a =
            (_fisica_anexo*)engine_vetorPonteiro_pegarPonteiro(ENGINE_MODULO_FISICA, f->anexos, i);
        _fisica_corpo* c = a ? fisica_corpo(a->corpo) : nullptr;
        if (!c) continue;
        // The child is removed and added again, so its place among the compound's children can
        // change, and with it the indexes that fisica_corpo_pegarFigura reads.
        c->forma->removeChildShape(a->forma2d);
        delete a->forma2d;
        a->forma2d = new btConvex2dShape(casco);
        a->forma2d->setUserPointer(a);
        c->forma->addChildShape(FISICA_posicaoFilho(c, a), a->forma2d);
        FISICA_ajustarContinuo(c);
    }
}

// The attachment of the figure to the body, searched from the most recent; 0 when there is none.
unsigned FISICA_procurarAnexo(const _fisica_figura* f, unsigned entidade) {
    // Returns a 1-based index into the figure's attachment list.
    unsigned n = engine_vetorPonteiro_pegarTamanho(ENGINE_MODULO_FISICA, f->anexos);
    for (unsigned i = n; i >= 1; i--) {
        _fisica_anexo* a =
            (_fisica_anexo*)engine_vetorPonteiro_pegarPonteiro(ENGINE_MODULO_FISICA, f->anexos, i);
        if (a && a->corpo == entidade) return i;
    }
    return 0;
}

void FISICA_destruirFigura(unsigned figura) {
    _fisica_figura* f = FISICA_pegarFigura(figura);
    if (!f) return;
    // Every child still wrapping the shape goes first, so no body is left pointing at freed memory.
    unsigned n;
    // Each pass removes the last entry, through FISICA_removerAnexo or directly when its body is
    // gone, so the list shrinks to empty.
    while ((n = engine_vetorPonteiro_pegarTamanho(ENGINE_MODULO_FISICA, f->anexos)) > 0) {
        _fisica_anexo* a =
            (_fisica_anexo*)engine_vetorPonteiro_pegarPonteiro(ENGINE_MODULO_FISICA, f->anexos, n);
        _fisica_corpo* c = a ? fisica_corpo(a->corpo) : nullptr;
        if (a && c)
            FISICA_removerAnexo(c->forma, a);
        else
            engine_vetorPonteiro_removerPonteiro(ENGINE_MODULO_FISICA, f->anexos, n);
    }
    delete f->forma;
    engine_destruirVetorPonteiro(ENGINE_MODULO_FISICA, f->anexos);
    // The handle goes to the next figure made: nothing driving or bound to this one may follow it.
    engine_esquecerPosicao(ENGINE_MODULO_FISICA, FISICA_MODELO_FIGURA, figura);
    engine_vetorPersistente_removerPosicao(ENGINE_MODULO_FISICA, FISICA.figuras, figura);
}

const char* FISICA_figura_mudarDensidade(_fisica_figura* f, long valor) {
    if (valor < 0) return "Densidade negativa";
    if (valor == f->densidade) return nullptr;
    // Example: a 2 by 1 box has an area of 200 in tenths squared. Raising densidade from 1000 to
    // 1500 adds 200 × 500 = 100000 to each attached body's mass, and lowering it subtracts.
    long diferenca = valor - f->densidade;
    f->densidade = valor;
    // By the area of the figure's box, in tenths of a pixel squared.
    double largura, altura;
    FISICA_caixa(f, &largura, &altura);
    long area = (long)(largura * altura * 100.0);
    unsigned n = engine_vetorPonteiro_pegarTamanho(ENGINE_MODULO_FISICA, f->anexos);
    for (unsigned i = 1; i <= n; i++) {
        _fisica_anexo* a =
            (_fisica_anexo*)engine_vetorPonteiro_pegarPonteiro(ENGINE_MODULO_FISICA, f->anexos, i);
        _fisica_corpo* c = a ? fisica_corpo(a->corpo) : nullptr;
        if (c) FISICA_mudarMassa(a->corpo, c->massa + area * diferenca);
    }
    return nullptr;
}

const char* FISICA_figura_mudarAtrito(_fisica_figura* f, long valor) {
    // Only negatives are refused. There is no upper bound.
    if (valor < 0) return "Atrito negativo";
    f->atrito = valor;
    return nullptr;
}

const char* FISICA_figura_mudarAmortecimento(_fisica_figura* f, long valor) {
    // The unsigned cast turns a negative value into a huge one, so this single test refuses values
    // below 0 and above 1000.
    if ((unsigned long)valor > 1000) return "Amortecimento fora da faixa de 0 a 100%";
    f->amortecimento = valor;
    return nullptr;
}

} // namespace

_fisica_figura* FISICA_pegarFigura(unsigned figura) {
    return (_fisica_figura*)engine_vetorPersistente_pegarPonteiro(ENGINE_MODULO_FISICA, FISICA.figuras,
                                                                  figura);
}

void FISICA_removerAnexo(btCompoundShape* forma, _fisica_anexo* anexo) {
    _fisica_figura* f = FISICA_pegarFigura(anexo->figura);
    forma->removeChildShape(anexo->forma2d);
    delete anexo->forma2d;
    _fisica_corpo* c = fisica_corpo(anexo->corpo);
    // During fisica_destruirCorpo the slot is already empty, or holds a new body with its own
    // compound, so only a live owner is readjusted.
    if (c && c->forma == forma) FISICA_ajustarContinuo(c);
    // With the figure gone, n is 0 and the attachment is freed below.
    unsigned n = f ? engine_vetorPonteiro_pegarTamanho(ENGINE_MODULO_FISICA, f->anexos) : 0;
    for (unsigned i = n; i >= 1; i--)
        if (engine_vetorPonteiro_pegarPonteiro(ENGINE_MODULO_FISICA, f->anexos, i) == anexo) {
            engine_vetorPonteiro_removerPonteiro(ENGINE_MODULO_FISICA, f->anexos, i);
            return;
        }
    // Reached when the attachment is not in the figure's list.
    free(anexo);
}

const char* FISICA_registrarPropriedadesFigura() {
    using F = _fisica_figura;
    using P = engine_propriedades<F, FISICA_pegarFigura, FIGURA_INVALIDA>;
    const _engine_registroPropriedade propriedades[] = {
        P::propriedade<&F::densidade, FISICA_figura_mudarDensidade>(FISICA_FIGURA_DENSIDADE, "densidade"),
        P::propriedade<&F::atrito, FISICA_figura_mudarAtrito>(FISICA_FIGURA_ATRITO, "atrito"),
        P::propriedade<&F::amortecimento, FISICA_figura_mudarAmortecimento>(FISICA_FIGURA_AMORTECIMENTO,
                                                                            "amortecimento"),
    };
    return engine_registrarTabela(ENGINE_MODULO_FISICA, FISICA_MODELO_FIGURA, propriedades);
}

unsigned fisica_criarRetangulo(int largura, int altura) {
    if (engine_exigirInicio(ENGINE_MODULO_FISICA, __func__) != 'S') return 0;
    if (largura <= 0 || altura <= 0) {
        FISICA_logar("Dimensoes incorretas ao criar quadrilatero", -1);
        return 0;
    }
    return FISICA_guardarFigura(
        FISICA_RETANGULO, new btBoxShape(btVector3((btScalar)(largura * 0.05), (btScalar)(altura * 0.05), 5)),
        "Erro ao criar quadrilatero");
}

unsigned fisica_criarCirculo(unsigned raio) {
    if (engine_exigirInicio(ENGINE_MODULO_FISICA, __func__) != 'S') return 0;
    if (raio == 0) {
        FISICA_logar("Raio incorreto ao criar circulo", -1);
        return 0;
    }
    // The radius is in tenths: 25 becomes 2.5.
    return FISICA_guardarFigura(FISICA_CIRCULO, new btSphereShape((btScalar)(raio * 0.1)),
                                "Erro ao criar circulo");
}

unsigned fisica_criarLinha(int x1, int y1, int x2, int y2) {
    if (engine_exigirInicio(ENGINE_MODULO_FISICA, __func__) != 'S') return 0;
    // Lengthened by a pixel at each end, away from the other end, and two pixels thick.
    btScalar s = x1 - x2 < 0 ? -1 : 1;
    btScalar X1 = (btScalar)(x1 * 0.1), Y1 = (btScalar)(y1 * 0.1);
    btScalar X2 = (btScalar)(x2 * 0.1), Y2 = (btScalar)(y2 * 0.1);
    btVector3 pontos[4] = {btVector3(X1 + s, Y1 - s, 0), btVector3(X1 + s, Y1 + s, 0),
                           btVector3(X2 - s, Y2 + s, 0), btVector3(X2 - s, Y2 - s, 0)};
    return FISICA_guardarFigura(FISICA_LINHA, new btConvexHullShape(&pontos[0].x(), 4, sizeof(btVector3)),
                                "Erro ao criar linha");
}

unsigned fisica_criarPoligono() {
    if (engine_exigirInicio(ENGINE_MODULO_FISICA, __func__) != 'S') return 0;
    // The hull starts empty, and points arrive through fisica_poligono_adicionarPonto.
    return FISICA_guardarFigura(FISICA_POLIGONO, new btConvexHullShape(), "Erro ao criar poligono");
}

const char* fisica_poligono_adicionarPonto(unsigned figura, long x, long y) {
    _fisica_figura* f = FISICA_pegarFigura(figura);
    if (!f) return FIGURA_INVALIDA;
    if (f->tipo != FISICA_POLIGONO) return "Figura nao e poligono";
    // The point appears only when the queue runs, and FISICA_adicionarPonto skips a figure
    // destroyed by then.
    FISICA_depois([figura, x, y] { FISICA_adicionarPonto(figura, x, y); });
    return nullptr;
}

const char* fisica_anexarFigura(unsigned entidade, unsigned figura, int x, int y) {
    if (!fisica_corpo(entidade)) return "Corpo nao encontrado";
    if (!FISICA_pegarFigura(figura)) return "Figura nao encontrada";
    // These checks give the caller an immediate error. FISICA_anexar checks both handles again
    // when it runs.
    FISICA_depois([entidade, figura, x, y] { FISICA_anexar(entidade, figura, x, y); });
    return nullptr;
}

const char* fisica_removerFiguraAnexada(unsigned entidade, unsigned figura) {
    if (!fisica_corpo(entidade)) return "Entidade invalida";
    _fisica_figura* f = FISICA_pegarFigura(figura);
    if (!f) return FIGURA_INVALIDA;
    if (!FISICA_procurarAnexo(f, entidade)) return "Figura anexada invalida";
    FISICA_depois([entidade, figura] {
        _fisica_corpo* c = fisica_corpo(entidade);
        _fisica_figura* f = FISICA_pegarFigura(figura);
        // The lookups are repeated because the body, the figure or the attachment may be gone by
        // the time this runs.
        unsigned i = c && f ? FISICA_procurarAnexo(f, entidade) : 0;
        if (i)
            FISICA_removerAnexo(c->forma, (_fisica_anexo*)engine_vetorPonteiro_pegarPonteiro(
                                              ENGINE_MODULO_FISICA, f->anexos, i));
    });
    return nullptr;
}

const char* fisica_destruirFigura(unsigned figura) {
    if (!FISICA_pegarFigura(figura)) return FIGURA_INVALIDA;
    // The figure stays readable until the queue runs.
    FISICA_depois([figura] { FISICA_destruirFigura(figura); });
    return nullptr;
}

unsigned fisica_configurarFigura() {
    if (engine_exigirInicio(ENGINE_MODULO_FISICA, __func__) != 'S') return 0;
    FISICA_logar("Configurando figura", -1);
    return FISICA_ConfiguracoesFigura::criar();
}

unsigned fisica_configFigura_criarPonto(unsigned config, unsigned destino, long acao) {
    if (engine_exigirInicio(ENGINE_MODULO_FISICA, __func__) != 'S') return 0;
    FISICA_logar("Criando ponto para a configura\xE7\xE3o de figura", config);
    return FISICA_ConfiguracoesFigura::criarPonto(config, destino, acao);
}

const char* fisica_configFigura_passarTempo(unsigned config, long tempo) {
    return FISICA_ConfiguracoesFigura::passarTempo(config, tempo);
}

unsigned fisica_aplicarConfigFigura(unsigned config, unsigned figura) {
    if (!FISICA_pegarFigura(figura)) return 0;
    // Unlike a body, the figure keeps no list of its applications, so fisica_cancelarConfigFigura
    // goes straight to the cancel.
    return FISICA_ConfiguracoesFigura::aplicar(config, figura, FISICA.tempoAtual);
}

const char* fisica_cancelarConfigFigura(unsigned aplicada) {
    return FISICA_ConfiguracoesFigura::cancelar(aplicada);
}
