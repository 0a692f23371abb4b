#pragma once

#include "engine/core/Ref.h"
#include "engine/core/TypeInfo.h"
#include "game/base/Enums.h"

namespace engine {
class GameObject;
}

namespace game {

// One look of the log prop: the object, inactive in the scene, that shows it while this rope skin is
// selected.
struct LogCustomSetup {
    static constexpr const char* kTypeName = "LogCustomSetup";

    Enums::Customization::RopeType RopeType = Enums::Customization::RopeType::Rope;
    engine::Ref<engine::GameObject> GraphicObject;

    static void DeclareFields(engine::FieldList<LogCustomSetup>& f);
};

}  // namespace game
