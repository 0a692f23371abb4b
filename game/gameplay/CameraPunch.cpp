/*
 * Finds the jolt component on the main camera and plays its position tween.
 */
#include "game/gameplay/CameraPunch.h"

#include "engine/core/GameObject.h"
#include "engine/core/TypeDefinition.h"
#include "engine/render/Camera.h"
#include "engine/tween/Tweens.h"

namespace game {

ENGINE_DEFINE_TYPE(CameraPunch)

void CameraPunch::DeclareFields(engine::FieldList<CameraPunch>& f) {
    f("punch", &CameraPunch::punch)("duration", &CameraPunch::duration)("vibrato", &CameraPunch::vibrato);
}

void CameraPunch::Punch() {
    engine::Transform& camera = transform();
    // Passing true completes a running jolt, so the new one starts from the rest position and not
    // from a displaced one.
    engine::Tweens::Kill(camera, true);
    engine::Tweens::PunchPosition(camera, punch, duration, vibrato).SetLink(gameObject());
}

CameraPunch* CameraPunch::OfMainCamera(engine::World& world) {
    engine::Camera* camera = engine::Camera::Main(world);
    // Null means no main camera or none with this component, so callers must check.
    return camera ? camera->GetComponent<CameraPunch>() : nullptr;
}

}  // namespace game
