#pragma once

#include "engine/core/Color.h"

namespace engine {
class GameObject;
}

namespace game {

// Shows what took a hostage: the struck object (a strip of spikes) flashes red twice and its parts without
// colliders jump, so the player sees at a glance what the hostage fell on. Only its look changes.
class HitFlash {
public:
    static constexpr float kFlashSeconds = 0.14f;
    static constexpr int kFlashes = 2;
    static constexpr float kJumpSeconds = 0.45f;
    static constexpr engine::Color kFlashColor = engine::Color::FromRgba8(0xFF2A2AFFu);

    static void Play(engine::GameObject& struck);
};

}  // namespace game
