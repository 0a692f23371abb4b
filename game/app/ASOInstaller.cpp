/*
 * Defines the type of the base class for data-asset installers.
 */
#include "game/app/ASOInstaller.h"

#include "engine/core/TypeDefinition.h"

namespace game {

ENGINE_DEFINE_TYPE(ASOInstaller)

}  // namespace game
