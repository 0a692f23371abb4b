/*
 * Passes a limb's contact with a destroyer on to the hostage the limb belongs to, flash first and
 * loss second. Contacts with other layers, or with no hostage set, are ignored.
 */
#include "game/gameplay/HostageDamageSetter.h"

#include "engine/core/TypeDefinition.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Collision.h"
#include "game/base/Constants.h"
#include "game/gameplay/Hostage.h"

namespace game {

ENGINE_DEFINE_TYPE(HostageDamageSetter)

void HostageDamageSetter::DeclareFields(engine::FieldList<HostageDamageSetter>& f) {
    f("hostage", &HostageDamageSetter::hostage);
}

void HostageDamageSetter::OnCollisionEnter(const engine::Collision& collision) {
    if (!collision.collider || collision.collider->gameObject().Layer() != Constants::GameConst::LAYER_DESTROYER_ID) return;
    if (Hostage* target = hostage.Get()) {
        target->ShowWhatHit(collision.collider->gameObject());
        // Calling SetDamage rather than Lose also leaves Damaged() false.
        target->SetDamage();
    }
}

}  // namespace game
