/*
 * Runs the substeps of one fixed step and then copies the resulting poses to the scene.
 * RunSubsteps prepares each substep with BeginSubstep and lets Bullet advance once; AfterSolve and
 * AfterSubstep are the hooks through which chains, sweep, break checks and contact collection join
 * in. A joint that breaks on the way is only disabled and flagged, and leaves Bullet when the loop
 * has ended. WriteBack belongs after the substeps, since it reads their final body poses.
 */
#include "engine/physics/StepRunner.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>

#include <LinearMath/btTransformUtil.h>

#include "engine/core/World.h"
#include "engine/physics/BulletConvert.h"
#include "engine/physics/Collider.h"
#include "engine/physics/CompoundSweep.h"
#include "engine/physics/Joint.h"
#include "engine/physics/JointChain.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SceneSync.h"
#include "engine/physics/StepEvents.h"

namespace engine {

namespace {
int DepthOf(const Transform& t) {
    int depth = 0;
    for (const Transform* p = t.Parent(); p; p = p->Parent()) ++depth;
    return depth;
}
}  // namespace

// The exact comparison makes a repeated call with the same length free; otherwise the materials of
// the bodies in Bullet are applied again.
void PhysicsWorld::StepRunner::SetSubstepTime(float h) {
    if (h == substepTime_) return;
    substepTime_ = h;
    for (Rigidbody* b : physics_.bodies_) {
        if (b->inBullet_) b->ApplyMaterial();
    }
}

void PhysicsWorld::StepRunner::RunSubsteps(int count) {
    // Forces stay in force_ and torque_ for the whole loop because Bullet clears its own after
    // each stepSimulation, so a force of 10 over 4 substeps of 0.005 gives an impulse of 0.2.
    const float h = substepTime_;
    stepping_ = true;
    for (int i = 0; i < count; ++i) {
        BeginSubstep(i, count, h);
        // With zero as the maximum of substeps, Bullet advances exactly once by h and keeps no
        // leftover time.
        physics_.bullet_->world.stepSimulation(h, 0, h);
    }
    stepping_ = false;
    for (Joint* j : physics_.joints_) {
        if (j->broken_ && j->constraint_) physics_.sync_->DropConstraint(*j);
    }
    for (Rigidbody* b : physics_.bodies_) b->force_ = b->torque_ = glm::vec3(0.0f);
}

void PhysicsWorld::StepRunner::BeginSubstep(int index, int count, float h) {
    // The share of the step reached at the end of this substep: with count 4 it is 0.25, 0.5, 0.75
    // and 1, so the last substep lands on target_.
    const btScalar f = static_cast<btScalar>(index + 1) / static_cast<btScalar>(count);
    for (Rigidbody* body : physics_.bodies_) {
        if (!body->inBullet_) continue;
        // Poses set by code reach Bullet here, in the pass that loads the body anyway.
        if (index == 0) physics_.sync_->SyncTransform(*body);
        btRigidBody& b = *body->body_;
        if (body->isKinematic) {
            const btTransform previous = b.getWorldTransform();
            btTransform pose;
            pose.setOrigin(body->start_.getOrigin().lerp(body->target_.getOrigin(), f));
            pose.setRotation(body->start_.getRotation().slerp(body->target_.getRotation(), f));
            btVector3 linear, angular;
            // The velocity follows from the distance covered in this substep: 0.1 units in 0.005 s
            // is 20 units per second, which is what contacts then feel.
            btTransformUtil::calculateVelocity(previous, pose, h, linear, angular);
            // Bullet works out a kinematic body's velocity from its interpolation transform to its
            // world transform, so the old pose must be stored there for it to reach the same
            // result.
            b.setInterpolationWorldTransform(previous);
            b.setWorldTransform(pose);
            b.setLinearVelocity(linear);
            b.setAngularVelocity(angular);
            body->preVelocity_ = linear;
        } else {
            if (body->force_ != glm::vec3(0.0f)) b.applyCentralForce(bullet::ToBt(body->force_));
            if (body->torque_ != glm::vec3(0.0f)) b.applyTorque(bullet::ToBt(body->torque_));
            // Velocity and pose are recorded before Bullet steps, as the body holds only the
            // results afterwards.
            body->preVelocity_ = b.getLinearVelocity();
            body->substepStart_ = b.getWorldTransform();
        }
    }
    for (Joint* j : physics_.joints_) {
        if (!j->constraint_) continue;
        // Bullet zeroes the feedback only of the constraints it solves (not of a sleeping island's), and
        // btJointFeedback{} leaves its vectors uninitialised: the break check read stack garbage there.
        j->feedback_.m_appliedForceBodyA.setZero();
        j->feedback_.m_appliedTorqueBodyA.setZero();
        j->feedback_.m_appliedForceBodyB.setZero();
        j->feedback_.m_appliedTorqueBodyB.setZero();
        j->chainLinear_.setZero();
        j->chainAngular_.setZero();
        j->BeforeSubstep(*j->constraint_, h);
    }
}

void PhysicsWorld::StepRunner::AfterSolve() {
    for (JointChain* chain : physics_.chains_) chain->SolveVelocities();
}

void PhysicsWorld::StepRunner::AfterSubstep(float h) {
    // The order matters: the chains project after the sweep, and CheckBreaks measures its lever
    // arms on the poses that both leave behind.
    physics_.sweep_->Run();
    for (JointChain* chain : physics_.chains_) chain->ProjectPositions();
    CheckBreaks(h);
    physics_.events_->CollectContacts();
}

void PhysicsWorld::StepRunner::BreakJoint(Joint& joint, float force) {
    // Still inside Bullet's step: stop the constraint now, take it out once the step is over.
    joint.constraint_->setEnabled(false);
    // The constraint exists until RunSubsteps ends, so this flag keeps later substeps from
    // reporting the same break again.
    joint.broken_ = true;
    physics_.events_->AddBreak(joint, force);
    // CheckBreaks' loop and the pass after the substeps still use this joint, so it must stay in
    // joints_ until then.
    physics_.world_.Destroy(joint);
}

void PhysicsWorld::StepRunner::CheckBreaks(float h) {
    for (Joint* j : physics_.joints_) {
        if (!j->constraint_ || j->broken_) continue;
        const btGeneric6DofSpring2Constraint& c = *j->constraint_;
        const btRigidBody& a = c.getRigidBodyA();
        // The chains' share is an impulse, so dividing by h turns it into a force: 2 over 0.005 s
        // is 400.
        const btVector3 force = j->feedback_.m_appliedForceBodyA + j->chainLinear_ / h;
        const btVector3 torqueAtCentre = j->feedback_.m_appliedTorqueBodyA + j->chainAngular_ / h;
        const btVector3 arm = a.getCenterOfMassTransform() * c.getFrameOffsetA().getOrigin() - a.getCenterOfMassPosition();
        // Moves the torque from body A's centre of mass to the joint's anchor. With an arm of
        // (1,0,0) and a force of (0,10,0), a torque of (0,0,10) at the centre comes only from the
        // lever, and 0 remains.
        const btVector3 torque = torqueAtCentre - arm.cross(force);
        j->currentForce_ = bullet::ToGlm(force);
        j->currentTorque_ = bullet::ToGlm(torque);
        // A load equal to the limit still holds. The event carries the force even when the torque
        // broke the joint.
        if (force.length() > j->breakForce || torque.length() > j->breakTorque) BreakJoint(*j, force.length());
    }
}

void PhysicsWorld::StepRunner::WriteBack() {
    const uint64_t bodies = physics_.sync_->BodyChanges();
    const uint64_t tree = physics_.world_.HierarchyChanges();
    // Depths and order are worked out again only when one of the two change counters has moved.
    if (bodies != orderBodies_ || tree != orderTree_) {
        orderBodies_ = bodies;
        orderTree_ = tree;
        writeOrder_ = physics_.bodies_;
        for (Rigidbody* b : writeOrder_) b->depth_ = DepthOf(b->transform());
        // Parents first: writing a parent moves its children, whose own poses are then written over that.
        std::stable_sort(writeOrder_.begin(), writeOrder_.end(),
                         [](const Rigidbody* x, const Rigidbody* y) { return x->depth_ < y->depth_; });
    }
    for (Rigidbody* body : writeOrder_) {
        if (!body->inBullet_) continue;
        // The colliders' poses at the end of the step, for the trigger sweep, while the body is at hand.
        const btTransform& end = body->body_->getCenterOfMassTransform();
        // Done before any of the skips below, so colliders on sleeping and unmoved kinematic
        // bodies get their end pose too.
        for (Collider* c : body->members_) c->end_ = end * c->local_;
        Transform& t = body->transform();
        if (body->isKinematic) {
            if (!body->movePosition_ && !body->moveRotation_) continue;
            const btTransform pose = body->ObjectPoseOf(body->target_);
            t.SetPositionAndRotation(bullet::ToGlm(pose.getOrigin()), bullet::ToGlm(pose.getRotation()));
            // A requested move is used up once written; without a new one the next write skips
            // this body.
            body->movePosition_.reset();
            body->moveRotation_.reset();
        } else {
            // A sleeping body has not moved, so it is written only if its Transform changed since
            // the last write.
            if (body->body_->getActivationState() == ISLAND_SLEEPING && t.Version() == body->writtenVersion_) continue;
            const btTransform pose = body->ObjectPoseOf(body->body_->getCenterOfMassTransform());
            t.SetPositionAndRotation(bullet::ToGlm(pose.getOrigin()), bullet::ToGlm(pose.getRotation()));
        }
        // Read after the write, so that the write itself does not look like a change from
        // elsewhere.
        body->writtenVersion_ = t.Version();
    }
}

}  // namespace engine
