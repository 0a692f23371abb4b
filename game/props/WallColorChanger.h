#pragma once

#include "engine/core/Component.h"

namespace game {

// Paints the renderer on its own object in the theme's Wall colour, once, when the level copy starts.
class WallColorChanger : public engine::Component {
    ENGINE_TYPE(WallColorChanger, engine::Component)

public:
    void Start() override;
};

}  // namespace game
