/*
 * Switches game time and game audio together between paused and running, then tells subscribers.
 */
#include "game/base/GamePause.h"

#include "engine/audio/Audio.h"
#include "engine/core/World.h"

namespace game {

GamePause& GamePause::Of(engine::World& world) { return world.Service<GamePause>(); }

void GamePause::SetPaused(bool paused) {
    // Without this return, a second pause would record a time scale of 0 and resuming would leave
    // time stopped.
    if (paused == paused_) return;
    paused_ = paused;
    engine::Time& time = world_.GetTime();
    if (paused) {
        // Saved before zeroing, so a game running at 0.5 resumes at 0.5 and not at 1.
        timeScaleBefore_ = time.TimeScale();
        time.SetTimeScale(0.0f);
    } else {
        time.SetTimeScale(timeScaleBefore_);
    }
    engine::Audio::Of(world_).SetGamePaused(paused);
    // Raised last, so handlers see the time scale and audio already switched.
    OnPausedChanged.Invoke(paused);
}

}  // namespace game
