#pragma once

#include "engine/core/Component.h"

namespace game {

// Spins its object about its own Z axis by `speed` degrees every frame (per frame, not per second: at 60
// frames a second a speed of 2 turns 120 degrees a second). An object with colliders turns as a kinematic
// body.
class Rotator final : public engine::Component {
    ENGINE_TYPE(Rotator, engine::Component)

public:
    float speed = 0.0f;

    void Awake() override;
    void Update() override;

    static void DeclareFields(engine::FieldList<Rotator>& f);
};

}  // namespace game
