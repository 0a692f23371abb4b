#pragma once

// Bullet's objects for one PhysicsWorld; internal to the physics folder.

#include <btBulletDynamicsCommon.h>

namespace engine {

class PhysicsWorld;

// Hands the world the moment between the iterative solve and integration, where joint chains correct
// velocities.
class ChainAwareSolver : public btSequentialImpulseConstraintSolver {
public:
    explicit ChainAwareSolver(PhysicsWorld& owner) : owner_(owner) {}
    void allSolved(const btContactSolverInfo& info, btIDebugDraw* debugDrawer) override;

private:
    PhysicsWorld& owner_;
};

// Pairs pass when their layer filters agree and at least one side is a dynamic body: kinematic and static
// objects neither push each other nor report contacts.
class LayerPairFilter : public btOverlapFilterCallback {
public:
    bool needBroadphaseCollision(btBroadphaseProxy* a, btBroadphaseProxy* b) const override;
};

struct BulletWorld {
    explicit BulletWorld(PhysicsWorld& owner);
    ~BulletWorld();
    BulletWorld(const BulletWorld&) = delete;
    BulletWorld& operator=(const BulletWorld&) = delete;
    static void AfterTick(btDynamicsWorld* world, btScalar h);

    btDefaultCollisionConfiguration configuration;
    btCollisionDispatcher dispatcher;
    btDbvtBroadphase broadphase;
    ChainAwareSolver solver;
    btDiscreteDynamicsWorld world;
    LayerPairFilter filter;
};

}  // namespace engine
