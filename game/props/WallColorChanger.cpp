/*
 * Finds the MeshRenderer on its own object instead of using a field, then paints it through
 * ColorManager.
 */
#include "game/props/WallColorChanger.h"

#include "engine/core/TypeDefinition.h"
#include "engine/render/MeshRenderer.h"
#include "game/props/ColorManager.h"

namespace game {

ENGINE_DEFINE_TYPE(WallColorChanger)

void WallColorChanger::Start() {
    ColorManager::Paint(GetComponent<engine::MeshRenderer>(), &ColorSet::Wall, *this);
}

}  // namespace game
