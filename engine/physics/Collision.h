#pragma once

#include <vector>

#include <glm/vec3.hpp>

namespace engine {

class Collider;
class GameObject;
class Rigidbody;

struct ContactPoint {
    glm::vec3 point{0.0f};
    // Points from the other collider towards this one.
    glm::vec3 normal{0.0f};
    float separation = 0;
    Collider* thisCollider = nullptr;
    Collider* otherCollider = nullptr;
};

// What OnCollisionEnter receives: the other side of a newly touching pair, as seen by the receiver. The
// pointers are valid during the callback only; keep a Ref for later.
struct Collision {
    Collider* collider = nullptr;    // the other collider
    Rigidbody* rigidbody = nullptr;  // its attached body; nullptr for a static collider
    GameObject* gameObject = nullptr;
    // Velocity of the other body minus that of the receiver's body, just before they touched.
    glm::vec3 relativeVelocity{0.0f};
    std::vector<ContactPoint> contacts;
};

}  // namespace engine
