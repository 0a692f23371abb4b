#include <algorithm>
#include <ctime>
#include <functional>
#include <initializer_list>
#include <memory>

#include <benchmark/benchmark.h>

#include "RopeSwingScene.h"

namespace {

constexpr int kWarmUpSteps = 50;
constexpr int kMeasuredSteps = 2500;
// The rope table's settings taken literally: every link joint solved with 100 iterations, one step per tick.
constexpr int kLiteralIterations = 100;

// Processor time of this thread: the figures compare three variants, and on a shared machine wall time
// also counts the time others hold the processor.
double ThreadSeconds() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

// Times the measured steps only (building, warming up and measuring the gap are left out) and reports the
// worst gap between joined pivots over them.
// Returns the processor seconds of the last iteration's measured steps.
double Run(benchmark::State& state, const std::function<std::unique_ptr<bench::RopeSwingScene>()>& make,
           int steps = kMeasuredSteps) {
    float worst = 0;
    double seconds = 0;
    for (auto _ : state) {
        auto scene = make();
        for (int i = 0; i < kWarmUpSteps; ++i) scene->Tick();
        seconds = 0;
        for (int i = 0; i < steps; ++i) {
            const double start = ThreadSeconds();
            scene->Tick();
            seconds += ThreadSeconds() - start;
            worst = std::max(worst, scene->WorstGap());
        }
        state.SetIterationTime(seconds);
    }
    state.counters["gap"] = worst;
    return seconds;
}

// The scaling cases measure fewer steps: ten seconds of swing, enough for a long rope to tear if it will.
constexpr int kScalingSteps = 500;

void PerLink(benchmark::State& state, int links, double seconds) {
    state.counters["links"] = links;
    state.counters["us_per_link"] = seconds * 1e6 / (static_cast<double>(links) * kScalingSteps);
}

// The settings the game uses: the game's rope asks for 100 iterations per link and leaves the facility's
// direct chain solve on, which then needs only a couple of Bullet's iterations.
void RopeSwing(benchmark::State& state) {
    const auto ropes = static_cast<int>(state.range(0));
    const auto links = static_cast<int>(state.range(1));
    Run(state, [&] { return bench::MakeEngineScene(ropes, links, kLiteralIterations, true); });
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

// Scaling: N hostages on 20-link ropes (range(0) links in all), and one rope of range(0) links; us_per_link
// is the processor time of one step per link, which must stay flat as the links grow.
constexpr int kLinksPerHostage = 20;

void RopeSwingScaling(benchmark::State& state) {
    const auto links = static_cast<int>(state.range(0));
    const auto make = [&] {
        return bench::MakeEngineScene(links / kLinksPerHostage, kLinksPerHostage, kLiteralIterations, true);
    };
    PerLink(state, links, Run(state, make, kScalingSteps));
}

void RopeSwingScalingRawBullet(benchmark::State& state) {
    const auto links = static_cast<int>(state.range(0));
    const auto make = [&] { return bench::MakeBulletScene(links / kLinksPerHostage, kLinksPerHostage, kLiteralIterations); };
    PerLink(state, links, Run(state, make, kScalingSteps));
}

void RopeSwingLong(benchmark::State& state) {
    const auto links = static_cast<int>(state.range(0));
    const auto make = [&] { return bench::MakeEngineScene(1, links, kLiteralIterations, true); };
    PerLink(state, links, Run(state, make, kScalingSteps));
}

void Links(benchmark::internal::Benchmark* b, std::initializer_list<int> links) {
    b->ArgName("links");
    for (int n : links) b->Arg(n);
    b->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(1);
}

void ScalingCases(benchmark::internal::Benchmark* b) { Links(b, {80, 160, 320, 640, 1280}); }
void RawScalingCases(benchmark::internal::Benchmark* b) { Links(b, {80, 320, 1280}); }
void LongCases(benchmark::internal::Benchmark* b) { Links(b, {80, 320, 640}); }

void Cases(benchmark::internal::Benchmark* b) {
    b->Args({2, 16})->Args({6, 20})->Args({12, 25})->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(1);
}

}  // namespace

BENCHMARK(RopeSwing)->Apply(Cases);
BENCHMARK(RopeSwingRawBullet)->Apply(Cases);
BENCHMARK(RopeSwingLiteral)->Apply(Cases);
BENCHMARK(RopeSwingScaling)->Apply(ScalingCases);
BENCHMARK(RopeSwingScalingRawBullet)->Apply(RawScalingCases);
BENCHMARK(RopeSwingLong)->Apply(LongCases);

BENCHMARK_MAIN();
