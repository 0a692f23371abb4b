#include "game/props/LookAt.h"

#include <glm/geometric.hpp>

#include "engine/core/Transform.h"
#include "engine/core/TypeDefinition.h"
#include "engine/physics/Rigidbody.h"

namespace game {

ENGINE_DEFINE_TYPE(LookAt)

void LookAt::DeclareFields(engine::FieldList<LookAt>& f) { f("rigidbody", &LookAt::rigidbody)("invert", &LookAt::invert); }

void LookAt::Update() {
    const engine::Rigidbody* body = rigidbody.Get();
    if (!body) return;
    const glm::vec3 velocity = body->Velocity();
    // No direction to face: looking at its own position would leave the rotation undefined.
    if (glm::dot(velocity, velocity) < 1e-8f) return;
    const glm::vec3 at = transform().Position();
    transform().LookAt(invert ? at - velocity : at + velocity);
}

}  // namespace game
