#pragma once

#include <cstdint>
#include <limits>
#include <memory>
#include <optional>
#include <vector>

#include <LinearMath/btTransform.h>
#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

#include "engine/core/Component.h"
#include "engine/physics/PhysicsTypes.h"

class btCompoundShape;
class btRigidBody;

namespace engine {

class Collider;
class Joint;
class PhysicsWorld;

// A simulated body. Its shape is the compound of the solid colliders on its object and on descendants
// without a body of their own; its centre of mass is their volume-weighted centre and its inertia their sum
// (triggers count, so turning a collider into a trigger leaves the motion unchanged).
// A dynamic body writes its pose to the transform after each fixed step; moving the transform from code
// teleports it. A kinematic body follows its transform (also when an ancestor moves it) or MovePosition /
// MoveRotation, and pushes dynamic bodies with the velocity of that motion.
// Set the declared fields directly only before the body is enabled; at run time use the setters.
class Rigidbody : public Component {
    ENGINE_TYPE(Rigidbody, Component)

public:
    Rigidbody();
    ~Rigidbody() override;

    float Mass() const { return mass; }
    void SetMass(float value);
    // Linear and angular drag: the velocity shrinks by 1 / (1 + drag * dt) each step.
    float Drag() const { return drag; }
    void SetDrag(float value);
    float AngularDrag() const { return angularDrag; }
    void SetAngularDrag(float value);
    bool UseGravity() const { return useGravity; }
    void SetUseGravity(bool value);
    bool IsKinematic() const { return isKinematic; }
    void SetIsKinematic(bool value);
    RigidbodyConstraints Constraints() const { return constraints; }
    void SetConstraints(RigidbodyConstraints value);
    engine::CollisionDetectionMode CollisionDetectionMode() const { return collisionDetectionMode; }
    void SetCollisionDetectionMode(engine::CollisionDetectionMode mode);
    // Kinetic energy per unit mass below which the body may fall asleep; 0 keeps it awake, a negative
    // value takes the world's setting.
    float SleepThreshold() const { return sleepThreshold; }
    void SetSleepThreshold(float value);

    glm::vec3 Velocity() const;
    void SetVelocity(const glm::vec3& v);
    glm::vec3 AngularVelocity() const;  // radians per second, world space
    void SetAngularVelocity(const glm::vec3& w);
    void AddForce(const glm::vec3& force, ForceMode mode = ForceMode::Force);
    void AddTorque(const glm::vec3& torque, ForceMode mode = ForceMode::Force);
    void AddForceAtPosition(const glm::vec3& force, const glm::vec3& position, ForceMode mode = ForceMode::Force);

    // The body's pose as the simulation has it (the object's origin, not the centre of mass).
    glm::vec3 Position() const;
    glm::quat Rotation() const;
    glm::vec3 WorldCenterOfMass() const;
    // Kinematic bodies travel there during the next fixed step; dynamic ones are placed there.
    void MovePosition(const glm::vec3& position);
    void MoveRotation(const glm::quat& rotation);

    void Sleep();
    void WakeUp();
    bool IsSleeping() const;

    void OnEnable() override;
    void OnDisable() override;

    float mass = 1.0f;
    float drag = 0.0f;
    float angularDrag = 0.05f;
    bool useGravity = true;
    bool isKinematic = false;
    RigidbodyConstraints constraints = RigidbodyConstraints::None;
    engine::CollisionDetectionMode collisionDetectionMode = engine::CollisionDetectionMode::Discrete;
    float sleepThreshold = -1.0f;
    static void DeclareFields(FieldList<Rigidbody>& f) {
        f("mass", &Rigidbody::mass)("drag", &Rigidbody::drag)("angularDrag", &Rigidbody::angularDrag)(
            "useGravity", &Rigidbody::useGravity)("isKinematic", &Rigidbody::isKinematic)(
            "constraints", &Rigidbody::constraints)("collisionDetectionMode", &Rigidbody::collisionDetectionMode)(
            "sleepThreshold", &Rigidbody::sleepThreshold);
    }

private:
    friend class PhysicsWorld;
    friend class Collider;
    friend class Joint;
    friend class JointChain;
    friend class TriggerTracker;

    bool Simulated() const { return inBullet_; }
    // The declared fields as the body last took them: when it was enabled, or through a setter. Any
    // difference is a field written directly at run time, which the body would pick up only by chance.
    struct Declared {
        float mass, drag, angularDrag, sleepThreshold;
        bool useGravity, isKinematic;
        RigidbodyConstraints constraints;
        engine::CollisionDetectionMode collisionDetectionMode;
    };
    Declared DeclaredNow() const;
    void TakeDeclared() { taken_ = DeclaredNow(); }
    bool DeclaredAsTaken() const;
    void MarkDirty();
    // Applies mass, damping, gravity, factors and sleeping to the Bullet body.
    void ApplyMaterial();
    btTransform ObjectPose() const;  // the transform's world pose, without scale
    btTransform CenterOfMassPose(const btTransform& objectPose) const;
    btTransform ObjectPoseOf(const btTransform& comPose) const;

    PhysicsWorld* physics_ = nullptr;
    uint64_t serial_ = 0;
    std::unique_ptr<btRigidBody> body_;
    std::unique_ptr<btCompoundShape> compound_;
    std::vector<Collider*> solids_;  // children of the compound, in order
    std::vector<Collider*> members_;  // every collider attached, solids and triggers
    bool dirty_ = true;
    bool inBullet_ = false;
    int depth_ = 0;
    float minExtent_ = 0.1f;
    glm::vec3 com_{0.0f};  // centre of mass in the object's unscaled local frame
    btVector3 inertia_{1, 1, 1};  // principal moments for the declared mass
    glm::vec3 velocity_{0.0f};
    glm::vec3 angularVelocity_{0.0f};
    glm::vec3 force_{0.0f};
    glm::vec3 torque_{0.0f};
    std::optional<glm::vec3> movePosition_;
    std::optional<glm::quat> moveRotation_;
    uint64_t writtenVersion_ = 0;
    btTransform start_ = btTransform::getIdentity();   // centre-of-mass pose when the step began
    btTransform target_ = btTransform::getIdentity();  // kinematic: where the step ends
    btVector3 preVelocity_{0, 0, 0};                   // linear velocity before the current substep
    btTransform substepStart_ = btTransform::getIdentity();
    bool sleepRequested_ = false;
    Declared taken_{};
};

}  // namespace engine
