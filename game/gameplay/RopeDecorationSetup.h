#pragma once

#include "engine/core/Ref.h"
#include "engine/core/TypeInfo.h"
#include "game/base/Enums.h"

namespace engine {
class GameObject;
}

namespace game {

// The look one rope skin adds over its links: `decoration` (a template without colliders) hung on every
// `everyLinks`-th link.
struct RopeDecorationSetup {
    static constexpr const char* kTypeName = "RopeDecorationSetup";

    Enums::Customization::RopeType RopeType = Enums::Customization::RopeType::Rope;
    engine::Ref<engine::GameObject> decoration;
    int everyLinks = 3;

    static void DeclareFields(engine::FieldList<RopeDecorationSetup>& f);
};

}  // namespace game
