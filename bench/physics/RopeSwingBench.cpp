#include <algorithm>
#include <chrono>
#include <functional>
#include <memory>

#include <benchmark/benchmark.h>

#include "RopeSwingScene.h"
#include "engine/rope/RopePhysics.h"

namespace {

constexpr int kWarmUpSteps = 50;
constexpr int kMeasuredSteps = 2500;
// The spec's literal setting: every link joint solved with 100 iterations, one step per tick.
constexpr int kLiteralIterations = 100;

// Times the measured steps only (building, warming up and measuring the gap are left out) and reports the
// worst gap between joined pivots over them.
void Run(benchmark::State& state, const std::function<std::unique_ptr<bench::RopeSwingScene>()>& make) {
    float worst = 0;
    for (auto _ : state) {
        auto scene = make();
        for (int i = 0; i < kWarmUpSteps; ++i) scene->Tick();
        double seconds = 0;
        for (int i = 0; i < kMeasuredSteps; ++i) {
            const auto start = std::chrono::steady_clock::now();
            scene->Tick();
            seconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
            worst = std::max(worst, scene->WorstGap());
        }
        state.SetIterationTime(seconds);
    }
    state.counters["gap"] = worst;
}

// The settings the game uses: the rope facility's defaults (direct chain solve, few iterations).
void RopeSwing(benchmark::State& state) {
    const auto ropes = static_cast<int>(state.range(0));
    const auto links = static_cast<int>(state.range(1));
    const int iterations = engine::RopePhysics().solverIterations;
    Run(state, [&] { return bench::MakeEngineScene(ropes, links, iterations, true); });
}

void RopeSwingRawBullet(benchmark::State& state) {
    const auto ropes = static_cast<int>(state.range(0));
    const auto links = static_cast<int>(state.range(1));
    Run(state, [&] { return bench::MakeBulletScene(ropes, links, kLiteralIterations); });
}

// The engine at the literal settings: the cost of the engine's layer over Bullet's.
void RopeSwingLiteral(benchmark::State& state) {
    const auto ropes = static_cast<int>(state.range(0));
    const auto links = static_cast<int>(state.range(1));
    Run(state, [&] { return bench::MakeEngineScene(ropes, links, kLiteralIterations, false); });
}

void Cases(benchmark::internal::Benchmark* b) {
    b->Args({2, 16})->Args({6, 20})->Args({12, 25})->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(1);
}

}  // namespace

BENCHMARK(RopeSwing)->Apply(Cases);
BENCHMARK(RopeSwingRawBullet)->Apply(Cases);
BENCHMARK(RopeSwingLiteral)->Apply(Cases);

BENCHMARK_MAIN();
