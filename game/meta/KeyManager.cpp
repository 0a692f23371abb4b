#include "game/meta/KeyManager.h"

#include "engine/core/TypeDefinition.h"

namespace game {

ENGINE_DEFINE_TYPE(KeyManager)

// Offering and removing the key needs the skin catalogue's unlock check and the keys indicator; until
// they exist the manager leaves the level's key as the level left it.
void KeyManager::Instance_OnStateChanged() {}

void KeyManager::Check() { Instance_OnStateChanged(); }

}  // namespace game
