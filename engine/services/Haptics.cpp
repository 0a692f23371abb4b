/*
 * Maps a haptic pattern to the name it is reported under, with "unknown" for a value that matches
 * no enumerator.
 */
#include "engine/services/Haptics.h"

namespace engine {

const char* HapticPatternName(HapticPattern pattern) {
    switch (pattern) {
        case HapticPattern::Success: return "success";
        case HapticPattern::Failure: return "failure";
        case HapticPattern::LightImpact: return "light_impact";
        case HapticPattern::MediumImpact: return "medium_impact";
    }
    return "unknown";
}

}  // namespace engine
