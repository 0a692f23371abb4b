#include <benchmark/benchmark.h>

#include "GameRun.h"
#include "RopeLevel.h"
#include "engine/core/World.h"

namespace {

// The frames measured: the ropes swinging under their hostages, no input.
constexpr double kFrom = 0.1;
constexpr double kTo = 2.0;

// One frame of a generated level of range(0) links (hostages on 20-link ropes, swinging): the runner's whole
// frame and, within it, the fixed steps (components' FixedUpdate and the physics), per link. The frames are
// those from kFrom to kTo seconds of play; a fresh run is started outside the timing when they are used up.
void BM_RopeLevelFrame(benchmark::State& state) {
    const int links = static_cast<int>(state.range(0));
    const bench::RopeLevel level(links / bench::kLinksPerRope);
    bench::LevelSize size;
    double fixedStart = 0;
    double fixed = 0;
    const bench::FrameTimes times = bench::TimeFrames(
        state, [&] { return std::make_unique<bench::GameRun>(level.Asset()); }, kFrom, kTo,
        [&](bench::GameRun& run) {
            engine::World& world = run.Runner().World();
            // Input runs just before the fixed steps; a handler added now runs after the physics' own.
            world.AddPhaseHandler(engine::FramePhase::Input, [&](float) { fixedStart = bench::ThreadSeconds(); });
            world.AddPhaseHandler(engine::FramePhase::FixedStep, [&](float) {
                const double now = bench::ThreadSeconds();
                fixed += now - fixedStart;
                fixedStart = now;
            });
            size = bench::MeasureLevel(run);
        });
    if (times.run) bench::ReportErrors(state, *times.run);
    const double perLinkFrame =
        1e6 / (static_cast<double>(state.iterations()) * static_cast<double>(size.links));
    state.counters["links"] = static_cast<double>(size.links);
    state.counters["bodies"] = static_cast<double>(size.bodies);
    state.counters["frame_us_per_link"] = times.total * perLinkFrame;
    state.counters["fixed_us_per_link"] = fixed * perLinkFrame;
    state.counters["frame_ms"] = times.total * 1e3 / static_cast<double>(state.iterations());
    state.counters["worst_ms"] = times.worst * 1e3;
}

}  // namespace

BENCHMARK(BM_RopeLevelFrame)
    ->ArgName("links")
    ->Arg(80)
    ->Arg(160)
    ->Arg(320)
    ->Arg(640)
    ->Arg(1000)
    ->Arg(1280)
    ->Unit(benchmark::kMicrosecond);
