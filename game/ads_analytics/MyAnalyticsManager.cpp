/*
 * Turns the game's level, ad and tutorial moments into log lines and SDK events. Awake loads three
 * counters from the preferences; LevelStart advances and stores them, derives the loop number and
 * random flag, then reports. LevelWin and LevelFailed change no counter: they report with whatever
 * the last LevelStart left in the class-wide state, so it has to run first. Three small helpers do
 * the sending and drop an event silently when its SDK cannot be reached.
 */
#include "game/ads_analytics/MyAnalyticsManager.h"

#include <array>

#include <fmt/format.h>

#include "engine/core/Log.h"
#include "engine/core/TypeDefinition.h"
#include "engine/services/Services.h"
#include "engine/store/Prefs.h"
#include "game/ads_analytics/LevelLengthTimer.h"
#include "game/ads_analytics/ReportText.h"
#include "game/app/AppAnalyticsInstaller.h"

namespace game {

ENGINE_DEFINE_TYPE(MyAnalyticsManager)

namespace {

// Counters wrap like the platform's unchecked integers instead of overflowing.
int32_t Incremented(int32_t value) { return static_cast<int32_t>(static_cast<uint32_t>(value) + 1u); }

// With no current Services the event is lost: nothing is queued for later.
void SendAppEvent(std::string_view name) {
    if (engine::Services* services = engine::Services::Current()) services->GetSocial().LogAppEvent(name);
}

// The pack is empty for a level start and holds one score for a win or failure, so a start is sent
// without a score instead of with a zero.
template <typename... Score>
void SendProgression(engine::ProgressionStatus status, const std::string& progression, Score... score) {
    if (engine::Services* services = engine::Services::Current()) {
        services->GetGameAnalytics().AddProgressionEvent(status, progression, score...);
    }
}

// The flag stays false until the dependency check has succeeded, so level events raised before
// that are dropped, not held back.
void SendLevelEvent(const char* event, std::span<const engine::AnalyticsParameter> parameters) {
    if (!AppAnalyticsInstaller::AnalyticsInitialized) return;
    if (engine::Services* services = engine::Services::Current()) {
        services->GetAppAnalytics().LogEvent(event, parameters);
    }
}

}  // namespace

// The default of -1 for the previous level makes the first start on a new install count as a new
// level even when its number is 0: -1 differs from 0, so the incremental number becomes 1.
void MyAnalyticsManager::Awake() {
    _levelIncrementalNumber = engine::Prefs::GetInt(kLevelIncrementalNumberKey, 0);
    _totalLevelStartCounter = engine::Prefs::GetInt(kTotalLevelStartCounterKey, 0);
    _levelPreviousNumber = engine::Prefs::GetInt(kLevelPreviousNumberKey, -1);
}

// Resets memory only; the stored preferences stay, and Awake has to run again to bring the
// counters back. The subscribers of both events are removed too.
void MyAnalyticsManager::ResetForNewProcess() {
    OnLevelStart.Clear();
    OnLevelFinish.Clear();
    _totalLevelStartCounter = 0;
    _totalUniqueLevelsCount = kUnsetUniqueLevelsCount;
    _levelIncrementalNumber = 0;
    _levelOriginalNumber = 0;
    _levelDifficulty.clear();
    _levelRandomizer = true;
    _levelPreviousNumber = -1;
    _levelLoop = 0;
    _levelRandom = false;
}

// Takes effect at the next LevelStart; the loop and random values already derived are not
// recomputed.
void MyAnalyticsManager::SetUniqueLevelsCount(int value) { _totalUniqueLevelsCount = value; }

void MyAnalyticsManager::SetLevelsRandomizer(bool flag) { _levelRandomizer = flag; }

// Every call counts as a start, but the incremental number moves only when the level differs from
// the previous one. Starting levels 4, 4, 5 on a new install gives 3 total starts and incremental
// number 2. Each changed counter is stored at once, so it does not depend on the level being
// finished.
void MyAnalyticsManager::LevelStart(int levelRealNumber, std::string_view levelDiff) {
    _levelOriginalNumber = levelRealNumber;
    _levelDifficulty = levelDiff;
    _totalLevelStartCounter = Incremented(_totalLevelStartCounter);
    engine::Prefs::SetInt(kTotalLevelStartCounterKey, _totalLevelStartCounter);
    if (_levelPreviousNumber != levelRealNumber) {
        _levelPreviousNumber = levelRealNumber;
        engine::Prefs::SetInt(kLevelPreviousNumberKey, _levelPreviousNumber);
        _levelIncrementalNumber = Incremented(_levelIncrementalNumber);
        engine::Prefs::SetInt(kLevelIncrementalNumberKey, _levelIncrementalNumber);
    }
    // In 64 bits: a stored counter of INT32_MIN over a count of -1 must not trap.
    _levelLoop = _totalUniqueLevelsCount == 0
                     ? 0
                     : static_cast<int32_t>(static_cast<int64_t>(_levelIncrementalNumber) / _totalUniqueLevelsCount);
    // This compares total starts, retries included, while the loop uses the incremental number.
    // With 10 unique levels the flag turns true at the 11th start, and incremental number 25 gives
    // loop 2. With the count left unset, no total can exceed it, so the flag stays false.
    _levelRandom = _levelRandomizer && _totalLevelStartCounter > _totalUniqueLevelsCount;

    engine::Log::Info(
        "Analytics - LevelStart: currentLevel: {} levelName: {} totalLevelsPlayed: {} levelLoop: {} levelDiff: {} "
        "levelRandom: {}",
        _levelIncrementalNumber, _levelOriginalNumber, _totalLevelStartCounter, _levelLoop, _levelDifficulty,
        BoolText(_levelRandom));
    // Raised after the state is complete, so handlers already read the new counters, loop and
    // random flag.
    OnLevelStart.Invoke();
    SendAppEvent("game_start");
    SendProgression(engine::ProgressionStatus::Start, fmt::format("Level {}", _levelIncrementalNumber));
    const std::array parameters{
        engine::AnalyticsParameter{engine::AppAnalytics::kParameterLevelName, int64_t{_levelOriginalNumber}}};
    SendLevelEvent(engine::AppAnalytics::kEventLevelStart, parameters);
}

// The log line reads the level timer before OnLevelFinish is raised, so a handler that changes the
// timer cannot alter the reported time.
void MyAnalyticsManager::LevelWin(int score) {
    engine::Log::Info(
        "Analytics - LevelWin: currentLevel: {} levelName: {} totalLevelsPlayed: {} score: {} time: {} progress: 100 "
        "levelDiff: {}",
        _levelIncrementalNumber, _levelOriginalNumber, _totalLevelStartCounter, score, LevelLengthTimer::Value,
        _levelDifficulty);
    OnLevelFinish.Invoke();
    SendAppEvent("game_end");
    SendProgression(engine::ProgressionStatus::Complete, fmt::format("Level{}", _levelIncrementalNumber), score);
    LevelEnd(true);
}

// The progress value goes to the log line only; the SDKs receive the score.
void MyAnalyticsManager::LevelFailed(int progress, int score) {
    engine::Log::Info(
        "Analytics - LevelFailed: currentLevel: {} levelName: {} totalLevelsPlayed: {} levelDiff: {} levelLoop: {} "
        "levelRandom: {} score: {} time: {} progress: {}",
        _levelIncrementalNumber, _levelOriginalNumber, _totalLevelStartCounter, _levelDifficulty, _levelLoop,
        BoolText(_levelRandom), score, LevelLengthTimer::Value, progress);
    OnLevelFinish.Invoke();
    SendAppEvent("game_end");
    SendProgression(engine::ProgressionStatus::Fail, fmt::format("Level{}", _levelIncrementalNumber), score);
    LevelEnd(false);
}

// Sends the level's original number, unlike the progression events, which carry the incremental
// one. Success travels as the integer 1 or 0.
void MyAnalyticsManager::LevelEnd(bool success) {
    const std::array parameters{
        engine::AnalyticsParameter{engine::AppAnalytics::kParameterLevelName, int64_t{_levelOriginalNumber}},
        engine::AnalyticsParameter{engine::AppAnalytics::kParameterSuccess, int64_t{success ? 1 : 0}}};
    SendLevelEvent(engine::AppAnalytics::kEventLevelEnd, parameters);
}

void MyAnalyticsManager::Log(std::string_view name, std::string_view param1) {
    engine::Log::Info("Analytics - Log: {}", name);
    SendProgression(engine::ProgressionStatus::Undefined, fmt::format("param1 {}", param1));
}

// Writes a log line and calls no SDK; the result argument is not part of it.
void MyAnalyticsManager::AdsEvent(std::string_view name, std::string_view adType, std::string_view placement,
                                  std::string_view /*result*/, bool connection) {
    engine::Log::Info("Ads Event: {} {} {} {}", name, adType, placement, BoolText(connection));
}

void MyAnalyticsManager::SkinUnlockEvent(std::string_view skinName, std::string_view unlockType) {
    engine::Log::Info("SkinUnlockEvent: {} {}", skinName, unlockType);
}

void MyAnalyticsManager::LevelUp(int newLevel) {
    engine::Log::Info("Analytics - LevelUp: {}", newLevel);
    SendAppEvent("levelUp");
}

// Step 3 becomes "tutorial: step_name - 3", built once so that both SDKs get the same text.
void MyAnalyticsManager::Tutorial(int currentStep) {
    engine::Log::Info("Analytics - Tutorial: {}", currentStep);
    const std::string step = fmt::format("tutorial: step_name - {}", currentStep);
    SendAppEvent(step);
    SendProgression(engine::ProgressionStatus::Start, step);
}

void MyAnalyticsManager::OnAdsShowInterstitial() { SendAppEvent("ad_shown_interstitial"); }

void MyAnalyticsManager::OnAdsShowBanner() { SendAppEvent("banner_shown"); }

// The outcome is part of the event name, so finished and unfinished videos count as two separate
// events.
void MyAnalyticsManager::OnAdsShowRewarded(bool finished) {
    SendAppEvent(fmt::format("rewarded_shown: {}", BoolText(finished)));
}

void MyAnalyticsManager::NewHighScore(int /*value*/) {}

}  // namespace game
