#include <algorithm>
#include <fstream>

#include <unistd.h>

#include <benchmark/benchmark.h>
#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include "GameRun.h"

namespace {

// The level with the most bodies and rope links, as the counters of BM_LevelBuild show; change it here
// when a heavier level comes.
constexpr int kHeaviestLevel = 12;
// The heaviest of the levels built around a moving part (mover, rebounder, rotator, teleport): 14, 15, 17
// and 18 tie on bodies and links, 18 has the most objects.
constexpr int kHeaviestMovingLevel = 18;

// Seconds of game time after the first drag's release that the shot case measures: the flight, the cuts
// and the fall.
constexpr double kAfterRelease = 2.0;

enum class Phase {
    // The level as it starts, ropes swinging under their load, before any input.
    Swing,
    // The first drag of the level's winning script: aiming, then the projectile's flight and what it cuts.
    Shot,
    // The level from 2 s to 4 s without input: the help-me bubbles over the hostages follow their points
    // and the level's movers and rotators run.
    Lively,
};

struct Window {
    double from = 0;
    double to = 0;
    std::optional<std::filesystem::path> script;
};

// A level without a winning script yet is shot at with this drag, written next to the run's data folder.
const char* const kFallbackScript =
    R"({"events": [{"t": 1.0, "drag": {"from": [0.0, 0.0], "to": [-0.6, -1.3], "hold": 0.5}}]})";

// Empty when the script does not start with a drag.
std::optional<Window> PhaseWindow(Phase phase, const std::filesystem::path& file) {
    if (phase == Phase::Swing) return Window{0.1, 1.0, std::nullopt};
    if (phase == Phase::Lively) return Window{2.0, 4.0, std::nullopt};
    std::ifstream in(file);
    const auto script = nlohmann::json::parse(in, nullptr, false);
    if (script.is_discarded() || !script.contains("events") || script["events"].empty()) return std::nullopt;
    const auto& first = script["events"][0];
    if (!first.contains("drag")) return std::nullopt;
    const double t = first.value("t", 0.0);
    return Window{t, t + first["drag"].value("hold", 0.0) + kAfterRelease, file};
}

// One iteration is one frame of the level: the runner's frame, logic and physics, with the null renderer,
// from a fixed window of the level's play (TimeFrames). worst_ms is the slowest frame's processor time.
void BM_LevelFrame(benchmark::State& state, Phase phase) {
    const int level = static_cast<int>(state.range(0));
    std::filesystem::path file = bench::WinningScript(level);
    std::string label;
    if (phase == Phase::Shot && !std::filesystem::exists(file)) {
        file = std::filesystem::temp_directory_path() / fmt::format("ropeshot-bench-drag-{}.json", getpid());
        std::ofstream(file) << kFallbackScript;
        label = "no winning script: a fixed drag";
    }
    const std::optional<Window> found = PhaseWindow(phase, file);
    if (!found) {
        state.SkipWithError(("the script does not start with a drag: " + file.string()).c_str());
        return;
    }
    const Window& window = *found;
    bench::LevelSize size;
    bool measured = false;
    const bench::FrameTimes times = bench::TimeFrames(
        state, [&] { return std::make_unique<bench::GameRun>(level, window.script); }, window.from, window.to,
        [&](bench::GameRun& run) {
            if (!measured) size = bench::MeasureLevel(run);
            measured = true;
        });
    if (times.run) bench::ReportErrors(state, *times.run, label);
    if (file != bench::WinningScript(level)) {
        std::error_code ec;
        std::filesystem::remove(file, ec);
    }
    state.counters["worst_ms"] = times.worst * 1e3;
    state.counters["runs"] = times.runs;
    state.counters["bodies"] = static_cast<double>(size.bodies);
    state.counters["links"] = static_cast<double>(size.links);
}

void Heaviest(benchmark::internal::Benchmark* b) {
    b->ArgName("level")->Arg(kHeaviestLevel)->Unit(benchmark::kMicrosecond);
}

void HeaviestAndHeaviestMoving(benchmark::internal::Benchmark* b) {
    b->ArgName("level")->Arg(kHeaviestLevel)->Arg(kHeaviestMovingLevel)->Unit(benchmark::kMicrosecond);
}

}  // namespace

BENCHMARK_CAPTURE(BM_LevelFrame, swing, Phase::Swing)->Apply(Heaviest);
BENCHMARK_CAPTURE(BM_LevelFrame, shot, Phase::Shot)->Apply(Heaviest);
BENCHMARK_CAPTURE(BM_LevelFrame, lively, Phase::Lively)->Apply(HeaviestAndHeaviestMoving);
