/*
 * Reads the simulation without changing it. A ray is tested twice, against the objects in Bullet
 * and then against the triggers, which the tracker keeps apart; both searches measure a hit as a
 * fraction of the same segment, so the smaller fraction wins. The hash and the count walk the
 * registered bodies and skip those not in Bullet.
 */
#include "engine/physics/Queries.h"

#include <algorithm>
#include <cstring>

#include "engine/physics/BulletConvert.h"
#include "engine/physics/BulletWorld.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SceneSync.h"
#include "engine/physics/TriggerTracker.h"

namespace engine {

namespace {
// Rays longer than this lose their precision in single-precision Bullet; scenes are far smaller.
constexpr float kRayLimit = 1.0e4f;

// Folds in the four bytes of the value, lowest first, by xor and then multiply, so the order of
// the calls matters. It works on bits: 0.0 and -0.0 give different hashes.
uint64_t Mix(uint64_t hash, btScalar value) {
    uint32_t bits = 0;
    std::memcpy(&bits, &value, sizeof bits);
    for (int i = 0; i < 4; ++i) {
        hash ^= (bits >> (8 * i)) & 0xffu;
        hash *= 0x100000001b3ull;
    }
    return hash;
}
}  // namespace

bool PhysicsWorld::Queries::Raycast(const glm::vec3& origin, const glm::vec3& direction, float maxDistance,
                                    LayerMask mask, RaycastHit* hit, QueryTriggerInteraction triggers) const {
    const float length = glm::length(direction);
    // The default distance is infinite, but Bullet needs a finite end point.
    const float distance = std::min(maxDistance, kRayLimit);
    // The negated comparison also turns away a NaN distance. A direction of almost no length
    // cannot be normalised.
    if (length < 1e-9f || !(distance > 0)) return false;
    const glm::vec3 dir = direction / length;
    const btVector3 from = bullet::ToBt(origin);
    const btVector3 to = bullet::ToBt(origin + dir * distance);

    struct Callback : btCollisionWorld::ClosestRayResultCallback {
        Callback(const btVector3& a, const btVector3& b, uint32_t l) : ClosestRayResultCallback(a, b), layers(l) {}
        // Replaces Bullet's two-way filter: only the object's group against the ray's mask counts,
        // not what the object itself collides with.
        bool needsCollision(btBroadphaseProxy* proxy) const override {
            return (static_cast<uint32_t>(proxy->m_collisionFilterGroup) & layers) != 0;
        }
        btScalar addSingleResult(btCollisionWorld::LocalRayResult& r, bool normalInWorldSpace) override {
            // For a compound, Bullet puts the index of the child shape in m_triangleIndex; -1
            // stands for an object without children.
            const int child = r.m_localShapeInfo ? r.m_localShapeInfo->m_triangleIndex : -1;
            Collider* c = SceneSync::ColliderOf(r.m_collisionObject, child);
            // A ray that starts inside a shape does not report it.
            if (!c || (LayerMask::Bit(c->layer_) & layers) == 0 || r.m_hitFraction <= 0) return m_closestHitFraction;
            // Bullet passes on only hits no farther than the closest so far, so the last one
            // stored is the nearest.
            collider = c;
            return ClosestRayResultCallback::addSingleResult(r, normalInWorldSpace);
        }
        uint32_t layers;
        Collider* collider = nullptr;
    } solid(from, to, mask.bits);
    physics_.bullet_->world.rayTest(from, to, solid);

    // A fraction of 1 is the end of the ray, so any trigger before the end can win.
    float fraction = solid.hasHit() ? solid.m_closestHitFraction : 1.0f;
    btVector3 normal = solid.m_hitNormalWorld;
    Collider* found = solid.hasHit() ? solid.collider : nullptr;
    if (triggers == QueryTriggerInteraction::Collide) {
        float triggerFraction = fraction;
        btVector3 triggerNormal;
        if (Collider* t = physics_.triggers_->RayTest(from, to, mask.bits, triggerFraction, triggerNormal)) {
            // Strictly nearer: at equal distance the solid collider is reported.
            if (triggerFraction > 0 && triggerFraction < fraction) {
                fraction = triggerFraction;
                normal = triggerNormal;
                found = t;
            }
        }
    }
    if (!found) return false;
    if (hit) {
        // With distance 20 and fraction 0.25 the hit lies 5 units along dir.
        hit->point = origin + dir * (distance * fraction);
        hit->normal = glm::normalize(bullet::ToGlm(normal));
        hit->distance = distance * fraction;
        hit->collider = found;
        hit->rigidbody = found->attached_ && found->attached_->inBullet_ ? found->attached_ : nullptr;
    }
    return true;
}

uint64_t PhysicsWorld::Queries::StateHash() const {
    uint64_t hash = 0xcbf29ce484222325ull;
    for (const Rigidbody* body : physics_.bodies_) {
        if (!body->inBullet_) continue;
        const btRigidBody& b = *body->body_;
        const btTransform& t = b.getCenterOfMassTransform();
        // Adds 18 numbers per body: 3 of position, 9 of rotation and 3 for each velocity.
        for (int i = 0; i < 3; ++i) {
            hash = Mix(hash, t.getOrigin()[i]);
            for (int j = 0; j < 3; ++j) hash = Mix(hash, t.getBasis()[i][j]);
            hash = Mix(hash, b.getLinearVelocity()[i]);
            hash = Mix(hash, b.getAngularVelocity()[i]);
        }
    }
    return hash;
}

size_t PhysicsWorld::Queries::SimulatedBodyCount() const {
    const auto& bodies = physics_.bodies_;
    return static_cast<size_t>(
        std::count_if(bodies.begin(), bodies.end(), [](const Rigidbody* b) { return b->inBullet_; }));
}

}  // namespace engine
