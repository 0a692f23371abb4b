/*
 * Declares a game-analytics implementation that writes its calls to a log and remembers whether it
 * was initialised. The public overloads differ in having a score, and both go through Progression.
 */
#pragma once

#include <filesystem>

#include "engine/services/GameAnalytics.h"
#include "engine/services/SdkCallLog.h"
#include "engine/services/SdkSettings.h"

namespace engine {

// Progression events sent before Initialize are recorded as ignored, as the real SDK drops them.
class GameAnalyticsStandIn final : public GameAnalytics {
public:
    GameAnalyticsStandIn(GameAnalyticsSettings settings, std::filesystem::path callLog);

    void Initialize() override;
    void AddProgressionEvent(ProgressionStatus status, std::string_view progression) override;
    void AddProgressionEvent(ProgressionStatus status, std::string_view progression, int score) override;

    bool Initialized() const { return initialized_; }
    const SdkCallLog& Calls() const { return log_; }

private:
    // score is null when the event has none; it is read during the call and not kept.
    void Progression(ProgressionStatus status, std::string_view progression, const int* score);

    GameAnalyticsSettings settings_;
    SdkCallLog log_;
    bool initialized_ = false;
};

}  // namespace engine
