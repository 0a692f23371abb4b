#pragma once

#include <cstdint>

#include "engine/core/Event.h"
#include "game/base/Enums.h"
#include "game/meta/CustomItem.h"

namespace game {

// The shop tile of one projectile skin; a tap on it while unlocked selects that skin.
class CustomAmmunitionItem : public CustomItem {
    ENGINE_TYPE(CustomAmmunitionItem, CustomItem)

public:
    Enums::Customization::AmmunitionType ammunitionType = Enums::Customization::AmmunitionType::Arrow;

    // Raised by a tap on the unlocked tile.
    engine::Event<CustomAmmunitionItem&> OnCustomAmmunitionItemSelected;

    Enums::Customization::AmmunitionType AmmunitionType() const { return ammunitionType; }
    int32_t Id() const { return static_cast<int32_t>(ammunitionType); }

    void OnPointerClick(const engine::PointerEventData& data) override;

    static void DeclareFields(engine::FieldList<CustomAmmunitionItem>& f);
};

}  // namespace game
