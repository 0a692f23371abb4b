#pragma once

#include "engine/core/Event.h"

namespace engine {
class World;
}

namespace game {

// Whether play is paused (the pause menu is open); a world service every folder may consult
// (GamePause::Of(world)). Pausing stops game time: the time scale goes to 0, so physics, scaled tweens,
// routines and their waits (the ads' pacing among them) and timed destruction all hold, and the game's
// sounds and music hold with them. Resuming puts back the time scale there was. Interface elements that
// must move while paused use unscaled tweens.
class GamePause {
public:
    explicit GamePause(engine::World& world) : world_(world) {}

    static GamePause& Of(engine::World& world);

    bool Paused() const { return paused_; }
    void SetPaused(bool paused);

    // Raised after each change.
    engine::Event<bool> OnPausedChanged;

private:
    engine::World& world_;
    float timeScaleBefore_ = 1.0f;
    bool paused_ = false;
};

}  // namespace game
