#pragma once

#include <string>

#include "engine/core/Component.h"

namespace game {

// Starts the install-attribution SDK before its first frame, with the Android developer key and this
// object as the receiver of the SDK's callbacks. An empty key in the scene means the key of the SDK
// settings file, so that no key needs to be written into a scene.
class MyAttribution final : public engine::Component {
    ENGINE_TYPE(MyAttribution, engine::Component)

public:
    static void DeclareFields(engine::FieldList<MyAttribution>& f) {
        f("devKey_iOs", &MyAttribution::devKey_iOs)("devKey_Android", &MyAttribution::devKey_Android)(
            "appIdIOs", &MyAttribution::appIdIOs)("isDebug", &MyAttribution::isDebug);
    }

    void Start() override;

    std::string devKey_iOs;
    std::string devKey_Android;
    // Used only on the other mobile platform.
    std::string appIdIOs = "Number Only";
    bool isDebug = false;
};

}  // namespace game
