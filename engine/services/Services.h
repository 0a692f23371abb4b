#pragma once

#include <memory>

#include "engine/services/AdMediation.h"
#include "engine/services/AppAnalytics.h"
#include "engine/services/Attribution.h"
#include "engine/services/GameAnalytics.h"
#include "engine/services/Haptics.h"
#include "engine/services/MainThreadQueue.h"
#include "engine/services/Network.h"
#include "engine/services/SdkSettings.h"
#include "engine/services/SocialPlatform.h"

namespace engine {

class World;

// The platform services of one world: haptics, the ad network and the SDKs of other makers, each behind its interface and
// served by its stand-in unless replaced. A world service (Services::Of(world)); made on first use, when
// it reads sdk-settings.json from the config folder. The stand-ins write their calls under
// <data folder>/sdk-calls/. Work that SDKs hand back to the main thread runs in each frame's input phase.
class Services {
public:
    static constexpr const char* kCallLogFolder = "sdk-calls";

    explicit Services(World& world);
    ~Services();
    Services(const Services&) = delete;
    Services& operator=(const Services&) = delete;

    static Services& Of(World& world);
    // The services of World::Current(), for class-wide game code; nullptr when there is no world.
    static Services* Current();

    const SdkSettings& Settings() const { return settings_; }
    MainThreadQueue& MainThread() { return mainThread_; }

    Haptics& GetHaptics() { return *haptics_; }
    SocialPlatform& GetSocial() { return *social_; }
    AppAnalytics& GetAppAnalytics() { return *appAnalytics_; }
    GameAnalytics& GetGameAnalytics() { return *gameAnalytics_; }
    Attribution& GetAttribution() { return *attribution_; }
    AdMediation& GetAds() { return *ads_; }
    Network& GetNetwork() { return *network_; }

    // Replacements take over at once; main-thread work still pending for the one replaced is dropped.
    void Use(std::unique_ptr<Haptics> haptics);
    void Use(std::unique_ptr<SocialPlatform> social);
    void Use(std::unique_ptr<AppAnalytics> appAnalytics);
    void Use(std::unique_ptr<GameAnalytics> gameAnalytics);
    void Use(std::unique_ptr<Attribution> attribution);
    void Use(std::unique_ptr<AdMediation> ads);
    void Use(std::unique_ptr<Network> network);

private:
    World& world_;
    int drainHandler_ = 0;
    SdkSettings settings_;
    // Declared before the SDKs: they post to it until they are destroyed.
    MainThreadQueue mainThread_;
    std::unique_ptr<Haptics> haptics_;
    std::unique_ptr<SocialPlatform> social_;
    std::unique_ptr<AppAnalytics> appAnalytics_;
    std::unique_ptr<GameAnalytics> gameAnalytics_;
    std::unique_ptr<Attribution> attribution_;
    std::unique_ptr<AdMediation> ads_;
    std::unique_ptr<Network> network_;
};

}  // namespace engine
