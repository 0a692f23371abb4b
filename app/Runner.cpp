/*
 * Carries one run from start to exit code. Init prepares folders, log, script, store, types, hooks
 * and level in an order where later steps rely on earlier ones, then loads scene 0. Frame feeds
 * the script, stamps the recording, ticks the world and hashes the state about once a game second;
 * Finished tells the caller when to stop, and Shutdown saves, tears down and writes the recording
 * and report. A failure sets exitCode_, which stops further frames and makes Finished true. A
 * runner serves one run only.
 */
#include "app/Runner.h"

#include <algorithm>
#include <cmath>
#include <csignal>
#include <fstream>
#include <map>
#include <random>

#include <fmt/format.h>

#include "app/ProcessState.h"
#include "app/Recorder.h"
#include "app/Registration.h"
#include "app/ScreenMapping.h"
#include "app/ScriptPlayer.h"
#include "app/StateHash.h"
#include "engine/assets/AssetDatabase.h"
#include "engine/core/Journal.h"
#include "engine/core/Log.h"
#include "engine/core/Paths.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/physics/PhysicsSettings.h"
#include "engine/render/Camera.h"
#include "engine/render/NullRenderer.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/WindowMode.h"
#include "engine/services/AdMediationStandIn.h"
#include "engine/services/Services.h"
#include "engine/store/KeyValueStore.h"
#include "engine/store/Prefs.h"
#include "engine/ui/UiSystem.h"
#include "game/core/Level.h"
#include "game/core/LevelManager.h"

namespace ropeshot {
namespace {

// Set from a signal handler, where volatile sig_atomic_t is a type that may be written. It belongs
// to the process rather than to one runner, so Init clears it.
volatile std::sig_atomic_t gStopSignal = 0;

// A frame clock summed from float deltas lands a hair short of the decimal --seconds.
constexpr double kClockSlack = 1e-4;

const char* LogPrefix(engine::LogLevel level) {
    switch (level) {
        case engine::LogLevel::Info: return "";
        case engine::LogLevel::Warning: return "warning: ";
        case engine::LogLevel::Error: return "error: ";
    }
    return "";
}

// Joins two draws, one as the upper 32 bits and one as the lower, to fill a 64-bit seed.
uint64_t FreshSeed() {
    std::random_device device;
    return (static_cast<uint64_t>(device()) << 32) | device();
}

}  // namespace

Runner::Runner(RunOptions options) : options_(std::move(options)), world_(std::make_unique<engine::World>()) {}

// Shutdown does its work once, so destroying a runner that was already shut down changes nothing.
Runner::~Runner() { Shutdown(); }

void Runner::RequestStopFromSignal() { gStopSignal = 1; }

// Once the world is gone this gives the time kept by Shutdown, so late log lines and a report made
// afterwards still carry the run's end time.
double Runner::Clock() const { return world_ ? world_->GetTime().UnscaledTime() : finalClock_; }

// Returns false so that a step of Init can log, set the exit code and give up in one statement.
bool Runner::Fail(std::string_view why) {
    engine::Log::Error("{}", why);
    exitCode_ = kExitFailure;
    return false;
}

// On false the caller still has to call Shutdown, or destroy the runner, to undo the steps already
// taken; RunHeadless does so.
bool Runner::Init() {
    // A second call also sets the exit code, which ends a run already under way.
    if (initialised_ || shutDown_) return Fail("a runner starts once");
    initialised_ = true;
    gStopSignal = 0;
    wallStart_ = std::chrono::steady_clock::now();
    world_->MakeCurrent();
    // Collecting starts before the other steps so that the report holds their messages too. A
    // headless run collects even without --report, as Report can be called directly.
    if (options_.headless || options_.report) StartCollecting();

    // The override has to be in place before the first folder is asked for. It is made absolute so
    // that a later change of the working directory does not move it.
    if (options_.dataDir) engine::Paths::SetOverride(std::filesystem::absolute(*options_.dataDir));
    for (const auto& dir : {engine::Paths::DataDir(), engine::Paths::ConfigDir(), engine::Paths::StateDir()}) {
        std::error_code ec;
        std::filesystem::create_directories(dir, ec);
        // A folder that cannot be created is logged but does not stop the run.
        if (ec) engine::Log::Error("{}: cannot create the folder: {}", dir.string(), ec.message());
    }
    OpenLogFile();

    // A recording says how its run began; the command line overrides it.
    if (!LoadScript()) return Fail("the run does not start: the script is broken");
    if (!options_.level && recorded_.level) options_.level = *recorded_.level;
    // The command line comes first, then the recording, then a random seed: --seed 7 with a script
    // recorded at seed 3 gives 7. The seed is logged below so that a run with a random one can be
    // repeated.
    seed_ = options_.seed ? *options_.seed : recorded_.seed ? *recorded_.seed : FreshSeed();
    world_->GetRandom().Seed(seed_);
    engine::Log::Info("ropeshot {} starting{}, seed {}", ROPESHOT_VERSION, options_.headless ? " headless" : "",
                      seed_);

    // The store is opened after the data folder is settled and bound to Prefs before a scene
    // loads, so game code finds its saved values from the start.
    store_ = engine::KeyValueStore::Open(engine::Paths::DataDir() / kStoreFileName);
    engine::Prefs::Bind(store_.get());
    if (!StartFromRecordedStore()) return Fail("the run does not start: the store holds other progress");

    // The types have to be registered before ApplyLevelOverride loads a template and before the
    // first scene is built.
    RegisterAllTypes();
    ResetProcessState();
    // A headless run has no window to give a size, so it takes the recorded one or the canvas
    // size. This comes before the replay warnings and the recorder, which both read the input's
    // screen size.
    if (options_.headless) {
        world_->Service<engine::Input>().SetScreenSize(
            recorded_.screen.value_or(glm::vec2(Script::kCanvasWidth, Script::kCanvasHeight)));
    }
    WarnWhereTheReplayDiffers();
    // The world is given a plain pointer to this renderer, so Shutdown destroys the world first.
    if (options_.headless) {
        nullRenderer_ = std::make_unique<engine::NullRenderer>();
        nullRenderer_->Init();
        world_->Service<engine::RenderSystem>().SetBackend(nullRenderer_.get());
    }
    // Hooks that were set before Init are kept; only the empty ones get the runner's own answers.
    if (!hooks_.worldToScreen) hooks_.worldToScreen = [this](glm::vec3 point) { return ThroughMainCamera(point); };
    if (!hooks_.locateElement) {
        hooks_.locateElement = [this](std::string_view name) { return engine::FindElementScreenCenter(*world_, name); };
    }
    ConnectAdStandIn();
    if (!ApplyLevelOverride()) return Fail("the run does not start: the level cannot be played");
    if (!CheckPhysicsSettings()) return Fail("the run does not start: the physics settings are broken");
    // Recording starts once the seed, store, screen size and level path are settled, as its header
    // copies them, and before the first scene can change the store.
    if (options_.record) StartRecording();

    InstallSceneLoader();
    // No Fail here: when the scene cannot be built, the loader installed above has already logged
    // it and set the exit code.
    if (!world_->LoadSceneNow(0)) return false;
    started_ = true;
    return true;
}

// The level flow loads templates by their path inside the asset folder; --level may name the file either
// that way or as a path of the file system that leads into the folder.
bool Runner::ApplyLevelOverride() {
    // The override is static and may still hold the level of an earlier run in this process.
    game::LevelManager::SetLevelOverride("");
    if (!options_.level) return true;
    const std::filesystem::path assets = engine::Paths::AssetDir();
    std::error_code ec;
    std::filesystem::path file = *options_.level;
    // The path is tried as given first, and only then inside the asset folder. An absolute path is
    // not joined.
    if (!std::filesystem::is_regular_file(file, ec) && file.is_relative()) file = assets / file;
    if (!std::filesystem::is_regular_file(file, ec)) {
        const bool exists = std::filesystem::exists(file, ec);
        engine::Log::Error("--level {}: {}", options_.level->string(), exists ? "not a regular file" : "no such file");
        return false;
    }
    // Both sides are resolved first, so links and ".." cannot hide where the file lies. With
    // assets in /a, the file /a/x/../b.json gives "b.json", while /c/b.json gives "../c/b.json"
    // and is refused.
    const auto inside = std::filesystem::weakly_canonical(file, ec).lexically_relative(
        std::filesystem::weakly_canonical(assets, ec));
    if (inside.empty() || *inside.begin() == "..") {
        engine::Log::Error("--level {}: not a file of the asset folder {}", options_.level->string(), assets.string());
        return false;
    }
    // Loaded now, so that a file that is no level stops the run with its faults instead of leaving the level
    // flow to fall back on the stored level; the level flow finds it loaded.
    const std::string path = inside.generic_string();
    auto& database = world_->Service<engine::AssetDatabase>();
    const engine::GameObject* root = database.Template(path);
    if (!root) {
        engine::Log::Error("--level {}: \"{}\" is not a template the asset folder can load", options_.level->string(),
                           path);
        return false;
    }
    if (!root->GetComponent<game::Level>()) {
        engine::Log::Error("--level {}: the root of \"{}\" has no Level component", options_.level->string(), path);
        return false;
    }
    // Set only after the checks have passed. The path inside the asset folder is also what a
    // recording of this run names as its level.
    game::LevelManager::SetLevelOverride(path);
    levelPath_ = path;
    return true;
}

// Makes the store match the recording's starting progress without overwriting other progress. If
// the recording has Level 3, a store with exactly that goes on, an empty store is filled with it,
// and a store with Level 4 stops the run.
bool Runner::StartFromRecordedStore() {
    if (!recorded_.store || !store_) return true;
    const std::map<std::string, int32_t> held = store_->All();
    if (held == *recorded_.store) return true;
    if (held.empty()) {
        for (const auto& [key, value] : *recorded_.store) store_->SetInt(key, value);
        // The copied progress is saved at once, and a failed save stops the start as well.
        return store_->Save();
    }
    engine::Log::Error("{}: /store: the recording starts from other progress than {} holds; replay it with "
                       "--data-dir on a folder of its own",
                       options_.script->string(), (engine::Paths::DataDir() / kStoreFileName).string());
    return false;
}

// Differences are only warned about and the replay goes on. It runs after the seed and the
// headless screen size are settled, since it compares the values the run will really use.
void Runner::WarnWhereTheReplayDiffers() {
    if (!options_.script) return;
    const std::string file = options_.script->string();
    const char* parts = "the replay will part from the recording";
    if (recorded_.fps && *recorded_.fps != options_.fps) {
        engine::Log::Warning("{}: recorded at {} frames per second, played at {}: {}", file, *recorded_.fps,
                             options_.fps, parts);
    }
    if (recorded_.seed && *recorded_.seed != seed_) {
        engine::Log::Warning("{}: recorded with seed {}, played with seed {}: {}", file, *recorded_.seed, seed_, parts);
    }
    if (recorded_.level && options_.level && *options_.level != *recorded_.level) {
        engine::Log::Warning("{}: recorded on the level {}, played on {}: {}", file, *recorded_.level,
                             options_.level->string(), parts);
    }
    const glm::vec2 screen = world_->Service<engine::Input>().ScreenSize();
    if (recorded_.screen && *recorded_.screen != screen) {
        engine::Log::Warning("{}: recorded on a {} x {} screen, played on {} x {}: {}", file, recorded_.screen->x,
                             recorded_.screen->y, screen.x, screen.y, parts);
    }
}

void Runner::StartRecording() {
    ScriptHeader header;
    header.seed = seed_;
    header.fps = options_.fps;
    if (!levelPath_.empty()) header.level = levelPath_;
    if (store_) header.store = store_->All();
    // A headless replay of a recording with a player keeps that mark, so a recording made from the
    // replay can be replayed the same way.
    header.player = !options_.headless || recorded_.player;
    recorder_ = std::make_unique<Recorder>(world_->Service<engine::Input>(), std::move(header));
    // The listener stays set after Shutdown drops the recorder, hence the test inside it.
    adAnswers_.SetListener([this](AdAnswer answer) {
        if (recorder_) recorder_->AdAnswered(answer);
    });
}

// Walks the recorded hashes alongside the run's own. The position only moves forward, so both have
// to come in rising frame order. With hashes recorded at frames 50 and 100 and a call for frame
// 100, the one at 50 is skipped and not counted, which later keeps the report from saying that the
// replay matches.
void Runner::CompareWithRecording(const TimedHash& now) {
    // Frames of another length meet the recording's at no frame number; the warning at the start said so.
    if (recorded_.fps && *recorded_.fps != options_.fps) return;
    const auto& recorded = recorded_.hashes;
    while (nextRecorded_ < recorded.size() && recorded[nextRecorded_].frame < now.frame) ++nextRecorded_;
    if (nextRecorded_ >= recorded.size() || recorded[nextRecorded_].frame != now.frame) return;
    const TimedHash& then = recorded[nextRecorded_++];
    ++hashesCompared_;
    // Only the first difference is kept and logged; later ones are still counted as compared.
    if (then.hash == now.hash || partedAt_) return;
    partedAt_ = std::make_pair(then, now);
    engine::Log::Warning("{}: the replay parts from the recording by {} s (frame {}): hash {}, recorded {}",
                         options_.script->string(), now.t, now.frame, HashText(now.hash), HashText(then.hash));
}

// The physics world reads its settings when the first scene needs it and falls back on built-in ones, a
// different game; so a broken file stops the run here, with its faults. An asset folder without the file
// has nothing to check.
bool Runner::CheckPhysicsSettings() {
    const std::filesystem::path file = engine::PhysicsSettings::DefaultFile();
    std::error_code ec;
    // The status is that of the link itself, so a link that leads nowhere counts as present and
    // goes on to Load instead of passing as no file.
    if (!std::filesystem::exists(std::filesystem::symlink_status(file, ec))) return true;
    std::vector<std::string> errors;
    if (engine::PhysicsSettings::Load(file, errors)) return true;
    for (const std::string& e : errors) engine::Log::Error("{}", e);
    return false;
}

// The scene loader of engine::InstallSceneLoader, and a scene that cannot be built ends the run: the game
// has nothing to play. The asset database has logged the file's faults.
void Runner::InstallSceneLoader() {
    world_->SetSceneLoader([this](engine::World& world, int buildIndex) {
        auto& assets = world.Service<engine::AssetDatabase>();
        const std::string path = assets.ScenePath(buildIndex);
        // An empty path means that the build index has no scene; it fails like a scene that cannot
        // be loaded and shows as "?" in the message.
        if (!path.empty() && assets.LoadScene(path)) return true;
        Fail(fmt::format("the run {}: scene {} (build index {}) could not be built",
                         started_ ? "ends" : "does not start", path.empty() ? std::string("?") : path, buildIndex));
        return false;
    });
}

// The script's "ad" answers go to the ad stand-in, one per show request; in a window the player answers
// those the script leaves open. Another ad network put in place answers for itself.
void Runner::ConnectAdStandIn() {
    auto* standIn = dynamic_cast<engine::AdMediationStandIn*>(&engine::Services::Of(*world_).GetAds());
    if (!standIn) return;
    standIn->SetAnswerSource([this] { return adAnswers_.Take(); });
    // A recording made in a window replays the player's presses on the panel: the player is there again.
    standIn->SetPlayerPresent(!options_.headless || recorded_.player);
}

// Gives the camera's x and y in screen pixels, or nothing for a point whose depth is zero or less,
// that is, not in front of the camera.
std::optional<glm::vec2> Runner::ThroughMainCamera(glm::vec3 point) {
    const engine::Camera* camera = engine::Camera::Main(*world_);
    if (!camera) {
        // Warned about once a run, since a drag can ask for points again and again.
        if (!warnedNoCamera_) {
            engine::Log::Warning("drag: the scene has no camera; using the default view ({} units high, centred on "
                                 "the origin)",
                                 kDefaultViewHeight);
            warnedNoCamera_ = true;
        }
        return DefaultWorldToScreen(point, world_->Service<engine::Input>().ScreenSize());
    }
    const glm::vec3 screen = camera->WorldToScreenPoint(point);
    if (screen.z <= 0) return std::nullopt;
    return glm::vec2(screen);
}

void Runner::OpenLogFile() {
    const auto file = engine::Paths::StateDir() / kLogFileName;
    std::error_code ec;
    // The previous run's log stays beside the new one for a report of what went wrong.
    if (std::filesystem::exists(file, ec)) {
        // The rename replaces an older ".1" file, so one earlier log is kept. Its error is
        // ignored, as a log that cannot be moved should not stop the run.
        std::filesystem::rename(file, std::filesystem::path(file).concat(".1"), ec);
    }
    if (!engine::Log::OpenFile(file)) engine::Log::Warning("{}: cannot write the log file", file.string());
}

// Log lines and journal entries go into one list in the order they happen, each with the clock's
// time. Both listeners capture this runner, so StopCollecting has to remove them before it goes
// away.
void Runner::StartCollecting() {
    collecting_ = true;
    logListener_ = engine::Log::AddListener([this](const engine::LogLine& line) {
        events_.push_back({Clock(), "log", std::string(LogPrefix(line.level)) + line.text});
    });
    engine::Journal::SetListener([this](std::string_view kind, const nlohmann::json& value) {
        events_.push_back({Clock(), std::string(kind), value});
    });
}

void Runner::StopCollecting() {
    if (!collecting_) return;
    collecting_ = false;
    engine::Log::RemoveListener(logListener_);
    engine::Journal::SetListener(nullptr);
}

// No script counts as success. Faults are logged whether or not a script comes back, but only a
// missing script stops the run.
bool Runner::LoadScript() {
    if (!options_.script) return true;
    std::vector<std::string> errors;
    auto script = Script::Load(*options_.script, errors);
    for (const auto& e : errors) engine::Log::Error("{}", e);
    if (!script) return false;
    // The header is copied out before the script is moved into its player, because the rest of
    // Init and the replay checks read it.
    recorded_ = script->Header();
    script_ = std::make_unique<ScriptPlayer>(std::move(*script), world_->Service<engine::Input>(), hooks_,
                                             adAnswers_);
    // Only a headless run lets the script change the screen size.
    script_->SetResizesScreen(options_.headless);
    return true;
}

// The script queues its events first, the recorder then stamps them, and the tick comes last. In
// another order a recording would give events a different frame from the one they acted in.
void Runner::Frame(float realDeltaSeconds) {
    if (!initialised_ || shutDown_ || exitCode_ != 0) return;
    // A negative delta becomes 0 and a long stall is cut to the engine's maximum, so the clock can
    // fall behind real time.
    const float dt = std::clamp(realDeltaSeconds, 0.0f, engine::Time::kMaximumDeltaTime);
    const double frameTime = Clock() + static_cast<double>(dt);
    if (script_) script_->Advance(frameTime);
    if (recorder_) recorder_->Stamp(frameTime);
    world_->Tick(dt);
    ++frames_;
    TakeHashes();
}

uint64_t Runner::StateHash() const { return world_ ? ropeshot::StateHash(*world_, store_.get()) : 0; }

// Hashes the state on the first frame that reaches a new whole second. At 50 frames a second the
// clock may read 0.99999 after frame 50; the slack lifts it past 1, so the hash falls on that
// frame and not on the next. A frame that crosses several seconds takes one hash.
void Runner::TakeHashes() {
    const auto second = static_cast<int64_t>(std::floor(Clock() + kClockSlack));
    if (second <= hashedSecond_) return;
    hashedSecond_ = second;
    hashes_.push_back({Clock(), frames_, StateHash()});
    CompareWithRecording(hashes_.back());
}

bool Runner::Finished() const {
    // Shutdown sets shutDown_ before it drops the world, so this return also keeps the lines below
    // from using a world that is gone.
    if (stopRequested_ || gStopSignal != 0 || !initialised_ || shutDown_ || exitCode_ != 0) return true;
    if (const auto* window = world_->FindService<engine::WindowMode>(); window && window->QuitRequested()) return true;
    // --seconds wins over the recorded length. With either of them set, a script that finishes
    // early does not end the run.
    if (const auto end = options_.seconds ? options_.seconds : recorded_.seconds) return Clock() + kClockSlack >= *end;
    // Without a time limit, a headless run ends with its script, and a run in a window goes on
    // until it is told to quit.
    return options_.headless && script_ && script_->Finished();
}

// Ends the run in a fixed order: last hash, pause, recording, teardown, save, report, log file.
// Each step that fails sets the exit code, and the steps after it still run.
int Runner::Shutdown() {
    if (shutDown_) return exitCode_;
    shutDown_ = true;
    // The state at the end is hashed unless the last frame was hashed already; a run of no frames
    // gets a hash at frame 0.
    if (started_ && (hashes_.empty() || hashes_.back().frame != frames_)) {
        // Before the pause and the teardown, which the next frame of the run would not have seen either.
        hashes_.push_back({Clock(), frames_, StateHash()});
        CompareWithRecording(hashes_.back());
    }
    if (initialised_) {
        world_->SetApplicationPaused(true);
        // Events left unplayed only give a warning, while failures counted by the script player
        // change the exit code.
        if (started_ && script_ && !script_->Finished()) {
            engine::Log::Warning("script: the run ended before its last events were played");
        }
        if (script_ && script_->Failures() > 0) exitCode_ = kExitFailure;
    }
    // Kept before the world goes, as Clock answers with it during and after the teardown.
    finalClock_ = Clock();
    // The recorder refers to the world's input and takes its listener off when destroyed, so it
    // has to finish before the world does.
    if (recorder_) {
        std::string problem;
        if (!recorder_->Write(*options_.record, finalClock_, hashes_, problem)) {
            engine::Log::Error("{}: the recording {}", options_.record->string(), problem);
            exitCode_ = kExitFailure;
        }
        recorder_.reset();
    }
    // Teardown first: components that write progress in OnDisable or OnDestroy are saved with the rest.
    world_.reset();
    nullRenderer_.reset();
    script_.reset();
    if (store_ && !store_->Save()) exitCode_ = kExitFailure;
    engine::Prefs::Bind(nullptr);
    wallSeconds_ = std::chrono::duration<double>(std::chrono::steady_clock::now() - wallStart_).count();
    if (initialised_) engine::Log::Info("ropeshot stopped after {} frames", frames_);
    // Collecting stops after the closing log line, so the report includes it. The report comes
    // before the log file is closed, so a failure to write it is still logged there.
    StopCollecting();
    if (initialised_ && options_.report) WriteReport();
    if (initialised_) {
        // Clears what this run set for the whole process, so the next runner does not inherit its
        // level or data folder.
        game::LevelManager::SetLevelOverride("");
        engine::Log::CloseFile();
        if (options_.dataDir) engine::Paths::ClearOverride();
    }
    return exitCode_;
}

int Runner::RunHeadless() {
    if (Init()) {
        const float dt = 1.0f / static_cast<float>(std::max(options_.fps, 1));
        while (!Finished()) Frame(dt);
    }
    return Shutdown();
}

// Can be called during the run or after Shutdown, since the store, hashes and events outlive the
// world.
nlohmann::json Runner::Report() const {
    nlohmann::json events = nlohmann::json::array();
    // The kind serves as the key, so a log line becomes {"t": 1.5, "log": "text"}.
    for (const Entry& e : events_) events.push_back({{"t", e.t}, {e.kind, e.value}});
    nlohmann::json hashes = nlohmann::json::array();
    for (const TimedHash& h : hashes_) hashes.push_back({{"t", h.t}, {"frame", h.frame}, {"hash", HashText(h.hash)}});
    nlohmann::json store = nlohmann::json::object();
    if (store_) {
        for (const auto& [key, value] : store_->All()) store[key] = value;
    }
    // Without a store, or for a key it does not hold, the starting value is reported: level 1, no
    // coins, no keys.
    auto stat = [this](const char* key, int32_t fallback) { return store_ ? store_->GetInt(key, fallback) : fallback; };
    // Wall time keeps counting until Shutdown fixes it.
    const double wall = wallSeconds_ ? *wallSeconds_
                                     : std::chrono::duration<double>(std::chrono::steady_clock::now() - wallStart_)
                                           .count();
    nlohmann::json report = {
        {"events", std::move(events)},
        {"statistics", {{"Level", stat("Level", 1)}, {"Coins", stat("Coins", 0)}, {"Keys", stat("Keys", 0)}}},
        {"store", std::move(store)},
        {"hashes", std::move(hashes)},
        {"frames", frames_},
        {"sim_seconds", Clock()},
        {"wall_seconds", initialised_ ? wall : 0.0},
    };
    // A script with neither a frame rate nor hashes in its header has nothing to compare, so it
    // gets no replay section.
    if (recorded_.fps || !recorded_.hashes.empty()) report["replay"] = ReplayReport();
    return report;
}

// A match needs more than the absence of a difference: each recorded hash must have been compared.
// With 10 recorded and a run stopped after 8, "matches" is false while "parted_at" is null. A
// replay at another frame rate compares none.
nlohmann::json Runner::ReplayReport() const {
    nlohmann::json parted = nullptr;
    if (partedAt_) {
        const auto& [then, now] = *partedAt_;
        parted = {{"t", now.t}, {"frame", now.frame}, {"hash", HashText(now.hash)}, {"recorded", HashText(then.hash)}};
    }
    return {
        {"recorded_fps", recorded_.fps ? nlohmann::json(*recorded_.fps) : nlohmann::json(nullptr)},
        {"fps", options_.fps},
        {"hashes_compared", hashesCompared_},
        {"hashes_recorded", recorded_.hashes.size()},
        {"parted_at", std::move(parted)},
        {"matches", !partedAt_ && hashesCompared_ == recorded_.hashes.size()},
    };
}

void Runner::WriteReport() {
    const std::filesystem::path& file = *options_.report;
    std::error_code ec;
    if (file.has_parent_path()) std::filesystem::create_directories(file.parent_path(), ec);
    std::ofstream out(file, std::ios::trunc);
    // Log lines quote paths and file contents, which need not be UTF-8: such bytes become U+FFFD rather
    // than an exception that would end the process before the report is written.
    out << Report().dump(2, ' ', false, nlohmann::json::error_handler_t::replace) << '\n';
    // Closed before the test so that an error in the final flush counts. The exit code set here
    // still reaches the caller, as Shutdown returns it afterwards.
    out.close();
    if (!out) {
        engine::Log::Error("{}: cannot write the report", file.string());
        exitCode_ = kExitFailure;
    }
}

}  // namespace ropeshot
