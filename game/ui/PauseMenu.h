#pragma once

#include "engine/core/Ref.h"
#include "game/ui/CanvasGroupBased.h"

namespace game {

class Button;
class SettingsScreen;

// The pause menu of play: resume, restart the level, settings, quit. It opens from the pause button (shown
// in play only), from Escape or a phone's back key, and when the window loses focus; while it is open the
// game is paused (GamePause: game time and the game's sounds stop). The back key is handled here for the
// whole interface: it closes the settings screen when that is up, resumes from the menu, pauses in play
// and opens the settings on the start screen.
class PauseMenu : public CanvasGroupBased {
    ENGINE_TYPE(PauseMenu, CanvasGroupBased)

public:
    engine::Ref<game::Button> pauseButton;
    engine::Ref<game::Button> resumeButton;
    engine::Ref<game::Button> restartButton;
    engine::Ref<game::Button> settingsButton;
    engine::Ref<game::Button> quitButton;
    engine::Ref<game::SettingsScreen> settingsScreen;

    // Opens the menu and pauses, in play only.
    void Open();
    // Closes the menu (and the settings over it) and resumes.
    void Resume();

    void Start() override;
    void Update() override;
    void OnApplicationPause(bool paused) override;
    void OnDestroy() override;

    static void DeclareFields(engine::FieldList<PauseMenu>& f);

private:
    static bool InPlay();
    void BackKey();
    void ShowPauseButton();
    void GameManager_OnStateChanged();
    void PauseButton_OnClick();
    void ResumeButton_OnClick();
    void RestartButton_OnClick();
    void SettingsButton_OnClick();
    void QuitButton_OnClick();
    void SettingsScreen_OnClosed();

    bool subscribed = false;
};

}  // namespace game
