/*
 * Simulates an ad SDK: calls are logged and change a little state, while their results arrive as
 * events from work queued for later frames. Frame runs in the input phase, performs the due work,
 * ends an ad whose time is up and refreshes the view. A show passes through Refuse, Start, Open
 * and Close, with current_ holding the single ad in progress. Event handlers may call back into
 * this class, so code that goes on after an event, or runs later, compares a show id or load
 * number before touching state.
 */
#include "engine/services/AdMediationStandIn.h"

#include <algorithm>

#include <fmt/format.h>

#include "engine/core/Journal.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/services/AdStandInView.h"
#include "engine/ui/Canvas.h"

namespace engine {
namespace {

// Banner sizes are in the SDK's points; a 1080-unit-wide canvas is a 360-point-wide phone.
constexpr float kCanvasUnitsPerPoint = 3.0f;

// The argument type picks the EnumNames overload, so one lookup serves both banner enums.
template <typename E>
const char* NameOf(E e) {
    for (const auto& [name, value] : EnumNames(e)) {
        if (value == e) return name;
    }
    return "unknown";
}

nlohmann::json ErrorJson(const AdError& error) { return {{"code", error.code}, {"description", error.description}}; }

}  // namespace

AdMediationStandIn::AdMediationStandIn(World& world, AdsSettings settings, std::filesystem::path callLog)
    : world_(world),
      settings_(std::move(settings)),
      log_("ads", std::move(callLog), SdkCallLog::Journaled::No),
      view_(std::make_unique<AdStandInView>(
          world, AdStandInView::Hands{[this] { CloseByPlayer(); }, [this] { ClickAd(); }, [this] { ClickBanner(); }})) {
    frameHandler_ = world_.AddPhaseHandler(FramePhase::Input, [this](float) { Frame(); });
}

// The phase handler captures this object, so it must be gone before the members are destroyed.
AdMediationStandIn::~AdMediationStandIn() { world_.RemovePhaseHandler(frameHandler_); }

const char* AdMediationStandIn::FormatName(Format format) {
    return format == Format::Interstitial ? "interstitial" : "rewarded";
}

// Unscaled time keeps ads and loads running while the game sets its time scale to zero.
double AdMediationStandIn::Now() const { return world_.GetTime().UnscaledTime(); }

// The current frame is stored along with the deadline, so even a delay of 0 cannot run in the same
// frame: work queued in frame 10 runs in frame 11 at the earliest.
void AdMediationStandIn::After(float seconds, std::function<void()> work) {
    scheduled_.push_back({Now() + static_cast<double>(seconds), world_.GetTime().FrameCount(), std::move(work)});
}

void AdMediationStandIn::Frame() {
    const uint64_t frame = world_.GetTime().FrameCount();
    // The slack moves the comparison time slightly ahead, so a deadline that close counts as
    // reached in this frame.
    const double now = Now() + Time::kDeadlineSlack;
    // Due work is moved out of the queue before it runs, because it may call After, and growing
    // the vector during the erase would invalidate the iteration.
    std::vector<Scheduled> due;
    std::erase_if(scheduled_, [&](Scheduled& s) {
        if (s.afterFrame >= frame || s.at > now) return false;
        due.push_back(std::move(s));
        return true;
    });
    // Work scheduled by this work waits for a later frame.
    for (Scheduled& s : due) s.work();

    // An ad opened at 12.0 with 15 seconds to play ends in the first frame at about 27.0. The
    // ended flag lets this happen once per show and later makes Close report the ad as watched.
    if (current_ && current_->opened && !current_->ended && now >= current_->openedAt + current_->seconds) {
        current_->ended = true;
        // Copied before the events are raised, since a handler may change current_.
        const uint64_t id = current_->id;
        const bool watch = current_->answer == AdAnswer::Watch;
        if (current_->format == Format::Rewarded) {
            const AdPlacement placement = PlacementInfo(current_->placement);
            Raise("rewarded_video_ad_ended", {}, Events().OnRewardedVideoAdEnded);
            Raise("rewarded_video_ad_rewarded",
                  {{"placement", placement.name}, {"reward_name", placement.rewardName},
                   {"reward_amount", placement.rewardAmount}},
                  Events().OnRewardedVideoAdRewarded, placement);
        }
        // Only the watch answer closes the ad by itself here. With no answer set, the finished ad
        // stays up until the player closes it.
        if (watch) {
            NextFrame([this, id] {
                if (current_ && current_->id == id) Close();
            });
        }
    }
    Present();
}

// Hands the view the complete state each time; an empty optional means there is no panel or no
// banner to show.
void AdMediationStandIn::Present() {
    std::optional<AdStandInView::Panel> panel;
    if (current_) {
        panel = AdStandInView::Panel{current_->format == Format::Rewarded, SecondsLeft(), static_cast<float>(current_->seconds),
                                     current_->opened};
    }
    std::optional<AdStandInView::Banner> banner;
    if (BannerShown()) {
        const glm::vec2 screen = world_.Service<Input>().ScreenSize();
        const glm::vec2 canvas = screen / Canvas::ScaleFactorFor(screen);
        // Stays 0 for the adaptive size. The fixed sizes give 960 units for 320 points and 900 for
        // 300 points.
        float width = 0;
        if (bannerSize_ == BannerSize::Banner || bannerSize_ == BannerSize::Large) width = 320 * kCanvasUnitsPerPoint;
        if (bannerSize_ == BannerSize::Rectangle) width = 300 * kCanvasUnitsPerPoint;
        banner = AdStandInView::Banner{bannerPosition_, width, BannerHeightInCanvas(canvas.x)};
    }
    view_->Present(panel, banner);
}

template <typename... Args, typename... Values>
void AdMediationStandIn::Raise(const char* name, nlohmann::json details, Event<Args...>& event, Values&&... values) {
    // Logged before the handlers run, so the log shows the event ahead of any calls they make in
    // response.
    log_.RecordEvent(name, std::move(details));
    if (debug_) Log::Info("ads: {}", name);
    event.Invoke(std::forward<Values>(values)...);
}

void AdMediationStandIn::Record(std::string_view call, nlohmann::json arguments) {
    log_.Record(call, std::move(arguments));
}

void AdMediationStandIn::Report(std::string_view format, nlohmann::json entry) const {
    nlohmann::json value = {{"format", format}};
    // Entry keys are written over the base object, so a "format" key in the entry would replace
    // the argument.
    for (auto& [key, v] : entry.items()) value[key] = std::move(v);
    Journal::Record("ad", value);
}

// Every placement gets the same reward from the settings; only the name differs.
AdPlacement AdMediationStandIn::PlacementInfo(std::string_view name) const {
    return {std::string(name), settings_.rewardName, settings_.rewardAmount};
}

void AdMediationStandIn::ValidateIntegration() {
    Record("validate_integration");
    Log::Info("--------------- ad network {} ---------------", kVersion);
    Log::Info("adapter stand-in: VERIFIED (interstitial, rewarded video, banner)");
    Log::Info("---------------------------------------------------------");
}

void AdMediationStandIn::SetAdaptersDebug(bool enabled) {
    Record("set_adapters_debug", {{"enabled", enabled}});
    debug_ = enabled;
}

void AdMediationStandIn::Init(std::string_view appKey) {
    Record("init", {{"app_key", appKey}});
    if (initialized_) {
        Log::Warning("ads: the SDK is initialised already; the second init is ignored");
        return;
    }
    // The object stays uninitialised after an empty key, so a later Init with a key still works.
    if (appKey.empty()) {
        Log::Error("ads: init without an app key; no ad will load");
        return;
    }
    initialized_ = true;
    ScheduleRewardedLoad(settings_.rewardedFirstSeconds);
}

void AdMediationStandIn::ScheduleRewardedLoad(float seconds) {
    // A new number makes work still pending from an earlier call drop out when it runs. It is
    // raised even when no fill is configured, so the older load is cancelled in that case too.
    const uint64_t load = ++rewardedLoad_;
    if (!settings_.rewardedFill) return;
    After(seconds, [this, load] {
        if (load != rewardedLoad_ || rewardedAvailable_) return;
        rewardedAvailable_ = true;
        Report(FormatName(Format::Rewarded), {{"available", true}});
        Raise("rewarded_video_availability_changed", {{"available", true}},
              Events().OnRewardedVideoAvailabilityChanged, true);
    });
}

void AdMediationStandIn::LoadInterstitial() {
    Record("load_interstitial");
    if (!initialized_) {
        // The failure also waits for later work, keeping the rule that no event is raised inside
        // the call.
        NextFrame([this] {
            const AdError error{kErrorNotInitialised, "the SDK is not initialised"};
            Raise("interstitial_ad_load_failed", ErrorJson(error), Events().OnInterstitialAdLoadFailed, error);
        });
        return;
    }
    // A load in progress or a ready ad stays as it is, as the SDK keeps one interstitial.
    if (interstitial_ != Unit::None) return;
    interstitial_ = Unit::Loading;
    After(settings_.loadSeconds, [this] {
        if (interstitial_ != Unit::Loading) return;
        if (settings_.interstitialFill) {
            interstitial_ = Unit::Ready;
            Raise("interstitial_ad_ready", {}, Events().OnInterstitialAdReady);
        } else {
            // Back to None rather than staying in Loading, so that the next LoadInterstitial can
            // try again.
            interstitial_ = Unit::None;
            const AdError error{kErrorNoFill, "no ad to show"};
            Raise("interstitial_ad_load_failed", ErrorJson(error), Events().OnInterstitialAdLoadFailed, error);
        }
    });
}

// The answer source comes first, then a present player, and the configured default last. An empty
// result means the ad waits for the player's press.
std::optional<AdAnswer> AdMediationStandIn::TakeAnswer() {
    if (answers_) {
        if (const std::optional<AdAnswer> answer = answers_()) return answer;
    }
    if (playerPresent_) return std::nullopt;
    return settings_.unanswered;
}

// Returns true when the show is refused, with the failure already reported and its events queued,
// so the caller just returns. The caller may use up its loaded ad only after a false.
bool AdMediationStandIn::Refuse(Format format, std::string_view placement, bool ready) {
    const char* name = FormatName(format);
    if (current_) {
        Log::Warning("ads: a {} was asked for while an ad is on screen; refused", name);
        Report(name, {{"request", "show"}, {"placement", placement}, {"refused", "an ad is on screen"}});
        // No closed event follows this failure, since the ad on screen raises its own when it
        // closes.
        NextFrame([this, format] {
            const AdError error{kErrorAdOnScreen, "an ad is on screen already"};
            if (format == Format::Interstitial) {
                Raise("interstitial_ad_show_failed", ErrorJson(error), Events().OnInterstitialAdShowFailed, error);
            } else {
                Raise("rewarded_video_ad_show_failed", ErrorJson(error), Events().OnRewardedVideoAdShowFailed, error);
            }
        });
        return true;
    }
    if (initialized_ && ready) return false;
    // A missing init takes precedence over a missing ad as the reported reason.
    const AdError error = initialized_ ? AdError{kErrorNotReady, fmt::format("no {} is ready", name)}
                                       : AdError{kErrorNotInitialised, "the SDK is not initialised"};
    Report(name, {{"request", "show"}, {"placement", placement}, {"refused", error.description}});
    // Closed after the failure, so a caller waiting for the close goes on.
    NextFrame([this, format, error] {
        FailShow(format, error);
        Report(FormatName(format), {{"outcome", "failed"}});
        if (format == Format::Interstitial) Raise("interstitial_ad_closed", {}, Events().OnInterstitialAdClosed);
        else Raise("rewarded_video_ad_closed", {}, Events().OnRewardedVideoAdClosed);
    });
    return true;
}

void AdMediationStandIn::FailShow(Format format, AdError error) {
    if (format == Format::Interstitial) {
        Raise("interstitial_ad_show_failed", ErrorJson(error), Events().OnInterstitialAdShowFailed, error);
    } else {
        Raise("rewarded_video_ad_show_failed", ErrorJson(error), Events().OnRewardedVideoAdShowFailed, error);
    }
}

void AdMediationStandIn::ShowInterstitial(std::string_view placement) {
    Record("show_interstitial", {{"placement", placement}});
    if (Refuse(Format::Interstitial, placement, interstitial_ == Unit::Ready)) return;
    // The ad is used up even if its playback then fails, so another show needs a new
    // LoadInterstitial.
    interstitial_ = Unit::None;
    Start(Format::Interstitial, placement, settings_.interstitialSeconds);
}

void AdMediationStandIn::ShowRewardedVideo(std::string_view placement) {
    Record("show_rewarded_video", {{"placement", placement}});
    if (Refuse(Format::Rewarded, placement, rewardedAvailable_)) return;
    // Availability drops at once for callers that ask, while the event announcing it waits for
    // Open.
    rewardedAvailable_ = false;
    Start(Format::Rewarded, placement, settings_.rewardedSeconds);
}

void AdMediationStandIn::Start(Format format, std::string_view placement, float seconds) {
    const std::optional<AdAnswer> answer = TakeAnswer();
    // Set during the call itself, before the ad opens, so a second show in the same frame is
    // refused. The fresh id lets queued work recognise whether its show is still the current one.
    current_ = Show{++shows_, format, std::string(placement), answer, static_cast<double>(seconds)};
    Report(FormatName(format),
           {{"request", "show"}, {"placement", placement}, {"answer", answer ? AdAnswerName(*answer) : "player"}});
    const uint64_t id = current_->id;
    NextFrame([this, id] {
        if (current_ && current_->id == id) Open();
    });
}

// Needs current_ to be set, as the caller checks.
void AdMediationStandIn::Open() {
    Show& show = *current_;
    // The id is copied because the reference may no longer describe this show once handlers have
    // run; after the events below, current_ is read afresh.
    const uint64_t id = show.id;
    if (show.format == Format::Rewarded) {
        Raise("rewarded_video_availability_changed", {{"available", false}},
              Events().OnRewardedVideoAvailabilityChanged, false);
        Report(FormatName(Format::Rewarded), {{"available", false}});
    }
    if (!current_ || current_->id != id) return;
    // A failing ad never counts as opened, so no panel time runs and no reward is given. Close
    // still follows the failure, which for a rewarded ad also schedules the next load.
    if (current_->answer == AdAnswer::Fail) {
        current_->failed = true;
        FailShow(current_->format, {kErrorPlayback, "the ad failed to play"});
        if (current_ && current_->id == id) Close();
        return;
    }
    current_->opened = true;
    // Playing time counts from the opening, not from the request.
    current_->openedAt = Now();
    if (current_->format == Format::Interstitial) {
        Raise("interstitial_ad_opened", {}, Events().OnInterstitialAdOpened);
        Raise("interstitial_ad_show_succeeded", {}, Events().OnInterstitialAdShowSucceeded);
    } else {
        Raise("rewarded_video_ad_opened", {}, Events().OnRewardedVideoAdOpened);
        Raise("rewarded_video_ad_started", {}, Events().OnRewardedVideoAdStarted);
    }
    // Closing in later work, normally before the playing time is over, leaves the ended flag
    // unset, so the outcome is "skipped".
    if (current_ && current_->id == id && current_->answer == AdAnswer::Skip) {
        NextFrame([this, id] {
            if (current_ && current_->id == id) Close();
        });
    }
}

void AdMediationStandIn::Close() {
    const Show show = std::move(*current_);
    // Cleared first: a close handler may ask for the next ad at once.
    current_.reset();
    // Failure takes precedence, then having played to the end. A 15-second rewarded ad closed
    // after 5 seconds gives "skipped" and rewarded false; closed after the full 15 it gives
    // "watched" and rewarded true.
    const char* outcome = show.failed ? "failed" : show.ended ? "watched" : "skipped";
    nlohmann::json entry = {{"outcome", outcome}, {"placement", show.placement}};
    if (show.format == Format::Rewarded) entry["rewarded"] = show.ended;
    Report(FormatName(show.format), std::move(entry));
    if (show.format == Format::Interstitial) {
        Raise("interstitial_ad_closed", {}, Events().OnInterstitialAdClosed);
    } else {
        // Scheduled before the closed event, yet the next video cannot become available before a
        // later frame, so a handler asking for one at once is refused.
        ScheduleRewardedLoad(settings_.rewardedReloadSeconds);
        Raise("rewarded_video_ad_closed", {}, Events().OnRewardedVideoAdClosed);
    }
    // At once: a close by the player's press must not leave the panel up for another frame.
    Present();
}

std::optional<AdMediationStandIn::Format> AdMediationStandIn::FormatOnScreen() const {
    if (!current_) return std::nullopt;
    return current_->format;
}

// Gives 0 before the opening and after the end. For an ad opened at 12 with 15 seconds to play, it
// gives 7 at time 20; the lower bound covers a frame that overshoots the end.
float AdMediationStandIn::SecondsLeft() const {
    if (!current_ || !current_->opened || current_->ended) return 0;
    return std::max(0.0f, static_cast<float>(current_->openedAt + current_->seconds - Now()));
}

void AdMediationStandIn::CloseByPlayer() {
    if (!current_ || !current_->opened) return;
    // Must come before Close, which clears current_ and would make the remaining time read 0.
    Record("player_closed", {{"seconds_left", SecondsLeft()}});
    Close();
}

// A click raises its event and leaves the ad open, with its time still running.
void AdMediationStandIn::ClickAd() {
    if (!current_ || !current_->opened) return;
    if (current_->format == Format::Interstitial) {
        Raise("interstitial_ad_clicked", {}, Events().OnInterstitialAdClicked);
    } else {
        const AdPlacement placement = PlacementInfo(current_->placement);
        Raise("rewarded_video_ad_clicked", {{"placement", placement.name}}, Events().OnRewardedVideoAdClicked,
              placement);
    }
}

void AdMediationStandIn::ClickBanner() {
    if (!BannerShown()) return;
    Raise("banner_ad_clicked", {}, Events().OnBannerAdClicked);
}

void AdMediationStandIn::LoadBanner(BannerSize size, BannerPosition position) {
    Record("load_banner", {{"size", NameOf(size)}, {"position", NameOf(position)}});
    // A new load replaces the banner there was.
    bannerSize_ = size;
    bannerPosition_ = position;
    // The old banner's state is dropped even if the new load fails, and DisplayBanner must be
    // called again once the new one has loaded.
    bannerLoaded_ = false;
    bannerWanted_ = false;
    // With two loads in quick succession the first holds number 1 and the second 2; when the work
    // of the first runs it sees 2 and returns, so only the latest load raises an event.
    const uint64_t load = ++bannerLoad_;
    if (!initialized_) {
        NextFrame([this] {
            const AdError error{kErrorNotInitialised, "the SDK is not initialised"};
            Raise("banner_ad_load_failed", ErrorJson(error), Events().OnBannerAdLoadFailed, error);
        });
        return;
    }
    After(settings_.loadSeconds, [this, load] {
        if (load != bannerLoad_) return;
        if (settings_.bannerFill) {
            bannerLoaded_ = true;
            Raise("banner_ad_loaded", {}, Events().OnBannerAdLoaded);
        } else {
            const AdError error{kErrorNoFill, "no ad to show"};
            Raise("banner_ad_load_failed", ErrorJson(error), Events().OnBannerAdLoadFailed, error);
        }
    });
}

void AdMediationStandIn::DisplayBanner() {
    // An early request is not remembered: the banner does not appear by itself when its load
    // finishes later.
    if (!bannerLoaded_) {
        Record("display_banner", {{"ignored", "no banner loaded"}});
        Report("banner", {{"request", "display"}, {"ignored", "no banner loaded"}});
        return;
    }
    Record("display_banner");
    Report("banner", {{"request", "display"}});
    bannerWanted_ = true;
}

void AdMediationStandIn::HideBanner() {
    Record("hide_banner");
    Report("banner", {{"request", "hide"}});
    // The loaded state is kept, so DisplayBanner can bring the same banner back without a new
    // load.
    bannerWanted_ = false;
}

float AdMediationStandIn::BannerHeightInCanvas(float canvasWidth) const {
    float points = 50;
    switch (bannerSize_) {
        case BannerSize::Banner: points = 50; break;
        case BannerSize::Large: points = 90; break;
        case BannerSize::Rectangle: points = 250; break;
        // The 320 x 50 shape stretched to the width, between 50 and 90 points high.
        case BannerSize::Adaptive:
            // A canvas 1080 units wide is 360 points, which gives 56.25 points or 168.75 units.
            // Widths up to 320 points stay at 50 points high, and from 576 points on the height
            // stays at 90.
            points = std::clamp(canvasWidth / kCanvasUnitsPerPoint * 50.0f / 320.0f, 50.0f, 90.0f);
            break;
    }
    return points * kCanvasUnitsPerPoint;
}

float AdMediationStandIn::BannerHeightInPixels() const {
    if (!BannerShown()) return 0;
    const glm::vec2 screen = world_.Service<Input>().ScreenSize();
    const float scale = Canvas::ScaleFactorFor(screen);
    // The width goes from pixels to canvas units and the height back to pixels. At a scale of 0.5,
    // the 150 units of the Banner size become 75 pixels.
    return BannerHeightInCanvas(screen.x / scale) * scale;
}

// Only logged: queued work and the playing time of an ad are not touched here.
void AdMediationStandIn::OnApplicationPause(bool paused) { Record("on_application_pause", {{"paused", paused}}); }

}  // namespace engine
