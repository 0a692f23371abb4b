/*
 * Keeps the flag and its two views in step by sending both the loaded state, in Start, and each
 * tap through SetOn.
 */
#include "game/ui/ToggleSwitch.h"

#include "engine/core/TypeDefinition.h"
#include "engine/core/World.h"
#include "engine/tween/Tweens.h"
#include "game/base/SoundCue.h"

namespace game {

ENGINE_DEFINE_TYPE(ToggleSwitch)

void ToggleSwitch::DeclareFields(engine::FieldList<ToggleSwitch>& f) {
    f("onView", &ToggleSwitch::onView)("offView", &ToggleSwitch::offView)("isOn", &ToggleSwitch::isOn);
}

void ToggleSwitch::Start() { SetOn(isOn); }

void ToggleSwitch::SetOn(bool on) {
    isOn = on;
    if (onView) onView->SetActive(on);
    if (offView) offView->SetActive(!on);
}

void ToggleSwitch::OnPointerClick(const engine::PointerEventData&) {
    PlaySound(world(), sounds::kButtonTap);
    SetOn(!isOn);
    // Ends a pop still running from a quick earlier tap, so that two tweens don't drive the scale
    // at once.
    engine::Tweens::Kill(transform());
    engine::Tweens::Scale(transform(), 1.0f, kPopSeconds).From(kPressedScale).SetUnscaled();
    // Comes last, so listeners find the new state and look in place.
    OnToggled.Invoke(isOn);
}

}  // namespace game
