/*
 * Fetches the game-analytics SDK from the world's services and initialises it at Start.
 */
#include "game/ads_analytics/MyGameStats.h"

#include "engine/core/TypeDefinition.h"
#include "engine/services/Services.h"

namespace game {

ENGINE_DEFINE_TYPE(MyGameStats)

void MyGameStats::Start() { engine::Services::Of(world()).GetGameAnalytics().Initialize(); }

}  // namespace game
