#include "engine/services/Services.h"

#include "engine/core/Paths.h"
#include "engine/core/World.h"
#include "engine/services/AdMediationStandIn.h"
#include "engine/services/AppAnalyticsStandIn.h"
#include "engine/services/AttributionStandIn.h"
#include "engine/services/GameAnalyticsStandIn.h"
#include "engine/services/HapticsStandIn.h"
#include "engine/services/SocialPlatformStandIn.h"
#include "engine/services/SystemNetwork.h"

namespace engine {

Services::Services(World& world)
    : world_(world), settings_(SdkSettings::Load(Paths::ConfigDir() / SdkSettings::kFileName)) {
    const auto calls = Paths::DataDir() / kCallLogFolder;
    haptics_ = std::make_unique<HapticsStandIn>();
    social_ = std::make_unique<SocialPlatformStandIn>(settings_.social, mainThread_, calls / "social.jsonl");
    appAnalytics_ =
        std::make_unique<AppAnalyticsStandIn>(settings_.appAnalytics, mainThread_, calls / "app-analytics.jsonl");
    gameAnalytics_ = std::make_unique<GameAnalyticsStandIn>(settings_.gameAnalytics, calls / "game-analytics.jsonl");
    attribution_ = std::make_unique<AttributionStandIn>(calls / "attribution.jsonl");
    ads_ = std::make_unique<AdMediationStandIn>(world_, settings_.ads, calls / "ads.jsonl");
    network_ = std::make_unique<SystemNetwork>();
    drainHandler_ = world_.AddPhaseHandler(FramePhase::Input, [this](float) { mainThread_.Drain(); });
}

// The handler captures this, so it is removed here in the body, while mainThread_ still exists.
Services::~Services() { world_.RemovePhaseHandler(drainHandler_); }

Services& Services::Of(World& world) { return world.Service<Services>(); }

Services* Services::Current() {
    World* world = World::Current();
    // Null when there is no current world, so callers must check.
    return world ? &Of(*world) : nullptr;
}

// Each overload destroys the service it replaces at once, so references to the old one must not be
// kept; a null pointer leaves the slot empty.
void Services::Use(std::unique_ptr<Haptics> haptics) { haptics_ = std::move(haptics); }
void Services::Use(std::unique_ptr<SocialPlatform> social) { social_ = std::move(social); }
void Services::Use(std::unique_ptr<AppAnalytics> appAnalytics) { appAnalytics_ = std::move(appAnalytics); }
void Services::Use(std::unique_ptr<GameAnalytics> gameAnalytics) { gameAnalytics_ = std::move(gameAnalytics); }
void Services::Use(std::unique_ptr<Attribution> attribution) { attribution_ = std::move(attribution); }
void Services::Use(std::unique_ptr<AdMediation> ads) { ads_ = std::move(ads); }
void Services::Use(std::unique_ptr<Network> network) { network_ = std::move(network); }

}  // namespace engine
