#pragma once

// Step 1 of PhysicsWorld's fixed step: who is registered, and Bullet brought up to date with them;
// internal to the physics folder.

#include <cstdint>

#include "engine/physics/PhysicsWorld.h"

class btTransform;

namespace engine {

// Components register in OnEnable and leave in OnDisable; what changed since the last step (bodies,
// colliders and joints coming or going, layers, trigger flags, sizes, parenting, poses set by code) reaches
// Bullet at the next Sync, which the fixed step and every query run first.
class PhysicsWorld::SceneSync {
public:
    explicit SceneSync(PhysicsWorld& physics) : physics_(physics) {}

    void AddBody(Rigidbody& body);
    void RemoveBody(Rigidbody& body);
    void AddCollider(Collider& collider);
    void RemoveCollider(Collider& collider);
    void AddJoint(Joint& joint);
    void RemoveJoint(Joint& joint);
    void AddChain(JointChain& chain);
    void RemoveChain(JointChain& chain);
    // Moves on whenever a body joins or leaves.
    uint64_t BodyChanges() const { return bodyChanges_; }
    // Something that changes which Bullet objects there are, or their shapes, changed.
    void MarkStructureDirty() { structureDirty_ = true; }

    // Everything but poses set by code; does nothing while Bullet steps.
    void Sync();
    // The pose set by code since the last step, for one simulated body: a dynamic body is teleported, a
    // kinematic one gets its target. The first substep's pass over the bodies runs it, before Bullet steps.
    void SyncTransform(Rigidbody& body);
    void ResetSimulation();

    // The body a collider moves with: the nearest registered one on its object or an ancestor.
    Rigidbody* AttachmentOf(const Collider& collider) const;
    // The collider behind a Bullet object (and child shape of a compound), or nullptr.
    static Collider* ColliderOf(const void* bulletObject, int childIndex);
    void DropStatic(Collider& collider);
    void DropConstraint(Joint& joint);

private:
    // Destroyed components leave the simulation at once, although their OnDisable comes at the frame's end:
    // a level copy destroyed in the frame its successor is built must not share a fixed step with it, or the
    // successor's first step (and, through Bullet's caches, all the rest) depends on the level before.
    void DropDoomed();
    void SyncColliders();
    void RebuildBody(Rigidbody& body);
    void RemoveFromBullet(Rigidbody& body);
    void AddToBullet(Rigidbody& body);
    void SyncStaticCollider(Collider& collider);
    void SyncJoints();
    void CreateConstraint(Joint& joint, Rigidbody& own, Rigidbody* other);
    void DropConstraintsOf(Rigidbody& body);
    void DetachShape(Collider& collider);
    void MaybeReset();
    int FilterGroup(int layer) const;
    int FilterMask(int layer) const;

    PhysicsWorld& physics_;
    uint64_t nextSerial_ = 1;
    uint64_t bodyChanges_ = 1;
    // World::DestroyRequests() and nextSerial_ when DropDoomed last looked.
    uint64_t doomedCheckedAt_ = 0;
    uint64_t doomedCheckedSerial_ = 0;
    bool structureDirty_ = true;
    bool bulletUsed_ = false;  // something was added to Bullet's world since it was made
};

}  // namespace engine
