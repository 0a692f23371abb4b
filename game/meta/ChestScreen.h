#pragma once

#include "game/ui/CanvasGroupBased.h"

namespace game {

// The chest room's entry screen. The state machine hides it on every return to Main; the room itself
// (chests, keys, rewards) is built on this class.
class ChestScreen : public CanvasGroupBased {
    ENGINE_TYPE(ChestScreen, CanvasGroupBased)
};

}  // namespace game
