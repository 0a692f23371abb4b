#include "game/gameplay/BubblesManager.h"

#include "engine/core/TypeDefinition.h"

namespace game {

ENGINE_DEFINE_TYPE(BubblesManager)

// The bubble templates, points and their routines arrive with the bubbles themselves; until then there is
// nothing to show or to remove.
void BubblesManager::EnableBubbles() {}

void BubblesManager::Reset() {}

}  // namespace game
