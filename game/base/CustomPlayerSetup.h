#pragma once

#include <vector>

#include "engine/core/Color.h"
#include "engine/core/Ref.h"
#include "engine/core/TypeInfo.h"
#include "game/base/Enums.h"

namespace engine {
class GameObject;
}

namespace game {

// How one player skin looks in play: the body colour and the cloth items switched on for it.
struct CustomPlayerSetup {
    static constexpr const char* kTypeName = "CustomPlayerSetup";

    Enums::Customization::PlayerType PlayerType = Enums::Customization::PlayerType::Default;
    // Given to the character's body material.
    engine::Color DummyColor;
    std::vector<engine::Ref<engine::GameObject>> ClothItems;

    static void DeclareFields(engine::FieldList<CustomPlayerSetup>& f);
};

}  // namespace game
