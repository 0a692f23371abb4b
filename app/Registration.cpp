#include "app/Registration.h"

#include "engine/assets/CoreTypes.h"
#include "engine/render/RenderTypes.h"
#include "engine/ui/UiTypes.h"

// Each game library that exists in the build is linked (app/CMakeLists.txt) and announced by a definition.
#ifdef ROPESHOT_WITH_GAME_CORE
#include "game/core/GameCoreTypes.h"
#endif
#ifdef ROPESHOT_WITH_GAME_META
#include "game/meta/MetaTypes.h"
#endif
#ifdef ROPESHOT_WITH_GAME_PROPS
#include "game/props/PropsTypes.h"
#endif
#ifdef ROPESHOT_WITH_GAME_APP
#include "game/app/AppTypes.h"
#endif
#ifdef ROPESHOT_WITH_GAME_ADS_ANALYTICS
#include "game/ads_analytics/AnalyticsTypes.h"
#endif

namespace ropeshot {

void RegisterAllTypes() {
    engine::RegisterCoreTypes();
    engine::RegisterRenderTypes();
    engine::RegisterUiTypes();
#ifdef ROPESHOT_WITH_GAME_CORE
    game::RegisterGameCoreTypes();
#endif
#ifdef ROPESHOT_WITH_GAME_META
    game::RegisterMetaTypes();
#endif
#ifdef ROPESHOT_WITH_GAME_PROPS
    game::RegisterPropsTypes();
#endif
#ifdef ROPESHOT_WITH_GAME_APP
    game::RegisterAppTypes();
#endif
#ifdef ROPESHOT_WITH_GAME_ADS_ANALYTICS
    game::RegisterAnalyticsTypes();
#endif
}

}  // namespace ropeshot
