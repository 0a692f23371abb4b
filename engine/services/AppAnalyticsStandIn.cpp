/*
 * Imitates an app-analytics SDK by logging its calls. A dependency check passes through a
 * background job and the main-thread queue back to the main thread, where the result is stored and
 * the caller told. LogEvent reads that result and the collection switch to decide whether an event
 * is marked ignored.
 */
#include "engine/services/AppAnalyticsStandIn.h"

#include "engine/services/MainThreadQueue.h"

namespace engine {

AppAnalyticsStandIn::AppAnalyticsStandIn(AppAnalyticsSettings settings, MainThreadQueue& mainThread,
                                         std::filesystem::path callLog)
    : settings_(std::move(settings)), mainThread_(mainThread), log_("app_analytics", std::move(callLog)) {}

AppAnalyticsStandIn::~AppAnalyticsStandIn() = default;  // checks_ waits for the checks

void AppAnalyticsStandIn::CheckDependencies(DependencyCallback onMainThread) {
    log_.Record("check_dependencies", {{"app_id", settings_.appId}});
    std::weak_ptr<int> alive = alive_;
    const DependencyStatus status = settings_.dependencyStatus;
    // Promised before the job starts: a job that posted first would find no open promise to
    // fulfil, and the later promise would hold Drain until its timeout.
    mainThread_.Promise();
    checks_.Run([this, alive, status, done = std::move(onMainThread)]() mutable {
        mainThread_.Post(
            [this, alive, status, done = std::move(done)] {
                // The object may be gone when the queue runs this; alive_ goes with it, so nothing
                // below touches a dead this.
                if (alive.expired()) return;
                available_ = status == DependencyStatus::Available;
                log_.Record("dependencies_checked", {{"status", DependencyStatusName(status)}});
                if (done) done(status);
            },
            true);
    });
}

void AppAnalyticsStandIn::SetAnalyticsCollectionEnabled(bool enabled) {
    collecting_ = enabled;
    log_.Record("set_analytics_collection_enabled", {{"enabled", enabled}});
}

void AppAnalyticsStandIn::LogEvent(std::string_view name, std::span<const AnalyticsParameter> parameters) {
    nlohmann::json values = nlohmann::json::object();
    for (const AnalyticsParameter& p : parameters) {
        // Keeps the parameter's type: 3 is written as a number, "3" as a string. A repeated name
        // keeps its last value.
        std::visit([&](const auto& v) { values[p.name] = v; }, p.value);
    }
    nlohmann::json args = {{"name", name}, {"parameters", std::move(values)}};
    // The dependency reason wins when both conditions fail.
    if (!available_) args["ignored"] = "dependencies not available";
    else if (!collecting_) args["ignored"] = "collection disabled";
    log_.Record("log_event", std::move(args));
}

}  // namespace engine
