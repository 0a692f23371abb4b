#pragma once

#include <cstdint>

#include "engine/core/Event.h"
#include "game/base/Enums.h"
#include "game/meta/CustomItem.h"

namespace game {

// The shop tile of one player skin; a tap on it while unlocked selects that skin.
class CustomPlayerItem : public CustomItem {
    ENGINE_TYPE(CustomPlayerItem, CustomItem)

public:
    Enums::Customization::PlayerType playerType = Enums::Customization::PlayerType::Default;

    // Raised by a tap on the unlocked tile.
    engine::Event<CustomPlayerItem&> OnCustomPlayerItemSelected;

    Enums::Customization::PlayerType PlayerType() const { return playerType; }
    int32_t Id() const { return static_cast<int32_t>(playerType); }

    void OnPointerClick(const engine::PointerEventData& data) override;

    static void DeclareFields(engine::FieldList<CustomPlayerItem>& f);
};

}  // namespace game
