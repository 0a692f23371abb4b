/*
 * Tests that the bridge between the ads manager and the ad network passes requests one way and
 * events the other. Requests enter through the manager's static functions and hooks, and show up
 * in the calls list of a recording network. Events are raised through Sdk() and are observed in
 * callbacks, calls and log lines. Each test launches a bridge and ticks a frame to let it start,
 * then mostly compares exact lists, so that a repeated or missing call fails.
 */
#include "game/ads_analytics/MyAdNetwork.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/services/Services.h"
#include "game/ads_analytics/MyAdsManager.h"
#include "support/ScratchRun.h"

namespace game::test {
namespace {

using ::testing::Contains;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

// An ad network whose readiness the test sets and whose events the test raises; it records every call.
class RecordingAds final : public engine::AdMediation {
public:
    std::vector<std::string> calls;
    bool interstitialReady = false;
    bool rewardedAvailable = false;

    void ValidateIntegration() override { calls.push_back("validate"); }
    std::string PluginVersion() const override { return "1.0"; }
    void SetAdaptersDebug(bool enabled) override { calls.push_back(enabled ? "debug on" : "debug off"); }
    void Init(std::string_view appKey) override { calls.push_back("init " + std::string(appKey)); }
    void LoadInterstitial() override { calls.push_back("load interstitial"); }
    // Questions such as this one leave no entry in calls, so the expected lists hold commands
    // only.
    bool IsInterstitialReady() const override { return interstitialReady; }
    void ShowInterstitial(std::string_view placement) override {
        calls.push_back("show interstitial " + std::string(placement));
    }
    bool IsRewardedVideoAvailable() const override { return rewardedAvailable; }
    void ShowRewardedVideo(std::string_view placement) override {
        calls.push_back("show rewarded " + std::string(placement));
    }
    void LoadBanner(engine::BannerSize size, engine::BannerPosition position) override {
        // Only this combination gets the longer text, so a banner asked for with another size or
        // position fails the expected list.
        const bool adaptiveAtBottom =
            size == engine::BannerSize::Adaptive && position == engine::BannerPosition::Bottom;
        calls.push_back(adaptiveAtBottom ? "load banner adaptive bottom" : "load banner");
    }
    void DisplayBanner() override { calls.push_back("display banner"); }
    void HideBanner() override { calls.push_back("hide banner"); }
    float BannerHeightInPixels() const override { return 0; }
    void OnApplicationPause(bool paused) override { calls.push_back(paused ? "paused" : "resumed"); }
};

// The bridge and the manager on one object, as the init scene has them, over the recording network.
class AdNetworkTest : public ::testing::Test {
protected:
    AdNetworkTest() { NewProcess(); }
    // Stands for a fresh start of the game within one test. Afterwards ads_ points at the new
    // network, but manager_ and bridge_ still point into the old world until Launch sets them
    // again.
    void NewProcess() {
        // The old world goes before the statics are reset, so whatever its components do on the
        // way out cannot reach the fresh state.
        world_.reset();
        MyAdsManager::ResetForNewProcess();
        world_ = std::make_unique<engine::World>();
        world_->MakeCurrent();
        auto ads = std::make_unique<RecordingAds>();
        // The address is taken before the move, after which ads is null. The pointer is good only
        // as long as the services keep the object.
        ads_ = ads.get();
        engine::Services::Of(*world_).Use(std::move(ads));
    }
    ~AdNetworkTest() override {
        // Done by hand because members are destroyed only after this body has run, and the statics
        // must be reset after the world is gone.
        world_.reset();
        MyAdsManager::ResetForNewProcess();
    }

    MyAdNetwork& Launch(std::string appKey = "", bool debug = false) {
        engine::GameObject& go = world_->CreateGameObject("Ads");
        // The scope stays open until the return, so the fields set below are in place before it
        // closes. The tests expect start-up calls only after a Frame.
        engine::World::ConstructionScope scope(*world_);
        manager_ = &go.AddComponent<MyAdsManager>();
        manager_->interstitialFirstTimer = 0;
        bridge_ = &go.AddComponent<MyAdNetwork>();
        bridge_->_appKeyGooglePlay = std::move(appKey);
        bridge_->isDebug = debug;
        return *bridge_;
    }
    void Frame() { world_->Tick(0.02f); }
    engine::AdMediationEvents& Sdk() { return ads_->Events(); }
    // Matches by substring and keeps the order of the log. Neither NewProcess nor clearing calls
    // empties the capture, so it covers the whole test.
    std::vector<std::string> Lines(std::string_view fragment) const {
        std::vector<std::string> lines;
        for (const engine::LogLine& line : log_.Lines()) {
            if (line.text.find(fragment) != std::string::npos) lines.push_back(line.text);
        }
        return lines;
    }

    ScratchRun run_;
    engine::LogCapture log_;
    std::unique_ptr<engine::World> world_;
    RecordingAds* ads_ = nullptr;
    MyAdsManager* manager_ = nullptr;
    MyAdNetwork* bridge_ = nullptr;
};

TEST_F(AdNetworkTest, StartsTheNetworkInOrderWithTheKeyOfTheSceneOrOfTheSettings) {
    Launch();
    Frame();
    const std::string settingsKey = engine::Services::Of(*world_).Settings().ads.appKey;
    // With an empty key the next expectation would also pass for a bridge that never looked at the
    // settings.
    ASSERT_FALSE(settingsKey.empty());
    EXPECT_THAT(ads_->calls, ElementsAre("validate", "debug off", "init " + settingsKey, "load interstitial",
                                         "load banner adaptive bottom"));
    NewProcess();
    // A key set on the component wins over the settings, and debug adds a second validate after
    // the loads.
    Launch("scene-key", true);
    Frame();
    EXPECT_THAT(ads_->calls, ElementsAre("validate", "debug on", "init scene-key", "load interstitial",
                                         "load banner adaptive bottom", "validate"));
    // The capture spans both launches, so the line may occur more than once, which Contains
    // allows.
    EXPECT_THAT(Lines("plug-in version"), Contains("MyAdNetwork: plug-in version 1.0"));
}

TEST_F(AdNetworkTest, AnInterstitialNotReadyIsAnsweredAtOnceWithoutShowingOne) {
    Launch();
    Frame();
    Frame();
    ads_->calls.clear();
    int closes = 0;
    // No frame is ticked before the count is checked, so the callback must run inside this call.
    MyAdsManager::InterstitialShow([&] { ++closes; }, "default");
    EXPECT_EQ(closes, 1);
    EXPECT_THAT(ads_->calls, IsEmpty());
    EXPECT_THAT(Lines("interstitial ready"), ElementsAre("MyAdNetwork: interstitial ready - False"));

    // With one ready it is shown (asked through the hook, the pacing aside), and its close loads the next.
    ads_->interstitialReady = true;
    MyAdsManager::InterstitialShowAction.Invoke("default");
    EXPECT_THAT(ads_->calls, ElementsAre("show interstitial default"));
    Sdk().OnInterstitialAdClosed.Invoke();
    // calls was not cleared in between, so the show is still listed ahead of the load.
    EXPECT_THAT(ads_->calls, ElementsAre("show interstitial default", "load interstitial"));
    EXPECT_THAT(Lines("InterstitialAdClosedEvent"), ElementsAre("InterstitialAdClosedEvent"));
}

TEST_F(AdNetworkTest, ARewardedVideoIsReportedStartedAtOnceAndRewardedUnderItsPlacement) {
    Launch();
    Frame();
    ads_->calls.clear();
    Sdk().OnRewardedVideoAvailabilityChanged.Invoke(false);
    EXPECT_FALSE(MyAdsManager::IsRewardedLoaded());
    // The manager learns of readiness from this event and not by asking the network:
    // rewardedAvailable is still false when IsRewardedLoaded turns true.
    Sdk().OnRewardedVideoAvailabilityChanged.Invoke(true);
    EXPECT_TRUE(MyAdsManager::IsRewardedLoaded());
    ads_->rewardedAvailable = true;
    std::vector<bool> results;
    MyAdsManager::RewardedShow([&](bool earned) { results.push_back(earned); }, "shop");
    EXPECT_THAT(ads_->calls, ElementsAre("show rewarded shop"));
    EXPECT_EQ(bridge_->RewardedCurrentName(), "shop");
    EXPECT_THAT(Lines("Ads Event"), ElementsAre(::testing::StartsWith("Ads Event: video_ads_available rewarded shop"),
                                                ::testing::StartsWith("Ads Event: video_ads_started rewarded shop")));
    // The network names DefaultRewardedVideo here, yet the line below must say shop: the name
    // given to RewardedShow is the one reported.
    Sdk().OnRewardedVideoAdRewarded.Invoke(engine::AdPlacement{"DefaultRewardedVideo", "Reward", 1});
    EXPECT_THAT(Lines("video_ads_watch"), ElementsAre(::testing::StartsWith("Ads Event: video_ads_watch rewarded shop")));
    // The reward alone does not answer the caller. The close does, with true because a reward came
    // before it.
    EXPECT_THAT(results, IsEmpty());
    Sdk().OnRewardedVideoAdClosed.Invoke();
    EXPECT_THAT(results, ElementsAre(true));
}

TEST_F(AdNetworkTest, ABridgeDisabledAndEnabledAgainHandsOnEachEventOnce) {
    MyAdNetwork& bridge = Launch();
    Frame();
    // A handler that survived the disable would be joined by a second one on enable, and the
    // events below would be handled twice.
    bridge.SetEnabled(false);
    bridge.SetEnabled(true);
    ads_->calls.clear();
    // One reward, one close: the caller hears once, and one interstitial load follows one close.
    Sdk().OnRewardedVideoAvailabilityChanged.Invoke(true);
    ads_->rewardedAvailable = true;
    std::vector<bool> results;
    MyAdsManager::RewardedShow([&](bool earned) { results.push_back(earned); }, "default");
    Sdk().OnRewardedVideoAdRewarded.Invoke(engine::AdPlacement{"default", "Reward", 1});
    Sdk().OnRewardedVideoAdClosed.Invoke();
    EXPECT_THAT(results, ElementsAre(true));
    EXPECT_EQ(Lines("video_ads_watch").size(), 1u);
    EXPECT_EQ(Lines("[MyAds] RewardedLoaded()").size(), 1u);
    Sdk().OnInterstitialAdClosed.Invoke();
    // A second close handler would show up here as a second load.
    EXPECT_THAT(ads_->calls, ElementsAre("show rewarded default", "load interstitial"));
    EXPECT_EQ(MyAdsManager::RewardedShowAction.Count(), 2u) << "the no-op handler and the bridge, once";
}

TEST_F(AdNetworkTest, BannerFollowsItsLoadAndTheHooksWhileTheBridgeIsEnabled) {
    MyAdNetwork& bridge = Launch();
    Frame();
    ads_->calls.clear();
    // The load event alone makes the bridge display the banner, which is the first display in the
    // list; the show hook gives the second.
    Sdk().OnBannerAdLoaded.Invoke();
    MyAdsManager::BannerHide();
    MyAdsManager::BannerShow();
    bridge.SetEnabled(false);
    // Must add no entry, since a disabled bridge no longer listens to the hide hook.
    MyAdsManager::BannerHide();
    EXPECT_THAT(ads_->calls, ElementsAre("display banner", "hide banner", "display banner"));
    world_->SetApplicationPaused(true);
    // Leaves the world resumed, so that the pause after the bridge is enabled is a change again.
    world_->SetApplicationPaused(false);
    EXPECT_THAT(Lines("OnApplicationPause"), IsEmpty()) << "a disabled bridge hears no pause";
    bridge.SetEnabled(true);
    world_->SetApplicationPaused(true);
    EXPECT_THAT(ads_->calls.back(), "paused");
    EXPECT_THAT(Lines("OnApplicationPause"), ElementsAre("MyAdNetwork: OnApplicationPause = True"));
}

TEST_F(AdNetworkTest, EveryOtherEventIsOnlyLoggedWithItsPayload) {
    Launch();
    Frame();
    ads_->calls.clear();
    Sdk().OnInterstitialAdShowFailed.Invoke(engine::AdError{520, "the ad failed to play"});
    Sdk().OnOfferwallAdCredited.Invoke({{"credits", 5}, {"totalCredits", 12}});
    Sdk().OnInterstitialAdShowSucceeded.Invoke();
    Sdk().OnRewardedVideoAdLoadFailedDemandOnly.Invoke("inst-7", engine::AdError{509, "no ad to show"});
    EXPECT_THAT(ads_->calls, IsEmpty());
    // A success event raised by itself, with no show asked through the manager, must not mark an
    // ad as showing.
    EXPECT_FALSE(MyAdsManager::IsShowingAds());
    // Four events give five lines: the interstitial reward line is expected between those of the
    // third and fourth events, although the test raises no reward event.
    EXPECT_THAT(Lines("MyAdNetwork: I got"),
                ElementsAre("MyAdNetwork: I got InterstitialAdShowFailedEvent, code: 520, description: the ad failed "
                            "to play",
                            "MyAdNetwork: I got OfferwallAdCreditedEvent, current credits = 5 totalCredits = 12",
                            "MyAdNetwork: I got InterstitialAdShowSucceededEvent",
                            "MyAdNetwork: I got InterstitialAdRewardedEvent",
                            "MyAdNetwork: I got RewardedVideoAdLoadFailedDemandOnlyEvent for instance inst-7, code: "
                            "509, description: no ad to show"));
}

}  // namespace
}  // namespace game::test
