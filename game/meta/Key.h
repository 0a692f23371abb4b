#pragma once

#include "engine/core/Component.h"
#include "engine/core/Event.h"

namespace engine {
class Collider;
}

namespace game {

// The key object of a level, with a trigger collider; a level reaches it through Level::Key. On levels
// whose counter is not a multiple of 3 the level switches it off when it starts. Whether a key is offered
// and what a collection counts is KeyManager's business: the key only reports projectiles passing through.
class Key : public engine::Component {
    ENGINE_TYPE(Key, engine::Component)

public:
    static constexpr float kAppearSeconds = 1.0f;

    // Raised when a collider on the ammunition layer enters the key's trigger.
    engine::Event<> OnCollected;

    // Grows the key from nothing to its full size.
    void Start() override;
    void OnTriggerEnter(engine::Collider& other) override;
};

}  // namespace game
