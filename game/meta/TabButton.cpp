/*
 * Paints and reports one tab: Select swaps the image's colour and does nothing when no image is
 * set, while a tap only raises OnClick, leaving the choice of page to the listener.
 */
#include "game/meta/TabButton.h"

#include "engine/core/TypeDefinition.h"
#include "engine/ui/Image.h"

namespace game {

ENGINE_DEFINE_TYPE(TabButton)

void TabButton::DeclareFields(engine::FieldList<TabButton>& f) {
    f("image", &TabButton::image)("unselectedColor", &TabButton::unselectedColor)(
        "selectedColor", &TabButton::selectedColor)("Id", &TabButton::Id);
}

void TabButton::Select(bool enabled) {
    if (engine::Image* face = image.Get()) face->SetColor(enabled ? selectedColor : unselectedColor);
}

void TabButton::OnPointerClick(const engine::PointerEventData& /*data*/) { OnClick.Invoke(*this); }

}  // namespace game
