/*
 * Drives the ads manager through simulated time and checks when it lets an ad through, when it
 * answers the caller and what it logs. A request enters through the static show calls, reaches the
 * recorders behind the hooks if it is accepted, and is ended by the test through the feedback,
 * reward, close or failure calls. The hooks are class-wide, so the fixture resets that state
 * around each test. Time advances by ticking the world, which lets a test stop just before or just
 * after a delay runs out.
 */
#include "game/ads_analytics/MyAdsManager.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/services/Network.h"
#include "engine/services/Services.h"
#include "support/Frame.h"
#include "support/ScratchRun.h"

namespace game::test {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;
using Ads = MyAdsManager;

// Gives one fixed answer for its whole life; a test changes the device's network by handing
// Services another instance.
class FixedNetwork final : public engine::Network {
public:
    explicit FixedNetwork(engine::NetworkReachability r) : reachability_(r) {}
    engine::NetworkReachability Reachability() const override { return reachability_; }

private:
    engine::NetworkReachability reachability_;
};

// The manager on its own object, with a bridge stand-in plugged into the hooks that only records what it is
// asked; the test answers for the ad network through the manager's bridge operations.
class AdsManagerTest : public ::testing::Test {
protected:
    AdsManagerTest() {
        // The hooks belong to the class and not to the manager object, so what an earlier test
        // left in this process has to go before new handlers are added.
        Ads::ResetForNewProcess();
        world_ = std::make_unique<engine::World>();
        world_->MakeCurrent();
        engine::Services::Of(*world_).Use(
            std::make_unique<FixedNetwork>(engine::NetworkReachability::ReachableViaLocalAreaNetwork));
        manager_ = &world_->CreateGameObject("Ads").AddComponent<Ads>();
        // The number in the key tells this fixture's handlers apart. Building the same key again
        // removes that handler, as the bridgeless test does with 1 and 3.
        Ads::InterstitialShowAction.Add(engine::HandlerKey::Of(this, 1),
                                        [this](std::string_view p) { asked_.push_back("interstitial " + std::string(p)); });
        Ads::RewardedShowAction.Add(engine::HandlerKey::Of(this, 2),
                                    [this](std::string_view p) { asked_.push_back("rewarded " + std::string(p)); });
        Ads::BannerShowAction.Add(engine::HandlerKey::Of(this, 3), [this] { asked_.push_back("banner show"); });
        Ads::BannerHideAction.Add(engine::HandlerKey::Of(this, 4), [this] { asked_.push_back("banner hide"); });
        world_->Tick(kFrame);  // Start: the first delay begins
    }
    ~AdsManagerTest() override {
        // The world goes first, while the class-wide state is still in place. The reset follows
        // because the handlers hold a pointer to this fixture, which is about to end.
        world_.reset();
        Ads::ResetForNewProcess();
    }

    void Seconds(float seconds) {
        // Adding 0.5 before the cast rounds to the nearest frame count; plain truncation could
        // lose a frame when the quotient lands just under a whole number.
        const int frames = static_cast<int>(seconds / kFrame + 0.5f);
        for (int i = 0; i < frames; ++i) world_->Tick(kFrame);
    }
    // Asks for an interstitial; returns whether its callback has run by the time the call returns.
    bool Interstitial(int* closes) {
        // The callback may run inside the call or much later, so comparing the counter before and
        // after tells the two apart. False means the manager kept the callback, and the counter
        // behind the pointer must then outlive the ad.
        const int before = *closes;
        Ads::InterstitialShow([closes] { ++*closes; }, "default");
        return *closes > before;
    }
    // The vector must live until the video ends, since the answer is appended then. A refused
    // request appends nothing.
    void RewardedShow(std::vector<bool>* results) {
        Ads::RewardedShow([results](bool earned) { results->push_back(earned); }, "default");
    }
    // Copies matching lines in log order from the start of the fixture, so a later call in the
    // same test returns the earlier lines again.
    std::vector<std::string> Lines(std::string_view prefix) const {
        std::vector<std::string> lines;
        for (const engine::LogLine& line : log_.Lines()) {
            if (line.text.starts_with(prefix)) lines.push_back(line.text);
        }
        return lines;
    }

    ScratchRun run_;
    engine::LogCapture log_;
    // Declared after the scratch run and the log capture, so both exist before the world is built
    // and outlast it.
    std::unique_ptr<engine::World> world_;
    Ads* manager_ = nullptr;
    std::vector<std::string> asked_;
};

// Brackets both delays: a request is turned away 30 s after Start and accepted at 61 s, then
// turned away 39 s after the close and accepted at 41 s.
TEST_F(AdsManagerTest, InterstitialsWaitForTheFirstDelayAndThenTheLoopDelayAfterEachAd) {
    int closes = 0;
    Seconds(30);
    EXPECT_TRUE(Interstitial(&closes)) << "before the first delay the caller goes on at once";
    EXPECT_THAT(asked_, IsEmpty());
    Seconds(31);
    EXPECT_FALSE(Interstitial(&closes));
    EXPECT_THAT(asked_, ElementsAre("interstitial default"));
    // The counter goes from 1 to 2 here, while the callback of the ad on screen is still held.
    EXPECT_TRUE(Interstitial(&closes)) << "a second request while the first shows is answered at once";
    EXPECT_EQ(asked_.size(), 1u);
    EXPECT_EQ(closes, 2);
    // The close releases the held callback, which takes the counter to 3, and starts the loop
    // delay.
    manager_->InterstitialClosed();
    EXPECT_EQ(closes, 3);
    EXPECT_THAT(Lines("[MyAds]"),
                ElementsAre("[MyAds] ShowInterstitial isShowingAds - False interstitialTimerOver - False",
                            "[MyAds] ShowInterstitial isShowingAds - False interstitialTimerOver - True",
                            "[MyAds] ShowInterstitial isShowingAds - True interstitialTimerOver - True",
                            "[MyAds] OnAdsInterstitialClosed"));
    Seconds(39);
    EXPECT_TRUE(Interstitial(&closes));
    Seconds(2);
    EXPECT_FALSE(Interstitial(&closes));
    EXPECT_EQ(asked_.size(), 2u);
}

TEST_F(AdsManagerTest, AnInterstitialTheNetworkHasNotReadyAnswersAtOnceAndRestartsTheLoopDelay) {
    int closes = 0;
    Seconds(61);
    EXPECT_FALSE(Interstitial(&closes));
    // The network's refusal ends the request as a close would: the held callback runs and the
    // showing flag drops.
    Ads::InterstitialShowFeedback(false, "default");
    EXPECT_EQ(closes, 1);
    EXPECT_FALSE(Ads::IsShowingAds());
    // The last word is the state of the device's network, not whether an ad was ready, so it reads
    // True even for this refusal.
    EXPECT_THAT(Lines("Ads Event"), ElementsAre("Ads Event: video_ads_available interstitial default True"));
    Seconds(39);
    // The first delay ran out long ago, so being turned away here shows that the refused ad
    // restarted the loop delay.
    EXPECT_TRUE(Interstitial(&closes));
    // The reports do not depend on an ad being on screen: this feedback follows a request that was
    // turned away and still adds three lines.
    Ads::InterstitialShowFeedback(true, "default");
    EXPECT_THAT(Lines("Ads Event"), ElementsAre("Ads Event: video_ads_available interstitial default True",
                                                "Ads Event: video_ads_available interstitial default True",
                                                "Ads Event: video_ads_started interstitial default True",
                                                "Ads Event: video_ads_watch interstitial default True"));
}

TEST_F(AdsManagerTest, RewardedEnableCallsAtOnceWhenReadyAndOtherwiseOnEveryLoadUntilDisabled) {
    struct Screen {
        int loaded = 0;
        void OnLoaded() { ++loaded; }
    } early, late;
    Ads::RewardedEnable(&early, &Screen::OnLoaded);
    EXPECT_EQ(early.loaded, 0);
    Ads::RewardedLoaded();
    // A second load with no show in between notifies again; subscribers hear each load, not just a
    // change from empty to ready.
    Ads::RewardedLoaded();
    EXPECT_EQ(early.loaded, 2);
    // No show has used up the loaded video, so this screen is called inside RewardedEnable.
    Ads::RewardedEnable(&late, &Screen::OnLoaded);
    EXPECT_EQ(late.loaded, 1);
    Ads::RewardedDisable(&early, &Screen::OnLoaded);
    Ads::RewardedDisable(&late, &Screen::OnLoaded);  // never added: nothing happens
    Ads::RewardedLoaded();
    EXPECT_EQ(early.loaded, 2);
    EXPECT_EQ(late.loaded, 1) << "called at once, so never subscribed";
    EXPECT_THAT(Lines("[MyAds] Rewarded"), ElementsAre("[MyAds] RewardedLoaded()", "[MyAds] RewardedLoaded()",
                                                        "[MyAds] RewardedLoaded()"));
}

TEST_F(AdsManagerTest, TheRewardedCallbackSaysWhetherTheRewardWasEarned) {
    struct Case {
        const char* name;
        bool rewarded;
        bool available;
        // The middle of each expected line; the loop adds the "Ads Event: " prefix and the network
        // flag.
        std::vector<std::string> reports;
    };
    const Case cases[] = {
        {"granted, then closed",
         true,
         true,
         {"video_ads_available rewarded default", "video_ads_started rewarded default",
          "video_ads_watch rewarded default"}},
        {"closed without the reward",
         false,
         true,
         {"video_ads_available rewarded default", "video_ads_started rewarded default"}},
        {"none available at the network", false, false, {"video_ads_available rewarded default"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A show uses up the loaded video, so each case needs a load of its own.
        Ads::RewardedLoaded();
        std::vector<bool> results;
        // The capture keeps the lines of earlier cases, so this case's reports start at this
        // index.
        const size_t reportsBefore = Lines("Ads Event").size();
        // No time has passed beyond the fixture's first frame: the interstitial's first delay does
        // not hold back a rewarded video.
        RewardedShow(&results);
        EXPECT_FALSE(Ads::IsRewardedLoaded());
        EXPECT_TRUE(Ads::IsShowingAds());
        if (!c.available) {
            Ads::RewardedShowFeedback(false, "default");
        } else {
            Ads::RewardedShowFeedback(true, "default");
            // The reward is noted here and handed to the caller at the close.
            if (c.rewarded) Ads::RewardedReward("default");
            EXPECT_THAT(results, IsEmpty()) << "no answer before the close";
            manager_->RewardedClosed();
        }
        // Exactly one answer per show. The second case expects false right after a granted one, so
        // an earned reward must not carry over to the next video.
        EXPECT_THAT(results, ElementsAre(c.rewarded));
        EXPECT_FALSE(Ads::IsShowingAds());
        std::vector<std::string> reports;
        const std::vector<std::string> lines = Lines("Ads Event");
        for (size_t i = reportsBefore; i < lines.size(); ++i) reports.push_back(lines[i]);
        // Stops the test on a count mismatch, because the loop below indexes both vectors with the
        // same counter.
        ASSERT_EQ(reports.size(), c.reports.size());
        for (size_t i = 0; i < reports.size(); ++i) EXPECT_EQ(reports[i], "Ads Event: " + c.reports[i] + " True");
    }
}

TEST_F(AdsManagerTest, OneAdAtATimeAndRefusedRewardedRequestsNeverCallBack) {
    std::vector<bool> results;
    RewardedShow(&results);
    EXPECT_THAT(asked_, IsEmpty()) << "no video ready";
    Ads::RewardedLoaded();
    Seconds(61);
    int closes = 0;
    EXPECT_FALSE(Interstitial(&closes));
    RewardedShow(&results);
    EXPECT_THAT(asked_, ElementsAre("interstitial default")) << "the interstitial is on screen";
    // A request refused because another ad is showing leaves the loaded video available for a
    // later one.
    EXPECT_TRUE(Ads::IsRewardedLoaded());
    manager_->InterstitialClosed();
    RewardedShow(&results);
    EXPECT_TRUE(Interstitial(&closes)) << "and now the video is";
    EXPECT_THAT(asked_, ElementsAre("interstitial default", "rewarded default"));
    // Closed without a reward, so the one accepted request answers false; the two refused ones
    // left nothing in the vector.
    manager_->RewardedClosed();
    EXPECT_THAT(results, ElementsAre(false));
    // Refused requests write this line too, hence three lines for one video shown.
    EXPECT_THAT(Lines("[MyAds] ShowRewarded"),
                ElementsAre("[MyAds] ShowRewarded isShowingAds - False", "[MyAds] ShowRewarded isShowingAds - True",
                            "[MyAds] ShowRewarded isShowingAds - False"));
}

TEST_F(AdsManagerTest, ARewardedVideoAlsoHoldsBackTheNextInterstitial) {
    Seconds(61);
    Ads::RewardedLoaded();
    std::vector<bool> results;
    RewardedShow(&results);
    Ads::RewardedShowFeedback(true, "default");
    Ads::RewardedReward("default");
    manager_->RewardedClosed();
    int closes = 0;
    Seconds(39);
    // By now 100 s have passed, well beyond the first delay, so it is the video's close that turns
    // this request away.
    EXPECT_TRUE(Interstitial(&closes));
    Seconds(2);
    EXPECT_FALSE(Interstitial(&closes));
    EXPECT_THAT(results, ElementsAre(true));
}

TEST_F(AdsManagerTest, WithoutABridgeAnAcceptedAdStaysShowingUntilSomethingEndsIt) {
    Ads::InterstitialShowAction.Remove(engine::HandlerKey::Of(this, 1));
    Ads::BannerShowAction.Remove(engine::HandlerKey::Of(this, 3));
    EXPECT_EQ(Ads::InterstitialShowAction.Count(), 1u) << "the no-op handler stays";
    // The manager's recorder for this hook is gone, so the call leaves no trace in the list, while
    // the hide that follows is still recorded.
    Ads::BannerShow();
    Ads::BannerHide();
    EXPECT_THAT(asked_, ElementsAre("banner hide"));
    Seconds(61);
    int closes = 0;
    // False means accepted: the manager holds the callback although nothing behind the hook will
    // answer.
    EXPECT_FALSE(Interstitial(&closes));
    // No timeout ends the ad within these 100 s; it takes an explicit close or failure.
    Seconds(100);
    EXPECT_TRUE(Ads::IsShowingAds());
    EXPECT_EQ(closes, 0);
    manager_->FailedToShow("no bridge");
    EXPECT_FALSE(Ads::IsShowingAds());
    EXPECT_THAT(Lines("[MyAds}"), ElementsAre("[MyAds} no bridge"));
}

TEST_F(AdsManagerTest, ReportsSayWhetherTheDeviceHasANetwork) {
    // Use replaces the service already in place. The two identical rewards then differ in their
    // last word, so reachability is read at each report, and a carrier connection counts as a
    // network just as the local one does.
    engine::Services::Of(*world_).Use(std::make_unique<FixedNetwork>(engine::NetworkReachability::NotReachable));
    Ads::RewardedReward("shop");
    engine::Services::Of(*world_).Use(
        std::make_unique<FixedNetwork>(engine::NetworkReachability::ReachableViaCarrierDataNetwork));
    Ads::RewardedReward("shop");
    EXPECT_THAT(Lines("Ads Event"), ElementsAre("Ads Event: video_ads_watch rewarded shop False",
                                                "Ads Event: video_ads_watch rewarded shop True"));
}

}  // namespace
}  // namespace game::test
