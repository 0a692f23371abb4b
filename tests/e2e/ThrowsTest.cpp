#include <algorithm>
#include <cmath>
#include <fstream>
#include <numbers>

#include <gtest/gtest.h>

#include "HeadlessRun.h"
#include "TestFolder.h"
#include "app/Runner.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Paths.h"
#include "engine/core/World.h"
#include "engine/physics/ConfigurableJoint.h"
#include "engine/physics/Rigidbody.h"
#include "game/core/GameManager.h"
#include "game/core/Level.h"
#include "game/core/LevelManager.h"
#include "game/gameplay/Hostage.h"
#include "support/Frame.h"

namespace ropeshot {
namespace {

using game::test::kFrame;
constexpr double kPress = 1.0;
constexpr double kHold = 0.5;
// Every throw that frees a hostage ends the level this long after its release at the latest.
constexpr double kDecidedWithin = 10.0;

// A drag that launches towards `angle` degrees (0 = right, 90 = up) with a drag `length` units long, as
// ropeshot_solve --sweep makes it.
struct Throw {
    double angle = 0;
    double length = 0;
};

double Round3(double v) { return std::round(v * 1000.0) / 1000.0; }

nlohmann::json ScriptOf(Throw t) {
    const double a = t.angle * std::numbers::pi / 180.0;
    const nlohmann::json to = {Round3(-t.length * std::cos(a)), Round3(-t.length * std::sin(a))};
    const nlohmann::json drag = {{"from", {0.0, 0.0}}, {"to", to}, {"hold", kHold}};
    return {{"events", nlohmann::json::array({{{"t", kPress}, {"drag", drag}}})}};
}

// What a throw led to, read off the running game.
struct Played {
    game::GameState state = game::GameState::Main;  // at the end: Complete, Losing, or Game when undecided
    double afterRelease = 0;                         // when the level was decided (or the run stopped)
    bool freed = false;                              // some hostage lost its last rope
    bool stranded = false;                           // lost without a hazard
    bool outside = false;                            // ... and outside the play area then
    float worstLimbGap = 0;                          // the widest a hostage's limb joint opened
    std::vector<nlohmann::json> events;              // the report's
};

const game::Level* LiveLevel() {
    const game::LevelManager* levels = game::LevelManager::Instance();
    return levels ? levels->CurrentLevelContainer() : nullptr;
}

// Single throws played headless and in-process from a fresh install, each up to the end of its level or
// kDecidedWithin seconds after its release.
class ThrowsTest : public testing::Test {
protected:
    Played Play(const std::string& level, Throw t) {
        std::filesystem::remove_all(dir_ / "data");
        RunOptions o = test::HeadlessRun(dir_ / "data", dir_ / "script.json", ScriptOf(t).at("events"));
        o.level = level;
        o.seconds = kPress + kHold + kDecidedWithin + 0.5;
        Played played;
        Runner runner(o);
        EXPECT_TRUE(runner.Init());
        const double release = kPress + kHold;
        while (!runner.Finished()) {
            runner.Frame(kFrame);
            const game::GameState state = game::GameManager::Instance()->CurrentGameState();
            const game::Level* live = LiveLevel();
            if (live) {
                for (const game::Hostage* h : live->gameObject().GetComponentsInChildren<game::Hostage>()) {
                    if (h->Freed()) played.freed = true;
                    for (const auto* j : h->gameObject().GetComponentsInChildren<engine::ConfigurableJoint>()) {
                        const engine::Rigidbody* other = j->ConnectedBody();
                        if (!other || !other->transform().IsChildOf(h->transform())) continue;  // a rope's end
                        played.worstLimbGap =
                            std::max(played.worstLimbGap, glm::length(j->WorldAnchor() - j->WorldConnectedAnchor()));
                    }
                    if (h->Stranded()) {
                        played.stranded = true;
                        const glm::vec4 area = live->WorldPlayArea();
                        const glm::vec3 at = h->transform().Position();
                        played.outside = at.x < area.x || at.x > area.z || at.y < area.y;
                    }
                }
            }
            played.state = state;
            played.afterRelease = runner.Clock() - release;
            if (state == game::GameState::Complete || state == game::GameState::Losing) break;
            if (runner.Clock() > release + kDecidedWithin) break;
        }
        EXPECT_EQ(runner.Shutdown(), 0);
        played.events = runner.Report()["events"].get<std::vector<nlohmann::json>>();
        return played;
    }

    const test::TestFolder folder_{"e2e-throws"};
    const std::filesystem::path& dir_ = folder_.Path();
    engine::LogCapture log_;
};

bool Has(const std::vector<nlohmann::json>& events, const char* kind, const std::string& value) {
    return std::any_of(events.begin(), events.end(), [&](const nlohmann::json& e) {
        return e.contains(kind) && e[kind].is_string() && e[kind].get<std::string>() == value;
    });
}

bool LoggedLevelFailed(const std::vector<nlohmann::json>& events) {
    return std::any_of(events.begin(), events.end(), [](const nlohmann::json& e) {
        return e.contains("log") && e["log"].get<std::string>().find("Analytics - LevelFailed") != std::string::npos;
    });
}

// The test level: level 1's hostage over its landing, spikes to the right of it and bare floor beyond.
// Found with ropeshot_solve --sweep --list on it; each row is one of a few neighbouring throws alike.
enum class Ends { Won, OnTheSpikes, AtRest, OutOfThePicture, Waiting };
struct Row {
    const char* name;
    Throw drag;
    Ends ends;
};

void PrintTo(const Row& row, std::ostream* out) { *out << row.name; }

class StrandedLevelTest : public ThrowsTest, public testing::WithParamInterface<Row> {
protected:
    // The level file lives with the tests, and --level takes only files of the asset folder: a folder that
    // links to the shipped assets, with the test level copied in.
    void SetUp() override {
        previousAssets_ = engine::Paths::AssetDir();
        const auto assets = dir_ / "assets";
        test::AssetsWithTestLevel(assets, previousAssets_,
                                  std::filesystem::path(ROPESHOT_TEST_DATA_DIR) / "e2e/levels/stranded.json");
        engine::Paths::SetAssetDir(assets);
    }
    void TearDown() override { engine::Paths::SetAssetDir(previousAssets_); }

    std::filesystem::path previousAssets_;
};

TEST_P(StrandedLevelTest, EndsAsTheTableSays) {
    const Row& row = GetParam();
    const Played played = Play("test-levels/stranded.json", row.drag);
    if (row.ends == Ends::Waiting) {
        EXPECT_EQ(played.state, game::GameState::Game);
        EXPECT_FALSE(played.freed);
        return;
    }
    ASSERT_TRUE(played.freed);
    EXPECT_LE(played.afterRelease, kDecidedWithin);
    // However hard it was flung, the hostage held together: a hundredth of a unit is a pixel on a phone.
    EXPECT_LT(played.worstLimbGap, 0.01f);
    if (row.ends == Ends::Won) {
        EXPECT_EQ(played.state, game::GameState::Complete);
        EXPECT_FALSE(Has(played.events, "haptic", "failure"));
        return;
    }
    // However it was lost, the loss takes the hazard's path: the state, both failure haptics (the
    // hostage's own and the state machine's) and the failure report.
    EXPECT_EQ(played.state, game::GameState::Losing);
    EXPECT_EQ(std::count_if(played.events.begin(), played.events.end(),
                            [](const nlohmann::json& e) { return e.value("haptic", "") == "failure"; }),
              2);
    EXPECT_TRUE(LoggedLevelFailed(played.events));
    EXPECT_EQ(played.stranded, row.ends != Ends::OnTheSpikes);
    if (played.stranded) {
        EXPECT_EQ(played.outside, row.ends == Ends::OutOfThePicture);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Throws, StrandedLevelTest,
    testing::Values(Row{"DropsIntoTheLanding", {66, 1.5}, Ends::Won},
                    Row{"FlungOntoTheSpikes", {62, 2.5}, Ends::OnTheSpikes},
                    Row{"FlungOntoTheBareFloor", {62, 2.25}, Ends::AtRest},
                    Row{"FlungOutOfThePicture", {60, 3.0}, Ends::OutOfThePicture},
                    Row{"ThrownIntoTheFloor", {270, 1.0}, Ends::Waiting}),
    [](const testing::TestParamInfo<Row>& row) { return std::string(row.param.name); });

// A coarse grid over the strong, flat throws that used to fling level 1's hostage where it was neither saved
// nor lost (ropeshot_solve --sweep runs the fine one over every level).
TEST_F(ThrowsTest, EveryThrowOnTheFirstLevelThatFreesTheHostageEndsIt) {
    int decided = 0;
    for (double angle = 58; angle <= 68; angle += 2) {
        for (const double length : {1.75, 2.25, 2.75}) {
            const Played played = Play("levels/level-01.json", {angle, length});
            if (!played.freed) continue;
            ++decided;
            EXPECT_TRUE(played.state == game::GameState::Complete || played.state == game::GameState::Losing)
                << "angle " << angle << ", length " << length << ": undecided " << played.afterRelease
                << " s after the release";
            EXPECT_LE(played.afterRelease, kDecidedWithin);
        }
    }
    // The grid reaches the rope often enough to mean something.
    EXPECT_GE(decided, 8);
}

}  // namespace
}  // namespace ropeshot
