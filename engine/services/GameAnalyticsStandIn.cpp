/*
 * Records game-analytics calls, with both progression overloads meeting in one private method that
 * builds the entry. Initialize sets the flag which that method tests, so it has to come first for
 * an event to count.
 */
#include "engine/services/GameAnalyticsStandIn.h"

namespace engine {

GameAnalyticsStandIn::GameAnalyticsStandIn(GameAnalyticsSettings settings, std::filesystem::path callLog)
    : settings_(std::move(settings)), log_("game_analytics", std::move(callLog)) {}

void GameAnalyticsStandIn::Initialize() {
    initialized_ = true;
    // The secret key signs the SDK's uploads; it is never written out.
    log_.Record("initialize", {{"game_key", settings_.gameKey}});
}

void GameAnalyticsStandIn::AddProgressionEvent(ProgressionStatus status, std::string_view progression) {
    Progression(status, progression, nullptr);
}

void GameAnalyticsStandIn::AddProgressionEvent(ProgressionStatus status, std::string_view progression, int score) {
    // The pointer is to the by-value parameter, so it is valid for this call only. A score of 0 is
    // still recorded, while null leaves the key out.
    Progression(status, progression, &score);
}

void GameAnalyticsStandIn::Progression(ProgressionStatus status, std::string_view progression, const int* score) {
    nlohmann::json args = {{"status", ProgressionStatusName(status)}, {"progression", progression}};
    if (score) args["score"] = *score;
    if (!initialized_) args["ignored"] = "not initialised";
    log_.Record("add_progression_event", std::move(args));
}

}  // namespace engine
