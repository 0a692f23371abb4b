/*
 * Starts game analytics when a services object exists and otherwise does nothing, without
 * reporting it.
 */
#include "game/app/GameStatsInstaller.h"

#include "engine/core/TypeDefinition.h"
#include "engine/services/Services.h"

namespace game {

ENGINE_DEFINE_TYPE(GameStatsInstaller)

void GameStatsInstaller::Install(IContainer&) {
    if (engine::Services* services = engine::Services::Current()) services->GetGameAnalytics().Initialize();
}

}  // namespace game
