#pragma once

// PhysicsWorld's questions about the simulation as it is: rays, the state hash and the body count;
// internal to the physics folder.

#include <cstddef>
#include <cstdint>

#include "engine/physics/PhysicsWorld.h"

namespace engine {

class PhysicsWorld::Queries {
public:
    explicit Queries(PhysicsWorld& physics) : physics_(physics) {}

    // As PhysicsWorld::Raycast; the scene must be synced.
    bool Raycast(const glm::vec3& origin, const glm::vec3& direction, float maxDistance, LayerMask mask,
                 RaycastHit* hit, QueryTriggerInteraction triggers) const;
    uint64_t StateHash() const;
    size_t SimulatedBodyCount() const;

private:
    PhysicsWorld& physics_;
};

}  // namespace engine
