// Physics module internals: records, the module's state and the helpers its sources share. Only the
// module's own sources, its tests and its benchmark include this header.
#pragma once

#include "motor/fisica.h"
#include "motor/propriedades.h"

#include <BulletCollision/CollisionDispatch/btConvex2dConvex2dAlgorithm.h>
#include <BulletCollision/CollisionShapes/btConvex2dShape.h>
#include <BulletCollision/NarrowPhaseCollision/btMinkowskiPenetrationDepthSolver.h>
#include <BulletCollision/NarrowPhaseCollision/btVoronoiSimplexSolver.h>
#include <btBulletDynamicsCommon.h>

#include <functional>
#include <new>
#include <utility>
#include <vector>

enum { FISICA_RETANGULO = 0, FISICA_CIRCULO = 1, FISICA_LINHA = 2, FISICA_POLIGONO = 3 };

struct _fisica_corpo {
    btRigidBody* rigido;    // owns forma and movimento below
    btCompoundShape* forma; // one child per attached figure
    btDefaultMotionState* movimento;
    char dinamico;          // 'S' dynamic, 'N' kinematic
    long massa;             // thousandths; applied only while dynamic
    long forcaX, forcaY;    // held force, applied on every update while dynamic
    long torcao;            // held torque, likewise
    unsigned configuracoes; // integer vector: applications started through this module
    unsigned tratadores;    // pointer vector of _fisica_tratador
    unsigned long versao;   // taken from FISICA.versoes at every change of placement
};

struct _fisica_figura {
    int tipo;             // FISICA_RETANGULO...
    btConvexShape* forma; // box, sphere or convex hull, shared by all attachments
    long densidade;       // thousandths
    long atrito;          // thousandths
    long amortecimento;   // restitution loss, thousandths, 0..1000
    unsigned anexos;      // pointer vector of _fisica_anexo
};

struct _fisica_anexo {
    unsigned figura;
    unsigned corpo;           // entity handle
    btConvex2dShape* forma2d; // the child in the body's compound; user pointer = this record
    float centroX, centroY;   // child position in the unscaled body frame, pixels
};

struct _fisica_tratador {
    unsigned entidade;
    char* funcao; // own copy of the function name
};

struct _fisica_colisao {
    unsigned long tempo;      // module clock at the last contact point
    unsigned figura1, corpo1; // first side: smaller body handle (then smaller figure)
    long x1, y1;              // last contact point in body 1's frame, thousandths of a pixel
    unsigned figura2, corpo2;
    long x2, y2;
    long angulo;             // from body 1 toward body 2, tenths of a degree, 0..3599
    long anguloAnterior;     // angulo when the handlers were last called
    long impactoX, impactoY; // normal from body 1 toward body 2 x distance x 10
    char cancelada;
};

struct _fisica_estado {
    char logar;
    btDbvtBroadphase* broadphase;
    btDefaultCollisionConfiguration* configuracao;
    btCollisionDispatcher* despachante;
    btVoronoiSimplexSolver* simplex;
    btMinkowskiPenetrationDepthSolver* penetracao;
    btConvex2dConvex2dAlgorithm::CreateFunc* algoritmo2d;
    btSequentialImpulseConstraintSolver* solucionador;
    btDiscreteDynamicsWorld* mundo;
    unsigned long tempoAtual; // ms, sum of every passo given to fisica_atualizar
    unsigned long versoes;    // last placement version handed to a body
    unsigned corpos;          // pointer vector of _fisica_corpo, by entity handle
    unsigned figuras;         // persistent vector of _fisica_figura
    unsigned colisoes;        // persistent vector of _fisica_colisao
    unsigned indiceColisoes;  // name index: collision key -> heap unsigned (collision handle)
    unsigned colisaoAtual;    // collision of the event being reported
    char iniciando, terminando;
    // While Bullet walks its contact pairs, changes to the world's structure (adding, removing or
    // reshaping bodies) would pull the pair array and compound trees out from under it. Handlers that
    // run there queue those changes; they are applied after each internal step, in order.
    bool noPasso;
    std::vector<std::function<void()>> adiadas;
};

extern _fisica_estado FISICA;

// A Bullet object made from Bullet's aligned allocator, or null when it has no memory: the module's
// allocator throws std::bad_alloc where Bullet would build on null, and the refusal stops here. Release
// with delete as usual.
template <typename T, typename... A>
T* FISICA_novo(A&&... argumentos) {
    void* memoria = nullptr;
    try {
        memoria = T::operator new(sizeof(T));
        return memoria ? new (memoria) T(std::forward<A>(argumentos)...) : nullptr;
    } catch (const std::bad_alloc&) {
        // The module's allocator refuses by throwing, also inside the constructor's own allocations.
        if (memoria) T::operator delete(memoria);
        return nullptr;
    }
}

void FISICA_logar(const char* texto, long valor);
// Runs f now, or after the current internal step when called from inside the contact pass.
void FISICA_depois(std::function<void()> f);
void FISICA_executarAdiadas();

// Null, or the first registration's error text.
const char* FISICA_registrarPropriedadesCorpo();
const char* FISICA_registrarPropriedadesFigura();
// The configurations of bodies and of figures.
using FISICA_ConfiguracoesCorpo = engine_configuracoes<ENGINE_MODULO_FISICA, FISICA_MODELO_CORPO>;
using FISICA_ConfiguracoesFigura = engine_configuracoes<ENGINE_MODULO_FISICA, FISICA_MODELO_FIGURA>;

_fisica_figura* FISICA_pegarFigura(unsigned figura);
// The Bullet part of a mass change on a dynamic body.
void FISICA_aplicarMassa(_fisica_corpo* corpo);
// Gives the body a new placement version: call after anything that may move, turn or rescale it.
void FISICA_mudouColocacao(_fisica_corpo* corpo);
// Takes one attachment out of its body's compound (the body may already have left corpos) and out of
// its figure, releasing both.
void FISICA_removerAnexo(btCompoundShape* forma, _fisica_anexo* anexo);
const char* FISICA_mudarMassa(unsigned entidade, long valor);

// Continuous collision: the world that clamps fast bodies, and the body's CCD motion threshold, to be
// set again whenever its figures or its scale change.
btDiscreteDynamicsWorld* FISICA_criarMundo(btDispatcher* despachante, btBroadphaseInterface* broadphase,
                                           btConstraintSolver* solucionador,
                                           btCollisionConfiguration* configuracao);
void FISICA_ajustarContinuo(_fisica_corpo* corpo);

// Collisions.
void FISICA_instalarContatos(); // near callback and contact callback
void FISICA_terminarColisoes();
void FISICA_liberarTratadores(_fisica_corpo* corpo);
