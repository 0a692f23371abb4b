#include <benchmark/benchmark.h>

#include "GameRun.h"
#include "engine/core/World.h"
#include "game/core/Level.h"
#include "game/core/LevelManager.h"

namespace {

constexpr int kIdleFrames = 20;

// LevelManager's build of the live level from its template, in the running game scene: the copy with its
// Awake and OnEnable (where every rope has the rope facility build its links), then a zero-length frame, in
// which the copy's Start runs. The live copy is torn down outside the timing. Counters: the processor time
// of the two parts, a zero-length frame without a build (what the second part costs anyway), and the size
// of the level (bodies counts every simulated body of the scene).
void BM_LevelBuild(benchmark::State& state) {
    const int level = static_cast<int>(state.range(0));
    bench::GameRun run(level);
    if (!run.Start()) {
        state.SkipWithError(run.Error().c_str());
        return;
    }
    run.RunUntil(0.2);
    engine::World& world = run.Runner().World();
    const bench::LevelSize size = bench::MeasureLevel(run);

    const double idleStart = bench::ThreadSeconds();
    for (int i = 0; i < kIdleFrames; ++i) world.Tick(0.0f);
    const double idle = (bench::ThreadSeconds() - idleStart) / kIdleFrames;

    // Every build is measured on the same scene: the teardown must take back all that the build made.
    const size_t objects = world.ObjectCount();
    double copy = 0;
    double start = 0;
    for (auto _ : state) {
        state.PauseTiming();
        if (game::Level* live = run.LiveLevel()) world.DestroyImmediate(live->gameObject());
        state.ResumeTiming();
        const double t0 = bench::ThreadSeconds();
        run.Levels().RestartLevel();
        const double t1 = bench::ThreadSeconds();
        world.Tick(0.0f);
        start += bench::ThreadSeconds() - t1;
        copy += t1 - t0;
    }
    if (!run.LiveLevel()) state.SkipWithError("the rebuild left no live level");
    else if (world.ObjectCount() != objects) state.SkipWithError("objects were left over from earlier builds");
    bench::ReportErrors(state, run);

    const auto perBuild = [&state](double seconds) {
        return benchmark::Counter(seconds * 1e3 / static_cast<double>(state.iterations()));
    };
    state.counters["copy_ms"] = perBuild(copy);
    state.counters["start_ms"] = perBuild(start);
    state.counters["idle_frame_ms"] = idle * 1e3;
    state.counters["bodies"] = static_cast<double>(size.bodies);
    state.counters["links"] = static_cast<double>(size.links);
    state.counters["objects"] = static_cast<double>(size.objects);
}

}  // namespace

BENCHMARK(BM_LevelBuild)->Apply([](benchmark::internal::Benchmark* b) {
    bench::EveryLevel(b, benchmark::kMillisecond);
});
