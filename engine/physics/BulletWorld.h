#pragma once

// Bullet's objects for one PhysicsWorld; internal to the physics folder.

#include <btBulletDynamicsCommon.h>

namespace engine {

// Bullet user index of a body's object and of a static collider's object; the user pointer is then the
// Rigidbody or the Collider.
constexpr int kBodyTag = 1;
constexpr int kStaticTag = 2;

// What Bullet's step calls back into: the moment between the iterative solve and integration of each
// substep, where joint chains correct velocities, and the end of each substep.
class SubstepListener {
public:
    virtual void AfterSolve() = 0;
    virtual void AfterSubstep(float h) = 0;

protected:
    ~SubstepListener() = default;
};

class ChainAwareSolver : public btSequentialImpulseConstraintSolver {
public:
    explicit ChainAwareSolver(SubstepListener& listener) : listener_(listener) {}
    void allSolved(const btContactSolverInfo& info, btIDebugDraw* debugDrawer) override;

private:
    SubstepListener& listener_;
};

// Pairs pass when their layer filters agree and at least one side is a dynamic body: kinematic and static
// objects neither push each other nor report contacts.
class LayerPairFilter : public btOverlapFilterCallback {
public:
    bool needBroadphaseCollision(btBroadphaseProxy* a, btBroadphaseProxy* b) const override;
};

struct BulletWorld {
    explicit BulletWorld(SubstepListener& listener);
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
