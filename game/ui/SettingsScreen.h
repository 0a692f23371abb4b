#pragma once

#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "game/ui/CanvasGroupBased.h"

namespace game {

class Button;
class GameSettings;
class Slider;
class ToggleSwitch;

// The settings screen: sliders for the sound and the music volume and a fullscreen switch over the
// player's GameSettings (the vibration switch on it is a VibroSwitchButton, which keeps to VibroSettings).
// Opened from the start screen's settings button, which shows while the start screen does, and from the
// pause menu. A slider's level is heard as it moves (the sound slider answers with a tap when let go); the
// file is written when a change is done and when the screen closes.
class SettingsScreen : public CanvasGroupBased {
    ENGINE_TYPE(SettingsScreen, CanvasGroupBased)

public:
    engine::Ref<game::Slider> soundSlider;
    engine::Ref<game::Slider> musicSlider;
    engine::Ref<game::ToggleSwitch> fullscreenSwitch;
    engine::Ref<game::Button> closeButton;
    // The button that opens the screen, and the screen it shows with.
    engine::Ref<game::Button> openButton;
    engine::Ref<game::CanvasGroupBased> mainScreen;

    // Raised after the screen has closed.
    engine::Event<> OnClosed;

    // Shows the settings as they are now.
    void Open();
    void Close();

    void Start() override;
    void OnDestroy() override;

    static void DeclareFields(engine::FieldList<SettingsScreen>& f);

private:
    void ShowOpenButton(bool mainShown);
    void SoundSlider_OnValueChanged(float value);
    void SoundSlider_OnValueCommitted(float value);
    void MusicSlider_OnValueChanged(float value);
    void MusicSlider_OnValueCommitted(float value);
    void FullscreenSwitch_OnToggled(bool on);
    void CloseButton_OnClick();
    void OpenButton_OnClick();
    void MainScreen_OnEnableAll(bool shown);
    GameSettings* Settings() const;
};

}  // namespace game
