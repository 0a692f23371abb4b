#pragma once

#include "engine/core/Component.h"

namespace game {

// Marks the scene point a speech bubble follows: above a hostage's head, above a saved figure's.
class BubblePoint final : public engine::Component {
    ENGINE_TYPE(BubblePoint, engine::Component)
};

}  // namespace game
