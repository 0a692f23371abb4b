/*
 * Drives the full game scene through its states Main, Game, Complete and Losing, and checks what
 * follows each change: screens, level counter, fireworks, haptics, reports and frame rate. A test
 * stores what the scene should find, calls Launch to build it, and then moves it on by aiming,
 * saving or damaging hostages, or by raising the events behind those actions. Screen changes that
 * come with a delay are reached by letting game time pass. Several checks depend on order within a
 * single event or frame, such as the counter rising only after the handlers of the Complete state
 * have run.
 */
#include "game/core/GameManager.h"

#include <algorithm>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/render/ParticleSystem.h"
#include "engine/ui/Text.h"
#include "game/base/Constants.h"
#include "game/base/Statistics.h"
#include "game/core/Level.h"
#include "game/core/LevelManager.h"
#include "game/gameplay/HostageManager.h"
#include "game/gameplay/InputHandler.h"
#include "game/meta/ChestScreen.h"
#include "game/meta/ShopWindow.h"
#include "game/ui/Button.h"
#include "game/ui/CompleteScreen.h"
#include "game/ui/GameScreen.h"
#include "game/ui/LosingScreen.h"
#include "game/ui/MainScreen.h"
#include "game/ui/SceneUI.h"
#include "support/GameSceneTest.h"

namespace game::test {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

// The accessors look the scene up on each call and keep no pointers, so they stay usable when a
// test launches more than once.
class GameManagerTest : public GameSceneTest {
protected:
    // Which screens are shown, in the order main, game, complete, losing, chest.
    std::vector<bool> Layout() const {
        // The position in the list is the screen's identity: {true, true, false, false, false} is
        // the main screen together with the game screen, which is the layout of the Main state.
        SceneUI& ui = Ui();
        return {ui.MainScreen()->IsShown(), ui.GameScreen()->IsShown(), ui.CompleteScreen()->IsShown(),
                ui.LosingScreen()->IsShown(), ui.ChestScreen()->IsShown()};
    }
    std::string LevelText() const { return Ui().GameScreen()->currentLevel->GetText(); }
    // Reads the button's own flag, which can be false while the game screen is still up, as in the
    // second after a loss.
    bool VibroButtonShown() const { return Ui().GameScreen()->VibroButton->ActiveSelf(); }
    GameState State() const { return Manager().CurrentGameState(); }
};

TEST_F(GameManagerTest, LaunchPutsUpTheStartScreensWithoutAStateEvent) {
    int raised = 0;
    // Added before the first frame, because a handler added after Launch returns would miss an
    // event raised while the scene starts.
    Launch({.beforeFirstFrame = [&] {
        GameManager::Instance()->OnStateChanged.Add(engine::HandlerKey::Of(this, 1), [&] { ++raised; });
    }});
    EXPECT_EQ(State(), GameState::Main);
    EXPECT_EQ(raised, 0);
    EXPECT_THAT(States(), IsEmpty());
    EXPECT_EQ(Layout(), (std::vector<bool>{true, true, false, false, false}));
    EXPECT_EQ(LevelText(), "LEVEL 1");
    EXPECT_FALSE(VibroButtonShown());
    EXPECT_FALSE(Ui().MainScreen()->ShopWindow()->IsShown());
    EXPECT_EQ(world_->GetTime().TargetFrameRate(), GameManager::kPlayFrameRate);
}

// Every trigger of the state machine from every state: only the listed transitions happen, and only a
// completion from Game raises the level counter.
TEST_F(GameManagerTest, TransitionsAndTheirGuards) {
    enum class Trigger { Ready, Completed, Damaged, Restart, Prepare, NextLevel };
    // Indexed by the numeric value of Trigger, so the names have to stay in the order of the
    // enumerators.
    const char* const triggerNames[] = {"ready", "completed", "damaged", "restart", "prepare", "next level"};
    using S = GameState;
    // Four states times six triggers give 24 rows. A new state or trigger needs its rows here, or
    // its guard goes unchecked.
    const struct {
        S from;
        Trigger trigger;
        S to;
    } cases[] = {
        {S::Main, Trigger::Ready, S::Game},         {S::Main, Trigger::Completed, S::Main},
        {S::Main, Trigger::Damaged, S::Main},       {S::Main, Trigger::Restart, S::Main},
        {S::Main, Trigger::Prepare, S::Main},       {S::Main, Trigger::NextLevel, S::Main},
        {S::Game, Trigger::Ready, S::Game},         {S::Game, Trigger::Completed, S::Complete},
        {S::Game, Trigger::Damaged, S::Losing},     {S::Game, Trigger::Restart, S::Main},
        {S::Game, Trigger::Prepare, S::Main},       {S::Game, Trigger::NextLevel, S::Main},
        // The input raises its ready event only in Main; the state machine itself does not guard it.
        {S::Complete, Trigger::Ready, S::Game},     {S::Complete, Trigger::Completed, S::Complete},
        {S::Complete, Trigger::Damaged, S::Complete}, {S::Complete, Trigger::Restart, S::Complete},
        {S::Complete, Trigger::Prepare, S::Main},   {S::Complete, Trigger::NextLevel, S::Main},
        {S::Losing, Trigger::Ready, S::Game},       {S::Losing, Trigger::Completed, S::Losing},
        {S::Losing, Trigger::Damaged, S::Losing},   {S::Losing, Trigger::Restart, S::Losing},
        {S::Losing, Trigger::Prepare, S::Main},     {S::Losing, Trigger::NextLevel, S::Main},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(GameStateName(c.from)) + " + " + triggerNames[static_cast<int>(c.trigger)]);
        // Each row starts from a new launch, so the state left by the row before cannot leak in.
        Launch();
        // Complete and Losing can only be set up by way of Game, so every starting state except
        // Main begins with an aim.
        if (c.from != S::Main) BeginAim();
        if (c.from == S::Complete) SaveHostages();
        if (c.from == S::Losing) DamageHostage();
        ASSERT_EQ(State(), c.from);
        // Read after the starting state is reached, since arriving in Complete has already raised
        // the counter. From there the check is relative: a row that counts expects one more, the
        // others the same value.
        const int32_t level = Statistics::Level();
        switch (c.trigger) {
            // The triggers go in as the events, clicks and calls the game itself uses. Writing the
            // state directly would bypass the guards being checked.
            case Trigger::Ready: input_->OnPlayerReady.Invoke(); break;
            case Trigger::Completed: Levels().OnLevelCompleted.Invoke(); break;
            case Trigger::Damaged: Hostages().OnHostageDamaged.Invoke(); break;
            case Trigger::Restart: Click(Ui().GameScreen()->RestartButton()); break;
            case Trigger::Prepare: Manager().PrepareGame(); break;
            // The button is clicked even where its screen is hidden. From Game and from Losing
            // this still leads to Main.
            case Trigger::NextLevel: Click(Ui().CompleteScreen()->NextLevelButton()); break;
        }
        EXPECT_EQ(State(), c.to);
        const bool counted = c.from == S::Game && c.trigger == Trigger::Completed;
        EXPECT_EQ(Statistics::Level(), counted ? level + 1 : level);
    }
}

TEST_F(GameManagerTest, WritingTheCurrentStateChangesNothing) {
    Launch();
    int raised = 0;
    Manager().OnStateChanged.Add(engine::HandlerKey::Of(this, 1), [&] { ++raised; });
    // Hides the screen by hand as a marker: if writing Main again ran the handling of that state,
    // the screen would come back.
    Ui().MainScreen()->Enable(false);
    Manager().SetCurrentGameState(GameState::Main);
    EXPECT_EQ(raised, 0);
    EXPECT_FALSE(Ui().MainScreen()->IsShown());
    BeginAim();
    Manager().SetCurrentGameState(GameState::Game);
    // The one event comes from BeginAim; writing Game a second time adds none.
    EXPECT_EQ(raised, 1);
    EXPECT_THAT(States(), ElementsAre("Game"));
}

TEST_F(GameManagerTest, ScreensFollowTheState) {
    Launch();
    BeginAim();
    EXPECT_EQ(Layout(), (std::vector<bool>{false, true, false, false, false}));
    EXPECT_TRUE(VibroButtonShown());

    DamageHostage();
    EXPECT_FALSE(VibroButtonShown());
    // The checks at 0.9 s and 1.1 s after the hit lie on either side of the 1 s delay. The
    // vibration button does not wait for it and is gone at once.
    Seconds(0.9f);
    EXPECT_EQ(Layout(), (std::vector<bool>{false, true, false, false, false})) << "the game screen stays for 1 s";
    Seconds(0.2f);
    EXPECT_EQ(Layout(), (std::vector<bool>{false, false, false, true, false}));

    Manager().PrepareGame();
    EXPECT_EQ(Layout(), (std::vector<bool>{true, true, false, false, false}));
    // Lets the level copy that PrepareGame built start before it is played.
    Frames(1);
    WinLevel();
    // The same bracket for a win, with checks at 1.9 s and 2.1 s around the 2 s delay.
    Seconds(1.9f);
    EXPECT_EQ(Layout(), (std::vector<bool>{false, true, false, false, false})) << "the game screen stays for 2 s";
    Seconds(0.2f);
    EXPECT_EQ(Layout(), (std::vector<bool>{false, false, true, false, false}));

    // Shown by hand on top of the complete screen, so that returning to Main has something to
    // hide.
    Ui().ChestScreen()->Enable(true);
    NextLevel();
    EXPECT_EQ(Layout(), (std::vector<bool>{true, true, false, false, false})) << "Main hides the chest room";
}

TEST_F(GameManagerTest, CompletionShowsTheLevelJustWonThenCountsIt) {
    Launch();
    std::vector<int32_t> seenInComplete;
    // Runs while the state event is being raised and reads 1, whereas the counter is 2 once
    // WinLevel returns. If the counter were raised before the event, this would read 2.
    Manager().OnStateChanged.Add(engine::HandlerKey::Of(this, 1), [&] {
        if (Manager().CurrentGameState() == GameState::Complete) seenInComplete.push_back(Statistics::Level());
    });
    WinLevel();
    EXPECT_EQ(State(), GameState::Complete);
    EXPECT_EQ(Ui().CompleteScreen()->text->GetText(), "LEVEL 1 COMPLETE!");
    EXPECT_THAT(seenInComplete, ElementsAre(1));
    EXPECT_EQ(Statistics::Level(), 2);
    NextLevel();
    EXPECT_EQ(LevelText(), "LEVEL 2");
}

// A stored counter may hold anything; one more win never takes it past the largest value it holds.
TEST_F(GameManagerTest, ACounterAtItsLargestValueStaysThereWithALine) {
    // Adding one to this value would overflow a signed 32-bit integer, which is undefined in C++,
    // so the win has to leave it as it is.
    Store(Constants::StoreKeyNames::PLAYER_LEVEL, INT32_MAX);
    // Has to exist before the win, because the line is written when the counter would have been
    // raised.
    engine::LogCapture log;
    Launch();
    WinLevel();
    EXPECT_EQ(Ui().CompleteScreen()->text->GetText(), "LEVEL 2147483647 COMPLETE!");
    EXPECT_EQ(Statistics::Level(), INT32_MAX);
    EXPECT_TRUE(log.Contains("the level counter is at its greatest value, 2147483647; it stays there"));
    NextLevel();
    EXPECT_EQ(LevelText(), "LEVEL 2147483647");
}

TEST_F(GameManagerTest, FireworksMoveInOnCompletionAndOutOnReturningToMain) {
    Launch();
    // The particle system is moved between two marker objects and not replaced, so one reference
    // serves for the whole test.
    const engine::Transform& fireworks = Manager().fireworksParticleSystem->transform();
    EXPECT_EQ(fireworks.Position(), Manager().fireworksHidePosition->transform().Position());
    WinLevel();
    EXPECT_EQ(fireworks.Position(), Manager().fireworksShowPosition->transform().Position());
    NextLevel();
    EXPECT_EQ(fireworks.Position(), Manager().fireworksHidePosition->transform().Position());
}

// Each attempt adds a completion subscription and each loss removes one; however many there are, a
// win counts once.
TEST_F(GameManagerTest, AWinAfterLossesCountsOnce) {
    Launch();
    for (int i = 0; i < 3; ++i) {
        BeginAim();
        DamageHostage();
        Manager().PrepareGame();
        Frames(1);
    }
    BeginAim();
    BeginAim();  // a second ready in Game subscribes once more
    SaveHostages();
    // Several subscriptions mean that the completion reaches the manager more than once. The first
    // call leaves Game and the later ones find Complete, where a completion does nothing, so the
    // counter goes from 1 to 2 and no further.
    EXPECT_EQ(Statistics::Level(), 2);
    const std::vector<std::string> states = States();
    EXPECT_EQ(std::count(states.begin(), states.end(), "Complete"), 1);
}

TEST_F(GameManagerTest, HapticsOnCompletionAndLossFollowTheVibrationSetting) {
    Launch();
    WinLevel();
    // One medium impact for the saved hostage, then two success signals for the completed level. A
    // level with two hostages gives two impacts and the same two signals.
    EXPECT_THAT(Haptics(), ElementsAre("medium_impact", "success", "success"));
    NextLevel();
    // Drops what the win recorded, so that the next check sees the loss alone.
    run_.ClearJournal();
    BeginAim();
    DamageHostage();
    EXPECT_THAT(Haptics(), ElementsAre("failure"));

    // With the setting off, a win and a loss are both played through and the journal has to stay
    // empty, the impact for a saved hostage included.
    vibro_->SetVibro(false);
    Manager().PrepareGame();
    Frames(1);
    run_.ClearJournal();
    WinLevel();
    NextLevel();
    BeginAim();
    DamageHostage();
    EXPECT_THAT(Haptics(), IsEmpty());
}

TEST_F(GameManagerTest, ALossIsReportedOnce) {
    Launch();
    BeginAim();
    DamageHostage();
    // By now the state is Losing, where damage changes nothing, so no second report is made.
    DamageHostage();  // the second report of the same hit
    EXPECT_EQ(State(), GameState::Losing);
    EXPECT_EQ(ReportCount("LevelFailed"), 1u);
    EXPECT_EQ(ReportCount("LevelWin"), 0u);
}

TEST_F(GameManagerTest, APendingTransitionHoldsOffTheLoss) {
    Launch();
    BeginAim();
    // The flag carried by this event sets and clears AwaitingTransition. While it is set, a hit
    // leaves the state at Game; once it is cleared, the next hit loses the level.
    Levels().OnLevelTransition.Invoke(true);
    EXPECT_TRUE(Manager().AwaitingTransition());
    DamageHostage();
    EXPECT_EQ(State(), GameState::Game);
    Levels().OnLevelTransition.Invoke(false);
    DamageHostage();
    EXPECT_EQ(State(), GameState::Losing);
}

TEST_F(GameManagerTest, RestartInMainDoesNothing) {
    Launch();
    Frames(1);
    const Level* live = Levels().CurrentLevelContainer();
    const size_t starts = LevelStartReports().size();
    Click(Ui().GameScreen()->RestartButton());
    // A rebuilt copy reports its start only when a frame runs, so checking straight after the
    // click could miss one.
    Frames(2);
    EXPECT_EQ(State(), GameState::Main);
    EXPECT_EQ(Levels().CurrentLevelContainer(), live);
    EXPECT_EQ(LevelStartReports().size(), starts);
    EXPECT_THAT(States(), IsEmpty());
}

TEST_F(GameManagerTest, RestartRebuildsTheSameLevelWithoutTouchingCounters) {
    // An index other than 0, so that falling back to the first level could not pass for rebuilding
    // the same one.
    Store(Constants::StoreKeyNames::CURRENT_LEVEL_NUMBER, 2);
    Launch();
    Frames(1);
    BeginAim();
    const Level* before = Levels().CurrentLevelContainer();
    const size_t starts = LevelStartReports().size();
    Click(Ui().GameScreen()->RestartButton());
    EXPECT_EQ(State(), GameState::Main);
    // The click builds the level twice, and destroyed copies stay until the end of the frame: 1
    // old + 2 new = 3. One frame later only the last copy is left.
    EXPECT_EQ(LevelCopies(), 3u) << "the old copy and both rebuilt copies live until the frame ends";
    Frames(1);
    EXPECT_EQ(LevelCopies(), 1u);
    // The old pointer is only compared, never followed. The new copy was made while the old one
    // still existed, so the two cannot share an address.
    EXPECT_NE(Levels().CurrentLevelContainer(), before);
    EXPECT_EQ(LiveLevel(), "Level2");
    EXPECT_EQ(LevelStartReports().size(), starts + 1) << "only the second rebuilt copy ever starts";
    EXPECT_EQ(Statistics::Level(), 1);
    EXPECT_EQ(Stored(Constants::StoreKeyNames::CURRENT_LEVEL_NUMBER), 2);
    EXPECT_EQ(Layout(), (std::vector<bool>{true, true, false, false, false}));

    // The tally recounted the new copy; the restarted attempt wins once.
    Seconds(0.3f);
    WinLevel();
    EXPECT_EQ(State(), GameState::Complete);
    EXPECT_EQ(Statistics::Level(), 2);
}

TEST_F(GameManagerTest, TheShopLowersTheFrameRateWhileOpen) {
    Launch();
    Click(Ui().MainScreen()->ShopButton());
    EXPECT_TRUE(Ui().MainScreen()->ShopWindow()->IsShown());
    // The window alone decides the rate here: opening it sets the shop's value, and closing it has
    // to bring the play value back.
    EXPECT_EQ(world_->GetTime().TargetFrameRate(), GameManager::kShopFrameRate);
    Click(Ui().MainScreen()->ShopWindow()->CloseButton());
    EXPECT_FALSE(Ui().MainScreen()->ShopWindow()->IsShown());
    EXPECT_EQ(world_->GetTime().TargetFrameRate(), GameManager::kPlayFrameRate);
}

TEST_F(GameManagerTest, ASecondManagerRemovesItself) {
    Launch();
    GameManager* first = GameManager::Instance();
    LevelManager* firstLevels = LevelManager::Instance();
    engine::GameObject& secondGame = world_->CreateGameObject("SecondGameManager");
    secondGame.AddComponent<GameManager>();
    engine::GameObject& secondLevels = world_->CreateGameObject("SecondLevelManager");
    secondLevels.AddComponent<LevelManager>();
    // References that turn false on destruction, since the duplicates are gone after the next
    // frame and plain pointers could not be asked.
    const engine::Ref<engine::GameObject> copies[] = {&secondGame, &secondLevels};
    Frames(1);
    EXPECT_FALSE(copies[0]) << "destroyed before its first frame";
    EXPECT_FALSE(copies[1]) << "destroyed before its first frame";
    EXPECT_EQ(GameManager::Instance(), first);
    EXPECT_EQ(LevelManager::Instance(), firstLevels);
    // The second LevelManager added no level of its own to the scene.
    EXPECT_EQ(LevelCopies(), 1u);
}

}  // namespace
}  // namespace game::test
