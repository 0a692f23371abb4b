/*
 * Awake passes the object to MoveAsKinematicBody before Update first turns it; Update applies
 * speed unscaled by frame time, in the object's own space.
 */
#include "game/props/Rotator.h"

#include "engine/core/Transform.h"
#include "engine/core/TypeDefinition.h"
#include "game/props/KinematicMotion.h"

namespace game {

ENGINE_DEFINE_TYPE(Rotator)

void Rotator::DeclareFields(engine::FieldList<Rotator>& f) { f("speed", &Rotator::speed); }

void Rotator::Awake() { MoveAsKinematicBody(gameObject()); }

void Rotator::Update() { transform().Rotate({0.0f, 0.0f, speed}, engine::Space::Self); }

}  // namespace game
