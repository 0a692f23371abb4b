/*
 * Keeps a component's declared fields and its Bullet body in agreement. Setters write the field,
 * push it to Bullet through ApplyMaterial or mark the body for a rebuild, and note the value in
 * taken_. Getters of motion and pose read Bullet while inBullet_ is set and otherwise fall back on
 * the stored velocities or the transform. Continuous forces gather in force_ and torque_, while
 * impulses change the velocity at once. Enabling and disabling add and remove the body through
 * SceneSync.
 */
#include "engine/physics/Rigidbody.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include <BulletCollision/CollisionShapes/btCompoundShape.h>
#include <BulletDynamics/Dynamics/btRigidBody.h>

#include "engine/core/TypeDefinition.h"
#include "engine/core/World.h"
#include "engine/physics/BulletConvert.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/SceneSync.h"
#include "engine/physics/StepRunner.h"

namespace engine {

ENGINE_DEFINE_TYPE(Rigidbody)

namespace {
// Bullet scales motion per axis by these factors, so 0 freezes an axis: freezing X and Z gives (0,
// 1, 0).
btVector3 Factors(RigidbodyConstraints c, RigidbodyConstraints x, RigidbodyConstraints y, RigidbodyConstraints z) {
    return {HasAny(c, x) ? 0.0f : 1.0f, HasAny(c, y) ? 0.0f : 1.0f, HasAny(c, z) ? 0.0f : 1.0f};
}
btVector3 LinearFactor(RigidbodyConstraints c) {
    using C = RigidbodyConstraints;
    return Factors(c, C::FreezePositionX, C::FreezePositionY, C::FreezePositionZ);
}
btVector3 AngularFactor(RigidbodyConstraints c) {
    using C = RigidbodyConstraints;
    return Factors(c, C::FreezeRotationX, C::FreezeRotationY, C::FreezeRotationZ);
}
// Bullet damps by (1 - d)^h per step of h seconds; the engine's drag shrinks velocity by 1 / (1 + drag h).
float DampingFor(float dragValue, float h) {
    if (dragValue <= 0 || h <= 0) return 0;
    // Solves (1 - d)^h = 1 / (1 + drag h) for d. Drag 1 with h = 0.02 gives 1 - 1.02^-50, about
    // 0.628. The result holds only for that h, so a different substep time needs a new damping
    // value.
    return std::clamp(1.0f - std::pow(1.0f + dragValue * h, -1.0f / h), 0.0f, 1.0f);
}
}  // namespace

Rigidbody::Rigidbody() = default;

Rigidbody::Declared Rigidbody::DeclaredNow() const {
    return {mass, drag, angularDrag, sleepThreshold, useGravity, isKinematic, constraints, collisionDetectionMode};
}

// True while no declared field differs from taken_, that is, while nobody has written a field
// behind the setters' back.
bool Rigidbody::DeclaredAsTaken() const {
    const Declared now = DeclaredNow();
    // Bits, not values: a NaN written through a setter is still what the body took.
    auto same = [](float a, float b) { return std::memcmp(&a, &b, sizeof a) == 0; };
    return same(now.mass, taken_.mass) && same(now.drag, taken_.drag) && same(now.angularDrag, taken_.angularDrag) &&
           same(now.sleepThreshold, taken_.sleepThreshold) && now.useGravity == taken_.useGravity &&
           now.isKinematic == taken_.isKinematic && now.constraints == taken_.constraints &&
           now.collisionDetectionMode == taken_.collisionDetectionMode;
}

Rigidbody::~Rigidbody() {
    // The world lists bodies by plain pointer, so a destroyed body must leave the list. physics_
    // is null once the world has gone first.
    if (physics_) physics_->sync_->RemoveBody(*this);
}

// Marks the body itself and tells the sync that something in the structure changed; without a
// world only the body's own flag is set.
void Rigidbody::MarkDirty() {
    dirty_ = true;
    if (physics_) physics_->sync_->MarkStructureDirty();
}

void Rigidbody::SetMass(float value) {
    // Kept above zero because impulses divide by the mass, and Bullet treats mass 0 as immovable.
    mass = std::max(value, 1e-6f);
    // Mass alone scales the inertia found at the last rebuild; no need to rebuild the shape.
    if (body_ && inBullet_) {
        // Bullet keeps the inverse mass, which is 0 for a kinematic body, and then there is no
        // ratio to scale by. Going from mass 2 to 6 multiplies the inertia by 3.
        const float previous = body_->getInvMass() > 0 ? 1.0f / body_->getInvMass() : 0.0f;
        if (previous > 0) inertia_ *= mass / previous;
        ApplyMaterial();
    }
    // Noted last, so DeclaredAsTaken does not take the setter's own write for a direct one.
    taken_.mass = mass;
}

void Rigidbody::SetDrag(float value) {
    drag = std::max(value, 0.0f);
    if (body_) ApplyMaterial();
    taken_.drag = drag;
}

void Rigidbody::SetAngularDrag(float value) {
    angularDrag = std::max(value, 0.0f);
    if (body_) ApplyMaterial();
    taken_.angularDrag = angularDrag;
}

void Rigidbody::SetUseGravity(bool value) {
    useGravity = value;
    if (body_) ApplyMaterial();
    taken_.useGravity = useGravity;
}

void Rigidbody::SetIsKinematic(bool value) {
    if (isKinematic == value) return;
    // Saves the motion of a dynamic body while Bullet still has it, since velocity_ and
    // angularVelocity_ are not refreshed by reading Velocity() or AngularVelocity().
    if (!isKinematic && body_ && inBullet_) {
        velocity_ = bullet::ToGlm(body_->getLinearVelocity());
        angularVelocity_ = bullet::ToGlm(body_->getAngularVelocity());
    }
    isKinematic = value;
    MarkDirty();
    taken_.isKinematic = isKinematic;
}

void Rigidbody::SetConstraints(RigidbodyConstraints value) {
    constraints = value;
    if (body_) ApplyMaterial();
    taken_.constraints = constraints;
}

void Rigidbody::SetCollisionDetectionMode(engine::CollisionDetectionMode mode) {
    collisionDetectionMode = mode;
    if (body_) ApplyMaterial();
    taken_.collisionDetectionMode = collisionDetectionMode;
}

void Rigidbody::SetSleepThreshold(float value) {
    sleepThreshold = value;
    if (body_) ApplyMaterial();
    taken_.sleepThreshold = sleepThreshold;
}

void Rigidbody::ApplyMaterial() {
    if (!body_) return;
    btRigidBody& b = *body_;
    const float h = physics_ ? physics_->step_->SubstepTime() : 0.02f;
    if (isKinematic) {
        // Setting mass 0 also sets the static flag, so the flags below must be changed after this
        // call.
        b.setMassProps(0, btVector3(0, 0, 0));
        // Bullet marks massless bodies static; a kinematic one must stay a moving object so that Bullet
        // derives its velocity from its motion.
        b.setCollisionFlags((b.getCollisionFlags() & ~btCollisionObject::CF_STATIC_OBJECT) |
                            btCollisionObject::CF_KINEMATIC_OBJECT);
        b.setActivationState(DISABLE_DEACTIVATION);
    } else {
        b.setCollisionFlags(b.getCollisionFlags() & ~btCollisionObject::CF_KINEMATIC_OBJECT);
        // A mass above zero also clears Bullet's static flag, which completes the return from
        // kinematic.
        b.setMassProps(mass, inertia_);
        // A negative value defers to the world's setting; 0 is a real choice and keeps the body
        // awake.
        const float threshold = sleepThreshold >= 0 ? sleepThreshold : (physics_ ? physics_->settings_.sleepThreshold : 0.005f);
        if (threshold <= 0) {
            b.forceActivationState(DISABLE_DEACTIVATION);
        } else {
            // Plain setActivationState cannot leave DISABLE_DEACTIVATION, so the state has to be
            // forced.
            if (b.getActivationState() == DISABLE_DEACTIVATION) b.forceActivationState(ACTIVE_TAG);
            // Energy per unit mass E = v^2 / 2, for linear and (per unit radius) angular motion alike.
            const float speed = std::sqrt(2.0f * threshold);
            b.setSleepingThresholds(speed, speed);
        }
    }
    b.setDamping(DampingFor(drag, h), DampingFor(angularDrag, h));
    b.setLinearFactor(LinearFactor(constraints));
    b.setAngularFactor(AngularFactor(constraints));
    int flags = b.getFlags();
    // With the flag set, Bullet's world leaves this body's gravity alone when the body is added or
    // the world's gravity changes; otherwise a body without gravity would get it back.
    if (useGravity) flags &= ~BT_DISABLE_WORLD_GRAVITY;
    else flags |= BT_DISABLE_WORLD_GRAVITY;
    b.setFlags(flags);
    const glm::vec3 g = physics_ ? physics_->Gravity() : glm::vec3(0, -9.81f, 0);
    b.setGravity(useGravity && !isKinematic ? bullet::ToBt(g) : btVector3(0, 0, 0));
    const bool sweeps = !isKinematic && !solids_.empty();
    const bool continuous = collisionDetectionMode != engine::CollisionDetectionMode::Discrete;
    // Motion per step beyond this length makes Bullet sweep the body; 0 turns the sweep off. With
    // minExtent_ 0.2 the limit is 0.1 for Discrete and 0.05 for the other modes, so discrete
    // bodies are swept too, only later.
    b.setCcdMotionThreshold(sweeps ? minExtent_ * (continuous ? 0.25f : 0.5f) : 0.0f);
    b.setCcdSweptSphereRadius(sweeps ? minExtent_ * 0.4f : 0.0f);
    // Recomputes the world-space inertia from the new mass properties and the present rotation;
    // until then Bullet would turn the body with the old one.
    b.updateInertiaTensor();
}

btTransform Rigidbody::ObjectPose() const {
    const Transform& t = transform();
    return bullet::ToBt(t.Position(), t.Rotation());
}

// Shifts the pose by com_ along the object's axes and leaves the rotation as it is. With com_ (0,
// 1, 0), an unrotated object at height 5 has its centre of mass at height 6.
btTransform Rigidbody::CenterOfMassPose(const btTransform& objectPose) const {
    return objectPose * btTransform(btQuaternion::getIdentity(), bullet::ToBt(com_));
}

// Undoes CenterOfMassPose, provided com_ has not changed in between.
btTransform Rigidbody::ObjectPoseOf(const btTransform& comPose) const {
    return comPose * btTransform(btQuaternion::getIdentity(), bullet::ToBt(-com_));
}

glm::vec3 Rigidbody::Velocity() const {
    return inBullet_ ? bullet::ToGlm(body_->getLinearVelocity()) : velocity_;
}

// The value is stored in every case, but Bullet gets it only for a dynamic body. A sleeping body
// would not move on its new velocity, hence the activate.
void Rigidbody::SetVelocity(const glm::vec3& v) {
    velocity_ = v;
    if (inBullet_ && !isKinematic) {
        body_->setLinearVelocity(bullet::ToBt(v));
        body_->activate();
    }
}

glm::vec3 Rigidbody::AngularVelocity() const {
    return inBullet_ ? bullet::ToGlm(body_->getAngularVelocity()) : angularVelocity_;
}

void Rigidbody::SetAngularVelocity(const glm::vec3& w) {
    angularVelocity_ = w;
    if (inBullet_ && !isKinematic) {
        body_->setAngularVelocity(bullet::ToBt(w));
        body_->activate();
    }
}

void Rigidbody::AddForce(const glm::vec3& force, ForceMode mode) {
    if (isKinematic) return;
    // setLinearVelocity does not apply the linear factor, so the velocity modes below must zero
    // the frozen axes themselves.
    const btVector3 factor = LinearFactor(constraints);
    switch (mode) {
        case ForceMode::Force: force_ += force; break;
        // Scaled by the mass so that it can share the sum in force_: an acceleration of 3 on mass
        // 2 adds a force of 6.
        case ForceMode::Acceleration: force_ += force * mass; break;
        case ForceMode::Impulse: SetVelocity(Velocity() + bullet::ToGlm(bullet::ToBt(force / mass) * factor)); break;
        case ForceMode::VelocityChange: SetVelocity(Velocity() + bullet::ToGlm(bullet::ToBt(force) * factor)); break;
    }
    if (inBullet_) body_->activate();
}

void Rigidbody::AddTorque(const glm::vec3& torque, ForceMode mode) {
    if (isKinematic) return;
    switch (mode) {
        case ForceMode::Force: torque_ += torque; break;
        case ForceMode::Acceleration:
            // An angular acceleration regardless of inertia: the torque that gives it, in world axes.
            if (inBullet_) {
                // Inertia is diagonal only in the body's own axes, so the vector is turned into
                // them, divided by the inverse inertia and turned back. An acceleration of 3 about
                // an axis with inverse inertia 0.5 needs a torque of 6. An axis with inverse 0
                // cannot turn and gets none. Outside Bullet nothing is added.
                const btMatrix3x3& basis = body_->getWorldTransform().getBasis();
                const btVector3 inv = body_->getInvInertiaDiagLocal();
                const btVector3 local = basis.transpose() * bullet::ToBt(torque);
                const btVector3 t(inv.x() > 0 ? local.x() / inv.x() : 0, inv.y() > 0 ? local.y() / inv.y() : 0,
                                  inv.z() > 0 ? local.z() / inv.z() : 0);
                torque_ += bullet::ToGlm(basis * t);
            }
            break;
        case ForceMode::VelocityChange:
            SetAngularVelocity(AngularVelocity() + bullet::ToGlm(bullet::ToBt(torque) * AngularFactor(constraints)));
            break;
        case ForceMode::Impulse:
            // Bullet applies the inertia and the angular factor itself here. A body not in Bullet
            // ignores the impulse.
            if (inBullet_) body_->applyTorqueImpulse(bullet::ToBt(torque));
            break;
    }
    if (inBullet_) body_->activate();
}

void Rigidbody::AddForceAtPosition(const glm::vec3& force, const glm::vec3& position, ForceMode mode) {
    // The mass-free modes are the same as their mass-scaled counterparts.
    const bool massFree = mode == ForceMode::VelocityChange || mode == ForceMode::Acceleration;
    // Multiplying by the mass here cancels the division in AddForce: a velocity change of 3 on
    // mass 2 becomes an impulse of 6, which again adds 3. The torque, however, then acts through
    // the body's real inertia.
    const glm::vec3 f = massFree ? force * mass : force;
    const ForceMode m = (mode == ForceMode::VelocityChange || mode == ForceMode::Impulse) ? ForceMode::Impulse : ForceMode::Force;
    AddForce(f, m);
    // The lever arm starts at the centre of mass, so a push straight through it causes no turning.
    AddTorque(glm::cross(position - WorldCenterOfMass(), f), m);
}

glm::vec3 Rigidbody::Position() const {
    if (!inBullet_) return transform().Position();
    return bullet::ToGlm(ObjectPoseOf(body_->getCenterOfMassTransform()).getOrigin());
}

glm::quat Rigidbody::Rotation() const {
    if (!inBullet_) return transform().Rotation();
    // Needs no conversion, because the object and its centre of mass share one rotation.
    return bullet::ToGlm(body_->getCenterOfMassTransform().getRotation());
}

glm::vec3 Rigidbody::WorldCenterOfMass() const {
    if (!inBullet_) return bullet::ToGlm(CenterOfMassPose(ObjectPose()).getOrigin());
    return bullet::ToGlm(body_->getCenterOfMassPosition());
}

// Only records the request; a later call replaces an earlier one.
void Rigidbody::MovePosition(const glm::vec3& position) { movePosition_ = position; }
void Rigidbody::MoveRotation(const glm::quat& rotation) { moveRotation_ = rotation; }

void Rigidbody::Sleep() {
    // Remembered even when the body is not in Bullet, until WakeUp clears it.
    sleepRequested_ = true;
    if (inBullet_ && !isKinematic) {
        body_->setLinearVelocity(btVector3(0, 0, 0));
        body_->setAngularVelocity(btVector3(0, 0, 0));
        // A body set never to sleep loses its velocity but stays awake.
        if (body_->getActivationState() != DISABLE_DEACTIVATION) body_->setActivationState(ISLAND_SLEEPING);
    }
}

void Rigidbody::WakeUp() {
    sleepRequested_ = false;
    // Forced, because Bullet otherwise does not activate static or kinematic objects.
    if (inBullet_) body_->activate(true);
}

bool Rigidbody::IsSleeping() const {
    return inBullet_ && !isKinematic && body_->getActivationState() == ISLAND_SLEEPING;
}

void Rigidbody::OnEnable() {
    // Taken before the body joins the world, so fields written directly up to now count as
    // accepted.
    TakeDeclared();
    world().Service<PhysicsWorld>().sync_->AddBody(*this);
}

void Rigidbody::OnDisable() {
    if (physics_) physics_->sync_->RemoveBody(*this);
}

}  // namespace engine
