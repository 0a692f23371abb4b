#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace game {

class HostageManager;

// A trigger volume of a level that marks a safe landing zone. A hostage's main collider (on the hostage
// layer, on the object that carries the Hostage) entering it counts the hostage as saved.
class HostageDetector : public engine::Component {
    ENGINE_TYPE(HostageDetector, engine::Component)

public:
    // Optional in a level template: when unset, the game manager's tally is used (a level cannot name an
    // object of the game scene).
    engine::Ref<HostageManager> hostageManager;

    void OnTriggerEnter(engine::Collider& other) override;

    static void DeclareFields(engine::FieldList<HostageDetector>& f);
};

}  // namespace game
