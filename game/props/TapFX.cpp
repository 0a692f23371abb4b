/*
 * Turns a press into a world position by casting a ray from the main camera, then instantiates
 * Effect there.
 */
#include "game/props/TapFX.h"

#include <glm/gtc/quaternion.hpp>

#include "engine/core/TypeDefinition.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/RaycastHit.h"
#include "engine/render/Camera.h"

namespace game {

ENGINE_DEFINE_TYPE(TapFX)

void TapFX::DeclareFields(engine::FieldList<TapFX>& f) { f("Effect", &TapFX::Effect); }

void TapFX::OnPointerDown(const engine::PointerEventData&) {
    const engine::GameObject* effect = Effect.Get();
    const engine::Camera* camera = engine::Camera::Main(world());
    if (!effect || !camera) return;
    const engine::Ray ray = camera->ScreenPointToRay(world().Service<engine::Input>().MousePosition());
    engine::RaycastHit hit;
    // The ray has no length limit and tests all layers, so the collider it meets need not belong
    // to the pressed object. An interface element with no collider behind it gives no effect.
    if (!world().Service<engine::PhysicsWorld>().Raycast(ray.origin, ray.direction,
                                                         std::numeric_limits<float>::infinity(),
                                                         engine::LayerMask::All(), &hit)) {
        return;
    }
    // glm takes w first, so this is the identity rotation.
    world().Instantiate(*effect, hit.point, glm::quat(1, 0, 0, 0));
}

}  // namespace game
