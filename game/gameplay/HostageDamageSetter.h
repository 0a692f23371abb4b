#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace game {

class Hostage;

// On a body part of a hostage: a destroyer touching the part loses the hostage, without the failure haptic
// that a hit on the main body plays.
class HostageDamageSetter : public engine::Component {
    ENGINE_TYPE(HostageDamageSetter, engine::Component)

public:
    engine::Ref<Hostage> hostage;

    void OnCollisionEnter(const engine::Collision& collision) override;

    static void DeclareFields(engine::FieldList<HostageDamageSetter>& f);
};

}  // namespace game
