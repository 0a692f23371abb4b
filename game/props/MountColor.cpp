/*
 * Gives ColorManager::Paint the referenced renderer, a member pointer that selects ObjectMount
 * from ColorSet, and this component as the caller.
 */
#include "game/props/MountColor.h"

#include "engine/core/TypeDefinition.h"
#include "engine/render/MeshRenderer.h"
#include "game/props/ColorManager.h"

namespace game {

ENGINE_DEFINE_TYPE(MountColor)

void MountColor::DeclareFields(engine::FieldList<MountColor>& f) { f("renderer", &MountColor::renderer); }

void MountColor::Start() { ColorManager::Paint(renderer.Get(), &ColorSet::ObjectMount, *this); }

}  // namespace game
