/*
 * Starts the social SDK, or only activates the app when the SDK is already up; without current
 * services it does nothing.
 */
#include "game/app/SocialSdkInstaller.h"

#include "engine/core/Log.h"
#include "engine/core/TypeDefinition.h"
#include "engine/services/Services.h"

namespace game {

ENGINE_DEFINE_TYPE(SocialSdkInstaller)

void SocialSdkInstaller::Install(IContainer&) {
    engine::Services* services = engine::Services::Current();
    if (!services) return;
    engine::SocialPlatform& social = services->GetSocial();
    if (social.IsInitialized()) {
        social.ActivateApp();
        return;
    }
    // The callback captures nothing and fetches the services again, since they may be gone or
    // replaced by the time it runs. Being called does not prove success, so IsInitialized is
    // tested before activating.
    social.Init([] {
        engine::Services* now = engine::Services::Current();
        if (!now) return;
        engine::SocialPlatform& sdk = now->GetSocial();
        if (sdk.IsInitialized()) {
            sdk.ActivateApp();
            engine::Log::Info("SocialSdkInstaller: the social platform SDK is initialised and the app activated");
        } else {
            engine::Log::Warning("SocialSdkInstaller: the social platform SDK failed to initialise");
        }
    });
}

}  // namespace game
