#include "game/meta/ChestScreen.h"

#include "engine/core/TypeDefinition.h"

namespace game {

ENGINE_DEFINE_TYPE(ChestScreen)

}  // namespace game
