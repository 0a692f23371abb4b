/*
 * Passes a tap on an unlocked projectile tile to the selection listeners, handing over the tile
 * itself; its own state and outline stay unchanged.
 */
#include "game/meta/CustomAmmunitionItem.h"

#include "engine/core/TypeDefinition.h"

namespace game {

ENGINE_DEFINE_TYPE(CustomAmmunitionItem)

void CustomAmmunitionItem::DeclareFields(engine::FieldList<CustomAmmunitionItem>& f) { f("ammunitionType", &CustomAmmunitionItem::ammunitionType); }

void CustomAmmunitionItem::OnPointerClick(const engine::PointerEventData& /*data*/) {
    if (IsUnlocked() && !OnCustomAmmunitionItemSelected.Empty()) OnCustomAmmunitionItemSelected.Invoke(*this);
}

}  // namespace game
