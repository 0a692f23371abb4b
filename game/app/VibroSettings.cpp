/*
 * Keeps the vibration flag twice: the instance copy is what Save writes, the static copy is what
 * PlayHaptic tests. Load and SetVibro set both.
 */
#include "game/app/VibroSettings.h"

#include "engine/services/Services.h"
#include "engine/store/Prefs.h"

namespace game {

bool VibroSettings::vibroEnabled_ = false;

VibroSettings::VibroSettings() { Load(); }

void VibroSettings::Load() {
    // A stored 2, for example, compares unequal to 1 and so reads as off.
    _vibroEnbaled = engine::Prefs::GetInt(kVibroEnabledKey, 1) == 1;
    vibroEnabled_ = _vibroEnbaled;
}

void VibroSettings::SetVibro(bool enabled) {
    _vibroEnbaled = enabled;
    vibroEnabled_ = enabled;
    Save();
}

void VibroSettings::Save() {
    engine::Prefs::SetInt(kVibroEnabledKey, _vibroEnbaled ? 1 : 0);
    engine::Prefs::Save();
}

void VibroSettings::PlayHaptic(engine::HapticPattern pattern) {
    if (!vibroEnabled_) return;
    // With no current services the pattern is silently dropped.
    if (engine::Services* services = engine::Services::Current()) services->GetHaptics().Play(pattern);
}

}  // namespace game
