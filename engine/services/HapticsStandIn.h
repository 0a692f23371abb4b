#pragma once

#include "engine/services/Haptics.h"

namespace engine {

// This machine has no vibration motor: each play is recorded as a "haptic" event of the journal, named
// by its pattern, and the plain vibration as "vibrate".
class HapticsStandIn final : public Haptics {
public:
    static constexpr const char* kVibrateName = "vibrate";

    void Play(HapticPattern pattern) override;
    void Vibrate() override;
};

}  // namespace engine
