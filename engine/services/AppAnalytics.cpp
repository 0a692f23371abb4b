/*
 * Keeps one table of names for the dependency statuses and searches it to turn a status into its
 * name, so a new status needs one more row here.
 */
#include "engine/services/AppAnalytics.h"

namespace engine {

std::span<const std::pair<const char*, DependencyStatus>> EnumNames(DependencyStatus) {
    // Static storage keeps the returned span valid after the call; the argument's value is not
    // read.
    static constexpr std::pair<const char*, DependencyStatus> kNames[] = {
        {"available", DependencyStatus::Available},
        {"disabled", DependencyStatus::Disabled},
        {"invalid", DependencyStatus::Invalid},
        {"missing_permission", DependencyStatus::MissingPermission},
        {"missing", DependencyStatus::Missing},
        {"updating", DependencyStatus::Updating},
        {"update_required", DependencyStatus::UpdateRequired},
        {"other", DependencyStatus::Other},
    };
    return kNames;
}

const char* DependencyStatusName(DependencyStatus status) {
    for (const auto& [name, value] : EnumNames(status)) {
        if (value == status) return name;
    }
    return "unknown";
}

}  // namespace engine
