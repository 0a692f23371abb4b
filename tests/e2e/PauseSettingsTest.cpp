/*
 * Plays scripted input through a full game run and checks pausing, the pause menu, the settings
 * screen and what is left on disk. A test hands timed events to Start, steps the clock to chosen
 * moments with RunUntil, and inspects the live world between steps. Checks on the settings file
 * and the final report come after Stop, which must return 0. Each expectation sits at a time just
 * before or after a scripted event, so moving an event means moving the checks around it.
 */
#include <unistd.h>

#include <fstream>
#include <sstream>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "HeadlessRun.h"
#include "app/Runner.h"
#include "engine/audio/Audio.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/render/WindowMode.h"
#include "engine/store/KeyValueStore.h"
#include "game/app/GameSettings.h"
#include "game/base/GamePause.h"
#include "game/core/GameManager.h"
#include "game/core/Level.h"
#include "game/core/LevelManager.h"
#include "game/gameplay/Hostage.h"
#include "game/ui/PauseMenu.h"
#include "game/ui/SettingsScreen.h"
#include "game/ui/Slider.h"
#include "support/Frame.h"
#include "TestFolder.h"

namespace ropeshot {
namespace {

using Json = nlohmann::json;

using game::test::kFrame;

using test::Slurp;

// The real scenes in-process, driven by scripts of taps, keys and drags: the pause menu over play and the
// settings screen over the start screen.
class PauseSettingsTest : public testing::Test {
protected:
    void SetUp() override {
        // Test name and process id keep runs side by side out of each other's folder; clearing it
        // first drops saved data that would change the starting settings.
        dir_ = std::filesystem::path(testing::TempDir()) /
               ("e2e-pause-" + std::string(testing::UnitTest::GetInstance()->current_test_info()->name()) + "-" +
                          std::to_string(getpid()));
        std::filesystem::remove_all(dir_);
        std::filesystem::create_directories(dir_);
    }

    void Start(const Json& events, const char* level = "levels/level-01.json") {
        RunOptions o = test::HeadlessRun(dir_ / "data", dir_ / "script.json", events);
        o.level = level;
        o.seconds = 60;  // the tests say when to stop
        // A second Start in one test destroys the earlier runner here, after the new one is
        // constructed but before its Init. The data folder stays the same, which is how a relaunch
        // is played.
        runner_ = std::make_unique<Runner>(o);
        ASSERT_TRUE(runner_->Init());
    }
    // The small tolerance counts a clock that rounding left a hair under the target as having
    // arrived, so no extra frame is played. A run that finishes early ends the loop too.
    void RunUntil(double seconds) {
        while (!runner_->Finished() && runner_->Clock() + 1e-6 < seconds) runner_->Frame(kFrame);
    }
    int Stop() { return runner_->Shutdown(); }

    engine::World& World() { return runner_->World(); }
    bool Paused() { return game::GamePause::Of(World()).Paused(); }
    game::PauseMenu* Menu() { return FindComponent<game::PauseMenu>(); }
    game::SettingsScreen* Settings() { return FindComponent<game::SettingsScreen>(); }
    // Returns the first match in root order, or null. The tests also ask hidden screens whether
    // they are shown, so the search has to reach those as well.
    template <typename T>
    T* FindComponent() {
        for (engine::GameObject* root : World().RootObjects()) {
            if (T* found = root->GetComponentInChildren<T>(true)) return found;
        }
        return nullptr;
    }
    // Without a level or hostage the result is NaN, which compares unequal even to itself, so the
    // position checks fail instead of passing on two missing hostages.
    glm::vec3 HostagePosition() {
        const game::Level* level = game::LevelManager::Instance()->CurrentLevelContainer();
        const game::Hostage* hostage = level ? level->gameObject().GetComponentInChildren<game::Hostage>() : nullptr;
        return hostage ? hostage->transform().Position() : glm::vec3(NAN);
    }
    std::filesystem::path SettingsFile() const { return dir_ / "data" / game::GameSettings::kFileName; }

    std::filesystem::path dir_;
    std::unique_ptr<Runner> runner_;
    engine::LogCapture log_;
};

// Level 1: the throw at 1 s cuts the one rope at 1.9 s and the hostage lands in the safe zone at 3.4 s.
const Json kWinningThrow = {{"t", 1.0}, {"drag", {{"from", {0.0, 0.0}}, {"to", {-0.789, -1.618}}, {"hold", 0.5}}}};

TEST_F(PauseSettingsTest, AHostageInMidFallHoldsStillWhilePausedAndLandsAfter) {
    // The pause at 2.4 s leaves about 1 s of the fall to the landing at 3.4 s. Resumed at 6.0 s,
    // the hostage should land near 7 s, well inside the run to 9 s.
    Start({kWinningThrow, {{"t", 2.4}, {"key", "Escape"}}, {{"t", 6.0}, {"key", "Escape"}}});
    RunUntil(2.3);
    const glm::vec3 falling = HostagePosition();
    RunUntil(2.42);
    ASSERT_TRUE(Paused());
    ASSERT_TRUE(Menu()->IsShown());
    const glm::vec3 held = HostagePosition();
    const double gameTime = World().GetTime().TimeSeconds();
    EXPECT_LT(held.y, falling.y - 0.05f) << "it was falling when the menu opened";
    RunUntil(5.9);
    // Exact equality is meant: even one physics step during the pause would move the hostage.
    EXPECT_EQ(HostagePosition(), held) << "held for 3.5 s of pause";
    EXPECT_EQ(World().GetTime().TimeSeconds(), gameTime);
    EXPECT_TRUE(engine::Audio::Of(World()).GamePaused());
    // Pausing leaves the game state at Game; it is tracked apart, by GamePause.
    EXPECT_EQ(game::GameManager::Instance()->CurrentGameState(), game::GameState::Game);
    RunUntil(6.1);
    EXPECT_FALSE(Paused());
    EXPECT_FALSE(Menu()->IsShown());
    RunUntil(9.0);
    EXPECT_EQ(game::GameManager::Instance()->CurrentGameState(), game::GameState::Complete) << "it landed after all";
    EXPECT_EQ(Stop(), 0);
}

TEST_F(PauseSettingsTest, LosingFocusOpensTheMenuWhichStaysUntilThePlayerResumes) {
    Start({kWinningThrow, {{"t", 3.0}, {"tap", "PauseResume"}}});
    RunUntil(1.6);
    World().SetApplicationPaused(true);
    // No frame runs between the call and this check, so the pause must take effect within the call
    // itself.
    EXPECT_TRUE(Paused());
    World().SetApplicationPaused(false);
    RunUntil(2.9);
    EXPECT_TRUE(Paused()) << "coming back shows the menu, not the game running on";
    RunUntil(3.2);
    EXPECT_FALSE(Paused());
    EXPECT_EQ(Stop(), 0);
}

TEST_F(PauseSettingsTest, TheMenuRestartsTheLevelAndQuitEndsTheRun) {
    // The restart at 1.8 s comes before the first throw would cut the rope at 1.9 s, so the level
    // is still undecided when it is reset.
    Start({kWinningThrow, {{"t", 1.7}, {"tap", "PauseButton"}}, {{"t", 1.8}, {"tap", "PauseRestart"}},
           {{"t", 2.5}, {"drag", {{"from", {0.0, 0.0}}, {"to", {-0.789, -1.618}}, {"hold", 0.5}}}},
           {{"t", 3.3}, {"tap", "PauseButton"}}, {{"t", 3.4}, {"tap", "PauseQuit"}}});
    RunUntil(1.75);
    EXPECT_TRUE(Paused());
    RunUntil(1.9);
    EXPECT_FALSE(Paused());
    EXPECT_EQ(game::GameManager::Instance()->CurrentGameState(), game::GameState::Main) << "the level from its start";
    // The loop leaves early once the quit at 3.4 s finishes the run; otherwise the clock would
    // reach 10 and fail the check below.
    RunUntil(10);
    EXPECT_TRUE(runner_->Finished());
    EXPECT_NEAR(runner_->Clock(), 3.44, 0.05) << "quit ends the run";
    EXPECT_EQ(Stop(), 0);
}

TEST_F(PauseSettingsTest, SettingsChangedOnTheScreenSurviveARestart) {
    // The gear, then the keyboard: sound down three steps, music down one; Done.
    Start({{{"t", 0.5}, {"tap", "SettingsButton"}}, {{"t", 0.6}, {"key", "Down"}}, {{"t", 0.62}, {"key", "Left"}},
           {{"t", 0.64}, {"key", "Left"}}, {{"t", 0.66}, {"key", "Left"}}, {{"t", 0.7}, {"key", "Down"}},
           {{"t", 0.72}, {"key", "Left"}}, {{"t", 0.9}, {"tap", "SettingsDone"}}});
    RunUntil(0.55);
    ASSERT_TRUE(Settings()->IsShown());
    RunUntil(1.0);
    EXPECT_FALSE(Settings()->IsShown());
    // Three steps of 0.1 down from full volume: 1.0 to 0.7.
    EXPECT_FLOAT_EQ(engine::Audio::Of(World()).SoundVolume(), 0.7f);
    EXPECT_EQ(Stop(), 0);
    const Json saved = Json::parse(Slurp(SettingsFile()));
    // Compared as a double, so the file must hold 0.7 itself; a float widened on saving would read
    // about 0.69999999 and fail.
    EXPECT_EQ(saved["sound_volume"], 0.7);
    EXPECT_EQ(saved["music_volume"], 0.5);

    // The next launch applies them and shows them; Escape on the start screen opens the settings too.
    Start({{{"t", 0.5}, {"key", "Escape"}}, {{"t", 0.7}, {"key", "Escape"}}});
    // Checked before the first frame: the saved volumes must already be applied by the end of
    // Init.
    EXPECT_FLOAT_EQ(engine::Audio::Of(World()).SoundVolume(), 0.7f);
    EXPECT_FLOAT_EQ(engine::Audio::Of(World()).MusicVolume(), 0.5f);
    RunUntil(0.55);
    ASSERT_TRUE(Settings()->IsShown());
    EXPECT_FLOAT_EQ(Settings()->soundSlider->Value(), 0.7f);
    EXPECT_FLOAT_EQ(Settings()->musicSlider->Value(), 0.5f);
    RunUntil(0.8);
    EXPECT_FALSE(Settings()->IsShown());
    EXPECT_EQ(Stop(), 0);
}

TEST_F(PauseSettingsTest, ASliderFollowsThePointerAndTheSwitchesFlip) {
    // The sound slider spans canvas x 490..790 at y 740: pressed at a quarter, dragged to three quarters.
    Start({{{"t", 0.5}, {"tap", "SettingsButton"}}, {{"t", 0.6}, {"down", {565, 740}}}, {{"t", 0.7}, {"move", {715, 740}}},
           {{"t", 0.8}, {"up", true}}, {{"t", 0.9}, {"tap", "FullscreenSwitch"}}, {{"t", 1.0}, {"tap", "VibrationSwitch"}}});
    RunUntil(0.65);
    EXPECT_NEAR(engine::Audio::Of(World()).SoundVolume(), 0.25f, 0.01f) << "the press sets the level";
    EXPECT_TRUE(Settings()->soundSlider->Dragging());
    RunUntil(0.85);
    EXPECT_NEAR(engine::Audio::Of(World()).SoundVolume(), 0.75f, 0.01f) << "the drag moves it";
    RunUntil(1.1);
    EXPECT_TRUE(engine::WindowMode::Of(World()).Fullscreen());
    // The default of 1 makes a key that was never written fail here. This switch is kept in the
    // key-value store, while volume and fullscreen go to the settings file.
    EXPECT_EQ(runner_->Store()->GetInt("vibro_enabled", 1), 0);
    EXPECT_EQ(Stop(), 0);
    const Json saved = Json::parse(Slurp(SettingsFile()));
    EXPECT_NEAR(saved["sound_volume"].get<double>(), 0.75, 0.01);
    EXPECT_EQ(saved["fullscreen"], true);
}

TEST_F(PauseSettingsTest, ABrokenSettingsFileIsReportedAndLeftUntouched) {
    // The file has to be in place before Start, and SetUp creates only the outer folder.
    std::filesystem::create_directories(SettingsFile().parent_path());
    const std::string broken = R"({"sound_volume": 0.5, "music_volume": [)";
    // The temporary stream closes at the end of this statement, so the text is on disk before the
    // game reads it.
    std::ofstream(SettingsFile()) << broken;
    Start({{{"t", 0.5}, {"tap", "SettingsButton"}}, {{"t", 0.6}, {"key", "Down"}}, {{"t", 0.62}, {"key", "Left"}},
           {{"t", 0.9}, {"tap", "SettingsDone"}}});
    RunUntil(1.0);
    // One step down from 1.0, not from the 0.5 in the broken text: nothing is taken from a file
    // that fails to parse.
    EXPECT_FLOAT_EQ(engine::Audio::Of(World()).SoundVolume(), 0.9f) << "the change holds for the run";
    EXPECT_EQ(Stop(), 0);
    EXPECT_EQ(Slurp(SettingsFile()), broken);
    std::vector<std::string> errors;
    const Json report = runner_->Report();
    for (const Json& e : report["events"]) {
        // Not every event is a log line, and indexing a const Json by a missing key is undefined,
        // so contains has to come first.
        if (e.contains("log") && e["log"].get<std::string>().starts_with("error: " + SettingsFile().string())) {
            errors.push_back(e["log"]);
        }
    }
    EXPECT_FALSE(errors.empty()) << "reported, naming the file";
}

}  // namespace
}  // namespace ropeshot
