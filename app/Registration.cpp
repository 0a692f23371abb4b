/*
 * Runs the registration functions of the engine libraries and then of the game folders, in a fixed
 * order. It has to come before anything is loaded by type name: Runner::Init calls it ahead of the
 * level template and the first scene, and CheckAssetFolder calls it ahead of the asset check.
 */
#include "app/Registration.h"

#include "engine/anim/AnimTypes.h"
#include "engine/assets/AssetTypes.h"
#include "engine/physics/RegisterPhysicsTypes.h"
#include "engine/render/PhysicsRaycaster.h"
#include "engine/render/RenderTypes.h"
#include "engine/rope/RegisterRopeTypes.h"
#include "engine/ui/UiTypes.h"
#include "game/ads_analytics/AnalyticsTypes.h"
#include "game/app/AppTypes.h"
#include "game/core/GameCoreTypes.h"
#include "game/gameplay/GameplayTypes.h"
#include "game/meta/MetaTypes.h"
#include "game/props/PropsTypes.h"
#include "game/ui/GameUiTypes.h"

namespace ropeshot {

void RegisterAllTypes() {
    engine::RegisterAssetTypes();
    engine::RegisterRenderTypes();
    engine::RegisterRenderPointerTypes();
    engine::RegisterUiTypes();
    engine::RegisterAnimTypes();
    engine::RegisterPhysicsTypes();
    engine::RegisterRopeTypes();
    game::RegisterGameCoreTypes();
    game::RegisterGameplayTypes();
    game::RegisterPropsTypes();
    game::RegisterMetaTypes();
    game::RegisterGameUiTypes();
    game::RegisterAppTypes();
    game::RegisterAnalyticsTypes();
}

}  // namespace ropeshot
