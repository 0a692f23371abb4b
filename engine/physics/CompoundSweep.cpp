/*
 * Stops fast bodies of several shapes at the first obstacle on their way through a substep. For
 * each eligible body it sweeps one sphere from substepStart_ to the current position and, on a
 * hit, moves the body back to the hit fraction. substepStart_ must therefore still hold the pose
 * from before the substep. Rotation and velocity are left alone.
 */
#include "engine/physics/CompoundSweep.h"

#include "engine/physics/BulletWorld.h"
#include "engine/physics/Rigidbody.h"

namespace engine {

void PhysicsWorld::CompoundSweep::Run() {
    struct Sweep : btCollisionWorld::ClosestConvexResultCallback {
        Sweep(btRigidBody& me, const btVector3& from, const btVector3& to, btOverlappingPairCache& pairs)
            : ClosestConvexResultCallback(from, to), self(me), cache(pairs) {}
        bool needsCollision(btBroadphaseProxy* proxy) const override {
            const auto* other = static_cast<const btCollisionObject*>(proxy->m_clientObject);
            // Ignores the body itself and objects without contact response, then applies the same
            // layer filter as the broadphase and the body's own collision exclusions.
            return other != &self && other->hasContactResponse() &&
                   ClosestConvexResultCallback::needsCollision(proxy) &&
                   cache.needsBroadphaseCollision(proxy, self.getBroadphaseHandle()) &&
                   self.checkCollideWith(other);
        }
        btRigidBody& self;
        btOverlappingPairCache& cache;
    };
    for (Rigidbody* body : physics_.bodies_) {
        if (!body->inBullet_ || body->isKinematic || body->solids_.size() < 2) continue;
        btRigidBody& b = *body->body_;
        const btScalar threshold = b.getCcdMotionThreshold();
        const btVector3 from = body->substepStart_.getOrigin();
        const btVector3 to = b.getWorldTransform().getOrigin();
        // Squared lengths avoid a root: with threshold 0.5, a move of 0.4 gives 0.16 <= 0.25 and
        // is skipped.
        if (threshold <= 0 || (to - from).length2() <= threshold * threshold || !b.getBroadphaseHandle()) continue;
        Sweep sweep(b, from, to, *physics_.bullet_->broadphase.getOverlappingPairCache());
        // The base needsCollision tests these fields, so they must carry the body's own layers.
        sweep.m_collisionFilterGroup = b.getBroadphaseHandle()->m_collisionFilterGroup;
        sweep.m_collisionFilterMask = b.getBroadphaseHandle()->m_collisionFilterMask;
        const btSphereShape sphere(b.getCcdSweptSphereRadius());
        // Both ends share one basis, making the sweep a pure translation.
        const btTransform start(b.getWorldTransform().getBasis(), from);
        const btTransform end(b.getWorldTransform().getBasis(), to);
        physics_.bullet_->world.convexSweepTest(&sphere, start, end, sweep);
        if (!sweep.hasHit() || sweep.m_closestHitFraction >= 1) continue;
        btTransform clamped = b.getWorldTransform();
        // Moving from x = 0 to 10 with fraction 0.3 leaves the body at 3.
        clamped.setOrigin(from.lerp(to, sweep.m_closestHitFraction));
        b.setWorldTransform(clamped);
        // Bullet interpolates motion states from this second transform, which would otherwise keep
        // the unclamped position.
        b.setInterpolationWorldTransform(clamped);
    }
}

}  // namespace engine
