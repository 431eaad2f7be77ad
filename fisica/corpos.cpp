// Physics module: bodies. A body starts kinematic (placed wherever it is written, unmoved by contacts);
// made dynamic it falls and answers to forces, impulses and velocities with the mass it has stored.
#include "fisica/fisica_interno.h"

#include "engine/engine.h"

#include <cmath>
#include <cstdlib>

void FISICA_mudouColocacao(_fisica_corpo* c) {
    c->versao = ++FISICA.versoes;
}

namespace {

const double PI = 3.14159265358979323846;

const char* CORPO_INVALIDO = "Corpo invalido";
const char* MEMORIA_INSUFICIENTE = "Memoria insuficiente";

// Refreshes the body's box in the broadphase, later if Bullet is walking its pairs. The body may be gone
// by then, or not yet in the world.
void FISICA_atualizarCaixa(unsigned entidade, btRigidBody* rigido) {
    FISICA_depois([entidade, rigido] {
        _fisica_corpo* c = fisica_corpo(entidade);
        if (c && c->rigido == rigido && rigido->getBroadphaseHandle()) FISICA.mundo->updateSingleAabb(rigido);
    });
}

btTransform FISICA_transformacao(const _fisica_corpo* c) {
    btTransform t;
    c->movimento->getWorldTransform(t);
    return t;
}

long FISICA_pegarCoordenada(unsigned e, int eixo) {
    _fisica_corpo* c = fisica_corpo(e);
    if (!c) return 0;
    return (long)((double)FISICA_transformacao(c).getOrigin()[eixo] * 10.0);
}

const char* FISICA_mudarCoordenada(unsigned e, long valor, int eixo) {
    _fisica_corpo* c = fisica_corpo(e);
    if (!c) return CORPO_INVALIDO;
    btScalar alvo = (btScalar)(valor * 0.1);
    btTransform t = FISICA_transformacao(c);
    if (c->dinamico == 'S') {
        // A dynamic body is never teleported: it gets the velocity that reaches the target in one second.
        btVector3 v = c->rigido->getLinearVelocity();
        v[eixo] = alvo - t.getOrigin()[eixo];
        v.setZ(0);
        c->rigido->setLinearVelocity(v);
        return nullptr;
    }
    btVector3 origem = t.getOrigin();
    origem[eixo] = alvo;
    origem.setZ(0);
    t.setOrigin(origem);
    c->movimento->setWorldTransform(t);
    FISICA_mudouColocacao(c);
    FISICA_atualizarCaixa(e, c->rigido);
    return nullptr;
}

long FISICA_pegarX(unsigned e) {
    return FISICA_pegarCoordenada(e, 0);
}
long FISICA_pegarY(unsigned e) {
    return FISICA_pegarCoordenada(e, 1);
}
const char* FISICA_mudarX(unsigned e, long v) {
    return FISICA_mudarCoordenada(e, v, 0);
}
const char* FISICA_mudarY(unsigned e, long v) {
    return FISICA_mudarCoordenada(e, v, 1);
}

long FISICA_pegarRotacao(unsigned e) {
    _fisica_corpo* c = fisica_corpo(e);
    if (!c) return 0;
    btQuaternion q;
    FISICA_transformacao(c).getBasis().getRotation(q);
    double w = q.w(), z = q.z();
    if (1 - w * w < 1.1920929e-6) return 0;
    return (long)(z / std::sqrt(1 - w * w) * 3600.0 * std::acos(w) / PI);
}

const char* FISICA_mudarRotacao(unsigned e, long valor) {
    _fisica_corpo* c = fisica_corpo(e);
    if (!c) return CORPO_INVALIDO;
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
        c->rigido->setAngularVelocity(btVector3(0, 0, (btScalar)(alvo - a)));
        return nullptr;
    }
    t.setRotation(btQuaternion(btVector3(0, 0, 1), (btScalar)alvo));
    c->movimento->setWorldTransform(t);
    FISICA_mudouColocacao(c);
    FISICA_atualizarCaixa(e, c->rigido);
    return nullptr;
}

long FISICA_pegarEscala(unsigned e, int eixo) {
    _fisica_corpo* c = fisica_corpo(e);
    if (!c) return 0;
    return (long)((double)c->forma->getLocalScaling()[eixo] * 1000.0);
}

// Rescales the compound and places every child at its stored offset times the new scale.
void FISICA_aplicarEscala(_fisica_corpo* c, btScalar valor, int eixo) {
    btVector3 s = c->forma->getLocalScaling();
    s[eixo] = valor;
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

const char* FISICA_mudarEscala(unsigned e, long valor, int eixo) {
    _fisica_corpo* c = fisica_corpo(e);
    if (!c) return CORPO_INVALIDO;
    btRigidBody* rigido = c->rigido;
    btScalar escala = (btScalar)(valor * 0.001);
    FISICA_depois([e, rigido, escala, eixo] {
        _fisica_corpo* c = fisica_corpo(e);
        if (!c || c->rigido != rigido) return;
        FISICA_aplicarEscala(c, escala, eixo);
        if (rigido->getBroadphaseHandle()) FISICA.mundo->updateSingleAabb(rigido);
    });
    return nullptr;
}

long FISICA_pegarEscalaX(unsigned e) {
    return FISICA_pegarEscala(e, 0);
}
long FISICA_pegarEscalaY(unsigned e) {
    return FISICA_pegarEscala(e, 1);
}
const char* FISICA_mudarEscalaX(unsigned e, long v) {
    return FISICA_mudarEscala(e, v, 0);
}
const char* FISICA_mudarEscalaY(unsigned e, long v) {
    return FISICA_mudarEscala(e, v, 1);
}

const char* VELOCIDADE_PROIBIDA = "Proibido mudar velocidade de corpo nao-dinamico";
const char* IMPULSO_PROIBIDO = "Proibido aplicar impulso a corpo nao-dinamico";

long FISICA_pegarVelocidade(unsigned e, int eixo) {
    _fisica_corpo* c = fisica_corpo(e);
    if (!c) return 0;
    return (long)((double)c->rigido->getLinearVelocity()[eixo] * 10.0);
}

const char* FISICA_mudarVelocidade(unsigned e, long valor, int eixo) {
    _fisica_corpo* c = fisica_corpo(e);
    if (!c) return CORPO_INVALIDO;
    if (c->dinamico != 'S') return VELOCIDADE_PROIBIDA;
    btVector3 v = c->rigido->getLinearVelocity();
    v[eixo] = (btScalar)(valor * 0.1);
    v.setZ(0);
    c->rigido->setLinearVelocity(v);
    return nullptr;
}

long FISICA_pegarVelocidadeX(unsigned e) {
    return FISICA_pegarVelocidade(e, 0);
}
long FISICA_pegarVelocidadeY(unsigned e) {
    return FISICA_pegarVelocidade(e, 1);
}
const char* FISICA_mudarVelocidadeX(unsigned e, long v) {
    return FISICA_mudarVelocidade(e, v, 0);
}
const char* FISICA_mudarVelocidadeY(unsigned e, long v) {
    return FISICA_mudarVelocidade(e, v, 1);
}

long FISICA_pegarVelocidadeRot(unsigned e) {
    _fisica_corpo* c = fisica_corpo(e);
    if (!c) return 0;
    return (long)((double)c->rigido->getAngularVelocity().z() * 1000.0);
}

const char* FISICA_mudarVelocidadeRot(unsigned e, long valor) {
    _fisica_corpo* c = fisica_corpo(e);
    if (!c) return CORPO_INVALIDO;
    if (c->dinamico != 'S') return VELOCIDADE_PROIBIDA;
    c->rigido->setAngularVelocity(btVector3(0, 0, (btScalar)(valor * 0.001)));
    return nullptr;
}

long FISICA_pegarForcaX(unsigned e) {
    _fisica_corpo* c = fisica_corpo(e);
    return c ? c->forcaX : 0;
}
long FISICA_pegarForcaY(unsigned e) {
    _fisica_corpo* c = fisica_corpo(e);
    return c ? c->forcaY : 0;
}
long FISICA_pegarTorcao(unsigned e) {
    _fisica_corpo* c = fisica_corpo(e);
    return c ? c->torcao : 0;
}
const char* FISICA_mudarForcaX(unsigned e, long v) {
    _fisica_corpo* c = fisica_corpo(e);
    if (!c) return CORPO_INVALIDO;
    c->forcaX = v;
    return nullptr;
}
const char* FISICA_mudarForcaY(unsigned e, long v) {
    _fisica_corpo* c = fisica_corpo(e);
    if (!c) return CORPO_INVALIDO;
    c->forcaY = v;
    return nullptr;
}
const char* FISICA_mudarTorcao(unsigned e, long v) {
    _fisica_corpo* c = fisica_corpo(e);
    if (!c) return CORPO_INVALIDO;
    c->torcao = v;
    return nullptr;
}

long FISICA_pegarImpulso(unsigned) {
    return 0;
}

const char* FISICA_mudarImpulso(unsigned e, long valor, int eixo) {
    _fisica_corpo* c = fisica_corpo(e);
    if (!c) return CORPO_INVALIDO;
    if (c->dinamico != 'S') return IMPULSO_PROIBIDO;
    if (eixo == 2) {
        c->rigido->applyTorqueImpulse(btVector3(0, 0, (btScalar)(valor * 0.1)));
    } else {
        btVector3 impulso(0, 0, 0);
        impulso[eixo] = (btScalar)(valor * 10.0);
        c->rigido->applyCentralImpulse(impulso);
    }
    return nullptr;
}

const char* FISICA_mudarImpulsoX(unsigned e, long v) {
    return FISICA_mudarImpulso(e, v, 0);
}
const char* FISICA_mudarImpulsoY(unsigned e, long v) {
    return FISICA_mudarImpulso(e, v, 1);
}
const char* FISICA_mudarImpulsoRot(unsigned e, long v) {
    return FISICA_mudarImpulso(e, v, 2);
}

long FISICA_pegarDificuldadeMov(unsigned e) {
    _fisica_corpo* c = fisica_corpo(e);
    return c ? (long)((double)c->rigido->getLinearDamping() * 2000.0) : 0;
}
long FISICA_pegarDificuldadeRot(unsigned e) {
    _fisica_corpo* c = fisica_corpo(e);
    return c ? (long)((double)c->rigido->getAngularDamping() * 2000.0) : 0;
}
const char* FISICA_mudarDificuldadeMov(unsigned e, long v) {
    _fisica_corpo* c = fisica_corpo(e);
    if (!c) return CORPO_INVALIDO;
    c->rigido->setDamping((btScalar)(v * 0.0005), c->rigido->getAngularDamping());
    return nullptr;
}
const char* FISICA_mudarDificuldadeRot(unsigned e, long v) {
    _fisica_corpo* c = fisica_corpo(e);
    if (!c) return CORPO_INVALIDO;
    c->rigido->setDamping(c->rigido->getLinearDamping(), (btScalar)(v * 0.0005));
    return nullptr;
}

long FISICA_pegarMassa(unsigned e) {
    _fisica_corpo* c = fisica_corpo(e);
    return c ? c->massa : 0;
}

long FISICA_pegarDinamico(unsigned e) {
    _fisica_corpo* c = fisica_corpo(e);
    return c ? c->dinamico : 0;
}

// Queues the Bullet side of the stored mass; it is looked up again when it runs.
void FISICA_agendarMassa(unsigned e, btRigidBody* rigido) {
    FISICA_depois([e, rigido] {
        _fisica_corpo* c = fisica_corpo(e);
        if (c && c->rigido == rigido && c->dinamico == 'S') FISICA_aplicarMassa(c);
    });
}

const char* FISICA_mudarDinamico(unsigned e, long valor) {
    _fisica_corpo* c = fisica_corpo(e);
    if (!c) return CORPO_INVALIDO;
    if (valor == c->dinamico) return nullptr;
    c->dinamico = (char)valor;
    FISICA_mudouColocacao(c);
    btRigidBody* rigido = c->rigido;
    if (c->dinamico == 'S') {
        FISICA_depois([e, rigido] {
            _fisica_corpo* c = fisica_corpo(e);
            if (c && c->rigido == rigido && c->dinamico == 'S')
                rigido->setCollisionFlags(rigido->getCollisionFlags() &
                                          ~btCollisionObject::CF_KINEMATIC_OBJECT);
        });
        // Applies the mass stored while kinematic.
        long anterior = c->massa;
        c->massa = 0;
        FISICA_mudarMassa(e, anterior);
        return nullptr;
    }
    FISICA_depois([e, rigido] {
        _fisica_corpo* c = fisica_corpo(e);
        if (!c || c->rigido != rigido || c->dinamico == 'S') return;
        FISICA.mundo->removeRigidBody(rigido);
        rigido->setCollisionFlags(rigido->getCollisionFlags() | btCollisionObject::CF_KINEMATIC_OBJECT);
        FISICA.mundo->addRigidBody(rigido);
    });
    return nullptr;
}

long FISICA_pegarPodeRodar(unsigned e) {
    _fisica_corpo* c = fisica_corpo(e);
    return c && c->rigido->getAngularFactor().z() == 1 ? 'S' : 'N';
}

const char* FISICA_mudarPodeRodar(unsigned e, long valor) {
    _fisica_corpo* c = fisica_corpo(e);
    if (!c) return CORPO_INVALIDO;
    c->rigido->setAngularFactor(valor == 'S' ? 1 : 0);
    return nullptr;
}

} // namespace

const char* FISICA_mudarMassa(unsigned e, long valor) {
    _fisica_corpo* c = fisica_corpo(e);
    if (!c) return CORPO_INVALIDO;
    if (valor == c->massa) return nullptr;
    c->massa = valor;
    if (c->dinamico != 'S') return nullptr;
    FISICA_agendarMassa(e, c->rigido);
    return nullptr;
}

void FISICA_aplicarMassa(_fisica_corpo* c) {
    btRigidBody* r = c->rigido;
    btTransform t = FISICA_transformacao(c);
    FISICA.mundo->removeRigidBody(r);
    btScalar m = (btScalar)(c->massa * 0.001);
    btVector3 inercia(0, 0, 0);
    c->forma->calculateLocalInertia(m, inercia);
    r->setMassProps(m, inercia);
    r->updateInertiaTensor();
    FISICA.mundo->addRigidBody(r);
    r->setCenterOfMassTransform(t);
    r->setLinearVelocity(btVector3(0, 0, 0));
    FISICA_mudouColocacao(c);
}

const char* FISICA_registrarPropriedadesCorpo() {
    const _engine_registroPropriedade propriedades[] = {
        {FISICA_CORPO_X, FISICA_pegarX, FISICA_mudarX, 'S'},
        {FISICA_CORPO_Y, FISICA_pegarY, FISICA_mudarY, 'S'},
        {FISICA_CORPO_ROTACAO, FISICA_pegarRotacao, FISICA_mudarRotacao, 'S'},
        {FISICA_CORPO_ESCALA_X, FISICA_pegarEscalaX, FISICA_mudarEscalaX, 'S'},
        {FISICA_CORPO_ESCALA_Y, FISICA_pegarEscalaY, FISICA_mudarEscalaY, 'S'},
        {FISICA_CORPO_VELOCIDADE_X, FISICA_pegarVelocidadeX, FISICA_mudarVelocidadeX, 'S'},
        {FISICA_CORPO_VELOCIDADE_Y, FISICA_pegarVelocidadeY, FISICA_mudarVelocidadeY, 'S'},
        {FISICA_CORPO_VELOCIDADE_ROT, FISICA_pegarVelocidadeRot, FISICA_mudarVelocidadeRot, 'S'},
        {FISICA_CORPO_FORCA_X, FISICA_pegarForcaX, FISICA_mudarForcaX, 'N'},
        {FISICA_CORPO_FORCA_Y, FISICA_pegarForcaY, FISICA_mudarForcaY, 'N'},
        {FISICA_CORPO_TORCAO, FISICA_pegarTorcao, FISICA_mudarTorcao, 'N'},
        {FISICA_CORPO_IMPULSO_X, FISICA_pegarImpulso, FISICA_mudarImpulsoX, 'S'},
        {FISICA_CORPO_IMPULSO_Y, FISICA_pegarImpulso, FISICA_mudarImpulsoY, 'S'},
        {FISICA_CORPO_IMPULSO_ROT, FISICA_pegarImpulso, FISICA_mudarImpulsoRot, 'S'},
        {FISICA_CORPO_DIFICULDADE_MOV, FISICA_pegarDificuldadeMov, FISICA_mudarDificuldadeMov, 'S'},
        {FISICA_CORPO_DIFICULDADE_ROT, FISICA_pegarDificuldadeRot, FISICA_mudarDificuldadeRot, 'S'},
        {FISICA_CORPO_MASSA, FISICA_pegarMassa, FISICA_mudarMassa, 'S'},
        {FISICA_CORPO_DINAMICO, FISICA_pegarDinamico, FISICA_mudarDinamico, 'N'},
        {FISICA_CORPO_PODE_RODAR, FISICA_pegarPodeRodar, FISICA_mudarPodeRodar, 'S'},
    };
    return engine_registrarPropriedades(ENGINE_MODULO_FISICA, FISICA_MODELO_CORPO, propriedades,
                                        sizeof propriedades / sizeof *propriedades);
}

_fisica_corpo* fisica_corpo(unsigned entidade) {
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
    delete c->rigido;
    delete c->movimento;
    delete c->forma;
    engine_destruirVetorInteiro(ENGINE_MODULO_FISICA, c->configuracoes);
    engine_destruirVetorPonteiro(ENGINE_MODULO_FISICA, c->tratadores);
    engine_vetorPonteiro_limparPonteiro(ENGINE_MODULO_FISICA, FISICA.corpos, entidade); // frees c
    return 0;
}

unsigned fisica_criarCorpo(unsigned entidade, long x, long y) {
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
    t.setOrigin(btVector3((btScalar)(x * 0.1), (btScalar)(y * 0.1), 0));
    c->configuracoes = engine_criarVetorInteiro(ENGINE_MODULO_FISICA);
    c->tratadores = engine_criarVetorPonteiro(ENGINE_MODULO_FISICA);
    c->forma = FISICA_novo<btCompoundShape>(true);
    c->movimento = FISICA_novo<btDefaultMotionState>(t);
    if (c->forma && c->movimento) {
        btRigidBody::btRigidBodyConstructionInfo info(0, c->movimento, c->forma, btVector3(0, 0, 0));
        c->rigido = FISICA_novo<btRigidBody>(info);
    }
    if (!c->configuracoes || !c->tratadores || !c->rigido) return FISICA_desfazerCorpo(c, entidade);
    c->rigido->setCollisionFlags(c->rigido->getCollisionFlags() | btCollisionObject::CF_KINEMATIC_OBJECT |
                                 btCollisionObject::CF_CUSTOM_MATERIAL_CALLBACK);
    c->rigido->setActivationState(DISABLE_DEACTIVATION);
    c->rigido->setDamping(0.5f, 0.5f);
    btRigidBody* rigido = c->rigido;
    try {
        FISICA_depois([entidade, rigido] {
            _fisica_corpo* c = fisica_corpo(entidade);
            if (c && c->rigido == rigido && !rigido->getBroadphaseHandle())
                FISICA.mundo->addRigidBody(rigido);
        });
    } catch (const std::bad_alloc&) {
        FISICA.mundo->removeRigidBody(rigido); // whatever part of it the world took
        return FISICA_desfazerCorpo(c, entidade);
    }
    c->dinamico = 'N';
    FISICA_mudouColocacao(c);
    return entidade;
}

const char* fisica_destruirCorpo(unsigned entidade) {
    _fisica_corpo* c = fisica_corpo(entidade);
    if (!c) return CORPO_INVALIDO;
    FISICA_liberarTratadores(c);
    engine_destruirVetorInteiro(ENGINE_MODULO_FISICA, c->configuracoes);
    btRigidBody* rigido = c->rigido;
    btCompoundShape* forma = c->forma;
    btDefaultMotionState* movimento = c->movimento;
    // The slot empties at once (the body is gone for every caller, and the contact callback ignores its
    // figures); its Bullet objects leave the world when Bullet is not walking them.
    const char* erro = engine_vetorPonteiro_limparPonteiro(ENGINE_MODULO_FISICA, FISICA.corpos, entidade);
    FISICA_depois([entidade, rigido, forma, movimento] {
        for (int i = forma->getNumChildShapes() - 1; i >= 0; i--) {
            FISICA_removerAnexo(forma, (_fisica_anexo*)forma->getChildShape(i)->getUserPointer());
        }
        if (rigido->getBroadphaseHandle()) FISICA.mundo->removeRigidBody(rigido);
        delete rigido;
        delete forma;
        delete movimento;
    });
    return erro;
}

unsigned fisica_configurarCorpo() {
    FISICA_logar("Configurando corpo", -1);
    return engine_criarConfig(ENGINE_MODULO_FISICA, FISICA_MODELO_CORPO);
}

unsigned fisica_config_criarPonto(unsigned config, unsigned destino, long acao) {
    FISICA_logar("Criando ponto para a configura\xE7\xE3o de corpo", config);
    return engine_config_criarPonto(ENGINE_MODULO_FISICA, FISICA_MODELO_CORPO, config, destino, acao);
}

const char* fisica_config_passarTempo(unsigned config, long tempo) {
    return engine_config_passarTempo(ENGINE_MODULO_FISICA, FISICA_MODELO_CORPO, config, tempo);
}

unsigned fisica_aplicarConfiguracao(unsigned config, unsigned entidade) {
    _fisica_corpo* c = fisica_corpo(entidade);
    if (!c) return 0;
    unsigned aplicada =
        engine_config_aplicar(ENGINE_MODULO_FISICA, FISICA_MODELO_CORPO, config, entidade, FISICA.tempoAtual);
    if (!aplicada) return 0;
    // An application the body does not list could never be cancelled through it: undo it.
    if (!engine_vetorInteiro_adicionarNumero(ENGINE_MODULO_FISICA, c->configuracoes, aplicada)) {
        engine_config_cancelar(ENGINE_MODULO_FISICA, FISICA_MODELO_CORPO, aplicada);
        return 0;
    }
    return aplicada;
}

const char* fisica_cancelarConfiguracao(unsigned aplicada) {
    unsigned entidade =
        engine_configAplicada_pegarPosicao(ENGINE_MODULO_FISICA, FISICA_MODELO_CORPO, aplicada);
    if (const char* erro = engine_config_cancelar(ENGINE_MODULO_FISICA, FISICA_MODELO_CORPO, aplicada))
        return engine_comporErro("Erro ao cancelar configuracao: ", erro);
    _fisica_corpo* c = fisica_corpo(entidade);
    if (!c) return "Corpo configurado inexistente";
    unsigned n = engine_vetorInteiro_pegarTamanho(ENGINE_MODULO_FISICA, c->configuracoes);
    for (unsigned i = n; i >= 1; i--)
        if ((unsigned)engine_vetorInteiro_pegarNumero(ENGINE_MODULO_FISICA, c->configuracoes, i) == aplicada)
            return engine_vetorInteiro_removerNumero(ENGINE_MODULO_FISICA, c->configuracoes, i);
    return "Configuracao cancelada nao encontrada no corpo";
}
