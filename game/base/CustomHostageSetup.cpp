/*
 * Lists the hostage skin's fields under the names used in data; a string and the data that uses it
 * must change together.
 */
#include "game/base/CustomHostageSetup.h"

#include "engine/core/GameObject.h"
#include "engine/core/TypeDefinition.h"

namespace game {

void CustomHostageSetup::DeclareFields(engine::FieldList<CustomHostageSetup>& f) {
    f("HostageType", &CustomHostageSetup::HostageType)("ClothItems", &CustomHostageSetup::ClothItems)(
        "DummyColor", &CustomHostageSetup::DummyColor);
}

}  // namespace game
