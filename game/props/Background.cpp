/*
 * Pulls the current theme from ColorManager each time SetColor is called and keeps no colours
 * itself, so a later theme shows only after another call. Without a renderer or a manager the
 * material stays untouched.
 */
#include "game/props/Background.h"

#include "engine/core/Log.h"
#include "engine/core/TypeDefinition.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "game/props/ColorManager.h"

namespace game {

ENGINE_DEFINE_TYPE(Background)

void Background::DeclareFields(engine::FieldList<Background>& f) { f("renderer", &Background::renderer); }

void Background::SetColor() {
    const ColorManager* manager = ColorManager::Instance();
    if (!renderer || !manager) {
        engine::Log::Error("Background \"{}\": {} is missing", gameObject().Name(),
                           renderer ? "the ColorManager" : "the renderer");
        return;
    }
    const game::ColorSet& theme = manager->ColorSet();
    engine::Material& material = renderer->GetMaterial();
    // With the fallback theme, the top becomes 0xDADDE3 and the bottom 0xF2F3F5.
    material.SetColor(engine::Material::kTopColor, theme.BackgroundBottomColor);
    material.SetColor(engine::Material::kBottomColor, theme.BackgroundTopColor);
}

}  // namespace game
