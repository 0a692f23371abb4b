#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/services/AdAnswer.h"
#include "engine/services/AdMediation.h"
#include "engine/services/SdkCallLog.h"
#include "engine/services/SdkSettings.h"

namespace engine {

class AdStandInView;
class World;

// The ad network of this machine: interstitials and rewarded videos are a full-screen panel marked as a
// test advertisement, with a countdown and a close button; the banner is a strip at the screen's edge. Both
// are drawn on the engine's canvas above everything else, so windowed runs and screenshots show them.
//
// Every event arrives in a frame after the call or the answer that led to it, never inside a call. Times are
// the world's unscaled game time, so a headless run repeats exactly:
//  - rewarded videos become available rewarded_first_seconds after Init and rewarded_reload_seconds after
//    each one closes; interstitials and the banner are ready load_seconds after their load request;
//  - an ad plays for interstitial_seconds or rewarded_seconds; a rewarded video grants its reward when its
//    countdown ends, never when it is closed earlier.
// How a show request is answered: by the next answer the answer source gives (the script's "ad" events),
// else by the player through the panel when one is present (a window), else by the `unanswered` setting.
//  - watch: the ad plays to its end and closes itself; skip: it opens and is closed in the next frame;
//    fail: it fails to play (a show-failed event) and closes.
// A show request while an ad is on screen is refused with a log line and a show-failed event, and the ad on
// screen plays on; a show request for a unit that is not ready fails and closes, so a caller waiting for
// the close is never left waiting.
//
// Calls and the events raised go to the call log (JSON lines); show requests, their outcome and the
// rewarded video's availability are also "ad" events of the journal.
class AdMediationStandIn final : public AdMediation {
public:
    using AnswerSource = std::function<std::optional<AdAnswer>()>;

    static constexpr const char* kVersion = "7.3.0 (stand-in)";
    // Error codes of the stand-in's own.
    static constexpr int kErrorNotInitialised = 508;
    static constexpr int kErrorNoFill = 509;
    static constexpr int kErrorNotReady = 510;
    static constexpr int kErrorAdOnScreen = 511;
    static constexpr int kErrorPlayback = 520;

    AdMediationStandIn(World& world, AdsSettings settings, std::filesystem::path callLog);
    ~AdMediationStandIn() override;
    AdMediationStandIn(const AdMediationStandIn&) = delete;
    AdMediationStandIn& operator=(const AdMediationStandIn&) = delete;

    void ValidateIntegration() override;
    std::string PluginVersion() const override { return kVersion; }
    void SetAdaptersDebug(bool enabled) override;
    void Init(std::string_view appKey) override;
    void LoadInterstitial() override;
    bool IsInterstitialReady() const override { return interstitial_ == Unit::Ready; }
    void ShowInterstitial(std::string_view placement) override;
    bool IsRewardedVideoAvailable() const override { return rewardedAvailable_; }
    void ShowRewardedVideo(std::string_view placement) override;
    void LoadBanner(BannerSize size, BannerPosition position) override;
    void DisplayBanner() override;
    void HideBanner() override;
    float BannerHeightInPixels() const override;
    void OnApplicationPause(bool paused) override;

    // Where show requests take their answers first (the script of an automated run).
    void SetAnswerSource(AnswerSource source) { answers_ = std::move(source); }
    // A player is there to answer through the panel (a windowed run).
    void SetPlayerPresent(bool present) { playerPresent_ = present; }

    enum class Format { Interstitial, Rewarded };
    // The ad on screen, if any: opened (its panel shows) from the frame after its request.
    bool AdOnScreen() const { return current_.has_value(); }
    std::optional<Format> FormatOnScreen() const;
    // Seconds left of the ad on screen (0 once it has played to its end or before it opened).
    float SecondsLeft() const;
    bool BannerShown() const { return bannerLoaded_ && bannerWanted_; }
    // The banner's height in canvas units for a canvas of that size (the adaptive rule, or the fixed size).
    float BannerHeightInCanvas(float canvasWidth) const;
    const SdkCallLog& Calls() const { return log_; }

    // The player's hand on the panel and the banner (the view calls these; tests may too).
    void CloseByPlayer();
    void ClickAd();
    void ClickBanner();

    static const char* FormatName(Format format);

private:
    enum class Unit { None, Loading, Ready };
    struct Show {
        uint64_t id;
        Format format;
        std::string placement;
        std::optional<AdAnswer> answer;  // empty: the player answers
        double seconds = 0;
        bool opened = false;
        bool ended = false;  // played to its end
        bool failed = false;
        double openedAt = 0;
    };
    struct Scheduled {
        double at;
        uint64_t afterFrame;  // runs in a later frame than this one
        std::function<void()> work;
    };

    double Now() const;
    void After(float seconds, std::function<void()> work);
    void NextFrame(std::function<void()> work) { After(0, std::move(work)); }
    void Frame();
    // Puts on screen what is showing now.
    void Present();
    // Raises an SDK event: the call log first, then every subscriber.
    template <typename... Args, typename... Values>
    void Raise(const char* name, nlohmann::json details, Event<Args...>& event, Values&&... values);
    void Record(std::string_view call, nlohmann::json arguments = nlohmann::json::object());
    // An "ad" event of the journal: {"format": ..., entry...}.
    void Report(std::string_view format, nlohmann::json entry) const;

    std::optional<AdAnswer> TakeAnswer();
    // True (with the refusal under way) when the request cannot start.
    bool Refuse(Format format, std::string_view placement, bool ready);
    void Start(Format format, std::string_view placement, float seconds);
    void Open();
    void Close();
    void FailShow(Format format, AdError error);
    void ScheduleRewardedLoad(float seconds);
    AdPlacement PlacementInfo(std::string_view name) const;

    World& world_;
    AdsSettings settings_;
    SdkCallLog log_;
    std::unique_ptr<AdStandInView> view_;
    int frameHandler_ = 0;
    std::vector<Scheduled> scheduled_;
    AnswerSource answers_;
    bool playerPresent_ = false;
    bool debug_ = false;
    bool initialized_ = false;

    Unit interstitial_ = Unit::None;
    bool rewardedAvailable_ = false;
    // Moves on with every rewarded load started, so a load overtaken by a newer one does nothing.
    uint64_t rewardedLoad_ = 0;
    std::optional<Show> current_;
    uint64_t shows_ = 0;

    BannerSize bannerSize_ = BannerSize::Adaptive;
    BannerPosition bannerPosition_ = BannerPosition::Bottom;
    uint64_t bannerLoad_ = 0;
    bool bannerLoaded_ = false;
    bool bannerWanted_ = false;
};

}  // namespace engine
