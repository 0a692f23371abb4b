#pragma once

#include "engine/core/Component.h"

namespace game {

// A marker without fields or behaviour.
class WaterCulling final : public engine::Component {
    ENGINE_TYPE(WaterCulling, engine::Component)
};

}  // namespace game
