// Physics module: bodies. A body starts kinematic (placed wherever it is written, unmoved by contacts);
// made dynamic it falls and answers to forces, impulses and velocities with the mass it has stored.
#include "fisica/fisica_interno.h"

#include "motor/engine.h"
#include "motor/propriedades.h"

#include <cmath>
#include <cstdlib>

// Stamps the body with the next value of the module-wide counter, so versions grow across all
// bodies together and any change to placement, scale, mass or dynamic state shows up in
// fisica_corpo_pegarVersao, which reports 0 for a missing body.
void FISICA_mudouColocacao(_fisica_corpo* c) {
    c->versao = ++FISICA.versoes;
}

namespace {

const double PI = 3.14159265358979323846;

constexpr char CORPO_INVALIDO[] = "Corpo invalido";
const char* MEMORIA_INSUFICIENTE = "Memoria insuficiente";

// Refreshes the body's box in the broadphase, later if Bullet is walking its pairs. The body may be gone
// by then, or not yet in the world.
void FISICA_atualizarCaixa(unsigned entidade, btRigidBody* rigido) {
    FISICA_depois([entidade, rigido] {
        _fisica_corpo* c = fisica_corpo(entidade);
        // The fresh lookup and the pointer comparison skip the refresh when the handle was
        // destroyed or reused by another body before the queued call ran. A null broadphase handle
        // means the body has not entered the world yet.
        if (c && c->rigido == rigido && rigido->getBroadphaseHandle()) FISICA.mundo->updateSingleAabb(rigido);
    });
}

// Reads the motion state, which is where the setters below write a kinematic placement, so a write
// is seen by the next read.
btTransform FISICA_transformacao(const _fisica_corpo* c) {
    btTransform t;
    c->movimento->getWorldTransform(t);
    return t;
}

template <int Eixo>
long FISICA_pegarCoordenada(_fisica_corpo* c) {
    // Units are tenths of a Bullet unit, truncated toward zero: an origin x of 12.34 reads 123.
    return (long)((double)FISICA_transformacao(c).getOrigin()[Eixo] * 10.0);
}

template <int Eixo>
const char* FISICA_mudarCoordenada(_fisica_corpo* c, unsigned e, long valor) {
    // 123 becomes 12.3. Both branches force Z to 0 so the body stays on the plane.
    btScalar alvo = (btScalar)(valor * 0.1);
    btTransform t = FISICA_transformacao(c);
    if (c->dinamico == 'S') {
        // A dynamic body is never teleported: it gets the velocity that reaches the target in one second.
        btVector3 v = c->rigido->getLinearVelocity();
        // Only this axis is changed and the other keeps its velocity. Example: at x 10.0 with a
        // target of 12.3, the x velocity becomes 2.3.
        v[Eixo] = alvo - t.getOrigin()[Eixo];
        v.setZ(0);
        c->rigido->setLinearVelocity(v);
        return nullptr;
    }
    btVector3 origem = t.getOrigin();
    origem[Eixo] = alvo;
    origem.setZ(0);
    t.setOrigin(origem);
    c->movimento->setWorldTransform(t);
    // The version bump tells readers the body moved, and the queued refresh moves its broadphase
    // box to the new place.
    FISICA_mudouColocacao(c);
    FISICA_atualizarCaixa(e, c->rigido);
    return nullptr;
}

long FISICA_pegarRotacao(_fisica_corpo* c) {
    btQuaternion q;
    FISICA_transformacao(c).getBasis().getRotation(q);
    double w = q.w(), z = q.z();
    // Near the identity the axis is undefined and the division below would blow up, so such
    // rotations read 0.
    if (1 - w * w < 1.1920929e-6) return 0;
    // Tenths of a degree, signed by the axis z. For a quarter turn about +z, w = z = 0.7071, so z
    // / sqrt(1 - w²) = 1 and 3600 · (pi/4) / pi = 900.
    return (long)(z / std::sqrt(1 - w * w) * 3600.0 * std::acos(w) / PI);
}

const char* FISICA_mudarRotacao(_fisica_corpo* c, unsigned e, long valor) {
    // Tenths of a degree to radians: 900 becomes pi/2.
    double alvo = valor * PI / 1800.0;
    btTransform t = FISICA_transformacao(c);
    if (c->dinamico == 'S') {
        // The current angle is measured without its axis (0 to 2 pi), as the quaternion gives it.
        btQuaternion q;
        t.getBasis().getRotation(q);
        double w = q.w();
        if (w > 1) w = 1;
        if (w < -1) w = -1;
        double a = 2 * std::acos(w);
        // Like the position setter, this closes the gap in one second. For example, a current
        // angle of pi/4 with a target of pi/2 gives pi/4 rad/s about z. Any x or y spin is
        // replaced by 0.
        c->rigido->setAngularVelocity(btVector3(0, 0, (btScalar)(alvo - a)));
        return nullptr;
    }
    // The kinematic branch replaces the whole rotation with one about z.
    t.setRotation(btQuaternion(btVector3(0, 0, 1), (btScalar)alvo));
    c->movimento->setWorldTransform(t);
    FISICA_mudouColocacao(c);
    FISICA_atualizarCaixa(e, c->rigido);
    return nullptr;
}

template <int Eixo>
long FISICA_pegarEscala(_fisica_corpo* c) {
    // Thousandths: a scale of 1.5 reads 1500.
    return (long)((double)c->forma->getLocalScaling()[Eixo] * 1000.0);
}

// Rescales the compound and places every child at its stored offset times the new scale.
void FISICA_aplicarEscala(_fisica_corpo* c, btScalar valor, int eixo) {
    btVector3 s = c->forma->getLocalScaling();
    s[eixo] = valor;
    // Z stays 1, so the depth of the shapes is never scaled.
    s.setZ(1);
    c->forma->setLocalScaling(s);
    FISICA_mudouColocacao(c);
    for (int i = c->forma->getNumChildShapes() - 1; i >= 0; i--) {
        _fisica_anexo* a = (_fisica_anexo*)c->forma->getChildShape(i)->getUserPointer();
        btTransform t;
        t.setIdentity();
        t.setOrigin(btVector3(a->centroX * s.x(), a->centroY * s.y(), 0));
        c->forma->updateChildTransform(i, t, true);
    }
    FISICA_ajustarContinuo(c);
}

template <int Eixo>
const char* FISICA_mudarEscala(_fisica_corpo* c, unsigned e, long valor) {
    btRigidBody* rigido = c->rigido;
    // 1500 becomes 1.5. The rescale is queued, so a read right after this write still returns the
    // old scale until the queue runs. When it runs, the body is looked up again and skipped if it
    // is gone or was replaced.
    btScalar escala = (btScalar)(valor * 0.001);
    FISICA_depois([e, rigido, escala] {
        _fisica_corpo* c = fisica_corpo(e);
        if (!c || c->rigido != rigido) return;
        FISICA_aplicarEscala(c, escala, Eixo);
        if (rigido->getBroadphaseHandle()) FISICA.mundo->updateSingleAabb(rigido);
    });
    return nullptr;
}

const char* VELOCIDADE_PROIBIDA = "Proibido mudar velocidade de corpo nao-dinamico";
const char* IMPULSO_PROIBIDO = "Proibido aplicar impulso a corpo nao-dinamico";

template <int Eixo>
long FISICA_pegarVelocidade(_fisica_corpo* c) {
    // Tenths: a velocity of 2.5 reads 25.
    return (long)((double)c->rigido->getLinearVelocity()[Eixo] * 10.0);
}

template <int Eixo>
const char* FISICA_mudarVelocidade(_fisica_corpo* c, long valor) {
    // A kinematic body refuses the write and the message goes back to the caller. Nothing is
    // stored for later.
    if (c->dinamico != 'S') return VELOCIDADE_PROIBIDA;
    btVector3 v = c->rigido->getLinearVelocity();
    // 50 becomes 5.0. The Z velocity is zeroed to keep motion in the plane.
    v[Eixo] = (btScalar)(valor * 0.1);
    v.setZ(0);
    c->rigido->setLinearVelocity(v);
    return nullptr;
}

long FISICA_pegarVelocidadeRot(_fisica_corpo* c) {
    // Thousandths of a radian per second about z.
    return (long)((double)c->rigido->getAngularVelocity().z() * 1000.0);
}

const char* FISICA_mudarVelocidadeRot(_fisica_corpo* c, long valor) {
    if (c->dinamico != 'S') return VELOCIDADE_PROIBIDA;
    // 1000 becomes 1 rad/s about z. The x and y components are set to 0.
    c->rigido->setAngularVelocity(btVector3(0, 0, (btScalar)(valor * 0.001)));
    return nullptr;
}

// An impulse is not a state: it always reads 0, so every write applies it again.
long FISICA_pegarImpulso(unsigned) {
    return 0;
}

// Axis 2 is the rotation.
template <int Eixo>
const char* FISICA_mudarImpulso(_fisica_corpo* c, long valor) {
    if (c->dinamico != 'S') return IMPULSO_PROIBIDO;
    // Eixo is a template constant, so each instance keeps only one of the two branches. The torque
    // impulse is scaled by 0.1 and the linear one by 10: a value of 30 gives 3.0 about z, and 3
    // gives 30.0 along the axis, applied at the centre so it adds no spin.
    if (Eixo == 2) {
        c->rigido->applyTorqueImpulse(btVector3(0, 0, (btScalar)(valor * 0.1)));
    } else {
        btVector3 impulso(0, 0, 0);
        impulso[Eixo] = (btScalar)(valor * 10.0);
        c->rigido->applyCentralImpulse(impulso);
    }
    return nullptr;
}

long FISICA_pegarDificuldadeMov(_fisica_corpo* c) {
    // Damping is read and written in 2000ths: the 0.5 set at creation reads 1000.
    return (long)((double)c->rigido->getLinearDamping() * 2000.0);
}
long FISICA_pegarDificuldadeRot(_fisica_corpo* c) {
    return (long)((double)c->rigido->getAngularDamping() * 2000.0);
}
const char* FISICA_mudarDificuldadeMov(_fisica_corpo* c, long v) {
    // Only the linear damping changes and the angular one is carried over. 1000 becomes 0.5.
    c->rigido->setDamping((btScalar)(v * 0.0005), c->rigido->getAngularDamping());
    return nullptr;
}
const char* FISICA_mudarDificuldadeRot(_fisica_corpo* c, long v) {
    c->rigido->setDamping(c->rigido->getLinearDamping(), (btScalar)(v * 0.0005));
    return nullptr;
}

// Queues the Bullet side of the stored mass; it is looked up again when it runs.
void FISICA_agendarMassa(unsigned e, btRigidBody* rigido) {
    FISICA_depois([e, rigido] {
        _fisica_corpo* c = fisica_corpo(e);
        // Runs only if the handle still names the same rigid body and the body is still dynamic. A
        // switch back to kinematic before the queue runs therefore leaves the Bullet mass
        // untouched.
        if (c && c->rigido == rigido && c->dinamico == 'S') FISICA_aplicarMassa(c);
    });
}

const char* FISICA_corpo_mudarMassa(_fisica_corpo* c, unsigned e, long valor) {
    // An equal value returns at once and queues nothing. FISICA_mudarDinamico relies on this by
    // zeroing the field before calling.
    if (valor == c->massa) return nullptr;
    c->massa = valor;
    // While the body is kinematic the value is only stored. It reaches Bullet when the body turns
    // dynamic.
    if (c->dinamico != 'S') return nullptr;
    FISICA_agendarMassa(e, c->rigido);
    return nullptr;
}

const char* FISICA_mudarDinamico(_fisica_corpo* c, unsigned e, long valor) {
    // Any value other than 'S' counts as kinematic in every check of this field.
    if (valor == c->dinamico) return nullptr;
    c->dinamico = (char)valor;
    FISICA_mudouColocacao(c);
    btRigidBody* rigido = c->rigido;
    if (c->dinamico == 'S') {
        // The kinematic flag is cleared only when the queue runs, and only if the body is still
        // the same one and still dynamic.
        FISICA_depois([e, rigido] {
            _fisica_corpo* c = fisica_corpo(e);
            if (c && c->rigido == rigido && c->dinamico == 'S')
                rigido->setCollisionFlags(rigido->getCollisionFlags() &
                                          ~btCollisionObject::CF_KINEMATIC_OBJECT);
        });
        // Applies the mass stored while kinematic.
        long anterior = c->massa;
        // Example: a stored mass of 2000 is zeroed and then set back to 2000, so the equality test
        // passes and the Bullet mass is queued. A stored mass of 0 returns at once and queues
        // nothing.
        c->massa = 0;
        FISICA_corpo_mudarMassa(c, e, anterior);
        return nullptr;
    }
    FISICA_depois([e, rigido] {
        _fisica_corpo* c = fisica_corpo(e);
        if (!c || c->rigido != rigido || c->dinamico == 'S') return;
        // The body is taken out of the world and put back around the flag change, so the world
        // picks it up again as kinematic.
        FISICA.mundo->removeRigidBody(rigido);
        rigido->setCollisionFlags(rigido->getCollisionFlags() | btCollisionObject::CF_KINEMATIC_OBJECT);
        FISICA.mundo->addRigidBody(rigido);
    });
    return nullptr;
}

// 'N' also for a handle that names no body.
long FISICA_pegarPodeRodar(unsigned e) {
    _fisica_corpo* c = fisica_corpo(e);
    // Only an angular factor of exactly 1 on z reads 'S'. FISICA_mudarPodeRodar writes 1 or 0 to
    // all three axes.
    return c && c->rigido->getAngularFactor().z() == 1 ? 'S' : 'N';
}

const char* FISICA_mudarPodeRodar(_fisica_corpo* c, long valor) {
    // Any value other than 'S' locks rotation.
    c->rigido->setAngularFactor(valor == 'S' ? 1 : 0);
    return nullptr;
}

using FISICA_Corpos = engine_propriedades<_fisica_corpo, fisica_corpo, CORPO_INVALIDO>;

} // namespace

const char* FISICA_mudarMassa(unsigned e, long valor) {
    return FISICA_Corpos::mudar<FISICA_corpo_mudarMassa>(e, valor);
}

void FISICA_aplicarMassa(_fisica_corpo* c) {
    btRigidBody* r = c->rigido;
    // The placement is read before the removal and restored through setCenterOfMassTransform once
    // the body is back in the world.
    btTransform t = FISICA_transformacao(c);
    FISICA.mundo->removeRigidBody(r);
    // Thousandths: 2000 becomes a mass of 2.0.
    btScalar m = (btScalar)(c->massa * 0.001);
    btVector3 inercia(0, 0, 0);
    // The inertia comes from the compound's current children at this mass, so it has to be
    // recomputed after the figures change.
    c->forma->calculateLocalInertia(m, inercia);
    r->setMassProps(m, inercia);
    r->updateInertiaTensor();
    FISICA.mundo->addRigidBody(r);
    r->setCenterOfMassTransform(t);
    // Each mass change also stops the body's linear motion.
    r->setLinearVelocity(btVector3(0, 0, 0));
    FISICA_mudouColocacao(c);
}

// Held forces and the torque only store their value: every update applies them while the body is dynamic.
const char* FISICA_registrarPropriedadesCorpo() {
    using C = _fisica_corpo;
    using P = FISICA_Corpos;
    const _engine_registroPropriedade propriedades[] = {
        P::propriedade<FISICA_pegarCoordenada<0>, FISICA_mudarCoordenada<0>>(FISICA_CORPO_X, "x"),
        P::propriedade<FISICA_pegarCoordenada<1>, FISICA_mudarCoordenada<1>>(FISICA_CORPO_Y, "y"),
        P::propriedade<FISICA_pegarRotacao, FISICA_mudarRotacao>(FISICA_CORPO_ROTACAO, "rotacao"),
        P::propriedade<FISICA_pegarEscala<0>, FISICA_mudarEscala<0>>(FISICA_CORPO_ESCALA_X, "escalaX"),
        P::propriedade<FISICA_pegarEscala<1>, FISICA_mudarEscala<1>>(FISICA_CORPO_ESCALA_Y, "escalaY"),
        P::propriedade<FISICA_pegarVelocidade<0>, FISICA_mudarVelocidade<0>>(FISICA_CORPO_VELOCIDADE_X,
                                                                             "velocidadeX"),
        P::propriedade<FISICA_pegarVelocidade<1>, FISICA_mudarVelocidade<1>>(FISICA_CORPO_VELOCIDADE_Y,
                                                                             "velocidadeY"),
        P::propriedade<FISICA_pegarVelocidadeRot, FISICA_mudarVelocidadeRot>(FISICA_CORPO_VELOCIDADE_ROT,
                                                                             "velocidadeRot"),
        P::propriedade<&C::forcaX>(FISICA_CORPO_FORCA_X, "forcaX", 'N'),
        P::propriedade<&C::forcaY>(FISICA_CORPO_FORCA_Y, "forcaY", 'N'),
        P::propriedade<&C::torcao>(FISICA_CORPO_TORCAO, "torcao", 'N'),
        P::propriedade<FISICA_pegarImpulso, FISICA_mudarImpulso<0>>(FISICA_CORPO_IMPULSO_X, "impulsoX"),
        P::propriedade<FISICA_pegarImpulso, FISICA_mudarImpulso<1>>(FISICA_CORPO_IMPULSO_Y, "impulsoY"),
        P::propriedade<FISICA_pegarImpulso, FISICA_mudarImpulso<2>>(FISICA_CORPO_IMPULSO_ROT, "impulsoRot"),
        P::propriedade<FISICA_pegarDificuldadeMov, FISICA_mudarDificuldadeMov>(FISICA_CORPO_DIFICULDADE_MOV,
                                                                               "dificuldadeMov"),
        P::propriedade<FISICA_pegarDificuldadeRot, FISICA_mudarDificuldadeRot>(FISICA_CORPO_DIFICULDADE_ROT,
                                                                               "dificuldadeRot"),
        P::propriedade<&C::massa, FISICA_corpo_mudarMassa>(FISICA_CORPO_MASSA, "massa"),
        P::propriedade<&C::dinamico, FISICA_mudarDinamico>(FISICA_CORPO_DINAMICO, "dinamico", 'N'),
        P::propriedade<FISICA_pegarPodeRodar, FISICA_mudarPodeRodar>(FISICA_CORPO_PODE_RODAR, "podeRodar"),
    };
    // Registered under the body model, the same model that fisica_destruirCorpo forgets a handle
    // under.
    return engine_registrarTabela(ENGINE_MODULO_FISICA, FISICA_MODELO_CORPO, propriedades);
}

_fisica_corpo* fisica_corpo(unsigned entidade) {
    // Null when the handle has no body.
    return (_fisica_corpo*)engine_vetorPonteiro_pegarPonteiro(ENGINE_MODULO_FISICA, FISICA.corpos, entidade);
}

unsigned long fisica_corpo_pegarVersao(unsigned entidade) {
    _fisica_corpo* c = fisica_corpo(entidade);
    return c ? c->versao : 0;
}

char fisica_existeCorpo(unsigned entidade) {
    return fisica_corpo(entidade) ? 'S' : 'N';
}

// A body that could not be made whole leaves nothing behind. Returns 0, the refused creation's result.
static unsigned FISICA_desfazerCorpo(_fisica_corpo* c, unsigned entidade) {
    FISICA_logar("Falha ao criar corpo para entidade", entidade);
    FISICA_logar(MEMORIA_INSUFICIENTE, -1);
    // calloc left every pointer null, so objects that were never built are null here and deleting
    // them does nothing.
    delete c->rigido;
    delete c->movimento;
    delete c->forma;
    engine_destruirVetorInteiro(ENGINE_MODULO_FISICA, c->configuracoes);
    engine_destruirVetorPonteiro(ENGINE_MODULO_FISICA, c->tratadores);
    engine_vetorPonteiro_limparPonteiro(ENGINE_MODULO_FISICA, FISICA.corpos, entidade); // frees c
    return 0;
}

unsigned fisica_criarCorpo(unsigned entidade, long x, long y) {
    // 0 is the failure result throughout. Success returns the handle itself.
    if (engine_exigirInicio(ENGINE_MODULO_FISICA, __func__) != 'S') return 0;
    if (fisica_corpo(entidade)) {
        FISICA_logar("Corpo j\xE1 existe para entidade", entidade);
        return 0;
    }
    _fisica_corpo* c = (_fisica_corpo*)calloc(1, sizeof(_fisica_corpo));
    const char* erro =
        c ? engine_vetorPonteiro_adicionarPonteiroEm(ENGINE_MODULO_FISICA, FISICA.corpos, c, entidade)
          : MEMORIA_INSUFICIENTE;
    if (erro) {
        FISICA_logar("Falha ao criar corpo para entidade", entidade);
        FISICA_logar(erro, -1);
        free(c);
        return 0;
    }
    btTransform t;
    t.setIdentity();
    // Tenths: x 123 places the body at 12.3.
    t.setOrigin(btVector3((btScalar)(x * 0.1), (btScalar)(y * 0.1), 0));
    c->configuracoes = engine_criarVetorInteiro(ENGINE_MODULO_FISICA);
    c->tratadores = engine_criarVetorPonteiro(ENGINE_MODULO_FISICA);
    c->forma = FISICA_novo<btCompoundShape>(true);
    c->movimento = FISICA_novo<btDefaultMotionState>(t);
    if (c->forma && c->movimento) {
        // Built with mass 0. The stored mass reaches Bullet only through FISICA_aplicarMassa once
        // the body is dynamic.
        btRigidBody::btRigidBodyConstructionInfo info(0, c->movimento, c->forma, btVector3(0, 0, 0));
        c->rigido = FISICA_novo<btRigidBody>(info);
    }
    if (!c->configuracoes || !c->tratadores || !c->rigido) return FISICA_desfazerCorpo(c, entidade);
    // CF_CUSTOM_MATERIAL_CALLBACK makes Bullet call the world's contact-added callback for this
    // body's contacts.
    c->rigido->setCollisionFlags(c->rigido->getCollisionFlags() | btCollisionObject::CF_KINEMATIC_OBJECT |
                                 btCollisionObject::CF_CUSTOM_MATERIAL_CALLBACK);
    // The body never sleeps, so written velocities and stored forces always act on it.
    c->rigido->setActivationState(DISABLE_DEACTIVATION);
    c->rigido->setDamping(0.5f, 0.5f);
    btRigidBody* rigido = c->rigido;
    try {
        // Entering the world is queued. The broadphase-handle check keeps the body from being
        // added twice, and the lookup skips a body that was destroyed first.
        FISICA_depois([entidade, rigido] {
            _fisica_corpo* c = fisica_corpo(entidade);
            if (c && c->rigido == rigido && !rigido->getBroadphaseHandle())
                FISICA.mundo->addRigidBody(rigido);
        });
    } catch (const std::bad_alloc&) {
        FISICA.mundo->removeRigidBody(rigido); // whatever part of it the world took
        return FISICA_desfazerCorpo(c, entidade);
    }
    // Set only once the body is complete, so the failure paths never leave a half-made body
    // marked.
    c->dinamico = 'N';
    FISICA_mudouColocacao(c);
    return entidade;
}

const char* fisica_destruirCorpo(unsigned entidade) {
    _fisica_corpo* c = fisica_corpo(entidade);
    if (!c) return CORPO_INVALIDO;
    // Nothing that drove or read this body may reach the next one given its number.
    engine_esquecerPosicao(ENGINE_MODULO_FISICA, FISICA_MODELO_CORPO, entidade);
    FISICA_liberarTratadores(c);
    engine_destruirVetorInteiro(ENGINE_MODULO_FISICA, c->configuracoes);
    // The pointers are copied out because clearing the slot frees c, as FISICA_desfazerCorpo
    // notes.
    btRigidBody* rigido = c->rigido;
    btCompoundShape* forma = c->forma;
    btDefaultMotionState* movimento = c->movimento;
    // The slot empties at once (the body is gone for every caller, and the contact callback ignores its
    // figures); its Bullet objects leave the world when Bullet is not walking them.
    const char* erro = engine_vetorPonteiro_limparPonteiro(ENGINE_MODULO_FISICA, FISICA.corpos, entidade);
    FISICA_depois([entidade, rigido, forma, movimento] {
        // Children go from last to first so the remaining indexes stay valid while the compound
        // shrinks.
        for (int i = forma->getNumChildShapes() - 1; i >= 0; i--) {
            FISICA_removerAnexo(forma, (_fisica_anexo*)forma->getChildShape(i)->getUserPointer());
        }
        // A null handle means the body never entered the world. Its queued add found the slot
        // empty and did nothing.
        if (rigido->getBroadphaseHandle()) FISICA.mundo->removeRigidBody(rigido);
        delete rigido;
        delete forma;
        delete movimento;
    });
    return erro;
}

unsigned fisica_configurarCorpo() {
    if (engine_exigirInicio(ENGINE_MODULO_FISICA, __func__) != 'S') return 0;
    FISICA_logar("Configurando corpo", -1);
    return FISICA_ConfiguracoesCorpo::criar();
}

unsigned fisica_config_criarPonto(unsigned config, unsigned destino, long acao) {
    if (engine_exigirInicio(ENGINE_MODULO_FISICA, __func__) != 'S') return 0;
    FISICA_logar("Criando ponto para a configura\xE7\xE3o de corpo", config);
    return FISICA_ConfiguracoesCorpo::criarPonto(config, destino, acao);
}

const char* fisica_config_passarTempo(unsigned config, long tempo) {
    return FISICA_ConfiguracoesCorpo::passarTempo(config, tempo);
}

unsigned fisica_aplicarConfiguracao(unsigned config, unsigned entidade) {
    _fisica_corpo* c = fisica_corpo(entidade);
    if (!c) return 0;
    // The application starts at the module's current time. 0 means it was refused.
    unsigned aplicada = FISICA_ConfiguracoesCorpo::aplicar(config, entidade, FISICA.tempoAtual);
    if (!aplicada) return 0;
    // An application the body does not list could never be cancelled through it: undo it.
    if (!engine_vetorInteiro_adicionarNumero(ENGINE_MODULO_FISICA, c->configuracoes, aplicada)) {
        FISICA_ConfiguracoesCorpo::cancelar(aplicada);
        return 0;
    }
    return aplicada;
}

const char* fisica_cancelarConfiguracao(unsigned aplicada) {
    // The owning handle is read before cancelling, while the application still names its body.
    unsigned entidade = FISICA_ConfiguracoesCorpo::pegarPosicao(aplicada);
    if (const char* erro = FISICA_ConfiguracoesCorpo::cancelar(aplicada))
        return engine_comporErro("Erro ao cancelar configuracao: ", erro);
    _fisica_corpo* c = fisica_corpo(entidade);
    if (!c) return "Corpo configurado inexistente";
    unsigned n = engine_vetorInteiro_pegarTamanho(ENGINE_MODULO_FISICA, c->configuracoes);
    // Searched from the end with 1-based indexes, and only the first match is removed.
    for (unsigned i = n; i >= 1; i--)
        if ((unsigned)engine_vetorInteiro_pegarNumero(ENGINE_MODULO_FISICA, c->configuracoes, i) == aplicada)
            return engine_vetorInteiro_removerNumero(ENGINE_MODULO_FISICA, c->configuracoes, i);
    return "Configuracao cancelada nao encontrada no corpo";
}

// ---------------------------------------------------------------------------------------------------
// Reading figures as the world holds them
// ---------------------------------------------------------------------------------------------------

long fisica_corpo_pegarQuantidadeFiguras(unsigned entidade) {
    _fisica_corpo* c = fisica_corpo(entidade);
    // -1 tells a missing body apart from a body with no figures.
    return c ? c->forma->getNumChildShapes() : -1;
}

// The attachment of the body's child `indice` (from 1), or null.
static _fisica_anexo* FISICA_anexoNoIndice(_fisica_corpo* c, unsigned indice) {
    // Index 1 is Bullet's child 0.
    if (!c || indice < 1 || indice > (unsigned)c->forma->getNumChildShapes()) return nullptr;
    return (_fisica_anexo*)c->forma->getChildShape((int)indice - 1)->getUserPointer();
}

unsigned fisica_corpo_pegarFigura(unsigned entidade, unsigned indice) {
    _fisica_anexo* anexo = FISICA_anexoNoIndice(fisica_corpo(entidade), indice);
    return anexo ? anexo->figura : 0;
}

char fisica_figura_pegarTipo(unsigned figura) {
    _fisica_figura* f = FISICA_pegarFigura(figura);
    // Returns 0 both for an unknown handle and for an unlisted type.
    if (!f) return 0;
    switch (f->tipo) {
    case FISICA_RETANGULO:
        return 'R';
    case FISICA_CIRCULO:
        return 'C';
    case FISICA_LINHA:
        return 'L';
    case FISICA_POLIGONO:
        return 'P';
    }
    return 0;
}

char fisica_corpo_pegarCaixaFigura(unsigned entidade, unsigned indice, long* esquerda, long* cima,
                                   long* direita, long* baixo) {
    _fisica_corpo* c = fisica_corpo(entidade);
    // On 'N' the four outputs are left untouched.
    if (!FISICA_anexoNoIndice(c, indice)) return 'N';
    int filho = (int)indice - 1;
    btVector3 minimo, maximo;
    // The child's world placement is the body's transform times its offset, so rotation and scale
    // are included.
    btTransform t = c->rigido->getWorldTransform() * c->forma->getChildTransform(filho);
    // Unlike the truncating getters, the box is rounded to the nearest tenth: a minimum x of 1.26
    // gives 13.
    c->forma->getChildShape(filho)->getAabb(t, minimo, maximo);
    *esquerda = lround(minimo.x() * 10.0);
    *cima = lround(minimo.y() * 10.0);
    *direita = lround(maximo.x() * 10.0);
    *baixo = lround(maximo.y() * 10.0);
    return 'S';
}

char fisica_corpo_pegarPosicaoNoPasso(unsigned entidade, long* x, long* y) {
    _fisica_corpo* c = fisica_corpo(entidade);
    if (!c) return 'N';
    // Reads the rigid body's own transform rather than the motion state that x and y read,
    // truncated to tenths.
    const btVector3& o = c->rigido->getWorldTransform().getOrigin();
    *x = (long)((double)o.x() * 10.0);
    *y = (long)((double)o.y() * 10.0);
    return 'S';
}

void fisica_descartarObjetos(unsigned manter) {
    // Handles are walked from the highest down, and manter is skipped. Each body's Bullet cleanup
    // stays queued after this returns.
    for (unsigned h = engine_vetorPonteiro_pegarTamanho(ENGINE_MODULO_FISICA, FISICA.corpos); h >= 1; h--)
        if (h != manter && fisica_existeCorpo(h) == 'S') fisica_destruirCorpo(h);
    // Figures go through the public destroy, which only queues the work.
    for (unsigned f = engine_vetorPersistente_pegarTamanho(ENGINE_MODULO_FISICA, FISICA.figuras); f >= 1; f--)
        if (FISICA_pegarFigura(f)) fisica_destruirFigura(f);
}

unsigned fisica_pegarQuantidadeCorpos() {
    unsigned quantidade = 0;
    for (unsigned h = engine_vetorPonteiro_pegarTamanho(ENGINE_MODULO_FISICA, FISICA.corpos); h >= 1; h--)
        if (fisica_existeCorpo(h) == 'S') quantidade++;
    // Counts live bodies plus stored figures.
    return quantidade + engine_vetorPersistente_pegarQuantidade(ENGINE_MODULO_FISICA, FISICA.figuras);
}
