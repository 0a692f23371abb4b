#pragma once

#include "engine/core/Ref.h"
#include "engine/core/TypeInfo.h"
#include "game/base/Enums.h"

namespace engine {
class GameObject;
class Material;
}  // namespace engine

namespace game {

// How one rope skin looks in play: the material of the rope and of its cut sections, the template of one
// link and the effect spawned where the rope breaks.
struct CustomRopeSetup {
    static constexpr const char* kTypeName = "CustomRopeSetup";

    Enums::Customization::RopeType RopeType = Enums::Customization::RopeType::Rope;
    engine::Ref<engine::Material> Material;
    engine::Ref<engine::GameObject> segmentObject;
    engine::Ref<engine::GameObject> BreakEffectPrefab;

    static void DeclareFields(engine::FieldList<CustomRopeSetup>& f);
};

}  // namespace game
