#pragma once

#include <glm/mat4x4.hpp>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

#include "engine/core/Color.h"
#include "engine/core/Component.h"
#include "engine/render/Ray.h"

namespace engine {

class World;

// The view the scene is drawn from: its object's position, looking along the transform's +z with +y up
// (the frame is left-handed: x right, y up, z away from the viewer; only the projection knows that).
//
// Screen points are pixels with the origin at the bottom left (as Input), in the screen size Input
// reports; their z is the distance in front of the camera along its forward axis, in world units.
//
// The camera draws into `rect` of the screen: x, y, width, height as shares of the screen (the whole
// screen by default). The view keeps its vertical field of view in that part, so a shorter rect shows the
// same scene a little smaller and wider; screen points of this class count from the screen's corner
// whatever the rect, viewport points from the rect's.
class Camera : public Component {
    ENGINE_TYPE(Camera, Component)

public:
    // Vertical field of view in degrees.
    float fieldOfView = 60.0f;
    float nearClipPlane = 0.3f;
    float farClipPlane = 1000.0f;
    // Half the height of the view in world units, when orthographic.
    bool orthographic = false;
    float orthographicSize = 5.0f;
    // Fills the screen before drawing, unless a gradient background covers it.
    Color backgroundColor = Color::FromRgba8(0x303845ffu);
    glm::vec4 rect{0.0f, 0.0f, 1.0f, 1.0f};

    static void DeclareFields(FieldList<Camera>& f);

    // The camera the scene is drawn through: the first one enabled of those active in the world
    // (World::Current() for the overload without a world); nullptr when there is none.
    static Camera* Main();
    static Camera* Main(World& world);

    // The drawn part of the screen in pixels: its corner and its size.
    glm::vec2 PixelOrigin() const;
    glm::vec2 PixelSize() const;
    float Aspect() const;
    glm::mat4 ViewMatrix() const;
    glm::mat4 ProjectionMatrix() const;
    glm::mat4 ProjectionMatrix(float aspect) const;

    glm::vec3 WorldToScreenPoint(const glm::vec3& world) const;
    // The world point that lies at screen.z in front of the camera under the pixel (screen.x, screen.y).
    glm::vec3 ScreenToWorldPoint(const glm::vec3& screen) const;
    // From the camera through the pixel: starts on the near plane, unit direction.
    Ray ScreenPointToRay(const glm::vec2& screen) const;
    // Points in 0..1 across the camera's rect (z as above).
    glm::vec3 WorldToViewportPoint(const glm::vec3& world) const;

    void OnEnable() override;
    void OnDisable() override;
};

}  // namespace engine
