#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "engine/core/TypeInfo.h"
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

    static void DeclareFields(FieldList<SdkSettings>& f) {
        f("social", &SdkSettings::social)("app_analytics", &SdkSettings::appAnalytics)(
            "game_analytics", &SdkSettings::gameAnalytics)("attribution", &SdkSettings::attribution);
    }

    static const char* DefaultDocument();
    static SdkSettings Defaults();

    // Reads the file over the defaults. An absent file is created from the default document. A broken file
    // or value gives one error line each ("file: /json/pointer: what is wrong", logged and added to
    // errors), leaves the file untouched and the default in place of what could not be read.
    static SdkSettings Load(const std::filesystem::path& file, std::vector<std::string>* errors = nullptr);
};

}  // namespace engine
