#pragma once

#include "engine/core/Component.h"

namespace game {

// Initialises the game-analytics SDK before its first frame.
class MyGameStats final : public engine::Component {
    ENGINE_TYPE(MyGameStats, engine::Component)

public:
    void Start() override;
};

}  // namespace game
