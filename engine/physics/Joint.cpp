/*
 * Keeps a joint's settings in step with its Bullet constraint, working through the physics world's
 * scene sync. Enabling the component registers it there, and disabling or destroying it takes it
 * out. Changes to the connected body, anchors or collision flag drop the constraint so that it is
 * rebuilt, while the iteration count is written straight into a live one. A null `physics_` means
 * there is no sync to tell, so setters then only store their values.
 */
#include "engine/physics/Joint.h"

#include <BulletDynamics/ConstraintSolver/btGeneric6DofSpring2Constraint.h>
#include <BulletDynamics/Dynamics/btRigidBody.h>

#include "engine/core/TypeDefinition.h"
#include "engine/core/World.h"
#include "engine/physics/BulletConvert.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/SceneSync.h"
#include "engine/physics/Rigidbody.h"

namespace engine {

ENGINE_DEFINE_TYPE(Joint)

void Joint::DeclareFields(FieldList<Joint>& f) {
    f("connectedBody", &Joint::connectedBody)("anchor", &Joint::anchor)("connectedAnchor", &Joint::connectedAnchor)(
        "autoConfigureConnectedAnchor", &Joint::autoConfigureConnectedAnchor)("breakForce", &Joint::breakForce)(
        "breakTorque", &Joint::breakTorque)("enableCollision", &Joint::enableCollision)(
        "solverIterations", &Joint::solverIterations);
}

Joint::Joint() = default;

Joint::~Joint() {
    if (physics_) physics_->sync_->RemoveJoint(*this);
}

void Joint::SetConnectedBody(Rigidbody* body) {
    connectedBody.Reset(body);
    MarkFramesDirty();
}

void Joint::SetAnchor(const glm::vec3& a) {
    anchor = a;
    MarkFramesDirty();
}

void Joint::SetConnectedAnchor(const glm::vec3& a) {
    connectedAnchor = a;
    // Left on, automatic placement would replace the given point when the frames are next worked
    // out.
    autoConfigureConnectedAnchor = false;
    MarkFramesDirty();
}

void Joint::SetAutoConfigureConnectedAnchor(bool value) {
    autoConfigureConnectedAnchor = value;
    MarkFramesDirty();
}

void Joint::SetEnableCollision(bool value) {
    enableCollision = value;
    // Bullet takes this flag when a constraint is added to its world, so a live joint must be made
    // again, which also renews its rest pose.
    MarkFramesDirty();
}

void Joint::SetSolverIterations(int iterations) {
    solverIterations = std::max(iterations, 0);
    // Bullet reads -1 as "use the world's count"; an input of -3 is stored as 0 and passed on as
    // -1.
    if (constraint_) constraint_->setOverrideNumSolverIterations(solverIterations > 0 ? solverIterations : -1);
}

void Joint::MarkSettingsDirty() {
    settingsDirty_ = true;
    if (physics_) physics_->sync_->MarkStructureDirty();
}

void Joint::MarkFramesDirty() {
    framesKnown_ = false;
    if (physics_) {
        physics_->sync_->DropConstraint(*this);
        physics_->sync_->MarkStructureDirty();
    }
}

Rigidbody* Joint::OwnBody() const { return GetComponent<Rigidbody>(); }

glm::vec3 Joint::WorldAnchor() const {
    // Bullet's frame offsets are relative to the centre of mass, not the object's origin, so they
    // go through the body's centre of mass transform.
    if (constraint_) {
        return bullet::ToGlm(constraint_->getRigidBodyA().getCenterOfMassTransform() *
                             constraint_->getFrameOffsetA().getOrigin());
    }
    return transform().TransformPoint(anchor);
}

glm::vec3 Joint::WorldConnectedAnchor() const {
    if (constraint_) {
        return bullet::ToGlm(constraint_->getRigidBodyB().getCenterOfMassTransform() *
                             constraint_->getFrameOffsetB().getOrigin());
    }
    if (Rigidbody* other = connectedBody.Get()) return other->transform().TransformPoint(connectedAnchor);
    // With no connected body the anchor is already a world point.
    return connectedAnchor;
}

void Joint::OnEnable() { world().Service<PhysicsWorld>().sync_->AddJoint(*this); }

void Joint::OnDisable() {
    if (physics_) physics_->sync_->RemoveJoint(*this);
}

}  // namespace engine
