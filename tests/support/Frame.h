#pragma once

namespace game::test {

// The frame step the game's tests advance by: 50 frames a second, as a headless run plays.
inline constexpr float kFrame = 0.02f;

}  // namespace game::test
