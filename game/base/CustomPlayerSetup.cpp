/*
 * Lists the player skin's fields under the names used in data; a string and the data that uses it
 * must change together.
 */
#include "game/base/CustomPlayerSetup.h"

#include "engine/core/GameObject.h"
#include "engine/core/TypeDefinition.h"

namespace game {

void CustomPlayerSetup::DeclareFields(engine::FieldList<CustomPlayerSetup>& f) {
    f("PlayerType", &CustomPlayerSetup::PlayerType)("DummyColor", &CustomPlayerSetup::DummyColor)(
        "ClothItems", &CustomPlayerSetup::ClothItems);
}

}  // namespace game
