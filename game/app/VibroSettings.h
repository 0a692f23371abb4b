#pragma once

#include "engine/services/Haptics.h"

namespace game {

// The persisted vibration setting. One instance is bound in the application container; the class-wide
// VibroEnabled is what every haptic of the game consults, and it is false until the first Load.
class VibroSettings {
public:
    static constexpr const char* kVibroEnabledKey = "vibro_enabled";

    // Creation loads the stored setting.
    VibroSettings();

    static bool VibroEnabled() { return vibroEnabled_; }
    // Off, as before the first Load of a process.
    static void ResetForNewProcess() { vibroEnabled_ = false; }

    // On exactly when the stored value is 1 (absent reads as 1).
    void Load();
    // Stores the setting and saves it.
    void SetVibro(bool enabled);
    // Writes 1 or 0 and flushes the store to disk.
    void Save();

    // Plays a haptic pattern only while vibration is on: the one gate every haptic of the game goes
    // through. The device's plain vibration is not a pattern and never passes here.
    static void PlayHaptic(engine::HapticPattern pattern);

private:
    bool _vibroEnbaled = false;
    static bool vibroEnabled_;
};

}  // namespace game
