/*
 * Awake notes the creation time and each trigger entry is measured against it, so a trigger
 * created at 12.0 s ignores an entry at 12.9 s and answers one at 13.0 s.
 */
#include "game/props/FXOnTrigger.h"

#include <glm/gtc/quaternion.hpp>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/core/TypeDefinition.h"
#include "engine/core/World.h"
#include "engine/physics/Collider.h"

namespace game {

ENGINE_DEFINE_TYPE(FXOnTrigger)

void FXOnTrigger::DeclareFields(engine::FieldList<FXOnTrigger>& f) {
    f("_yOffset", &FXOnTrigger::_yOffset)("_fx", &FXOnTrigger::_fx);
}

void FXOnTrigger::Awake() { _startTime = world().GetTime().TimeSeconds(); }

void FXOnTrigger::OnTriggerEnter(engine::Collider& other) {
    const engine::GameObject* fx = _fx.Get();
    if (!fx || world().GetTime().TimeSeconds() - _startTime < kQuietSeconds) return;
    const glm::vec3 at = other.transform().Position();
    const glm::vec3 position{at.x, transform().Position().y + _yOffset, at.z};
    // glm's quaternion constructor takes w first, so this is the identity rotation.
    world().Instantiate(*fx, position, glm::quat(1, 0, 0, 0));
}

}  // namespace game
