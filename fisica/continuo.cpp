// Physics module: continuous collision. A body that moves further in one step than a thin figure is
// thick can cross it between two steps, or sink so deep that the contact pushes it out on the far side,
// or sideways off the figure's end. Bullet clamps such motion only for bodies whose shape is convex (every
// body here is a compound), and its predictive contacts would bypass the contact callback, so that a sensor's
// cancelled collision would stop the body. So the world integrates dynamic bodies itself: a body whose step
// is longer than its CCD motion threshold sweeps each of its figures along the step; where one would end the
// step deeper than half the thinner figure's thickness in a figure whose contact the callback accepts, the
// body stops at that depth. A figure whose collision is cancelled is passed through, and its handlers still
// hear of it. Shallower contacts are left to the next step, as they always were.
#include "fisica/fisica_interno.h"

#include <algorithm>

namespace {

// Half the smaller side of a figure's box in the plane, pixels (the figure's scale included).
btScalar FISICA_meiaEspessura(const btCollisionShape* forma) {
    btTransform identidade;
    identidade.setIdentity();
    btVector3 minimo, maximo;
    forma->getAabb(identidade, minimo, maximo);
    return btMin(maximo.x() - minimo.x(), maximo.y() - minimo.y()) / 2;
}

struct FISICA_encontro {
    btScalar fracao;                 // of the step, when the figures touch
    int filho;                       // the swept figure's child index
    const btCollisionObject* objeto; // the body met
    int filhoDoOutro;                // and its figure's child index
    btVector3 normal;                // world, from the figure met toward the swept one
    btVector3 ponto;                 // world
};

// Gathers every figure the swept one meets while moving toward it, not only the nearest.
class FISICA_varredura : public btCollisionWorld::ConvexResultCallback {
  public:
    FISICA_varredura(btRigidBody* corpo, int filho, const btVector3& movimento, btDispatcher* despachante,
                     std::vector<FISICA_encontro>* encontros)
        : corpo(corpo), filho(filho), movimento(movimento), despachante(despachante), encontros(encontros) {
        m_collisionFilterGroup = corpo->getBroadphaseHandle()->m_collisionFilterGroup;
        m_collisionFilterMask = corpo->getBroadphaseHandle()->m_collisionFilterMask;
    }

    bool needsCollision(btBroadphaseProxy* proxy) const override {
        const btCollisionObject* outro = (const btCollisionObject*)proxy->m_clientObject;
        return outro != corpo && ConvexResultCallback::needsCollision(proxy) &&
               despachante->needsCollision(corpo, outro) && despachante->needsResponse(corpo, outro);
    }

    btScalar addSingleResult(btCollisionWorld::LocalConvexResult& r, bool normalNoMundo) override {
        btVector3 normal = normalNoMundo
                               ? r.m_hitNormalLocal
                               : r.m_hitCollisionObject->getWorldTransform().getBasis() * r.m_hitNormalLocal;
        if (normal.dot(movimento) >= 0) return 1; // sliding along or leaving it
        int outro = r.m_localShapeInfo ? r.m_localShapeInfo->m_triangleIndex : -1;
        encontros->push_back(
            {r.m_hitFraction, filho, r.m_hitCollisionObject, outro, normal, r.m_hitPointLocal});
        return 1;
    }

  private:
    btRigidBody* corpo;
    int filho;
    btVector3 movimento;
    btDispatcher* despachante;
    std::vector<FISICA_encontro>* encontros;
};

class FISICA_mundo : public btDiscreteDynamicsWorld {
  public:
    using btDiscreteDynamicsWorld::btDiscreteDynamicsWorld;

  protected:
    // Bullet's integration, with the motion clamp above in place of its own.
    void integrateTransforms(btScalar passo) override {
        btTransform previsto;
        for (int i = 0; i < m_nonStaticRigidBodies.size(); i++) {
            btRigidBody* corpo = m_nonStaticRigidBodies[i];
            corpo->setHitFraction(1);
            if (!corpo->isActive() || corpo->isStaticOrKinematicObject()) continue;
            corpo->predictIntegratedTransform(passo, previsto);
            btScalar movimento = (previsto.getOrigin() - corpo->getWorldTransform().getOrigin()).length2();
            if (getDispatchInfo().m_useContinuous && corpo->getCcdSquareMotionThreshold() &&
                corpo->getCcdSquareMotionThreshold() < movimento) {
                btScalar fracao = fracaoLivre(corpo, previsto);
                if (fracao < 1) {
                    // Stopped short; the contact made in the next step answers for the rest.
                    corpo->setHitFraction(fracao);
                    corpo->predictIntegratedTransform(passo * fracao, previsto);
                    corpo->setHitFraction(0);
                }
            }
            corpo->proceedToTransform(previsto);
        }
    }

  private:
    std::vector<FISICA_encontro> encontros; // kept between steps, so sweeping allocates nothing

    // How much of its step the body may take: 1, or the part before it would sink too deep into the
    // first figure met that the contact callback accepts. Rotation is left out of the sweep, as in
    // Bullet's own.
    btScalar fracaoLivre(btRigidBody* corpo, const btTransform& previsto) {
        const btCollisionShape* forma = corpo->getCollisionShape();
        if (!forma->isCompound()) return 1;
        const btCompoundShape* composta = (const btCompoundShape*)forma;
        const btTransform& de = corpo->getWorldTransform();
        btTransform para = previsto;
        para.setBasis(de.getBasis());
        btVector3 movimento = para.getOrigin() - de.getOrigin();

        encontros.clear();
        for (int k = 0; k < composta->getNumChildShapes(); k++) {
            const btCollisionShape* filho = composta->getChildShape(k);
            if (!filho->isConvex()) continue;
            FISICA_varredura varredura(corpo, k, movimento, getDispatcher(), &encontros);
            const btTransform& local = composta->getChildTransform(k);
            convexSweepTest((const btConvexShape*)filho, de * local, para * local, varredura);
        }
        std::stable_sort(
            encontros.begin(), encontros.end(),
            [](const FISICA_encontro& a, const FISICA_encontro& b) { return a.fracao < b.fracao; });

        btScalar limite = 1;
        for (const FISICA_encontro& e : encontros) {
            if (e.fracao >= limite) break;
            const btCompoundShape* outra = (const btCompoundShape*)e.objeto->getCollisionShape();
            if (!outra->isCompound() || e.filhoDoOutro < 0 || e.filhoDoOutro >= outra->getNumChildShapes())
                continue;
            const btCollisionShape* outro = outra->getChildShape(e.filhoDoOutro);
            btScalar entrada = -e.normal.dot(movimento); // per whole step
            // Sunk no deeper than the thinner figure's half thickness, a swept figure whose middle is over
            // the other is pushed back the way it came by the contact of the next step. Deeper, the
            // shortest way out may be sideways, off the other's end (or into a wall beside it), however
            // far from its middle.
            btScalar espessura =
                btMin(FISICA_meiaEspessura(composta->getChildShape(e.filho)), FISICA_meiaEspessura(outro));
            if (entrada * (1 - e.fracao) <= espessura) continue;
            if (!aceita(corpo, de, movimento, e)) continue; // cancelled: passed through
            btScalar fim = e.fracao + espessura / entrada;
            if (fim >= limite) continue;
            limite = fim;
        }
        return limite;
    }

    // Asks the contact callback about the contact the two figures would make, as the contact pass does.
    bool aceita(btRigidBody* corpo, const btTransform& de, const btVector3& movimento,
                const FISICA_encontro& e) {
        if (!gContactAddedCallback) return true;
        if (!(corpo->getCollisionFlags() & btCollisionObject::CF_CUSTOM_MATERIAL_CALLBACK) &&
            !(e.objeto->getCollisionFlags() & btCollisionObject::CF_CUSTOM_MATERIAL_CALLBACK))
            return true;
        btTransform aliA = de;
        aliA.setOrigin(de.getOrigin() + movimento * e.fracao);
        const btTransform& aliB = e.objeto->getWorldTransform();
        btCollisionObjectWrapper a(nullptr, corpo->getCollisionShape(), corpo, aliA, -1, e.filho);
        btCollisionObjectWrapper b(nullptr, e.objeto->getCollisionShape(), e.objeto, aliB, -1,
                                   e.filhoDoOutro);
        btManifoldPoint ponto(aliA.invXform(e.ponto), aliB.invXform(e.ponto), e.normal, 0);
        ponto.m_positionWorldOnA = e.ponto;
        ponto.m_positionWorldOnB = e.ponto;
        ponto.m_partId0 = ponto.m_partId1 = -1;
        ponto.m_index0 = e.filho;
        ponto.m_index1 = e.filhoDoOutro;
        return (*gContactAddedCallback)(ponto, &a, -1, e.filho, &b, -1, e.filhoDoOutro);
    }
};

} // namespace

btDiscreteDynamicsWorld* FISICA_criarMundo(btDispatcher* despachante, btBroadphaseInterface* broadphase,
                                           btConstraintSolver* solucionador,
                                           btCollisionConfiguration* configuracao) {
    return new FISICA_mundo(despachante, broadphase, solucionador, configuracao);
}

void FISICA_ajustarContinuo(_fisica_corpo* c) {
    btScalar menor = BT_LARGE_FLOAT;
    for (int k = 0; k < c->forma->getNumChildShapes(); k++)
        menor = btMin(menor, FISICA_meiaEspessura(c->forma->getChildShape(k)));
    // A step no longer than its thinnest figure's half thickness sinks no deeper into anything at least
    // as thick; a body without figures meets nothing.
    c->rigido->setCcdMotionThreshold(c->forma->getNumChildShapes() ? menor : 0);
}
