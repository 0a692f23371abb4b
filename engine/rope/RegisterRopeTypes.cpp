/*
 * Hands the rope component to the type registry in one call.
 */
#include "engine/rope/RegisterRopeTypes.h"

#include "engine/core/TypeInfo.h"
#include "engine/rope/RopePhysics.h"

namespace engine {

void RegisterRopeTypes() { TypeRegistry::Register<RopePhysics>(); }

}  // namespace engine
