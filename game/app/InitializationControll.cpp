#include "game/app/InitializationControll.h"

#include "engine/core/Log.h"
#include "engine/core/TypeDefinition.h"
#include "engine/core/World.h"
#include "engine/services/Services.h"
#include "game/app/AppContainer.h"

namespace game {

ENGINE_DEFINE_TYPE(InitializationControll)

const char* const InitializationControll::kWarning =
    "<color=darkblue>Corestrap:</color> App container not initialized, resolved via init scene load\n"
    "LOOK AT: assets/scenes/init.json";

void InitializationControll::Awake() {
    if (AppContainer::Instance()) return;
    engine::Log::Warning("{}", kWarning);
    // The device's own vibration, not a haptic pattern: the vibration setting does not apply.
    engine::Services::Of(world()).GetHaptics().Vibrate();
    world().LoadScene(kInitSceneBuildIndex);
}

}  // namespace game
