/*
 * Announces a tapped hostage tile to its selection listeners if CustomItem reports it unlocked;
 * the tap itself changes no tint.
 */
#include "game/meta/CustomHostageItem.h"

#include "engine/core/TypeDefinition.h"

namespace game {

ENGINE_DEFINE_TYPE(CustomHostageItem)

void CustomHostageItem::DeclareFields(engine::FieldList<CustomHostageItem>& f) { f("hostageType", &CustomHostageItem::hostageType); }

void CustomHostageItem::OnPointerClick(const engine::PointerEventData& /*data*/) {
    if (IsUnlocked() && !OnCustomHostageItemSelected.Empty()) OnCustomHostageItemSelected.Invoke(*this);
}

}  // namespace game
