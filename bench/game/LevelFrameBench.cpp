#include <algorithm>
#include <fstream>

#include <unistd.h>

#include <benchmark/benchmark.h>
#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include "GameRun.h"
#include "HeaviestLevel.h"

namespace {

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
    // The level's whole winning script, from the start to 2 s after its last release: aims, flights, cuts,
    // falls, the movers and the bubbles, as a player's win of the level runs.
    Script,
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
    const auto released = [](const nlohmann::json& event) {
        const double hold = event.contains("drag") ? event["drag"].value("hold", 0.0) : 0.0;
        return event.value("t", 0.0) + hold;
    };
    if (phase == Phase::Shot) return Window{first.value("t", 0.0), released(first) + kAfterRelease, file};
    double last = 0;
    for (const auto& event : script["events"]) last = std::max(last, released(event));
    return Window{0.1, last + kAfterRelease, file};
}

// Why the heaviest level could not be told, when it could not.
std::string& HeaviestError() {
    static std::string error;
    return error;
}

// One iteration is one frame of the level: the runner's frame, logic and physics, with the null renderer,
// from a fixed window of the level's play (TimeFrames). worst_ms is the slowest frame's processor time.
void BM_LevelFrame(benchmark::State& state, Phase phase) {
    const int level = static_cast<int>(state.range(0));
    if (level < 0) {
        state.SkipWithError(HeaviestError().c_str());
        return;
    }
    std::filesystem::path file = bench::WinningScript(level);
    std::string label;
    if ((phase == Phase::Shot || phase == Phase::Script) && !std::filesystem::exists(file)) {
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

// -1 when the table cannot tell: the cases then stop with the reason.
void Heaviest(benchmark::internal::Benchmark* b) {
    b->ArgName("level")
        ->Arg(bench::HeaviestLevel(HeaviestError()).value_or(-1))
        ->Unit(benchmark::kMicrosecond);
}

}  // namespace

BENCHMARK_CAPTURE(BM_LevelFrame, swing, Phase::Swing)->Apply(Heaviest);
BENCHMARK_CAPTURE(BM_LevelFrame, shot, Phase::Shot)->Apply(Heaviest);
BENCHMARK_CAPTURE(BM_LevelFrame, lively, Phase::Lively)->Apply(Heaviest);
BENCHMARK_CAPTURE(BM_LevelFrame, script, Phase::Script)->Apply([](benchmark::internal::Benchmark* b) {
    bench::EveryLevel(b, benchmark::kMicrosecond);
});
