#pragma once

// Contact, trigger and joint-break events of one fixed step; internal to the physics folder.

#include <vector>

#include <glm/vec3.hpp>

#include "engine/core/Ref.h"
#include "engine/physics/Collision.h"

namespace engine {

class Collider;
class GameObject;
class Joint;

// Collected while the world steps, delivered after it. Each event names its colliders by weak handle, so
// one that is destroyed by an earlier callback is skipped, as is one whose object has been deactivated.
class EventQueue {
public:
    void AddBreak(Joint& joint, float force);
    void AddTrigger(Collider& a, Collider& b);
    // `normal` points from b towards a; velocities are those of a's and b's bodies before the contact.
    void AddCollision(Collider& a, Collider& b, const glm::vec3& point, const glm::vec3& normal, float separation,
                      const glm::vec3& velocityA, const glm::vec3& velocityB);
    void Deliver();
    void Clear();
    bool Empty() const { return breaks_.empty() && triggers_.empty() && collisions_.empty(); }

private:
    struct Break {
        Ref<Joint> joint;
        float force;
    };
    struct Trigger {
        Ref<Collider> a, b;
    };
    struct Contact {
        Ref<Collider> a, b;
        glm::vec3 point, normal;
        float separation;
        glm::vec3 velocityA, velocityB;
    };
    std::vector<Break> breaks_;
    std::vector<Trigger> triggers_;
    std::vector<Contact> collisions_;
};

}  // namespace engine
