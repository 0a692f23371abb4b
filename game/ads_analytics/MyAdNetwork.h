#pragma once

#include <map>
#include <string>
#include <string_view>

#include "engine/core/Component.h"
#include "engine/services/AdMediation.h"

namespace game {

// The one component that talks to the ad network. Before its first frame it starts the SDK with the app
// key and preloads an interstitial and a bottom banner; while enabled it plugs its show and banner
// operations into the ads manager's hooks; it turns the SDK's events into the manager's notifications and
// writes every other event to the log. Replacing this component replaces the ad network.
//
// Its SDK handlers are subscribed once, at the first enable, and stay for the component's life: subscribed
// again at every enable, a bridge disabled and enabled once would hand the manager each reward and close
// twice.
class MyAdNetwork final : public engine::Component {
    ENGINE_TYPE(MyAdNetwork, engine::Component)

public:
    static void DeclareFields(engine::FieldList<MyAdNetwork>& f) {
        f("_appKeyGooglePlay", &MyAdNetwork::_appKeyGooglePlay)("_appKeyIOS", &MyAdNetwork::_appKeyIOS)(
            "isDebug", &MyAdNetwork::isDebug);
    }

    // The app key on Android; empty means the key of the SDK settings file, so no key is written in a scene.
    std::string _appKeyGooglePlay;
    // For the other mobile platform; not read here.
    std::string _appKeyIOS;
    // The SDK adapters' debug output and a second integration check.
    bool isDebug = false;

    void OnEnable() override;
    void OnDisable() override;
    void Start() override;
    void OnApplicationPause(bool paused) override;

    // The hooks' operations.
    void InterstitialShow(std::string_view placeName);
    void RewardedShow(std::string_view placeName);
    void BannerShow();
    void BannerHide();

    // The placement of the rewarded video last asked for; passed back with its reward.
    const std::string& RewardedCurrentName() const { return _rewardedCurrentName; }

    // SDK event handlers.
    void RewardedVideoAvailabilityChangedEvent(bool available);
    void RewardedVideoAdOpenedEvent();
    void RewardedVideoAdStartedEvent();
    void RewardedVideoAdEndedEvent();
    void RewardedVideoAdRewardedEvent(const engine::AdPlacement& placement);
    void RewardedVideoAdClosedEvent();
    void RewardedVideoAdShowFailedEvent(const engine::AdError& error);
    void RewardedVideoAdClickedEvent(const engine::AdPlacement& placement);
    void InterstitialAdReadyEvent();
    void InterstitialAdLoadFailedEvent(const engine::AdError& error);
    void InterstitialAdShowSucceededEvent();
    void InterstitialAdShowFailedEvent(const engine::AdError& error);
    void InterstitialAdClickedEvent();
    void InterstitialAdOpenedEvent();
    void InterstitialAdClosedEvent();
    void InterstitialAdRewardedEvent();
    void BannerAdLoadedEvent();
    void BannerAdLoadFailedEvent(const engine::AdError& error);
    void BannerAdClickedEvent();
    void BannerAdScreenPresentedEvent();
    void BannerAdScreenDismissedEvent();
    void BannerAdLeftApplicationEvent();
    void OfferwallOpenedEvent();
    void OfferwallClosedEvent();
    void OfferwallShowFailedEvent(const engine::AdError& error);
    void OfferwallAdCreditedEvent(const std::map<std::string, int>& credits);
    void GetOfferwallCreditsFailedEvent(const engine::AdError& error);
    void OfferwallAvailableEvent(bool available);
    void RewardedVideoAdOpenedDemandOnlyEvent(const std::string& instanceId);
    void RewardedVideoAdClosedDemandOnlyEvent(const std::string& instanceId);
    void RewardedVideoAdLoadedDemandOnlyEvent(const std::string& instanceId);
    void RewardedVideoAdRewardedDemandOnlyEvent(const std::string& instanceId);
    void RewardedVideoAdClickedDemandOnlyEvent(const std::string& instanceId);
    void RewardedVideoAdShowFailedDemandOnlyEvent(const std::string& instanceId, const engine::AdError& error);
    void RewardedVideoAdLoadFailedDemandOnlyEvent(const std::string& instanceId, const engine::AdError& error);
    void InterstitialAdReadyDemandOnlyEvent(const std::string& instanceId);
    void InterstitialAdClickedDemandOnlyEvent(const std::string& instanceId);
    void InterstitialAdOpenedDemandOnlyEvent(const std::string& instanceId);
    void InterstitialAdClosedDemandOnlyEvent(const std::string& instanceId);
    void InterstitialAdLoadFailedDemandOnlyEvent(const std::string& instanceId, const engine::AdError& error);
    void InterstitialAdShowFailedDemandOnlyEvent(const std::string& instanceId, const engine::AdError& error);
    // Not subscribed to any event, as the SDK raises none for it.
    void InterstitialAdRewardedDemandOnlyEvent(const std::string& instanceId);

private:
    engine::AdMediation& Ads();
    void Subscribe(engine::AdMediationEvents& events);

    std::string _rewardedCurrentName;
    bool subscribed_ = false;
};

}  // namespace game
