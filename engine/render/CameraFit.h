#pragma once

#include <glm/vec4.hpp>

#include "engine/core/Component.h"

namespace engine {

class Camera;

// Keeps a rectangle of the plane z = `depth` fully in view on every screen shape: the camera on the same
// object is moved along z (its field of view stays) so that the rectangle fills the view's height or its
// width, whichever it reaches first, centred. On a screen taller than the rectangle there is more above and
// below it, on a wider one more at its sides. It assumes the camera looks along +z, unturned.
//
// The camera is placed only when the fit changes (screen shape, rect, field of view, area), so a tween that
// shakes it in between is left alone. An orthographic camera keeps its z and takes the size instead.
class CameraFit : public Component {
    ENGINE_TYPE(CameraFit, Component)

public:
    // xMin, yMin, xMax, yMax in world units.
    glm::vec4 area{-5.0f, -5.0f, 5.0f, 5.0f};
    float depth = 0.0f;

    static void DeclareFields(FieldList<CameraFit>& f);

    // The distance from the plane at which a camera of this vertical field of view (degrees) and aspect
    // (width / height) shows all of `area`.
    static float DistanceFor(const glm::vec4& area, float fieldOfViewDegrees, float aspect);

    // Places the camera now.
    void Fit();

    void Start() override;
    void LateUpdate() override;

private:
    glm::vec4 fitted_{0.0f};  // aspect, field of view, area width, area height of the last fit
    glm::vec2 fittedCentre_{0.0f};
    bool hasFit_ = false;
};

}  // namespace engine
