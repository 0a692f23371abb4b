#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "engine/core/TypeInfo.h"
#include "engine/services/AdAnswer.h"
#include "engine/services/AppAnalytics.h"

namespace engine {

struct SocialSettings {
    static constexpr const char* kTypeName = "social settings";
    std::string appId;
    std::string clientToken;
    // false: initialisation completes without the SDK becoming initialised, as on a device without the app.
    bool initSucceeds = false;
    static void DeclareFields(FieldList<SocialSettings>& f) {
        f("app_id", &SocialSettings::appId)("client_token", &SocialSettings::clientToken)(
            "init_succeeds", &SocialSettings::initSucceeds);
    }
};

struct AppAnalyticsSettings {
    static constexpr const char* kTypeName = "app-analytics settings";
    std::string appId;
    // What the dependency check answers.
    DependencyStatus dependencyStatus = DependencyStatus::Available;
    static void DeclareFields(FieldList<AppAnalyticsSettings>& f) {
        f("app_id", &AppAnalyticsSettings::appId)("dependency_status", &AppAnalyticsSettings::dependencyStatus);
    }
};

struct GameAnalyticsSettings {
    static constexpr const char* kTypeName = "game-analytics settings";
    std::string gameKey;
    std::string secretKey;
    static void DeclareFields(FieldList<GameAnalyticsSettings>& f) {
        f("game_key", &GameAnalyticsSettings::gameKey)("secret_key", &GameAnalyticsSettings::secretKey);
    }
};

struct AttributionSettings {
    static constexpr const char* kTypeName = "attribution settings";
    // The developer key for scenes that leave theirs empty.
    std::string devKey;
    static void DeclareFields(FieldList<AttributionSettings>& f) { f("dev_key", &AttributionSettings::devKey); }
};

struct AdsSettings {
    static constexpr const char* kTypeName = "ads settings";
    // The app key for a bridge whose scene leaves its own empty.
    std::string appKey;
    // From a load request to the interstitial or the banner being ready (or failing).
    float loadSeconds = 1;
    // From initialisation to the first rewarded video, and from each video's close to the next one.
    float rewardedFirstSeconds = 3;
    float rewardedReloadSeconds = 5;
    // How long each kind of ad plays: the panel's countdown.
    float interstitialSeconds = 5;
    float rewardedSeconds = 10;
    // false: every load of that unit fails for want of an ad to show.
    bool interstitialFill = true;
    bool rewardedFill = true;
    bool bannerFill = true;
    // How a show request is answered when the script has queued no answer and no player can answer it.
    AdAnswer unanswered = AdAnswer::Fail;
    // What the rewarded placement grants, as the SDK reports it with the reward.
    std::string rewardName;
    int rewardAmount = 1;
    static void DeclareFields(FieldList<AdsSettings>& f) {
        f("app_key", &AdsSettings::appKey)("load_seconds", &AdsSettings::loadSeconds)(
            "rewarded_first_seconds", &AdsSettings::rewardedFirstSeconds)(
            "rewarded_reload_seconds", &AdsSettings::rewardedReloadSeconds)(
            "interstitial_seconds", &AdsSettings::interstitialSeconds)(
            "rewarded_seconds", &AdsSettings::rewardedSeconds)("interstitial_fill", &AdsSettings::interstitialFill)(
            "rewarded_fill", &AdsSettings::rewardedFill)("banner_fill", &AdsSettings::bannerFill)(
            "unanswered", &AdsSettings::unanswered)("reward_name", &AdsSettings::rewardName)(
            "reward_amount", &AdsSettings::rewardAmount);
    }
};

// Keys, app ids and the behaviour of the SDK stand-ins, from sdk-settings.json in the config folder. The
// values a fresh install starts with are one settings document (DefaultDocument); a missing file is
// written from it, and a file that gives only some values takes the rest from it.
struct SdkSettings {
    static constexpr const char* kTypeName = "SDK settings";
    static constexpr const char* kFileName = "sdk-settings.json";

    SocialSettings social;
    AppAnalyticsSettings appAnalytics;
    GameAnalyticsSettings gameAnalytics;
    AttributionSettings attribution;
    AdsSettings ads;

    static void DeclareFields(FieldList<SdkSettings>& f) {
        f("social", &SdkSettings::social)("app_analytics", &SdkSettings::appAnalytics)(
            "game_analytics", &SdkSettings::gameAnalytics)("attribution", &SdkSettings::attribution)(
            "ads", &SdkSettings::ads);
    }

    static const char* DefaultDocument();
    static SdkSettings Defaults();

    // Reads the file over the defaults. An absent file is created from the default document. A broken file
    // or value gives one error line each ("file: /json/pointer: what is wrong", logged and added to
    // errors), leaves the file untouched and the default in place of what could not be read.
    static SdkSettings Load(const std::filesystem::path& file, std::vector<std::string>* errors = nullptr);
};

}  // namespace engine
