#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>

#include <fmt/format.h>
#include <gtest/gtest.h>

#include "HeadlessRun.h"
#include "LevelFiles.h"
#include "app/Runner.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/services/AdMediationStandIn.h"
#include "engine/services/Services.h"
#include "engine/store/KeyValueStore.h"
#include "game/base/Constants.h"
#include "game/core/Level.h"
#include "game/core/LevelManager.h"
#include "support/Frame.h"

namespace ropeshot {
namespace {

using namespace ropeshot::test;
using Json = nlohmann::json;

using game::test::kFrame;

std::string Quote(const std::filesystem::path& path) { return "'" + path.string() + "'"; }

// --record, and the replay of what it wrote: headless in this process, and from a window through the
// executable.
class ReplayTest : public testing::Test {
protected:
    void SetUp() override {
        // The process in the name: other checkouts on the machine run the same tests at the same time.
        dir_ = std::filesystem::path(testing::TempDir()) /
               fmt::format("e2e-replay-{}-{}", getpid(), testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::remove_all(dir_);
        std::filesystem::create_directories(dir_);
    }
    void TearDown() override { std::filesystem::remove_all(dir_); }

    // A run headless in this process; `setUp` changes its options, `during` runs after every frame.
    Json Run(const std::string& data, const std::function<void(RunOptions&)>& setUp,
             const std::function<void(Runner&)>& during = nullptr) {
        RunOptions o = test::HeadlessRun(dir_ / data, std::nullopt);
        setUp(o);
        Runner runner(o);
        if (!runner.Init()) {
            runner.Shutdown();
            return nullptr;
        }
        while (!runner.Finished()) {
            runner.Frame(1.0f / static_cast<float>(o.fps));
            if (during) during(runner);
        }
        const int code = runner.Shutdown();
        const Json report = runner.Report();
        std::string errors;
        for (const Json& e : report["events"]) {
            if (e.contains("log") && e["log"].get<std::string>().starts_with("error: ")) errors += e["log"].get<std::string>() + "\n";
        }
        EXPECT_EQ(code, 0) << errors;
        return report;
    }

    // The level's committed script played alone, recorded.
    Json RecordLevel(int level, const std::filesystem::path& recording) {
        return Run("recorded", [&](RunOptions& o) {
            o.seed = 5;
            o.level = LevelTemplate(level);
            o.script = ScriptFile(level);
            o.seconds = 9;
            o.record = recording;
        });
    }

    Json Replay(const std::string& data, const std::filesystem::path& recording, int fps = 50) {
        return Run(data, [&](RunOptions& o) {
            o.script = recording;
            o.fps = fps;
        });
    }

    static bool Logged(const Json& report, std::string_view text) {
        for (const Json& e : report["events"]) {
            if (e.contains("log") && e["log"].get<std::string>().find(text) != std::string::npos) return true;
        }
        return false;
    }

    std::filesystem::path dir_;
    engine::LogCapture log_;
};

TEST_F(ReplayTest, ARecordingReplaysToTheSameGameHashForHash) {
    // Two drags, three hostages, a bomb and the lid it breaks.
    const int level = LevelNumber("everything_at_once");
    const auto recording = dir_ / "everything.record.json";
    const Json recorded = RecordLevel(level, recording);
    ASSERT_FALSE(recorded.is_null());
    const Json file = ReadJson(recording);
    EXPECT_EQ(file["seed"], 5);
    EXPECT_EQ(file["fps"], 50);
    EXPECT_EQ(file["level"], LevelTemplate(level));
    EXPECT_EQ(file["screen"], Json::array({1080.0, 1920.0}));
    EXPECT_EQ(file["store"], Json::object());
    EXPECT_EQ(file["player"], false);
    EXPECT_EQ(file["hashes"], recorded["hashes"]);
    // The two drags as the pointer went: a press, a move a frame, a release.
    EXPECT_GT(file["events"].size(), 2u * 25);

    // Nothing on the command line but the recording and a folder of its own.
    const Json replayed = Replay("replayed", recording);
    ASSERT_FALSE(replayed.is_null());
    EXPECT_EQ(replayed["hashes"], recorded["hashes"]);
    EXPECT_EQ(States(replayed), States(recorded));
    EXPECT_EQ(States(replayed).back(), "Complete");
    EXPECT_EQ(replayed["frames"], recorded["frames"]);
    EXPECT_EQ(replayed["replay"]["matches"], true) << replayed["replay"];
    EXPECT_EQ(replayed["replay"]["hashes_compared"], recorded["hashes"].size());
    EXPECT_TRUE(replayed["replay"]["parted_at"].is_null());
}

TEST_F(ReplayTest, AReplayAtAnotherFrameRateSaysSoInItsReport) {
    const auto recording = dir_ / "level-01.record.json";
    ASSERT_FALSE(RecordLevel(1, recording).is_null());
    const Json replayed = Replay("at-60", recording, 60);
    ASSERT_FALSE(replayed.is_null());
    EXPECT_EQ(replayed["replay"]["recorded_fps"], 50);
    EXPECT_EQ(replayed["replay"]["fps"], 60);
    EXPECT_EQ(replayed["replay"]["matches"], false);
    EXPECT_EQ(replayed["replay"]["hashes_compared"], 0);
    EXPECT_TRUE(Logged(replayed, "recorded at 50 frames per second, played at 60: the replay will part from the "
                                 "recording"));
}

TEST_F(ReplayTest, AReplayThatPartsFromItsRecordingNamesTheFirstHashThatDiffers) {
    const auto recording = dir_ / "level-01.record.json";
    ASSERT_FALSE(RecordLevel(1, recording).is_null());
    // The same input in another world: another seed draws other themes, so the state parts at once.
    const Json replayed = Run("other-seed", [&](RunOptions& o) {
        o.script = recording;
        o.seed = 6;
    });
    ASSERT_FALSE(replayed.is_null());
    EXPECT_TRUE(Logged(replayed, "recorded with seed 5, played with seed 6"));
    const Json& parted = replayed["replay"]["parted_at"];
    ASSERT_FALSE(parted.is_null());
    EXPECT_EQ(parted["frame"], 50);
    EXPECT_EQ(parted["recorded"], ReadJson(recording)["hashes"][0]["hash"]);
    EXPECT_EQ(replayed["replay"]["matches"], false);
    EXPECT_TRUE(Logged(replayed, "the replay parts from the recording by"));
}

TEST_F(ReplayTest, ARecordingStartsFromTheProgressItWasMadeOn) {
    // An install that has come as far as level 3 plays it through the level flow.
    {
        auto store = engine::KeyValueStore::Open(dir_ / "recorded" / Runner::kStoreFileName);
        store->SetInt(game::Constants::StoreKeyNames::CURRENT_LEVEL_NUMBER, ListIndex(3));
        store->SetInt(game::Constants::StoreKeyNames::PLAYER_LEVEL, 3);
        ASSERT_TRUE(store->Save());
    }
    const auto recording = dir_ / "flow.record.json";
    const Json recorded = Run("recorded", [&](RunOptions& o) {
        o.seed = 2;
        o.script = ScriptFile(3);
        o.seconds = 8;
        o.record = recording;
    });
    ASSERT_FALSE(recorded.is_null());
    EXPECT_EQ(States(recorded).back(), "Complete");
    EXPECT_EQ(ReadJson(recording)["store"],
              (Json{{game::Constants::StoreKeyNames::CURRENT_LEVEL_NUMBER, ListIndex(3)},
                    {game::Constants::StoreKeyNames::PLAYER_LEVEL, 3}}));

    std::string live;
    const Json replayed = Run("replayed", [&](RunOptions& o) { o.script = recording; }, [&](Runner&) {
        if (const game::Level* level = game::LevelManager::Instance()->CurrentLevelContainer()) {
            live = level->gameObject().Name();
        }
    });
    ASSERT_FALSE(replayed.is_null());
    EXPECT_EQ(live, "Level03");
    EXPECT_EQ(replayed["hashes"], recorded["hashes"]);
    EXPECT_EQ(replayed["store"], recorded["store"]);

    // Over other progress it does not start, and leaves that progress alone.
    {
        auto store = engine::KeyValueStore::Open(dir_ / "other" / Runner::kStoreFileName);
        store->SetInt(game::Constants::StoreKeyNames::PLAYER_LEVEL, 40);
        ASSERT_TRUE(store->Save());
    }
    EXPECT_TRUE(Replay("other", recording).is_null());
    EXPECT_TRUE(log_.Contains(recording.string() + ": /store: the recording starts from other progress than " +
                              (dir_ / "other" / Runner::kStoreFileName).string() +
                              " holds; replay it with --data-dir on a folder of its own"));
    auto store = engine::KeyValueStore::Open(dir_ / "other" / Runner::kStoreFileName);
    EXPECT_EQ(store->All(), (std::map<std::string, int32_t>{{game::Constants::StoreKeyNames::PLAYER_LEVEL, 40}}));
}

// A recording made in a window holds the player's presses on the ad panel; its replay leaves the ads to those
// presses as the window left them to the player, instead of the answer a headless run gives by itself.
TEST_F(ReplayTest, AdsAnsweredByAPlayerAreAnsweredByTheRecordedPresses) {
    auto outcome = [&](bool player) {
        const auto script = dir_ / fmt::format("player-{}.json", player);
        // Without a player the ad is over before the press would come; the press is left out.
        const Json press = Json::array({{{"t", 3.0}, {"tap", "AdCloseButton"}}});
        std::ofstream(script) << Json{{"fps", 50}, {"player", player}, {"seconds", 4},
                                      {"events", player ? press : Json::array()}}
                                     .dump();
        bool asked = false;
        const Json report = Run(fmt::format("player-{}", player), [&](RunOptions& o) { o.script = script; },
                                [&](Runner& runner) {
                                    if (asked || runner.Clock() < 2.0) return;
                                    asked = true;
                                    engine::Services::Of(runner.World()).GetAds().ShowInterstitial("test");
                                });
        std::vector<Json> ads;
        for (const Json& e : report["events"]) {
            if (e.contains("ad") && (e["ad"].contains("answer") || e["ad"].contains("outcome"))) ads.push_back(e["ad"]);
        }
        return ads;
    };
    const auto byPlayer = outcome(true);
    ASSERT_EQ(byPlayer.size(), 2u) << Json(byPlayer);
    EXPECT_EQ(byPlayer[0]["answer"], "player");
    EXPECT_EQ(byPlayer[1]["outcome"], "skipped");
    const auto alone = outcome(false);
    ASSERT_GE(alone.size(), 1u) << Json(alone);
    EXPECT_NE(alone[0]["answer"], "player");
}

// What a player does in a window, recorded there, replays headless to the same game.
TEST_F(ReplayTest, AWindowedRecordingReplaysHeadless) {
    if (std::string(ROPESHOT_XVFB_RUN).empty()) GTEST_SKIP() << "xvfb-run is not installed";
    const auto recording = dir_ / "window.record.json";
    // Leak checking is off for the game in a window, as for the screenshot tests (Mesa, libdbus).
    const std::string window = fmt::format(
        "ASAN_OPTIONS=detect_leaks=0 {} -a -n 180 -s '-screen 0 1080x1920x24' '{}' --seed 3 --data-dir {} --script {} --seconds 4 --record {} "
        "--report {} >{} 2>&1",
        ROPESHOT_XVFB_RUN, ROPESHOT_EXECUTABLE, Quote(dir_ / "window"), Quote(ScriptFile(1)), Quote(recording),
        Quote(dir_ / "window.json"), Quote(dir_ / "window.txt"));
    int status = std::system(window.c_str());
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << window;
    const Json file = ReadJson(recording);
    EXPECT_EQ(file["player"], true);
    EXPECT_EQ(file["fps"], 50);

    const std::string headless = fmt::format("'{}' --headless --data-dir {} --script {} --report {} >{} 2>&1",
                                             ROPESHOT_EXECUTABLE, Quote(dir_ / "headless"), Quote(recording),
                                             Quote(dir_ / "headless.json"), Quote(dir_ / "headless.txt"));
    status = std::system(headless.c_str());
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << headless;
    const Json inWindow = ReadJson(dir_ / "window.json");
    const Json replayed = ReadJson(dir_ / "headless.json");
    EXPECT_EQ(replayed["hashes"], inWindow["hashes"]);
    EXPECT_EQ(States(replayed), States(inWindow));
    EXPECT_EQ(States(replayed).back(), "Complete");
    EXPECT_EQ(replayed["replay"]["matches"], true);
}

}  // namespace
}  // namespace ropeshot
