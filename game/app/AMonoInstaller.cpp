/*
 * Defines the type of the base class for scene installers.
 */
#include "game/app/AMonoInstaller.h"

#include "engine/core/TypeDefinition.h"

namespace game {

ENGINE_DEFINE_TYPE(AMonoInstaller)

}  // namespace game
