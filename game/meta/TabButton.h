#pragma once

#include <cstdint>

#include "engine/core/Color.h"
#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "engine/ui/PointerHandlers.h"

namespace engine {
class Image;
}

namespace game {

// One tab of the shop window: a tap asks for the page with its Id; its image shows whether it is the
// selected tab.
class TabButton : public engine::Component, public engine::PointerClickHandler {
    ENGINE_TYPE(TabButton, engine::Component)

public:
    // Raised by every tap, with this button.
    engine::Event<TabButton&> OnClick;

    engine::Ref<engine::Image> image;
    engine::Color unselectedColor = engine::Color::White();
    engine::Color selectedColor = engine::Color::White();
    // The Id of the page it opens.
    int32_t Id = 0;

    // The image takes the selected or the unselected colour at once.
    void Select(bool enabled);
    void OnPointerClick(const engine::PointerEventData& data) override;

    static void DeclareFields(engine::FieldList<TabButton>& f);
};

}  // namespace game
