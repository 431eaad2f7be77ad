// Physics module: the world, its start, per-frame update and shut-down.
//
// The world is Bullet's discrete dynamics world with the 2D convex algorithm for every pair of figures
// (each figure enters a body as a btConvex2dShape), gravity 980 px/s² downward, fixed 1/60 s steps.
// Depends on the engine core (registry, vectors, configurations); collision handlers reach entity
// functions through the engine's dispatcher.
#include "fisica/fisica_interno.h"

#include "motor/engine.h"

#include <cstdlib>
#include <new>

_fisica_estado FISICA;

void FISICA_logar(const char* texto, long valor) {
    engine_logar(FISICA.logar, "F\xCDSICA - %s", texto, valor);
}

void FISICA_depois(std::function<void()> f) {
    if (FISICA.noPasso)
        FISICA.adiadas.push_back(std::move(f));
    else
        f();
}

void FISICA_executarAdiadas() {
    bool noPasso = FISICA.noPasso;
    FISICA.noPasso = false;
    // A queued change may queue nothing further (noPasso is off), but it may append by other routes,
    // so walk by index.
    for (size_t i = 0; i < FISICA.adiadas.size(); i++) {
        std::function<void()> f = std::move(FISICA.adiadas[i]);
        f();
    }
    FISICA.adiadas.clear();
    FISICA.noPasso = noPasso;
}

namespace {

void FISICA_aoFimDoPassoInterno(btDynamicsWorld*, btScalar) {
    FISICA_executarAdiadas();
}

} // namespace

namespace {

// Bullet's own allocations: a refusal becomes std::bad_alloc instead of a constructor run on null, so a
// start without memory can fail cleanly.
void* FISICA_alocar(size_t bytes) {
    void* bloco = malloc(bytes);
    if (!bloco) throw std::bad_alloc();
    return bloco;
}

void FISICA_construirMundo() {
    FISICA.broadphase = new btDbvtBroadphase();
    FISICA.configuracao = new btDefaultCollisionConfiguration();
    FISICA.despachante = new btCollisionDispatcher(FISICA.configuracao);
    FISICA.simplex = new btVoronoiSimplexSolver();
    FISICA.penetracao = new btMinkowskiPenetrationDepthSolver();
    FISICA.algoritmo2d = new btConvex2dConvex2dAlgorithm::CreateFunc(FISICA.simplex, FISICA.penetracao);
    FISICA.despachante->registerCollisionCreateFunc(CONVEX_2D_SHAPE_PROXYTYPE, CONVEX_2D_SHAPE_PROXYTYPE,
                                                    FISICA.algoritmo2d);
    FISICA.despachante->registerCollisionCreateFunc(BOX_2D_SHAPE_PROXYTYPE, CONVEX_2D_SHAPE_PROXYTYPE,
                                                    FISICA.algoritmo2d);
    FISICA.despachante->registerCollisionCreateFunc(CONVEX_2D_SHAPE_PROXYTYPE, BOX_2D_SHAPE_PROXYTYPE,
                                                    FISICA.algoritmo2d);
    // The contact callback, and the pass that asks it before a point is stored.
    FISICA_instalarContatos();
    FISICA.solucionador = new btSequentialImpulseConstraintSolver();
    // Bullet's discrete world, but fast bodies do not cross thin figures between steps.
    FISICA.mundo =
        FISICA_criarMundo(FISICA.despachante, FISICA.broadphase, FISICA.solucionador, FISICA.configuracao);
    FISICA.mundo->setGravity(btVector3(0, 980, 0));
    // Motion states carry the latest step moved on by the remainder of the frame, as Bullet did before
    // 2.83; the later default interpolates one step behind, so sprites and bound values would trail the
    // body that collisions see by a whole step.
    FISICA.mundo->setLatencyMotionStateInterpolation(false);
    FISICA.mundo->setInternalTickCallback(FISICA_aoFimDoPassoInterno);
}

const char* FISICA_criarColecoes() {
    FISICA.corpos = engine_criarVetorPonteiro(ENGINE_MODULO_FISICA);
    FISICA.figuras = engine_criarVetorPersistente(ENGINE_MODULO_FISICA);
    FISICA.colisoes = engine_criarVetorPersistente(ENGINE_MODULO_FISICA);
    FISICA.indiceColisoes = engine_criarVetorPonteiro(ENGINE_MODULO_FISICA);
    if (!FISICA.corpos || !FISICA.figuras || !FISICA.colisoes || !FISICA.indiceColisoes)
        return ENGINE_MEMORIA_INSUFICIENTE;
    const char* erro = engine_registrarModelo(ENGINE_MODULO_FISICA, FISICA_MODELO_CORPO);
    if (!erro) erro = FISICA_registrarPropriedadesCorpo();
    if (!erro) erro = engine_registrarModelo(ENGINE_MODULO_FISICA, FISICA_MODELO_FIGURA);
    if (!erro) erro = FISICA_registrarPropriedadesFigura();
    return erro;
}

// The start's result is only 1 or 0: the reason goes to the engine for the program to print.
int FISICA_recusarInicio(const char* erro) {
    engine_recusarInicio(ENGINE_MODULO_FISICA, FISICA_logar,
                         "Falha ao iniciar m\xF3"
                         "dulo de f\xED"
                         "sica",
                         erro);
    return 0;
}

} // namespace

int fisica_iniciar(char logar, int taxa) {
    (void)taxa;
    FISICA.logar = logar;
    FISICA_logar("Iniciando m\xF3"
                 "dulo de f\xED"
                 "sica",
                 -1);
    if (engine_pegarIniciado(ENGINE_MODULO_ENGINE) != 'S')
        return FISICA_recusarInicio("o modulo engine deve ser iniciado antes do de fisica");
    if (const char* erro = engine_registrarModulo(ENGINE_MODULO_FISICA)) return FISICA_recusarInicio(erro);
    FISICA.colisaoAtual = 0;
    btAlignedAllocSetCustom(FISICA_alocar, free);
    try {
        FISICA_construirMundo();
    } catch (const std::bad_alloc&) {
        // What was built stays for fisica_finalizar, which the program runs after a failed start.
        return FISICA_recusarInicio(ENGINE_MEMORIA_INSUFICIENTE);
    }
    FISICA.tempoAtual = 0;
    FISICA.iniciando = 'N';
    FISICA.terminando = 'N';
    FISICA.noPasso = false;
    FISICA.adiadas.clear();
    if (const char* erro = FISICA_criarColecoes()) return FISICA_recusarInicio(erro);
    engine_mudarIniciado(ENGINE_MODULO_FISICA, 'S');
    FISICA_logar("M\xF3"
                 "dulo de f\xED"
                 "sica iniciado com sucesso",
                 -1);
    return 1;
}

int fisica_atualizar(int passo) {
    FISICA.tempoAtual += passo;
    FISICA_logar("Atualizando m\xF3"
                 "dulo de f\xED"
                 "sica com tempo atual",
                 (long)FISICA.tempoAtual);
    FISICA_ConfiguracoesCorpo::configurar(FISICA.tempoAtual, passo);
    FISICA_ConfiguracoesFigura::configurar(FISICA.tempoAtual, passo);

    unsigned tamanho = engine_vetorPonteiro_pegarTamanho(ENGINE_MODULO_FISICA, FISICA.corpos);
    for (unsigned e = 1; e <= tamanho; e++) {
        _fisica_corpo* corpo = fisica_corpo(e);
        if (!corpo) continue;
        // Re-adding drops every cached contact, so each pair still touching is reported to the
        // contact callback again in the coming step: that is what keeps live collisions alive.
        FISICA.mundo->removeRigidBody(corpo->rigido);
        FISICA.mundo->addRigidBody(corpo->rigido);
        FISICA_logar("Ajustando corpo", e);
        if (corpo->dinamico == 'S') {
            // Through the engine, so that a resource bound to the force scales it.
            long fx = engine_propriedade_pegarValor(ENGINE_MODULO_FISICA, FISICA_MODELO_CORPO,
                                                    FISICA_CORPO_FORCA_X, e, nullptr);
            long fy = engine_propriedade_pegarValor(ENGINE_MODULO_FISICA, FISICA_MODELO_CORPO,
                                                    FISICA_CORPO_FORCA_Y, e, nullptr);
            corpo = fisica_corpo(e); // a bound expression may have run arbitrary setters
            if (!corpo) continue;
            if (fx != 0 || fy != 0) corpo->rigido->applyCentralForce(btVector3(fx * 100.0f, fy * 100.0f, 0));
            if (corpo->torcao != 0) corpo->rigido->applyTorque(btVector3(0, 0, (btScalar)corpo->torcao));
        }
        FISICA_logar("Corpo ajustado", e);
    }

    FISICA.noPasso = true;
    FISICA.mundo->stepSimulation(passo * 0.001f, 10, 1.0f / 60.0f);
    FISICA.noPasso = false;
    FISICA_executarAdiadas();

    tamanho = engine_vetorPonteiro_pegarTamanho(ENGINE_MODULO_FISICA, FISICA.corpos);
    static const unsigned movidas[] = {FISICA_CORPO_X,
                                       FISICA_CORPO_Y,
                                       FISICA_CORPO_ROTACAO,
                                       FISICA_CORPO_VELOCIDADE_X,
                                       FISICA_CORPO_VELOCIDADE_Y,
                                       FISICA_CORPO_VELOCIDADE_ROT};
    for (unsigned e = 1; e <= tamanho; e++) {
        _fisica_corpo* corpo = fisica_corpo(e);
        if (!corpo) continue;
        // Only bodies the world integrates move in a step; kinematic ones move through their setters.
        if (corpo->dinamico == 'S' || !corpo->rigido->isStaticOrKinematicObject())
            FISICA_mudouColocacao(corpo);
        for (unsigned p : movidas)
            engine_propriedade_invalidar(ENGINE_MODULO_FISICA, FISICA_MODELO_CORPO, p, e);
    }

    FISICA_terminarColisoes();
    return 1;
}

int fisica_finalizar() {
    engine_mudarIniciado(ENGINE_MODULO_FISICA, 'N');
    delete FISICA.mundo;
    delete FISICA.solucionador;
    delete FISICA.despachante;
    delete FISICA.configuracao;
    delete FISICA.broadphase;
    delete FISICA.simplex;
    delete FISICA.penetracao;
    delete FISICA.algoritmo2d;
    FISICA.mundo = nullptr;
    FISICA.solucionador = nullptr;
    FISICA.despachante = nullptr;
    FISICA.configuracao = nullptr;
    FISICA.broadphase = nullptr;
    FISICA.simplex = nullptr;
    FISICA.penetracao = nullptr;
    FISICA.algoritmo2d = nullptr;
    FISICA.adiadas.clear();
    FISICA_logar("M\xF3"
                 "dulo de f\xED"
                 "sica finalizado",
                 -1);
    return 1;
}
