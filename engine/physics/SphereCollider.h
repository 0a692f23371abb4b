#pragma once

#include "engine/physics/Collider.h"

namespace engine {

// A sphere of `radius` centred at `center`; the radius scales with the largest axis of the world scale.
class SphereCollider : public Collider {
    ENGINE_TYPE(SphereCollider, Collider)

public:
    SphereCollider();
    ~SphereCollider() override;

    float Radius() const { return radius; }
    void SetRadius(float r);

    float radius = 0.5f;
    static void DeclareFields(FieldList<SphereCollider>& f) { f("radius", &SphereCollider::radius); }

protected:
    std::unique_ptr<btConvexShape> MakeShape(const glm::vec3& scale) const override;
    float Volume(const glm::vec3& scale) const override;
};

}  // namespace engine
