/*
 * Drives AdMediationStandIn through a World ticked in fixed steps and checks what it raises, logs,
 * journals and lays out on screen. Start writes the settings, builds a World and connects the
 * answer queue; Ready brings an interstitial and a rewarded video to the point of being shown;
 * PlayOut ticks until the ad has gone. Event order is read back from the call log on disk, with
 * seenLines_ marking how far it has been read. A test that deletes the log to begin again must
 * therefore reset that count too.
 */
#include "engine/services/AdMediationStandIn.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <deque>
#include <memory>

#include "ServicesFixture.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/services/Services.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiSystem.h"

namespace engine {
namespace {

using ::testing::ElementsAre;
using ::testing::ElementsAreArray;
using ::testing::HasSubstr;
using ::testing::IsEmpty;
using Json = nlohmann::json;
using Format = AdMediationStandIn::Format;

// At this step a 0.5 second delay lasts 25 frames, so a test can stop a frame short of a deadline,
// check, and then step past it.
constexpr float kFrame = 0.02f;
// Short delays so that each case plays out in a few dozen frames.
constexpr const char* kQuickAds = R"({"ads": {"load_seconds": 0.5, "rewarded_first_seconds": 1,
    "rewarded_reload_seconds": 2, "interstitial_seconds": 0.4, "rewarded_seconds": 0.6}})";

class AdsTest : public test::ServicesFixture {
protected:
    // A world whose ad stand-in reads these settings, on a 1080 x 1920 screen.
    AdMediationStandIn& Start(std::string_view settings = kQuickAds) {
        // The settings are written before the World exists, so its services start from this text.
        // A second Start in one test replaces the World, and references taken from the earlier one
        // must not be used again.
        WriteSettings(settings);
        world_ = std::make_unique<World>();
        world_->Service<Input>().SetScreenSize({1080, 1920});
        ads_ = dynamic_cast<AdMediationStandIn*>(&Services::Of(*world_).GetAds());
        // Each call takes one answer off the front of the queue. An empty queue gives nullopt,
        // which leaves the decision to the "unanswered" setting or, with a player present, to the
        // player.
        ads_->SetAnswerSource([this]() -> std::optional<AdAnswer> {
            if (answers_.empty()) return std::nullopt;
            const AdAnswer a = answers_.front();
            answers_.pop_front();
            return a;
        });
        return *ads_;
    }
    void TearDown() override {
        world_.reset();
        test::ServicesFixture::TearDown();
    }

    void Tick() { world_->Tick(kFrame); }
    void Run(double seconds) {
        // The slack comes off the target so that a sum of frame times landing a hair below it does
        // not cost an extra tick. The time is read from the World, so successive runs add up.
        const double until = world_->GetTime().UnscaledTime() + seconds - Time::kDeadlineSlack;
        while (world_->GetTime().UnscaledTime() < until) Tick();
    }
    double Now() const { return world_->GetTime().UnscaledTime(); }
    // Ready to show: initialised, an interstitial loaded, a rewarded video available.
    void Ready() {
        // Init has to come before the load, because a load requested earlier is answered with a
        // load failure.
        ads_->Init("key");
        ads_->LoadInterstitial();
        // One second covers both delays in kQuickAds, 0.5 for the interstitial and 1 for the first
        // rewarded video. Settings with longer delays would fail the two assertions below.
        Run(1.0);
        ASSERT_TRUE(ads_->IsInterstitialReady());
        ASSERT_TRUE(ads_->IsRewardedVideoAvailable());
        // Drops the loading events, so that the next read starts with what the test itself causes.
        NewEvents();
    }
    void Show(Format format) {
        if (format == Format::Interstitial) ads_->ShowInterstitial("default");
        else ads_->ShowRewardedVideo("default");
    }

    std::filesystem::path CallLog() const { return dir_ / Services::kCallLogFolder / "ads.jsonl"; }
    // The SDK events raised since the last call, by name.
    std::vector<std::string> NewEvents() {
        std::vector<std::string> names;
        const std::vector<Json> lines = test::ReadLines(CallLog());
        // The whole log is read again on each call and the lines already seen are skipped. Lines
        // for plain calls have no "event" key; they give no name but still count as seen.
        for (size_t i = seenLines_; i < lines.size(); ++i) {
            if (lines[i].contains("event")) names.push_back(lines[i]["event"]);
        }
        seenLines_ = lines.size();
        return names;
    }
    // Ticks until the ad on screen has gone (at most `seconds`), collecting the events on the way.
    std::vector<std::string> PlayOut(double seconds = 3) {
        std::vector<std::string> names;
        // Waiting for a first event as well as for the ad to go matters for refused requests,
        // which put no ad on screen and raise their events a frame later. The time limit ends the
        // loop if nothing comes at all.
        for (double end = Now() + seconds; Now() < end && (names.empty() || ads_->AdOnScreen());) {
            Tick();
            // Collected after the tick, so events raised in the frame that closes the ad are
            // included before the loop ends.
            for (std::string& n : NewEvents()) names.push_back(std::move(n));
        }
        return names;
    }
    std::vector<Json> AdJournal() const { return Journal("ad"); }

    std::unique_ptr<World> world_;
    AdMediationStandIn* ads_ = nullptr;
    std::deque<AdAnswer> answers_;
    size_t seenLines_ = 0;
};

TEST_F(AdsTest, SettingsHaveDefaultsAndABrokenEntryFallsBackToItsOwnDefault) {
    const AdsSettings defaults = SdkSettings::Defaults().ads;
    EXPECT_FALSE(defaults.appKey.empty());
    EXPECT_EQ(defaults.unanswered, AdAnswer::Fail);
    EXPECT_GT(defaults.rewardedFirstSeconds, 0);

    struct Case {
        const char* text;
        const char* expectedLine;
    };
    const Case cases[] = {
        {R"({"ads": {"interstitial_seconds": 7, "load_seconds": "soon"}})", ": /ads/load_seconds: expected"},
        {R"({"ads": {"interstitial_seconds": 7, "load_seconds": -1}})",
         ": /ads/load_seconds: expected seconds, 0 or more"},
        {R"({"ads": {"interstitial_seconds": 7, "unanswered": "maybe"}})", ": /ads/unanswered: unknown value \"maybe\""},
        {R"({"ads": {"interstitial_seconds": 7, "reward_amount": -5}})", ": /ads/reward_amount: expected 0 or more"},
    };
    // Each text pairs a valid interstitial_seconds of 7 with one bad entry. The 7 must survive
    // while the bad entry alone takes its default, which shows that one mistake does not discard
    // the rest of the file.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        WriteSettings(c.text);
        LogCapture capture;
        std::vector<std::string> errors;
        const AdsSettings ads = SdkSettings::Load(SettingsFile(), &errors).ads;
        ASSERT_EQ(errors.size(), 1u);
        // The message names the settings file, then the path of the entry inside the JSON, then
        // the reason.
        EXPECT_THAT(errors[0], HasSubstr(SettingsFile().string() + c.expectedLine));
        // Loading must leave the user's file as it was, mistakes included.
        EXPECT_EQ(test::ReadText(SettingsFile()), c.text);
        EXPECT_EQ(ads.interstitialSeconds, 7);
        EXPECT_EQ(ads.loadSeconds, defaults.loadSeconds);
        EXPECT_EQ(ads.unanswered, defaults.unanswered);
        EXPECT_EQ(ads.rewardAmount, defaults.rewardAmount);
    }
}

TEST_F(AdsTest, RewardedVideoComesAvailableAfterStartAndAgainAfterEachShow) {
    AdMediationStandIn& ads = Start();
    std::vector<bool> availability;
    ads.Events().OnRewardedVideoAvailabilityChanged.Add(HandlerKey::Of(this, 0),
                                                        [&](bool available) { availability.push_back(available); });
    ads.Init("key");
    // The first video is due at 1 second: 0.98 stops one frame short, and the next 0.04 carries
    // the clock to 1.02.
    Run(0.98);
    EXPECT_FALSE(ads.IsRewardedVideoAvailable());
    Run(0.04);
    EXPECT_TRUE(ads.IsRewardedVideoAvailable());

    answers_ = {AdAnswer::Skip};
    ads.ShowRewardedVideo("default");
    // Availability drops inside the call itself, before any tick, although the matching event is
    // raised only in a later frame.
    EXPECT_FALSE(ads.IsRewardedVideoAvailable());
    PlayOut();
    const double closedAt = Now();
    // The reload delay of 2 seconds counts from the close, not from the request: still unavailable
    // after 1.9 seconds, available by 2.1.
    Run(1.9);
    EXPECT_FALSE(ads.IsRewardedVideoAvailable());
    Run(0.2);
    EXPECT_TRUE(ads.IsRewardedVideoAvailable());
    EXPECT_THAT(availability, ElementsAre(true, false, true));
    EXPECT_GE(Now() - closedAt, 2.0);

    std::vector<Json> available;
    for (const Json& e : AdJournal()) {
        if (e.contains("available")) available.push_back(e["available"]);
    }
    EXPECT_THAT(available, ElementsAre(true, false, true));
}

TEST_F(AdsTest, EachAnswerPlaysOutInLaterFramesAsANetworkWould) {
    struct Case {
        Format format;
        AdAnswer answer;
        std::vector<std::string> events;
        const char* outcome;
    };
    const Case cases[] = {
        {Format::Interstitial,
         AdAnswer::Watch,
         {"interstitial_ad_opened", "interstitial_ad_show_succeeded", "interstitial_ad_closed"},
         "watched"},
        {Format::Interstitial,
         AdAnswer::Skip,
         {"interstitial_ad_opened", "interstitial_ad_show_succeeded", "interstitial_ad_closed"},
         "skipped"},
        {Format::Interstitial, AdAnswer::Fail, {"interstitial_ad_show_failed", "interstitial_ad_closed"}, "failed"},
        {Format::Rewarded,
         AdAnswer::Watch,
         {"rewarded_video_availability_changed", "rewarded_video_ad_opened", "rewarded_video_ad_started",
          "rewarded_video_ad_ended", "rewarded_video_ad_rewarded", "rewarded_video_ad_closed"},
         "watched"},
        {Format::Rewarded,
         AdAnswer::Skip,
         {"rewarded_video_availability_changed", "rewarded_video_ad_opened", "rewarded_video_ad_started",
          "rewarded_video_ad_closed"},
         "skipped"},
        {Format::Rewarded,
         AdAnswer::Fail,
         {"rewarded_video_availability_changed", "rewarded_video_ad_show_failed", "rewarded_video_ad_closed"},
         "failed"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(fmt::format("{} {}", AdMediationStandIn::FormatName(c.format), AdAnswerName(c.answer)));
        // The cases share one fixture, so what the last one left is cleared here. With the log
        // deleted but seenLines_ kept, NewEvents would skip the first lines of the new log.
        events_.clear();
        seenLines_ = 0;
        std::filesystem::remove(CallLog());
        AdMediationStandIn& ads = Start();
        Ready();
        std::vector<AdPlacement> rewards;
        ads.Events().OnRewardedVideoAdRewarded.Add(HandlerKey::Of(this, 0),
                                                   [&](const AdPlacement& p) { rewards.push_back(p); });
        answers_ = {c.answer};
        const double requestedAt = Now();
        Show(c.format);
        // Read before any tick, so an event raised during the request would already be in the log.
        EXPECT_THAT(NewEvents(), IsEmpty()) << "nothing is raised inside the request";
        EXPECT_TRUE(ads.AdOnScreen());
        EXPECT_THAT(PlayOut(), ElementsAreArray(c.events));
        EXPECT_FALSE(ads.AdOnScreen());
        // A watched ad runs its whole length; the others end within a frame or two.
        const double length = c.format == Format::Interstitial ? 0.4 : 0.6;
        // Watching takes at least 0.4 or 0.6 seconds by format, while a skipped or failed ad must
        // be gone in under 0.1, which is fewer than five frames.
        if (c.answer == AdAnswer::Watch) EXPECT_GE(Now() - requestedAt, length);
        else EXPECT_LT(Now() - requestedAt, 0.1);

        // A reward is due for just one of the six cases, the rewarded video watched to its end.
        const bool rewarded = c.format == Format::Rewarded && c.answer == AdAnswer::Watch;
        ASSERT_EQ(rewards.size(), rewarded ? 1u : 0u);
        if (rewarded) {
            EXPECT_EQ(rewards[0].name, "default");
            EXPECT_EQ(rewards[0].rewardAmount, 1);
        }
        const std::vector<Json> journal = AdJournal();
        Json request, outcome;
        // The last matching entry wins. If none was written the value stays null, and the
        // comparisons below fail.
        for (const Json& e : journal) {
            if (e.contains("request")) request = e;
            if (e.contains("outcome")) outcome = e;
        }
        EXPECT_EQ(request["answer"], AdAnswerName(c.answer));
        EXPECT_EQ(request["placement"], "default");
        EXPECT_EQ(outcome["outcome"], c.outcome);
        if (c.format == Format::Rewarded) {
            EXPECT_EQ(outcome["rewarded"], rewarded);
        }
    }
}

TEST_F(AdsTest, AnswersAreTakenInOrderOnePerRequest) {
    AdMediationStandIn& ads = Start();
    Ready();
    answers_ = {AdAnswer::Fail, AdAnswer::Watch};
    ads.ShowInterstitial("default");
    PlayOut();
    // The second show needs a load of its own; 0.6 seconds covers the 0.5 second delay.
    ads.LoadInterstitial();
    Run(0.6);
    ads.ShowInterstitial("default");
    PlayOut();
    std::vector<std::string> outcomes;
    for (const Json& e : AdJournal()) {
        if (e.contains("outcome")) outcomes.push_back(e["outcome"]);
    }
    EXPECT_THAT(outcomes, ElementsAre("failed", "watched"));
    EXPECT_THAT(answers_, IsEmpty());
}

TEST_F(AdsTest, WithNoAnswerQueuedTheSettingAnswersHeadlessAndThePlayerInAWindow) {
    {
        SCOPED_TRACE("headless default");
        AdMediationStandIn& ads = Start();
        Ready();
        ads.ShowRewardedVideo("default");
        EXPECT_THAT(PlayOut(), ElementsAre("rewarded_video_availability_changed", "rewarded_video_ad_show_failed",
                                           "rewarded_video_ad_closed"));
        // Entry 0 is the video becoming available during Ready, so the show request is entry 1.
        // Comparing the whole object also catches added or missing fields.
        EXPECT_EQ(AdJournal()[1], (Json{{"format", "rewarded"}, {"request", "show"}, {"placement", "default"},
                                        {"answer", "fail"}}));
    }
    {
        SCOPED_TRACE("unanswered: watch");
        seenLines_ = 0;
        std::filesystem::remove(CallLog());
        AdMediationStandIn& ads =
            Start(R"({"ads": {"unanswered": "watch", "rewarded_first_seconds": 0, "rewarded_seconds": 0.2}})");
        Ready();
        ads.ShowRewardedVideo("default");
        EXPECT_THAT(PlayOut(), ::testing::Contains("rewarded_video_ad_rewarded"));
    }
    for (const bool waitForTheEnd : {false, true}) {
        SCOPED_TRACE(waitForTheEnd ? "player closes after the countdown" : "player closes early");
        seenLines_ = 0;
        std::filesystem::remove(CallLog());
        AdMediationStandIn& ads = Start();
        // With a player present the empty queue no longer falls back to the setting; the ad stays
        // up until CloseByPlayer.
        ads.SetPlayerPresent(true);
        Ready();
        ads.ShowRewardedVideo("default");
        // The countdown is 0.6 seconds, so 2.0 runs well past its end and 0.3 stops halfway.
        Run(waitForTheEnd ? 2.0 : 0.3);
        // The player's ad waits for the player, however long its countdown was.
        ASSERT_TRUE(ads.AdOnScreen());
        EXPECT_EQ(ads.SecondsLeft() == 0, waitForTheEnd);
        ads.CloseByPlayer();
        EXPECT_FALSE(ads.AdOnScreen());
        // No tick comes between the close and this read: closing by the player logs its events at
        // once, unlike a show request.
        const std::vector<std::string> seen = NewEvents();
        EXPECT_EQ(seen.back(), "rewarded_video_ad_closed");
        // Closing early earns nothing, and closing after the countdown earns the reward exactly
        // once.
        EXPECT_EQ(std::count(seen.begin(), seen.end(), "rewarded_video_ad_rewarded"), waitForTheEnd ? 1 : 0);
    }
}

TEST_F(AdsTest, RefusedRequestsNeverStackAndNeverLeaveACallerWaiting) {
    AdMediationStandIn& ads = Start();
    {
        SCOPED_TRACE("before init");
        ads.ShowInterstitial("default");
        EXPECT_THAT(NewEvents(), IsEmpty());
        Tick();
        // The refusal still ends with a closed event, so a caller that resumes its game on
        // "closed" is not left hanging. It comes a frame later, as for an ad that was really
        // requested.
        EXPECT_THAT(NewEvents(), ElementsAre("interstitial_ad_show_failed", "interstitial_ad_closed"));
    }
    ads.Init("key");
    {
        SCOPED_TRACE("nothing loaded");
        std::vector<int> codes;
        ads.Events().OnInterstitialAdShowFailed.Add(HandlerKey::Of(this, 0),
                                                    [&](const AdError& e) { codes.push_back(e.code); });
        ads.ShowInterstitial("default");
        Tick();
        EXPECT_THAT(NewEvents(), ElementsAre("interstitial_ad_show_failed", "interstitial_ad_closed"));
        EXPECT_THAT(codes, ElementsAre(AdMediationStandIn::kErrorNotReady));
    }
    ads.LoadInterstitial();
    Run(1.0);
    NewEvents();
    {
        SCOPED_TRACE("a second ad while one is on screen");
        // Two answers are queued though just one ad will run; the one left over at the end shows
        // that the refused request did not consume it.
        answers_ = {AdAnswer::Watch, AdAnswer::Watch};
        ads.ShowInterstitial("default");
        Tick();
        // Clears the interstitial's opening events, so that the refusal is the first event PlayOut
        // collects.
        NewEvents();
        ASSERT_TRUE(ads.AdOnScreen());
        LogCapture capture;
        ads.ShowRewardedVideo("default");
        EXPECT_TRUE(capture.Contains("while an ad is on screen; refused"));
        std::vector<std::string> seen = PlayOut();
        EXPECT_EQ(seen.front(), "rewarded_video_ad_show_failed");
        // Unlike the refusals above, this one raises no closed event of its own; the only close
        // comes from the interstitial that was on screen.
        EXPECT_THAT(std::count(seen.begin(), seen.end(), "rewarded_video_ad_closed"), 0);
        EXPECT_EQ(seen.back(), "interstitial_ad_closed");
        EXPECT_EQ(answers_.size(), 1u) << "a refused request takes no answer";
        EXPECT_TRUE(ads.IsRewardedVideoAvailable()) << "and keeps the video for later";
    }
}

TEST_F(AdsTest, UnitsLoadAfterTheirDelayAndFailWithoutFill) {
    {
        AdMediationStandIn& ads = Start();
        ads.LoadInterstitial();
        ads.LoadBanner(BannerSize::Adaptive, BannerPosition::Bottom);
        // Loads requested before Init are not held back until it happens: both fail on the next
        // tick and have to be asked for again.
        Tick();
        EXPECT_THAT(NewEvents(), ElementsAre("interstitial_ad_load_failed", "banner_ad_load_failed"));
        ads.Init("key");
        ads.LoadInterstitial();
        ads.LoadBanner(BannerSize::Adaptive, BannerPosition::Bottom);
        // The delay is 0.5 seconds, so 0.48 ends one frame before it and the further 0.04 steps
        // over it.
        Run(0.48);
        EXPECT_FALSE(ads.IsInterstitialReady());
        Run(0.04);
        EXPECT_TRUE(ads.IsInterstitialReady());
        EXPECT_THAT(NewEvents(), ElementsAre("interstitial_ad_ready", "banner_ad_loaded"));
    }
    seenLines_ = 0;
    std::filesystem::remove(CallLog());
    AdMediationStandIn& ads =
        Start(R"({"ads": {"interstitial_fill": false, "rewarded_fill": false, "banner_fill": false}})");
    ads.Init("key");
    ads.LoadInterstitial();
    ads.LoadBanner(BannerSize::Adaptive, BannerPosition::Bottom);
    Run(10);
    // Without fill each requested load fails once and is not retried during the 10 seconds. The
    // rewarded video raises nothing, since its availability never changes from false.
    EXPECT_THAT(NewEvents(), ElementsAre("interstitial_ad_load_failed", "banner_ad_load_failed"));
    EXPECT_FALSE(ads.IsInterstitialReady());
    EXPECT_FALSE(ads.IsRewardedVideoAvailable());
}

TEST_F(AdsTest, BannerSpansTheScreenWidthAtTheBottomAndTheLayoutKnowsItsHeight) {
    AdMediationStandIn& ads = Start();
    ads.Init("key");
    ads.LoadBanner(BannerSize::Adaptive, BannerPosition::Bottom);
    ads.DisplayBanner();
    // Displaying before the load has finished is journalled as ignored and is not remembered: the
    // banner stays hidden once loaded, until DisplayBanner is called again.
    EXPECT_EQ(AdJournal().back()["ignored"], "no banner loaded");
    Run(0.6);
    EXPECT_EQ(ads.BannerHeightInPixels(), 0) << "not displayed yet";
    ads.DisplayBanner();
    struct Case {
        glm::vec2 screen;
        float height;
    };
    // 50 points per 320 of width, between 50 and 90 points; a 1080-unit canvas is 360 points wide.
    const Case cases[] = {{{1080, 1920}, 168.75f}, {{1080, 2400}, 168.75f}, {{540, 960}, 84.375f},
                          {{1920, 1080}, 270 * 0.5625f}};
    // At 1080 wide the screen is 360 points, so 50 * 360 / 320 = 56.25 points, times 3 pixels a
    // point, is 168.75. At 1920 x 1080 the scale is 1080 / 1920 = 0.5625 and the width about 1138
    // points; the formula gives some 178, which the limit cuts to 90 points, or 270 units, and so
    // 151.875 pixels.
    for (const Case& c : cases) {
        SCOPED_TRACE(fmt::format("{}x{}", c.screen.x, c.screen.y));
        world_->Service<Input>().SetScreenSize(c.screen);
        // The new screen size reaches the banner's layout through a tick, so the measurements wait
        // for one.
        Tick();
        EXPECT_FLOAT_EQ(ads.BannerHeightInPixels(), c.height);
        GameObject* banner = world_->Find("AdBanner");
        ASSERT_NE(banner, nullptr);
        const Rect rect = banner->GetComponent<RectTransform>()->ScreenRect();
        EXPECT_NEAR(rect.min.y, 0, 0.01);
        EXPECT_NEAR(rect.Size().y, c.height, 0.01);
        EXPECT_NEAR(rect.Size().x, c.screen.x, 0.01);
    }
    world_->Service<Input>().SetScreenSize({1080, 1920});
    ads.HideBanner();
    Tick();
    EXPECT_EQ(ads.BannerHeightInPixels(), 0);
    EXPECT_EQ(world_->Find("AdBanner"), nullptr);
    ads.LoadBanner(BannerSize::Banner, BannerPosition::Bottom);
    Run(0.6);
    ads.DisplayBanner();
    Tick();
    // The plain banner size is 50 points high whatever the width, which is 150 pixels at 3 pixels
    // a point.
    EXPECT_FLOAT_EQ(ads.BannerHeightInPixels(), 150);
}

TEST_F(AdsTest, PanelCoversTheScreenAndAnswersARealPointer) {
    AdMediationStandIn& ads = Start();
    ads.SetPlayerPresent(true);
    Ready();
    std::vector<std::string> clicks;
    ads.ShowInterstitial("default");
    Tick();
    // Kept across scene loads, like the ad a real network shows over the app.
    world_->SetSceneLoader([](World&, int) { return true; });
    // The loader adds nothing to the new scene, so a panel found afterwards must have outlived the
    // change.
    ASSERT_TRUE(world_->LoadSceneNow(1));
    Tick();
    GameObject* panel = world_->Find("AdPanel");
    ASSERT_NE(panel, nullptr);
    const Rect rect = panel->GetComponent<RectTransform>()->ScreenRect();
    EXPECT_NEAR(rect.Size().x, 1080, 0.01);
    EXPECT_NEAR(rect.Size().y, 1920, 0.01);
    EXPECT_TRUE(world_->Service<EventSystem>().IsOverUI({540, 200})) << "nothing beneath the panel gets a press";

    Input& input = world_->Service<Input>();
    // Press and release fall in separate frames so that the event system sees both states. The
    // element is looked up by name at each tap, and a missing one ends only this lambda, not the
    // test.
    auto tap = [&](std::string_view name) {
        const std::optional<glm::vec2> at = FindElementScreenCenter(*world_, name);
        ASSERT_TRUE(at.has_value()) << name;
        input.QueueDown(*at);
        Tick();
        input.QueueUp(*at);
        Tick();
    };
    // Drops the events from opening the ad, leaving the taps to account for what follows.
    NewEvents();
    tap("AdCreative");
    // Tapping the creative reports a click and nothing more; the ad stays up until its close
    // button is tapped.
    EXPECT_THAT(NewEvents(), ElementsAre("interstitial_ad_clicked"));
    tap("AdCloseButton");
    EXPECT_THAT(NewEvents(), ElementsAre("interstitial_ad_closed"));
    EXPECT_FALSE(ads.AdOnScreen());
    EXPECT_EQ(world_->Find("AdPanel"), nullptr);
}

TEST_F(AdsTest, CallsAndEventsGoToTheCallLogAndOnlyRequestsAndOutcomesToTheJournal) {
    AdMediationStandIn& ads = Start();
    ads.ValidateIntegration();
    ads.Init("the-key");
    ads.OnApplicationPause(true);
    const std::vector<Json> lines = test::ReadLines(CallLog());
    // One line for each of the three calls. No tick runs, so no event lines can join them from a
    // later frame.
    ASSERT_EQ(lines.size(), 3u);
    // The whole line is compared, so a field added to the init entry has to be added here too.
    EXPECT_EQ(lines[1], (Json{{"sdk", "ads"}, {"call", "init"}, {"app_key", "the-key"}}));
    EXPECT_EQ(lines[2]["paused"], true);
    EXPECT_THAT(Journal("analytics"), IsEmpty());
    EXPECT_THAT(AdJournal(), IsEmpty());
}

}  // namespace
}  // namespace engine
