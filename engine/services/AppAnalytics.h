#pragma once

#include <cstdint>
#include <functional>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <variant>

namespace engine {

// What the app-analytics SDK's dependency check finds: available, or why it cannot run.
enum class DependencyStatus { Available, Disabled, Invalid, MissingPermission, Missing, Updating, UpdateRequired, Other };

// "available", "disabled", ... : the names settings files and log lines use.
std::span<const std::pair<const char*, DependencyStatus>> EnumNames(DependencyStatus);
const char* DependencyStatusName(DependencyStatus status);

// One typed parameter of an app-analytics event.
struct AnalyticsParameter {
    std::string name;
    std::variant<int64_t, double, std::string> value;
};

// The app-analytics SDK: a dependency check that runs in the background and answers on the main thread,
// a switch for collection, and events from the SDK's own vocabulary with typed parameters.
class AppAnalytics {
public:
    // The SDK's predefined names; the game only selects them.
    static constexpr const char* kEventLevelStart = "level_start";
    static constexpr const char* kEventLevelEnd = "level_end";
    static constexpr const char* kParameterLevelName = "level_name";
    static constexpr const char* kParameterSuccess = "success";

    using DependencyCallback = std::function<void(DependencyStatus)>;

    virtual ~AppAnalytics() = default;
    // Returns at once; onMainThread runs on the main thread, in a later frame, with the result.
    virtual void CheckDependencies(DependencyCallback onMainThread) = 0;
    virtual void SetAnalyticsCollectionEnabled(bool enabled) = 0;
    virtual void LogEvent(std::string_view name, std::span<const AnalyticsParameter> parameters) = 0;
};

}  // namespace engine
