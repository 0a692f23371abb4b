/*
 * Lists the app root's concrete containers, installers and components for the engine's type
 * registry, in one function that must run before a scene or data file naming one of them is
 * loaded.
 */
#include "game/app/AppTypes.h"

#include "engine/core/TypeInfo.h"
#include "game/app/AppAnalyticsInstaller.h"
#include "game/app/AppContainer.h"
#include "game/app/AppStartup.h"
#include "game/app/GameSettingsInstaller.h"
#include "game/app/GameStatsInstaller.h"
#include "game/app/InitializationControll.h"
#include "game/app/MonoInstaller.h"
#include "game/app/SOInstaller.h"
#include "game/app/SceneContainer.h"
#include "game/app/SocialSdkInstaller.h"
#include "game/app/VibroSettingsInstaller.h"
#include "game/app/VibroSwitchButton.h"

namespace game {

// A new component or data asset of this group needs its own line here. The bases AMonoInstaller
// and ASOInstaller are not registered, so files name subclasses such as AppStartup.
void RegisterAppTypes() {
    using engine::TypeRegistry;
    TypeRegistry::Register<MonoContainer>();
    TypeRegistry::Register<AppContainer>();
    TypeRegistry::Register<SceneContainer>();
    TypeRegistry::Register<MonoInstaller>();
    TypeRegistry::Register<SOInstaller>();
    TypeRegistry::Register<AppStartup>();
    TypeRegistry::Register<InitializationControll>();
    TypeRegistry::Register<VibroSwitchButton>();
    TypeRegistry::Register<VibroSettingsInstaller>();
    TypeRegistry::Register<SocialSdkInstaller>();
    TypeRegistry::Register<AppAnalyticsInstaller>();
    TypeRegistry::Register<GameStatsInstaller>();
    TypeRegistry::Register<GameSettingsInstaller>();
}

}  // namespace game
