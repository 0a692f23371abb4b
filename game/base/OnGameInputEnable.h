#pragma once

namespace game {

// Sent on the global event bus to switch the pointer relay (GameInput) on or off: with Flag false its
// image stops catching the pointer.
struct OnGameInputEnable {
    bool Flag = true;
};

}  // namespace game
