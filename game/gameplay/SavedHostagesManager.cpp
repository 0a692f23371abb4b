#include "game/gameplay/SavedHostagesManager.h"

#include "engine/core/TypeDefinition.h"

namespace game {

ENGINE_DEFINE_TYPE(SavedHostagesManager)

// The figures arrive with the saved-figure template; until then no figure is ever spawned to remove.
void SavedHostagesManager::Reset() {}

}  // namespace game
