/*
 * Registers the skin and object of one look, which Log pairs up when it searches its list.
 */
#include "game/props/LogCustomSetup.h"

#include "engine/core/GameObject.h"
#include "engine/core/TypeDefinition.h"

namespace game {

void LogCustomSetup::DeclareFields(engine::FieldList<LogCustomSetup>& f) {
    f("RopeType", &LogCustomSetup::RopeType)("GraphicObject", &LogCustomSetup::GraphicObject);
}

}  // namespace game
