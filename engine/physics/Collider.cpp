/*
 * Connects a collider to the physics scene: enabling registers it, disabling or destroying it
 * removes it, and edits in between only raise dirty flags. The scene is reached through physics_,
 * which is null while unregistered, so the methods that use it test it first.
 */
#include "engine/physics/Collider.h"

#include <BulletCollision/CollisionDispatch/btCollisionObject.h>
#include <BulletCollision/CollisionShapes/btConvexShape.h>

#include "engine/core/TypeDefinition.h"
#include "engine/core/World.h"
#include "engine/physics/BulletConvert.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/SceneSync.h"
#include "engine/physics/Rigidbody.h"

namespace engine {

ENGINE_DEFINE_TYPE(Collider)

Collider::Collider() = default;

Collider::~Collider() {
    if (physics_) physics_->sync_->RemoveCollider(*this);
}

void Collider::SetIsTrigger(bool trigger) {
    isTrigger = trigger;
    // The geometry is unchanged, so the shape itself is not marked dirty.
    if (physics_) physics_->sync_->MarkStructureDirty();
}

void Collider::SetCenter(const glm::vec3& c) {
    center = c;
    MarkShapeDirty();
}

void Collider::MarkShapeDirty() {
    // Set even while unregistered; only the notification needs a scene.
    shapeDirty_ = true;
    if (physics_) physics_->sync_->MarkStructureDirty();
}

Rigidbody* Collider::AttachedRigidbody() const {
    if (!physics_) return nullptr;
    return physics_->sync_->AttachmentOf(*this);
}

Bounds Collider::Bounds() const {
    btTransform pose;
    const btConvexShape* shape = shape_.get();
    std::unique_ptr<btConvexShape> temporary;
    // A simulated body's pose comes from the body, with local_ placing the shape in its frame;
    // otherwise the Transform decides.
    if (physics_ && shape && attached_ && attached_->Simulated()) {
        pose = attached_->CenterOfMassPose(attached_->ObjectPose()) * local_;
    } else {
        const Transform& t = transform();
        pose = bullet::ToBt(t.TransformPoint(center), t.Rotation());
        // The cached shape fits one scale only; on a mismatch, or before one exists, a temporary
        // shape is measured and the cache stays untouched.
        if (!shape || shapeScale_ != t.LossyScale()) {
            temporary = MakeShape(t.LossyScale());
            shape = temporary.get();
        }
    }
    btVector3 lo, hi;
    shape->getAabb(pose, lo, hi);
    return {bullet::ToGlm(lo), bullet::ToGlm(hi)};
}

void Collider::OnEnable() { world().Service<PhysicsWorld>().sync_->AddCollider(*this); }

void Collider::OnDisable() {
    if (physics_) physics_->sync_->RemoveCollider(*this);
}

}  // namespace engine
