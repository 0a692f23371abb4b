/*
 * Connects a screen button to the vibration setting. Awake looks the setting up in the application
 * container, and a press changes it through SetVibro, then redraws both views from the static
 * flag. If the lookup fails, the button still shows a state but ignores presses.
 */
#include "game/app/VibroSwitchButton.h"

#include <exception>

#include "engine/core/Log.h"
#include "engine/core/TypeDefinition.h"
#include "engine/store/Prefs.h"
#include "engine/tween/Tweens.h"
#include "game/app/AppContainer.h"
#include "game/app/VibroSettings.h"
#include "game/base/SoundCue.h"

namespace game {

ENGINE_DEFINE_TYPE(VibroSwitchButton)

void VibroSwitchButton::Awake() {
    if (AppContainer* app = AppContainer::Instance()) {
        try {
            // Only the address is kept, so the container's object must outlive this button's use
            // of it. A failed lookup leaves the pointer null, which OnPointerDown checks.
            _playerSettings = &app->Component<VibroSettings>();
        } catch (const std::exception& e) {
            engine::Log::Error("{}: VibroSwitchButton has no vibration setting: {}", gameObject().Name(), e.what());
        }
    } else {
        // The scene was entered without the init scene, which InitializationControll is already undoing.
        engine::Log::Error("{}: VibroSwitchButton has no application container", gameObject().Name());
    }
    // Runs even after a failed lookup, because the view reads the static flag and not the pointer.
    UpdateView();
}

void VibroSwitchButton::UpdateView() {
    const bool on = VibroSettings::VibroEnabled();
    if (_activeView) _activeView->SetActive(on);
    if (_inActiveView) _inActiveView->SetActive(!on);
}

void VibroSwitchButton::OnPointerDown(const engine::PointerEventData&) {
    if (!_playerSettings) return;
    PlaySound(world(), sounds::kButtonTap);
    _playerSettings->SetVibro(!VibroSettings::VibroEnabled());
    engine::Prefs::Save();
    UpdateView();
    // Ends a pop still running from an earlier press, so two tweens do not drive the same scale.
    engine::Tweens::Kill(transform());
    // Unscaled: the switch is also on the settings screen over the paused game.
    engine::Tweens::Scale(transform(), 1.0f, kPopSeconds).From(kPressedScale).SetUnscaled();
    // SetVibro has already updated the flag, so this tests the new state: switching on gives a
    // pulse, switching off gives none.
    if (VibroSettings::VibroEnabled()) VibroSettings::PlayHaptic(engine::HapticPattern::Success);
}

}  // namespace game
