// Physics module: the contact pass. Bullet's own btManifoldResult stores a contact point first and
// tells the contact-added callback afterwards, ignoring its answer; collisions here must be able to veto
// a point (a cancelled collision lets its figures pass through each other). So the dispatcher runs every
// pair through a near callback of ours, whose result asks the callback before storing and drops the
// point, with any cached point it matches, when the answer is false.
#include "fisica/fisica_interno.h"

namespace {

// Differs from btManifoldResult only in how a point is stored, so the contact callback's answer
// can drop it before it reaches the manifold.
class FISICA_resultado : public btManifoldResult {
  public:
    FISICA_resultado(const btCollisionObjectWrapper* a, const btCollisionObjectWrapper* b)
        : btManifoldResult(a, b) {}

    void addContactPoint(const btVector3& normalEmB, const btVector3& pontoEmB,
                         btScalar profundidade) override {
        // Points farther apart than the manifold's breaking threshold are ignored.
        if (profundidade > m_manifoldPtr->getContactBreakingThreshold()) return;

        const btCollisionObject* objeto0 = m_body0Wrap->getCollisionObject();
        const btCollisionObject* objeto1 = m_body1Wrap->getCollisionObject();
        // The manifold may hold the bodies in the other order than the wrappers; trocado maps
        // wrapper sides onto its body0 and body1 so local points, part ids and indices match.
        bool trocado = m_manifoldPtr->getBody0() != objeto0;

        // The normal points from B toward A, so the point on A lies depth along it from the point
        // on B; depth is negative while they overlap.
        btVector3 pontoEmA = pontoEmB + normalEmB * profundidade;
        btVector3 localA, localB;
        if (trocado) {
            localA = objeto1->getWorldTransform().invXform(pontoEmA);
            localB = objeto0->getWorldTransform().invXform(pontoEmB);
        } else {
            localA = objeto0->getWorldTransform().invXform(pontoEmA);
            localB = objeto1->getWorldTransform().invXform(pontoEmB);
        }

        btManifoldPoint novo(localA, localB, normalEmB, profundidade);
        novo.m_positionWorldOnA = pontoEmA;
        novo.m_positionWorldOnB = pontoEmB;

        // The cached point this one would replace is found before the callback, so a veto can
        // remove it too and leave no old point pushing.
        int indice = m_manifoldPtr->getCacheEntry(novo);

        // Bullet's combined values; the callback may overwrite them, as CustomContactAddedCallback
        // does for friction and restitution.
        novo.m_combinedFriction = calculateCombinedFriction(objeto0, objeto1);
        novo.m_combinedRestitution = calculateCombinedRestitution(objeto0, objeto1);
        novo.m_combinedRollingFriction = calculateCombinedRollingFriction(objeto0, objeto1);
        novo.m_combinedSpinningFriction = calculateCombinedSpinningFriction(objeto0, objeto1);
        if ((objeto0->getCollisionFlags() & btCollisionObject::CF_HAS_CONTACT_STIFFNESS_DAMPING) ||
            (objeto1->getCollisionFlags() & btCollisionObject::CF_HAS_CONTACT_STIFFNESS_DAMPING)) {
            novo.m_combinedContactDamping1 = calculateCombinedContactDamping(objeto0, objeto1);
            novo.m_combinedContactStiffness1 = calculateCombinedContactStiffness(objeto0, objeto1);
            novo.m_contactPointFlags |= BT_CONTACT_FLAG_CONTACT_STIFFNESS_DAMPING;
        }
        if ((objeto0->getCollisionFlags() & btCollisionObject::CF_HAS_FRICTION_ANCHOR) ||
            (objeto1->getCollisionFlags() & btCollisionObject::CF_HAS_FRICTION_ANCHOR))
            novo.m_contactPointFlags |= BT_CONTACT_FLAG_FRICTION_ANCHOR;
        btPlaneSpace1(novo.m_normalWorldOnB, novo.m_lateralFrictionDir1, novo.m_lateralFrictionDir2);

        if (trocado) {
            novo.m_partId0 = m_partId1;
            novo.m_partId1 = m_partId0;
            novo.m_index0 = m_index1;
            novo.m_index1 = m_index0;
        } else {
            novo.m_partId0 = m_partId0;
            novo.m_partId1 = m_partId1;
            novo.m_index0 = m_index0;
            novo.m_index1 = m_index1;
        }

        // Only pairs where either object carries the custom material flag are asked; the rest are
        // stored as usual.
        if (gContactAddedCallback &&
            ((objeto0->getCollisionFlags() & btCollisionObject::CF_CUSTOM_MATERIAL_CALLBACK) ||
             (objeto1->getCollisionFlags() & btCollisionObject::CF_CUSTOM_MATERIAL_CALLBACK))) {
            // Wrappers go in manifold order, so objetoA owns m_localPointA and the normal keeps
            // its convention.
            const btCollisionObjectWrapper* a = trocado ? m_body1Wrap : m_body0Wrap;
            const btCollisionObjectWrapper* b = trocado ? m_body0Wrap : m_body1Wrap;
            if (!(*gContactAddedCallback)(novo, a, novo.m_partId0, novo.m_index0, b, novo.m_partId1,
                                          novo.m_index1)) {
                if (indice >= 0) m_manifoldPtr->removeContactPoint(indice);
                return;
            }
        }

        if (indice >= 0)
            m_manifoldPtr->replaceContactPoint(novo, indice);
        else
            m_manifoldPtr->addManifoldPoint(novo);
    }
};

// Bullet's default near callback, with our result in place of btManifoldResult.
void FISICA_perto(btBroadphasePair& par, btCollisionDispatcher& despachante, const btDispatcherInfo& info) {
    btCollisionObject* objeto0 = (btCollisionObject*)par.m_pProxy0->m_clientObject;
    btCollisionObject* objeto1 = (btCollisionObject*)par.m_pProxy1->m_clientObject;
    if (!despachante.needsCollision(objeto0, objeto1)) return;

    btCollisionObjectWrapper envolto0(0, objeto0->getCollisionShape(), objeto0, objeto0->getWorldTransform(),
                                      -1, -1);
    btCollisionObjectWrapper envolto1(0, objeto1->getCollisionShape(), objeto1, objeto1->getWorldTransform(),
                                      -1, -1);
    // The algorithm is found once per pair and kept in it for later steps.
    if (!par.m_algorithm)
        par.m_algorithm = despachante.findAlgorithm(&envolto0, &envolto1, 0, BT_CONTACT_POINT_ALGORITHMS);
    if (!par.m_algorithm) return;

    FISICA_resultado resultado(&envolto0, &envolto1);
    // Discrete dispatch fills the manifold through resultado; otherwise only the smallest time of
    // impact is kept in info.
    if (info.m_dispatchFunc == btDispatcherInfo::DISPATCH_DISCRETE) {
        par.m_algorithm->processCollision(&envolto0, &envolto1, info, &resultado);
    } else {
        btScalar toi = par.m_algorithm->calculateTimeOfImpact(objeto0, objeto1, info, &resultado);
        if (info.m_timeOfImpact > toi) info.m_timeOfImpact = toi;
    }
}

} // namespace

bool CustomContactAddedCallback(btManifoldPoint& ponto, const btCollisionObjectWrapper* objetoA, int parteA,
                                int indiceA, const btCollisionObjectWrapper* objetoB, int parteB,
                                int indiceB);

// Sets the global callback and the dispatcher's near callback, so despachante must exist first;
// from then on every pair's points are stored through FISICA_resultado.
void FISICA_instalarContatos() {
    gContactAddedCallback = CustomContactAddedCallback;
    FISICA.despachante->setNearCallback(FISICA_perto);
}
