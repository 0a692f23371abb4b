#pragma once

#include "engine/core/Component.h"
#include "engine/routine/Routine.h"

namespace game {

// Counts the whole seconds of game time since the last level start, for the win and failure reports. It
// must be enabled before the first LevelStart for the count to run.
class LevelLengthTimer final : public engine::Component {
    ENGINE_TYPE(LevelLengthTimer, engine::Component)

public:
    // Seconds since the last level start, in whole seconds; 0 at process start.
    static inline float Value = 0;

    void OnEnable() override;
    void OnDisable() override;

    void MyAnalyticsManager_OnLevelStart();
    void MyAnalyticsManager_OnLevelFinish();

private:
    engine::Routine CountSeconds();
};

}  // namespace game
