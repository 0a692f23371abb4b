/*
 * Registers a rope look's skin, template and link spacing by name, so the engine's field list can
 * reach them.
 */
#include "game/gameplay/RopeDecorationSetup.h"

#include "engine/core/GameObject.h"
#include "engine/core/TypeDefinition.h"

namespace game {

void RopeDecorationSetup::DeclareFields(engine::FieldList<RopeDecorationSetup>& f) {
    f("RopeType", &RopeDecorationSetup::RopeType)("decoration", &RopeDecorationSetup::decoration)(
        "everyLinks", &RopeDecorationSetup::everyLinks);
}

}  // namespace game
