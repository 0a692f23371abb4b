/*
 * Lends the event system a hit test while the component is enabled, casting a physics ray from the
 * camera on the same object and returning the object whose collider it meets.
 */
#include "engine/render/PhysicsRaycaster.h"

#include "engine/core/GameObject.h"
#include "engine/core/TypeDefinition.h"
#include "engine/core/World.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/RaycastHit.h"
#include "engine/render/Camera.h"
#include "engine/ui/EventSystem.h"

namespace engine {

ENGINE_DEFINE_TYPE(PhysicsRaycaster)

void RegisterRenderPointerTypes() { TypeRegistry::Register<PhysicsRaycaster>(); }

GameObject* PhysicsRaycaster::HitAt(glm::vec2 screenPoint) const {
    const Camera* camera = GetComponent<Camera>();
    if (!camera || !camera->IsActiveAndEnabled()) return nullptr;
    const Ray ray = camera->ScreenPointToRay(screenPoint);
    RaycastHit hit;
    // farClipPlane caps the ray's length, and eventMask decides which layers it can meet.
    if (!world().Service<PhysicsWorld>().Raycast(ray.origin, ray.direction, camera->farClipPlane, eventMask, &hit,
                                                  QueryTriggerInteraction::Ignore)) {
        return nullptr;
    }
    return hit.collider ? &hit.collider->gameObject() : nullptr;
}

void PhysicsRaycaster::OnEnable() {
    // The callback captures this, so OnDisable has to take it back by its key; left in place, it
    // would call into a component that is gone.
    hitTestKey_ = world().Service<EventSystem>().AddSceneHitTest([this](glm::vec2 at) { return HitAt(at); });
}

void PhysicsRaycaster::OnDisable() {
    world().Service<EventSystem>().RemoveSceneHitTest(hitTestKey_);
    hitTestKey_ = 0;
}

}  // namespace engine
