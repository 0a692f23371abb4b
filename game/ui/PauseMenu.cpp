/*
 * Ties three things together: whether the menu is shown, whether GamePause is set and whether the
 * pause button is visible. Clicks, the back key, loss of focus and game state changes all end in
 * Open or Resume, which change the three in step. Start subscribes to the GameManager, the buttons
 * and the settings screen, whose closing hands input back to the menu.
 */
#include "game/ui/PauseMenu.h"

#include "engine/core/TypeDefinition.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/render/WindowMode.h"
#include "game/base/GamePause.h"
#include "game/core/GameManager.h"
#include "game/ui/Button.h"
#include "game/ui/KeyboardFocus.h"
#include "game/ui/SettingsScreen.h"

namespace game {

ENGINE_DEFINE_TYPE(PauseMenu)

void PauseMenu::DeclareFields(engine::FieldList<PauseMenu>& f) {
    f("pauseButton", &PauseMenu::pauseButton)("resumeButton", &PauseMenu::resumeButton)(
        "restartButton", &PauseMenu::restartButton)("settingsButton", &PauseMenu::settingsButton)(
        "quitButton", &PauseMenu::quitButton)("settingsScreen", &PauseMenu::settingsScreen);
}

// False without a GameManager, so the menu cannot open then.
bool PauseMenu::InPlay() {
    const GameManager* manager = GameManager::Instance();
    return manager && manager->CurrentGameState() == GameState::Game;
}

void PauseMenu::Start() {
    Enable(false);
    if (GameManager* manager = GameManager::Instance()) {
        manager->OnStateChanged.Add(this, &PauseMenu::GameManager_OnStateChanged);
        subscribed = true;
    }
    if (Button* b = pauseButton.Get()) b->OnClick.Add(this, &PauseMenu::PauseButton_OnClick);
    if (Button* b = resumeButton.Get()) b->OnClick.Add(this, &PauseMenu::ResumeButton_OnClick);
    if (Button* b = restartButton.Get()) b->OnClick.Add(this, &PauseMenu::RestartButton_OnClick);
    if (Button* b = settingsButton.Get()) b->OnClick.Add(this, &PauseMenu::SettingsButton_OnClick);
    if (Button* b = quitButton.Get()) b->OnClick.Add(this, &PauseMenu::QuitButton_OnClick);
    if (SettingsScreen* s = settingsScreen.Get()) s->OnClosed.Add(this, &PauseMenu::SettingsScreen_OnClosed);
    ShowPauseButton();
}

void PauseMenu::OnDestroy() {
    // Set only when Start found a GameManager; without that there is no handler to remove.
    if (subscribed) {
        if (GameManager* manager = GameManager::Instance()) {
            manager->OnStateChanged.Remove(this, &PauseMenu::GameManager_OnStateChanged);
        }
    }
    // A menu that goes while open does not leave the game stopped.
    if (IsShown()) GamePause::Of(world()).SetPaused(false);
}

void PauseMenu::Open() {
    // A second call while open, such as losing focus behind the menu, changes nothing.
    if (IsShown() || !InPlay()) return;
    GamePause::Of(world()).SetPaused(true);
    if (auto* focus = GetComponent<KeyboardFocus>()) focus->Clear();
    Enable(true);
    ShowPauseButton();
}

void PauseMenu::Resume() {
    if (!IsShown()) return;
    // Closed while the menu still counts as shown: Close raises OnClosed, and
    // SettingsScreen_OnClosed gives the menu its input back only if IsShown(). Hiding the menu
    // first would skip that.
    if (SettingsScreen* s = settingsScreen.Get(); s && s->IsShown()) s->Close();
    Enable(false);
    GamePause::Of(world()).SetPaused(false);
    ShowPauseButton();
}

void PauseMenu::ShowPauseButton() {
    // Reads IsShown(), so callers switch the menu first and call this last.
    if (Button* b = pauseButton.Get()) b->Enable(InPlay() && !IsShown());
}

// The topmost thing answers first, and one press does one step. With the settings open over the
// menu in play, the first press closes the settings, the second resumes and the third pauses
// again.
void PauseMenu::BackKey() {
    SettingsScreen* settings = settingsScreen.Get();
    if (settings && settings->IsShown()) {
        settings->Close();
    } else if (IsShown()) {
        Resume();
    } else if (InPlay()) {
        Open();
    } else if (settings) {
        // Reached only outside play with nothing open; in states other than Main, such as after a
        // loss, the key does nothing.
        const GameManager* manager = GameManager::Instance();
        if (manager && manager->CurrentGameState() == GameState::Main) settings->Open();
    }
}

void PauseMenu::Update() {
    const engine::Input& input = world().Service<engine::Input>();
    if (input.GetKeyDown(engine::Key::Escape) || input.GetKeyDown(engine::Key::Back)) BackKey();
}

// The window lost focus (or the game is closing): play stops behind the menu, and is still stopped when
// the player comes back.
void PauseMenu::OnApplicationPause(bool paused) {
    // Coming back (false) is ignored on purpose: the player resumes from the menu.
    if (paused) Open();
}

void PauseMenu::GameManager_OnStateChanged() {
    // Leaving play by any route must not leave the game paused; Resume returns at once if the menu
    // is closed.
    if (!InPlay()) Resume();
    ShowPauseButton();
}

void PauseMenu::PauseButton_OnClick() { Open(); }

void PauseMenu::ResumeButton_OnClick() { Resume(); }

void PauseMenu::RestartButton_OnClick() {
    // The pause is lifted before the restart, so the restarted level does not begin with game time
    // stopped.
    Resume();
    if (GameManager* manager = GameManager::Instance()) manager->Restart();
}

void PauseMenu::SettingsButton_OnClick() {
    SettingsScreen* settings = settingsScreen.Get();
    if (!settings) return;
    // The menu stays visible under the settings but takes no input until SettingsScreen_OnClosed.
    EnableInteractable(false);
    settings->Open();
}

void PauseMenu::SettingsScreen_OnClosed() {
    // The settings also close after being opened from the start screen, when the menu is hidden
    // and must stay without input.
    if (IsShown()) EnableInteractable(true);
}

void PauseMenu::QuitButton_OnClick() { engine::WindowMode::Of(world()).RequestQuit(); }

}  // namespace game
