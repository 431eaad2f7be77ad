// Physics module: collisions. One record per pair of touching figures on two bodies, from the first
// contact point until the figures have not touched for more than 40 ms. Entities subscribe functions to a
// body's collisions; they are called by name when a collision starts, turns by more than 30 degrees and
// ends, and may cancel it.
#include "fisica/fisica_interno.h"

#include "motor/engine.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

const double PI = 3.14159265358979323846;

// Callers that run after handlers have had their turn check the result for null, since a handler
// may have removed the record in between.
_fisica_colisao* FISICA_pegarColisao(unsigned colisao) {
    return (_fisica_colisao*)engine_vetorPersistente_pegarPonteiro(ENGINE_MODULO_FISICA, FISICA.colisoes,
                                                                   colisao);
}

// Most recent subscription first.
void FISICA_chamarTratadores(unsigned corpo) {
    _fisica_corpo* c = fisica_corpo(corpo);
    if (!c) return;
    unsigned tratadores = c->tratadores;
    unsigned n = engine_vetorPonteiro_pegarTamanho(ENGINE_MODULO_FISICA, tratadores);
    // Positions are 1-based and run from the last down. n is read once, so a subscription added by
    // a handler during this pass waits for the next event, and a slot that yields null is skipped.
    for (unsigned i = n; i >= 1; i--) {
        if (fisica_corpo(corpo) != c) return; // a handler destroyed the body
        _fisica_tratador* t =
            (_fisica_tratador*)engine_vetorPonteiro_pegarPonteiro(ENGINE_MODULO_FISICA, tratadores, i);
        if (t) engine_chamarFuncao(t->entidade, t->funcao);
    }
}

// The attachment of the touching child, if its body is still the one in corpos.
_fisica_anexo* FISICA_anexoDoContato(const btCollisionObjectWrapper* objeto, int indice) {
    // Bodies are compounds whose child shapes carry their attachment as user pointer, and indice
    // is the child index the contact reports.
    const btCollisionObject* o = objeto->getCollisionObject();
    const btCompoundShape* forma = (const btCompoundShape*)o->getCollisionShape();
    if (forma->getShapeType() != COMPOUND_SHAPE_PROXYTYPE || indice < 0 ||
        indice >= forma->getNumChildShapes())
        return nullptr;
    _fisica_anexo* a = (_fisica_anexo*)forma->getChildShape(indice)->getUserPointer();
    _fisica_corpo* c = a ? fisica_corpo(a->corpo) : nullptr;
    // Null for a shape that is not a compound, an index outside its children, a child with no
    // attachment, or an attachment whose body number now resolves to another rigid object or to
    // none.
    return c && c->rigido == o ? a : nullptr;
}

// A new collision record filed under its key; 0, with nothing left behind, when memory runs out.
unsigned FISICA_registrarColisao(const char* chave) {
    // Both blocks are taken before anything is filed, so a failure of either is undone by freeing
    // both; free does nothing with a null pointer.
    _fisica_colisao* registro = (_fisica_colisao*)calloc(1, sizeof(_fisica_colisao));
    // The index stores pointers, so the collision's position is boxed in its own block, freed when
    // the collision ends.
    unsigned* guardado = (unsigned*)malloc(sizeof(unsigned));
    unsigned colisao =
        registro && guardado
            ? engine_vetorPersistente_adicionarPonteiro(ENGINE_MODULO_FISICA, FISICA.colisoes, registro)
            : 0;
    if (!colisao) {
        free(registro);
        free(guardado);
        return 0;
    }
    *guardado = colisao;
    engine_vetorPonteiro_indice_adicionarPonteiro(ENGINE_MODULO_FISICA, FISICA.indiceColisoes, chave,
                                                  guardado);
    // The index reports nothing; a key it had no room for is simply not there.
    if (engine_vetorPonteiro_indice_pegarPonteiro(ENGINE_MODULO_FISICA, FISICA.indiceColisoes, chave) !=
        guardado) {
        engine_vetorPersistente_removerPosicao(ENGINE_MODULO_FISICA, FISICA.colisoes, colisao); // frees it
        free(guardado);
        return 0;
    }
    return colisao;
}

// Friction and restitution of a contact point from the materials of its two figures.
void FISICA_combinarMateriais(btManifoldPoint& ponto, unsigned figura1, unsigned figura2) {
    _fisica_figura* f1 = FISICA_pegarFigura(figura1);
    _fisica_figura* f2 = FISICA_pegarFigura(figura2);
    // Materials are in thousandths, and a figure no longer found counts as 500. Friction is the
    // geometric mean: 800 and 200 give sqrt(800*200*1e-6) = 0.4.
    double atrito1 = f1 ? f1->atrito : 500, atrito2 = f2 ? f2->atrito : 500;
    double perda1 = f1 ? f1->amortecimento : 500, perda2 = f2 ? f2->amortecimento : 500;
    ponto.m_combinedFriction = (btScalar)std::sqrt(atrito1 * atrito2 * 1e-6);
    // Restitution is the geometric mean of 1000 minus each damping: two dampings of 500 give
    // sqrt(0.25) = 0.5, and 1000 on either side gives 0.
    ponto.m_combinedRestitution = (btScalar)std::sqrt((1000 - perda1) * (1000 - perda2) * 1e-6);
}

} // namespace

// Called by the contact pass for each new or refreshed point between figures of bodies flagged for
// custom material. It keeps one record per pair, runs handlers when the pair starts touching or
// turns, and its answer decides whether the point is stored: false drops it, so the figures pass
// through.
bool CustomContactAddedCallback(btManifoldPoint& ponto, const btCollisionObjectWrapper* objetoA, int parteA,
                                int indiceA, const btCollisionObjectWrapper* objetoB, int parteB,
                                int indiceB) {
    _fisica_anexo* a = FISICA_anexoDoContato(objetoA, indiceA);
    _fisica_anexo* b = FISICA_anexoDoContato(objetoB, indiceB);
    // A body destroyed by a handler earlier in this step still sits in Bullet's pairs: it no longer pushes.
    if (!a || !b) return false;
    // Lower body first, then lower figure, so both orders Bullet may report share one key: body 7
    // figure 2 against body 3 figure 1 swaps and gives 3-1-7-2.
    bool trocado = b->corpo < a->corpo || (b->corpo == a->corpo && b->figura < a->figura);
    _fisica_anexo* primeiro = trocado ? b : a;
    _fisica_anexo* segundo = trocado ? a : b;

    // Four numbers of up to ten digits and three dashes need 44 bytes with the terminator.
    char chave[64];
    snprintf(chave, sizeof chave, "%u-%u-%u-%u", primeiro->corpo, primeiro->figura, segundo->corpo,
             segundo->figura);
    unsigned* guardado = (unsigned*)engine_vetorPonteiro_indice_pegarPonteiro(ENGINE_MODULO_FISICA,
                                                                              FISICA.indiceColisoes, chave);
    bool nova = !guardado;
    unsigned colisao;
    if (nova) {
        colisao = FISICA_registrarColisao(chave);
        if (!colisao) {
            // The figures still push each other; only the handlers never hear of this contact.
            FISICA_logar("Erro ao registrar colisao", -1);
            FISICA_combinarMateriais(ponto, primeiro->figura, segundo->figura);
            return true;
        }
        // Set before the start handlers run, so fisica_colisaoDoEvento names this record during
        // them; a continuing pair sets it only before reporting a turn.
        FISICA.colisaoAtual = colisao;
    } else {
        colisao = *guardado;
    }
    _fisica_colisao* r = FISICA_pegarColisao(colisao);
    // Every point, accepted or vetoed, refreshes the time, so the collision lasts while Bullet
    // keeps reporting the pair.
    r->tempo = FISICA.tempoAtual;
    r->corpo1 = primeiro->corpo;
    r->figura1 = primeiro->figura;
    r->corpo2 = segundo->corpo;
    r->figura2 = segundo->figura;

    const btVector3& pa = ponto.m_localPointA;
    const btVector3& pb = ponto.m_localPointB;
    // Bullet's normal on B points from B toward A, so negating it when A comes first and keeping
    // it when B does makes direcao point from the first body toward the second either way.
    btVector3 direcao = trocado ? ponto.m_normalWorldOnB : -ponto.m_normalWorldOnB;
    const btVector3& p1 = trocado ? pb : pa;
    const btVector3& p2 = trocado ? pa : pb;
    // Contact points are in each body's local frame, times 1000 and truncated toward zero by the
    // cast.
    r->x1 = (long)((double)p1.x() * 1000);
    r->y1 = (long)((double)p1.y() * 1000);
    r->x2 = (long)((double)p2.x() * 1000);
    r->y2 = (long)((double)p2.y() * 1000);
    // atan2 gives -pi to pi, here -1800 to 1800 tenths of a degree; the next line wraps it into 0
    // to 3599: direction (0,-1) gives -900, then 2700.
    long t = (long)(std::atan2((double)direcao.y(), (double)direcao.x()) * 1800.0 / PI);
    r->angulo = (t + 3600) % 3600;
    // m_distance1 is negative while the figures overlap, so the impact then points against
    // direcao: direcao (1,0) at distance -0.5 gives impactoX -5.
    double d = ponto.m_distance1;
    r->impactoX = (long)((double)direcao.x() * d * 10);
    r->impactoY = (long)((double)direcao.y() * d * 10);
    // Copied because a handler may end or remove the record; it is fetched again after the
    // handlers.
    unsigned corpo1 = r->corpo1, corpo2 = r->corpo2;

    if (nova) {
        // A new collision starts uncancelled and with its reference angle set to the current one,
        // and its handlers see iniciando as 'S'.
        r->cancelada = 'N';
        r->anguloAnterior = r->angulo;
        FISICA.iniciando = 'S';
        FISICA_chamarTratadores(corpo1);
        FISICA_chamarTratadores(corpo2);
        FISICA.iniciando = 'N';
    } else if (std::labs(r->angulo - r->anguloAnterior) > 300) {
        FISICA.colisaoAtual = colisao;
        FISICA_chamarTratadores(corpo1);
        FISICA_chamarTratadores(corpo2);
        r = FISICA_pegarColisao(colisao);
        // Only a reported turn moves the reference, so a slow drift is reported once it adds up to
        // 30 degrees.
        if (r) r->anguloAnterior = r->angulo;
    }

    r = FISICA_pegarColisao(colisao);
    // A collision cancelled by a handler, or removed during them, answers false, so the contact
    // pass drops the point.
    if (!r || r->cancelada == 'S') return false;
    // Replaces the friction and restitution the contact pass had combined.
    FISICA_combinarMateriais(ponto, r->figura1, r->figura2);
    return true;
}

// Flags terminando, walks the index by position and, for the first record not refreshed in more
// than 40, calls both bodies' handlers, then removes its key, boxed position and record.
void FISICA_terminarColisoes() {
    FISICA.terminando = 'S';
    unsigned n = engine_vetorPonteiro_pegarTamanho(ENGINE_MODULO_FISICA, FISICA.indiceColisoes);
    for (unsigned i = 1; i <= n; i++) {
        const char* nome = nullptr;
        auto* guardado = (unsigned*)engine_vetorPonteiro_indice_pegarEntrada(ENGINE_MODULO_FISICA,
                                                                             FISICA.indiceColisoes, i, &nome);
        if (!guardado) continue;
        unsigned colisao = *guardado;
        FISICA.colisaoAtual = colisao;
        _fisica_colisao* r = FISICA_pegarColisao(colisao);
        // A record refreshed at 100 still lives at 140 and ends from 141.
        if (!r || FISICA.tempoAtual - r->tempo <= 40) continue;
        // At most one collision ends per update; the others end in the following ones.
        char chave[64];
        // Copied because nome belongs to the index entry, which the handlers may change before it
        // is removed.
        snprintf(chave, sizeof chave, "%s", nome);
        unsigned corpo1 = r->corpo1, corpo2 = r->corpo2;
        FISICA_chamarTratadores(corpo1);
        FISICA_chamarTratadores(corpo2);
        void* valor =
            engine_vetorPonteiro_indice_pegarPonteiro(ENGINE_MODULO_FISICA, FISICA.indiceColisoes, chave);
        engine_vetorPonteiro_indice_removerPonteiro(ENGINE_MODULO_FISICA, FISICA.indiceColisoes, chave, 'S');
        free(valor);
        engine_vetorPersistente_removerPosicao(ENGINE_MODULO_FISICA, FISICA.colisoes, colisao);
        break;
    }
    FISICA.terminando = 'N';
}

// Frees each subscription's function name, then clears every slot from the last down and destroys
// the vector.
void FISICA_liberarTratadores(_fisica_corpo* corpo) {
    unsigned n = engine_vetorPonteiro_pegarTamanho(ENGINE_MODULO_FISICA, corpo->tratadores);
    for (unsigned i = 1; i <= n; i++) {
        _fisica_tratador* t =
            (_fisica_tratador*)engine_vetorPonteiro_pegarPonteiro(ENGINE_MODULO_FISICA, corpo->tratadores, i);
        if (t) free(t->funcao);
    }
    for (unsigned i = n; i >= 1; i--)
        engine_vetorPonteiro_limparPonteiro(ENGINE_MODULO_FISICA, corpo->tratadores, i);
    engine_destruirVetorPonteiro(ENGINE_MODULO_FISICA, corpo->tratadores);
}

// A null name is kept as an empty string, and an entity may subscribe more than once, each
// subscription being called. Returns null on success, otherwise an error message after freeing
// what was allocated.
const char* fisica_tratarColisoes(unsigned entidade, unsigned corpo, const char* funcao) {
    _fisica_corpo* c = fisica_corpo(corpo);
    if (!c) return "Corpo invalido ao tratar colisoes";
    _fisica_tratador* t = (_fisica_tratador*)malloc(sizeof(_fisica_tratador));
    char* copia = strdup(funcao ? funcao : "");
    if (t && copia) {
        t->entidade = entidade;
        t->funcao = copia;
        if (engine_vetorPonteiro_adicionarPonteiro(ENGINE_MODULO_FISICA, c->tratadores, t)) return nullptr;
    }
    free(copia);
    free(t);
    return "Erro ao tratar colisoes";
}

// Removes only the entity's most recent subscription on the body, searching from the end; unlike
// fisica_cancelarTratadores, it removes the slot rather than emptying it.
const char* fisica_pararDeTratarColisoes(unsigned entidade, unsigned corpo) {
    _fisica_corpo* c = fisica_corpo(corpo);
    if (!c) return "Corpo invalido ao cancelar evento";
    unsigned n = engine_vetorPonteiro_pegarTamanho(ENGINE_MODULO_FISICA, c->tratadores);
    for (unsigned i = n; i >= 1; i--) {
        _fisica_tratador* t =
            (_fisica_tratador*)engine_vetorPonteiro_pegarPonteiro(ENGINE_MODULO_FISICA, c->tratadores, i);
        if (t && t->entidade == entidade) {
            free(t->funcao);
            return engine_vetorPonteiro_removerPonteiro(ENGINE_MODULO_FISICA, c->tratadores, i);
        }
    }
    return "Evento invalido a ser cancelado";
}

// Body numbers run from 1 to the size of FISICA.corpos; numbers with no body are skipped, and each
// subscription of the entity is emptied and counted.
unsigned fisica_cancelarTratadores(unsigned entidade) {
    unsigned cancelados = 0;
    unsigned corpos = engine_vetorPonteiro_pegarTamanho(ENGINE_MODULO_FISICA, FISICA.corpos);
    for (unsigned corpo = 1; corpo <= corpos; corpo++) {
        _fisica_corpo* c = fisica_corpo(corpo);
        unsigned n = c ? engine_vetorPonteiro_pegarTamanho(ENGINE_MODULO_FISICA, c->tratadores) : 0;
        for (unsigned i = 1; i <= n; i++) {
            auto* t =
                (_fisica_tratador*)engine_vetorPonteiro_pegarPonteiro(ENGINE_MODULO_FISICA, c->tratadores, i);
            if (!t || t->entidade != entidade) continue;
            // The slot is emptied, not removed: a collision may be calling this body's handlers by
            // position right now.
            free(t->funcao);
            engine_vetorPonteiro_limparPonteiro(ENGINE_MODULO_FISICA, c->tratadores, i); // frees t
            cancelados++;
        }
    }
    return cancelados;
}

// These read state set around handler calls; outside them colisaoAtual keeps the last value set.
unsigned fisica_colisaoDoEvento() {
    return FISICA.colisaoAtual;
}
char fisica_iniciandoColisao() {
    return FISICA.iniciando;
}
char fisica_terminandoColisao() {
    return FISICA.terminando;
}

unsigned fisica_colisao_pegarPrimeiroCorpo(unsigned colisao) {
    _fisica_colisao* r = FISICA_pegarColisao(colisao);
    return r ? r->corpo1 : 0;
}

unsigned fisica_colisao_pegarSegundoCorpo(unsigned colisao) {
    _fisica_colisao* r = FISICA_pegarColisao(colisao);
    return r ? r->corpo2 : 0;
}

// For two figures of one body, asking for that body gives the body itself; a body on neither side
// gives 0.
unsigned fisica_colisao_pegarOutroCorpo(unsigned colisao, unsigned corpo) {
    _fisica_colisao* r = FISICA_pegarColisao(colisao);
    if (!r) return 0;
    if (corpo == r->corpo1) return r->corpo2;
    if (corpo == r->corpo2) return r->corpo1;
    return 0;
}

// When both sides are one body, that body gets figura1.
unsigned fisica_colisao_pegarFigura(unsigned colisao, unsigned corpo) {
    _fisica_colisao* r = FISICA_pegarColisao(colisao);
    if (!r) return 0;
    if (corpo == r->corpo1) return r->figura1;
    if (corpo == r->corpo2) return r->figura2;
    return 0;
}

long fisica_colisao_pegarX(unsigned colisao, unsigned corpo) {
    _fisica_colisao* r = FISICA_pegarColisao(colisao);
    if (!r) return 0;
    if (corpo == r->corpo1) return r->x1;
    if (corpo == r->corpo2) return r->x2;
    return 0;
}

long fisica_colisao_pegarY(unsigned colisao, unsigned corpo) {
    _fisica_colisao* r = FISICA_pegarColisao(colisao);
    if (!r) return 0;
    if (corpo == r->corpo1) return r->y1;
    if (corpo == r->corpo2) return r->y2;
    return 0;
}

long fisica_colisao_pegarAngulo(unsigned colisao, unsigned corpo) {
    _fisica_colisao* r = FISICA_pegarColisao(colisao);
    if (!r) return 0;
    // Any body other than the first sees the angle turned by 1800 tenths: 2700 becomes 900.
    return corpo == r->corpo1 ? r->angulo : (r->angulo + 1800) % 3600;
}

long fisica_colisao_pegarImpactoX(unsigned colisao, unsigned corpo) {
    _fisica_colisao* r = FISICA_pegarColisao(colisao);
    if (!r) return 0;
    // Any body other than the first, even one outside the collision, gets the impact negated.
    return corpo == r->corpo1 ? r->impactoX : -r->impactoX;
}

long fisica_colisao_pegarImpactoY(unsigned colisao, unsigned corpo) {
    _fisica_colisao* r = FISICA_pegarColisao(colisao);
    if (!r) return 0;
    return corpo == r->corpo1 ? r->impactoY : -r->impactoY;
}

char fisica_colisao_pegarCancelada(unsigned colisao) {
    _fisica_colisao* r = FISICA_pegarColisao(colisao);
    return r ? r->cancelada : 'N';
}

const char* fisica_colisao_mudarCancelada(unsigned colisao, char cancelada) {
    _fisica_colisao* r = FISICA_pegarColisao(colisao);
    if (!r) return "Colisao invalida ao mudar cancelada";
    // Any character is stored, but the contact callback treats only 'S' as cancelled.
    r->cancelada = cancelada;
    return nullptr;
}

char fisica_colisao_comFigura(unsigned colisao, unsigned corpo, unsigned figura) {
    _fisica_colisao* r = FISICA_pegarColisao(colisao);
    if (!r) return 'N';
    // 0 matches anything: corpo 0 with figura 5 answers 'S' when either side's figure is 5.
    bool lado1 = (corpo == 0 || corpo == r->corpo1) && (figura == 0 || figura == r->figura1);
    bool lado2 = (corpo == 0 || corpo == r->corpo2) && (figura == 0 || figura == r->figura2);
    return lado1 || lado2 ? 'S' : 'N';
}

char fisica_colisao_entreCorpos(unsigned colisao, unsigned corpoA, unsigned corpoB) {
    _fisica_colisao* r = FISICA_pegarColisao(colisao);
    if (!r) return 'N';
    bool direto = r->corpo1 == corpoA && r->corpo2 == corpoB;
    bool inverso = r->corpo1 == corpoB && r->corpo2 == corpoA;
    return direto || inverso ? 'S' : 'N';
}

unsigned fisica_pegarQuantidadeColisoes() {
    return engine_vetorPersistente_pegarQuantidade(ENGINE_MODULO_FISICA, FISICA.colisoes);
}
