/*
 * Gives ColorManager::Paint the referenced renderer and a member pointer that selects
 * ReboundObject from ColorSet, so the colour comes from the theme.
 */
#include "game/props/NoReboundColor.h"

#include "engine/core/TypeDefinition.h"
#include "engine/render/MeshRenderer.h"
#include "game/props/ColorManager.h"

namespace game {

ENGINE_DEFINE_TYPE(NoReboundColor)

void NoReboundColor::DeclareFields(engine::FieldList<NoReboundColor>& f) { f("renderer", &NoReboundColor::renderer); }

void NoReboundColor::Start() { ColorManager::Paint(renderer.Get(), &ColorSet::ReboundObject, *this); }

}  // namespace game
