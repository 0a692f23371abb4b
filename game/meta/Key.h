#pragma once

#include "engine/core/Component.h"
#include "engine/core/Event.h"

namespace game {

// The key object of a level; a level reaches it through Level::Key. On levels whose counter is not a
// multiple of 3 the level switches it off when it starts.
class Key : public engine::Component {
    ENGINE_TYPE(Key, engine::Component)

public:
    // Raised when a projectile enters the key's trigger.
    engine::Event<> OnCollected;
};

}  // namespace game
