/*
 * Loads the game scene from Start; its Install adds nothing to the container.
 */
#include "game/app/AppStartup.h"

#include "engine/core/TypeDefinition.h"
#include "engine/core/World.h"

namespace game {

ENGINE_DEFINE_TYPE(AppStartup)

void AppStartup::Install(IContainer&) {}

void AppStartup::Start() { world().LoadScene(kGameSceneBuildIndex); }

}  // namespace game
