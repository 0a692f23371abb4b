#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace engine {
class MeshRenderer;
}

namespace game {

// Paints a mount that ropes hang from in the theme's ObjectMount colour, once, when the level copy starts.
class MountColor : public engine::Component {
    ENGINE_TYPE(MountColor, engine::Component)

public:
    engine::Ref<engine::MeshRenderer> renderer;

    void Start() override;

    static void DeclareFields(engine::FieldList<MountColor>& f);
};

}  // namespace game
