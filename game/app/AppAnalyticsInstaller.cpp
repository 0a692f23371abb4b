/*
 * Runs the app-analytics dependency check and opens the gate for level events when it succeeds.
 */
#include "game/app/AppAnalyticsInstaller.h"

#include "engine/core/Log.h"
#include "engine/core/TypeDefinition.h"
#include "engine/services/Services.h"

namespace game {

ENGINE_DEFINE_TYPE(AppAnalyticsInstaller)

void AppAnalyticsInstaller::Install(IContainer&) {
    // Lowered first, so a repeated install sends no level events until the new check answers.
    AnalyticsInitialized = false;
    engine::Services* services = engine::Services::Current();
    if (!services) return;
    services->GetAppAnalytics().CheckDependencies([](engine::DependencyStatus status) {
        if (status != engine::DependencyStatus::Available) {
            engine::Log::Error("AppAnalyticsInstaller: could not resolve the app analytics SDK's dependencies: {}",
                               engine::DependencyStatusName(status));
            return;
        }
        // Looked up again, as the answer may arrive after the earlier services are gone.
        if (engine::Services* now = engine::Services::Current()) {
            now->GetAppAnalytics().SetAnalyticsCollectionEnabled(true);
            // Raised last, once collection is enabled.
            AnalyticsInitialized = true;
        }
    });
}

}  // namespace game
