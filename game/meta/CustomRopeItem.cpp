/*
 * Hands the rope tile to the listeners of its selection event when it is tapped, provided the tile
 * is already unlocked.
 */
#include "game/meta/CustomRopeItem.h"

#include "engine/core/TypeDefinition.h"

namespace game {

ENGINE_DEFINE_TYPE(CustomRopeItem)

void CustomRopeItem::DeclareFields(engine::FieldList<CustomRopeItem>& f) { f("ropeType", &CustomRopeItem::ropeType); }

void CustomRopeItem::OnPointerClick(const engine::PointerEventData& /*data*/) {
    if (IsUnlocked() && !OnCustomRopeItemSelected.Empty()) OnCustomRopeItemSelected.Invoke(*this);
}

}  // namespace game
