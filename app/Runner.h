#pragma once

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "app/AdAnswerQueue.h"
#include "app/AutomationHooks.h"
#include "app/Script.h"
#include "app/RunOptions.h"
#include "app/StateHash.h"

namespace engine {
class World;
class KeyValueStore;
class NullRenderer;
}  // namespace engine

namespace ropeshot {

class Recorder;
class ScriptPlayer;

// One run of the game, the same in a window, headless and inside a test:
//
//   Runner runner(options);       // the world exists from here on: backends may be installed into it
//   if (runner.Init())            // folders, log file, store, seed, types, scene loader, script, init scene
//       while (!runner.Finished()) runner.Frame(dt);
//   int code = runner.Shutdown(); // pause(true), teardown, save, report
//
// Init, the frames and Shutdown must run on one thread. Only one runner may be between Init and Shutdown
// at a time: it owns the process-wide log listeners, the journal listener, the path override and the
// store bound to engine::Prefs.
class Runner {
public:
    static constexpr const char* kStoreFileName = "progress.db";
    static constexpr const char* kLogFileName = "ropeshot.log";
    static constexpr int kExitFailure = 1;

    explicit Runner(RunOptions options);
    ~Runner();
    Runner(const Runner&) = delete;
    Runner& operator=(const Runner&) = delete;

    // Sets up the run and builds the init scene (build index 0), which loads the game scene. False when the
    // run cannot start (a broken script, a --level that is no level, broken physics settings, a scene that
    // fails to load); the reasons are logged and ExitCode() is 1. Shutdown() is safe either way. A scene
    // that fails to load later ends the run the same way: Finished() turns true and ExitCode() is 1.
    bool Init();
    // One frame of `realDeltaSeconds`: the script's events that fall in it, then World::Tick.
    void Frame(float realDeltaSeconds);
    // --seconds reached, the script played out in a headless run without --seconds, or a stop was asked for
    // (here, by a signal, or by the game: WindowMode::RequestQuit).
    bool Finished() const;
    void RequestStop() { stopRequested_ = true; }
    // Async-signal-safe: asks whichever runner is running to stop after its current frame.
    static void RequestStopFromSignal();

    // Raises OnApplicationPause(true), tears the world down, saves the store and writes --report. Returns
    // the process exit code. Idempotent.
    int Shutdown();

    // Init, frames of 1/fps seconds until Finished(), Shutdown.
    int RunHeadless();

    // The report of the run so far (after Shutdown: of the whole run). See README.md ("Report").
    nlohmann::json Report() const;

    // Valid until Shutdown().
    engine::World& World() { return *world_; }
    const RunOptions& Options() const { return options_; }
    // --level: the level template to play instead of the level list.
    const std::optional<std::filesystem::path>& LevelOverride() const { return options_.level; }
    // The progress store; valid from Init() until the runner is destroyed (also after Shutdown()).
    engine::KeyValueStore* Store() const { return store_.get(); }
    // How the script reaches the screen: by default drags go through the main camera and taps find their
    // element through the interface; set either before Init() to replace it.
    AutomationHooks& Hooks() { return hooks_; }
    // Answers the script has lined up for the ad stand-in.
    AdAnswerQueue& AdAnswers() { return adAnswers_; }
    // Seconds of the run's clock: the sum of the frame deltas the world accepted (unscaled game time).
    double Clock() const;
    // A recording (--record) or the replay of one: frames of 1/fps s in a window too, so that the recording is
    // exact and a replay stays with it.
    bool StepsFixedFrames() const { return options_.record.has_value() || recorded_.fps.has_value(); }
    uint64_t Seed() const { return seed_; }
    uint64_t Frames() const { return frames_; }
    // The digest of the run's state now (app/StateHash.h); valid until Shutdown().
    uint64_t StateHash() const;
    // The report's "hashes": one at every whole second of game time and one at the end (after Shutdown).
    const std::vector<TimedHash>& Hashes() const { return hashes_; }
    int ExitCode() const { return exitCode_; }

private:
    struct Entry {
        double t;
        std::string kind;
        nlohmann::json value;
    };

    bool Fail(std::string_view why);
    void OpenLogFile();
    void StartCollecting();
    void StopCollecting();
    bool LoadScript();
    bool ApplyLevelOverride();
    bool CheckPhysicsSettings();
    void InstallSceneLoader();
    void ConnectAdStandIn();
    // The drag hook's default: the main camera, or the default view while the scene has none.
    std::optional<glm::vec2> ThroughMainCamera(glm::vec3 point);
    void WriteReport();
    nlohmann::json ReplayReport() const;
    // A recording's store put in place, or found there already; false when the store holds other progress.
    bool StartFromRecordedStore();
    // Warnings for a replay played otherwise than it was recorded (frame rate, seed, level, screen).
    void WarnWhereTheReplayDiffers();
    void StartRecording();
    // Each hash of this run against the recording's of the same frame; the first that differs is said.
    void CompareWithRecording(const TimedHash& now);
    // After each frame: the hash of every whole second the frame reached.
    void TakeHashes();

    RunOptions options_;
    std::unique_ptr<engine::NullRenderer> nullRenderer_;
    std::unique_ptr<engine::World> world_;
    std::unique_ptr<engine::KeyValueStore> store_;
    std::unique_ptr<ScriptPlayer> script_;
    ScriptHeader recorded_;  // the script's header, when it is a recording
    std::unique_ptr<Recorder> recorder_;
    std::string levelPath_;  // --level inside the asset folder
    size_t nextRecorded_ = 0;
    size_t hashesCompared_ = 0;
    std::optional<std::pair<TimedHash, TimedHash>> partedAt_;  // recorded, replayed
    AutomationHooks hooks_;
    AdAnswerQueue adAnswers_;
    std::vector<Entry> events_;
    std::vector<TimedHash> hashes_;
    int64_t hashedSecond_ = 0;  // the last whole second hashed
    int logListener_ = 0;
    bool collecting_ = false;
    bool initialised_ = false;
    bool started_ = false;  // the init scene is built
    bool shutDown_ = false;
    bool stopRequested_ = false;
    bool warnedNoCamera_ = false;
    uint64_t seed_ = 0;
    uint64_t frames_ = 0;
    double finalClock_ = 0;
    int exitCode_ = 0;
    std::chrono::steady_clock::time_point wallStart_{};
    std::optional<double> wallSeconds_;
};

}  // namespace ropeshot
