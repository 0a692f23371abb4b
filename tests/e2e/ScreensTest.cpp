#include <fstream>

#include <gtest/gtest.h>

#include "HeadlessRun.h"
#include "TestFolder.h"
#include "app/Runner.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/store/KeyValueStore.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiSystem.h"
#include "game/base/Constants.h"
#include "game/base/Statistics.h"
#include "game/core/GameManager.h"
#include "game/core/Level.h"
#include "game/core/LevelManager.h"
#include "game/gameplay/HostageManager.h"
#include "game/gameplay/Rope.h"
#include "game/ui/CompleteScreen.h"
#include "game/ui/GameScreen.h"
#include "game/ui/LosingScreen.h"
#include "game/ui/MainScreen.h"
#include "game/ui/SceneUI.h"
#include "support/Frame.h"

namespace ropeshot {
namespace {

using game::test::kFrame;

// The shipped game scene headless, with taps from a script. The level's own play (a hostage saved or lost)
// is stood in for by raising the tally's events, so these runs do not depend on any level's layout.
class ScreensTest : public testing::Test {
protected:
    // Starts a run whose script taps these elements at these times.
    void Start(const std::vector<std::pair<double, std::string>>& taps) {
        nlohmann::json events = nlohmann::json::array();
        for (const auto& [t, name] : taps) events.push_back({{"t", t}, {"tap", name}});
        RunOptions o = test::HeadlessRun(dir_, dir_ / "script.json", events);
        o.seconds = 30;
        runner_ = std::make_unique<Runner>(o);
        ASSERT_TRUE(runner_->Init());
    }
    void RunUntil(double seconds) {
        while (runner_->Clock() + 1e-6 < seconds) runner_->Frame(kFrame);
    }
    game::GameManager& Manager() {
        game::GameManager* manager = game::GameManager::Instance();
        EXPECT_NE(manager, nullptr);
        return *manager;
    }
    game::SceneUI& Ui() { return *Manager().sceneUI; }
    std::string LevelText() { return Ui().GameScreen()->currentLevel->GetText(); }
    // The first aim of a level starts the game, as InputHandler's OnPlayerReady would.
    void Aim() { Manager().GameStarted(); }

    engine::LogCapture log_;
    const test::TestFolder folder_{"e2e-screens"};
    const std::filesystem::path& dir_ = folder_.Path();
    std::unique_ptr<Runner> runner_;
};

TEST_F(ScreensTest, TheGameSceneOpensOnTheStartScreensWithoutErrors) {
    Start({});
    RunUntil(3.0);
    EXPECT_EQ(runner_->World().ActiveSceneIndex(), 1);
    EXPECT_EQ(Manager().CurrentGameState(), game::GameState::Main);
    EXPECT_TRUE(Ui().MainScreen()->IsShown());
    EXPECT_TRUE(Ui().GameScreen()->IsShown());
    EXPECT_FALSE(Ui().LosingScreen()->IsShown());
    EXPECT_FALSE(Ui().CompleteScreen()->IsShown());
    EXPECT_EQ(LevelText(), "LEVEL 1");
    ASSERT_NE(game::LevelManager::Instance()->CurrentLevelContainer(), nullptr);
    for (const char* name : {"RestartButton", "TapToRetry", "NextLevelButton"}) {
        EXPECT_TRUE(engine::FindElementScreenCenter(runner_->World(), name).has_value()) << name;
    }
    EXPECT_EQ(runner_->Shutdown(), 0);
    EXPECT_EQ(log_.Count(engine::LogLevel::Error), 0u);
    EXPECT_EQ(log_.Count(engine::LogLevel::Warning), 0u);
}

TEST_F(ScreensTest, TappingTheLosingScreenReturnsToTheSameLevel) {
    // The first tap falls while the game screen still stands (the losing screen waits 1 s): it does nothing.
    Start({{1.5, "TapToRetry"}, {3.0, "TapToRetry"}});
    RunUntil(1.0);
    Aim();
    Manager().HostageManager()->OnHostageDamaged.Invoke();
    EXPECT_EQ(Manager().CurrentGameState(), game::GameState::Losing);
    RunUntil(1.9);
    EXPECT_EQ(Manager().CurrentGameState(), game::GameState::Losing);
    EXPECT_FALSE(Ui().LosingScreen()->IsShown());
    RunUntil(2.2);
    EXPECT_TRUE(Ui().LosingScreen()->IsShown());
    EXPECT_FALSE(Ui().GameScreen()->IsShown());
    RunUntil(3.2);
    EXPECT_EQ(Manager().CurrentGameState(), game::GameState::Main);
    EXPECT_TRUE(Ui().MainScreen()->IsShown());
    EXPECT_FALSE(Ui().LosingScreen()->IsShown());
    EXPECT_EQ(LevelText(), "LEVEL 1");
    EXPECT_EQ(game::Statistics::Level(), 1);
    EXPECT_EQ(game::LevelManager::Instance()->CurrentLevelNumber(), 0);
    EXPECT_EQ(runner_->Shutdown(), 0);
    EXPECT_EQ(log_.Count(engine::LogLevel::Error), 0u);
}

TEST_F(ScreensTest, WinningTheFirstLevelLeadsToLevelTwo) {
    // The complete screen shows 2 s after the win, the gift bar moves 1 s later and the no-thanks button
    // follows 3 s after that.
    Start({{7.5, "NoThanksButton"}});
    RunUntil(1.0);
    Aim();
    Manager().HostageManager()->OnHostagesSaved.Invoke();
    EXPECT_EQ(Manager().CurrentGameState(), game::GameState::Complete);
    EXPECT_EQ(Ui().CompleteScreen()->text->GetText(), "LEVEL 1 COMPLETE!");
    RunUntil(3.2);
    EXPECT_TRUE(Ui().CompleteScreen()->IsShown());
    EXPECT_FALSE(Ui().GameScreen()->IsShown());
    RunUntil(7.7);
    EXPECT_EQ(Manager().CurrentGameState(), game::GameState::Main);
    EXPECT_EQ(LevelText(), "LEVEL 2");
    EXPECT_FALSE(Ui().CompleteScreen()->IsShown());
    EXPECT_EQ(runner_->Shutdown(), 0);
    EXPECT_EQ(log_.Count(engine::LogLevel::Error), 0u);
}

TEST_F(ScreensTest, TheStoredRopeSkinDressesTheFirstLevelOfALaunch) {
    // Ropes take their skin when they are built, so the catalogue must have read the stored choice before
    // the level manager builds the first level of a launch.
    {
        auto store = engine::KeyValueStore::Open(dir_ / Runner::kStoreFileName);
        ASSERT_NE(store, nullptr);
        store->SetInt("CustomRopeType1UnlockStatus", 1);
        store->SetInt(game::Constants::StoreKeyNames::CURRENT_ROPE_TYPE_ID, 1);
        ASSERT_TRUE(store->Save());
    }
    Start({});
    RunUntil(0.1);
    const game::Level* live = game::LevelManager::Instance()->CurrentLevelContainer();
    const game::Rope* rope = live ? live->gameObject().GetComponentInChildren<game::Rope>() : nullptr;
    ASSERT_NE(rope, nullptr);
    ASSERT_NE(rope->CurrentSetup(), nullptr);
    EXPECT_EQ(rope->CurrentSetup()->RopeType, game::Enums::Customization::RopeType::Chain);
}

}  // namespace
}  // namespace ropeshot
