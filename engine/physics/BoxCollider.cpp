#include "engine/physics/BoxCollider.h"

#include <cmath>

#include <BulletCollision/CollisionShapes/btBoxShape.h>

#include "engine/core/TypeDefinition.h"
#include "engine/physics/BulletConvert.h"

namespace engine {

ENGINE_DEFINE_TYPE(BoxCollider)

namespace {
// Bullet keeps its collision margin inside the box; a box thinner than two margins would grow.
constexpr float kMinimumExtent = 1e-4f;

glm::vec3 HalfExtents(const glm::vec3& size, const glm::vec3& scale) {
    return glm::max(glm::abs(size * scale) * 0.5f, glm::vec3(kMinimumExtent));
}
}  // namespace

BoxCollider::BoxCollider() = default;
BoxCollider::~BoxCollider() = default;

void BoxCollider::SetSize(const glm::vec3& s) {
    size = s;
    MarkShapeDirty();
}

std::unique_ptr<btConvexShape> BoxCollider::MakeShape(const glm::vec3& scale) const {
    const glm::vec3 half = HalfExtents(size, scale);
    auto shape = std::make_unique<btBoxShape>(bullet::ToBt(half));
    // The default margin (0.04) would round off a link-sized box; keep it a fifth of the smallest half-size.
    shape->setMargin(std::min(0.04f, 0.2f * std::min(half.x, std::min(half.y, half.z))));
    return shape;
}

float BoxCollider::Volume(const glm::vec3& scale) const {
    const glm::vec3 half = HalfExtents(size, scale);
    return 8.0f * half.x * half.y * half.z;
}

}  // namespace engine
