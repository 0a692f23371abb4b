/*
 * Registers the game's analytics and advertising components with TypeRegistry in one call.
 */
#include "game/ads_analytics/AnalyticsTypes.h"

#include "engine/core/TypeInfo.h"
#include "game/ads_analytics/LevelLengthTimer.h"
#include "game/ads_analytics/MyAdNetwork.h"
#include "game/ads_analytics/MyAdsManager.h"
#include "game/ads_analytics/MyAnalyticsManager.h"
#include "game/ads_analytics/MyAttribution.h"
#include "game/ads_analytics/MyGameStats.h"
#include "game/ads_analytics/MyLegacyAnalytics.h"
#include "game/ads_analytics/MySocialAnalytics.h"

namespace game {

// Must run before a scene file that names one of these components is read. A new component of this
// folder needs its own line here, as nothing else in this function finds it.
void RegisterAnalyticsTypes() {
    using engine::TypeRegistry;
    TypeRegistry::Register<MyAnalyticsManager>();
    TypeRegistry::Register<LevelLengthTimer>();
    TypeRegistry::Register<MySocialAnalytics>();
    TypeRegistry::Register<MyAttribution>();
    TypeRegistry::Register<MyGameStats>();
    TypeRegistry::Register<MyLegacyAnalytics>();
    TypeRegistry::Register<MyAdsManager>();
    TypeRegistry::Register<MyAdNetwork>();
}

}  // namespace game
