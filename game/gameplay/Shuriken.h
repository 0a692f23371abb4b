#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace engine {
class GameObject;
class Rigidbody;
}  // namespace engine

namespace game {

// A projectile whose visual part spins in flight and that sticks like an arrow, stopping its spin.
class Shuriken : public engine::Component {
    ENGINE_TYPE(Shuriken, engine::Component)

public:
    engine::Ref<engine::GameObject> rotatingTransform;
    // Degrees turned per rendered frame about the spinning part's own z axis.
    float speed = 20.0f;

    bool Rotated() const { return rotated; }

    void Start() override;
    void Update() override;
    void OnCollisionEnter(const engine::Collision& collision) override;

    static void DeclareFields(engine::FieldList<Shuriken>& f);

private:
    engine::Ref<engine::Rigidbody> rigidbody;
    bool rotated = false;
};

}  // namespace game
