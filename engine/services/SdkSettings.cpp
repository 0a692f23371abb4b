/*
 * Builds the SDK settings in layers: member initialisers, then the built-in JSON document, then
 * the user's file. Both documents go through ReadOver, which overwrites fields in place and then
 * has CheckAds put back ad values that are out of range. Problems are gathered as lines in a
 * vector, so a bad value costs its own field and not the whole load; Defaults and Load log them at
 * the end.
 */
#include "engine/services/SdkSettings.h"

#include <cmath>
#include <fstream>
#include <functional>

#include "engine/assets/AssetFile.h"
#include "engine/core/FieldCodec.h"
#include "engine/core/Log.h"

namespace engine {
namespace {

// Parsed by Defaults and also written out unchanged as a new settings file, so it must stay valid
// JSON: parse throws on a syntax error. Its keys have to match the names in the DeclareFields
// functions.
constexpr const char* kDefaultDocument = R"({
  "social": {
    "app_id": "ropeshot-social-app",
    "client_token": "ropeshot-social-client-token",
    "init_succeeds": true
  },
  "app_analytics": {
    "app_id": "ropeshot-app-analytics",
    "dependency_status": "available"
  },
  "game_analytics": {
    "game_key": "ropeshot-game-key",
    "secret_key": "ropeshot-game-secret"
  },
  "attribution": {
    "dev_key": "ropeshot-attribution-dev-key"
  },
  "ads": {
    "app_key": "ropeshot-ads-app-key",
    "load_seconds": 1,
    "rewarded_first_seconds": 3,
    "rewarded_reload_seconds": 5,
    "interstitial_seconds": 5,
    "rewarded_seconds": 10,
    "interstitial_fill": true,
    "rewarded_fill": true,
    "banner_fill": true,
    "unanswered": "fail",
    "reward_name": "Reward",
    "reward_amount": 1
  }
}
)";

// Decodes one settings document; settings hold plain values only.
class SettingsReader final : public FieldReader {
public:
    SettingsReader(std::string label, std::vector<std::string>& errors) : label_(std::move(label)), errors_(errors) {}
    void Error(std::string_view message) override { errors_.push_back(ErrorLine(label_, Path(), message)); }
    void ReadReference(const nlohmann::json&, const TypeInfo&, std::function<void(Object*)>) override {
        Error("settings cannot refer to objects");
    }

private:
    std::string label_;
    std::vector<std::string>& errors_;
};

// Values of the right type that still make no sense (a negative delay) go back to their default.
void CheckAds(AdsSettings& ads, const AdsSettings& defaults, const std::string& label,
              std::vector<std::string>& errors) {
    // Pairs each JSON key with its member, so one loop checks them all; a new duration needs a row
    // here to be checked.
    const std::pair<const char*, float AdsSettings::*> durations[] = {
        {"load_seconds", &AdsSettings::loadSeconds},
        {"rewarded_first_seconds", &AdsSettings::rewardedFirstSeconds},
        {"rewarded_reload_seconds", &AdsSettings::rewardedReloadSeconds},
        {"interstitial_seconds", &AdsSettings::interstitialSeconds},
        {"rewarded_seconds", &AdsSettings::rewardedSeconds},
    };
    for (const auto& [key, member] : durations) {
        const float value = ads.*member;
        // Zero passes. A load_seconds of -2 in the file is reported at /ads/load_seconds and goes
        // back to the value from before the read, 1 with the built-in document.
        if (std::isfinite(value) && value >= 0) continue;
        errors.push_back(ErrorLine(label, std::string("/ads/") + key, "expected seconds, 0 or more"));
        ads.*member = defaults.*member;
    }
    if (ads.rewardAmount < 0) {
        errors.push_back(ErrorLine(label, "/ads/reward_amount", "expected 0 or more"));
        ads.rewardAmount = defaults.rewardAmount;
    }
}

void ReadOver(const nlohmann::json& document, SdkSettings& settings, const std::string& label,
              std::vector<std::string>& errors) {
    SettingsReader reader(label, errors);
    // Copied before the read, because ReadFields writes into settings.ads and the earlier values
    // would be lost to CheckAds.
    const AdsSettings before = settings.ads;
    RecordType<SdkSettings>().ReadFields(document, &settings, reader);
    CheckAds(settings.ads, before, label, errors);
}

}  // namespace

const char* SdkSettings::DefaultDocument() { return kDefaultDocument; }

SdkSettings SdkSettings::Defaults() {
    SdkSettings settings;
    std::vector<std::string> errors;
    ReadOver(nlohmann::json::parse(kDefaultDocument), settings, "default SDK settings", errors);
    for (const std::string& e : errors) Log::Error("{}", e);
    return settings;
}

SdkSettings SdkSettings::Load(const std::filesystem::path& file, std::vector<std::string>* errorsOut) {
    SdkSettings settings = Defaults();
    std::vector<std::string> errors;
    const std::string label = file.string();
    std::error_code ec;
    if (!std::filesystem::exists(file, ec)) {
        std::filesystem::create_directories(file.parent_path(), ec);
        std::ofstream out(file);
        out << kDefaultDocument;
        // Closing first flushes the stream, so the test below also sees a write that failed at the
        // end.
        out.close();
        if (!out) Log::Warning("{}: cannot write the default SDK settings; using them for this run", label);
        return settings;
    }
    if (auto document = ReadAssetJson(file, label, errors, kMaxSettingsFileBytes)) {
        // An array or a bare number is valid JSON but has no named fields; the defaults then
        // stand.
        if (document->is_object()) ReadOver(*document, settings, label, errors);
        else errors.push_back(ErrorLine(label, "", "expected an object of SDK settings"));
    }
    for (const std::string& e : errors) Log::Error("{}", e);
    // Appended, so errors the caller already holds stay; with a null pointer the lines are just
    // logged.
    if (errorsOut) errorsOut->insert(errorsOut->end(), errors.begin(), errors.end());
    return settings;
}

}  // namespace engine
