#pragma once

namespace engine {

// The patterns the haptics facility knows. Callers name a pattern; how it feels is the device's business.
enum class HapticPattern { Success, Failure, LightImpact, MediumImpact };

// "success", "failure", "light_impact", "medium_impact": the names the report lists.
const char* HapticPatternName(HapticPattern pattern);

// The phone's haptics: named patterns, and the device's plain vibration, which is a separate call that no
// pattern falls back to.
class Haptics {
public:
    virtual ~Haptics() = default;
    virtual void Play(HapticPattern pattern) = 0;
    virtual void Vibrate() = 0;
};

}  // namespace engine
