/*
 * Carries calls and events between MyAdsManager and the ad mediation service. Requests come in
 * through the manager's static hooks and go to the service that Ads returns; the service's events
 * come back through the handlers attached in Subscribe. Five of those handlers act: rewarded
 * availability, reward and close and interstitial close reach the manager, and a loaded banner is
 * displayed. The rest write a log line. A request that can't be met is answered at once through
 * the manager's feedback calls, so that the manager does not wait for a close event that will not
 * come.
 */
#include "game/ads_analytics/MyAdNetwork.h"

#include "engine/core/Log.h"
#include "engine/core/TypeDefinition.h"
#include "engine/services/Services.h"
#include "game/ads_analytics/MyAdsManager.h"
#include "game/ads_analytics/ReportText.h"

namespace game {

ENGINE_DEFINE_TYPE(MyAdNetwork)

namespace {

// Log line for events that carry no data. The name is passed as text, so renaming a handler means
// changing its string too.
void Got(std::string_view event) { engine::Log::Info("MyAdNetwork: I got {}", event); }

void GotError(std::string_view event, const engine::AdError& error) {
    engine::Log::Info("MyAdNetwork: I got {}, code: {}, description: {}", event, error.code, error.description);
}

// For the demand-only events, which name the ad instance they concern instead of a placement.
void GotInstance(std::string_view event, const std::string& instanceId) {
    engine::Log::Info("MyAdNetwork: I got {} for instance {}", event, instanceId);
}

void GotInstanceError(std::string_view event, const std::string& instanceId, const engine::AdError& error) {
    engine::Log::Info("MyAdNetwork: I got {} for instance {}, code: {}, description: {}", event, instanceId,
                      error.code, error.description);
}

// The bridge's close notifications go to the manager's instance; without one they have nowhere to go.
MyAdsManager* Manager() {
    // Null when no manager has registered itself in Awake, or after ResetForNewProcess, so callers
    // test the result before using it.
    MyAdsManager* manager = MyAdsManager::instance.Get();
    if (!manager) engine::Log::Warning("MyAdNetwork: no ads manager to tell of the close");
    return manager;
}

}  // namespace

// Looks the service up through the component's world at each call, so no reference to it is kept
// between calls.
engine::AdMediation& MyAdNetwork::Ads() { return engine::Services::Of(world()).GetAds(); }

void MyAdNetwork::OnEnable() {
    // The flag is not cleared in OnDisable, so a later enable skips the service events and
    // attaches only the four hooks below.
    if (!subscribed_) {
        Subscribe(Ads().Events());
        subscribed_ = true;
    }
    // These four are attached at every enable, and OnDisable takes off the same four. A hook added
    // here needs its Remove there, or a second enable would attach it twice and one request would
    // show two ads.
    MyAdsManager::InterstitialShowAction.Add(this, &MyAdNetwork::InterstitialShow);
    MyAdsManager::RewardedShowAction.Add(this, &MyAdNetwork::RewardedShow);
    MyAdsManager::BannerShowAction.Add(this, &MyAdNetwork::BannerShow);
    MyAdsManager::BannerHideAction.Add(this, &MyAdNetwork::BannerHide);
}

// Releases the manager's hooks only. The service handlers stay attached, so the reward and close
// of an ad already on screen can still be passed on to the manager.
void MyAdNetwork::OnDisable() {
    MyAdsManager::InterstitialShowAction.Remove(this, &MyAdNetwork::InterstitialShow);
    MyAdsManager::RewardedShowAction.Remove(this, &MyAdNetwork::RewardedShow);
    MyAdsManager::BannerShowAction.Remove(this, &MyAdNetwork::BannerShow);
    MyAdsManager::BannerHideAction.Remove(this, &MyAdNetwork::BannerHide);
}

// Attaches a handler to each service event. It has no guard of its own against running twice;
// OnEnable's subscribed_ flag provides it.
void MyAdNetwork::Subscribe(engine::AdMediationEvents& e) {
    e.OnRewardedVideoAvailabilityChanged.Add(this, &MyAdNetwork::RewardedVideoAvailabilityChangedEvent);
    e.OnRewardedVideoAdOpened.Add(this, &MyAdNetwork::RewardedVideoAdOpenedEvent);
    e.OnRewardedVideoAdStarted.Add(this, &MyAdNetwork::RewardedVideoAdStartedEvent);
    e.OnRewardedVideoAdEnded.Add(this, &MyAdNetwork::RewardedVideoAdEndedEvent);
    e.OnRewardedVideoAdRewarded.Add(this, &MyAdNetwork::RewardedVideoAdRewardedEvent);
    e.OnRewardedVideoAdClosed.Add(this, &MyAdNetwork::RewardedVideoAdClosedEvent);
    e.OnRewardedVideoAdShowFailed.Add(this, &MyAdNetwork::RewardedVideoAdShowFailedEvent);
    e.OnRewardedVideoAdClicked.Add(this, &MyAdNetwork::RewardedVideoAdClickedEvent);

    e.OnInterstitialAdReady.Add(this, &MyAdNetwork::InterstitialAdReadyEvent);
    e.OnInterstitialAdLoadFailed.Add(this, &MyAdNetwork::InterstitialAdLoadFailedEvent);
    // With the handler added next, one successful show writes two log lines,
    // InterstitialAdShowSucceededEvent and InterstitialAdRewardedEvent. Neither handler tells the
    // manager anything.
    e.OnInterstitialAdShowSucceeded.Add(this, &MyAdNetwork::InterstitialAdShowSucceededEvent);
    // A second handler of the show-succeeded event, as the bridge has always had it.
    e.OnInterstitialAdShowSucceeded.Add(this, &MyAdNetwork::InterstitialAdRewardedEvent);
    e.OnInterstitialAdShowFailed.Add(this, &MyAdNetwork::InterstitialAdShowFailedEvent);
    e.OnInterstitialAdClicked.Add(this, &MyAdNetwork::InterstitialAdClickedEvent);
    e.OnInterstitialAdOpened.Add(this, &MyAdNetwork::InterstitialAdOpenedEvent);
    e.OnInterstitialAdClosed.Add(this, &MyAdNetwork::InterstitialAdClosedEvent);

    // Of the banner events only the loaded one acts, by displaying the banner; the others are
    // logged.
    e.OnBannerAdLoaded.Add(this, &MyAdNetwork::BannerAdLoadedEvent);
    e.OnBannerAdLoadFailed.Add(this, &MyAdNetwork::BannerAdLoadFailedEvent);
    e.OnBannerAdClicked.Add(this, &MyAdNetwork::BannerAdClickedEvent);
    e.OnBannerAdScreenPresented.Add(this, &MyAdNetwork::BannerAdScreenPresentedEvent);
    e.OnBannerAdScreenDismissed.Add(this, &MyAdNetwork::BannerAdScreenDismissedEvent);
    e.OnBannerAdLeftApplication.Add(this, &MyAdNetwork::BannerAdLeftApplicationEvent);

    // The offerwall events are only logged; credits reported here are not granted to the player by
    // this class.
    e.OnOfferwallOpened.Add(this, &MyAdNetwork::OfferwallOpenedEvent);
    e.OnOfferwallClosed.Add(this, &MyAdNetwork::OfferwallClosedEvent);
    e.OnOfferwallShowFailed.Add(this, &MyAdNetwork::OfferwallShowFailedEvent);
    e.OnOfferwallAdCredited.Add(this, &MyAdNetwork::OfferwallAdCreditedEvent);
    e.OnGetOfferwallCreditsFailed.Add(this, &MyAdNetwork::GetOfferwallCreditsFailedEvent);
    e.OnOfferwallAvailable.Add(this, &MyAdNetwork::OfferwallAvailableEvent);

    // The demand-only handlers, here and in the next group, only log the instance id and any
    // error. They don't touch the manager, so an ad shown that way would neither clear its showing
    // flag nor run its callbacks.
    e.OnRewardedVideoAdOpenedDemandOnly.Add(this, &MyAdNetwork::RewardedVideoAdOpenedDemandOnlyEvent);
    e.OnRewardedVideoAdClosedDemandOnly.Add(this, &MyAdNetwork::RewardedVideoAdClosedDemandOnlyEvent);
    e.OnRewardedVideoAdLoadedDemandOnly.Add(this, &MyAdNetwork::RewardedVideoAdLoadedDemandOnlyEvent);
    e.OnRewardedVideoAdRewardedDemandOnly.Add(this, &MyAdNetwork::RewardedVideoAdRewardedDemandOnlyEvent);
    e.OnRewardedVideoAdClickedDemandOnly.Add(this, &MyAdNetwork::RewardedVideoAdClickedDemandOnlyEvent);
    e.OnRewardedVideoAdShowFailedDemandOnly.Add(this, &MyAdNetwork::RewardedVideoAdShowFailedDemandOnlyEvent);
    e.OnRewardedVideoAdLoadFailedDemandOnly.Add(this, &MyAdNetwork::RewardedVideoAdLoadFailedDemandOnlyEvent);

    e.OnInterstitialAdReadyDemandOnly.Add(this, &MyAdNetwork::InterstitialAdReadyDemandOnlyEvent);
    e.OnInterstitialAdClickedDemandOnly.Add(this, &MyAdNetwork::InterstitialAdClickedDemandOnlyEvent);
    e.OnInterstitialAdOpenedDemandOnly.Add(this, &MyAdNetwork::InterstitialAdOpenedDemandOnlyEvent);
    e.OnInterstitialAdClosedDemandOnly.Add(this, &MyAdNetwork::InterstitialAdClosedDemandOnlyEvent);
    e.OnInterstitialAdLoadFailedDemandOnly.Add(this, &MyAdNetwork::InterstitialAdLoadFailedDemandOnlyEvent);
    e.OnInterstitialAdShowFailedDemandOnly.Add(this, &MyAdNetwork::InterstitialAdShowFailedDemandOnlyEvent);
}

// Sets the service up in a fixed order: check the integration, set the debug option, initialise
// with the key, then ask for the first ads. The load requests come after Init because they need an
// initialised service.
void MyAdNetwork::Start() {
    engine::Services& services = engine::Services::Of(world());
    engine::AdMediation& ads = services.GetAds();
    engine::Log::Info("MyAdNetwork: validating the integration");
    ads.ValidateIntegration();
    engine::Log::Info("MyAdNetwork: plug-in version {}", ads.PluginVersion());
    // Comes before Init, so the option is already set while the service starts.
    ads.SetAdaptersDebug(isDebug);
    engine::Log::Info("MyAdNetwork: initialising");
    // A key typed into the component wins over the one in the settings: with the field empty,
    // ads.appKey is used; with any text in it, the settings are ignored.
    ads.Init(_appKeyGooglePlay.empty() ? services.Settings().ads.appKey : _appKeyGooglePlay);
    engine::Log::Info("MyAdNetwork: loading an interstitial");
    // Loads the first interstitial ahead of any request. InterstitialAdClosedEvent asks for each
    // following one, so loading goes on from show to show.
    ads.LoadInterstitial();
    // Only starts the load; the banner appears when BannerAdLoadedEvent answers.
    ads.LoadBanner(engine::BannerSize::Adaptive, engine::BannerPosition::Bottom);
    if (isDebug) ads.ValidateIntegration();
}

// Passes on both directions, true when the application goes to the background and false when it
// returns.
void MyAdNetwork::OnApplicationPause(bool paused) {
    engine::Log::Info("MyAdNetwork: OnApplicationPause = {}", BoolText(paused));
    Ads().OnApplicationPause(paused);
}

// Runs when the manager's InterstitialShowAction fires, by which time the manager has already
// marked an ad as showing. If one is ready, that mark is cleared when InterstitialAdClosedEvent
// arrives; if not, the feedback call below clears it.
void MyAdNetwork::InterstitialShow(std::string_view placeName) {
    engine::Log::Info("MyAdNetwork: InterstitialShow");
    engine::AdMediation& ads = Ads();
    if (ads.IsInterstitialReady()) {
        engine::Log::Info("MyAdNetwork: interstitial ready - True");
        ads.ShowInterstitial(placeName);
        return;
    }
    engine::Log::Info("MyAdNetwork: interstitial ready - False");
    // A false result makes the manager run its InterstitialClosed, which calls the waiting
    // callback and restarts the pacing. Without this call the manager would go on believing an ad
    // is showing and refuse every later one.
    MyAdsManager::InterstitialShowFeedback(false, placeName);
}

void MyAdNetwork::RewardedShow(std::string_view placeName) {
    engine::Log::Info("MyAdNetwork: RewardedShow");
    // Kept as an owned string, because the view may not outlive this call while the reward event
    // arrives later. It is set before the show, so the name is in place whenever that event comes,
    // and it changes even when no video is available.
    _rewardedCurrentName = placeName;
    engine::AdMediation& ads = Ads();
    // Asks the service again although the manager has its own loaded flag, as that flag can be out
    // of date (see RewardedVideoAvailabilityChangedEvent).
    if (ads.IsRewardedVideoAvailable()) {
        engine::Log::Info("MyAdNetwork: rewarded video available - True");
        ads.ShowRewardedVideo(placeName);
        // A true result only sends the "available" and "started" reports. The "watched" report
        // waits for the reward event.
        MyAdsManager::RewardedShowFeedback(true, placeName);
        return;
    }
    engine::Log::Info("MyAdNetwork: rewarded video available - False");
    // Makes the manager run RewardedClosed, so the caller's callback gets its answer and the
    // showing flag is cleared.
    MyAdsManager::RewardedShowFeedback(false, placeName);
}

void MyAdNetwork::BannerShow() { Ads().DisplayBanner(); }

void MyAdNetwork::BannerHide() { Ads().HideBanner(); }

void MyAdNetwork::RewardedVideoAvailabilityChangedEvent(bool available) {
    engine::Log::Info("MyAdNetwork: I got RewardedVideoAvailabilityChangedEvent, value = {}", BoolText(available));
    // Only a change to true is passed on. After true and then false the manager still takes a
    // video as loaded and lets a request through; RewardedShow then finds none available and
    // answers with a false result.
    if (available) MyAdsManager::RewardedLoaded();
}

void MyAdNetwork::RewardedVideoAdOpenedEvent() { Got("RewardedVideoAdOpenedEvent"); }
void MyAdNetwork::RewardedVideoAdStartedEvent() { Got("RewardedVideoAdStartedEvent"); }
void MyAdNetwork::RewardedVideoAdEndedEvent() { Got("RewardedVideoAdEndedEvent"); }

// The amount and reward name are only logged; what the manager gets is the placement name stored
// by RewardedShow. This marks the reward as earned but doesn't pay it: the caller's callback
// receives true at the close that follows.
void MyAdNetwork::RewardedVideoAdRewardedEvent(const engine::AdPlacement& placement) {
    engine::Log::Info("MyAdNetwork: I got RewardedVideoAdRewardedEvent, amount = {} name = {}", placement.rewardAmount,
                      placement.rewardName);
    MyAdsManager::RewardedReward(_rewardedCurrentName);
}

// Ends the show for the manager, which hands the result to the caller. No new video is requested
// here; the manager's loaded flag is set again by the next availability event.
void MyAdNetwork::RewardedVideoAdClosedEvent() {
    Got("RewardedVideoAdClosedEvent");
    if (MyAdsManager* manager = Manager()) manager->RewardedClosed();
}

void MyAdNetwork::RewardedVideoAdShowFailedEvent(const engine::AdError& error) {
    GotError("RewardedVideoAdShowFailedEvent", error);
}

void MyAdNetwork::RewardedVideoAdClickedEvent(const engine::AdPlacement& placement) {
    engine::Log::Info("MyAdNetwork: I got RewardedVideoAdClickedEvent, name = {}", placement.rewardName);
}

// Only logged, as InterstitialShow asks the service itself whether an ad is ready at the moment of
// the request.
void MyAdNetwork::InterstitialAdReadyEvent() { Got("InterstitialAdReadyEvent"); }

void MyAdNetwork::InterstitialAdLoadFailedEvent(const engine::AdError& error) {
    GotError("InterstitialAdLoadFailedEvent", error);
}

void MyAdNetwork::InterstitialAdShowSucceededEvent() { Got("InterstitialAdShowSucceededEvent"); }

void MyAdNetwork::InterstitialAdShowFailedEvent(const engine::AdError& error) {
    GotError("InterstitialAdShowFailedEvent", error);
}

void MyAdNetwork::InterstitialAdClickedEvent() { Got("InterstitialAdClickedEvent"); }
void MyAdNetwork::InterstitialAdOpenedEvent() { Got("InterstitialAdOpenedEvent"); }

// Tells the manager first, so the game's callback runs before the next load is requested. The load
// goes ahead even when there is no manager to tell.
void MyAdNetwork::InterstitialAdClosedEvent() {
    engine::Log::Info("InterstitialAdClosedEvent");
    if (MyAdsManager* manager = Manager()) manager->InterstitialClosed();
    Ads().LoadInterstitial();
}

void MyAdNetwork::InterstitialAdRewardedEvent() { Got("InterstitialAdRewardedEvent"); }

// Displays the banner as soon as it has loaded, without waiting for a BannerShow request.
void MyAdNetwork::BannerAdLoadedEvent() {
    Got("BannerAdLoadedEvent");
    Ads().DisplayBanner();
}

void MyAdNetwork::BannerAdLoadFailedEvent(const engine::AdError& error) { GotError("BannerAdLoadFailedEvent", error); }
void MyAdNetwork::BannerAdClickedEvent() { Got("BannerAdClickedEvent"); }
void MyAdNetwork::BannerAdScreenPresentedEvent() { Got("BannerAdScreenPresentedEvent"); }
void MyAdNetwork::BannerAdScreenDismissedEvent() { Got("BannerAdScreenDismissedEvent"); }
void MyAdNetwork::BannerAdLeftApplicationEvent() { Got("BannerAdLeftApplicationEvent"); }

void MyAdNetwork::OfferwallOpenedEvent() { Got("OfferwallOpenedEvent"); }
void MyAdNetwork::OfferwallClosedEvent() { Got("OfferwallClosedEvent"); }
void MyAdNetwork::OfferwallShowFailedEvent(const engine::AdError& error) { GotError("OfferwallShowFailedEvent", error); }

// Reads two entries of the credit map for the log. A missing key counts as 0: a map holding only
// "credits" = 5 logs 5 and 0.
void MyAdNetwork::OfferwallAdCreditedEvent(const std::map<std::string, int>& credits) {
    auto entry = [&](const char* key) {
        // Uses find because the map is const, which rules out operator[], and at would throw on a
        // missing key.
        const auto it = credits.find(key);
        return it == credits.end() ? 0 : it->second;
    };
    engine::Log::Info("MyAdNetwork: I got OfferwallAdCreditedEvent, current credits = {} totalCredits = {}",
                      entry("credits"), entry("totalCredits"));
}

void MyAdNetwork::GetOfferwallCreditsFailedEvent(const engine::AdError& error) {
    GotError("GetOfferwallCreditsFailedEvent", error);
}

void MyAdNetwork::OfferwallAvailableEvent(bool available) {
    engine::Log::Info("MyAdNetwork: I got OfferwallAvailableEvent, value = {}", BoolText(available));
}

// From here on the handlers differ only in the event name they log and in whether an error comes
// with it.
void MyAdNetwork::RewardedVideoAdOpenedDemandOnlyEvent(const std::string& instanceId) {
    GotInstance("RewardedVideoAdOpenedDemandOnlyEvent", instanceId);
}
void MyAdNetwork::RewardedVideoAdClosedDemandOnlyEvent(const std::string& instanceId) {
    GotInstance("RewardedVideoAdClosedDemandOnlyEvent", instanceId);
}
void MyAdNetwork::RewardedVideoAdLoadedDemandOnlyEvent(const std::string& instanceId) {
    GotInstance("RewardedVideoAdLoadedDemandOnlyEvent", instanceId);
}
void MyAdNetwork::RewardedVideoAdRewardedDemandOnlyEvent(const std::string& instanceId) {
    GotInstance("RewardedVideoAdRewardedDemandOnlyEvent", instanceId);
}
void MyAdNetwork::RewardedVideoAdClickedDemandOnlyEvent(const std::string& instanceId) {
    GotInstance("RewardedVideoAdClickedDemandOnlyEvent", instanceId);
}
void MyAdNetwork::RewardedVideoAdShowFailedDemandOnlyEvent(const std::string& instanceId, const engine::AdError& error) {
    GotInstanceError("RewardedVideoAdShowFailedDemandOnlyEvent", instanceId, error);
}
void MyAdNetwork::RewardedVideoAdLoadFailedDemandOnlyEvent(const std::string& instanceId, const engine::AdError& error) {
    GotInstanceError("RewardedVideoAdLoadFailedDemandOnlyEvent", instanceId, error);
}
void MyAdNetwork::InterstitialAdReadyDemandOnlyEvent(const std::string& instanceId) {
    GotInstance("InterstitialAdReadyDemandOnlyEvent", instanceId);
}
void MyAdNetwork::InterstitialAdClickedDemandOnlyEvent(const std::string& instanceId) {
    GotInstance("InterstitialAdClickedDemandOnlyEvent", instanceId);
}
void MyAdNetwork::InterstitialAdOpenedDemandOnlyEvent(const std::string& instanceId) {
    GotInstance("InterstitialAdOpenedDemandOnlyEvent", instanceId);
}
void MyAdNetwork::InterstitialAdClosedDemandOnlyEvent(const std::string& instanceId) {
    GotInstance("InterstitialAdClosedDemandOnlyEvent", instanceId);
}
void MyAdNetwork::InterstitialAdLoadFailedDemandOnlyEvent(const std::string& instanceId, const engine::AdError& error) {
    GotInstanceError("InterstitialAdLoadFailedDemandOnlyEvent", instanceId, error);
}
void MyAdNetwork::InterstitialAdShowFailedDemandOnlyEvent(const std::string& instanceId, const engine::AdError& error) {
    GotInstanceError("InterstitialAdShowFailedDemandOnlyEvent", instanceId, error);
}
void MyAdNetwork::InterstitialAdRewardedDemandOnlyEvent(const std::string& instanceId) {
    GotInstance("InterstitialAdRewardedDemandOnlyEvent", instanceId);
}

}  // namespace game
