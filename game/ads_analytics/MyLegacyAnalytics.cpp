/*
 * Defines the type of a component that has no behaviour.
 */
#include "game/ads_analytics/MyLegacyAnalytics.h"

#include "engine/core/TypeDefinition.h"

namespace game {

ENGINE_DEFINE_TYPE(MyLegacyAnalytics)

}  // namespace game
