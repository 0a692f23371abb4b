/*
 * On waking, asks the world to keep this component's object through scene loads.
 */
#include "game/core/DontDestroyOnLoad.h"

#include "engine/core/TypeDefinition.h"
#include "engine/core/World.h"

namespace game {

ENGINE_DEFINE_TYPE(DontDestroyOnLoad)

void DontDestroyOnLoad::Awake() { world().DontDestroyOnLoad(gameObject()); }

}  // namespace game
