/*
 * Decides when ads may show and returns their outcome to the game. A show request passes the
 * checks, stores the caller's callback, raises _isShowingAds and fires a hook that the ad network
 * component serves; the close notification runs the callback, lowers the flag and restarts the
 * pacing timer. Interstitials also need that timer to have run out, and rewarded videos need one
 * to be loaded. Both kinds share the showing flag, so one blocks the other.
 */
#include "game/ads_analytics/MyAdsManager.h"

#include <utility>

#include "engine/core/Log.h"
#include "engine/core/TypeDefinition.h"
#include "engine/services/Services.h"
#include "game/ads_analytics/MyAnalyticsManager.h"
#include "game/ads_analytics/ReportText.h"

namespace game {

ENGINE_DEFINE_TYPE(MyAdsManager)

namespace {

// Read afresh for each report, as the device's network comes and goes.
bool Connection() {
    // With no current services the report says there is no connection.
    engine::Services* services = engine::Services::Current();
    return services && services->GetNetwork().Reachability() != engine::NetworkReachability::NotReachable;
}

void Report(const char* name, const char* adType, const char* result, std::string_view placeName) {
    MyAnalyticsManager::AdsEvent(name, adType, placeName, result, Connection());
}

constexpr const char* kInterstitial = "interstitial";
constexpr const char* kRewarded = "rewarded";

}  // namespace

// The first manager to wake keeps the slot; a later one doesn't replace it.
void MyAdsManager::Awake() {
    if (!instance) instance = this;
}

void MyAdsManager::Start() { RestartPacing(interstitialFirstTimer); }

// Stops the earlier countdown first, which could otherwise run out during the new delay and allow
// an interstitial too early.
void MyAdsManager::RestartPacing(float delay) {
    StopAllRoutines();
    StartRoutine(Pacing(delay));
}

engine::Routine MyAdsManager::Pacing(float delay) {
    co_await engine::Wait{delay};
    _interstitialTimerOver = true;
}

void MyAdsManager::ResetForNewProcess() {
    instance = nullptr;
    _isRewardedLoaded = false;
    _isShowingAds = false;
    _interstitialTimerOver = false;
    _gotReward = false;
    _interstitialClosed = nullptr;
    _rewardedClosed = nullptr;
    // Assigning a fresh hook drops its subscribers, so a bridge has to attach itself again after
    // this reset.
    OnRewardedLoaded = NoOpHook<>();
    BannerShowAction = NoOpHook<>();
    BannerHideAction = NoOpHook<>();
    InterstitialShowAction = NoOpHook<std::string_view>();
    RewardedShowAction = NoOpHook<std::string_view>();
}

void MyAdsManager::InterstitialShow(std::function<void()> interstitialClosed, std::string_view placeName) {
    engine::Log::Info("[MyAds] ShowInterstitial isShowingAds - {} interstitialTimerOver - {}", BoolText(_isShowingAds),
                      BoolText(_interstitialTimerOver));
    // A refused request still runs the callback, at once, so game flow that waits for the ad
    // carries on.
    if (_isShowingAds || !_interstitialTimerOver) {
        if (interstitialClosed) interstitialClosed();
        return;
    }
    if (interstitialClosed) _interstitialClosed = std::move(interstitialClosed);
    // Set before the hook fires, because the bridge may answer inside Invoke: with no ad ready,
    // InterstitialClosed clears the flag before Invoke returns. Set afterwards, it would stay true
    // and block all further ads.
    _isShowingAds = true;
    InterstitialShowAction.Invoke(placeName);
}

// Calls back at once if a video is already loaded, without subscribing; otherwise waits for
// RewardedLoaded. The callback must not be empty, as it is called unchecked.
void MyAdsManager::RewardedEnable(const engine::HandlerKey& key, std::function<void()> rewardedLoaded) {
    if (_isRewardedLoaded) rewardedLoaded();
    else OnRewardedLoaded.Add(key, std::move(rewardedLoaded));
}

void MyAdsManager::RewardedDisable(const engine::HandlerKey& key) { OnRewardedLoaded.Remove(key); }

void MyAdsManager::RewardedShow(std::function<void(bool)> rewardedClosed, std::string_view placeName) {
    engine::Log::Info("[MyAds] ShowRewarded isShowingAds - {}", BoolText(_isShowingAds));
    // Unlike InterstitialShow, a refusal here returns without running the callback.
    if (!_isRewardedLoaded || _isShowingAds) return;
    if (rewardedClosed) _rewardedClosed = std::move(rewardedClosed);
    _isShowingAds = true;
    _isRewardedLoaded = false;
    RewardedShowAction.Invoke(placeName);
}

void MyAdsManager::BannerShow() { BannerShowAction.Invoke(); }

void MyAdsManager::BannerHide() { BannerHideAction.Invoke(); }

void MyAdsManager::InterstitialShowFeedback(bool result, std::string_view placeName) {
    if (result) {
        Report("video_ads_available", kInterstitial, "success", placeName);
        Report("video_ads_started", kInterstitial, "start", placeName);
        Report("video_ads_watch", kInterstitial, "watched", placeName);
        return;
    }
    if (MyAdsManager* manager = instance.Get()) manager->InterstitialClosed();
    else engine::Log::Warning("[MyAds] no ads manager to close the interstitial");
    Report("video_ads_available", kInterstitial, "not_available", placeName);
}

void MyAdsManager::InterstitialClosed() {
    engine::Log::Info("[MyAds] OnAdsInterstitialClosed");
    // The exchange empties the slot first, so the callback runs once even if a second close
    // arrives. The showing flag is still up while it runs, so an ad requested from inside it is
    // refused.
    if (std::function<void()> closed = std::exchange(_interstitialClosed, nullptr)) closed();
    _isShowingAds = false;
    _interstitialTimerOver = false;
    RestartPacing(interstitialLoopTimer);
}

void MyAdsManager::RewardedLoaded() {
    engine::Log::Info("[MyAds] RewardedLoaded()");
    // Set before the handlers run, so one that calls RewardedShow straight away gets through.
    _isRewardedLoaded = true;
    OnRewardedLoaded.Invoke();
}

void MyAdsManager::RewardedShowFeedback(bool result, std::string_view placeName) {
    if (result) {
        Report("video_ads_available", kRewarded, "success", placeName);
        Report("video_ads_started", kRewarded, "start", placeName);
        return;
    }
    if (MyAdsManager* manager = instance.Get()) manager->RewardedClosed();
    else engine::Log::Warning("[MyAds] no ads manager to close the rewarded video");
    Report("video_ads_available", kRewarded, "not_available", placeName);
}

void MyAdsManager::RewardedReward(std::string_view placeName) {
    // Held until RewardedClosed passes it to the callback and clears it.
    _gotReward = true;
    Report("video_ads_watch", kRewarded, "watched", placeName);
}

void MyAdsManager::RewardedClosed() {
    engine::Log::Info("[MyAds] OnAdsRewardedClosed");
    if (std::function<void(bool)> closed = std::exchange(_rewardedClosed, nullptr)) closed(_gotReward);
    _gotReward = false;
    _isShowingAds = false;
    _interstitialTimerOver = false;
    // A rewarded video restarts the interstitial delay too, so no interstitial follows right
    // behind it.
    RestartPacing(interstitialLoopTimer);
}

void MyAdsManager::FailedToShow(std::string_view errorCode) {
    _isShowingAds = false;
    // "[MyAds} ": the line as the log has always had it, odd brace included.
    engine::Log::Info("[MyAds}} {}", errorCode);
}

}  // namespace game
