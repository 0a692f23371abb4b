#pragma once

#include <cstdint>
#include <limits>
#include <memory>

#include <BulletDynamics/ConstraintSolver/btTypedConstraint.h>
#include <LinearMath/btTransform.h>
#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

class btGeneric6DofSpring2Constraint;
class btRigidBody;

namespace engine {

class PhysicsWorld;
class Rigidbody;

// The base of ConfigurableJoint and FixedJoint: joins the Rigidbody on the joint's own object to
// `connectedBody` (or to the world when none is given) at `anchor`, a point in the object's local space.
// The joint's rest pose is the relative pose of the two bodies when it first joins the simulation; with
// `autoConfigureConnectedAnchor` the connected anchor is the same world point at that moment. The joint is
// created once both bodies are simulated and removed while either is not; destroying or disabling the
// component frees the bodies. A joint whose force or torque exceeds its break limit in a step breaks: it
// stops holding, OnJointBreak(force) goes to the components of its object after the step, and the component
// is destroyed at the end of the frame. A joint whose connected body has been destroyed holds nothing.
class Joint : public Component {
    ENGINE_TYPE(Joint, Component)

public:
    Joint();
    ~Joint() override;

    Rigidbody* ConnectedBody() const { return connectedBody.Get(); }
    void SetConnectedBody(Rigidbody* body);
    const glm::vec3& Anchor() const { return anchor; }
    void SetAnchor(const glm::vec3& a);
    const glm::vec3& ConnectedAnchor() const { return connectedAnchor; }
    void SetConnectedAnchor(const glm::vec3& a);
    bool AutoConfigureConnectedAnchor() const { return autoConfigureConnectedAnchor; }
    void SetAutoConfigureConnectedAnchor(bool value);
    float BreakForce() const { return breakForce; }
    void SetBreakForce(float force) { breakForce = force; }
    float BreakTorque() const { return breakTorque; }
    void SetBreakTorque(float torque) { breakTorque = torque; }
    bool EnableCollision() const { return enableCollision; }
    void SetEnableCollision(bool value);
    // Solver iterations for this joint; 0 takes the world's.
    int SolverIterations() const { return solverIterations; }
    void SetSolverIterations(int iterations);

    // Force and torque (about the anchor) the joint applied to its own body in the last substep.
    glm::vec3 CurrentForce() const { return currentForce_; }
    glm::vec3 CurrentTorque() const { return currentTorque_; }
    bool IsBroken() const { return broken_; }
    // True while Bullet holds the two bodies together.
    bool IsActive() const { return constraint_ != nullptr; }
    // The anchor as each body sees it now, in world space; equal while the joint holds exactly.
    glm::vec3 WorldAnchor() const;
    glm::vec3 WorldConnectedAnchor() const;

    void OnEnable() override;
    void OnDisable() override;

    Ref<Rigidbody> connectedBody;
    glm::vec3 anchor{0.0f};
    glm::vec3 connectedAnchor{0.0f};
    bool autoConfigureConnectedAnchor = true;
    float breakForce = std::numeric_limits<float>::infinity();
    float breakTorque = std::numeric_limits<float>::infinity();
    bool enableCollision = false;
    int solverIterations = 0;
    static void DeclareFields(FieldList<Joint>& f);

protected:
    // The orientation of the joint's frame in the own object's frame.
    virtual glm::quat FrameRotation() const { return glm::quat(1, 0, 0, 0); }
    virtual std::unique_ptr<btGeneric6DofSpring2Constraint> MakeConstraint(btRigidBody& own, btRigidBody& other,
                                                                          const btTransform& frameOwn,
                                                                          const btTransform& frameOther) const = 0;
    // Limits and drives; runs after creation and after MarkSettingsDirty.
    virtual void Configure(btGeneric6DofSpring2Constraint& constraint) const = 0;
    // Runs before every substep while the joint holds (drives that adapt to the current pose).
    virtual void BeforeSubstep(btGeneric6DofSpring2Constraint& /*constraint*/, float /*h*/) const {}
    // Whether all three linear axes are held, so the direct chain solver may treat the joint as a point.
    virtual bool LinearLocked() const = 0;
    virtual bool AngularLocked() const = 0;
    void MarkSettingsDirty();
    // Whether the direct solve of a JointChain holds this joint's anchors together.
    bool HeldByChain() const { return inChain_; }
    // Anchors or axes changed: the joint is rebuilt with a new rest pose at the next step.
    void MarkFramesDirty();

private:
    friend class PhysicsWorld;
    friend class JointChain;

    Rigidbody* OwnBody() const;
    // Whether connectedBody names a body that no longer exists.
    bool ConnectionLost() const { return connectedBody.Id() && !connectedBody; }

    PhysicsWorld* physics_ = nullptr;
    uint64_t serial_ = 0;
    std::unique_ptr<btGeneric6DofSpring2Constraint> constraint_;
    btJointFeedback feedback_{};
    Rigidbody* own_ = nullptr;    // the bodies the constraint was made with
    Rigidbody* other_ = nullptr;  // nullptr: the world
    bool framesKnown_ = false;
    btTransform frameOwn_ = btTransform::getIdentity();    // in the own object's unscaled frame
    btTransform frameOther_ = btTransform::getIdentity();  // in the connected object's unscaled frame, or world
    bool broken_ = false;
    bool settingsDirty_ = false;
    bool inChain_ = false;
    bool warnedNoBody_ = false;
    glm::vec3 currentForce_{0.0f};
    glm::vec3 currentTorque_{0.0f};
    btVector3 chainLinear_{0, 0, 0};   // impulse of the direct chain solve on the own body, this substep
    btVector3 chainAngular_{0, 0, 0};  // angular impulse of the same, about the own centre of mass
};

}  // namespace engine
