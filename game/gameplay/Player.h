#pragma once

#include "engine/core/Component.h"

namespace game {

// The thrower at the side of each level; every level carries its own, reached through Level::Player.
class Player : public engine::Component {
    ENGINE_TYPE(Player, engine::Component)

public:
    // Switches aiming on or off.
    void EnableAiming(bool value);
    // The victory dance, when every hostage is saved; it ends any aim at once.
    void EnableDance();

private:
    bool aiming = false;
};

}  // namespace game
