/*
 * Defines the Bubble type; its own accessors are inline in the header.
 */
#include "game/gameplay/Bubble.h"

#include "engine/core/TypeDefinition.h"

namespace game {

ENGINE_DEFINE_TYPE(Bubble)

}  // namespace game
