#include "game/meta/Key.h"

#include "engine/core/TypeDefinition.h"

namespace game {

ENGINE_DEFINE_TYPE(Key)

}  // namespace game
