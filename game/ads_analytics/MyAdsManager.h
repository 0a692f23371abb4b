#pragma once

#include <functional>
#include <string_view>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "engine/routine/Routine.h"

namespace game {

// A hook's first handler, which does nothing.
template <typename... Args>
engine::Event<Args...> NoOpHook() {
    static constexpr int kNoOp = 0;
    engine::Event<Args...> event;
    event.Add(engine::HandlerKey::Of(&kNoOp, 0), [](Args...) {});
    return event;
}

// The game's only door to advertising. Screens ask it for an interstitial between levels, a rewarded video
// for a bonus and the banner; it paces interstitials (a first delay after start, then a gap after every ad,
// in game time), keeps at most one ad on screen and reports each step to the analytics manager. It never
// talks to the ad network: the four hooks carry its requests to the bridge (MyAdNetwork), which calls back
// with the outcomes. The state is class-wide and lives for the process; the pacing routine belongs to the
// component that started it.
class MyAdsManager final : public engine::Component {
    ENGINE_TYPE(MyAdsManager, engine::Component)

public:
    static void DeclareFields(engine::FieldList<MyAdsManager>& f) {
        f("interstitialFirstTimer", &MyAdsManager::interstitialFirstTimer)(
            "interstitialLoopTimer", &MyAdsManager::interstitialLoopTimer);
    }

    // Seconds after start before the first interstitial is allowed, and after each closed ad before the next.
    float interstitialFirstTimer = 60;
    float interstitialLoopTimer = 40;

    // The first manager created; the bridge's close notifications go to it.
    static inline engine::Ref<MyAdsManager> instance;

    // The hooks, each starting with one handler that does nothing: requests made while no bridge is plugged
    // in reach nothing.
    static inline engine::Event<> BannerShowAction = NoOpHook<>();
    static inline engine::Event<> BannerHideAction = NoOpHook<>();
    static inline engine::Event<std::string_view> InterstitialShowAction = NoOpHook<std::string_view>();
    static inline engine::Event<std::string_view> RewardedShowAction = NoOpHook<std::string_view>();

    void Awake() override;
    void Start() override;

    // For the screens. interstitialClosed runs at once when no ad is shown, else when the ad closes.
    static void InterstitialShow(std::function<void()> interstitialClosed, std::string_view placeName);
    // rewardedLoaded runs at once when a video is ready; otherwise on every later load until RewardedDisable.
    template <typename T>
    static void RewardedEnable(T* object, void (T::*rewardedLoaded)()) {
        if (_isRewardedLoaded) (object->*rewardedLoaded)();
        else OnRewardedLoaded.Add(object, rewardedLoaded);
    }
    template <typename T>
    static void RewardedDisable(T* object, void (T::*rewardedLoaded)()) {
        OnRewardedLoaded.Remove(object, rewardedLoaded);
    }
    // The same for callers that are no engine objects, identified by a key of their own.
    static void RewardedEnable(const engine::HandlerKey& key, std::function<void()> rewardedLoaded);
    static void RewardedDisable(const engine::HandlerKey& key);
    // The place name every rewarded video of the game is shown under.
    static constexpr const char* kDefaultPlace = "default";
    // rewardedClosed(true) when the reward was earned, (false) otherwise; never called when refused.
    static void RewardedShow(std::function<void(bool)> rewardedClosed, std::string_view placeName);
    static void BannerShow();
    static void BannerHide();

    // For the bridge.
    static void InterstitialShowFeedback(bool result, std::string_view placeName);
    void InterstitialClosed();
    static void RewardedLoaded();
    static void RewardedShowFeedback(bool result, std::string_view placeName);
    static void RewardedReward(std::string_view placeName);
    void RewardedClosed();
    void FailedToShow(std::string_view errorCode);

    static bool IsShowingAds() { return _isShowingAds; }
    static bool IsRewardedLoaded() { return _isRewardedLoaded; }
    static bool InterstitialTimerOver() { return _interstitialTimerOver; }
    // Back to the values the process starts with: no instance, flags down, hooks with their no-op only.
    static void ResetForNewProcess();

private:
    // The pacing delay: at most one runs; when it is over an interstitial may be shown.
    void RestartPacing(float delay);
    engine::Routine Pacing(float delay);

    static inline bool _isRewardedLoaded = false;
    static inline bool _isShowingAds = false;
    static inline bool _interstitialTimerOver = false;
    static inline bool _gotReward = false;
    static inline std::function<void()> _interstitialClosed;
    static inline std::function<void(bool)> _rewardedClosed;
    static inline engine::Event<> OnRewardedLoaded = NoOpHook<>();
};

}  // namespace game
