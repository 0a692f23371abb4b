/*
 * Makes this folder's component types known to the engine's type registry, which must happen
 * before a scene or template that names one of them is loaded.
 */
#include "game/core/GameCoreTypes.h"

#include "engine/core/TypeInfo.h"
#include "game/core/DontDestroyOnLoad.h"
#include "game/core/GameInput.h"
#include "game/core/GameManager.h"
#include "game/core/Hint.h"
#include "game/core/Level.h"
#include "game/core/LevelManager.h"
#include "game/core/LevelShower.h"

namespace game {

void RegisterGameCoreTypes() {
    using engine::TypeRegistry;
    TypeRegistry::Register<DontDestroyOnLoad>();
    // Its base GameInputEventTrigger is abstract, so it is not registered.
    TypeRegistry::Register<GameInput>();
    TypeRegistry::Register<GameManager>();
    TypeRegistry::Register<Hint>();
    TypeRegistry::Register<LevelManager>();
    TypeRegistry::Register<Level>();
    TypeRegistry::Register<LevelShower>();
}

}  // namespace game
