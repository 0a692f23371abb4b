#pragma once

#include "engine/core/Component.h"

namespace game {

// A solid clean-up zone: whatever collides with it is destroyed, whatever its layer.
class ObjectDestroyer final : public engine::Component {
    ENGINE_TYPE(ObjectDestroyer, engine::Component)

public:
    void OnCollisionEnter(const engine::Collision& collision) override;
};

}  // namespace game
