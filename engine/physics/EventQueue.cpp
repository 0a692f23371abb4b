/*
 * Buffers joint breaks, trigger pairs and contacts as weak handles, then replays them as component
 * callbacks: breaks first, then triggers, then collisions, each list in the order it was filled. A
 * pair event goes to both of its sides, and on each side to the collider's object and then to its
 * body's object if that is a different one. Callbacks may destroy or deactivate objects, so
 * liveness is tested again before every hook rather than once per event.
 */
#include "engine/physics/EventQueue.h"

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Joint.h"
#include "engine/physics/Rigidbody.h"

namespace engine {

namespace {

bool Live(const GameObject& go) { return !go.IsDestroyed() && go.ActiveInHierarchy(); }

bool Live(const Ref<Collider>& ref) {
    const Collider* c = ref.Get();
    return c && c->Enabled() && Live(c->gameObject());
}

// Calls `hook` on every enabled component of `receiver`, re-checking after each call that the receiver
// and the other side are still there: a callback may destroy or deactivate either.
template <typename Hook>
void Notify(GameObject& receiver, const Ref<Collider>& self, const Ref<Collider>& other, Hook hook) {
    const Ref<GameObject> alive(&receiver);
    // The index and the size are read afresh on each turn, since a hook that adds or removes
    // components could invalidate an iterator.
    for (size_t i = 0; i < receiver.Components().size(); ++i) {
        // The weak handle has to be tested first: once the object is gone, `receiver` is a
        // dangling reference that Live must not touch.
        if (!alive || !Live(receiver) || !Live(self) || !Live(other)) return;
        if (Component* c = receiver.Components()[i].get(); c && c->Enabled()) hook(*c);
    }
}

// The collider's own object, then its body's object when the collider sits on a child of the body.
template <typename Hook>
void NotifySide(const Ref<Collider>& self, const Ref<Collider>& other, Hook hook) {
    Collider* c = self.Get();
    if (!c || !Live(self) || !Live(other)) return;
    Rigidbody* body = c->AttachedRigidbody();
    // Null when the collider sits on the body's own object, so components there are not called
    // twice. It is a weak handle because the first Notify may destroy the body's object.
    const Ref<GameObject> bodyObject(body && &body->gameObject() != &c->gameObject() ? &body->gameObject() : nullptr);
    Notify(c->gameObject(), self, other, hook);
    if (bodyObject) Notify(*bodyObject, self, other, hook);
}

}  // namespace

void EventQueue::AddBreak(Joint& joint, float force) { breaks_.push_back({Ref<Joint>(&joint), force}); }

void EventQueue::AddTrigger(Collider& a, Collider& b) { triggers_.push_back({Ref<Collider>(&a), Ref<Collider>(&b)}); }

void EventQueue::AddCollision(Collider& a, Collider& b, const glm::vec3& point, const glm::vec3& normal,
                              float separation, const glm::vec3& velocityA, const glm::vec3& velocityB) {
    collisions_.push_back({Ref<Collider>(&a), Ref<Collider>(&b), point, normal, separation, velocityA, velocityB});
}

void EventQueue::Deliver() {
    // A callback may run a query, which brings the simulation up to date; the lists are taken first.
    std::vector<Break> breaks;
    // Events that callbacks cause go into the emptied members and wait for the next Deliver, so
    // the list being walked never grows.
    breaks.swap(breaks_);
    std::vector<Trigger> triggers;
    triggers.swap(triggers_);
    std::vector<Contact> collisions;
    collisions.swap(collisions_);

    for (const Break& b : breaks) {
        Joint* joint = b.joint.Get();
        if (!joint || !Live(joint->gameObject())) continue;
        GameObject& go = joint->gameObject();
        const Ref<GameObject> alive(&go);
        for (size_t i = 0; i < go.Components().size(); ++i) {
            // Only the object is tested here, not the joint: the force was copied into the event,
            // so the remaining components still hear of the break if a callback destroys the
            // joint.
            if (!alive || !Live(go)) break;
            if (Component* c = go.Components()[i].get(); c && c->Enabled()) c->OnJointBreak(b.force);
        }
    }
    for (const Trigger& t : triggers) {
        NotifySide(t.a, t.b, [&](Component& c) {
            if (Collider* other = t.b.Get()) c.OnTriggerEnter(*other);
        });
        NotifySide(t.b, t.a, [&](Component& c) {
            if (Collider* other = t.a.Get()) c.OnTriggerEnter(*other);
        });
    }
    for (const Contact& k : collisions) {
        auto describe = [&k](const Ref<Collider>& self, const Ref<Collider>& otherRef, const glm::vec3& normal,
                             const glm::vec3& selfVelocity, const glm::vec3& otherVelocity) {
            Collider* other = otherRef.Get();
            Collision collision;
            collision.collider = other;
            collision.rigidbody = other ? other->AttachedRigidbody() : nullptr;
            collision.gameObject = other ? &other->gameObject() : nullptr;
            // Seen from the receiver: if a moves at (2, 0, 0) and b rests, a is told (-2, 0, 0)
            // and b is told (2, 0, 0).
            collision.relativeVelocity = otherVelocity - selfVelocity;
            collision.contacts.push_back({k.point, normal, k.separation, self.Get(), other});
            return collision;
        };
        if (Live(k.a) && Live(k.b)) {
            const Collision forA = describe(k.a, k.b, k.normal, k.velocityA, k.velocityB);
            NotifySide(k.a, k.b, [&](Component& c) { c.OnCollisionEnter(forA); });
        }
        // The callbacks of side a may have ended either collider, so the pair is tested again
        // before b is told.
        if (Live(k.a) && Live(k.b)) {
            // The stored normal points towards a; negated, it points towards b, so each receiver
            // gets a normal facing itself.
            const Collision forB = describe(k.b, k.a, -k.normal, k.velocityB, k.velocityA);
            NotifySide(k.b, k.a, [&](Component& c) { c.OnCollisionEnter(forB); });
        }
    }
}

void EventQueue::Clear() {
    breaks_.clear();
    triggers_.clear();
    collisions_.clear();
}

}  // namespace engine
