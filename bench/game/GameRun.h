#pragma once

#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <benchmark/benchmark.h>

#include "app/Runner.h"

namespace game {
class Level;
class LevelManager;
}  // namespace game

// What the game benchmarks share: an in-process headless run of the shipped scenes (null renderer, 50
// frames a second, seed 1) from a fresh data folder, as the automation runner plays it.
namespace bench {

constexpr float kFrame = 1.0f / 50;

// The level files in assets/levels by number, read when the benchmarks are registered.
std::vector<int> LevelNumbers();
// A case per level file, `level:N`, in `unit`.
void EveryLevel(benchmark::internal::Benchmark* b, benchmark::TimeUnit unit);
// "levels/level-07.json", as --level names it inside the asset folder.
std::filesystem::path LevelAsset(int level);
// The level's committed winning script.
std::filesystem::path WinningScript(int level);

// Processor time of this thread: on a shared machine wall time also counts the time others hold the
// processor.
double ThreadSeconds();

class GameRun {
public:
    // `level` plays that file alone (--level); `script` feeds its drags through the runner.
    // Empties the data folder; nothing runs before Start.
    explicit GameRun(std::optional<int> level = std::nullopt,
                     std::optional<std::filesystem::path> script = {});
    // Plays `levelAsset`, a level file inside the asset folder.
    explicit GameRun(const std::filesystem::path& levelAsset);
    ~GameRun();
    GameRun(const GameRun&) = delete;
    GameRun& operator=(const GameRun&) = delete;

    // Makes the runner, Init, then frames until the game scene has run a frame in Main with its level live.
    // False (with the reason in Error()) when the run fails or logs an error on the way.
    bool Start();
    void Frame() { runner_->Frame(kFrame); }
    // Frames until the run's clock reaches `seconds`.
    void RunUntil(double seconds);
    // True once a frame that began in the game scene has ended in Main with a level live.
    bool InMainWithLevel() const;

    // Valid from Start on.
    ropeshot::Runner& Runner() { return *runner_; }
    game::LevelManager& Levels() const;
    game::Level* LiveLevel() const;
    // Errors logged since the run was made.
    size_t ErrorCount() const;
    const std::string& FirstLoggedError() const;
    const std::string& Error() const { return error_; }

private:
    std::filesystem::path dir_;
    ropeshot::RunOptions options_;
    std::unique_ptr<ropeshot::Runner> runner_;
    std::string error_;
};

// Bodies the physics world simulates, links of every rope and objects of the live level.
struct LevelSize {
    size_t bodies = 0;
    size_t links = 0;
    size_t objects = 0;
};
LevelSize MeasureLevel(GameRun& run);

// What TimeFrames measured: processor time of the timed frames in all and of the slowest, the runs it started
// and the last of them (for its errors), null when none was made.
struct FrameTimes {
    double total = 0;
    double worst = 0;
    int runs = 0;
    std::unique_ptr<GameRun> run;
};

// One iteration of `state` is one frame of a run, the frames from `from` to `to` seconds of its clock. When
// they are used up a fresh run is made by `make` and started outside the timing, and `started` is called on
// it there (handlers, counters), so the measured frames are the same whatever their number. A run that fails
// to start ends the benchmark with its error.
FrameTimes TimeFrames(benchmark::State& state, const std::function<std::unique_ptr<GameRun>()>& make, double from,
                      double to, const std::function<void(GameRun&)>& started = {});

// An error logged during a run means the figures may not be those of a working game: the count goes into
// the counters and the first error into the label, after `label`.
void ReportErrors(benchmark::State& state, const GameRun& run, std::string label = {});

}  // namespace bench
