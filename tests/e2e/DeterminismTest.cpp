#include <sys/wait.h>

#include <cstdlib>
#include <fstream>

#include <fmt/format.h>
#include <gtest/gtest.h>

#include "HeadlessRun.h"
#include "LevelFiles.h"
#include "TestFolder.h"
#include "app/Runner.h"
#include "app/ScriptPlayer.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/store/KeyValueStore.h"
#include "game/base/Constants.h"
#include "game/core/GameManager.h"
#include "game/core/Level.h"
#include "game/core/LevelManager.h"
#include "game/ui/Button.h"
#include "support/Frame.h"

namespace ropeshot {
namespace {

using namespace ropeshot::test;

using game::test::kFrame;
// A level is won within this long after its script's last drag.
constexpr double kWinWithin = 8.0;

double LastDrag(int level) { return ReadJson(ScriptFile(level))["events"].back()["t"].get<double>(); }

// A level alone (--level) with its committed script, from a fresh install, in this process.
struct Outcome {
    nlohmann::json hashes;
    double seconds;  // of game time the run took
};

// With `seconds`, the run lasts that long; without, until half a second after the win.
Outcome RunInProcess(const std::filesystem::path& dir, int level, std::optional<double> seconds = std::nullopt) {
    std::filesystem::remove_all(dir);
    RunOptions o = HeadlessRun(dir);
    o.level = LevelTemplate(level);
    o.script = ScriptFile(level);
    o.seconds = seconds.value_or(LastDrag(level) + kWinWithin);
    Runner runner(o);
    EXPECT_TRUE(runner.Init());
    std::optional<double> wonAt;
    while (!runner.Finished() && (seconds || !wonAt || runner.Clock() < *wonAt + 0.5)) {
        runner.Frame(kFrame);
        const game::GameManager* manager = game::GameManager::Instance();
        if (!wonAt && manager && manager->CurrentGameState() == game::GameState::Complete) wonAt = runner.Clock();
    }
    EXPECT_EQ(runner.Shutdown(), 0);
    EXPECT_TRUE(wonAt) << LevelName(level) << " is not won";
    return {runner.Report()["hashes"], runner.Clock()};
}

// The same run by the executable, in a process of its own.
nlohmann::json HashesInAFreshProcess(const std::filesystem::path& dir, int level, double seconds) {
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    const auto report = dir / "report.json";
    const std::string command =
        fmt::format("'{}' --headless --seed 1 --data-dir '{}' --level '{}' --script '{}' --seconds {} --report '{}' "
                    ">'{}' 2>&1",
                    ROPESHOT_EXECUTABLE, (dir / "data").string(), (kAssets / LevelTemplate(level)).string(),
                    ScriptFile(level).string(), seconds, report.string(), (dir / "output").string());
    const int status = std::system(command.c_str());
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << command;
    return ReadJson(report)["hashes"];
}

// Every committed winning script gives the same hashes, second by second and at the end, run in this process
// (and, with --gtest_shuffle, after whatever ran before), run again after another level, and in a process of
// its own.
class EveryLevelRepeatsTest : public testing::TestWithParam<int> {};

TEST_P(EveryLevelRepeatsTest, InOneProcessAndInAFreshOne) {
    const int level = GetParam();
    const auto numbers = LevelNumbers();
    const auto at = static_cast<size_t>(std::find(numbers.begin(), numbers.end(), level) - numbers.begin());
    const int other = numbers[(at + 1) % numbers.size()];
    const TestFolder dir("e2e-determinism");
    const Outcome first = RunInProcess(dir / "first", level);
    ASSERT_FALSE(first.hashes.empty());
    RunInProcess(dir / "other", other);
    EXPECT_EQ(RunInProcess(dir / "again", level, first.seconds).hashes, first.hashes)
        << LevelName(level) << " after " << LevelName(other);
    // The shortest decimal that reads back as the same double: the executable stops in the same frame.
    EXPECT_EQ(HashesInAFreshProcess(dir / "process", level, first.seconds), first.hashes) << LevelName(level);
}

INSTANTIATE_TEST_SUITE_P(Levels, EveryLevelRepeatsTest, testing::ValuesIn(LevelNumbers()),
                         [](const testing::TestParamInfo<int>& param) { return "Level" + std::to_string(param.param); });

// One run driven frame by frame, as a player goes through the level flow: each level's committed drags start
// from the frame its level is built, and after each win the complete screen's next-level button is tapped.
class FlowRun {
public:
    // `level`: play that level alone (--level); otherwise the level flow from an install that has come as
    // far as `first`.
    FlowRun(const std::filesystem::path& dir, int first, std::optional<int> level) {
        if (!level && first > 1) {
            auto store = engine::KeyValueStore::Open(dir / Runner::kStoreFileName);
            store->SetInt(game::Constants::StoreKeyNames::CURRENT_LEVEL_NUMBER, ListIndex(first));
            store->SetInt(game::Constants::StoreKeyNames::PLAYER_LEVEL, first);
            EXPECT_TRUE(store->Save());
        }
        RunOptions o = HeadlessRun(dir);
        if (level) o.level = LevelTemplate(*level);
        runner_ = std::make_unique<Runner>(o);
        EXPECT_TRUE(runner_->Init());
    }
    ~FlowRun() { runner_->Shutdown(); }

    // Plays `level`, which the flow is about to build or has just built: the physics hash of every frame
    // from the one it is built in to the one it is won in (empty when it is never built).
    std::vector<uint64_t> Play(int level) {
        std::vector<uint64_t> hashes;
        const std::string name = ReadJson(kAssets / LevelTemplate(level))["root"]["name"].get<std::string>();
        const game::Level* before = Live();
        while (Live() == before || !Live() || Live()->gameObject().Name() != name) {
            if (!Frame(nullptr) || runner_->Clock() > deadline_) return hashes;
        }
        // The committed scripts count from the start of a run, whose level is built in its second frame (the
        // first builds the init scene): here they count from as many frames before the level's build.
        const double shift = runner_->Clock() - 2 * static_cast<double>(kFrame);
        nlohmann::json script = ReadJson(ScriptFile(level));
        for (auto& e : script["events"]) e["t"] = e["t"].get<double>() + shift;
        std::vector<std::string> errors;
        auto parsed = Script::Parse(script.dump(), LevelName(level), errors);
        EXPECT_TRUE(parsed) << errors.front();
        ScriptPlayer player(std::move(*parsed), runner_->World().Service<engine::Input>(), runner_->Hooks(),
                            runner_->AdAnswers());
        hashes.push_back(PhysicsHash());
        const double end = runner_->Clock() + LastDrag(level) + kWinWithin;
        while (runner_->Clock() < end && Frame(&player)) {
            hashes.push_back(PhysicsHash());
            if (game::GameManager::Instance()->CurrentGameState() == game::GameState::Complete) return hashes;
        }
        ADD_FAILURE() << LevelName(level) << " is not won";
        return hashes;
    }

    // Taps the complete screen's way on to the next level (the next-level button, or "no thanks" to what it
    // offers), a second after it shows.
    void NextLevel() {
        const double giveUp = runner_->Clock() + 15.0;
        const char* shown = nullptr;
        while (!shown && runner_->Clock() < giveUp && Frame(nullptr)) shown = WayOn();
        ASSERT_TRUE(shown) << "the complete screen shows no way on";
        const double at = runner_->Clock() + 1.0;
        while (runner_->Clock() < at && Frame(nullptr)) {
        }
        const auto centre = runner_->Hooks().locateElement(shown);
        ASSERT_TRUE(centre) << shown;
        engine::Input& input = runner_->World().Service<engine::Input>();
        input.QueueDown(*centre);
        input.QueueUp(*centre);
        deadline_ = runner_->Clock() + 5.0;
    }

private:
    static const game::Level* Live() {
        const game::LevelManager* levels = game::LevelManager::Instance();
        return levels ? levels->CurrentLevelContainer() : nullptr;
    }
    bool Frame(ScriptPlayer* player) {
        if (runner_->ExitCode() != 0) return false;
        if (player) player->Advance(runner_->Clock() + static_cast<double>(kFrame));
        runner_->Frame(kFrame);
        return true;
    }
    const char* WayOn() {
        for (const char* name : {"NextLevelButton", "NoThanksButton", "LooseItButton"}) {
            const engine::GameObject* object = runner_->World().Find(name);
            const game::Button* button = object ? object->GetComponent<game::Button>() : nullptr;
            if (button && button->IsShown()) return name;
        }
        return nullptr;
    }
    uint64_t PhysicsHash() { return runner_->World().Service<engine::PhysicsWorld>().StateHash(); }

    std::unique_ptr<Runner> runner_;
    double deadline_ = 5.0;
};

// A stretch of the level list played through the level flow in one run, each level after the one before
// (the level numbers in list order, which may skip numbers).
struct Stretch {
    std::vector<int> levels;
};
void PrintTo(const Stretch& s, std::ostream* os) { *os << "levels " << s.levels.front() << " to " << s.levels.back(); }

std::vector<Stretch> Stretches() {
    const auto numbers = LevelNumbers();
    std::vector<Stretch> stretches;
    for (size_t i = 0; i < numbers.size(); i += 4) {
        stretches.push_back({{numbers.begin() + static_cast<std::ptrdiff_t>(i),
                              numbers.begin() + static_cast<std::ptrdiff_t>(std::min(i + 4, numbers.size()))}});
    }
    return stretches;
}

// Each level plays the same, step by step, whatever levels the run played before it: its physics from the
// frame it is built equals that of the level played alone. (Both copies of a level once shared the fixed
// step of the frame that replaced one by the other, in the same place, and Bullet kept the earlier level's
// caches: level 12 after levels 10 and 11 was lost by its own winning script.)
class LevelFlowTest : public testing::TestWithParam<Stretch> {};

TEST_P(LevelFlowTest, EachLevelPlaysAsItDoesAlone) {
    const Stretch stretch = GetParam();
    const TestFolder dir("e2e-determinism");
    std::vector<std::vector<uint64_t>> inFlow;
    {
        FlowRun flow(dir / "flow", stretch.levels.front(), std::nullopt);
        for (const int level : stretch.levels) {
            inFlow.push_back(flow.Play(level));
            if (level != stretch.levels.back()) flow.NextLevel();
        }
    }
    for (size_t i = 0; i < stretch.levels.size(); ++i) {
        const int level = stretch.levels[i];
        const auto& played = inFlow[i];
        FlowRun alone(dir / LevelName(level), level, level);
        const std::vector<uint64_t> reference = alone.Play(level);
        ASSERT_FALSE(reference.empty());
        const auto parted = std::mismatch(played.begin(), played.end(), reference.begin(), reference.end());
        EXPECT_TRUE(parted.first == played.end() && parted.second == reference.end())
            << LevelName(level) << " in the flow parts from the level alone at frame "
            << (parted.first - played.begin()) << " after its build (" << played.size() << " frames against "
            << reference.size() << ")";
    }
}

INSTANTIATE_TEST_SUITE_P(Levels, LevelFlowTest, testing::ValuesIn(Stretches()),
                         [](const testing::TestParamInfo<Stretch>& param) {
                             return fmt::format("Levels{}To{}", param.param.levels.front(), param.param.levels.back());
                         });

}  // namespace
}  // namespace ropeshot
