#pragma once

#include "game/app/ASOInstaller.h"

namespace game {

// Starts the app-analytics SDK: its dependency check runs in the background; when it answers (on the main
// thread) that the SDK is available, collection is enabled and AnalyticsInitialized turns true. Any other
// answer is logged as an error with the status's name and leaves app analytics off for the run.
class AppAnalyticsInstaller final : public ASOInstaller {
    ENGINE_TYPE(AppAnalyticsInstaller, ASOInstaller)

public:
    // Read by the analytics manager before each app-analytics event.
    static inline bool AnalyticsInitialized = false;

    void Install(IContainer& container) override;
};

}  // namespace game
