#pragma once

#include <cstdint>

#include "engine/core/Event.h"
#include "game/base/Enums.h"
#include "game/meta/CustomItem.h"

namespace game {

// The shop tile of one hostage skin; a tap on it while unlocked selects that skin.
class CustomHostageItem : public CustomItem {
    ENGINE_TYPE(CustomHostageItem, CustomItem)

public:
    Enums::Customization::HostageType hostageType = Enums::Customization::HostageType::Default;

    // Raised by a tap on the unlocked tile.
    engine::Event<CustomHostageItem&> OnCustomHostageItemSelected;

    Enums::Customization::HostageType HostageType() const { return hostageType; }
    int32_t Id() const { return static_cast<int32_t>(hostageType); }

    void OnPointerClick(const engine::PointerEventData& data) override;

    static void DeclareFields(engine::FieldList<CustomHostageItem>& f);
};

}  // namespace game
