#pragma once

#include <filesystem>
#include <memory>

#include "engine/services/AppAnalytics.h"
#include "engine/services/BackgroundWork.h"
#include "engine/services/SdkCallLog.h"
#include "engine/services/SdkSettings.h"

namespace engine {

class MainThreadQueue;

// The dependency check runs in the background (BackgroundWork) and answers through the main-thread queue, in
// the next frame, with the status the settings name. Events are recorded as ignored until the check has found the SDK available and
// collection is enabled.
class AppAnalyticsStandIn final : public AppAnalytics {
public:
    AppAnalyticsStandIn(AppAnalyticsSettings settings, MainThreadQueue& mainThread, std::filesystem::path callLog);
    // Waits for checks still running.
    ~AppAnalyticsStandIn() override;

    void CheckDependencies(DependencyCallback onMainThread) override;
    void SetAnalyticsCollectionEnabled(bool enabled) override;
    void LogEvent(std::string_view name, std::span<const AnalyticsParameter> parameters) override;

    const SdkCallLog& Calls() const { return log_; }

private:
    AppAnalyticsSettings settings_;
    MainThreadQueue& mainThread_;
    SdkCallLog log_;
    bool available_ = false;
    bool collecting_ = false;
    std::shared_ptr<int> alive_ = std::make_shared<int>(0);
    // Last, so the checks still running end before the members they use.
    BackgroundWork checks_;
};

}  // namespace engine
