/*
 * Turns a radius, a whole height and an axis into a Bullet capsule at a given world scale.
 * MakeShape and Volume both take their dimensions from Scaled, so shape and volume agree on the
 * clamped values. The setters only store a value and mark the shape dirty.
 */
#include "engine/physics/CapsuleCollider.h"

#include <algorithm>
#include <cmath>

#include <BulletCollision/CollisionShapes/btCapsuleShape.h>

#include "engine/core/TypeDefinition.h"

namespace engine {

ENGINE_DEFINE_TYPE(CapsuleCollider)

CapsuleCollider::CapsuleCollider() = default;
CapsuleCollider::~CapsuleCollider() = default;

void CapsuleCollider::SetRadius(float r) {
    radius = r;
    MarkShapeDirty();
}
void CapsuleCollider::SetHeight(float h) {
    height = h;
    MarkShapeDirty();
}
void CapsuleCollider::SetDirection(int axis) {
    direction = std::clamp(axis, 0, 2);
    MarkShapeDirty();
}

void CapsuleCollider::Scaled(const glm::vec3& scale, float& r, float& h) const {
    // The field is public, so it can hold a value that never went through SetDirection.
    const int axis = std::clamp(direction, 0, 2);
    const glm::vec3 s = glm::abs(scale);
    const float along = s[axis];
    // Caps must stay round, so the larger cross scale wins: defaults at scale (2, 3, 1) give r = 1
    // and h = 6.
    const float across = std::max(s[(axis + 1) % 3], s[(axis + 2) % 3]);
    r = std::max(std::abs(radius) * across, 1e-4f);
    h = std::max(std::abs(height) * along, 2.0f * r);
}

std::unique_ptr<btConvexShape> CapsuleCollider::MakeShape(const glm::vec3& scale) const {
    float r = 0, h = 0;
    Scaled(scale, r, h);
    // Bullet wants the length without caps, here 6 - 2 = 4; Scaled keeps it from going negative.
    const float cylinder = h - 2.0f * r;
    switch (std::clamp(direction, 0, 2)) {
        case 0: return std::make_unique<btCapsuleShapeX>(r, cylinder);
        case 2: return std::make_unique<btCapsuleShapeZ>(r, cylinder);
        default: return std::make_unique<btCapsuleShape>(r, cylinder);
    }
}

float CapsuleCollider::Volume(const glm::vec3& scale) const {
    float r = 0, h = 0;
    Scaled(scale, r, h);
    return 3.14159265f * r * r * (h - 2.0f * r) + 4.18879f * r * r * r;
}

}  // namespace engine
