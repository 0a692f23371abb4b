#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/ui/PointerHandlers.h"

namespace engine {
class GameObject;
}

namespace game {

// A press on its object (an interface element, or a scene object through the camera's PhysicsRaycaster)
// casts a ray from the main camera through the pointer into the physics scene and makes a copy of Effect,
// unrotated, where the ray meets a collider.
class TapFX final : public engine::Component, public engine::PointerDownHandler {
    ENGINE_TYPE(TapFX, engine::Component)

public:
    engine::Ref<engine::GameObject> Effect;

    void OnPointerDown(const engine::PointerEventData& data) override;

    static void DeclareFields(engine::FieldList<TapFX>& f);
};

}  // namespace game
