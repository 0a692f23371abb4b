/*
 * Lists the rope skin's fields under the names used in data. The header only forward-declares
 * GameObject and Material, so their full definitions are included here.
 */
#include "game/base/CustomRopeSetup.h"

#include "engine/core/GameObject.h"
#include "engine/core/TypeDefinition.h"
#include "engine/render/Material.h"

namespace game {

void CustomRopeSetup::DeclareFields(engine::FieldList<CustomRopeSetup>& f) {
    f("RopeType", &CustomRopeSetup::RopeType)("Material", &CustomRopeSetup::Material)(
        "segmentObject", &CustomRopeSetup::segmentObject)("BreakEffectPrefab", &CustomRopeSetup::BreakEffectPrefab);
}

}  // namespace game
