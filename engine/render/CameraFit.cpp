/*
 * Works out where a camera has to stand for a rectangle to fit its view and puts it there, on
 * start and again in each late update, with a stored key of the last fit letting unchanged frames
 * return early.
 */
#include "engine/render/CameraFit.h"

#include <algorithm>
#include <cmath>

#include <glm/trigonometric.hpp>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/TypeDefinition.h"
#include "engine/render/Camera.h"

namespace engine {

ENGINE_DEFINE_TYPE(CameraFit)

void CameraFit::DeclareFields(FieldList<CameraFit>& f) { f("area", &CameraFit::area)("depth", &CameraFit::depth); }

float CameraFit::DistanceFor(const glm::vec4& area, float fieldOfViewDegrees, float aspect) {
    const float halfWidth = std::abs(area.z - area.x) * 0.5f;
    const float halfHeight = std::abs(area.w - area.y) * 0.5f;
    const float tanHalf = std::tan(glm::radians(std::clamp(fieldOfViewDegrees, 1.0f, 179.0f)) * 0.5f);
    // Both limits are compared as half heights. A 10 by 10 area at aspect 0.5 needs 5 for its
    // height but 5 / 0.5 = 10 for its width, so at 90 degrees the distance is 10.
    return std::max(halfHeight, halfWidth / std::max(aspect, 1e-3f)) / tanHalf;
}

void CameraFit::Start() {
    if (!GetComponent<Camera>()) Log::Error("CameraFit on \"{}\": the object has no camera", gameObject().Name());
    Fit();
}

void CameraFit::LateUpdate() { Fit(); }

void CameraFit::Fit() {
    Camera* camera = GetComponent<Camera>();
    if (!camera) return;
    const float aspect = camera->Aspect();
    const glm::vec4 key{aspect, camera->fieldOfView, area.z - area.x, area.w - area.y};
    const glm::vec2 centre{(area.x + area.z) * 0.5f, (area.y + area.w) * 0.5f};
    if (hasFit_ && key == fitted_ && centre == fittedCentre_) return;
    hasFit_ = true;
    fitted_ = key;
    fittedCentre_ = centre;
    // At 90 degrees tanHalf is 1, so DistanceFor returns the half height itself.
    if (camera->orthographic) {
        // The size is the view's half height: the same fit without a distance.
        camera->orthographicSize = DistanceFor(area, 90.0f, aspect);
        transform().SetPosition({centre.x, centre.y, transform().Position().z});
        return;
    }
    transform().SetPosition({centre.x, centre.y, depth - DistanceFor(area, camera->fieldOfView, aspect)});
}

}  // namespace engine
