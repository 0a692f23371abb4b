#pragma once

#include <filesystem>
#include <memory>

#include "engine/services/SdkCallLog.h"
#include "engine/services/SdkSettings.h"
#include "engine/services/SocialPlatform.h"

namespace engine {

class MainThreadQueue;

// Initialisation completes on the main thread in the next frame, succeeding or not as the settings say.
// Activation and app events made while the SDK is not initialised are recorded as ignored, as the real
// SDK drops them.
class SocialPlatformStandIn final : public SocialPlatform {
public:
    SocialPlatformStandIn(SocialSettings settings, MainThreadQueue& mainThread, std::filesystem::path callLog);

    bool IsInitialized() const override { return initialized_; }
    void Init(std::function<void()> onInitComplete) override;
    void ActivateApp() override;
    void LogAppEvent(std::string_view name) override;

    const SdkCallLog& Calls() const { return log_; }

private:
    SocialSettings settings_;
    MainThreadQueue& mainThread_;
    SdkCallLog log_;
    bool initialized_ = false;
    // Work posted to the main thread checks this, so it never reaches a stand-in that has been replaced.
    std::shared_ptr<int> alive_ = std::make_shared<int>(0);
};

}  // namespace engine
