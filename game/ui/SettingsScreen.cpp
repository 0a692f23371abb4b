/*
 * Copies the player's GameSettings into the controls on opening and passes each change from a
 * control straight back. Slider movement only sets the volume; letting go, toggling the switch or
 * closing the screen also saves. The open button depends on two states, the start screen shown and
 * this screen hidden, and is worked out again whenever either changes. OnClosed tells listeners
 * such as the pause menu that they are on top again.
 */
#include "game/ui/SettingsScreen.h"

#include "engine/core/Log.h"
#include "engine/core/TypeDefinition.h"
#include "engine/core/World.h"
#include "game/app/GameSettings.h"
#include "game/base/SoundCue.h"
#include "game/ui/Button.h"
#include "game/ui/KeyboardFocus.h"
#include "game/ui/Slider.h"
#include "game/ui/ToggleSwitch.h"

namespace game {

ENGINE_DEFINE_TYPE(SettingsScreen)

void SettingsScreen::DeclareFields(engine::FieldList<SettingsScreen>& f) {
    f("soundSlider", &SettingsScreen::soundSlider)("musicSlider", &SettingsScreen::musicSlider)(
        "fullscreenSwitch", &SettingsScreen::fullscreenSwitch)("closeButton", &SettingsScreen::closeButton)(
        "openButton", &SettingsScreen::openButton)("mainScreen", &SettingsScreen::mainScreen);
}

GameSettings* SettingsScreen::Settings() const { return GameSettings::Current(); }

void SettingsScreen::Start() {
    Enable(false);
    // Only logged: the screen still opens, with the controls as they were, and changes made on it
    // go nowhere.
    if (!Settings()) engine::Log::Error("SettingsScreen on \"{}\": no settings to show", gameObject().Name());
    if (Slider* s = soundSlider.Get()) {
        s->OnValueChanged.Add(this, &SettingsScreen::SoundSlider_OnValueChanged);
        s->OnValueCommitted.Add(this, &SettingsScreen::SoundSlider_OnValueCommitted);
    }
    if (Slider* s = musicSlider.Get()) {
        s->OnValueChanged.Add(this, &SettingsScreen::MusicSlider_OnValueChanged);
        s->OnValueCommitted.Add(this, &SettingsScreen::MusicSlider_OnValueCommitted);
    }
    if (ToggleSwitch* t = fullscreenSwitch.Get()) t->OnToggled.Add(this, &SettingsScreen::FullscreenSwitch_OnToggled);
    if (Button* b = closeButton.Get()) b->OnClick.Add(this, &SettingsScreen::CloseButton_OnClick);
    if (Button* b = openButton.Get()) b->OnClick.Add(this, &SettingsScreen::OpenButton_OnClick);
    if (CanvasGroupBased* main = mainScreen.Get()) {
        main->OnEnableAll.Add(this, &SettingsScreen::MainScreen_OnEnableAll);
        // The event reports only later changes, so the button is set once from the state the start
        // screen has now.
        ShowOpenButton(main->IsShown());
    }
}

void SettingsScreen::OnDestroy() {
    if (CanvasGroupBased* main = mainScreen.Get()) main->OnEnableAll.Remove(this, &SettingsScreen::MainScreen_OnEnableAll);
}

void SettingsScreen::Open() {
    if (const GameSettings* settings = Settings()) {
        // Slider::SetValue raises no events, so filling the sliders does not write the volumes
        // back or play the tap.
        if (Slider* s = soundSlider.Get()) s->SetValue(settings->SoundVolume());
        if (Slider* s = musicSlider.Get()) s->SetValue(settings->MusicVolume());
        if (ToggleSwitch* t = fullscreenSwitch.Get()) t->SetOn(settings->Fullscreen());
    }
    if (auto* focus = GetComponent<KeyboardFocus>()) focus->Clear();
    Enable(true);
    ShowOpenButton(false);
}

void SettingsScreen::Close() {
    // Callers may close an already closed screen; this keeps that from saving again and raising
    // OnClosed a second time.
    if (!IsShown()) return;
    if (GameSettings* settings = Settings()) settings->Save();
    Enable(false);
    // Must follow Enable(false): ShowOpenButton tests IsShown() and would keep the button hidden
    // while the screen still counts as open.
    if (const CanvasGroupBased* main = mainScreen.Get()) ShowOpenButton(main->IsShown());
    // Last, so that listeners find the screen hidden and the settings saved.
    OnClosed.Invoke();
}

void SettingsScreen::ShowOpenButton(bool mainShown) {
    if (Button* b = openButton.Get()) b->Enable(mainShown && !IsShown());
}

void SettingsScreen::MainScreen_OnEnableAll(bool shown) {
    // The start screen went away under the open screen (play began): nothing is left to return to.
    if (!shown && IsShown()) Close();
    // Runs after a possible Close, so the flag from the event has the last word over the state
    // Close read.
    ShowOpenButton(shown);
}

// Called for each move of a drag, so it does not save; the commit handler does that once at the
// end.
void SettingsScreen::SoundSlider_OnValueChanged(float value) {
    if (GameSettings* settings = Settings()) settings->SetSoundVolume(value);
}

void SettingsScreen::SoundSlider_OnValueCommitted(float value) {
    // The volume is set before the tap plays, so the tap is heard at the level just chosen.
    SoundSlider_OnValueChanged(value);
    // The new level, heard.
    PlaySound(world(), sounds::kButtonTap);
    if (GameSettings* settings = Settings()) settings->Save();
}

void SettingsScreen::MusicSlider_OnValueChanged(float value) {
    if (GameSettings* settings = Settings()) settings->SetMusicVolume(value);
}

void SettingsScreen::MusicSlider_OnValueCommitted(float value) {
    MusicSlider_OnValueChanged(value);
    // Unlike the sound slider, no sample is played here.
    if (GameSettings* settings = Settings()) settings->Save();
}

void SettingsScreen::FullscreenSwitch_OnToggled(bool on) {
    if (GameSettings* settings = Settings()) {
        settings->SetFullscreen(on);
        settings->Save();
    }
}

void SettingsScreen::CloseButton_OnClick() { Close(); }

void SettingsScreen::OpenButton_OnClick() { Open(); }

}  // namespace game
