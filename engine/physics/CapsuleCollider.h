#pragma once

#include "engine/physics/Collider.h"

namespace engine {

// A capsule along local axis `direction` (0 = X, 1 = Y, 2 = Z): `height` is its whole length, caps
// included (at least the diameter), `radius` that of its caps.
class CapsuleCollider : public Collider {
    ENGINE_TYPE(CapsuleCollider, Collider)

public:
    CapsuleCollider();
    ~CapsuleCollider() override;

    float Radius() const { return radius; }
    void SetRadius(float r);
    float Height() const { return height; }
    void SetHeight(float h);
    int Direction() const { return direction; }
    void SetDirection(int axis);

    float radius = 0.5f;
    float height = 2.0f;
    int direction = 1;
    static void DeclareFields(FieldList<CapsuleCollider>& f) {
        f("radius", &CapsuleCollider::radius)("height", &CapsuleCollider::height)("direction", &CapsuleCollider::direction);
    }

protected:
    std::unique_ptr<btConvexShape> MakeShape(const glm::vec3& scale) const override;
    float Volume(const glm::vec3& scale) const override;

private:
    // Radius and whole height in world units.
    void Scaled(const glm::vec3& scale, float& r, float& h) const;
};

}  // namespace engine
