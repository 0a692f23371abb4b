/*
 * Brings up the social-platform SDK and delivers an event name that was logged too early.
 */
#include "game/ads_analytics/MySocialAnalytics.h"

#include "engine/core/Log.h"
#include "engine/core/TypeDefinition.h"
#include "engine/services/Services.h"

namespace game {

ENGINE_DEFINE_TYPE(MySocialAnalytics)

void MySocialAnalytics::Awake() {
    engine::SocialPlatform& social = engine::Services::Of(world()).GetSocial();
    // An SDK that is already initialised is only activated; InitCallback does not run on that
    // path.
    if (social.IsInitialized()) social.ActivateApp();
    else social.Init(&MySocialAnalytics::InitCallback);
}

// Static, so it needs no living component, and it looks the services up again because they may be
// gone by now.
void MySocialAnalytics::InitCallback() {
    engine::Services* services = engine::Services::Current();
    if (!services) return;
    engine::SocialPlatform& social = services->GetSocial();
    if (!social.IsInitialized()) {
        engine::Log::Warning("MySocialAnalytics: initialising the social platform SDK failed");
        return;
    }
    social.ActivateApp();
    engine::Log::Info("MySocialAnalytics: the social platform SDK is initialised");
    if (!savedMessage.empty()) social.LogAppEvent(savedMessage);
}

void MySocialAnalytics::Log(std::string_view text) {
    engine::Services* services = engine::Services::Current();
    if (services && services->GetSocial().IsInitialized()) services->GetSocial().LogAppEvent(text);
    else savedMessage = text;
}

}  // namespace game
