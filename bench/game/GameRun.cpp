/*
 * Plays a game level in-process, frame by frame, and turns stretches of that play into timings and
 * level sizes. A GameRun is prepared by its constructor, brought to a live level by Start, then
 * moved on by Frame or RunUntil. TimeFrames drives this cycle for a benchmark, replacing the run
 * whenever its window is used up. The data folder is named by process and the error counter is
 * shared by the process, so runs must follow one another and not overlap.
 */
#include "GameRun.h"

#include <algorithm>
#include <ctime>

#include <unistd.h>

#include <benchmark/benchmark.h>
#include <fmt/format.h>

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/rope/RopePhysics.h"
#include "game/core/GameManager.h"
#include "game/core/Level.h"
#include "game/core/LevelManager.h"

namespace bench {
namespace {

// The init scene hands over at the end of the first frame and the game scene builds its level in the
// second; this many frames without that is a broken start.
constexpr int kStartFrames = 10;

// Counts the given node itself plus its whole subtree, so a leaf gives 1 and a parent with two
// leaves gives 3.
size_t CountObjects(const engine::Transform& t) {
    size_t n = 1;
    for (const engine::Transform* child : t.Children()) n += CountObjects(*child);
    return n;
}

}  // namespace

// Directory order is unspecified, hence the sort. The stem "level-07" yields 7; stoi throws when
// no number follows the dash, so a file with this prefix must carry one.
std::vector<int> LevelNumbers() {
    std::vector<int> numbers;
    for (const auto& entry : std::filesystem::directory_iterator(std::filesystem::path(ROPESHOT_ASSET_DIR) / "levels")) {
        const std::string stem = entry.path().stem().string();
        if (stem.rfind("level-", 0) == 0) numbers.push_back(std::stoi(stem.substr(6)));
    }
    std::sort(numbers.begin(), numbers.end());
    return numbers;
}

void EveryLevel(benchmark::internal::Benchmark* b, benchmark::TimeUnit unit) {
    b->ArgName("level")->Unit(unit);
    for (int level : LevelNumbers()) b->Arg(level);
}

// LevelNumbers drops the leading zero and this puts it back: 7 becomes level-07 and 12 stays
// level-12. File names have to keep to two-digit padding for the round trip to work.
std::filesystem::path LevelAsset(int level) {
    return std::filesystem::path("levels") / fmt::format("level-{:02}.json", level);
}

std::filesystem::path WinningScript(int level) {
    return std::filesystem::path(ROPESHOT_E2E_LEVELS_DIR) / fmt::format("level-{:02}.script.json", level);
}

double ThreadSeconds() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

namespace {

struct ErrorCounter {
    size_t count = 0;
    std::string first;
    // Declared last because members initialise in order: count and first exist before the listener
    // can be called. The lambda holds this, so the object must stay where it was built.
    int key = engine::Log::AddListener([this](const engine::LogLine& line) {
        if (line.level != engine::LogLevel::Error) return;
        if (count++ == 0) first = line.text;
    });
    ~ErrorCounter() { engine::Log::RemoveListener(key); }
};

// The listener is registered on the first call. The GameRun constructor makes that call, so errors
// logged while the runner initialises are already counted.
ErrorCounter& Errors() {
    static ErrorCounter counter;
    return counter;
}

}  // namespace

GameRun::GameRun(std::optional<int> level, std::optional<std::filesystem::path> script) {
    // Named with the process id: benchmark runs of several checkouts share the machine's temporary folder.
    dir_ = std::filesystem::temp_directory_path() / fmt::format("ropeshot-bench-game-{}", getpid());
    std::filesystem::remove_all(dir_);
    options_.headless = true;
    options_.dataDir = dir_;
    options_.seed = 1;
    if (level) options_.level = LevelAsset(*level);
    options_.script = std::move(script);
    // Also lets the next error replace the stored text, since the listener writes first when count
    // is 0.
    Errors().count = 0;
    // The log keeps its lines in memory for tests; with the lines of the tens of thousands of rebuilds a
    // benchmark process makes piled up, later builds ran up to half slower.
    engine::Log::ClearLines();
}

GameRun::GameRun(const std::filesystem::path& levelAsset) : GameRun() { options_.level = levelAsset; }

GameRun::~GameRun() {
    // Members would otherwise be destroyed after this body, leaving the runner alive while its
    // data folder is deleted.
    runner_.reset();
    std::error_code ec;
    std::filesystem::remove_all(dir_, ec);
}

// Success depends on the state reached within kStartFrames; logged errors lend their text to the
// message. error_ is not cleared here, so a run is started once.
bool GameRun::Start() {
    runner_ = std::make_unique<ropeshot::Runner>(options_);
    if (!runner_->Init()) {
        error_ = "the runner did not start: " + Errors().first;
        return false;
    }
    for (int i = 0; i < kStartFrames && !InMainWithLevel(); ++i) Frame();
    if (!InMainWithLevel()) error_ = "the game scene did not reach Main with a level: " + Errors().first;
    return error_.empty();
}

// The small slack absorbs rounding in the clock: with a target of 0.1, a clock at 0.0999999 counts
// as arrived and no extra frame is run. A non-zero exit code ends the loop early, so the target
// may not be reached.
void GameRun::RunUntil(double seconds) {
    while (runner_->ExitCode() == 0 && runner_->Clock() + 1e-6 < seconds) Frame();
}

// The level is built by LevelManager's Start, so a live level means the game scene has run a frame.
bool GameRun::InMainWithLevel() const {
    const game::GameManager* manager = game::GameManager::Instance();
    // Start asks this before the first frame, so both instances are tested for null before
    // anything relies on them.
    return runner_->World().ActiveSceneIndex() == 1 && manager &&
           manager->CurrentGameState() == game::GameState::Main && game::LevelManager::Instance() && LiveLevel();
}

// Dereferences without a test, so call it after Start has succeeded; LiveLevel is the one that
// copes with a missing manager.
game::LevelManager& GameRun::Levels() const { return *game::LevelManager::Instance(); }

game::Level* GameRun::LiveLevel() const {
    const game::LevelManager* levels = game::LevelManager::Instance();
    return levels ? levels->CurrentLevelContainer() : nullptr;
}

size_t GameRun::ErrorCount() const { return Errors().count; }

const std::string& GameRun::FirstLoggedError() const { return Errors().first; }

void ReportErrors(benchmark::State& state, const GameRun& run, std::string label) {
    state.counters["errors"] = static_cast<double>(run.ErrorCount());
    if (run.ErrorCount() > 0) label += (label.empty() ? "logged: " : "; logged: ") + run.FirstLoggedError();
    if (!label.empty()) state.SetLabel(label);
}

// With a clock gaining 0.02 s a frame, a window from 0.1 to 1.0 gives 45 timed frames before a
// fresh run is made. If the start already lies at or past the end, each iteration makes a run and
// times one frame of it.
FrameTimes TimeFrames(benchmark::State& state, const std::function<std::unique_ptr<GameRun>()>& make, double from,
                      double to, const std::function<void(GameRun&)>& started) {
    FrameTimes times;
    for (auto _ : state) {
        if (!times.run || times.run->Runner().Clock() + 1e-6 >= to) {
            state.PauseTiming();
            // The old run must go before make is called: its destructor deletes the folder that
            // the new run uses under the same name.
            times.run.reset();
            times.run = make();
            ++times.runs;
            const bool ok = times.run->Start();
            if (ok) {
                times.run->RunUntil(from);
                if (started) started(*times.run);
            }
            state.ResumeTiming();
            if (!ok) {
                // SkipWithError does not leave the loop by itself; without the break, Frame would
                // be called on a run that failed to start.
                state.SkipWithError(times.run->Error().c_str());
                break;
            }
        }
        const double t0 = ThreadSeconds();
        times.run->Frame();
        const double spent = ThreadSeconds() - t0;
        times.total += spent;
        times.worst = std::max(times.worst, spent);
    }
    return times;
}

// Bodies are counted over the whole physics world, links and objects just below the live level,
// its root included. Without a live level those two stay 0.
LevelSize MeasureLevel(GameRun& run) {
    LevelSize size;
    engine::World& world = run.Runner().World();
    size.bodies = world.Service<engine::PhysicsWorld>().SimulatedBodyCount();
    if (game::Level* level = run.LiveLevel()) {
        size.objects = CountObjects(level->transform());
        for (const engine::RopePhysics* rope : level->gameObject().GetComponentsInChildren<engine::RopePhysics>()) {
            size.links += static_cast<size_t>(rope->LinkCount());
        }
    }
    return size;
}

}  // namespace bench
