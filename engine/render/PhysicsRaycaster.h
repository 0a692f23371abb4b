#pragma once

#include "engine/core/Component.h"
#include "engine/core/LayerMask.h"

namespace engine {

class GameObject;

// On a camera: scene objects with colliders take pointer presses (PointerHandlers.h) where no interface
// element catches the pointer, hit by the ray from this camera through the pointer. Triggers are passed
// through, so a landing zone's volume does not hide what stands behind it.
class PhysicsRaycaster final : public Component {
    ENGINE_TYPE(PhysicsRaycaster, Component)

public:
    LayerMask eventMask = LayerMask::All();

    // The collider's object under the screen point, or nullptr.
    GameObject* HitAt(glm::vec2 screenPoint) const;

    void OnEnable() override;
    void OnDisable() override;

    static void DeclareFields(FieldList<PhysicsRaycaster>& f) { f("eventMask", &PhysicsRaycaster::eventMask); }

private:
    int hitTestKey_ = 0;
};

// Registers PhysicsRaycaster for files.
void RegisterRenderPointerTypes();

}  // namespace engine
