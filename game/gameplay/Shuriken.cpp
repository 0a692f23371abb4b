/*
 * Spins a thrown projectile's visual part until it hits something an arrow would stick to.
 * Lifetime, the choice of layers and the sticking itself are borrowed from Arrow, so changes there
 * affect both.
 */
#include "game/gameplay/Shuriken.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/core/TypeDefinition.h"
#include "engine/core/World.h"
#include "engine/physics/Collision.h"
#include "engine/physics/Rigidbody.h"
#include "game/gameplay/Arrow.h"

namespace game {

ENGINE_DEFINE_TYPE(Shuriken)

void Shuriken::DeclareFields(engine::FieldList<Shuriken>& f) {
    f("rotatingTransform", &Shuriken::rotatingTransform)("speed", &Shuriken::speed);
}

void Shuriken::Start() {
    rigidbody = GetComponent<engine::Rigidbody>();
    world().Destroy(gameObject(), Arrow::kLifetime);
    rotated = true;
}

void Shuriken::Update() {
    // Not scaled by frame time: at 20 degrees a call, a full turn takes 18 frames.
    if (rotated && rotatingTransform) rotatingTransform->transform().Rotate({0.0f, 0.0f, speed}, engine::Space::Self);
}

void Shuriken::OnCollisionEnter(const engine::Collision& collision) {
    // A hit on any other layer leaves the spin running.
    if (!collision.gameObject || !Arrow::SticksTo(collision.gameObject->Layer())) return;
    Arrow::StickInto(gameObject(), rigidbody.Get(), *collision.gameObject);
    rotated = false;
}

}  // namespace game
