#pragma once

#include <map>
#include <span>
#include <string>
#include <string_view>
#include <utility>

#include "engine/core/Event.h"

namespace engine {

// What an ad-mediation call or event reports when something went wrong.
struct AdError {
    int code = 0;
    std::string description;
};

// The placement an ad was shown for, with the reward configured for it.
struct AdPlacement {
    std::string name;
    std::string rewardName;
    int rewardAmount = 0;
};

// Banner sizes as the SDK names them: the fixed 320 x 50, 320 x 90 and 300 x 250 (in density-independent
// points), and the adaptive banner, as wide as the screen with the height the SDK picks for that width.
enum class BannerSize { Banner, Large, Rectangle, Adaptive };
std::span<const std::pair<const char*, BannerSize>> EnumNames(BannerSize);
enum class BannerPosition { Top, Bottom };
std::span<const std::pair<const char*, BannerPosition>> EnumNames(BannerPosition);

// The SDK's events, each raised on the main thread in a frame after the call that led to it (never inside
// the call). The game subscribes to those it cares about; the offerwall and demand-only events belong to
// products this game does not use and are never raised by the stand-in, but they are part of the SDK.
struct AdMediationEvents {
    Event<bool> OnRewardedVideoAvailabilityChanged;
    Event<> OnRewardedVideoAdOpened;
    Event<> OnRewardedVideoAdStarted;
    Event<> OnRewardedVideoAdEnded;
    Event<const AdPlacement&> OnRewardedVideoAdRewarded;
    Event<> OnRewardedVideoAdClosed;
    Event<const AdError&> OnRewardedVideoAdShowFailed;
    Event<const AdPlacement&> OnRewardedVideoAdClicked;

    Event<> OnInterstitialAdReady;
    Event<const AdError&> OnInterstitialAdLoadFailed;
    Event<> OnInterstitialAdShowSucceeded;
    Event<const AdError&> OnInterstitialAdShowFailed;
    Event<> OnInterstitialAdClicked;
    Event<> OnInterstitialAdOpened;
    Event<> OnInterstitialAdClosed;

    Event<> OnBannerAdLoaded;
    Event<const AdError&> OnBannerAdLoadFailed;
    Event<> OnBannerAdClicked;
    Event<> OnBannerAdScreenPresented;
    Event<> OnBannerAdScreenDismissed;
    Event<> OnBannerAdLeftApplication;

    Event<> OnOfferwallOpened;
    Event<> OnOfferwallClosed;
    Event<const AdError&> OnOfferwallShowFailed;
    Event<const std::map<std::string, int>&> OnOfferwallAdCredited;
    Event<const AdError&> OnGetOfferwallCreditsFailed;
    Event<bool> OnOfferwallAvailable;

    Event<const std::string&> OnRewardedVideoAdOpenedDemandOnly;
    Event<const std::string&> OnRewardedVideoAdClosedDemandOnly;
    Event<const std::string&> OnRewardedVideoAdLoadedDemandOnly;
    Event<const std::string&> OnRewardedVideoAdRewardedDemandOnly;
    Event<const std::string&> OnRewardedVideoAdClickedDemandOnly;
    Event<const std::string&, const AdError&> OnRewardedVideoAdShowFailedDemandOnly;
    Event<const std::string&, const AdError&> OnRewardedVideoAdLoadFailedDemandOnly;

    Event<const std::string&> OnInterstitialAdReadyDemandOnly;
    Event<const std::string&> OnInterstitialAdClickedDemandOnly;
    Event<const std::string&> OnInterstitialAdOpenedDemandOnly;
    Event<const std::string&> OnInterstitialAdClosedDemandOnly;
    Event<const std::string&, const AdError&> OnInterstitialAdLoadFailedDemandOnly;
    Event<const std::string&, const AdError&> OnInterstitialAdShowFailedDemandOnly;
};

// The ad-mediation SDK: interstitial, rewarded-video and banner units. Calls return at once; what they lead
// to arrives later through Events(). Rewarded videos are loaded by the SDK itself and announced through
// the availability event; interstitials and the banner are loaded on request.
class AdMediation {
public:
    virtual ~AdMediation() = default;

    // Checks the integration of the mediated networks and writes the SDK's report to the log.
    virtual void ValidateIntegration() = 0;
    virtual std::string PluginVersion() const = 0;
    virtual void SetAdaptersDebug(bool enabled) = 0;
    virtual void Init(std::string_view appKey) = 0;

    virtual void LoadInterstitial() = 0;
    virtual bool IsInterstitialReady() const = 0;
    virtual void ShowInterstitial(std::string_view placement) = 0;

    virtual bool IsRewardedVideoAvailable() const = 0;
    virtual void ShowRewardedVideo(std::string_view placement) = 0;

    virtual void LoadBanner(BannerSize size, BannerPosition position) = 0;
    virtual void DisplayBanner() = 0;
    virtual void HideBanner() = 0;
    // Height of the banner on screen in pixels; 0 while none is displayed. Layouts leave this much room at
    // the banner's edge.
    virtual float BannerHeightInPixels() const = 0;

    virtual void OnApplicationPause(bool paused) = 0;

    AdMediationEvents& Events() { return events_; }

private:
    AdMediationEvents events_;
};

}  // namespace engine
