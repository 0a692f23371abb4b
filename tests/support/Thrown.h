#pragma once

#include <glm/vec3.hpp>

namespace engine {
class Rigidbody;
class World;
}  // namespace engine

namespace game::test {

// A small sphere (radius 0.05, mass 0.2) on `layer` at `from`, flying at `velocity` without gravity and
// swept against fast motion: what the physics tests throw at ropes, keys and props.
engine::Rigidbody& ThrowSphere(engine::World& world, const glm::vec3& from, const glm::vec3& velocity, int layer);

}  // namespace game::test
