/*
 * Plays whole runs of Runner without a window on small fixture scenes and judges them by exit
 * code, report, log and saved store. The fixture points the engine at the test assets and gives
 * each test its own state folder, and Headless builds the options from it. Two probe components
 * write "state" entries into the journal, and States picks them out of the report. Tests either
 * call RunHeadless for a whole run, or Init, Frame and Shutdown in that order when they must act
 * in between. The asset folder is set for the whole process, so it is put back after each test.
 */
#include <unistd.h>

#include <fstream>

#include <gtest/gtest.h>

#include "app/Runner.h"
#include "engine/core/Component.h"
#include "engine/core/Journal.h"
#include "engine/core/Log.h"
#include "engine/core/Paths.h"
#include "engine/core/TypeDefinition.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/render/Camera.h"
#include "engine/store/KeyValueStore.h"
#include "engine/store/Prefs.h"
#include "engine/ui/PointerHandlers.h"
#include "game/ads_analytics/LevelLengthTimer.h"
#include "game/ads_analytics/MyAdsManager.h"
#include "game/ads_analytics/MyAnalyticsManager.h"
#include "game/ads_analytics/MySocialAnalytics.h"
#include "game/app/AppAnalyticsInstaller.h"

namespace ropeshot {
namespace {

// Stands in for the game in the fixture scenes: reports random draws and presses through the journal, loads
// the next scene like the init scene's start-up does, and counts application pauses in the store.
class RunnerProbe : public engine::Component {
    ENGINE_TYPE(RunnerProbe, engine::Component)
public:
    std::string label;
    // Build index of the scene that Start loads; a negative value such as the default loads none.
    int loadScene = -1;
    static void DeclareFields(engine::FieldList<RunnerProbe>& f) {
        f("label", &RunnerProbe::label)("loadScene", &RunnerProbe::loadScene);
    }

    void Start() override {
        // The entry is recorded before the load, so a probe reports itself even when the next
        // scene fails to build. Braced lists are evaluated left to right, so the three draws leave
        // the random source in a fixed order and one seed gives one list.
        engine::Random& r = world().GetRandom();
        engine::Journal::Record("state", {{"probe", label},
                                          {"draws", {r.Range(0, 1 << 30), r.Range(0, 1 << 30), r.Range(0, 1 << 30)}}});
        if (loadScene >= 0) world().LoadScene(loadScene);
    }
    void Update() override {
        const engine::Input& input = world().Service<engine::Input>();
        // True only in the frame of the press, so a drag held over many frames gives a single
        // entry.
        if (input.GetMouseButtonDown()) {
            engine::Journal::Record("state", {{"down", {input.MousePosition().x, input.MousePosition().y}}});
        }
    }
    void OnApplicationPause(bool paused) override {
        // Only going into the pause counts, not coming back from it. The count is read, raised and
        // written back, so a second run on the same state folder goes on from the first one's
        // value.
        if (paused) engine::Prefs::SetInt("ProbePauses", engine::Prefs::GetInt("ProbePauses") + 1);
    }
};
ENGINE_DEFINE_TYPE(RunnerProbe)

// An interface element that reports the clicks it receives.
class ClickProbe : public engine::Component, public engine::PointerClickHandler {
    ENGINE_TYPE(ClickProbe, engine::Component)
public:
    void OnPointerClick(const engine::PointerEventData& data) override {
        // The object's name goes into the entry, so a test can tell which element got the click.
        engine::Journal::Record("state", {{"clicked", gameObject().Name()}, {"at", {data.position.x, data.position.y}}});
    }
};
ENGINE_DEFINE_TYPE(ClickProbe)

class RunnerTest : public testing::Test {
protected:
    void SetUp() override {
        // The types must be registered before a scene that names them is built; an unregistered
        // name is reported as an unknown component type.
        engine::TypeRegistry::Register<RunnerProbe>();
        engine::TypeRegistry::Register<ClickProbe>();
        engine::Paths::SetAssetDir(std::filesystem::path(ROPESHOT_TEST_DATA_DIR) / "app/assets");
        // Test name and process id keep tests that run side by side out of each other's folders.
        dir_ = std::filesystem::path(testing::TempDir()) /
               ("runner-" + std::string(testing::UnitTest::GetInstance()->current_test_info()->name()) + "-" +
                std::to_string(getpid()));
        // Leftovers would change the pause count and the report. The folder is not made again
        // here, so a test that puts something into it creates it first.
        std::filesystem::remove_all(dir_);
    }
    // Several tests switch to a folder of broken assets, which must not stay in force for tests
    // that follow in this process.
    void TearDown() override { engine::Paths::SetAssetDir(ROPESHOT_ASSET_DIR); }

    // Seconds are game time, played in steps of 0.02: 0.5 gives 25 frames. The seed is fixed, so a
    // run repeats unless the test sets another.
    RunOptions Headless(double seconds) const {
        RunOptions o;
        o.headless = true;
        o.dataDir = dir_;
        o.seconds = seconds;
        o.seed = 7;
        return o;
    }

    std::filesystem::path WriteFile(const std::string& name, std::string_view text) const {
        std::filesystem::create_directories(dir_);
        const auto file = dir_ / name;
        // The unnamed stream closes at the end of the statement, so the text is written out before
        // the path is handed to a runner.
        std::ofstream(file) << text;
        return file;
    }

    // The probe's journal entries (the "state" events), in order.
    static std::vector<nlohmann::json> States(const nlohmann::json& report) {
        std::vector<nlohmann::json> out;
        for (const auto& e : report["events"]) {
            // Entries are copied, so the result outlives a report passed as a temporary.
            if (e.contains("state")) out.push_back(e);
        }
        return out;
    }

    std::filesystem::path dir_;
};

TEST_F(RunnerTest, ReportHasTheDocumentedShape) {
    Runner runner(Headless(0.5));
    ASSERT_EQ(runner.RunHeadless(), 0);
    const nlohmann::json report = runner.Report();

    std::vector<std::string> keys;
    // A JSON object of this library iterates in key order, so the expected list is alphabetical
    // whatever order the report was filled in.
    for (const auto& [key, value] : report.items()) keys.push_back(key);
    EXPECT_EQ(keys, (std::vector<std::string>{"events", "frames", "hashes", "sim_seconds", "statistics", "store",
                                              "wall_seconds"}));
    // 0.5 s at 50 frames a second.
    EXPECT_EQ(report["frames"], 25);
    EXPECT_NEAR(report["sim_seconds"].get<double>(), 0.5, 1e-4);
    EXPECT_GE(report["wall_seconds"].get<double>(), 0.0);
    EXPECT_EQ(report["statistics"], (nlohmann::json{{"Level", 1}, {"Coins", 0}, {"Keys", 0}}));
    // Written by the pause at the end of the run, so it also shows that the store is read after
    // that pause. Two live probes would have made it 2: the init scene's probe has gone with its
    // scene.
    EXPECT_EQ(report["store"], (nlohmann::json{{"ProbePauses", 1}}));

    const std::set<std::string> kinds{"state", "log", "haptic", "analytics", "ad"};
    bool sawLog = false;
    for (const auto& e : report["events"]) {
        // Two keys, one of them "t", leave exactly one other key. The search below relies on that,
        // as it uses its result without comparing it to the end.
        ASSERT_TRUE(e.is_object() && e.size() == 2 && e.contains("t")) << e;
        ASSERT_TRUE(e["t"].is_number()) << e;
        const auto kind = std::find_if(e.items().begin(), e.items().end(), [](const auto& i) { return i.key() != "t"; });
        EXPECT_TRUE(kinds.count(kind.key())) << e;
        sawLog = sawLog || kind.key() == "log";
    }
    EXPECT_TRUE(sawLog);

    // The init scene starts in the first frame and loads the game scene, which starts in the second.
    const auto states = States(report);
    ASSERT_EQ(states.size(), 2u);
    EXPECT_EQ(states[0]["state"]["probe"], "init");
    // Game time moves on before a frame's objects start, so the first frame runs at 0.02 s, not at
    // 0.
    EXPECT_NEAR(states[0]["t"].get<double>(), 0.02, 1e-6);
    EXPECT_EQ(states[1]["state"]["probe"], "game");
    EXPECT_NEAR(states[1]["t"].get<double>(), 0.04, 1e-6);
}

TEST_F(RunnerTest, TheSameSeedRepeatsTheDrawsAndAnotherDoesNot) {
    // The runs share one state folder, and the pause count that each leaves there must not affect
    // the draws. Each result holds two lists, one from the init probe and one from the game probe.
    auto draws = [this](uint64_t seed) {
        RunOptions o = Headless(0.1);
        o.seed = seed;
        Runner runner(o);
        // EXPECT rather than ASSERT, because a fatal assertion returns without a value and this
        // lambda returns one.
        EXPECT_EQ(runner.RunHeadless(), 0);
        EXPECT_EQ(runner.Seed(), seed);
        nlohmann::json all = nlohmann::json::array();
        for (const auto& s : States(runner.Report())) all.push_back(s["state"]["draws"]);
        return all;
    };
    const auto first = draws(42);
    ASSERT_EQ(first.size(), 2u);
    EXPECT_EQ(draws(42), first);
    EXPECT_NE(draws(43), first);
}

TEST_F(RunnerTest, HashesComeAtEveryWholeSecondAndAtTheEnd) {
    int run = 0;
    // Plays 2.5 s, or 125 frames, and returns the hashes from the report.
    auto hashes = [&](uint64_t seed) {
        RunOptions o = Headless(2.5);
        o.seed = seed;
        // Each from a fresh install: the probe leaves a count in the store.
        o.dataDir = dir_ / std::to_string(run++);
        Runner runner(o);
        EXPECT_EQ(runner.RunHeadless(), 0);
        return runner.Report()["hashes"];
    };
    const nlohmann::json first = hashes(7);
    ASSERT_EQ(first.size(), 3u) << first;
    // Whole seconds fall on frames 50 and 100; the last hash belongs to the final frame, 125, at
    // 2.5 s.
    const std::vector<int> frames{50, 100, 125};
    for (size_t i = 0; i < first.size(); ++i) {
        EXPECT_EQ(first[i]["frame"], frames[i]);
        EXPECT_NEAR(first[i]["t"].get<double>(), frames[i] / 50.0, 1e-4);
        const std::string text = first[i]["hash"].get<std::string>();
        // A 64-bit value written with all its leading zeros, in lower case.
        EXPECT_EQ(text.size(), 16u);
        EXPECT_EQ(text.find_first_not_of("0123456789abcdef"), std::string::npos) << text;
    }
    // The second run has another state folder and takes another wall time, so neither may enter a
    // hash.
    EXPECT_EQ(hashes(7), first);
    // The random source is part of the state.
    EXPECT_NE(hashes(8).back()["hash"], first.back()["hash"]);
}

TEST_F(RunnerTest, ARunStartsWithTheClassWideStateOfAFreshProcess) {
    // What an earlier run in the same process leaves behind.
    game::MyAdsManager::RewardedLoaded();
    game::MyAnalyticsManager::SetLevelsRandomizer(false);
    game::MyAnalyticsManager::LevelStart(4, "easy");
    game::LevelLengthTimer::Value = 12;
    game::MySocialAnalytics::savedMessage = "held";
    game::AppAnalyticsInstaller::AnalyticsInitialized = true;

    Runner runner(Headless(0.1));
    // Checked between Init and the first frame, before game code has had a chance to change the
    // values.
    ASSERT_TRUE(runner.Init());
    EXPECT_FALSE(game::MyAdsManager::IsRewardedLoaded());
    EXPECT_EQ(game::MyAnalyticsManager::TotalLevelStartCounter(), 0);
    EXPECT_EQ(game::MyAnalyticsManager::LevelPreviousNumber(), -1);
    EXPECT_EQ(game::LevelLengthTimer::Value, 0);
    EXPECT_EQ(game::MySocialAnalytics::savedMessage, "");
    EXPECT_FALSE(game::AppAnalyticsInstaller::AnalyticsInitialized);
    // Shutdown returns the exit code; a run that was set up but played no frame still counts as a
    // success.
    EXPECT_EQ(runner.Shutdown(), 0);
}

TEST_F(RunnerTest, ScriptPressesReachTheGameAtTheirTime) {
    RunOptions o = Headless(0.3);
    o.script = WriteFile("s.json", R"({"events": [{"t": 0.1, "down": [540, 0]}, {"t": 0.2, "up": true}]})");
    Runner runner(o);
    ASSERT_EQ(runner.RunHeadless(), 0);
    const auto states = States(runner.Report());
    // Two start entries, then the press. Script points count from the top left and the screen from
    // the bottom left, so canvas y 0 arrives as 1920.
    ASSERT_EQ(states.size(), 3u);
    EXPECT_NEAR(states[2]["t"].get<double>(), 0.1, 1e-6);
    EXPECT_EQ(states[2]["state"]["down"], (nlohmann::json{540.0, 1920.0}));
}

TEST_F(RunnerTest, DragsInASceneWithoutACameraUseTheDefaultViewAndSaySoOnce) {
    // Made before the runner, so that it also catches lines from the set-up.
    engine::LogCapture log;
    RunOptions o = Headless(0.5);
    o.script = WriteFile("s.json", R"({"events": [{"t": 0.1, "drag": {"from": [1, 0], "to": [0, 0], "hold": 0.1}},
                                                  {"t": 0.3, "drag": {"from": [0, 0], "to": [1, 0], "hold": 0.1}}]})");
    Runner runner(o);
    ASSERT_EQ(runner.RunHeadless(), 0);
    const auto states = States(runner.Report());
    // Two start entries and one press for each drag. The default view shows 96 pixels a unit
    // around the screen centre, so world (1, 0) is pressed at (636, 960) and the origin at (540,
    // 960).
    ASSERT_EQ(states.size(), 4u);
    EXPECT_EQ(states[2]["state"]["down"], (nlohmann::json{540.0 + 96.0, 960.0}));
    EXPECT_EQ(states[3]["state"]["down"], (nlohmann::json{540.0, 960.0}));
    size_t warnings = 0;
    // Each match adds 1. Both drags project a point in frame after frame, yet the warning may
    // appear only once.
    for (const auto& line : log.Lines()) warnings += line.text.find("the scene has no camera") != std::string::npos;
    EXPECT_EQ(warnings, 1u);
}

TEST_F(RunnerTest, DragsGoThroughTheMainCamera) {
    RunOptions o = Headless(0.5);
    o.script = WriteFile("s.json", R"({"events": [{"t": 0.1, "drag": {"from": [1, 0], "to": [0, 0], "hold": 0.1}}]})");
    Runner runner(o);
    // Stepped by hand, because the camera can only be added once Init has set up the world.
    ASSERT_TRUE(runner.Init());
    engine::GameObject& eye = runner.World().CreateGameObject("Camera");
    eye.transform().SetPosition({0, 0, -10});
    eye.AddComponent<engine::Camera>();
    // The init scene loads the game scene in the first frame. The camera has to outlive that
    // change, as the press comes only at 0.1 s.
    runner.World().DontDestroyOnLoad(eye);
    while (!runner.Finished()) runner.Frame(0.02f);
    ASSERT_EQ(runner.Shutdown(), 0);
    const auto states = States(runner.Report());
    ASSERT_EQ(states.size(), 3u);
    // 60 degrees of view over 1920 pixels, 10 units away: 960 / (10 tan 30°) pixels per unit.
    const double pixelsPerUnit = 960.0 / (10.0 * std::tan(glm::radians(30.0)));
    // About 166.3 pixels a unit, so the press is at x 706.3. The default view would give 636, so
    // the two cannot be confused.
    EXPECT_NEAR(states[2]["state"]["down"][0].get<double>(), 540.0 + pixelsPerUnit, 1e-2);
    EXPECT_NEAR(states[2]["state"]["down"][1].get<double>(), 960.0, 1e-2);
}

TEST_F(RunnerTest, ABrokenScriptStopsTheRunBeforeAnySceneIsBuilt) {
    engine::LogCapture log;
    RunOptions o = Headless(1);
    // Two faults in one script: both must be logged, not just the first.
    o.script = WriteFile("bad.json", R"({"events": [{"t": 0, "down": [1]}, {"t": 1, "jump": true}]})");
    Runner runner(o);
    EXPECT_FALSE(runner.Init());
    // The code is set as soon as Init fails, and Shutdown, which may still be called, returns the
    // same one.
    EXPECT_EQ(runner.ExitCode(), 1);
    EXPECT_TRUE(log.Contains(o.script->string() + ": /events/0/down: expected [x, y] in canvas pixels"));
    EXPECT_TRUE(log.Contains(o.script->string() + ": /events/1/jump: unknown event"));
    EXPECT_EQ(runner.Shutdown(), 1);
    EXPECT_TRUE(States(runner.Report()).empty());
}

TEST_F(RunnerTest, AMissingInitSceneFailsTheRun) {
    engine::LogCapture log;
    // The folder exists but holds nothing, so the run fails on the missing build.json before it
    // plays a frame.
    std::filesystem::create_directories(dir_ / "empty-assets");
    engine::Paths::SetAssetDir(dir_ / "empty-assets");
    Runner runner(Headless(1));
    EXPECT_EQ(runner.RunHeadless(), 1);
    EXPECT_EQ(runner.Frames(), 0u);
    EXPECT_TRUE(log.Contains("build.json"));
}

// An asset folder of the fixture scenes with files added or replaced, for runs that meet broken content.
std::filesystem::path FixtureAssetsWith(const std::filesystem::path& dir,
                                        const std::vector<std::pair<std::string, std::string>>& files) {
    // Callers reuse one folder for several cases. Without this a file from the case before would
    // linger, and the copy would stop at files that already exist.
    std::filesystem::remove_all(dir);
    // The copy creates only the last folder of its target, so the parents must be there.
    std::filesystem::create_directories(dir.parent_path());
    std::filesystem::copy(std::filesystem::path(ROPESHOT_TEST_DATA_DIR) / "app/assets", dir,
                          std::filesystem::copy_options::recursive);
    for (const auto& [path, text] : files) {
        // An added file may lie in a folder the fixtures lack.
        std::filesystem::create_directories((dir / path).parent_path());
        std::ofstream(dir / path, std::ios::binary | std::ios::trunc) << text;
    }
    return dir;
}

TEST_F(RunnerTest, ALevelFlagNamingNoPlayableLevelStopsTheRunWithItsFaults) {
    // The file is relative to the asset folder; it is both written there and named by the level
    // option.
    struct Case {
        const char* name;
        const char* file;
        std::string text;
        const char* fault;  // in the log
    };
    // The first three parse but hold no playable level, and the rest break while being read. The
    // syntax case is 44 characters long and lacks its last brace, so the fault is at column 45,
    // just past the end. 1e400 is beyond what a double holds, about 1.8e308.
    const Case cases[] = {
        {"scene", "scenes/other.json", R"({"objects": []})", "scenes/other.json: missing \"root\""},
        {"data_asset", "data/vibro.json", R"({"type": "Material", "fields": {}})",
         "data/vibro.json: missing \"root\""},
        {"template_without_level", "templates/box.json", R"({"root": {"name": "Box"}})",
         "the root of \"templates/box.json\" has no Level component"},
        {"syntax", "levels/broken.json", R"({"root": {"components": [{"type": "Level"}]})",
         "levels/broken.json: line 1, column 45: syntax error"},
        {"number_out_of_range", "levels/far.json", R"({"root": {"position": [0, 1e400, 0]}})",
         "levels/far.json: /root/position/1: number 1e400 is out of range"},
        {"unknown_component", "levels/odd.json", R"({"root": {"components": [{"type": "Level"}, {"type": "Nope"}]}})",
         "levels/odd.json: /root/components/1/type: unknown component type \"Nope\""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto assets = FixtureAssetsWith(dir_ / "assets", {{c.file, c.text}});
        engine::Paths::SetAssetDir(assets);
        // A new capture for each case, so that a line logged by an earlier one cannot satisfy this
        // check.
        engine::LogCapture log;
        RunOptions o = Headless(1);
        o.level = assets / c.file;
        Runner runner(o);
        // The level is examined during Init, so a bad one ends the run with no frame played and no
        // probe started.
        EXPECT_FALSE(runner.Init());
        EXPECT_EQ(runner.Shutdown(), 1);
        EXPECT_EQ(runner.Frames(), 0u);
        EXPECT_TRUE(log.Contains(c.fault)) << "no line with: " << c.fault;
        EXPECT_TRUE(States(runner.Report()).empty()) << "a scene was built";
    }
}

TEST_F(RunnerTest, ASceneThatFailsToLoadDuringTheRunEndsItWithExitOne) {
    engine::LogCapture log;
    // The init scene stays intact, so the run begins normally and meets the fault only when the
    // probe loads build index 1.
    engine::Paths::SetAssetDir(FixtureAssetsWith(
        dir_ / "assets", {{"scenes/game.json", R"({"objects": [{"components": [{"type": "Nope"}]}]})"}}));
    Runner runner(Headless(1));
    EXPECT_EQ(runner.RunHeadless(), 1);
    // The first frame is the one that asks for the scene. A broken set-up, by contrast, gives 0
    // frames.
    EXPECT_EQ(runner.Frames(), 1u) << "the run went on after the scene failed";
    EXPECT_TRUE(log.Contains("scenes/game.json: /objects/0/components/0/type: unknown component type \"Nope\""));
    EXPECT_TRUE(log.Contains("the run ends: scene scenes/game.json (build index 1) could not be built"));
}

TEST_F(RunnerTest, BrokenPhysicsSettingsStopTheRunInsteadOfPlayingWithOthers) {
    // One file that parses but has a value out of range, and one that is cut off after a comma.
    const std::pair<const char*, const char*> cases[] = {
        {R"({"substeps": 0})", "physics.json: /substeps"},
        {R"({"gravity": [0, -9.81, 0],)", "physics.json"},
    };
    for (const auto& [text, fault] : cases) {
        SCOPED_TRACE(text);
        engine::Paths::SetAssetDir(FixtureAssetsWith(dir_ / "assets", {{"physics.json", text}}));
        engine::LogCapture log;
        Runner runner(Headless(0.1));
        EXPECT_EQ(runner.RunHeadless(), 1);
        EXPECT_EQ(runner.Frames(), 0u);
        EXPECT_TRUE(log.Contains(fault)) << fault;
    }
}

TEST_F(RunnerTest, ProgressThatCannotBeSavedFailsTheRun) {
    std::filesystem::create_directories(dir_);
    // A link to itself cannot be resolved, so opening the store's path fails. The pause count
    // gives the run something to save, and losing it must show in the exit code.
    std::filesystem::create_symlink(dir_ / Runner::kStoreFileName, dir_ / Runner::kStoreFileName);
    engine::LogCapture log;
    Runner runner(Headless(0.1));
    EXPECT_EQ(runner.RunHeadless(), 1) << "the pause wrote a value that was never saved";
    EXPECT_TRUE(log.Contains("cannot be saved"));
}

// Paths and file contents quoted in log lines need not be UTF-8; the report holds them all the same.
TEST_F(RunnerTest, TheReportIsWrittenWhateverBytesTheLogQuotes) {
    engine::LogCapture log;
    RunOptions o = Headless(0.1);
    // The bytes FF and FE occur nowhere in UTF-8. The file does not exist, so Init fails with a
    // log line that quotes this name.
    o.script = dir_ / "script-\xff\xfe.json";
    o.report = dir_ / "report.json";
    Runner runner(o);
    EXPECT_FALSE(runner.Init());
    // The report is due even from a run that never got through Init.
    EXPECT_EQ(runner.Shutdown(), 1);
    std::ifstream in(*o.report);
    // With exceptions off, text that is no JSON gives a discarded value, which the next line turns
    // into a plain test failure.
    const nlohmann::json written = nlohmann::json::parse(in, nullptr, false);
    ASSERT_FALSE(written.is_discarded());
    EXPECT_NE(written["events"].dump().find("script-\xef\xbf\xbd\xef\xbf\xbd.json: cannot be read"), std::string::npos)
        << "each byte that is not UTF-8 reads as U+FFFD";
}

TEST_F(RunnerTest, TapClicksTheInterfaceElementOfThatName) {
    RunOptions o = Headless(0.3);
    o.script = WriteFile("tap.json", R"({"events": [{"t": 0.1, "tap": "PlayButton"}]})");
    Runner runner(o);
    ASSERT_EQ(runner.RunHeadless(), 0);
    const auto states = States(runner.Report());
    // Two start entries, the press seen by RunnerProbe, then the click seen by ClickProbe.
    ASSERT_EQ(states.size(), 4u);
    // Pressed in the frame at 0.1 s, released (and so clicked) in the next.
    EXPECT_NEAR(states[3]["t"].get<double>(), 0.12, 1e-6);
    EXPECT_EQ(states[3]["state"]["clicked"], "PlayButton");
    EXPECT_EQ(states[3]["state"]["at"], (nlohmann::json{640.0, 560.0}));
}

TEST_F(RunnerTest, ATapOnAMissingElementFailsTheRunButPlaysItOut) {
    engine::LogCapture log;
    RunOptions o = Headless(0.2);
    o.script = WriteFile("tap.json", R"({"events": [{"t": 0, "tap": "ShopButton"}]})");
    Runner runner(o);
    EXPECT_EQ(runner.RunHeadless(), 1);
    // 0.2 s is 10 frames: the failed tap, due in the first, shows in the exit code but does not
    // cut the run short.
    EXPECT_EQ(runner.Frames(), 10u);
    EXPECT_TRUE(log.Contains("tap: no interface element named ShopButton"));
}

TEST_F(RunnerTest, ShutdownSavesWhatThePauseWrote) {
    {
        Runner runner(Headless(0.1));
        ASSERT_EQ(runner.RunHeadless(), 0);
        // Shutdown lets go of the store while the runner object still exists, so later Prefs use
        // cannot reach it.
        EXPECT_EQ(engine::Prefs::Bound(), nullptr);
    }
    // Opened afresh after the runner is gone, so the value can only come from the file.
    auto store = engine::KeyValueStore::Open(dir_ / Runner::kStoreFileName);
    EXPECT_EQ(store->GetInt("ProbePauses"), 1);
}

TEST_F(RunnerTest, ReportFileHoldsTheReport) {
    RunOptions o = Headless(0.1);
    // The folder "out" does not exist yet; the runner has to create it.
    o.report = dir_ / "out/report.json";
    Runner runner(o);
    ASSERT_EQ(runner.RunHeadless(), 0);
    std::ifstream in(*o.report);
    ASSERT_TRUE(in);
    const nlohmann::json written = nlohmann::json::parse(in);
    nlohmann::json expected = runner.Report();
    // Compared with the report still held in memory; 0.1 s makes the 5 frames.
    EXPECT_EQ(written["events"], expected["events"]);
    EXPECT_EQ(written["frames"], 5);
    EXPECT_EQ(written["store"], expected["store"]);
}

TEST_F(RunnerTest, LogFileIsInTheStateFolder) {
    Runner runner(Headless(0.1));
    ASSERT_EQ(runner.RunHeadless(), 0);
    std::ifstream in(dir_ / Runner::kLogFileName);
    std::string first;
    std::getline(in, first);
    // A search from the end that may match only at position 0 is a test for how the line begins.
    EXPECT_EQ(first.rfind("ropeshot ", 0), 0u) << first;
}

}  // namespace
}  // namespace ropeshot
