#pragma once

#include <cstdint>

#include "engine/core/Event.h"
#include "game/base/Enums.h"
#include "game/meta/CustomItem.h"

namespace game {

// The shop tile of one rope skin; a tap on it while unlocked selects that skin.
class CustomRopeItem : public CustomItem {
    ENGINE_TYPE(CustomRopeItem, CustomItem)

public:
    Enums::Customization::RopeType ropeType = Enums::Customization::RopeType::Rope;

    // Raised by a tap on the unlocked tile.
    engine::Event<CustomRopeItem&> OnCustomRopeItemSelected;

    Enums::Customization::RopeType RopeType() const { return ropeType; }
    int32_t Id() const { return static_cast<int32_t>(ropeType); }

    void OnPointerClick(const engine::PointerEventData& data) override;

    static void DeclareFields(engine::FieldList<CustomRopeItem>& f);
};

}  // namespace game
