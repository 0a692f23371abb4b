/*
 * Plays scripted ad answers through a headless run and checks what callers hear, what the run's
 * report records and what the log says. The fixture writes the ad timings to a settings file, then
 * Start builds the runner and sets the manager's delays. RunUntil steps the game clock frame by
 * frame and fires the test's requests at their times. The checks afterwards read the report back
 * by kind of entry. Start has to come before the other helpers, since they all use the runner it
 * makes.
 */
#include <fstream>
#include <functional>
#include <map>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "HeadlessRun.h"
#include "TestFolder.h"
#include "app/Runner.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/services/SdkSettings.h"
#include "game/ads_analytics/MyAdsManager.h"
#include "support/Frame.h"

namespace ropeshot {
namespace {

using ::testing::Contains;
using ::testing::ElementsAre;
using Json = nlohmann::json;

using game::test::kFrame;

// The shipped scenes headless, the ads manager driven through its hooks as the screens will drive it, and
// the ad stand-in answered by the script's "ad" events. Short ads and delays keep the runs brief.
class AdsRunTest : public testing::Test {
protected:
    void SetUp() override {
        game::MyAdsManager::ResetForNewProcess();
        // The temporary stream closes at the end of this statement, so the settings are complete
        // on disk before Start initialises a runner.
        std::ofstream(dir_ / engine::SdkSettings::kFileName)
            << R"({"ads": {"interstitial_seconds": 1, "rewarded_seconds": 1.5, "rewarded_reload_seconds": 2}})";
    }
    void TearDown() override {
        // The runner goes first, so the world using the manager is gone before the manager's
        // static state is reset.
        runner_.reset();
        game::MyAdsManager::ResetForNewProcess();
    }

    // A run whose script gives these answers at these times; the manager paces by these delays.
    void Start(const std::vector<std::pair<double, std::string>>& answers, float firstDelay, float loopDelay) {
        Json events = Json::array();
        // The pair (1, "watch") becomes {"t": 1, "ad": "watch"}.
        for (const auto& [t, answer] : answers) events.push_back({{"t", t}, {"ad", answer}});
        RunOptions o = test::HeadlessRun(dir_, dir_ / "script.json", events);
        o.seconds = 40;
        runner_ = std::make_unique<Runner>(o);
        ASSERT_TRUE(runner_->Init());
        game::MyAdsManager* manager = game::MyAdsManager::instance.Get();
        ASSERT_NE(manager, nullptr) << "the init scene holds the ads manager";
        // The manager is reachable only after Init, and no frame has been run by RunUntil yet, so
        // the whole run is paced by these values.
        manager->interstitialFirstTimer = firstDelay;
        manager->interstitialLoopTimer = loopDelay;
    }
    // Frames until `seconds`, running each step at its time.
    void RunUntil(double seconds, std::map<double, std::function<void()>> steps = {}) {
        // The small tolerance keeps rounding in the summed frame times from adding a frame or
        // delaying a step by one. A step runs after the frame that reaches its time, so its
        // effects show from the next frame on. Steps due in the same frame run in time order, and
        // those later than the last frame are dropped.
        while (runner_->Clock() + 1e-6 < seconds) {
            runner_->Frame(kFrame);
            while (!steps.empty() && steps.begin()->first <= runner_->Clock() + 1e-6) {
                steps.begin()->second();
                steps.erase(steps.begin());
            }
        }
    }
    std::vector<Json> AdEvents() const {
        std::vector<Json> ads;
        // The local keeps the report alive while the loop refers into it.
        const Json report = runner_->Report();
        for (const Json& e : report["events"]) {
            if (e.contains("ad")) ads.push_back(e["ad"]);
        }
        return ads;
    }
    std::vector<Json> Outcomes() const {
        std::vector<Json> outcomes;
        for (const Json& e : AdEvents()) {
            // Ad entries also include requests and script answers, which carry no outcome.
            if (e.contains("outcome")) outcomes.push_back(e);
        }
        return outcomes;
    }
    std::vector<std::string> LogLines(std::string_view prefix) const {
        std::vector<std::string> lines;
        const Json report = runner_->Report();
        for (const Json& e : report["events"]) {
            if (e.contains("log") && e["log"].get<std::string>().starts_with(prefix)) lines.push_back(e["log"]);
        }
        return lines;
    }

    engine::LogCapture log_;
    const test::TestFolder folder_{"e2e-ads"};
    // Refers into folder_, so it must stay declared after it.
    const std::filesystem::path& dir_ = folder_.Path();
    std::unique_ptr<Runner> runner_;
};

TEST_F(AdsRunTest, ScriptAnswersPlayOutThroughTheBridgeAndReachTheCallers) {
    // All three answers arrive at 1 s, before any ad is asked for, and are used up in order, one
    // per ad shown.
    Start({{1, "watch"}, {1, "skip"}, {1, "fail"}}, 2, 1);
    std::vector<std::string> heard;
    auto rewarded = [&](const char* name) {
        // The name is captured by value because this function runs long after rewarded has
        // returned.
        return [&heard, name] {
            game::MyAdsManager::RewardedShow(
                [&heard, name](bool earned) { heard.push_back(std::string(name) + (earned ? " earned" : " nothing")); },
                "default");
        };
    };
    // The first video runs from 4.0 to about 5.5 s, so the loop delay ends near 6.5 and the reload
    // near 7.5, ahead of the requests at 8.0 and 9.0.
    RunUntil(16, {
                     // The video the network has ready 3 s after start, watched to its end.
                     {4.0, rewarded("first")},
                     // An interstitial once the loop delay after that video is over: skipped.
                     {8.0, [&] { game::MyAdsManager::InterstitialShow([&] { heard.push_back("interstitial"); }, "default"); }},
                     // The next video, 2 s after the first closed: it fails to play.
                     {9.0, rewarded("second")},
                 });
    EXPECT_THAT(heard, ElementsAre("first earned", "interstitial", "second nothing"));
    const std::vector<Json> outcomes = Outcomes();
    ASSERT_EQ(outcomes.size(), 3u);
    EXPECT_EQ(outcomes[0], (Json{{"format", "rewarded"}, {"outcome", "watched"}, {"placement", "default"},
                                 {"rewarded", true}}));
    EXPECT_EQ(outcomes[1]["outcome"], "skipped");
    EXPECT_EQ(outcomes[1]["format"], "interstitial");
    EXPECT_EQ(outcomes[2]["outcome"], "failed");
    EXPECT_EQ(outcomes[2]["rewarded"], false);
    std::vector<std::string> answers;
    for (const Json& e : AdEvents()) {
        if (e.contains("answer")) answers.push_back(e["answer"]);
    }
    EXPECT_THAT(answers, ElementsAre("watch", "skip", "fail"));
    EXPECT_THAT(AdEvents(), Contains(Json{{"format", "banner"}, {"request", "display"}}));

    std::vector<std::string> reports;
    // Cuts each line at its last space, leaving event, format and placement to compare. The failed
    // second video gets a started line but no watch line.
    for (const std::string& line : LogLines("Ads Event: ")) reports.push_back(line.substr(0, line.rfind(' ')));
    EXPECT_THAT(reports, ElementsAre("Ads Event: video_ads_available rewarded default",
                                     "Ads Event: video_ads_started rewarded default",
                                     "Ads Event: video_ads_watch rewarded default",
                                     "Ads Event: video_ads_available rewarded default",
                                     "Ads Event: video_ads_started rewarded default"));
    // Skipped and failed ads close through the same callbacks as a watched one.
    EXPECT_THAT(LogLines("[MyAds] On"), ElementsAre("[MyAds] OnAdsRewardedClosed", "[MyAds] OnAdsInterstitialClosed",
                                                    "[MyAds] OnAdsRewardedClosed"));
    EXPECT_EQ(log_.Count(engine::LogLevel::Error), 0u);
}

TEST_F(AdsRunTest, PacingCountsGameTimeAndAnAnswerlessHeadlessRequestFailsWithoutStallingTheGame) {
    // With no scripted answers, the 6 s first delay falls between the two requests at 5.8 and 6.2
    // s.
    Start({}, 6, 40);
    int answered = 0;
    auto ask = [&] { game::MyAdsManager::InterstitialShow([&] { ++answered; }, "default"); };
    RunUntil(7, {{5.8, ask}, {6.2, ask}});
    EXPECT_EQ(answered, 2) << "the first at once, before the delay; the second when its failed ad closed";
    const std::vector<Json> outcomes = Outcomes();
    // The early request called back without showing an ad, so only the second leaves an outcome.
    ASSERT_EQ(outcomes.size(), 1u);
    EXPECT_EQ(outcomes[0]["outcome"], "failed");
    EXPECT_FALSE(game::MyAdsManager::IsShowingAds());
    EXPECT_THAT(LogLines("[MyAds] ShowInterstitial"),
                ElementsAre("[MyAds] ShowInterstitial isShowingAds - False interstitialTimerOver - False",
                            "[MyAds] ShowInterstitial isShowingAds - False interstitialTimerOver - True"));
}

}  // namespace
}  // namespace ropeshot
