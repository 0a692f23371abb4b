#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace engine {
class MeshRenderer;
}

namespace game {

// Paints an obstacle that does not bounce in the theme's ReboundObject colour, once, when the level copy
// starts.
class NoReboundColor : public engine::Component {
    ENGINE_TYPE(NoReboundColor, engine::Component)

public:
    engine::Ref<engine::MeshRenderer> renderer;

    void Start() override;

    static void DeclareFields(engine::FieldList<NoReboundColor>& f);
};

}  // namespace game
