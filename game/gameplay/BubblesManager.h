#pragma once

#include "engine/core/Component.h"

namespace game {

// The speech bubbles that follow points of the scene: help-me bubbles over the hostages at the start of a
// level, and a saved bubble over every saved figure.
class BubblesManager : public engine::Component {
    ENGINE_TYPE(BubblesManager, engine::Component)

public:
    // Starts one more help-me routine; called on every return to the main screen.
    void EnableBubbles();
    // Removes every bubble at once (restart).
    void Reset();
};

}  // namespace game
