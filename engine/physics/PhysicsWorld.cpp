#include "engine/physics/PhysicsWorld.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include <BulletCollision/CollisionShapes/btCompoundShape.h>
#include <LinearMath/btTransformUtil.h>

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/physics/BulletConvert.h"
#include "engine/physics/BulletWorld.h"
#include "engine/physics/Collider.h"
#include "engine/physics/EventQueue.h"
#include "engine/physics/Joint.h"
#include "engine/physics/JointChain.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/TriggerTracker.h"

namespace engine {

namespace {
// Bullet user index of a body's object and of a static collider's object.
constexpr int kBodyTag = 1;
constexpr int kStaticTag = 2;
// Contact points closer than this count as touching (Bullet keeps points a little past separation).
constexpr btScalar kContactDistance = btScalar(0.01);
// Rays longer than this lose their precision in single-precision Bullet; scenes are far smaller.
constexpr float kRayLimit = 1.0e4f;

btTransform PoseOf(const Transform& t) { return bullet::ToBt(t.Position(), t.Rotation()); }

// The pose of a collider's shape: its object's pose moved by the (scaled) centre offset.
btTransform ShapePose(const Collider& c) {
    const Transform& t = c.transform();
    return PoseOf(t) * btTransform(btQuaternion::getIdentity(), bullet::ToBt(c.Center() * t.LossyScale()));
}

// Equal up to what single precision keeps through a round trip via a transform (0.01 mm, 0.1 degree).
bool SamePose(const btTransform& a, const btTransform& b) {
    return (a.getOrigin() - b.getOrigin()).length2() < btScalar(1e-10) &&
           std::abs(a.getRotation().dot(b.getRotation())) > btScalar(1.0f - 1e-6f);
}

int DepthOf(const Transform& t) {
    int depth = 0;
    for (const Transform* p = t.Parent(); p; p = p->Parent()) ++depth;
    return depth;
}

uint64_t Mix(uint64_t hash, btScalar value) {
    uint32_t bits = 0;
    std::memcpy(&bits, &value, sizeof bits);
    for (int i = 0; i < 4; ++i) {
        hash ^= (bits >> (8 * i)) & 0xffu;
        hash *= 0x100000001b3ull;
    }
    return hash;
}

std::pair<uint64_t, uint64_t> PairKey(uint64_t a, uint64_t b) { return a < b ? std::make_pair(a, b) : std::make_pair(b, a); }
}  // namespace

PhysicsWorld::PhysicsWorld(World& world) : world_(world) {
    std::vector<std::string> errors;
    if (auto loaded = PhysicsSettings::Load(PhysicsSettings::DefaultFile(), errors)) {
        settings_ = *loaded;
    } else {
        for (const std::string& e : errors) Log::Error("{}", e);
        Log::Error("physics: using the built-in settings (gravity, iterations, every layer colliding)");
    }
    bullet_ = std::make_unique<BulletWorld>(*this);
    ApplyWorldSettings();
    triggers_ = std::make_unique<TriggerTracker>(*this);
    events_ = std::make_unique<EventQueue>();
    substepTime_ = world.GetTime().FixedDeltaTime() / static_cast<float>(settings_.substeps);
    phaseKey_ = world.AddPhaseHandler(FramePhase::FixedStep, [this](float dt) { Step(dt); });
}

PhysicsWorld::~PhysicsWorld() {
    world_.RemovePhaseHandler(phaseKey_);
    // Objects go before services, so this only matters for components outliving their world's objects.
    for (Joint* j : joints_) {
        DropConstraint(*j);
        j->physics_ = nullptr;
    }
    for (Rigidbody* b : bodies_) {
        if (b->inBullet_) bullet_->world.removeRigidBody(b->body_.get());
        b->inBullet_ = false;
        b->physics_ = nullptr;
    }
    for (Collider* c : colliders_) {
        DropStatic(*c);
        c->physics_ = nullptr;
    }
    for (JointChain* chain : chains_) chain->physics_ = nullptr;
}

void PhysicsWorld::ApplyWorldSettings() {
    bullet_->world.setGravity(bullet::ToBt(settings_.gravity));
    bullet_->world.getSolverInfo().m_numIterations = settings_.solverIterations;
}

void PhysicsWorld::SetGravity(const glm::vec3& gravity) {
    settings_.gravity = gravity;
    bullet_->world.setGravity(bullet::ToBt(gravity));
    // Bullet only updates bodies that are awake.
    for (Rigidbody* b : bodies_) {
        if (b->body_) b->ApplyMaterial();
    }
}

void PhysicsWorld::SetSubsteps(int substeps) { settings_.substeps = std::clamp(substeps, 1, 16); }

void PhysicsWorld::SetSolverIterations(int iterations) {
    settings_.solverIterations = std::clamp(iterations, 1, 255);
    ApplyWorldSettings();
}

void PhysicsWorld::SetSettings(const PhysicsSettings& settings) {
    settings_ = settings;
    ApplyWorldSettings();
    SetGravity(settings_.gravity);
    // Layer filters live on Bullet's objects: rebuild them.
    for (Rigidbody* b : bodies_) b->MarkDirty();
    for (Collider* c : colliders_) DropStatic(*c);
    structureDirty_ = true;
}

void PhysicsWorld::IgnoreLayerCollision(int a, int b, bool ignore) {
    PhysicsSettings s = settings_;
    s.SetLayersCollide(a, b, !ignore);
    SetSettings(s);
}

int PhysicsWorld::FilterGroup(int layer) const { return static_cast<int>(LayerMask::Bit(layer)); }

int PhysicsWorld::FilterMask(int layer) const { return static_cast<int>(settings_.CollisionMask(layer).bits); }

// Registration -------------------------------------------------------------------------------------------

void PhysicsWorld::AddBody(Rigidbody& body) {
    body.physics_ = this;
    body.serial_ = nextSerial_++;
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
    bodies_.push_back(&body);
    structureDirty_ = true;
}

void PhysicsWorld::RemoveBody(Rigidbody& body) {
    DropConstraintsOf(body);
    if (body.inBullet_) RemoveFromBullet(body);
    std::erase(bodies_, &body);
    std::erase(writeOrder_, &body);
    for (Collider* c : colliders_) {
        if (c->attached_ != &body) continue;
        DetachShape(*c);
        c->attached_ = nullptr;
    }
    body.solids_.clear();
    body.members_.clear();
    body.physics_ = nullptr;
    structureDirty_ = true;
}

void PhysicsWorld::AddCollider(Collider& collider) {
    collider.physics_ = this;
    collider.serial_ = nextSerial_++;
    collider.attached_ = nullptr;
    collider.layer_ = -1;
    collider.registeredTrigger_ = false;
    collider.shapeDirty_ = true;
    colliders_.push_back(&collider);
    structureDirty_ = true;
}

void PhysicsWorld::RemoveCollider(Collider& collider) {
    DetachShape(collider);
    if (collider.attached_) collider.attached_->MarkDirty();
    triggers_->Forget(collider);
    std::erase(colliders_, &collider);
    collider.attached_ = nullptr;
    collider.childIndex_ = -1;
    collider.physics_ = nullptr;
    structureDirty_ = true;
}

void PhysicsWorld::AddJoint(Joint& joint) {
    joint.physics_ = this;
    joint.serial_ = nextSerial_++;
    joints_.push_back(&joint);
    structureDirty_ = true;
}

void PhysicsWorld::RemoveJoint(Joint& joint) {
    DropConstraint(joint);
    std::erase(joints_, &joint);
    joint.physics_ = nullptr;
}

void PhysicsWorld::AddChain(JointChain& chain) { chains_.push_back(&chain); }

void PhysicsWorld::RemoveChain(JointChain& chain) { std::erase(chains_, &chain); }

// Bringing Bullet up to date ----------------------------------------------------------------------------

Rigidbody* PhysicsWorld::AttachmentOf(const Collider& collider) const {
    for (const Transform* t = &collider.transform(); t; t = t->Parent()) {
        for (const auto& component : t->gameObject().Components()) {
            auto* body = dynamic_cast<Rigidbody*>(component.get());
            if (body && body->physics_ == this) return body;
        }
    }
    return nullptr;
}

Collider* PhysicsWorld::ColliderOf(const void* bulletObject, int childIndex) const {
    const auto* object = static_cast<const btCollisionObject*>(bulletObject);
    if (object->getUserIndex() == kStaticTag) return static_cast<Collider*>(object->getUserPointer());
    if (object->getUserIndex() != kBodyTag) return nullptr;
    const auto* body = static_cast<const Rigidbody*>(object->getUserPointer());
    if (body->solids_.empty()) return nullptr;
    const auto index = childIndex >= 0 && static_cast<size_t>(childIndex) < body->solids_.size()
                           ? static_cast<size_t>(childIndex)
                           : size_t{0};
    return body->solids_[index];
}

void PhysicsWorld::DetachShape(Collider& c) {
    // Bullet holds the shape by pointer: take it out before it is replaced or freed.
    if (Rigidbody* body = c.attached_; body && body->compound_ && c.shape_) {
        body->compound_->removeChildShape(c.shape_.get());
        if (body->body_->getCollisionShape() == c.shape_.get()) body->body_->setCollisionShape(body->compound_.get());
    }
    DropStatic(c);
    triggers_->Remove(c);
}

void PhysicsWorld::DropStatic(Collider& c) {
    if (!c.static_) return;
    bullet_->world.removeCollisionObject(c.static_.get());
    c.static_.reset();
}

void PhysicsWorld::SyncStaticCollider(Collider& c) {
    if (!c.static_) {
        c.static_ = std::make_unique<btCollisionObject>();
        c.static_->setCollisionShape(c.shape_.get());
        c.static_->setUserIndex(kStaticTag);
        c.static_->setUserPointer(&c);
        c.static_->setWorldTransform(c.end_);
        bullet_->world.addCollisionObject(c.static_.get(), FilterGroup(c.layer_), FilterMask(c.layer_));
        bulletUsed_ = true;
    } else if (!SamePose(c.static_->getWorldTransform(), c.end_)) {
        c.static_->setWorldTransform(c.end_);
        bullet_->world.updateSingleAabb(c.static_.get());
    }
}

void PhysicsWorld::SyncColliders() {
    for (Collider* c : colliders_) {
        const Transform& t = c->transform();
        const uint64_t version = t.Version();
        Rigidbody* body = AttachmentOf(*c);
        bool reshape = c->shapeDirty_ || !c->shape_;
        const bool moved = reshape || version != c->seenVersion_;
        if (moved && !reshape && t.LossyScale() != c->shapeScale_) reshape = true;
        if (reshape) {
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
            DetachShape(*c);
            triggers_->Forget(*c);
            if (body) body->MarkDirty();
        }
        if (!body) {
            if (moved || !c->static_) c->start_ = c->end_ = ShapePose(*c);
        } else if (moved && !body->dirty_ && &c->gameObject() != &body->gameObject()) {
            // A collider on a child: its place in the body changes only when code moves it.
            const btTransform inObject = body->ObjectPose().inverse() * ShapePose(*c);
            const btTransform before = btTransform(btQuaternion::getIdentity(), bullet::ToBt(body->com_)) * c->local_;
            if (!SamePose(inObject, before)) body->MarkDirty();
        }
        if (c->isTrigger) {
            if (c->triggerSlot_ < 0) {
                if (body) c->start_ = c->end_ = body->CenterOfMassPose(body->ObjectPose()) * c->local_;
                triggers_->Add(*c);
            }
        } else if (!body) {
            SyncStaticCollider(*c);
        }
        c->seenVersion_ = version;
    }
}

void PhysicsWorld::RemoveFromBullet(Rigidbody& body) {
    btRigidBody& b = *body.body_;
    if (!body.isKinematic) {
        body.velocity_ = bullet::ToGlm(b.getLinearVelocity());
        body.angularVelocity_ = bullet::ToGlm(b.getAngularVelocity());
    }
    bullet_->world.removeRigidBody(&b);
    body.inBullet_ = false;
}

void PhysicsWorld::AddToBullet(Rigidbody& body) {
    btRigidBody& b = *body.body_;
    int group = 0, mask = 0;
    for (Collider* c : body.solids_) {
        group |= FilterGroup(c->layer_);
        mask |= FilterMask(c->layer_);
    }
    body.ApplyMaterial();
    const btTransform pose = body.CenterOfMassPose(body.ObjectPose());
    b.setCenterOfMassTransform(pose);
    b.setInterpolationWorldTransform(pose);
    bullet_->world.addRigidBody(&b, group, mask);
    if (body.isKinematic) {
        b.setLinearVelocity(btVector3(0, 0, 0));
        b.setAngularVelocity(btVector3(0, 0, 0));
    } else {
        b.setLinearVelocity(bullet::ToBt(body.velocity_) * b.getLinearFactor());
        b.setAngularVelocity(bullet::ToBt(body.angularVelocity_) * b.getAngularFactor());
        b.activate(true);
    }
    b.setInterpolationLinearVelocity(b.getLinearVelocity());
    b.setInterpolationAngularVelocity(b.getAngularVelocity());
    body.inBullet_ = true;
    body.writtenVersion_ = body.transform().Version();
    body.start_ = body.target_ = pose;
    for (Collider* c : body.members_) c->start_ = c->end_ = pose * c->local_;
    bulletUsed_ = true;
}

void PhysicsWorld::RebuildBody(Rigidbody& body) {
    DropConstraintsOf(body);
    if (body.inBullet_) RemoveFromBullet(body);
    while (body.compound_->getNumChildShapes() > 0) body.compound_->removeChildShapeByIndex(body.compound_->getNumChildShapes() - 1);
    body.solids_.clear();
    body.members_.clear();
    for (Collider* c : colliders_) {
        if (c->attached_ != &body) continue;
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
        volumes.push_back(std::max(c->Volume(c->shapeScale_), 1e-9f));
        total += volumes.back();
    }
    btVector3 com(0, 0, 0);
    for (size_t i = 0; i < body.members_.size(); ++i) com += inObject[i].getOrigin() * (volumes[i] / total);
    btMatrix3x3 inertia(0, 0, 0, 0, 0, 0, 0, 0, 0);
    float minExtent = 1e9f;
    for (size_t i = 0; i < body.members_.size(); ++i) {
        Collider& c = *body.members_[i];
        const float m = body.mass * volumes[i] / total;
        btVector3 local;
        c.shape_->calculateLocalInertia(m, local);
        const btMatrix3x3& r = inObject[i].getBasis();
        const btMatrix3x3 rotated = r * btMatrix3x3(local.x(), 0, 0, 0, local.y(), 0, 0, 0, local.z()) * r.transpose();
        const btVector3 d = inObject[i].getOrigin() - com;
        const btMatrix3x3 shift(d.dot(d) - d.x() * d.x(), -d.x() * d.y(), -d.x() * d.z(), -d.y() * d.x(),
                                d.dot(d) - d.y() * d.y(), -d.y() * d.z(), -d.z() * d.x(), -d.z() * d.y(),
                                d.dot(d) - d.z() * d.z());
        for (int row = 0; row < 3; ++row) inertia[row] += rotated[row] + shift[row] * m;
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
    body.depth_ = DepthOf(body.transform());
    AddToBullet(body);
}

void PhysicsWorld::DropConstraint(Joint& joint) {
    if (!joint.constraint_) return;
    bullet_->world.removeConstraint(joint.constraint_.get());
    joint.constraint_.reset();
    joint.own_ = joint.other_ = nullptr;
}

void PhysicsWorld::DropConstraintsOf(Rigidbody& body) {
    for (Joint* j : joints_) {
        if (j->constraint_ && (j->own_ == &body || j->other_ == &body)) DropConstraint(*j);
    }
}

void PhysicsWorld::CreateConstraint(Joint& joint, Rigidbody& own, Rigidbody* other) {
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
            joint.frameOther_ = btTransform(rotation, bullet::ToBt(joint.connectedAnchor));
        }
        joint.framesKnown_ = true;
    }
    const btTransform ownFrame = btTransform(btQuaternion::getIdentity(), bullet::ToBt(-own.com_)) * joint.frameOwn_;
    const btTransform otherFrame =
        other ? btTransform(btQuaternion::getIdentity(), bullet::ToBt(-other->com_)) * joint.frameOther_ : joint.frameOther_;
    btRigidBody& b = other ? *other->body_ : btTypedConstraint::getFixedBody();
    joint.constraint_ = joint.MakeConstraint(*own.body_, b, ownFrame, otherFrame);
    joint.Configure(*joint.constraint_);
    joint.constraint_->setOverrideNumSolverIterations(joint.solverIterations > 0 ? joint.solverIterations : -1);
    joint.constraint_->setJointFeedback(&joint.feedback_);
    bullet_->world.addConstraint(joint.constraint_.get(), !joint.enableCollision);
    joint.own_ = &own;
    joint.other_ = other;
    joint.settingsDirty_ = false;
}

void PhysicsWorld::SyncJoints() {
    for (Joint* j : joints_) {
        if (j->broken_) continue;
        Rigidbody* own = j->OwnBody();
        Rigidbody* other = j->connectedBody.Get();
        const bool ready = own && own->physics_ == this && own->inBullet_ && !j->ConnectionLost() && other != own &&
                           (!other || (other->physics_ == this && other->inBullet_));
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

void PhysicsWorld::MaybeReset() {
    if (!bulletUsed_ || bullet_->world.getNumCollisionObjects() > 0 || bullet_->world.getNumConstraints() > 0) return;
    // Everything simulated has left (objects made since wait to be added): start from fresh caches, so that
    // a rebuilt scene runs as it would in a new world.
    bullet_ = std::make_unique<BulletWorld>(*this);
    ApplyWorldSettings();
    // Static triggers are not Bullet's; they join the new tracker at the next sync.
    triggers_ = std::make_unique<TriggerTracker>(*this);
    for (Collider* c : colliders_) c->triggerSlot_ = -1;
    contactsBefore_.clear();
    contactsNow_.clear();
    bulletUsed_ = false;
}

void PhysicsWorld::Sync() {
    if (stepping_) return;
    MaybeReset();
    // Every step: layer, trigger, scale, parenting and static pose changes.
    SyncColliders();
    if (!structureDirty_) return;
    structureDirty_ = false;
    for (Rigidbody* b : bodies_) {
        if (b->dirty_) RebuildBody(*b);
    }
    SyncJoints();
}

void PhysicsWorld::ResetSimulation() {
    if (stepping_) return;
    for (Joint* j : joints_) DropConstraint(*j);
    for (Rigidbody* b : bodies_) {
        if (b->inBullet_) RemoveFromBullet(*b);
        b->dirty_ = true;
    }
    for (Collider* c : colliders_) {
        DetachShape(*c);
        c->shapeDirty_ = true;
    }
    bullet_ = std::make_unique<BulletWorld>(*this);
    ApplyWorldSettings();
    triggers_ = std::make_unique<TriggerTracker>(*this);
    for (Collider* c : colliders_) c->triggerSlot_ = -1;
    structureDirty_ = true;
    Sync();
}

// The step ------------------------------------------------------------------------------------------------

void PhysicsWorld::SyncTransforms() {
    for (Rigidbody* body : bodies_) {
        if (!body->inBullet_) continue;
        btRigidBody& b = *body->body_;
        const Transform& t = body->transform();
        btTransform objectPose = PoseOf(t);
        if (body->isKinematic) {
            if (body->movePosition_) objectPose.setOrigin(bullet::ToBt(*body->movePosition_));
            if (body->moveRotation_) objectPose.setRotation(bullet::ToBt(*body->moveRotation_));
            body->start_ = b.getWorldTransform();
            body->target_ = body->CenterOfMassPose(objectPose);
        } else {
            bool teleport = t.Version() != body->writtenVersion_;
            if (body->movePosition_ || body->moveRotation_) {
                objectPose = body->ObjectPoseOf(b.getCenterOfMassTransform());
                if (body->movePosition_) objectPose.setOrigin(bullet::ToBt(*body->movePosition_));
                if (body->moveRotation_) objectPose.setRotation(bullet::ToBt(*body->moveRotation_));
                body->movePosition_.reset();
                body->moveRotation_.reset();
                teleport = true;
            }
            if (teleport) {
                b.setCenterOfMassTransform(body->CenterOfMassPose(objectPose));
                b.activate(true);
            }
            body->start_ = b.getCenterOfMassTransform();
        }
        body->writtenVersion_ = t.Version();
        for (Collider* c : body->members_) c->start_ = body->start_ * c->local_;
    }
}

void PhysicsWorld::BeginSubstep(int index, int count, float h) {
    const btScalar f = static_cast<btScalar>(index + 1) / static_cast<btScalar>(count);
    for (Rigidbody* body : bodies_) {
        if (!body->inBullet_) continue;
        btRigidBody& b = *body->body_;
        if (body->isKinematic) {
            const btTransform previous = b.getWorldTransform();
            btTransform pose;
            pose.setOrigin(body->start_.getOrigin().lerp(body->target_.getOrigin(), f));
            pose.setRotation(body->start_.getRotation().slerp(body->target_.getRotation(), f));
            btVector3 linear, angular;
            btTransformUtil::calculateVelocity(previous, pose, h, linear, angular);
            b.setInterpolationWorldTransform(previous);
            b.setWorldTransform(pose);
            b.setLinearVelocity(linear);
            b.setAngularVelocity(angular);
            body->preVelocity_ = linear;
        } else {
            if (body->force_ != glm::vec3(0.0f)) b.applyCentralForce(bullet::ToBt(body->force_));
            if (body->torque_ != glm::vec3(0.0f)) b.applyTorque(bullet::ToBt(body->torque_));
            body->preVelocity_ = b.getLinearVelocity();
            body->substepStart_ = b.getWorldTransform();
        }
    }
    for (Joint* j : joints_) {
        if (!j->constraint_) continue;
        j->feedback_.m_appliedForceBodyA.setZero();
        j->feedback_.m_appliedTorqueBodyA.setZero();
        j->feedback_.m_appliedForceBodyB.setZero();
        j->feedback_.m_appliedTorqueBodyB.setZero();
        j->chainLinear_.setZero();
        j->chainAngular_.setZero();
        j->BeforeSubstep(*j->constraint_, h);
    }
}

void PhysicsWorld::AfterSolve() {
    for (JointChain* chain : chains_) chain->SolveVelocities();
}

void PhysicsWorld::SweepCompounds() {
    // Bullet sweeps only convex bodies; bodies of several shapes get the same swept-sphere clamp here.
    struct Sweep : btCollisionWorld::ClosestConvexResultCallback {
        Sweep(btRigidBody& me, const btVector3& from, const btVector3& to, btOverlappingPairCache& pairs)
            : ClosestConvexResultCallback(from, to), self(me), cache(pairs) {}
        bool needsCollision(btBroadphaseProxy* proxy) const override {
            const auto* other = static_cast<const btCollisionObject*>(proxy->m_clientObject);
            return other != &self && other->hasContactResponse() &&
                   ClosestConvexResultCallback::needsCollision(proxy) &&
                   cache.needsBroadphaseCollision(proxy, self.getBroadphaseHandle()) &&
                   self.checkCollideWith(other);
        }
        btRigidBody& self;
        btOverlappingPairCache& cache;
    };
    for (Rigidbody* body : bodies_) {
        if (!body->inBullet_ || body->isKinematic || body->solids_.size() < 2) continue;
        btRigidBody& b = *body->body_;
        const btScalar threshold = b.getCcdMotionThreshold();
        const btVector3 from = body->substepStart_.getOrigin();
        const btVector3 to = b.getWorldTransform().getOrigin();
        if (threshold <= 0 || (to - from).length2() <= threshold * threshold || !b.getBroadphaseHandle()) continue;
        Sweep sweep(b, from, to, *bullet_->broadphase.getOverlappingPairCache());
        sweep.m_collisionFilterGroup = b.getBroadphaseHandle()->m_collisionFilterGroup;
        sweep.m_collisionFilterMask = b.getBroadphaseHandle()->m_collisionFilterMask;
        const btSphereShape sphere(b.getCcdSweptSphereRadius());
        const btTransform start(b.getWorldTransform().getBasis(), from);
        const btTransform end(b.getWorldTransform().getBasis(), to);
        bullet_->world.convexSweepTest(&sphere, start, end, sweep);
        if (!sweep.hasHit() || sweep.m_closestHitFraction >= 1) continue;
        btTransform clamped = b.getWorldTransform();
        clamped.setOrigin(from.lerp(to, sweep.m_closestHitFraction));
        b.setWorldTransform(clamped);
        b.setInterpolationWorldTransform(clamped);
    }
}

void PhysicsWorld::AfterSubstep(float h) {
    SweepCompounds();
    for (JointChain* chain : chains_) chain->ProjectPositions();
    CheckBreaks(h);
    CollectContacts();
}

void PhysicsWorld::BreakJoint(Joint& joint, float force) {
    // Still inside Bullet's step: stop the constraint now, take it out once the step is over.
    joint.constraint_->setEnabled(false);
    joint.broken_ = true;
    events_->AddBreak(joint, force);
    world_.Destroy(joint);
}

void PhysicsWorld::CheckBreaks(float h) {
    for (Joint* j : joints_) {
        if (!j->constraint_ || j->broken_) continue;
        const btGeneric6DofSpring2Constraint& c = *j->constraint_;
        const btRigidBody& a = c.getRigidBodyA();
        const btVector3 force = j->feedback_.m_appliedForceBodyA + j->chainLinear_ / h;
        const btVector3 torqueAtCentre = j->feedback_.m_appliedTorqueBodyA + j->chainAngular_ / h;
        const btVector3 arm = a.getCenterOfMassTransform() * c.getFrameOffsetA().getOrigin() - a.getCenterOfMassPosition();
        const btVector3 torque = torqueAtCentre - arm.cross(force);
        j->currentForce_ = bullet::ToGlm(force);
        j->currentTorque_ = bullet::ToGlm(torque);
        if (force.length() > j->breakForce || torque.length() > j->breakTorque) BreakJoint(*j, force.length());
    }
}

void PhysicsWorld::CollectContacts() {
    btCollisionDispatcher& dispatcher = bullet_->dispatcher;
    const int manifolds = dispatcher.getNumManifolds();
    for (int i = 0; i < manifolds; ++i) {
        const btPersistentManifold* m = dispatcher.getManifoldByIndexInternal(i);
        for (int p = 0; p < m->getNumContacts(); ++p) {
            const btManifoldPoint& point = m->getContactPoint(p);
            if (point.getDistance() > kContactDistance) continue;
            Collider* a = ColliderOf(m->getBody0(), point.m_index0);
            Collider* b = ColliderOf(m->getBody1(), point.m_index1);
            if (!a || !b || a == b) continue;
            const auto key = PairKey(a->serial_, b->serial_);
            if (!contactsNow_.insert(key).second || contactsBefore_.count(key)) continue;
            auto velocity = [](const Collider& c) {
                return c.attached_ && c.attached_->inBullet_ ? bullet::ToGlm(c.attached_->preVelocity_) : glm::vec3(0.0f);
            };
            const btVector3 middle = (point.getPositionWorldOnA() + point.getPositionWorldOnB()) * btScalar(0.5);
            events_->AddCollision(*a, *b, bullet::ToGlm(middle), bullet::ToGlm(point.m_normalWorldOnB),
                                  point.getDistance(), velocity(*a), velocity(*b));
        }
    }
}

void PhysicsWorld::WriteBack() {
    writeOrder_ = bodies_;
    for (Rigidbody* b : writeOrder_) b->depth_ = DepthOf(b->transform());
    // Parents first: writing a parent moves its children, whose own poses are then written over that.
    std::stable_sort(writeOrder_.begin(), writeOrder_.end(),
                     [](const Rigidbody* x, const Rigidbody* y) { return x->depth_ < y->depth_; });
    for (Rigidbody* body : writeOrder_) {
        if (!body->inBullet_) continue;
        Transform& t = body->transform();
        if (body->isKinematic) {
            if (!body->movePosition_ && !body->moveRotation_) continue;
            const btTransform pose = body->ObjectPoseOf(body->target_);
            t.SetPositionAndRotation(bullet::ToGlm(pose.getOrigin()), bullet::ToGlm(pose.getRotation()));
            body->movePosition_.reset();
            body->moveRotation_.reset();
        } else {
            if (body->body_->getActivationState() == ISLAND_SLEEPING && t.Version() == body->writtenVersion_) continue;
            const btTransform pose = body->ObjectPoseOf(body->body_->getCenterOfMassTransform());
            t.SetPositionAndRotation(bullet::ToGlm(pose.getOrigin()), bullet::ToGlm(pose.getRotation()));
        }
        body->writtenVersion_ = t.Version();
    }
}

void PhysicsWorld::EndPoses() {
    for (Rigidbody* body : bodies_) {
        if (!body->inBullet_) continue;
        const btTransform& pose = body->body_->getCenterOfMassTransform();
        for (Collider* c : body->members_) c->end_ = pose * c->local_;
    }
}

void PhysicsWorld::Step(float dt) {
    if (stepping_ || dt <= 0) return;
    Sync();
    const int count = settings_.substeps;
    const float h = dt / static_cast<float>(count);
    if (h != substepTime_) {
        substepTime_ = h;
        for (Rigidbody* b : bodies_) {
            if (b->inBullet_) b->ApplyMaterial();
        }
    }
    SyncTransforms();
    contactsNow_.clear();
    stepping_ = true;
    for (int i = 0; i < count; ++i) {
        BeginSubstep(i, count, h);
        bullet_->world.stepSimulation(h, 0, h);
    }
    stepping_ = false;
    for (Joint* j : joints_) {
        if (j->broken_ && j->constraint_) DropConstraint(*j);
    }
    for (Rigidbody* b : bodies_) b->force_ = b->torque_ = glm::vec3(0.0f);
    WriteBack();
    EndPoses();
    std::vector<std::pair<Collider*, Collider*>> entered;
    triggers_->Detect(colliders_, entered);
    for (const auto& [a, b] : entered) events_->AddTrigger(*a, *b);
    contactsBefore_.swap(contactsNow_);
    events_->Deliver();
}

// Queries ------------------------------------------------------------------------------------------------

bool PhysicsWorld::Raycast(const glm::vec3& origin, const glm::vec3& direction, float maxDistance, LayerMask mask,
                           RaycastHit* hit, QueryTriggerInteraction triggers) {
    Sync();
    const float length = glm::length(direction);
    const float distance = std::min(maxDistance, kRayLimit);
    if (length < 1e-9f || !(distance > 0)) return false;
    const glm::vec3 dir = direction / length;
    const btVector3 from = bullet::ToBt(origin);
    const btVector3 to = bullet::ToBt(origin + dir * distance);

    struct Callback : btCollisionWorld::ClosestRayResultCallback {
        Callback(const btVector3& a, const btVector3& b, const PhysicsWorld& w, uint32_t l)
            : ClosestRayResultCallback(a, b), world(w), layers(l) {}
        bool needsCollision(btBroadphaseProxy* proxy) const override {
            return (static_cast<uint32_t>(proxy->m_collisionFilterGroup) & layers) != 0;
        }
        btScalar addSingleResult(btCollisionWorld::LocalRayResult& r, bool normalInWorldSpace) override {
            const int child = r.m_localShapeInfo ? r.m_localShapeInfo->m_triangleIndex : -1;
            Collider* c = world.ColliderOf(r.m_collisionObject, child);
            // A ray that starts inside a shape does not report it.
            if (!c || (LayerMask::Bit(c->layer_) & layers) == 0 || r.m_hitFraction <= 0) return m_closestHitFraction;
            collider = c;
            return ClosestRayResultCallback::addSingleResult(r, normalInWorldSpace);
        }
        const PhysicsWorld& world;
        uint32_t layers;
        Collider* collider = nullptr;
    } solid(from, to, *this, mask.bits);
    bullet_->world.rayTest(from, to, solid);

    float fraction = solid.hasHit() ? solid.m_closestHitFraction : 1.0f;
    btVector3 normal = solid.m_hitNormalWorld;
    Collider* found = solid.hasHit() ? solid.collider : nullptr;
    if (triggers == QueryTriggerInteraction::Collide) {
        float triggerFraction = fraction;
        btVector3 triggerNormal;
        if (Collider* t = triggers_->RayTest(from, to, mask.bits, triggerFraction, triggerNormal)) {
            if (triggerFraction > 0 && triggerFraction < fraction) {
                fraction = triggerFraction;
                normal = triggerNormal;
                found = t;
            }
        }
    }
    if (!found) return false;
    if (hit) {
        hit->point = origin + dir * (distance * fraction);
        hit->normal = glm::normalize(bullet::ToGlm(normal));
        hit->distance = distance * fraction;
        hit->collider = found;
        hit->rigidbody = found->attached_ && found->attached_->inBullet_ ? found->attached_ : nullptr;
    }
    return true;
}

uint64_t PhysicsWorld::StateHash() const {
    uint64_t hash = 0xcbf29ce484222325ull;
    for (const Rigidbody* body : bodies_) {
        if (!body->inBullet_) continue;
        const btRigidBody& b = *body->body_;
        const btTransform& t = b.getCenterOfMassTransform();
        for (int i = 0; i < 3; ++i) {
            hash = Mix(hash, t.getOrigin()[i]);
            for (int j = 0; j < 3; ++j) hash = Mix(hash, t.getBasis()[i][j]);
            hash = Mix(hash, b.getLinearVelocity()[i]);
            hash = Mix(hash, b.getAngularVelocity()[i]);
        }
    }
    return hash;
}

size_t PhysicsWorld::SimulatedBodyCount() const {
    return static_cast<size_t>(std::count_if(bodies_.begin(), bodies_.end(), [](const Rigidbody* b) { return b->inBullet_; }));
}

}  // namespace engine
