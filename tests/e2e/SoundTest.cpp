#include <unistd.h>

#include <fstream>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "HeadlessRun.h"
#include "LevelFiles.h"
#include "app/Runner.h"
#include "engine/core/Log.h"
#include "engine/store/KeyValueStore.h"
#include "support/Frame.h"

namespace ropeshot {
namespace {

using Json = nlohmann::json;

using game::test::kFrame;
constexpr double kSlack = 1.0 / 50 + 1e-6;
const std::filesystem::path kScripts = std::filesystem::path(ROPESHOT_E2E_DIR);

Json ReadJson(const std::filesystem::path& file) {
    std::ifstream in(file);
    EXPECT_TRUE(in) << file;
    return in ? Json::parse(in) : Json::object();
}

// The game times of the journal entries of one kind and value.
std::vector<double> Times(const Json& report, const char* kind, const Json& value) {
    std::vector<double> times;
    for (const Json& e : report["events"]) {
        if (e.contains(kind) && e[kind] == value) times.push_back(e["t"].get<double>());
    }
    return times;
}

// A moment of play, as the journal records it, and the sound it makes `delay` seconds later.
struct Rule {
    const char* kind;
    Json value;
    const char* sound;
    double delay;
};

const Rule kRules[] = {
    {"haptic", "light_impact", "rope_cut", 0},  // a rope link struck and cut
    {"state", "Losing", "hostage_lost", 0},     // the hostage that touched a hazard
    {"state", "Complete", "level_won", 2.0},    // as the complete screen comes up
    {"state", "Losing", "level_lost", 1.0},     // as the losing screen comes up
};

// Whole levels headless: every sound the journal lists is the answer to a moment of play, and every such
// moment has its sound.
class SoundJournalTest : public testing::Test {
protected:
    Json Play(const std::string& level, const std::filesystem::path& script, double seconds, int32_t keys = 0) {
        const auto dir = std::filesystem::path(testing::TempDir()) /
                         ("e2e-sound-" + std::string(testing::UnitTest::GetInstance()->current_test_info()->name()) + "-" +
                          std::to_string(getpid()));
        std::filesystem::remove_all(dir);
        if (keys > 0) {
            std::filesystem::create_directories(dir);
            auto store = engine::KeyValueStore::Open(dir / Runner::kStoreFileName);
            store->SetInt("Keys", keys);
            EXPECT_TRUE(store->Save());
        }
        RunOptions o = test::HeadlessRun(dir);
        o.level = level;
        o.script = script;
        o.seconds = seconds;
        Runner runner(o);
        EXPECT_TRUE(runner.Init());
        while (!runner.Finished()) runner.Frame(kFrame);
        EXPECT_EQ(runner.Shutdown(), 0);
        return runner.Report();
    }

    static void ExpectAnswered(const Json& report) {
        for (const Rule& rule : kRules) {
            const std::vector<double> moments = Times(report, rule.kind, rule.value);
            const std::vector<double> heard = Times(report, "sound", rule.sound);
            ASSERT_EQ(heard.size(), moments.size()) << rule.sound << " after " << rule.value;
            for (size_t i = 0; i < moments.size(); ++i) {
                EXPECT_NEAR(heard[i], moments[i] + rule.delay, kSlack) << rule.sound << " #" << i;
            }
        }
        // The loop starts with the start screen and fades out as the level ends, won or lost.
        EXPECT_THAT(Times(report, "music", "music_play"), ::testing::ElementsAre(::testing::Lt(0.1)));
        std::vector<double> ends = Times(report, "state", "Complete");
        for (double t : Times(report, "state", "Losing")) ends.push_back(t);
        EXPECT_EQ(Times(report, "music", nullptr), ends);
    }

    // Each drag of the script lets go a frame after its hold: that frame throws.
    static void ExpectThrows(const Json& report, const std::filesystem::path& script) {
        std::vector<double> releases;
        const Json drags = ReadJson(script);
        for (const Json& e : drags["events"]) {
            releases.push_back(e["t"].get<double>() + e["drag"]["hold"].get<double>() + 1.0 / 50);
        }
        const std::vector<double> throws = Times(report, "sound", "throw_arrow");
        ASSERT_EQ(throws.size(), releases.size());
        for (size_t i = 0; i < releases.size(); ++i) EXPECT_NEAR(throws[i], releases[i], kSlack);
    }
};

TEST_F(SoundJournalTest, AWonLevelSoundsEveryThrowCutSaveBlastAndTheWin) {
    // Two hostages, a bomb on a rope over a wooden lid; its winning script.
    const int level = test::LevelNumber("bomb_on_lid");
    const auto script = test::ScriptFile(level);
    const Json report = Play(test::LevelTemplate(level), script, 10);
    ASSERT_EQ(Times(report, "state", "Complete").size(), 1u);
    ExpectAnswered(report);
    ExpectThrows(report, script);
    EXPECT_EQ(Times(report, "sound", "hostage_saved").size(), 2u) << "one per hostage landed";
    const auto blasts = Times(report, "sound", "bomb_blast");
    ASSERT_EQ(blasts.size(), 1u);
    EXPECT_EQ(Times(report, "sound", "wood_break"), blasts) << "the shelf breaks with the blast";
    EXPECT_TRUE(Times(report, "sound", "hostage_lost").empty());
}

TEST_F(SoundJournalTest, ALostLevelSoundsTheLossAndTheLosingScreen) {
    const auto script = kScripts / "pendulum.lose.json";
    const Json report = Play(test::LevelTemplate(test::LevelNumber("pendulum")), script, 7.5);
    ASSERT_EQ(Times(report, "state", "Losing").size(), 1u);
    ExpectAnswered(report);
    ExpectThrows(report, script);
    EXPECT_TRUE(Times(report, "sound", "hostage_saved").empty());
    EXPECT_TRUE(Times(report, "sound", "level_won").empty());
}

TEST_F(SoundJournalTest, TheChestRoomSoundsEachChestOpenedAndEachCoinPaid) {
    // Three keys held: winning level 1 leads to the chest room, where two chests are opened.
    const auto script = std::filesystem::path(testing::TempDir()) / ("e2e-sound-chests-" + std::to_string(getpid()));
    std::ofstream(script) << R"({"events": [
        {"t": 1.0, "drag": {"from": [0.0, 0.0], "to": [-0.789, -1.618], "hold": 0.5}},
        {"t": 10.5, "tap": "NoThanksButton"}, {"t": 11.5, "tap": "ChestRoomButton"},
        {"t": 12.5, "tap": "Chest1"}, {"t": 13.5, "tap": "Chest2"}]})";
    const Json report = Play("levels/level-01.json", script, 15, 3);
    const std::vector<double> opened = Times(report, "sound", "chest_open");
    ASSERT_EQ(opened.size(), 2u);
    EXPECT_NEAR(opened[0], 12.52, kSlack);
    EXPECT_NEAR(opened[1], 13.52, kSlack);
    // A chest of coins pays three, 0.2 s apart, from its opening; the one with the prize pays none.
    const std::vector<double> coins = Times(report, "sound", "coin");
    ASSERT_TRUE(coins.size() == 3 || coins.size() == 6) << coins.size();
    for (size_t i = 0; i < coins.size(); ++i) {
        const double from = coins.size() == 6 ? opened[i / 3] : (coins[0] < opened[1] ? opened[0] : opened[1]);
        EXPECT_NEAR(coins[i], from + 0.2 * static_cast<double>(i % 3), kSlack) << i;
    }
}

}  // namespace
}  // namespace ropeshot
