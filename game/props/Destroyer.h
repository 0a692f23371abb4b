#pragma once

#include "engine/core/Component.h"

namespace game {

// A clean-up trigger zone: whatever enters it is destroyed (the entering collider's object), except hostages,
// which their own contact handling looks after.
class Destroyer final : public engine::Component {
    ENGINE_TYPE(Destroyer, engine::Component)

public:
    void OnTriggerEnter(engine::Collider& other) override;
};

}  // namespace game
