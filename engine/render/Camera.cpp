/*
 * Converts points between world, viewport and screen, and builds the matrices for drawing. The way
 * to the screen goes through ViewMatrix and ProjectionMatrix, then the rect's pixels; the way back
 * uses ViewPointAt, which works from the view's size directly instead of inverting a matrix. Both
 * take the rect from PixelOrigin and PixelSize, so they must keep agreeing on it. Enabling and
 * disabling the camera adds it to and removes it from RenderSystem.
 */
#include "engine/render/Camera.h"

#include <algorithm>
#include <cmath>

#include <glm/ext/matrix_clip_space.hpp>
#include <glm/geometric.hpp>
#include <glm/gtc/quaternion.hpp>
#include <glm/trigonometric.hpp>

#include "engine/core/TypeDefinition.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/render/RenderSystem.h"

namespace engine {

ENGINE_DEFINE_TYPE(Camera)

namespace {

// The view-space point (x right, y up, z forward) under a screen point at that depth.
glm::vec3 ViewPointAt(const Camera& camera, glm::vec2 screen, float depth) {
    // Maps the rect to -1..1: in an 800 by 600 rect at the origin, pixel (600, 300) becomes (0.5,
    // 0). At depth 10 and a field of view of 60 degrees the half height is 5.77, so x is 0.5 *
    // 5.77 * 1.333, about 3.85.
    const glm::vec2 ndc = (screen - camera.PixelOrigin()) / camera.PixelSize() * 2.0f - 1.0f;
    const float halfHeight = camera.orthographic ? camera.orthographicSize
                                                 : depth * std::tan(glm::radians(camera.fieldOfView) * 0.5f);
    return {ndc.x * halfHeight * camera.Aspect(), ndc.y * halfHeight, depth};
}

}  // namespace

void Camera::DeclareFields(FieldList<Camera>& f) {
    f("fieldOfView", &Camera::fieldOfView)("nearClipPlane", &Camera::nearClipPlane)(
        "farClipPlane", &Camera::farClipPlane)("orthographic", &Camera::orthographic)(
        "orthographicSize", &Camera::orthographicSize)("backgroundColor", &Camera::backgroundColor)(
        "rect", &Camera::rect);
}

Camera* Camera::Main() {
    World* world = World::Current();
    return world ? Main(*world) : nullptr;
}

Camera* Camera::Main(World& world) {
    auto* system = world.FindService<RenderSystem>();
    return system ? system->MainCamera() : nullptr;
}

glm::vec2 Camera::PixelOrigin() const { return world().Service<Input>().ScreenSize() * glm::vec2(rect.x, rect.y); }

glm::vec2 Camera::PixelSize() const {
    const glm::vec2 size = world().Service<Input>().ScreenSize() * glm::vec2(rect.z, rect.w);
    // At least one pixel each way, so that Aspect and ViewPointAt never divide by zero.
    return {std::max(size.x, 1.0f), std::max(size.y, 1.0f)};
}

float Camera::Aspect() const {
    const glm::vec2 size = PixelSize();
    return size.x / size.y;
}

glm::mat4 Camera::ViewMatrix() const {
    // The conjugate of a unit quaternion is its inverse. The view is built from rotation and
    // position alone, so the object's scale has no effect.
    const glm::mat4 rotation = glm::mat4_cast(glm::conjugate(transform().Rotation()));
    glm::mat4 view = rotation;
    view[3] = rotation * glm::vec4(-transform().Position(), 1.0f);
    return view;
}

glm::mat4 Camera::ProjectionMatrix() const {
    return ProjectionMatrix(Aspect());
}

glm::mat4 Camera::ProjectionMatrix(float aspect) const {
    if (orthographic) {
        const float h = orthographicSize;
        return glm::orthoLH_NO(-h * aspect, h * aspect, -h, h, nearClipPlane, farClipPlane);
    }
    return glm::perspectiveLH_NO(glm::radians(fieldOfView), aspect, nearClipPlane, farClipPlane);
}

glm::vec3 Camera::WorldToViewportPoint(const glm::vec3& world) const {
    const glm::vec4 view = ViewMatrix() * glm::vec4(world, 1.0f);
    const glm::vec4 clip = ProjectionMatrix() * view;
    // In perspective, w is the depth and reaches 0 in the camera's own plane. Points behind keep
    // their negative w and come out mirrored, so callers should check for a negative z.
    const float w = std::abs(clip.w) > 1e-12f ? clip.w : 1e-12f;
    // z is the view depth, not the projected one, which is what ScreenToWorldPoint expects back.
    return {clip.x / w * 0.5f + 0.5f, clip.y / w * 0.5f + 0.5f, view.z};
}

glm::vec3 Camera::WorldToScreenPoint(const glm::vec3& world) const {
    const glm::vec3 viewport = WorldToViewportPoint(world);
    const glm::vec2 screen = PixelOrigin() + glm::vec2(viewport) * PixelSize();
    return {screen.x, screen.y, viewport.z};
}

glm::vec3 Camera::ScreenToWorldPoint(const glm::vec3& screen) const {
    return transform().Position() +
           transform().Rotation() * ViewPointAt(*this, {screen.x, screen.y}, screen.z);
}

Ray Camera::ScreenPointToRay(const glm::vec2& screen) const {
    const glm::quat rotation = transform().Rotation();
    const glm::vec3 nearPoint = ViewPointAt(*this, screen, nearClipPlane);
    // Orthographic rays are all parallel to the forward axis; perspective rays fan out from the
    // camera's position, which requires a near plane other than 0.
    const glm::vec3 direction = orthographic ? glm::vec3(0, 0, 1) : nearPoint / nearClipPlane;
    return {transform().Position() + rotation * nearPoint, glm::normalize(rotation * direction)};
}

void Camera::OnEnable() {
    world().Service<RenderSystem>().Add(*this);
}

void Camera::OnDisable() {
    // FindService can return null, in which case there is nothing to leave.
    if (auto* system = world().FindService<RenderSystem>()) system->Remove(*this);
}

}  // namespace engine
