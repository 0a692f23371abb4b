/*
 * Constructing the settings here runs Load, so this install also sets the static flag that haptics
 * consult, before the object is bound.
 */
#include "game/app/VibroSettingsInstaller.h"

#include <memory>

#include "engine/core/TypeDefinition.h"
#include "game/app/IContainer.h"
#include "game/app/VibroSettings.h"

namespace game {

ENGINE_DEFINE_TYPE(VibroSettingsInstaller)

void VibroSettingsInstaller::Install(IContainer& container) {
    container.Bind<VibroSettings>(std::make_shared<VibroSettings>());
}

}  // namespace game
