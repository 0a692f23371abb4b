/*
 * Keeps Bullet's world in line with the registered bodies, colliders and joints. Registering and
 * leaving mostly edits lists and raises flags; Sync then works in a fixed order: destroyed parts
 * leave, an emptied world is renewed, colliders get their shapes and find their body, dirty bodies
 * are rebuilt, and joints are connected last. SyncTransform separately carries poses written by
 * code into one simulated body. Bullet refers to shapes, bodies and constraints by plain pointer,
 * so they are taken out of it before they are replaced or freed here.
 */
#include "engine/physics/SceneSync.h"

#include <algorithm>
#include <cassert>
#include <cmath>

#include <BulletCollision/CollisionShapes/btCompoundShape.h>

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/physics/BulletConvert.h"
#include "engine/physics/BulletWorld.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Joint.h"
#include "engine/physics/JointChain.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/StepEvents.h"
#include "engine/physics/StepRunner.h"
#include "engine/physics/TriggerTracker.h"

namespace engine {

namespace {
btTransform PoseOf(const Transform& t) { return bullet::ToBt(t.Position(), t.Rotation()); }

// The pose of a collider's shape: its object's pose moved by the (scaled) centre offset.
btTransform ShapePose(const Collider& c) {
    const Transform& t = c.transform();
    // The offset is scaled per axis and then turned with the object: a centre of (1, 0, 0) at
    // scale 2 lies 2 units along the object's own x axis. The resulting pose carries no scale;
    // that goes into the shape's size instead.
    return PoseOf(t) * btTransform(btQuaternion::getIdentity(), bullet::ToBt(c.Center() * t.LossyScale()));
}

// Equal up to what single precision keeps through a round trip via a transform (0.01 mm, 0.1 degree).
bool SamePose(const btTransform& a, const btTransform& b) {
    // The distance is compared squared, so 1e-10 means 1e-5 units. The absolute value is needed
    // because a quaternion and its negative are the same rotation.
    return (a.getOrigin() - b.getOrigin()).length2() < btScalar(1e-10) &&
           std::abs(a.getRotation().dot(b.getRotation())) > btScalar(1.0f - 1e-6f);
}
}  // namespace

void PhysicsWorld::SceneSync::AddBody(Rigidbody& body) {
    body.physics_ = &physics_;
    body.serial_ = nextSerial_++;
    // A body that left and joins again keeps its Bullet object. No motion state is passed, so
    // poses are written to and read from the body directly. The compound stays empty until
    // RebuildBody fills it.
    if (!body.body_) {
        body.compound_ = std::make_unique<btCompoundShape>(false);
        btRigidBody::btRigidBodyConstructionInfo info(body.mass, nullptr, body.compound_.get(), body.inertia_);
        body.body_ = std::make_unique<btRigidBody>(info);
        body.body_->setUserIndex(kBodyTag);
        body.body_->setUserPointer(&body);
    }
    body.inBullet_ = false;
    body.writtenVersion_ = 0;
    body.MarkDirty();
    physics_.bodies_.push_back(&body);
    // Makes the attachment cached in each collider stale, so that the next SyncColliders searches
    // the tree again and can find this body.
    ++bodyChanges_;
    structureDirty_ = true;
}

void PhysicsWorld::SceneSync::RemoveBody(Rigidbody& body) {
    // Constraints go first, because Bullet unhooks a constraint from the bodies it joins when it
    // is removed.
    DropConstraintsOf(body);
    if (body.inBullet_) RemoveFromBullet(body);
    std::erase(physics_.bodies_, &body);
    for (Collider* c : physics_.colliders_) {
        if (c->attached_ != &body) continue;
        // DetachShape reads attached_, so the pointer may be cleared only afterwards. The collider
        // stays registered, and the next sync finds it another body or treats it as having none.
        DetachShape(*c);
        c->attached_ = nullptr;
    }
    body.solids_.clear();
    body.members_.clear();
    body.physics_ = nullptr;
    ++bodyChanges_;
    structureDirty_ = true;
}

void PhysicsWorld::SceneSync::AddCollider(Collider& collider) {
    collider.physics_ = &physics_;
    collider.serial_ = nextSerial_++;
    collider.attached_ = nullptr;
    // None of these values matches a synced state, so the first SyncColliders sees everything as
    // changed: bodyChanges_ starts at 1 and only grows, so 0 forces a search for the body, and -1
    // differs from a real layer.
    collider.attachmentFound_ = 0;
    collider.layer_ = -1;
    collider.registeredTrigger_ = false;
    collider.shapeDirty_ = true;
    physics_.colliders_.push_back(&collider);
    structureDirty_ = true;
}

void PhysicsWorld::SceneSync::RemoveCollider(Collider& collider) {
    DetachShape(collider);
    // The body has to be rebuilt without this collider, since its mass distribution, centre of
    // mass and child indices all depend on the set of members.
    if (collider.attached_) collider.attached_->MarkDirty();
    physics_.triggers_->Forget(collider);
    std::erase(physics_.colliders_, &collider);
    collider.attached_ = nullptr;
    collider.childIndex_ = -1;
    collider.physics_ = nullptr;
    structureDirty_ = true;
}

void PhysicsWorld::SceneSync::AddJoint(Joint& joint) {
    joint.physics_ = &physics_;
    joint.serial_ = nextSerial_++;
    physics_.joints_.push_back(&joint);
    structureDirty_ = true;
}

void PhysicsWorld::SceneSync::RemoveJoint(Joint& joint) {
    // The constraint leaves Bullet right here and no body depends on it, so structureDirty_ need
    // not be raised.
    DropConstraint(joint);
    std::erase(physics_.joints_, &joint);
    joint.physics_ = nullptr;
}

void PhysicsWorld::SceneSync::AddChain(JointChain& chain) { physics_.chains_.push_back(&chain); }

void PhysicsWorld::SceneSync::RemoveChain(JointChain& chain) { std::erase(physics_.chains_, &chain); }

// Walks from the collider's own object up to the root, so the nearest body wins. A Rigidbody not
// registered with this physics world is passed over and the search goes on above it.
Rigidbody* PhysicsWorld::SceneSync::AttachmentOf(const Collider& collider) const {
    for (const Transform* t = &collider.transform(); t; t = t->Parent()) {
        for (const auto& component : t->gameObject().Components()) {
            auto* body = dynamic_cast<Rigidbody*>(component.get());
            if (body && body->physics_ == &physics_) return body;
        }
    }
    return nullptr;
}

Collider* PhysicsWorld::SceneSync::ColliderOf(const void* bulletObject, int childIndex) {
    const auto* object = static_cast<const btCollisionObject*>(bulletObject);
    if (object->getUserIndex() == kStaticTag) return static_cast<Collider*>(object->getUserPointer());
    if (object->getUserIndex() != kBodyTag) return nullptr;
    const auto* body = static_cast<const Rigidbody*>(object->getUserPointer());
    if (body->solids_.empty()) return nullptr;
    // RebuildBody adds compound children in the order of solids_, so a child index is also an
    // index into that list. An index out of range, such as -1, falls back to the first solid,
    // which is the right one when a lone shape stands in for the compound.
    const auto index = childIndex >= 0 && static_cast<size_t>(childIndex) < body->solids_.size()
                           ? static_cast<size_t>(childIndex)
                           : size_t{0};
    return body->solids_[index];
}

void PhysicsWorld::SceneSync::DetachShape(Collider& c) {
    // Bullet holds the shape by pointer: take it out before it is replaced or freed.
    if (Rigidbody* body = c.attached_; body && body->compound_ && c.shape_) {
        // Bullet fills the gap with the last child, so child indices stop matching solids_ until
        // the body is rebuilt; callers that keep the body therefore mark it dirty. A lone shape
        // may also be the body's own shape, and then the compound takes its place again.
        body->compound_->removeChildShape(c.shape_.get());
        if (body->body_->getCollisionShape() == c.shape_.get()) body->body_->setCollisionShape(body->compound_.get());
    }
    DropStatic(c);
    physics_.triggers_->Remove(c);
}

void PhysicsWorld::SceneSync::DropStatic(Collider& c) {
    if (!c.static_) return;
    physics_.bullet_->world.removeCollisionObject(c.static_.get());
    c.static_.reset();
}

void PhysicsWorld::SceneSync::SyncStaticCollider(Collider& c) {
    // Layer filters are handed over only when the object is added, so a layer change makes
    // SyncColliders drop the object and it is created anew here.
    if (!c.static_) {
        c.static_ = std::make_unique<btCollisionObject>();
        c.static_->setCollisionShape(c.shape_.get());
        c.static_->setUserIndex(kStaticTag);
        c.static_->setUserPointer(&c);
        c.static_->setWorldTransform(c.end_);
        physics_.bullet_->world.addCollisionObject(c.static_.get(), FilterGroup(c.layer_), FilterMask(c.layer_));
        bulletUsed_ = true;
    } else if (!SamePose(c.static_->getWorldTransform(), c.end_)) {
        c.static_->setWorldTransform(c.end_);
        // Refreshes the object's bounds in the broadphase at once; with the old bounds, tests
        // would still look for it in its former place.
        physics_.bullet_->world.updateSingleAabb(c.static_.get());
    }
}

void PhysicsWorld::SceneSync::SyncColliders() {
    for (Collider* c : physics_.colliders_) {
        const Transform& t = c->transform();
        const uint64_t version = t.Version();
        // The body it moves with changes only when the collider's place in the tree (which moves its
        // version on) or the set of bodies does.
        const bool placeKnown = version == c->seenVersion_ && c->attachmentFound_ == bodyChanges_;
        // Example: a collider moved from body A to body B has a new version, so the search runs
        // and returns B. Further down both A and B are marked dirty, and the rebuilds take it out
        // of one and into the other.
        Rigidbody* body = placeKnown ? c->attached_ : AttachmentOf(*c);
        bool reshape = c->shapeDirty_ || !c->shape_;
        const bool moved = reshape || version != c->seenVersion_;
        // The scale is compared only after the version has moved on, which spares colliders at
        // rest the work. A move or turn alone keeps the shape.
        if (moved && !reshape && t.LossyScale() != c->shapeScale_) reshape = true;
        if (reshape) {
            // Must come before the new shape is assigned, because the assignment frees the old one
            // while Bullet may still point to it.
            DetachShape(*c);
            if (c->attached_) c->attached_->MarkDirty();
            c->shapeScale_ = t.LossyScale();
            c->shape_ = c->MakeShape(c->shapeScale_);
            c->shapeDirty_ = false;
            if (body) body->MarkDirty();
        }
        if (body != c->attached_) {
            DetachShape(*c);
            if (c->attached_) c->attached_->MarkDirty();
            if (body) body->MarkDirty();
            c->attached_ = body;
        }
        const int layer = c->gameObject().Layer();
        if (layer != c->layer_) {
            c->layer_ = layer;
            DropStatic(*c);
            if (body) body->MarkDirty();
        }
        if (c->isTrigger != c->registeredTrigger_) {
            c->registeredTrigger_ = c->isTrigger;
            // Solids live in Bullet and triggers in the tracker, so a flipped flag takes the
            // collider out of both; the code below or the body's rebuild puts it back on the
            // proper side.
            DetachShape(*c);
            physics_.triggers_->Forget(*c);
            if (body) body->MarkDirty();
        }
        if (!body) {
            if (moved || !c->static_) c->start_ = c->end_ = ShapePose(*c);
        } else if (moved && !body->dirty_ && &c->gameObject() != &body->gameObject()) {
            // A collider on a child: its place in the body changes only when code moves it.
            const btTransform inObject = body->ObjectPose().inverse() * ShapePose(*c);
            // local_ is relative to the centre of mass, so com_ is added to return to the object's
            // frame: com_ (0, 1, 0) and a local_ origin of (0, -1, 0) give (0, 0, 0). If the child
            // merely followed its body, both poses agree within the tolerance and the costly
            // rebuild is avoided.
            const btTransform before = btTransform(btQuaternion::getIdentity(), bullet::ToBt(body->com_)) * c->local_;
            if (!SamePose(inObject, before)) body->MarkDirty();
        }
        if (c->isTrigger) {
            if (c->triggerSlot_ < 0) {
                // A trigger new to the tracker starts at rest where its body is now, with equal
                // start and end poses. If the body is rebuilt later in this sync, AddToBullet sets
                // them again.
                if (body) c->start_ = c->end_ = body->CenterOfMassPose(body->ObjectPose()) * c->local_;
                physics_.triggers_->Add(*c);
            }
        } else if (!body) {
            SyncStaticCollider(*c);
        }
        // Stored last, because the tests above compare against the values of the previous sync.
        c->seenVersion_ = version;
        c->attachmentFound_ = bodyChanges_;
    }
}

void PhysicsWorld::SceneSync::RemoveFromBullet(Rigidbody& body) {
    btRigidBody& b = *body.body_;
    // Keeps the motion of a dynamic body over a rebuild or a reset: AddToBullet hands these
    // velocities back. For a kinematic body the stored ones are left alone.
    if (!body.isKinematic) {
        body.velocity_ = bullet::ToGlm(b.getLinearVelocity());
        body.angularVelocity_ = bullet::ToGlm(b.getAngularVelocity());
    }
    physics_.bullet_->world.removeRigidBody(&b);
    body.inBullet_ = false;
}

void PhysicsWorld::SceneSync::AddToBullet(Rigidbody& body) {
    btRigidBody& b = *body.body_;
    int group = 0, mask = 0;
    // The body enters Bullet with one filter for all its solids, the union of their layers.
    // Without solids both values stay 0, and Bullet's default filter pairs the body with nothing.
    for (Collider* c : body.solids_) {
        group |= FilterGroup(c->layer_);
        mask |= FilterMask(c->layer_);
    }
    body.ApplyMaterial();
    const btTransform pose = body.CenterOfMassPose(body.ObjectPose());
    b.setCenterOfMassTransform(pose);
    // The interpolation pose and velocities are set along with the real ones, so that no values
    // from before the body was added linger in them.
    b.setInterpolationWorldTransform(pose);
    physics_.bullet_->world.addRigidBody(&b, group, mask);
    if (body.isKinematic) {
        b.setLinearVelocity(btVector3(0, 0, 0));
        b.setAngularVelocity(btVector3(0, 0, 0));
    } else {
        // The factors remove motion along frozen axes: a linear factor of (1, 0, 1) turns a
        // velocity of (2, 3, 4) into (2, 0, 4).
        b.setLinearVelocity(bullet::ToBt(body.velocity_) * b.getLinearFactor());
        b.setAngularVelocity(bullet::ToBt(body.angularVelocity_) * b.getAngularFactor());
        b.activate(true);
    }
    b.setInterpolationLinearVelocity(b.getLinearVelocity());
    b.setInterpolationAngularVelocity(b.getAngularVelocity());
    body.inBullet_ = true;
    // Records the pose just applied as known, so that SyncTransform does not take it for a change
    // made by code and teleport the body.
    body.writtenVersion_ = body.transform().Version();
    body.start_ = body.target_ = pose;
    for (Collider* c : body.members_) c->start_ = c->end_ = pose * c->local_;
    bulletUsed_ = true;
}

void PhysicsWorld::SceneSync::RebuildBody(Rigidbody& body) {
    // Constraints were made with frames relative to the old centre of mass. SyncJoints, which Sync
    // runs after the rebuilds, makes them again with the new one.
    DropConstraintsOf(body);
    if (body.inBullet_) RemoveFromBullet(body);
    while (body.compound_->getNumChildShapes() > 0) body.compound_->removeChildShapeByIndex(body.compound_->getNumChildShapes() - 1);
    body.solids_.clear();
    body.members_.clear();
    for (Collider* c : physics_.colliders_) {
        if (c->attached_ != &body) continue;
        // Triggers count as members, so they take a share of the mass and follow the body, but
        // only solids become shapes in Bullet.
        body.members_.push_back(c);
        if (!c->isTrigger) body.solids_.push_back(c);
    }
    // Shape poses in the object's unscaled frame, their masses by volume, the centre of mass and inertia.
    const btTransform objectInverse = body.ObjectPose().inverse();
    std::vector<btTransform> inObject;
    std::vector<float> volumes;
    float total = 0;
    for (Collider* c : body.members_) {
        inObject.push_back(objectInverse * ShapePose(*c));
        // The floor keeps the total above zero for flat or empty shapes, so the divisions below
        // are defined.
        volumes.push_back(std::max(c->Volume(c->shapeScale_), 1e-9f));
        total += volumes.back();
    }
    btVector3 com(0, 0, 0);
    // Volume-weighted mean of the shape centres. Volumes 1 and 2 at x = 0 and x = 3 put the centre
    // of mass at x = 0 * 1/3 + 3 * 2/3 = 2.
    for (size_t i = 0; i < body.members_.size(); ++i) com += inObject[i].getOrigin() * (volumes[i] / total);
    btMatrix3x3 inertia(0, 0, 0, 0, 0, 0, 0, 0, 0);
    float minExtent = 1e9f;
    for (size_t i = 0; i < body.members_.size(); ++i) {
        Collider& c = *body.members_[i];
        const float m = body.mass * volumes[i] / total;
        btVector3 local;
        c.shape_->calculateLocalInertia(m, local);
        const btMatrix3x3& r = inObject[i].getBasis();
        // Turns the shape's diagonal inertia from its own axes into the object's axes.
        const btMatrix3x3 rotated = r * btMatrix3x3(local.x(), 0, 0, 0, local.y(), 0, 0, 0, local.z()) * r.transpose();
        const btVector3 d = inObject[i].getOrigin() - com;
        // Parallel axis theorem: moves the inertia from the shape's centre to the common one. In
        // the example above, with a body mass of 3, the shapes weigh 1 and 2 and lie at x = -2 and
        // x = 1 from the centre of mass, which adds 4 * 1 + 1 * 2 = 6 to the y and z terms and
        // nothing to x.
        const btMatrix3x3 shift(d.dot(d) - d.x() * d.x(), -d.x() * d.y(), -d.x() * d.z(), -d.y() * d.x(),
                                d.dot(d) - d.y() * d.y(), -d.y() * d.z(), -d.z() * d.x(), -d.z() * d.y(),
                                d.dot(d) - d.z() * d.z());
        for (int row = 0; row < 3; ++row) inertia[row] += rotated[row] + shift[row] * m;
        // From here on the shape's pose is relative to the centre of mass, which is the origin of
        // a Bullet body.
        c.local_ = btTransform(btQuaternion::getIdentity(), -com) * inObject[i];
        if (!c.isTrigger) {
            btVector3 lo, hi;
            c.shape_->getAabb(btTransform::getIdentity(), lo, hi);
            const btVector3 size = hi - lo;
            minExtent = std::min(minExtent, std::min(size.x(), std::min(size.y(), size.z())));
        }
    }
    // Bullet keeps a diagonal inertia in the body's frame; off-diagonal terms of offset or turned shapes
    // are dropped.
    body.inertia_ = body.members_.empty() ? btVector3(0.1f, 0.1f, 0.1f) * body.mass
                                          : btVector3(inertia[0][0], inertia[1][1], inertia[2][2]);
    body.com_ = bullet::ToGlm(com);
    // minExtent still holds its huge start value when there was no solid to measure; 0.1 is used
    // then.
    body.minExtent_ = minExtent < 1e8f ? minExtent : 0.1f;
    for (size_t i = 0; i < body.solids_.size(); ++i) {
        body.compound_->addChildShape(body.solids_[i]->local_, body.solids_[i]->shape_.get());
        body.solids_[i]->childIndex_ = static_cast<int>(i);
    }
    // A lone shape centred on the centre of mass is the body's shape itself: Bullet sweeps only convex
    // bodies against fast motion (and a compound costs more in every contact test).
    const bool alone = body.solids_.size() == 1 && SamePose(body.solids_[0]->local_, btTransform::getIdentity());
    body.body_->setCollisionShape(alone ? static_cast<btCollisionShape*>(body.solids_[0]->shape_.get())
                                        : body.compound_.get());
    body.dirty_ = false;
    // Comes last, as it places the body and its members using the com_ and local_ computed above.
    AddToBullet(body);
}

void PhysicsWorld::SceneSync::DropConstraint(Joint& joint) {
    if (!joint.constraint_) return;
    physics_.bullet_->world.removeConstraint(joint.constraint_.get());
    joint.constraint_.reset();
    joint.own_ = joint.other_ = nullptr;
}

void PhysicsWorld::SceneSync::DropConstraintsOf(Rigidbody& body) {
    for (Joint* j : physics_.joints_) {
        if (j->constraint_ && (j->own_ == &body || j->other_ == &body)) DropConstraint(*j);
    }
}

void PhysicsWorld::SceneSync::CreateConstraint(Joint& joint, Rigidbody& own, Rigidbody* other) {
    // The frames are taken once, from the poses at the first connection, and kept. A constraint
    // made again after a rebuild thus holds the bodies in their original relation, not in whatever
    // position they have drifted to.
    if (!joint.framesKnown_) {
        const Transform& t = own.transform();
        const glm::vec3 anchorWorld = t.TransformPoint(joint.anchor);
        const btQuaternion rotation = bullet::ToBt(t.Rotation() * joint.FrameRotation());
        const btTransform frame(rotation, bullet::ToBt(anchorWorld));
        joint.frameOwn_ = own.ObjectPose().inverse() * frame;
        if (other) {
            const Transform& o = other->transform();
            if (joint.autoConfigureConnectedAnchor) joint.connectedAnchor = o.InverseTransformPoint(anchorWorld);
            const btTransform connected(rotation, bullet::ToBt(o.TransformPoint(joint.connectedAnchor)));
            joint.frameOther_ = other->ObjectPose().inverse() * connected;
        } else {
            if (joint.autoConfigureConnectedAnchor) joint.connectedAnchor = anchorWorld;
            // Without a second body the frame is in world space, because Bullet's fixed body
            // stands at the origin.
            joint.frameOther_ = btTransform(rotation, bullet::ToBt(joint.connectedAnchor));
        }
        joint.framesKnown_ = true;
    }
    // The stored frames are relative to the object, while Bullet wants them relative to the centre
    // of mass. An anchor at (0, 1, 0) with com_ at (0, 0.5, 0) becomes (0, 0.5, 0). A changed
    // centre of mass therefore needs only this step again.
    const btTransform ownFrame = btTransform(btQuaternion::getIdentity(), bullet::ToBt(-own.com_)) * joint.frameOwn_;
    const btTransform otherFrame =
        other ? btTransform(btQuaternion::getIdentity(), bullet::ToBt(-other->com_)) * joint.frameOther_ : joint.frameOther_;
    btRigidBody& b = other ? *other->body_ : btTypedConstraint::getFixedBody();
    joint.constraint_ = joint.MakeConstraint(*own.body_, b, ownFrame, otherFrame);
    joint.Configure(*joint.constraint_);
    // -1 tells Bullet to use the world's own iteration count.
    joint.constraint_->setOverrideNumSolverIterations(joint.solverIterations > 0 ? joint.solverIterations : -1);
    // Bullet keeps this pointer and writes the joint's forces through it, so feedback_ must live
    // as long as the constraint.
    joint.constraint_->setJointFeedback(&joint.feedback_);
    physics_.bullet_->world.addConstraint(joint.constraint_.get(), !joint.enableCollision);
    joint.own_ = &own;
    joint.other_ = other;
    joint.settingsDirty_ = false;
}

void PhysicsWorld::SceneSync::SyncJoints() {
    for (Joint* j : physics_.joints_) {
        if (j->broken_) continue;
        Rigidbody* own = j->OwnBody();
        Rigidbody* other = j->connectedBody.Get();
        // Both ends must be simulated in this world, and a joint may not connect a body to itself.
        // A null other is accepted as a joint to the world unless ConnectionLost() says otherwise.
        const bool ready = own && own->physics_ == &physics_ && own->inBullet_ && !j->ConnectionLost() &&
                           other != own && (!other || (other->physics_ == &physics_ && other->inBullet_));
        // Also covers a changed connectedBody: the old constraint goes here and, if the joint is
        // ready, a new one is made below in the same pass.
        if (j->constraint_ && (!ready || own != j->own_ || other != j->other_)) DropConstraint(*j);
        if (!ready) {
            if (!own && !j->warnedNoBody_) {
                Log::Warning("joint on \"{}\" has no Rigidbody on its object; it holds nothing", j->gameObject().Name());
                j->warnedNoBody_ = true;
            }
            continue;
        }
        if (!j->constraint_) CreateConstraint(*j, *own, other);
        else if (j->settingsDirty_) {
            j->Configure(*j->constraint_);
            j->settingsDirty_ = false;
        }
    }
}

void PhysicsWorld::SceneSync::MaybeReset() {
    const btDiscreteDynamicsWorld& bullet = physics_.bullet_->world;
    // bulletUsed_ stops an empty world from being renewed at every sync; it is set again once a
    // body or static collider is added.
    if (!bulletUsed_ || bullet.getNumCollisionObjects() > 0 || bullet.getNumConstraints() > 0) return;
    // Everything simulated has left (objects made since wait to be added): start from fresh caches, so that
    // a rebuilt scene runs as it would in a new world. Static triggers are not Bullet's; they join the new
    // tracker at the next sync.
    physics_.RenewBullet();
    physics_.events_->ForgetContacts();
    bulletUsed_ = false;
}

void PhysicsWorld::SceneSync::DropDoomed() {
    // Something is doomed only after a Destroy, or after a part marked destroyed joined (every part that
    // joins takes a serial).
    const uint64_t requests = physics_.world_.DestroyRequests();
    // The checked serial starts at 0 and nextSerial_ at 1, so the first call does look through the
    // lists.
    if (requests == doomedCheckedAt_ && nextSerial_ == doomedCheckedSerial_) return;
    doomedCheckedAt_ = requests;
    doomedCheckedSerial_ = nextSerial_;
    // Collected first and removed afterwards, because the Remove methods erase from the very lists
    // being walked.
    std::vector<Joint*> joints;
    std::vector<Rigidbody*> bodies;
    std::vector<Collider*> colliders;
    for (Joint* j : physics_.joints_) {
        if (j->IsDestroyed()) joints.push_back(j);
    }
    for (Rigidbody* b : physics_.bodies_) {
        if (b->IsDestroyed()) bodies.push_back(b);
    }
    for (Collider* c : physics_.colliders_) {
        if (c->IsDestroyed()) colliders.push_back(c);
    }
    // Their OnDisable, at the end of the frame, then finds them gone.
    for (Joint* j : joints) RemoveJoint(*j);
    for (Rigidbody* b : bodies) RemoveBody(*b);
    for (Collider* c : colliders) RemoveCollider(*c);
}

void PhysicsWorld::SceneSync::Sync() {
    // Bullet's world must not change in the middle of a step. The flags stay raised, so the
    // changes are picked up by the next Sync.
    if (physics_.step_->Stepping()) return;
#ifndef NDEBUG
    for (const Rigidbody* b : physics_.bodies_) {
        assert(b->DeclaredAsTaken() && "Rigidbody field written after enabling: use its setter (SetMass, ...)");
    }
#endif
    // Runs before MaybeReset, so that a scene destroyed as a whole has already emptied the world
    // when its object count is checked.
    DropDoomed();
    MaybeReset();
    // Every step: layer, trigger, scale, parenting and static pose changes.
    SyncColliders();
    if (!structureDirty_) return;
    // Cleared before the work, so that a mark raised while rebuilding survives until the next
    // Sync.
    structureDirty_ = false;
    for (Rigidbody* b : physics_.bodies_) {
        if (b->dirty_) RebuildBody(*b);
    }
    SyncJoints();
}

void PhysicsWorld::SceneSync::ResetSimulation() {
    if (physics_.step_->Stepping()) return;
    // Everything has to be out of the old world before RenewBullet replaces it. Velocities are
    // saved on the way out and handed back when the Sync at the end rebuilds each body, so motion
    // carries on while Bullet's caches start afresh.
    for (Joint* j : physics_.joints_) DropConstraint(*j);
    for (Rigidbody* b : physics_.bodies_) {
        if (b->inBullet_) RemoveFromBullet(*b);
        b->dirty_ = true;
    }
    for (Collider* c : physics_.colliders_) {
        DetachShape(*c);
        c->shapeDirty_ = true;
    }
    physics_.RenewBullet();
    structureDirty_ = true;
    Sync();
}

void PhysicsWorld::SceneSync::SyncTransform(Rigidbody& body) {
    btRigidBody& b = *body.body_;
    const Transform& t = body.transform();
    if (body.isKinematic) {
        btTransform objectPose = PoseOf(t);
        if (body.movePosition_) objectPose.setOrigin(bullet::ToBt(*body.movePosition_));
        if (body.moveRotation_) objectPose.setRotation(bullet::ToBt(*body.moveRotation_));
        // A kinematic body is not moved here: the start is where Bullet has it now, and the target
        // comes from the requested move or, for a part not requested, from the Transform.
        body.start_ = b.getWorldTransform();
        body.target_ = body.CenterOfMassPose(objectPose);
    } else {
        // The version differs only if something wrote the Transform after the simulation last did:
        // with 7 recorded and 8 found, the body is teleported.
        bool teleport = t.Version() != body.writtenVersion_;
        btTransform objectPose;
        if (body.movePosition_ || body.moveRotation_) {
            // A requested move starts from Bullet's current pose, so moving only the position
            // keeps the simulated rotation. It takes precedence over a changed Transform, and is
            // used up here so that it applies once.
            objectPose = body.ObjectPoseOf(b.getCenterOfMassTransform());
            if (body.movePosition_) objectPose.setOrigin(bullet::ToBt(*body.movePosition_));
            if (body.moveRotation_) objectPose.setRotation(bullet::ToBt(*body.moveRotation_));
            body.movePosition_.reset();
            body.moveRotation_.reset();
            teleport = true;
        } else if (teleport) {
            objectPose = PoseOf(t);
        }
        if (teleport) {
            b.setCenterOfMassTransform(body.CenterOfMassPose(objectPose));
            // Wakes the body, since a sleeping one would hang at its new place without falling.
            b.activate(true);
        }
        body.start_ = b.getCenterOfMassTransform();
    }
    body.writtenVersion_ = t.Version();
    for (Collider* c : body.members_) c->start_ = body.start_ * c->local_;
}

// Bullet lets two objects meet only if each one's mask contains the other's group. The layer must
// already have replaced the initial -1, which SyncColliders sees to before anything is added.
int PhysicsWorld::SceneSync::FilterGroup(int layer) const { return static_cast<int>(LayerMask::Bit(layer)); }

int PhysicsWorld::SceneSync::FilterMask(int layer) const {
    return static_cast<int>(physics_.settings_.CollisionMask(layer).bits);
}

}  // namespace engine
