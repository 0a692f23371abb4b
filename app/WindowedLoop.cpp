#include "app/WindowedLoop.h"

#include <algorithm>
#include <chrono>
#include <thread>

#include "app/RunOptions.h"
#include "app/Runner.h"
#include "engine/audio/Audio.h"
#include "engine/audio/SdlMixerBackend.h"
#include "engine/core/Log.h"
#include "engine/core/Paths.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/render/CanvasDrawer.h"
#include "engine/render/GlRenderer.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/Screenshot.h"
#include "engine/render/SdlWindow.h"
#include "engine/render/WindowMode.h"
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
// While paused the loop only waits for the window to come back.
constexpr auto kPausedPoll = std::chrono::milliseconds(50);

// Sleeps to the next frame's start; a loop that fell behind by more than a frame starts afresh from now
// instead of rushing frames to catch up.
class FramePacer {
public:
    void Wait(int framesPerSecond) {
        const Clock::time_point now = Clock::now();
        if (framesPerSecond <= 0) {
            next_ = now;
            return;
        }
        const auto period =
            std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(1.0 / framesPerSecond));
        next_ += period;
        if (next_ < now - period || next_ > now + period) next_ = now;
        std::this_thread::sleep_until(next_);
    }
    void Reset() { next_ = Clock::now(); }

private:
    Clock::time_point next_ = Clock::now();
};

// The rate the loop waits for: the game's target frame rate, else vsync's, else a fixed cap.
int PacedFrameRate(const engine::World& world, const engine::SdlWindow& window) {
    const int target = world.GetTime().TargetFrameRate();
    if (target > 0) return target;
    return window.Vsync() ? 0 : kFallbackFrameRate;
}

// A frame is shown once what it draws has started. At start-up every screen stands stacked until the screen
// switcher lays them out, and a level copy stands as its template left it (no skins, no ropes, no theme's
// colours) until the frame after it was built; the previous picture stays up meanwhile.
bool ReadyToShow(const engine::World& world, bool shownBefore) {
    if (!shownBefore) return !world.StartsPending();
    const game::LevelManager* levels = game::LevelManager::Instance();
    const game::Level* live = levels ? levels->CurrentLevelContainer() : nullptr;
    return !live || live->Started();
}

}  // namespace

int RunWindowed(Runner& runner, const RunOptions& options) {
    // The runner sets the same override in Init; the window's remembered size is needed before that.
    if (options.dataDir) engine::Paths::SetOverride(std::filesystem::absolute(*options.dataDir));
    const std::filesystem::path settingsFile = engine::Paths::ConfigDir() / kWindowSettingsFile;
    // A screenshot is of the default window (or the full screen), whatever size the user left it at.
    const bool screenshot = options.screenshot.has_value();
    engine::WindowSettings settings =
        screenshot ? engine::WindowSettings{} : engine::WindowSettings::Load(settingsFile);
    if (options.windowMode == WindowMode::Fullscreen) settings.fullscreen = true;
    if (options.windowMode == WindowMode::Windowed) settings.fullscreen = false;

    engine::SdlWindow window;
    engine::GlRenderer renderer;
    if (!window.Init(settings, "Ropeshot") || !renderer.Init()) {
        engine::Log::Error("the game cannot run in a window here; --headless runs without one");
        renderer.Shutdown();
        window.Shutdown();
        if (options.dataDir) engine::Paths::ClearOverride();
        return Runner::kExitFailure;
    }

    engine::World& world = runner.World();
    engine::Input& input = world.Service<engine::Input>();
    const glm::ivec2 drawable = window.DrawableSize();
    input.SetScreenSize({static_cast<float>(drawable.x), static_cast<float>(drawable.y)});
    engine::RenderSystem& render = world.Service<engine::RenderSystem>();
    render.SetBackend(&renderer);
    world.Service<engine::CanvasDrawer>();

    bool screenshotFailed = false;
    bool screenshotTaken = false;
    auto takeScreenshot = [&] {
        screenshotTaken = true;
        screenshotFailed = !engine::WritePng(*options.screenshot, renderer.ReadPixels());
        if (!screenshotFailed) engine::Log::Info("screenshot written to {}", options.screenshot->string());
    };
    engine::WindowMode& windowMode = engine::WindowMode::Of(world);
    windowMode.Attach([&window](bool fullscreen) { window.SetFullscreen(fullscreen); }, window.Fullscreen(),
                      screenshot || options.windowMode != WindowMode::Default);
    engine::SdlMixerBackend mixer;
    engine::Audio& audio = engine::Audio::Of(world);
    if (runner.Init()) {
        // After Init, so the one line about a missing device reaches the log file and the report.
        std::string why;
        if (mixer.Init(why)) {
            audio.SetBackend(&mixer);
        } else {
            engine::Log::Warning("no audio device ({}): the game runs silent", why);
        }
        // A screenshot run steps fixed frames as fast as it can, so the picture at --at is the same on a fast
        // machine and under software GL.
        const float fixedDelta = 1.0f / static_cast<float>(std::max(options.fps, 1));
        // A recording, and the replay of one, step the same fixed frames at their pace in real time.
        const bool fixedFrames = runner.StepsFixedFrames();
        const double shotAt = options.screenshotAt.value_or(-1.0);
        bool paused = false;
        bool presented = false;
        int withheld = 0;
        FramePacer pacer;
        Clock::time_point last = Clock::now();
        while (!runner.Finished()) {
            const engine::WindowEvents events = window.PollEvents(input);
            if (events.quit) break;
            windowMode.WindowChanged(window.Fullscreen());
            if (events.focus && !screenshot && *events.focus == paused) {
                paused = !*events.focus;
                audio.SetFocused(!paused);
                world.SetApplicationPaused(paused);
            }
            if (paused) {
                std::this_thread::sleep_for(kPausedPoll);
                last = Clock::now();
                pacer.Reset();
                continue;
            }
            const Clock::time_point now = Clock::now();
            const float real = std::chrono::duration<float>(now - last).count();
            last = now;
            runner.Frame(screenshot || fixedFrames ? fixedDelta : real);
            if (!ReadyToShow(world, presented) && withheld < kMostWithheldFrames && !runner.Finished()) {
                ++withheld;
                continue;
            }
            if (!presented) engine::Log::Info("first frame shown after {} frames of start-up", withheld + 1);
            presented = true;
            withheld = 0;
            if (screenshot && shotAt >= 0 && runner.Clock() + 1e-6 >= shotAt) {
                takeScreenshot();
                break;
            }
            // The back buffer is only defined until the swap: the end-of-run picture is taken before it.
            if (screenshot && runner.Finished()) break;
            window.Swap();
            if (!screenshot) pacer.Wait(fixedFrames ? options.fps : PacedFrameRate(world, window));
        }
        // No --at, an --at beyond the end of the run, or the window closed first: the picture as it stands.
        if (screenshot && !screenshotTaken) {
            render.DrawFrame();
            takeScreenshot();
        }
    }
    render.SetBackend(nullptr);
    audio.SetBackend(nullptr);
    mixer.Shutdown();
    windowMode.Detach();
    int exitCode = runner.Shutdown();
    if (!screenshot) window.Settings().Save(settingsFile);
    renderer.Shutdown();
    window.Shutdown();
    if (screenshotFailed && exitCode == 0) exitCode = Runner::kExitFailure;
    return exitCode;
}

}  // namespace ropeshot
