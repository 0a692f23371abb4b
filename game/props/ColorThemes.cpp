/*
 * Registers the asset's single field, the theme list that ColorManager appends.
 */
#include "game/props/ColorThemes.h"

#include "engine/core/TypeDefinition.h"

namespace game {

ENGINE_DEFINE_TYPE(ColorThemes)

void ColorThemes::DeclareFields(engine::FieldList<ColorThemes>& f) { f("colorSet", &ColorThemes::colorSet); }

}  // namespace game
