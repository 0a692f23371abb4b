/*
 * Builds the settings for the current world and gives the container shared ownership, so the
 * binding keeps them alive. Without a world it logs an error and binds nothing, and this installer
 * then leaves GameSettings lookups unanswered.
 */
#include "game/app/GameSettingsInstaller.h"

#include <memory>

#include "engine/core/Log.h"
#include "engine/core/Paths.h"
#include "engine/core/TypeDefinition.h"
#include "engine/core/World.h"
#include "game/app/GameSettings.h"
#include "game/app/IContainer.h"

namespace game {

ENGINE_DEFINE_TYPE(GameSettingsInstaller)

void GameSettingsInstaller::Install(IContainer& container) {
    engine::World* world = engine::World::Current();
    if (!world) {
        engine::Log::Error("GameSettingsInstaller: no world to apply the settings to");
        return;
    }
    container.Bind<GameSettings>(
        std::make_shared<GameSettings>(*world, engine::Paths::ConfigDir() / GameSettings::kFileName));
}

}  // namespace game
