/*
 * Defines the type of a marker component that carries no data.
 */
#include "game/gameplay/BubblePoint.h"

#include "engine/core/TypeDefinition.h"

namespace game {

ENGINE_DEFINE_TYPE(BubblePoint)

}  // namespace game
