/*
 * Passes a tap on an unlocked player tile to the listeners of its selection event, handing them
 * the tile; a locked tile ignores the tap.
 */
#include "game/meta/CustomPlayerItem.h"

#include "engine/core/TypeDefinition.h"

namespace game {

ENGINE_DEFINE_TYPE(CustomPlayerItem)

void CustomPlayerItem::DeclareFields(engine::FieldList<CustomPlayerItem>& f) { f("playerType", &CustomPlayerItem::playerType); }

void CustomPlayerItem::OnPointerClick(const engine::PointerEventData& /*data*/) {
    if (IsUnlocked() && !OnCustomPlayerItemSelected.Empty()) OnCustomPlayerItemSelected.Invoke(*this);
}

}  // namespace game
