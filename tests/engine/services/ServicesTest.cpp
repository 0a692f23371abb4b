/*
 * Drives the services through Services::Of(world) and checks them by what they leave behind:
 * journal events, JSON-lines files and the settings file in the scratch folder. A test that needs
 * special settings writes the file before it asks for the services. Answers meant for the main
 * thread wait in a queue until world.Tick, so tests assert once before the tick and again after
 * it. Two tests go below that level and use SdkCallLog or MainThreadQueue directly.
 */
#include "engine/services/Services.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <fstream>
#include <thread>

#include "ServicesFixture.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/services/AppAnalyticsStandIn.h"
#include "engine/services/SdkCallLog.h"
#include "engine/services/SocialPlatformStandIn.h"

namespace engine {
namespace {

namespace fs = std::filesystem;
using ::testing::ElementsAre;
using ::testing::HasSubstr;
using Json = nlohmann::json;
using test::ReadLines;
using test::ReadText;

class ServicesTest : public test::ServicesFixture {
protected:
    // Keeps arrival order, so a test can check the call sequence of one SDK although all of them
    // share the "analytics" kind.
    std::vector<std::string> Calls(std::string_view sdk) const {
        std::vector<std::string> calls;
        for (const Json& v : Journal("analytics")) {
            if (v["sdk"] == sdk) calls.push_back(v["call"].get<std::string>());
        }
        return calls;
    }
};

TEST_F(ServicesTest, AbsentSettingsFileIsCreatedFromTheDefaultDocument) {
    World world;
    const SdkSettings& settings = Services::Of(world).Settings();
    ASSERT_TRUE(fs::exists(SettingsFile()));
    // Compared as parsed JSON, so spacing and key order in the written file do not matter.
    EXPECT_EQ(Json::parse(ReadText(SettingsFile())), Json::parse(SdkSettings::DefaultDocument()));
    EXPECT_FALSE(settings.social.appId.empty());
    EXPECT_TRUE(settings.social.initSucceeds);
    EXPECT_EQ(settings.appAnalytics.dependencyStatus, DependencyStatus::Available);
    EXPECT_FALSE(settings.gameAnalytics.gameKey.empty());
    EXPECT_FALSE(settings.attribution.devKey.empty());
}

TEST_F(ServicesTest, SettingsFileGivesSomeValuesAndTheDefaultsTheRest) {
    // Covers both depths of filling in: client_token is absent from a section that is present,
    // while the whole game analytics section is absent.
    WriteSettings(R"({"social": {"app_id": "mine"}, "app_analytics": {"dependency_status": "updating"}})");
    const SdkSettings settings = SdkSettings::Load(SettingsFile());
    const SdkSettings defaults = SdkSettings::Defaults();
    EXPECT_EQ(settings.social.appId, "mine");
    EXPECT_EQ(settings.social.clientToken, defaults.social.clientToken);
    EXPECT_EQ(settings.appAnalytics.dependencyStatus, DependencyStatus::Updating);
    EXPECT_EQ(settings.gameAnalytics.gameKey, defaults.gameAnalytics.gameKey);
}

TEST_F(ServicesTest, BrokenSettingsAreReportedByFileAndPlaceAndNeverOverwritten) {
    struct Case {
        const char* name;
        const char* text;
        const char* expectedLine;
    };
    // The syntax case is 11 characters long, so the parser runs out of input at column 12. The
    // other places are JSON pointers into the document; the last case has none because the root
    // itself is wrong.
    const Case cases[] = {
        {"syntax", R"({"social": )", ": line 1, column 12: "},
        {"wrong type", R"({"social": {"app_id": 7}})", ": /social/app_id: expected a string, found number"},
        {"unknown status", R"({"app_analytics": {"dependency_status": "sleepy"}})",
         ": /app_analytics/dependency_status: unknown value \"sleepy\""},
        {"unknown key", R"({"sociall": {}})", ": /sociall: SDK settings has no field \"sociall\""},
        {"not an object", R"([1, 2])", ": expected an object of SDK settings"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        WriteSettings(c.text);
        LogCapture capture;
        std::vector<std::string> errors;
        const SdkSettings settings = SdkSettings::Load(SettingsFile(), &errors);
        ASSERT_EQ(errors.size(), 1u);
        // The expected text starts at the colon after the path, which pins file, place and message
        // together as one run.
        EXPECT_THAT(errors[0], HasSubstr(SettingsFile().string() + c.expectedLine));
        EXPECT_EQ(capture.Count(LogLevel::Error), 1u);
        // Writing defaults over a broken file would lose what its owner typed, so the text has to
        // be unchanged after the load.
        EXPECT_EQ(ReadText(SettingsFile()), c.text);
        // A rejected document still yields usable settings: the caller gets the defaults along
        // with the error.
        EXPECT_EQ(settings.social.appId, SdkSettings::Defaults().social.appId);
        EXPECT_EQ(settings.appAnalytics.dependencyStatus, DependencyStatus::Available);
    }
}

TEST_F(ServicesTest, CallsGoToTheJournalAndAppendAsJsonLines) {
    // The "calls" folder does not exist yet, so the log has to create it.
    const fs::path file = dir_ / "calls" / "sdk.jsonl";
    {
        SdkCallLog log("demo", file);
        log.Record("first", {{"n", 1}});
        log.Record("second");
    }
    // A second log on the same path must add to the two earlier lines; truncating on open would
    // leave one line instead of three.
    SdkCallLog again("demo", file);
    again.Record("third");
    const std::vector<Json> lines = ReadLines(file);
    ASSERT_EQ(lines.size(), 3u);
    // The extra fields sit beside "sdk" and "call" at the top level, not in a nested object.
    EXPECT_EQ(lines[0], (Json{{"sdk", "demo"}, {"call", "first"}, {"n", 1}}));
    EXPECT_EQ(lines[2]["call"], "third");
    EXPECT_EQ(Journal("analytics"), lines);
}

TEST_F(ServicesTest, UnwritableCallLogCostsOneErrorAndTheCallsStillReachTheJournal) {
    // A file where the folder should be: no one, root included, can create the log under it.
    std::ofstream(dir_ / "blocked") << "x";
    SdkCallLog log("demo", dir_ / "blocked" / "sdk.jsonl");
    LogCapture capture;
    log.Record("one");
    log.Record("two");
    EXPECT_FALSE(log.Writable());
    // Two records fail but one error is logged: the failure is told once, not per call.
    EXPECT_EQ(capture.Count(LogLevel::Error), 1u);
    EXPECT_TRUE(capture.Contains((dir_ / "blocked" / "sdk.jsonl").string()));
    EXPECT_EQ(Journal("analytics").size(), 2u);
}

TEST_F(ServicesTest, HapticsRecordEachPatternAndThePlainVibration) {
    World world;
    Haptics& haptics = Services::Of(world).GetHaptics();
    haptics.Play(HapticPattern::Success);
    haptics.Play(HapticPattern::Failure);
    haptics.Play(HapticPattern::LightImpact);
    haptics.Play(HapticPattern::MediumImpact);
    haptics.Vibrate();
    // Haptic events carry a bare string as their value, unlike the objects under "analytics".
    EXPECT_THAT(Journal("haptic"), ElementsAre("success", "failure", "light_impact", "medium_impact", "vibrate"));
}

TEST_F(ServicesTest, DependencyCheckAnswersOnTheMainThreadInTheNextFrame) {
    // Has to be on disk before the services are reached, because the answer comes from the loaded
    // settings.
    WriteSettings(R"({"app_analytics": {"dependency_status": "missing_permission"}})");
    World world;
    AppAnalytics& analytics = Services::Of(world).GetAppAnalytics();
    std::vector<DependencyStatus> answers;
    std::thread::id answeredOn;
    analytics.CheckDependencies([&](DependencyStatus status) {
        answers.push_back(status);
        answeredOn = std::this_thread::get_id();
    });
    // The callback must not run inside CheckDependencies, however quickly the answer is ready.
    EXPECT_TRUE(answers.empty());
    // However late the worker is, the next frame waits for its answer: runs repeat exactly.
    world.Tick(0.02f);
    EXPECT_THAT(answers, ElementsAre(DependencyStatus::MissingPermission));
    // Tick runs the queued answer on the thread that calls it, here the test's own, so callers
    // need no locking in the callback.
    EXPECT_EQ(answeredOn, std::this_thread::get_id());
}

TEST_F(ServicesTest, AppAnalyticsEventsCountOnlyOnceAvailableAndCollecting) {
    World world;
    AppAnalytics& analytics = Services::Of(world).GetAppAnalytics();
    const AnalyticsParameter level{AppAnalytics::kParameterLevelName, int64_t{3}};
    // Pointer and count form a view of one parameter, so level has to outlive the call.
    analytics.LogEvent(AppAnalytics::kEventLevelStart, {&level, 1});
    analytics.CheckDependencies([](DependencyStatus) {});
    // Delivers the available status; from here on a missing dependency is no longer the reason to
    // ignore an event.
    world.Tick(0.02f);
    analytics.LogEvent(AppAnalytics::kEventLevelStart, {&level, 1});
    analytics.SetAnalyticsCollectionEnabled(true);
    analytics.LogEvent(AppAnalytics::kEventLevelStart, {&level, 1});

    std::vector<Json> events;
    for (const Json& v : Journal("analytics")) {
        if (v["call"] == "log_event") events.push_back(v);
    }
    ASSERT_EQ(events.size(), 3u);
    // Ignored events are still recorded, with the reason attached, so the journal shows calls made
    // too early.
    EXPECT_EQ(events[0]["ignored"], "dependencies not available");
    EXPECT_EQ(events[1]["ignored"], "collection disabled");
    EXPECT_FALSE(events[2].contains("ignored"));
    EXPECT_EQ(events[2]["parameters"], (Json{{"level_name", 3}}));
    EXPECT_EQ(ReadLines(dir_ / Services::kCallLogFolder / "app-analytics.jsonl").back(), events[2]);
}

TEST_F(ServicesTest, SocialInitCompletesNextFrameAsTheSettingsSay) {
    for (const bool succeeds : {true, false}) {
        SCOPED_TRACE(succeeds);
        // Doubled braces are fmt's escape for literal ones; with true the text becomes {"social":
        // {"init_succeeds": true}}.
        WriteSettings(fmt::format(R"({{"social": {{"init_succeeds": {}}}}})", succeeds));
        // Both rounds share one fixture, so the first round's events would otherwise shift the
        // indices used below.
        events_.clear();
        World world;
        SocialPlatform& social = Services::Of(world).GetSocial();
        int completions = 0;
        social.Init([&] { ++completions; });
        social.LogAppEvent("early");
        EXPECT_EQ(completions, 0);
        EXPECT_FALSE(social.IsInitialized());
        world.Tick(0.02f);
        // Completion is reported in both rounds; it says that initialisation ended, and
        // IsInitialized says how.
        EXPECT_EQ(completions, 1);
        EXPECT_EQ(social.IsInitialized(), succeeds);
        social.LogAppEvent("late");
        EXPECT_THAT(Calls("social"), ElementsAre("init", "log_app_event", "init_complete", "log_app_event"));
        const std::vector<Json> all = Journal("analytics");
        // Indices 1 and 3 are the early and late log_app_event calls in the order just checked.
        EXPECT_EQ(all[1]["ignored"], "not initialised");
        EXPECT_EQ(all[3].contains("ignored"), !succeeds);
    }
}

TEST_F(ServicesTest, GameAnalyticsProgressionCarriesStatusTextAndOptionalScore) {
    World world;
    GameAnalytics& game = Services::Of(world).GetGameAnalytics();
    game.Initialize();
    game.AddProgressionEvent(ProgressionStatus::Start, "Level 1");
    game.AddProgressionEvent(ProgressionStatus::Fail, "Level1", 0);
    const std::vector<Json> all = Journal("analytics");
    ASSERT_EQ(all.size(), 3u);
    // Comparing the whole object also proves that no "score" key appears when no score was given.
    EXPECT_EQ(all[1], (Json{{"sdk", "game_analytics"}, {"call", "add_progression_event"}, {"status", "start"},
                            {"progression", "Level 1"}}));
    EXPECT_EQ(all[2]["status"], "fail");
    // A score of 0 is recorded, so zero and absent stay distinct.
    EXPECT_EQ(all[2]["score"], 0);
}

TEST_F(ServicesTest, PromisedWorkIsWaitedForAndPostsFromItArriveInOrder) {
    MainThreadQueue queue;
    std::vector<int> ran;
    // Must come before Drain, which would otherwise have no reason to wait and could return after
    // the first post.
    queue.Promise();
    queue.Post([&] { ran.push_back(1); });
    // Declared after queue and ran, so the jthread is joined before either of them is destroyed.
    // The worker touches ran just through the posted lambda, which Drain runs on this thread.
    std::jthread worker([&] {
        // Makes it likely that Drain is already waiting when the second post comes.
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
        queue.Post([&] { ran.push_back(2); }, true);
    });
    EXPECT_EQ(queue.Drain(), 2u);
    EXPECT_THAT(ran, ElementsAre(1, 2));
}

TEST_F(ServicesTest, ReplacedStandInDropsItsPendingMainThreadWork) {
    World world;
    Services& services = Services::Of(world);
    int completions = 0;
    services.GetSocial().Init([&] { ++completions; });
    services.Use(std::make_unique<SocialPlatformStandIn>(services.Settings().social, services.MainThread(),
                                                         dir_ / "other.jsonl"));
    world.Tick(0.02f);
    EXPECT_EQ(completions, 0);
}

}  // namespace
}  // namespace engine
