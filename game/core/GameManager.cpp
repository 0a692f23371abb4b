/*
 * Drives the game through its states: Main at launch, Game when the input reports the player
 * ready, then Complete or Losing, and Main again through PrepareGame. Start subscribes to the
 * managers and buttons, whose events arrive at the private handlers. State changes go through
 * SetCurrentGameState, which switches screens and music and then raises OnStateChanged;
 * LevelManager builds and stores levels on that event. A manager or screen that is missing is
 * skipped, so the rest keeps running.
 */
#include "game/core/GameManager.h"

#include <string>

#include <nlohmann/json.hpp>

#include "engine/audio/Audio.h"
#include "engine/core/Journal.h"
#include "engine/core/Log.h"
#include "engine/core/TypeDefinition.h"
#include "engine/core/World.h"
#include "engine/render/ParticleSystem.h"
#include "game/ads_analytics/MyAnalyticsManager.h"
#include "game/app/VibroSettings.h"
#include "game/base/SoundCue.h"
#include "game/base/Statistics.h"
#include "game/core/LevelManager.h"
#include "game/gameplay/BubblesManager.h"
#include "game/gameplay/HostageManager.h"
#include "game/gameplay/InputHandler.h"
#include "game/gameplay/SavedHostagesManager.h"
#include "game/meta/ChestScreen.h"
#include "game/meta/ShopWindow.h"
#include "game/ui/Button.h"
#include "game/ui/CompleteScreen.h"
#include "game/ui/GameScreen.h"
#include "game/ui/MainScreen.h"
#include "game/ui/SceneUI.h"

namespace game {

ENGINE_DEFINE_TYPE(GameManager)

void GameManager::DeclareFields(engine::FieldList<GameManager>& f) {
    f("sceneUI", &GameManager::sceneUI)("levelManager", &GameManager::levelManager)(
        "inputHandler", &GameManager::inputHandler)("hostageManager", &GameManager::hostageManager)(
        "bubblesManager", &GameManager::bubblesManager)("savedHostagesManager", &GameManager::savedHostagesManager)(
        "fireworksParticleSystem", &GameManager::fireworksParticleSystem)(
        "fireworksHidePosition", &GameManager::fireworksHidePosition)(
        "fireworksShowPosition", &GameManager::fireworksShowPosition);
}

void GameManager::Awake() {
    if (instance && instance != this) {
        engine::Destroy(gameObject());
        return;
    }
    instance = this;
}

void GameManager::OnDestroy() {
    // A duplicate destroyed by Awake comes through here too; the test keeps it from clearing the
    // pointer to the first manager.
    if (instance == this) instance = nullptr;
}

void GameManager::Start() {
    ReportMissingReferences();
    world().GetTime().SetTargetFrameRate(kPlayFrameRate);
    if (game::InputHandler* input = inputHandler.Get()) input->OnPlayerReady.Add(this, &GameManager::GameStarted);
    if (game::HostageManager* hostages = hostageManager.Get()) {
        hostages->OnHostageDamaged.Add(this, &GameManager::LevelLosing);
    }
    if (game::LevelManager* levels = levelManager.Get()) {
        levels->OnLevelTransition.Add(this, &GameManager::LevelTransition);
        levels->OnLevelCompleted.Add(this, &GameManager::LevelCompleted);
    }
    if (game::SceneUI* ui = sceneUI.Get()) {
        if (game::MainScreen* main = ui->MainScreen()) {
            if (game::Button* shop = main->ShopButton()) shop->OnClick.Add(this, &GameManager::ShopButton_OnClick);
            if (game::ShopWindow* window = main->ShopWindow()) {
                if (game::Button* close = window->CloseButton()) {
                    close->OnClick.Add(this, &GameManager::CloseButton_OnClick);
                }
            }
        }
        if (game::GameScreen* screen = ui->GameScreen()) {
            if (game::Button* restart = screen->RestartButton()) restart->OnClick.Add(this, &GameManager::Restart);
        }
        if (game::CompleteScreen* complete = ui->CompleteScreen()) {
            if (game::Button* next = complete->NextLevelButton()) {
                next->OnClick.Add(this, &GameManager::NextLevelButton_OnClick);
            }
        }
    }
    PrepareGame();
    // The state is already Main at launch, so PrepareGame switched nothing: this puts the start screens up,
    // without an OnStateChanged.
    HandlesStates();
}

void GameManager::SetCurrentGameState(GameState value) {
    if (value == currentGameState) return;
    // Set before anyone is told, because HandlesStates and the subscribers read the state back
    // instead of receiving it.
    currentGameState = value;
    engine::Journal::Record("state", GameStateName(value));
    HandlesStates();
    OnStateChanged.Invoke();
}

void GameManager::HandlesStates() {
    game::SceneUI* ui = sceneUI.Get();
    // Without the scene UI the music below is left alone too, not only the screens.
    if (!ui) return;
    game::GameScreen* screen = ui->GameScreen();
    switch (currentGameState) {
        case GameState::Main:
            if (screen) screen->UpdateLevelNumberText();
            ui->ShowStartScreens();
            if (game::ChestScreen* chest = ui->ChestScreen()) chest->Enable(false);
            break;
        case GameState::Game: ui->ShowGameScreen(); break;
        case GameState::Complete:
            if (game::CompleteScreen* complete = ui->CompleteScreen()) complete->UpdateCompleteText();
            ui->ShowCompleteScreen();
            break;
        case GameState::Losing: ui->ShowLosingScreen(); break;
    }
    // Runs after the switch for all four states, so the button goes off whichever way Game is
    // left.
    if (screen) screen->SetVibroButtonState(currentGameState == GameState::Game);
    engine::Audio& audio = engine::Audio::Of(world());
    // Main and Game share one loop, so beginning an attempt asks for the same track again rather
    // than stopping it.
    const bool playing = currentGameState == GameState::Main || currentGameState == GameState::Game;
    if (playing) {
        audio.PlayMusic(sounds::kMusic, sounds::kMusicFadeInSeconds);
    } else {
        audio.StopMusic(sounds::kMusicFadeOutSeconds);
    }
}

void GameManager::PrepareGame() {
    // Coming from another state, this makes LevelManager build the level before the bubbles and
    // fireworks below are handled. When the state is already Main, as at launch, it returns at
    // once and no level is built; LevelManager's own Start builds the first one.
    SetCurrentGameState(GameState::Main);
    if (game::BubblesManager* bubbles = bubblesManager.Get()) bubbles->EnableBubbles();
    MoveFireworksTo(fireworksHidePosition);
    // The won level's fireworks go with it instead of drifting over the next one.
    if (engine::ParticleSystem* fireworks = fireworksParticleSystem.Get()) fireworks->Clear();
}

// One more subscription per attempt; LevelLosing takes one away again. Only the state guard of
// LevelCompleted decides whether a completion counts.
void GameManager::GameStarted() {
    if (game::LevelManager* levels = levelManager.Get()) {
        levels->OnLevelCompleted.Add(this, &GameManager::LevelCompleted);
    }
    SetCurrentGameState(GameState::Game);
}

void GameManager::LevelCompleted() {
    // On the first attempt this handler is subscribed twice, by Start and by GameStarted, so one
    // win calls it twice: the first call moves Game to Complete and counts the level, the second
    // finds Complete and returns. Without the test the counter would rise by two.
    if (currentGameState != GameState::Game) return;
    // Everything that hears of Complete still sees the counter of the level just won. The save of the new
    // counter also saves the level flow's new index, written just before (LevelManager::OnStageComplete).
    SetCurrentGameState(GameState::Complete);
    // Winning level 7, the handlers of Complete have read 7 by now, and 8 is stored below.
    const int32_t won = Statistics::Level();
    if (won == Statistics::kMaxCounter) {
        engine::Log::Warning("the level counter is at its greatest value, {}; it stays there", won);
    }
    Statistics::SetLevel(Statistics::OneMore(won));
    VibroSettings::PlayHaptic(engine::HapticPattern::Success);
    MoveFireworksTo(fireworksShowPosition);
}

void GameManager::LevelLosing() {
    // Several hostages may be damaged in one attempt; the first call leaves Game, so the later
    // ones stop here and a single failure is reported.
    if (currentGameState != GameState::Game || awaitingTransition) return;
    if (game::LevelManager* levels = levelManager.Get()) {
        // Start leaves one subscription and the first GameStarted makes it two; a loss brings it
        // back to one, so a run of losses does not pile them up.
        levels->OnLevelCompleted.Remove(this, &GameManager::LevelCompleted);
    }
    SetCurrentGameState(GameState::Losing);
    VibroSettings::PlayHaptic(engine::HapticPattern::Failure);
    MyAnalyticsManager::LevelFailed(0, 0);
}

void GameManager::LevelTransition(bool value) { awaitingTransition = value; }

// Unlike PrepareGame, this leaves the fireworks alone: only a counted win moves them to the show
// position, and that also leaves Game.
void GameManager::Restart() {
    if (currentGameState != GameState::Game) return;
    // The three resets come before RestartLevel, while the old copy is still LevelManager's
    // current level.
    if (game::SavedHostagesManager* saved = savedHostagesManager.Get()) saved->Reset();
    if (game::BubblesManager* bubbles = bubblesManager.Get()) bubbles->Reset();
    if (game::HostageManager* hostages = hostageManager.Get()) hostages->Reset();
    if (game::LevelManager* levels = levelManager.Get()) levels->RestartLevel();
    // LevelManager rebuilds once more on entering Main, so the attempt starts on a fresh copy.
    SetCurrentGameState(GameState::Main);
    // Shows the start screens once more, now that the subscribers of OnStateChanged have run; it
    // raises no second event.
    HandlesStates();
}

// LevelManager advanced and stored the index at the win, so in normal play going back to Main is
// enough to build the next level.
void GameManager::NextLevelButton_OnClick() { PrepareGame(); }

void GameManager::ShopButton_OnClick() {
    if (game::ShopWindow* window = MainShopWindow()) window->Enable(true);
    // The target falls from 50 to 25 until CloseButton_OnClick sets it back. The game state stays
    // as it is, so no subscriber hears of the shop.
    world().GetTime().SetTargetFrameRate(kShopFrameRate);
}

void GameManager::CloseButton_OnClick() {
    world().GetTime().SetTargetFrameRate(kPlayFrameRate);
    if (game::ShopWindow* window = MainShopWindow()) window->Enable(false);
}

// Null when the scene UI, its main screen or the window is missing, so callers test the result.
game::ShopWindow* GameManager::MainShopWindow() const {
    const game::SceneUI* ui = sceneUI.Get();
    const game::MainScreen* main = ui ? ui->MainScreen() : nullptr;
    return main ? main->ShopWindow() : nullptr;
}

void GameManager::MoveFireworksTo(const engine::Ref<engine::GameObject>& position) {
    engine::ParticleSystem* fireworks = fireworksParticleSystem.Get();
    // With either reference unset the fireworks stay where they are.
    if (fireworks && position) fireworks->transform().SetPosition(position->transform().Position());
}

void GameManager::ReportMissingReferences() const {
    // Gathers the unset managers into one log line, such as "bubblesManager,
    // savedHostagesManager". The three fireworks references are not checked here.
    std::string missing;
    const auto check = [&missing](bool present, const char* name) {
        if (present) return;
        if (!missing.empty()) missing += ", ";
        missing += name;
    };
    check(static_cast<bool>(sceneUI), "sceneUI");
    check(static_cast<bool>(levelManager), "levelManager");
    check(static_cast<bool>(inputHandler), "inputHandler");
    check(static_cast<bool>(hostageManager), "hostageManager");
    check(static_cast<bool>(bubblesManager), "bubblesManager");
    check(static_cast<bool>(savedHostagesManager), "savedHostagesManager");
    if (!missing.empty()) engine::Log::Error("GameManager on \"{}\": references not set: {}", gameObject().Name(), missing);
}

}  // namespace game
