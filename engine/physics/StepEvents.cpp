/*
 * Turns the results of a physics step into queued collision and trigger events. Contacts are read
 * from Bullet's manifolds and compared with the pairs of the step before, so that only a new touch
 * is reported; triggers come from the tracker. Deliver then hands the queue out.
 */
#include "engine/physics/StepEvents.h"

#include <vector>

#include "engine/physics/BulletConvert.h"
#include "engine/physics/BulletWorld.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SceneSync.h"
#include "engine/physics/TriggerTracker.h"

namespace engine {

namespace {
// Contact points closer than this count as touching (Bullet keeps points a little past separation).
constexpr btScalar kContactDistance = btScalar(0.01);

// Bullet may list a pair in either order; serials (7, 3) and (3, 7) both become (3, 7).
std::pair<uint64_t, uint64_t> PairKey(uint64_t a, uint64_t b) { return a < b ? std::make_pair(a, b) : std::make_pair(b, a); }
}  // namespace

void PhysicsWorld::StepEvents::CollectContacts() {
    btCollisionDispatcher& dispatcher = physics_.bullet_->dispatcher;
    const int manifolds = dispatcher.getNumManifolds();
    for (int i = 0; i < manifolds; ++i) {
        const btPersistentManifold* m = dispatcher.getManifoldByIndexInternal(i);
        for (int p = 0; p < m->getNumContacts(); ++p) {
            const btManifoldPoint& point = m->getContactPoint(p);
            if (point.getDistance() > kContactDistance) continue;
            Collider* a = SceneSync::ColliderOf(m->getBody0(), point.m_index0);
            Collider* b = SceneSync::ColliderOf(m->getBody1(), point.m_index1);
            if (!a || !b || a == b) continue;
            const auto key = PairKey(a->serial_, b->serial_);
            // Only the first close point of a pair gets past this. A lasting contact is still
            // recorded before it is skipped, so that it stays known.
            if (!contactsNow_.insert(key).second || contactsBefore_.count(key)) continue;
            auto velocity = [](const Collider& c) {
                // Colliders without a simulated body count as standing still.
                return c.attached_ && c.attached_->inBullet_ ? bullet::ToGlm(c.attached_->preVelocity_) : glm::vec3(0.0f);
            };
            const btVector3 middle = (point.getPositionWorldOnA() + point.getPositionWorldOnB()) * btScalar(0.5);
            queue_.AddCollision(*a, *b, bullet::ToGlm(middle), bullet::ToGlm(point.m_normalWorldOnB),
                          point.getDistance(), velocity(*a), velocity(*b));
        }
    }
}

void PhysicsWorld::StepEvents::CollectTriggers() {
    std::vector<std::pair<Collider*, Collider*>> entered;
    physics_.triggers_->Detect(physics_.colliders_, entered);
    for (const auto& [a, b] : entered) queue_.AddTrigger(*a, *b);
}

void PhysicsWorld::StepEvents::Deliver() {
    // Swapped before delivery, so handlers already run with this step's pairs as the known ones.
    contactsBefore_.swap(contactsNow_);
    queue_.Deliver();
}

void PhysicsWorld::StepEvents::ForgetContacts() {
    contactsBefore_.clear();
    contactsNow_.clear();
}

}  // namespace engine
