/*
 * Lists the projectile skin's fields by name for the engine's field reader.
 */
#include "game/base/CustomAmmunitionSetup.h"

#include "engine/core/GameObject.h"
#include "engine/core/TypeDefinition.h"

namespace game {

// Each string is the name its field goes by in data, so renaming one here without changing the
// data would leave that member unfilled.
void CustomAmmunitionSetup::DeclareFields(engine::FieldList<CustomAmmunitionSetup>& f) {
    f("AmmunitionType", &CustomAmmunitionSetup::AmmunitionType)("AimAnimName", &CustomAmmunitionSetup::AimAnimName)(
        "ShootAnimName", &CustomAmmunitionSetup::ShootAnimName)("AmmunitionPrefab", &CustomAmmunitionSetup::AmmunitionPrefab)(
        "ShootPos", &CustomAmmunitionSetup::ShootPos)("OtherItems", &CustomAmmunitionSetup::OtherItems);
}

}  // namespace game
