/*
 * Passes the developer key, the object's name and the debug flag to the attribution SDK, in that
 * order.
 */
#include "game/ads_analytics/MyAttribution.h"

#include "engine/core/GameObject.h"
#include "engine/core/TypeDefinition.h"
#include "engine/services/Services.h"

namespace game {

ENGINE_DEFINE_TYPE(MyAttribution)

void MyAttribution::Start() {
    engine::Services& services = engine::Services::Of(world());
    // A key set on the component wins over the settings file; devKey_iOs and appIdIOs are not
    // read.
    const std::string& devKey = devKey_Android.empty() ? services.Settings().attribution.devKey : devKey_Android;
    engine::Attribution& attribution = services.GetAttribution();
    attribution.SetDeveloperKey(devKey);
    attribution.Init(devKey, gameObject().Name());
    attribution.SetDebug(isDebug);
}

}  // namespace game
