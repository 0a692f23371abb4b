#include <benchmark/benchmark.h>

#include "GameRun.h"

namespace {

// A fresh install from nothing to the first frame of Main: Runner construction, Init (folders, log, store,
// types, the init scene), the init scene's frame that loads the game scene and its assets, and the game
// scene's first frame, which builds the first level. Emptying the data folder and the teardown are left out.
void BM_StartupToMain(benchmark::State& state) {
    uint64_t frames = 0;
    for (auto _ : state) {
        state.PauseTiming();
        auto run = std::make_unique<bench::GameRun>();
        state.ResumeTiming();
        const bool started = run->Start();
        state.PauseTiming();
        if (!started) {
            state.ResumeTiming();
            state.SkipWithError(run->Error().c_str());
            break;
        }
        frames = run->Runner().Frames();
        bench::ReportErrors(state, *run);
        run.reset();
        state.ResumeTiming();
    }
    state.counters["frames"] = static_cast<double>(frames);
}

}  // namespace

BENCHMARK(BM_StartupToMain)->Unit(benchmark::kMillisecond);
