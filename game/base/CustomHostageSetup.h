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

// How one hostage skin looks in play: the cloth items switched on for it and the body colour.
struct CustomHostageSetup {
    static constexpr const char* kTypeName = "CustomHostageSetup";

    Enums::Customization::HostageType HostageType = Enums::Customization::HostageType::Default;
    std::vector<engine::Ref<engine::GameObject>> ClothItems;
    // Given to the hostage's body material.
    engine::Color DummyColor;

    static void DeclareFields(engine::FieldList<CustomHostageSetup>& f);
};

}  // namespace game
