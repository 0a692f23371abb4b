/*
 * Writes each haptic request to the journal as a "haptic" event and keeps no state.
 */
#include "engine/services/HapticsStandIn.h"

#include <nlohmann/json.hpp>

#include "engine/core/Journal.h"

namespace engine {

void HapticsStandIn::Play(HapticPattern pattern) { Journal::Record("haptic", HapticPatternName(pattern)); }

void HapticsStandIn::Vibrate() { Journal::Record("haptic", kVibrateName); }

}  // namespace engine
