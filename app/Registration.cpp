#include "app/Registration.h"

#include "engine/anim/AnimTypes.h"
#include "engine/assets/AssetTypes.h"
#include "engine/physics/RegisterPhysicsTypes.h"
#include "engine/render/RenderTypes.h"
#include "engine/ui/UiTypes.h"
#include "game/ads_analytics/AnalyticsTypes.h"
#include "game/app/AppTypes.h"
#include "game/core/GameCoreTypes.h"
#include "game/meta/MetaTypes.h"
#include "game/props/PropsTypes.h"

namespace ropeshot {

void RegisterAllTypes() {
    engine::RegisterCoreTypes();
    engine::RegisterRenderTypes();
    engine::RegisterUiTypes();
    engine::RegisterAnimTypes();
    engine::RegisterPhysicsTypes();
    game::RegisterGameCoreTypes();
    game::RegisterPropsTypes();
    game::RegisterMetaTypes();
    game::RegisterAppTypes();
    game::RegisterAnalyticsTypes();
}

}  // namespace ropeshot
