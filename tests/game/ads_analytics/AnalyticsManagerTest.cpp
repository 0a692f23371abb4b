/*
 * Checks what the analytics manager writes to the log, keeps in the store and passes on to the
 * SDKs, together with the start-up of the social, app analytics and attribution SDKs. A report
 * made through the static calls is followed along two paths: its log line, read back from the
 * capture, and its SDK calls, read back from the scratch run's journal. Counters live in the store
 * and survive a relaunch, while class-wide fields have to be reset by hand to imitate a new
 * process. SDK answers arrive with a world tick, so a test ticks once before it looks for them.
 */
#include "game/ads_analytics/MyAnalyticsManager.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <fstream>
#include <optional>

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/services/Services.h"
#include "engine/store/Prefs.h"
#include "game/ads_analytics/LevelLengthTimer.h"
#include "game/ads_analytics/MyAttribution.h"
#include "game/ads_analytics/MySocialAnalytics.h"
#include "game/app/AppAnalyticsInstaller.h"
#include "game/app/Container.h"
#include "game/app/SocialSdkInstaller.h"
#include "support/Frame.h"
#include "support/ScratchRun.h"

namespace game::test {
namespace {

using ::testing::ElementsAre;
using Json = nlohmann::json;
using Manager = MyAnalyticsManager;

// One launch of the game as far as analytics goes: a world with the manager and the level timer on one
// object, over the store of the ScratchRun. A new Launch is a new process: the class-wide state starts
// over and the counters come back from the store.
class AnalyticsTest : public ::testing::Test {
protected:
    AnalyticsTest() { Launch(); }
    ~AnalyticsTest() override { world_.reset(); }

    // Leaves the store session alone, so a test can also call it by itself to start over with
    // changed settings. It ticks no frame, which lets a test add objects or make early calls
    // before anything starts.
    void Launch() {
        // The old world must be gone before the class-wide state is reset, so that its components
        // cannot act on the fresh state.
        world_.reset();
        Manager::ResetForNewProcess();
        // These fields belong to other classes, and the tests rely on their starting values, so
        // each gets its own reset beside the manager's. A new class-wide field needs a line here
        // as well, or its value leaks into the next test.
        LevelLengthTimer::Value = 0;
        AppAnalyticsInstaller::AnalyticsInitialized = false;
        MySocialAnalytics::savedMessage.clear();
        world_ = std::make_unique<engine::World>();
        world_->MakeCurrent();
        engine::GameObject& go = world_->CreateGameObject("Analytics");
        go.AddComponent<Manager>();
        go.AddComponent<LevelLengthTimer>();
    }
    void Relaunch() {
        // The world is taken down before the store session ends; the reset inside Launch then
        // finds nothing left to do.
        world_.reset();
        run_.Quit();
        run_.Launch();
        Launch();
    }

    void Seconds(float seconds) {
        // Rounds to the nearest frame count. The tests compare the level timer with exact values
        // such as 7.0f, so a frame lost to truncation would fail them.
        const int frames = static_cast<int>(seconds / kFrame + 0.5f);
        for (int i = 0; i < frames; ++i) world_->Tick(kFrame);
    }

    // The report lines written since the capture began, in order.
    std::vector<std::string> Reports() const {
        // Selects by how the line begins, so messages from the installers and from
        // MySocialAnalytics, which open with other words, stay out of the result.
        std::vector<std::string> lines;
        for (const engine::LogLine& line : capture_.Lines()) {
            if (line.text.starts_with("Analytics") || line.text.starts_with("Ads Event") ||
                line.text.starts_with("SkinUnlockEvent")) {
                lines.push_back(line.text);
            }
        }
        return lines;
    }
    // Empty when nothing was reported, which lets a table case expect the absence of a line by
    // comparing with nullopt.
    std::optional<std::string> LastReport() const {
        auto lines = Reports();
        if (lines.empty()) return std::nullopt;
        return lines.back();
    }

    // The analytics events of one SDK call, e.g. ("game_analytics", "add_progression_event").
    std::vector<Json> Sent(std::string_view sdk, std::string_view call) const {
        std::vector<Json> sent;
        // Works on a copy of each entry. The two fields used for the selection are then dropped,
        // so a test compares just the arguments and any "ignored" mark.
        for (Json v : run_.Journal("analytics")) {
            if (v["sdk"] != sdk || v["call"] != call) continue;
            v.erase("sdk");
            v.erase("call");
            sent.push_back(v);
        }
        return sent;
    }

    // Runs the app-analytics installer and lets its dependency check answer.
    void StartAppAnalytics() {
        AppAnalyticsInstaller installer;
        Container container;
        installer.Install(container);
        // The dependency check answers during this frame, while the installer and the container
        // are still alive.
        world_->Tick(kFrame);
    }

    ScratchRun run_;
    engine::LogCapture capture_;
    // Declared last and so destroyed first, with the store and the log capture still there. The
    // capture is also in place before the first launch and hears its lines.
    std::unique_ptr<engine::World> world_;
};

// Three counters are followed here: the total rises with each start, the incremental number rises
// when the level differs from the previous one, and the previous number remembers that level.
// Starts of 1, 1 and 2 therefore give a total of 3 and an incremental number of 2, which the lines
// show as currentLevel.
TEST_F(AnalyticsTest, CountersCarryOverBetweenLaunchesOnTheSameStore) {
    Manager::LevelStart(1, "easy");
    Manager::LevelStart(1, "easy");
    Manager::LevelStart(2, "easy");
    EXPECT_THAT(Reports(),
                ElementsAre("Analytics - LevelStart: currentLevel: 1 levelName: 1 totalLevelsPlayed: 1 levelLoop: 0 "
                            "levelDiff: easy levelRandom: False",
                            "Analytics - LevelStart: currentLevel: 1 levelName: 1 totalLevelsPlayed: 2 levelLoop: 0 "
                            "levelDiff: easy levelRandom: False",
                            "Analytics - LevelStart: currentLevel: 2 levelName: 2 totalLevelsPlayed: 3 levelLoop: 0 "
                            "levelDiff: easy levelRandom: False"));

    Relaunch();
    EXPECT_EQ(run_.Store().GetInt(Manager::kTotalLevelStartCounterKey), 3);
    EXPECT_EQ(run_.Store().GetInt(Manager::kLevelIncrementalNumberKey), 2);
    EXPECT_EQ(run_.Store().GetInt(Manager::kLevelPreviousNumberKey), 2);
    // The stored previous level is also 2, so the total goes from 3 to 4 while currentLevel stays
    // at 2.
    Manager::LevelStart(2, "easy");
    EXPECT_EQ(LastReport(), "Analytics - LevelStart: currentLevel: 2 levelName: 2 totalLevelsPlayed: 4 levelLoop: 0 "
                            "levelDiff: easy levelRandom: False")
        << "the level before the restart was 2: no change counted";
    // A real change: the total becomes 5 and the incremental number 3.
    Manager::LevelStart(3, "easy");
    EXPECT_EQ(LastReport(), "Analytics - LevelStart: currentLevel: 3 levelName: 3 totalLevelsPlayed: 5 levelLoop: 0 "
                            "levelDiff: easy levelRandom: False");

    Relaunch();
    EXPECT_EQ(run_.Store().GetInt(Manager::kTotalLevelStartCounterKey), 5);
    EXPECT_EQ(run_.Store().GetInt(Manager::kLevelIncrementalNumberKey), 3);
    EXPECT_EQ(run_.Store().GetInt(Manager::kLevelPreviousNumberKey), 3);
}

TEST_F(AnalyticsTest, WinAndFailureLinesCarryTheLevelTime) {
    Manager::SetUniqueLevelsCount(10);
    // The first start on an empty store, so currentLevel is 1 although the level is named 5.
    Manager::LevelStart(5, "easy");
    Seconds(7);
    Manager::LevelWin(0);
    EXPECT_EQ(LastReport(), "Analytics - LevelWin: currentLevel: 1 levelName: 5 totalLevelsPlayed: 1 score: 0 time: 7 "
                            "progress: 100 levelDiff: easy");
    // Two more seconds pass after the win; the timer must still read 7.
    Seconds(2);
    EXPECT_EQ(LevelLengthTimer::Value, 7.0f) << "the finish stops the count";

    // The same level again: the total goes to 2, currentLevel stays at 1 and the time counts from
    // zero.
    Manager::LevelStart(5, "easy");
    Seconds(3);
    // The first argument is the progress and the second the score; a win takes just the score and
    // reports progress 100.
    Manager::LevelFailed(40, 0);
    EXPECT_EQ(LastReport(), "Analytics - LevelFailed: currentLevel: 1 levelName: 5 totalLevelsPlayed: 2 levelDiff: easy "
                            "levelLoop: 0 levelRandom: False score: 0 time: 3 progress: 40");
}

// The first 4 s are dropped by the second start. The next 4 s run at half speed and count as 4 *
// 0.5 = 2.
TEST_F(AnalyticsTest, ANewStartWithoutAFinishRestartsTheTimerAtScaledTime) {
    Manager::LevelStart(1, "easy");
    Seconds(4);
    Manager::LevelStart(1, "easy");
    world_->GetTime().SetTimeScale(0.5f);
    Seconds(4);
    Manager::LevelFailed(0, 0);
    EXPECT_EQ(LevelLengthTimer::Value, 2.0f);
}

TEST_F(AnalyticsTest, LoopAndRandomFlagFollowTheCountsAndTheRandomizer) {
    struct Case {
        const char* name;
        // Written to the store before the launch, as if earlier sessions had counted this many
        // level changes.
        int storedIncremental;
        // Without a value the count is never set, which differs from a count of 0: the first case
        // reports no random level, the last one does.
        std::optional<int> uniqueCount;
        bool randomizer;
        std::vector<int> starts;
        const char* expectedTail;  // from " levelLoop:" to the end of the last start line
    };
    // The loop is the incremental number divided by the unique count, rounded down: 24 stored plus
    // one change is 25, and 25 / 10 gives 2. The random flag needs the randomizer on and more
    // total starts than unique levels: 3 starts over 2 levels set it, 1 start over 10 does not.
    // With 0 unique levels the loop stays 0 and a single start sets the flag.
    const Case cases[] = {
        {"unique count never set", 0, std::nullopt, true, {1, 2, 3}, "levelLoop: 0 levelDiff: easy levelRandom: False"},
        {"25 changes over 10 levels", 24, 10, true, {7}, "levelLoop: 2 levelDiff: easy levelRandom: False"},
        {"more starts than levels, same level", 0, 2, true, {1, 1, 1},
         "levelLoop: 0 levelDiff: easy levelRandom: True"},
        {"the randomizer off", 0, 2, false, {1, 1, 1}, "levelLoop: 0 levelDiff: easy levelRandom: False"},
        {"no unique levels", 0, 0, true, {4}, "levelLoop: 0 levelDiff: easy levelRandom: True"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The session is closed before its file is removed, and the next one starts on an empty
        // store, so the total of the previous case does not count towards the random flag.
        run_.Quit();
        std::filesystem::remove(run_.Dir() / "progress.db");
        run_.Launch();
        engine::Prefs::SetInt(Manager::kLevelIncrementalNumberKey, c.storedIncremental);
        // The manager takes its counters from the store at launch, so the value just written needs
        // a new launch to count.
        Relaunch();
        // Has to follow the relaunch, which resets the class-wide state these two calls set.
        if (c.uniqueCount) Manager::SetUniqueLevelsCount(*c.uniqueCount);
        Manager::SetLevelsRandomizer(c.randomizer);
        for (int level : c.starts) Manager::LevelStart(level, "easy");
        // Ends the test when there is no line, since the next check dereferences the result.
        ASSERT_TRUE(LastReport());
        EXPECT_TRUE(LastReport()->ends_with(c.expectedTail)) << *LastReport();
    }
}

TEST_F(AnalyticsTest, ReportsReachSocialAndGameAnalyticsWhileAppAnalyticsIsOff) {
    Manager::LevelStart(1, "easy");
    Manager::LevelWin(0);
    Manager::LevelStart(2, "easy");
    Manager::LevelFailed(0, 0);
    // The calls are made and journalled before the SDK is initialised; the "ignored" field records
    // that they had no effect.
    EXPECT_THAT(Sent("social", "log_app_event"),
                ElementsAre(Json{{"name", "game_start"}, {"ignored", "not initialised"}},
                            Json{{"name", "game_end"}, {"ignored", "not initialised"}},
                            Json{{"name", "game_start"}, {"ignored", "not initialised"}},
                            Json{{"name", "game_end"}, {"ignored", "not initialised"}}));
    // The spelling is part of what is checked: a start names the level with a space, as in "Level
    // 1", a finish without one, as in "Level1". A score goes along with a finish but not with a
    // start.
    EXPECT_THAT(Sent("game_analytics", "add_progression_event"),
                ElementsAre(Json{{"status", "start"}, {"progression", "Level 1"}, {"ignored", "not initialised"}},
                            Json{{"status", "complete"}, {"progression", "Level1"}, {"score", 0},
                                 {"ignored", "not initialised"}},
                            Json{{"status", "start"}, {"progression", "Level 2"}, {"ignored", "not initialised"}},
                            Json{{"status", "fail"}, {"progression", "Level2"}, {"score", 0},
                                 {"ignored", "not initialised"}}));
    // The manager holds these calls back itself while AnalyticsInitialized is false, so not even
    // an ignored call is journalled.
    EXPECT_TRUE(Sent("app_analytics", "log_event").empty());
}

TEST_F(AnalyticsTest, AppAnalyticsLevelEventsFollowOnceItsCheckHasPassed) {
    StartAppAnalytics();
    ASSERT_TRUE(AppAnalyticsInstaller::AnalyticsInitialized);
    Manager::LevelStart(5, "easy");
    Manager::LevelWin(0);
    Manager::LevelStart(6, "easy");
    Manager::LevelFailed(0, 0);
    // LevelWin and LevelFailed are not given a level, so the number in level_end is the one
    // remembered from the last LevelStart.
    EXPECT_THAT(Sent("app_analytics", "log_event"),
                ElementsAre(Json{{"name", "level_start"}, {"parameters", {{"level_name", 5}}}},
                            Json{{"name", "level_end"}, {"parameters", {{"level_name", 5}, {"success", 1}}}},
                            Json{{"name", "level_start"}, {"parameters", {{"level_name", 6}}}},
                            Json{{"name", "level_end"}, {"parameters", {{"level_name", 6}, {"success", 0}}}}));
}

TEST_F(AnalyticsTest, AFailedDependencyCheckLeavesAppAnalyticsOffAndSaysWhy) {
    run_.WriteSettings({{"app_analytics", {{"dependency_status", "update_required"}}}});
    // The fixture has already launched with the default settings; a second launch builds a world
    // after the new ones are written.
    Launch();
    StartAppAnalytics();
    EXPECT_FALSE(AppAnalyticsInstaller::AnalyticsInitialized);
    EXPECT_TRUE(capture_.Contains("AppAnalyticsInstaller: could not resolve the app analytics SDK's dependencies: "
                                  "update_required"));
    EXPECT_EQ(capture_.Count(engine::LogLevel::Error), 1u);
    Manager::LevelStart(1, "easy");
    EXPECT_TRUE(Sent("app_analytics", "log_event").empty());
    // The failed check switches off one SDK; the others still receive the report.
    EXPECT_EQ(Sent("game_analytics", "add_progression_event").size(), 1u);
}

TEST_F(AnalyticsTest, OtherReportsWriteTheirLinesAndEvents) {
    struct Case {
        const char* name;
        std::function<void()> report;
        // Nullopt stands for a report that writes no line of its own.
        std::optional<std::string> line;
        // Names sent through the social SDK, in order.
        std::vector<std::string> appEvents;
        std::vector<Json> progressions;
    };
    const Case cases[] = {
        {"log", [] { Manager::Log("RV_Key", ""); }, "Analytics - Log: RV_Key", {},
         {Json{{"status", "undefined"}, {"progression", "param1 "}}}},
        {"ads event", [] { Manager::AdsEvent("ad_request", "rewarded", "default", "success", true); },
         "Ads Event: ad_request rewarded default True", {}, {}},
        {"skin unlock", [] { Manager::SkinUnlockEvent("Ninja", "rewarded"); }, "SkinUnlockEvent: Ninja rewarded", {},
         {}},
        {"level up", [] { Manager::LevelUp(12); }, "Analytics - LevelUp: 12", {"levelUp"}, {}},
        {"tutorial", [] { Manager::Tutorial(2); }, "Analytics - Tutorial: 2", {"tutorial: step_name - 2"},
         {Json{{"status", "start"}, {"progression", "tutorial: step_name - 2"}}}},
        {"interstitial shown", [] { Manager::OnAdsShowInterstitial(); }, std::nullopt, {"ad_shown_interstitial"}, {}},
        {"banner shown", [] { Manager::OnAdsShowBanner(); }, std::nullopt, {"banner_shown"}, {}},
        {"rewarded shown", [] { Manager::OnAdsShowRewarded(false); }, std::nullopt, {"rewarded_shown: False"}, {}},
        {"new high score", [] { Manager::NewHighScore(99); }, std::nullopt, {}, {}},
    };
    // With this SDK initialised its journal entries carry no "ignored" field, so the table can
    // list plain arguments. The social SDK stays uninitialised, which does no harm because just
    // the event names are compared below.
    engine::Services::Of(*world_).GetGameAnalytics().Initialize();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Journal and log are both emptied, so a case that expects no line or no event cannot pick
        // up one from the case before.
        run_.ClearJournal();
        engine::Log::ClearLines();
        c.report();
        EXPECT_EQ(LastReport(), c.line);
        std::vector<std::string> appEvents;
        for (const Json& e : Sent("social", "log_app_event")) appEvents.push_back(e["name"]);
        EXPECT_EQ(appEvents, c.appEvents);
        EXPECT_EQ(Sent("game_analytics", "add_progression_event"), c.progressions);
    }
}

TEST_F(AnalyticsTest, UnwritableCallLogsDoNotStopTheReports) {
    // Puts a plain file where the log folder should go, so the folder cannot be created. The
    // temporary stream closes at the end of the statement, before the launch that follows.
    std::ofstream(run_.Dir() / engine::Services::kCallLogFolder) << "in the way";
    Launch();
    Manager::LevelStart(1, "easy");
    Manager::LevelWin(0);
    EXPECT_EQ(Reports().size(), 2u);
    EXPECT_EQ(Sent("social", "log_app_event").size(), 2u) << "the journal still hears every call";
    // The two reports make four calls, two to each of two SDKs, yet each SDK complains just once.
    EXPECT_EQ(capture_.Count(engine::LogLevel::Error), 2u) << "one line per SDK whose log cannot be written";
}

TEST_F(AnalyticsTest, SocialStartUpHoldsTheLastEarlyEventUntilInitialised) {
    MySocialAnalytics::Log("first");
    MySocialAnalytics::Log("second");
    // There is room for one early event: the second replaces the first, which is lost.
    EXPECT_EQ(MySocialAnalytics::savedMessage, "second");
    world_->CreateGameObject("Social").AddComponent<MySocialAnalytics>();
    // Adding the component sends nothing yet; initialisation begins with the next frame.
    EXPECT_TRUE(Sent("social", "log_app_event").empty());
    world_->Tick(kFrame);
    // The held event goes out last, after initialisation has completed and the app has been
    // activated.
    EXPECT_THAT(run_.SdkCalls(), ElementsAre("social.init", "social.init_complete", "social.activate_app",
                                             "social.log_app_event"));
    EXPECT_THAT(Sent("social", "log_app_event"), ElementsAre(Json{{"name", "second"}}));
    EXPECT_TRUE(capture_.Contains("MySocialAnalytics: the social platform SDK is initialised"));
    MySocialAnalytics::Log("third");
    EXPECT_EQ(Sent("social", "log_app_event").back(), (Json{{"name", "third"}}));
}

TEST_F(AnalyticsTest, FailedSocialInitialisationIsLoggedAndNothingIsSent) {
    run_.WriteSettings({{"social", {{"init_succeeds", false}}}});
    Launch();
    // Logged after the launch, because Launch clears the saved message.
    MySocialAnalytics::Log("held");
    world_->CreateGameObject("Social").AddComponent<MySocialAnalytics>();
    Container container;
    // The component and the installer both ask for the same initialisation, and each one logs the
    // failure under its own name.
    SocialSdkInstaller().Install(container);
    world_->Tick(kFrame);
    EXPECT_TRUE(capture_.Contains("MySocialAnalytics: initialising the social platform SDK failed"));
    EXPECT_TRUE(capture_.Contains("SocialSdkInstaller: the social platform SDK failed to initialise"));
    EXPECT_TRUE(Sent("social", "log_app_event").empty());
    EXPECT_TRUE(Sent("social", "activate_app").empty());
}

TEST_F(AnalyticsTest, SocialInstallerActivatesAtOnceWhenAlreadyInitialised) {
    Container container;
    // The installer is a temporary that is gone before the tick, so the completion must not depend
    // on the installer object.
    SocialSdkInstaller().Install(container);
    world_->Tick(kFrame);
    EXPECT_TRUE(capture_.Contains("SocialSdkInstaller: the social platform SDK is initialised and the app activated"));
    run_.ClearJournal();
    // No tick follows: with the SDK already up, activation happens inside Install, and no second
    // initialisation is requested.
    SocialSdkInstaller().Install(container);
    EXPECT_THAT(run_.SdkCalls(), ElementsAre("social.activate_app"));
}

TEST_F(AnalyticsTest, AttributionStartsWithTheSceneKeyOrTheSettingsKey) {
    for (const std::string sceneKey : {"", "scene-key"}) {
        SCOPED_TRACE(sceneKey);
        run_.ClearJournal();
        auto& attribution = world_->CreateGameObject("AttributionReceiver").AddComponent<MyAttribution>();
        // The fields are set between adding the component and its first frame, as scene data would
        // be, because the SDK is started in that frame.
        attribution.devKey_Android = sceneKey;
        attribution.isDebug = true;
        world_->Tick(kFrame);
        // A key set in the scene wins; an empty one gives way to the key from the settings.
        const std::string expected =
            sceneKey.empty() ? engine::Services::Of(*world_).Settings().attribution.devKey : sceneKey;
        // The exact list also shows that the receiver of the first round, still in the world, does
        // not start the SDK again in the second.
        EXPECT_THAT(run_.SdkCalls(),
                    ElementsAre("attribution.set_developer_key", "attribution.init", "attribution.set_debug"));
        // The callback object is given by the name of the game object that holds the component.
        EXPECT_EQ(Sent("attribution", "init").at(0),
                  (Json{{"dev_key", expected}, {"callback_object", "AttributionReceiver"}}));
        EXPECT_EQ(Sent("attribution", "set_debug").at(0), (Json{{"debug", true}}));
    }
}

}  // namespace
}  // namespace game::test
