// The heaviest level (bench/game/HeaviestLevel.h; everything_at_once, level 30, today) drawn in a 540 x 960
// window, as a phone-sized window shows it; under xvfb-run that is Mesa's
// software GL (llvmpipe), where drawing, not the game, sets the frame rate.
//   BM_LevelFrameWindowed: one whole frame of play, as the windowed game runs it (logic, physics, drawing,
//   the swap), waited for with glFinish; `fps` is what the game would show at that pace.
//   BM_LevelDrawPass/<pass>: the same frame's picture drawn again with only one pass of it (the clear and
//   swap alone, the backdrop, the meshes, the particles, the interface, or all of them), to tell where
//   the drawing time goes.
// Run: xvfb-run -a -s "-screen 0 540x960x24" build/release/bench/bench_level_draw
// LP_NUM_THREADS sets llvmpipe's drawing threads (default: one per processor); the label says it.
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <unistd.h>

#include <benchmark/benchmark.h>
#include <fmt/format.h>

#include "app/Runner.h"
#include "bench/game/HeaviestLevel.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/render/CanvasDrawer.h"
#include "engine/render/DrawList.h"
#include "engine/render/Gl.h"
#include "engine/render/GlRenderer.h"
#include "engine/render/Mesh.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/SdlWindow.h"
#include "game/core/LevelManager.h"

namespace {

constexpr float kFrame = 1.0f / 50;
// Play starts after the start-up frames; the help-me bubbles stand from 2 s to 4 s.
constexpr double kWarmUpSeconds = 2.5;

// Processor time of the whole process, llvmpipe's drawing threads included: on a shared machine it moves
// less with the load than the wall time does.
double ProcessSeconds() {
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

std::string Threads() {
    const char* threads = std::getenv("LP_NUM_THREADS");
    return fmt::format("LP_NUM_THREADS={}", threads ? threads : "default");
}

// A window of the phone size with the game running the heaviest level in it, past its start.
class WindowedLevel {
public:
    WindowedLevel() : dir_(std::filesystem::temp_directory_path() / fmt::format("ropeshot-bench-draw-{}", getpid())) {
        if (!std::getenv("DISPLAY")) {
            error_ = "no display: run under xvfb-run -a -s \"-screen 0 540x960x24\"";
            return;
        }
        std::string tableError;
        const std::optional<int> level = bench::HeaviestLevel(tableError);
        if (!level) {
            error_ = tableError;
            return;
        }
        level_ = *level;
        std::filesystem::remove_all(dir_);
        if (!window_.Init(engine::WindowSettings{}, "bench") || !renderer_.Init()) {
            error_ = "no OpenGL 3.3 window";
            return;
        }
        ropeshot::RunOptions options;
        options.dataDir = dir_;
        options.seed = 1;
        options.level = std::filesystem::path("levels") / fmt::format("level-{:02}.json", *level);
        runner_ = std::make_unique<ropeshot::Runner>(options);
        engine::World& world = runner_->World();
        const glm::ivec2 drawable = window_.DrawableSize();
        world.Service<engine::Input>().SetScreenSize({static_cast<float>(drawable.x), static_cast<float>(drawable.y)});
        world.Service<engine::RenderSystem>().SetBackend(&renderer_);
        world.Service<engine::CanvasDrawer>();
        if (!runner_->Init()) {
            error_ = "the runner did not start";
            return;
        }
        while (runner_->ExitCode() == 0 && runner_->Clock() < kWarmUpSeconds) Advance();
        const game::LevelManager* levels = game::LevelManager::Instance();
        if (runner_->ExitCode() != 0 || !levels || !levels->CurrentLevelContainer()) {
            error_ = fmt::format("level {} did not start", *level);
        }
    }

    ~WindowedLevel() {
        if (runner_) {
            runner_->World().Service<engine::RenderSystem>().SetBackend(nullptr);
            runner_->Shutdown();
            runner_.reset();
        }
        renderer_.Shutdown();
        window_.Shutdown();
        std::error_code ec;
        std::filesystem::remove_all(dir_, ec);
    }

    const std::string& Error() const { return error_; }
    glm::ivec2 Size() const { return window_.DrawableSize(); }
    int Level() const { return level_; }

    // One frame as the windowed game runs it, finished and shown; not inlined, as Draw.
    [[gnu::noinline]] void Frame() { Advance(); }

    // The current frame's draw list, built as the game's Render phase builds it.
    void BuildDrawList(engine::DrawList& list) { runner_->World().Service<engine::RenderSystem>().BuildDrawList(list); }

    // Draws `list` alone, finished and shown. Not inlined, so that callgrind can count it alone
    // (--toggle-collect='*WindowedLevel::Draw*', with LP_NUM_THREADS=0 drawing on this thread).
    [[gnu::noinline]] void Draw(const engine::DrawList& list) {
        renderer_.NewFrame(list.viewport);
        renderer_.Render(list);
        glFinish();
        window_.Swap();
    }

    const engine::GlRenderer& Renderer() const { return renderer_; }

private:
    void Advance() {
        window_.PollEvents(runner_->World().Service<engine::Input>());
        runner_->Frame(kFrame);
        glFinish();
        window_.Swap();
    }

    std::filesystem::path dir_;
    engine::SdlWindow window_;
    engine::GlRenderer renderer_;
    std::unique_ptr<ropeshot::Runner> runner_;
    std::string error_;
    int level_ = 0;
};

void BM_LevelFrameWindowed(benchmark::State& state) {
    WindowedLevel level;
    if (!level.Error().empty()) {
        state.SkipWithError(level.Error().c_str());
        return;
    }
    const double start = ProcessSeconds();
    for (auto _ : state) level.Frame();
    state.counters["cpu_ms"] = (ProcessSeconds() - start) * 1e3 / static_cast<double>(state.iterations());
    const double seconds = 1.0;  // counters below are per iteration, in wall time
    state.counters["fps"] = benchmark::Counter(seconds, benchmark::Counter::kIsIterationInvariantRate);
    state.counters["drawCalls"] = level.Renderer().LastStats().drawCalls;
    state.SetLabel(fmt::format("level {}, {}x{}, {}", level.Level(), level.Size().x, level.Size().y, Threads()));
}
BENCHMARK(BM_LevelFrameWindowed)->Unit(benchmark::kMillisecond)->UseRealTime();

enum Pass { kClearAndSwap, kBackdrop, kMeshes, kParticles, kInterface, kAll };

void BM_LevelDrawPass(benchmark::State& state, Pass pass) {
    WindowedLevel level;
    if (!level.Error().empty()) {
        state.SkipWithError(level.Error().c_str());
        return;
    }
    engine::DrawList list;
    level.BuildDrawList(list);
    if (pass != kBackdrop && pass != kAll) list.hasBackground = false;
    if (pass != kMeshes && pass != kAll) {
        list.opaque.clear();
        list.transparent.clear();
        list.overlay.clear();
    }
    if (pass != kParticles && pass != kAll) list.particleBatches.clear();
    if (pass != kInterface && pass != kAll) list.canvasBatches.clear();
    level.Draw(list);  // uploads outside the timing
    const double start = ProcessSeconds();
    for (auto _ : state) level.Draw(list);
    state.counters["cpu_ms"] = (ProcessSeconds() - start) * 1e3 / static_cast<double>(state.iterations());
    state.counters["drawCalls"] = level.Renderer().LastStats().drawCalls;
    size_t triangles = 0;
    for (const auto* group : {&list.opaque, &list.transparent, &list.overlay})
        for (const engine::MeshDraw& d : *group) triangles += d.mesh->indices.size() / 3;
    state.counters["triangles"] = static_cast<double>(triangles);
    state.SetLabel(fmt::format("level {}, {}x{}, {}", level.Level(), level.Size().x, level.Size().y, Threads()));
}
BENCHMARK_CAPTURE(BM_LevelDrawPass, clear_swap, kClearAndSwap)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK_CAPTURE(BM_LevelDrawPass, backdrop, kBackdrop)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK_CAPTURE(BM_LevelDrawPass, meshes, kMeshes)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK_CAPTURE(BM_LevelDrawPass, particles, kParticles)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK_CAPTURE(BM_LevelDrawPass, interface, kInterface)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK_CAPTURE(BM_LevelDrawPass, all, kAll)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
