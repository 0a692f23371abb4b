/*
 * Registers the listed data assets, labelled with this asset's path or, when the path is empty,
 * its name.
 */
#include "game/app/SOInstaller.h"

#include "engine/core/TypeDefinition.h"
#include "game/app/ComponentRegistration.h"

namespace game {

ENGINE_DEFINE_TYPE(SOInstaller)

void SOInstaller::Install(IContainer& container) {
    RegisterEach(_components, AssetPath().empty() ? Name() : AssetPath(), "_components", container);
}

}  // namespace game
