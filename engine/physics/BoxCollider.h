#pragma once

#include "engine/physics/Collider.h"

namespace engine {

// A box of `size` (local units, scaled by the object's world scale) centred at `center`.
class BoxCollider : public Collider {
    ENGINE_TYPE(BoxCollider, Collider)

public:
    BoxCollider();
    ~BoxCollider() override;

    const glm::vec3& Size() const { return size; }
    void SetSize(const glm::vec3& s);

    glm::vec3 size{1.0f};
    static void DeclareFields(FieldList<BoxCollider>& f) { f("size", &BoxCollider::size); }

protected:
    std::unique_ptr<btConvexShape> MakeShape(const glm::vec3& scale) const override;
    float Volume(const glm::vec3& scale) const override;
};

}  // namespace engine
