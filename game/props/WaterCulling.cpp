/*
 * Only defines the type, so the engine can identify the marker.
 */
#include "game/props/WaterCulling.h"

#include "engine/core/TypeDefinition.h"

namespace game {

ENGINE_DEFINE_TYPE(WaterCulling)

}  // namespace game
