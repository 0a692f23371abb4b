#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "engine/core/Component.h"
#include "engine/core/Event.h"

namespace game {

// The one entry point for reports: level start, win and failure, rewarded-video and a few ad and tutorial
// events. Each report writes one line to the platform log (always before any SDK is called), then goes to
// the social-platform, game-analytics and, once its dependency check has passed, app-analytics SDKs. All
// state is class-wide and lives for the process; the component only loads the persisted counters when it
// is created, so it must wake before the first LevelStart.
class MyAnalyticsManager final : public engine::Component {
    ENGINE_TYPE(MyAnalyticsManager, engine::Component)

public:
    static constexpr const char* kTotalLevelStartCounterKey = "Analytics_TotalLevelStartCounter";
    static constexpr const char* kLevelIncrementalNumberKey = "Analytics_LevelIncrementalNumber";
    static constexpr const char* kLevelPreviousNumberKey = "Analytics_LevelPreviousNumber";
    static constexpr int32_t kUnsetUniqueLevelsCount = 2147483647;

    // Raised by LevelStart, after its log line and before the SDKs hear of it.
    static inline engine::Event<> OnLevelStart;
    // Raised by LevelWin and LevelFailed, after their log lines.
    static inline engine::Event<> OnLevelFinish;

    // Loads the counters from the store.
    void Awake() override;

    static void SetUniqueLevelsCount(int value);
    static void SetLevelsRandomizer(bool flag);
    static void LevelStart(int levelRealNumber, std::string_view levelDiff);
    static void LevelWin(int score);
    static void LevelFailed(int progress, int score);
    static void Log(std::string_view name, std::string_view param1);
    static void AdsEvent(std::string_view name, std::string_view adType, std::string_view placement,
                         std::string_view result, bool connection);
    static void SkinUnlockEvent(std::string_view skinName, std::string_view unlockType);
    static void LevelUp(int newLevel);
    static void Tutorial(int currentStep);
    static void OnAdsShowInterstitial();
    static void OnAdsShowBanner();
    static void OnAdsShowRewarded(bool finished);
    static void NewHighScore(int value);

    // The class-wide state as the next report would use it.
    static int32_t TotalLevelStartCounter() { return _totalLevelStartCounter; }
    static int32_t LevelIncrementalNumber() { return _levelIncrementalNumber; }
    static int32_t LevelPreviousNumber() { return _levelPreviousNumber; }
    static int32_t LevelLoop() { return _levelLoop; }
    static bool LevelRandom() { return _levelRandom; }
    // Back to the values the process starts with, as a fresh launch has them before the component wakes.
    static void ResetForNewProcess();

private:
    static void LevelEnd(bool success);

    static inline int32_t _totalLevelStartCounter = 0;
    static inline int32_t _totalUniqueLevelsCount = kUnsetUniqueLevelsCount;
    static inline int32_t _levelIncrementalNumber = 0;
    static inline int32_t _levelOriginalNumber = 0;
    static inline std::string _levelDifficulty;
    static inline bool _levelRandomizer = true;
    static inline int32_t _levelPreviousNumber = -1;
    static inline int32_t _levelLoop = 0;
    static inline bool _levelRandom = false;
};

}  // namespace game
