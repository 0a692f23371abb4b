#pragma once

#include <cstdint>
#include <memory>

#include <LinearMath/btTransform.h>
#include <glm/vec3.hpp>

#include "engine/core/Component.h"
#include "engine/physics/Bounds.h"

class btCollisionObject;
class btConvexShape;

namespace engine {

class PhysicsWorld;
class Rigidbody;

// The base of BoxCollider, SphereCollider and CapsuleCollider. A collider belongs to the nearest enabled
// Rigidbody on its object or an ancestor (its attached body; colliders on child objects of a body form one
// compound body); without one it is static. A solid collider pushes and is pushed; a trigger never does and
// only reports overlaps (OnTriggerEnter). Colliders join the simulation in OnEnable and leave it in
// OnDisable; size, trigger flag, layer, scale and parenting changes take effect at the next fixed step.
class Collider : public Component {
    ENGINE_TYPE(Collider, Component)

public:
    Collider();
    ~Collider() override;

    bool IsTrigger() const { return isTrigger; }
    void SetIsTrigger(bool trigger);
    // Offset of the shape's centre from the object's origin, in the object's local space.
    const glm::vec3& Center() const { return center; }
    void SetCenter(const glm::vec3& c);

    // The body this collider moves with, or nullptr for a static collider.
    Rigidbody* AttachedRigidbody() const;
    // World-space box around the shape as it is now.
    engine::Bounds Bounds() const;

    void OnEnable() override;
    void OnDisable() override;

    // Declared fields (files and copies).
    bool isTrigger = false;
    glm::vec3 center{0.0f};
    static void DeclareFields(FieldList<Collider>& f) { f("isTrigger", &Collider::isTrigger)("center", &Collider::center); }

protected:
    // The shape in the object's local axes, sized by the object's world scale, centred at the origin.
    virtual std::unique_ptr<btConvexShape> MakeShape(const glm::vec3& scale) const = 0;
    virtual float Volume(const glm::vec3& scale) const = 0;
    // A declared size changed: rebuild at the next step.
    void MarkShapeDirty();

private:
    friend class PhysicsWorld;
    friend class Rigidbody;
    friend class TriggerTracker;

    PhysicsWorld* physics_ = nullptr;  // set while registered
    uint64_t serial_ = 0;              // registration order; orders pairs and events deterministically
    Rigidbody* attached_ = nullptr;
    int layer_ = 0;
    bool registeredTrigger_ = false;
    bool shapeDirty_ = true;
    glm::vec3 shapeScale_{0.0f};
    uint64_t seenVersion_ = 0;
    uint64_t attachmentFound_ = 0;  // the scene's body changes when attached_ was last found
    std::unique_ptr<btConvexShape> shape_;
    std::unique_ptr<btCollisionObject> static_;  // a static solid collider's own Bullet object
    int childIndex_ = -1;                        // position in the attached body's compound
    btTransform local_ = btTransform::getIdentity();  // shape pose in the attached body's frame
    btTransform start_ = btTransform::getIdentity();  // world pose at the start and end of the last step
    btTransform end_ = btTransform::getIdentity();
    int triggerSlot_ = -1;
};

}  // namespace engine
