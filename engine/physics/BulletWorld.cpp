/*
 * Wires one Bullet simulation together and passes its per-substep callbacks to a SubstepListener.
 * Within a substep the solver reports first, once its iterations are done, and the tick callback
 * follows after integration. The listener is kept by reference and by raw pointer, so it must
 * outlive the world.
 */
#include "engine/physics/BulletWorld.h"

namespace engine {

void ChainAwareSolver::allSolved(const btContactSolverInfo& info, btIDebugDraw* debugDrawer) {
    btSequentialImpulseConstraintSolver::allSolved(info, debugDrawer);
    listener_.AfterSolve();
}

bool LayerPairFilter::needBroadphaseCollision(btBroadphaseProxy* a, btBroadphaseProxy* b) const {
    // Both directions must match: group 1 with mask 2 against group 2 with mask 2 is rejected by
    // the second test.
    if ((a->m_collisionFilterGroup & b->m_collisionFilterMask) == 0) return false;
    if ((b->m_collisionFilterGroup & a->m_collisionFilterMask) == 0) return false;
    const auto* oa = static_cast<const btCollisionObject*>(a->m_clientObject);
    const auto* ob = static_cast<const btCollisionObject*>(b->m_clientObject);
    return !oa->isStaticOrKinematicObject() || !ob->isStaticOrKinematicObject();
}

void BulletWorld::AfterTick(btDynamicsWorld* world, btScalar h) {
    // Reads back the listener that the constructor stored as the world's user info.
    static_cast<SubstepListener*>(world->getWorldUserInfo())->AfterSubstep(static_cast<float>(h));
}

BulletWorld::BulletWorld(SubstepListener& listener)
    : dispatcher(&configuration), solver(listener), world(&dispatcher, &broadphase, &solver, &configuration) {
    world.getPairCache()->setOverlapFilterCallback(&filter);
    world.setInternalTickCallback(&BulletWorld::AfterTick, &listener, false);
    // Static objects are refreshed by hand when code moves them; everything active is refreshed by Bullet.
    world.setForceUpdateAllAabbs(false);
}

BulletWorld::~BulletWorld() = default;

}  // namespace engine
