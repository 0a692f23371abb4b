#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace engine {
class MeshRenderer;
}

namespace game {

// The scene's backdrop: a renderer whose material is the vertical gradient with the colour properties
// "_TopColor" and "_BottomColor", repainted from the current colour theme.
class Background : public engine::Component {
    ENGINE_TYPE(Background, engine::Component)

public:
    engine::Ref<engine::MeshRenderer> renderer;

    // Paints the renderer's own material copy from ColorManager's current theme, crossed: "_TopColor"
    // takes BackgroundBottomColor and "_BottomColor" takes BackgroundTopColor.
    void SetColor();

    static void DeclareFields(engine::FieldList<Background>& f);
};

}  // namespace game
