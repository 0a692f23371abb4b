#include "app/WindowedLoop.h"

#include <algorithm>
#include <chrono>
#include <memory>

#include "app/RunOptions.h"
#include "app/Runner.h"
#include "engine/audio/Audio.h"
#include "engine/audio/SdlMixerBackend.h"
#include "engine/core/Log.h"
#include "engine/core/MainLoop.h"
#include "engine/core/Paths.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/render/CanvasDrawer.h"
#include "engine/render/GlRenderer.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/Screenshot.h"
#include "engine/render/SdlWindow.h"
#include "engine/render/WindowMode.h"
#include "engine/store/Persistence.h"
#include "game/core/Level.h"
#include "game/core/LevelManager.h"

namespace ropeshot {
namespace {

using Clock = std::chrono::steady_clock;

constexpr const char* kWindowSettingsFile = "window.json";
// Frames per second when the game leaves pacing to vsync but the display has none (a virtual X server).
constexpr int kFallbackFrameRate = 60;
// Frames held back in a row at most while what they draw waits for its Start (ReadyToShow).
constexpr int kMostWithheldFrames = 10;

// A frame is shown once what it draws has started. At start-up every screen stands stacked until the screen
// switcher lays them out, and a level copy stands as its template left it (no skins, no ropes, no theme's
// colours) until the frame after it was built; the previous picture stays up meanwhile.
bool ReadyToShow(const engine::World& world, bool shownBefore) {
    if (!shownBefore) return !world.StartsPending();
    const game::LevelManager* levels = game::LevelManager::Instance();
    const game::Level* live = levels ? levels->CurrentLevelContainer() : nullptr;
    return !live || live->Started();
}

// One run in a window, from the window's creation to its teardown; engine::MainLoop turns it.
class WindowedSession {
public:
    WindowedSession(std::unique_ptr<Runner> runner, const RunOptions& options)
        : runner_(std::move(runner)), options_(options), screenshot_(options.screenshot.has_value()),
          fixedDelta_(1.0f / static_cast<float>(std::max(options.fps, 1))),
          shotAt_(options.screenshotAt.value_or(-1.0)) {}

    // Opens the window and starts the run; false when there is nothing to loop over (Finish still runs).
    bool Start() {
        // The runner sets the same override in Init; the window's remembered size is needed before that.
        if (options_.dataDir) engine::Paths::SetOverride(std::filesystem::absolute(*options_.dataDir));
        settingsFile_ = engine::Paths::ConfigDir() / kWindowSettingsFile;
        // A screenshot is of the default window (or the full screen), whatever size the user left it at.
        engine::WindowSettings settings =
            screenshot_ ? engine::WindowSettings{} : engine::WindowSettings::Load(settingsFile_);
        if (options_.windowMode == WindowMode::Fullscreen) settings.fullscreen = true;
        if (options_.windowMode == WindowMode::Windowed) settings.fullscreen = false;
        if (!window_.Init(settings, "Ropeshot") || !renderer_.Init()) {
            engine::Log::Error("the game cannot run in a window here; --headless runs without one");
            renderer_.Shutdown();
            window_.Shutdown();
            if (options_.dataDir) engine::Paths::ClearOverride();
            windowFailed_ = true;
            return false;
        }

        engine::World& world = runner_->World();
        engine::Input& input = world.Service<engine::Input>();
        const glm::ivec2 drawable = window_.DrawableSize();
        input.SetScreenSize({static_cast<float>(drawable.x), static_cast<float>(drawable.y)});
        world.Service<engine::RenderSystem>().SetBackend(&renderer_);
        world.Service<engine::CanvasDrawer>();
        engine::WindowMode::Of(world).Attach([this](bool fullscreen) { window_.SetFullscreen(fullscreen); },
                                             window_.Fullscreen(),
                                             screenshot_ || options_.windowMode != WindowMode::Default);
        if (!runner_->Init()) return false;
        started_ = true;
        // A recording, the replay of one and a run given --fps step the same fixed frames at their pace in real
        // time, so a script repeats exactly however long drawing takes.
        fixedFrames_ = options_.fixedFrames || runner_->StepsFixedFrames();
        // After Init, so the one line about a missing device reaches the log file and the report.
        std::string why;
        if (mixer_.Init(why)) {
            engine::Audio::Of(world).SetBackend(&mixer_);
        } else {
            engine::Log::Warning("no audio device ({}): the game runs silent", why);
        }
        last_ = Clock::now();
        return true;
    }

    engine::MainLoop::Turn Step() {
        using Turn = engine::MainLoop::Turn;
        if (runner_->Finished()) return {Turn::Done};
        engine::World& world = runner_->World();
        const engine::WindowEvents events = window_.PollEvents(world.Service<engine::Input>());
        if (events.quit) return {Turn::Done};
        engine::WindowMode::Of(world).WindowChanged(window_.Fullscreen());
        if (events.focus && !screenshot_) focused_ = *events.focus;
        ApplyPause();
        if (paused_) return {Turn::Paused};
        const Clock::time_point now = Clock::now();
        const float real = std::chrono::duration<float>(now - last_).count();
        last_ = now;
        // A screenshot run steps fixed frames as fast as it can, so the picture at --at is the same on a fast
        // machine and under software GL.
        runner_->Frame(screenshot_ || fixedFrames_ ? fixedDelta_ : real);
        if (!ReadyToShow(world, presented_) && withheld_ < kMostWithheldFrames && !runner_->Finished()) {
            ++withheld_;
            return {Turn::Withheld};
        }
        if (!presented_) engine::Log::Info("first frame shown after {} frames of start-up", withheld_ + 1);
        presented_ = true;
        withheld_ = 0;
        if (screenshot_ && shotAt_ >= 0 && runner_->Clock() + 1e-6 >= shotAt_) {
            TakeScreenshot();
            return {Turn::Done};
        }
        // The back buffer is only defined until the swap: the end-of-run picture is taken before it.
        if (screenshot_ && runner_->Finished()) return {Turn::Done};
        window_.Swap();
        if (screenshot_) return {Turn::Frame, 0};
        return {Turn::Frame, fixedFrames_ ? options_.fps : PacedFrameRate()};
    }

    // The browser's page was hidden or shown: the game pauses at once, as a hidden page runs no frames, and
    // what the pause saved is written out before the page may be closed.
    void PageHidden(bool hidden) {
        hidden_ = hidden;
        ApplyPause();
        if (hidden) engine::Persistence::Flush();
    }

    int Finish() {
        if (windowFailed_) return Runner::kExitFailure;
        engine::World& world = runner_->World();
        engine::RenderSystem& render = world.Service<engine::RenderSystem>();
        // No --at, an --at beyond the end of the run, or the window closed first: the picture as it stands.
        if (screenshot_ && started_ && !screenshotTaken_) {
            render.DrawFrame();
            TakeScreenshot();
        }
        render.SetBackend(nullptr);
        engine::Audio::Of(world).SetBackend(nullptr);
        mixer_.Shutdown();
        engine::WindowMode::Of(world).Detach();
        int exitCode = runner_->Shutdown();
        if (!screenshot_) window_.Settings().Save(settingsFile_);
        renderer_.Shutdown();
        window_.Shutdown();
        if (screenshotFailed_ && exitCode == 0) exitCode = Runner::kExitFailure;
        return exitCode;
    }

private:
    // The game pauses while its window has lost focus or its page is hidden.
    void ApplyPause() {
        const bool paused = !focused_ || hidden_;
        if (paused == paused_) return;
        paused_ = paused;
        // The time spent paused is no frame's.
        if (!paused) last_ = Clock::now();
        engine::World& world = runner_->World();
        engine::Audio::Of(world).SetFocused(!paused);
        world.SetApplicationPaused(paused);
    }

    // The rate the loop waits for: the game's target frame rate, else vsync's, else a fixed cap.
    int PacedFrameRate() const {
        const int target = runner_->World().GetTime().TargetFrameRate();
        if (target > 0) return target;
        return window_.Vsync() ? 0 : kFallbackFrameRate;
    }

    void TakeScreenshot() {
        screenshotTaken_ = true;
        screenshotFailed_ = !engine::WritePng(*options_.screenshot, renderer_.ReadPixels());
        if (!screenshotFailed_) engine::Log::Info("screenshot written to {}", options_.screenshot->string());
    }

    std::unique_ptr<Runner> runner_;
    const RunOptions options_;
    const bool screenshot_;
    const float fixedDelta_;
    const double shotAt_;
    std::filesystem::path settingsFile_;
    engine::SdlWindow window_;
    engine::GlRenderer renderer_;
    engine::SdlMixerBackend mixer_;
    Clock::time_point last_ = Clock::now();
    bool windowFailed_ = false;
    bool started_ = false;
    bool fixedFrames_ = false;
    bool presented_ = false;
    int withheld_ = 0;
    bool focused_ = true;
    bool hidden_ = false;
    bool paused_ = false;
    bool screenshotTaken_ = false;
    bool screenshotFailed_ = false;
};

}  // namespace

int RunWindowed(std::unique_ptr<Runner> runner, const RunOptions& options) {
    auto session = std::make_shared<WindowedSession>(std::move(runner), options);
    if (!session->Start()) return session->Finish();
    auto exitCode = std::make_shared<int>(0);
    engine::MainLoop::Run([session] { return session->Step(); },
                          [session, exitCode] { *exitCode = session->Finish(); },
                          [session](bool hidden) { session->PageHidden(hidden); });
    return *exitCode;
}

}  // namespace ropeshot
