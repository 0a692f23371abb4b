/*
 * Subscribes to the level start and finish events while enabled and counts seconds in a routine
 * between them, leaving the total in the static Value.
 */
#include "game/ads_analytics/LevelLengthTimer.h"

#include "engine/core/TypeDefinition.h"
#include "game/ads_analytics/MyAnalyticsManager.h"

namespace game {

ENGINE_DEFINE_TYPE(LevelLengthTimer)

void LevelLengthTimer::OnEnable() {
    MyAnalyticsManager::OnLevelStart.Add(this, &LevelLengthTimer::MyAnalyticsManager_OnLevelStart);
    MyAnalyticsManager::OnLevelFinish.Add(this, &LevelLengthTimer::MyAnalyticsManager_OnLevelFinish);
}

void LevelLengthTimer::OnDisable() {
    MyAnalyticsManager::OnLevelStart.Remove(this, &LevelLengthTimer::MyAnalyticsManager_OnLevelStart);
    MyAnalyticsManager::OnLevelFinish.Remove(this, &LevelLengthTimer::MyAnalyticsManager_OnLevelFinish);
}

void LevelLengthTimer::MyAnalyticsManager_OnLevelStart() {
    // Ends a count still running from a level that never finished; two routines would add 2 each
    // second.
    StopAllRoutines();
    Value = 0;
    StartRoutine(CountSeconds());
}

// Value keeps the count reached, for the report that follows.
void LevelLengthTimer::MyAnalyticsManager_OnLevelFinish() { StopAllRoutines(); }

engine::Routine LevelLengthTimer::CountSeconds() {
    for (;;) {
        // Waits before adding, so a level finished after 2.7 seconds leaves 2.
        co_await engine::Wait{1.0f};
        Value += 1;
    }
}

}  // namespace game
