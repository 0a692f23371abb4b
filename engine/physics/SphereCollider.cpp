/*
 * Supplies a sphere's collision shape and volume from one shared scaled radius, so the mass split
 * between colliders matches the size Bullet simulates.
 */
#include "engine/physics/SphereCollider.h"

#include <algorithm>
#include <cmath>

#include <BulletCollision/CollisionShapes/btSphereShape.h>

#include "engine/core/TypeDefinition.h"

namespace engine {

ENGINE_DEFINE_TYPE(SphereCollider)

namespace {
float ScaledRadius(float radius, const glm::vec3& scale) {
    // Signs are ignored, so mirrored objects work: radius 0.5 at scale (1, -3, 2) gives 1.5. The
    // lower bound keeps the sphere from vanishing.
    const float s = std::max(std::abs(scale.x), std::max(std::abs(scale.y), std::abs(scale.z)));
    return std::max(std::abs(radius) * s, 1e-4f);
}
}  // namespace

SphereCollider::SphereCollider() = default;
SphereCollider::~SphereCollider() = default;

void SphereCollider::SetRadius(float r) {
    radius = r;
    MarkShapeDirty();
}

std::unique_ptr<btConvexShape> SphereCollider::MakeShape(const glm::vec3& scale) const {
    return std::make_unique<btSphereShape>(ScaledRadius(radius, scale));
}

float SphereCollider::Volume(const glm::vec3& scale) const {
    const float r = ScaledRadius(radius, scale);
    return 4.18879f * r * r * r;
}

}  // namespace engine
