/*
 * Registers the members of one theme with the engine's field list, each under a string equal to
 * its member name; renaming a member here means deciding whether its string changes too.
 */
#include "game/props/ColorSet.h"

#include "engine/core/TypeDefinition.h"

namespace game {

void ColorSet::DeclareFields(engine::FieldList<ColorSet>& f) {
    f("Name", &ColorSet::Name)("Wall", &ColorSet::Wall)("ObjectMount", &ColorSet::ObjectMount)(
        "ReboundObject", &ColorSet::ReboundObject)("Hostage", &ColorSet::Hostage)(
        "RopeFirstColor", &ColorSet::RopeFirstColor)("RopeSecondColor", &ColorSet::RopeSecondColor)(
        "BackgroundTopColor", &ColorSet::BackgroundTopColor)("BackgroundBottomColor", &ColorSet::BackgroundBottomColor)(
        "TrajectoryColor", &ColorSet::TrajectoryColor);
}

}  // namespace game
