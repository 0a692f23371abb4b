#pragma once

#include <limits>

#include "engine/core/TypeInfo.h"
#include "engine/physics/Joint.h"
#include "engine/physics/PhysicsTypes.h"

namespace engine {

// A spring that pulls the joint's angles back to the rest pose, its force capped at maximumForce.
struct JointDrive {
    static constexpr const char* kTypeName = "JointDrive";
    float positionSpring = 0;
    float positionDamper = 0;
    float maximumForce = std::numeric_limits<float>::infinity();
    static void DeclareFields(FieldList<JointDrive>& f) {
        f("positionSpring", &JointDrive::positionSpring)("positionDamper", &JointDrive::positionDamper)(
            "maximumForce", &JointDrive::maximumForce);
    }
};

// A joint on Bullet's 6-DoF spring constraint. Its frame has `axis` as X and `secondaryAxis` (made
// perpendicular) as Y, in the object's local space. Each linear and angular axis is Locked, Limited or
// Free; linear axes share `linearLimit`, the X rotation is limited to [lowAngularXLimit, highAngularXLimit]
// and Y and Z to +-angularYLimit / +-angularZLimit (degrees; Y at most 89, a limit of Bullet's Euler
// decomposition). `angularDrive` acts on all three rotations.
class ConfigurableJoint : public Joint {
    ENGINE_TYPE(ConfigurableJoint, Joint)

public:
    ConfigurableJoint();
    ~ConfigurableJoint() override;

    // Run-time changes to these take effect at the next fixed step.
    void SetMotion(ConfigurableJointMotion x, ConfigurableJointMotion y, ConfigurableJointMotion z);
    void SetAngularMotion(ConfigurableJointMotion x, ConfigurableJointMotion y, ConfigurableJointMotion z);
    void SetLinearLimit(float limit);
    void SetAngularXLimits(float lowDegrees, float highDegrees);
    void SetAngularYLimit(float degrees);
    void SetAngularZLimit(float degrees);
    void SetAngularDrive(const JointDrive& drive);
    void SetAxes(const glm::vec3& primary, const glm::vec3& secondary);

    glm::vec3 axis{1, 0, 0};
    glm::vec3 secondaryAxis{0, 1, 0};
    ConfigurableJointMotion xMotion = ConfigurableJointMotion::Free;
    ConfigurableJointMotion yMotion = ConfigurableJointMotion::Free;
    ConfigurableJointMotion zMotion = ConfigurableJointMotion::Free;
    ConfigurableJointMotion angularXMotion = ConfigurableJointMotion::Free;
    ConfigurableJointMotion angularYMotion = ConfigurableJointMotion::Free;
    ConfigurableJointMotion angularZMotion = ConfigurableJointMotion::Free;
    float linearLimit = 0;
    float lowAngularXLimit = 0;
    float highAngularXLimit = 0;
    float angularYLimit = 0;
    float angularZLimit = 0;
    JointDrive angularDrive;
    static void DeclareFields(FieldList<ConfigurableJoint>& f) {
        f("axis", &ConfigurableJoint::axis)("secondaryAxis", &ConfigurableJoint::secondaryAxis)(
            "xMotion", &ConfigurableJoint::xMotion)("yMotion", &ConfigurableJoint::yMotion)(
            "zMotion", &ConfigurableJoint::zMotion)("angularXMotion", &ConfigurableJoint::angularXMotion)(
            "angularYMotion", &ConfigurableJoint::angularYMotion)("angularZMotion", &ConfigurableJoint::angularZMotion)(
            "linearLimit", &ConfigurableJoint::linearLimit)("lowAngularXLimit", &ConfigurableJoint::lowAngularXLimit)(
            "highAngularXLimit", &ConfigurableJoint::highAngularXLimit)("angularYLimit", &ConfigurableJoint::angularYLimit)(
            "angularZLimit", &ConfigurableJoint::angularZLimit)("angularDrive", &ConfigurableJoint::angularDrive);
    }

protected:
    glm::quat FrameRotation() const override;
    std::unique_ptr<btGeneric6DofSpring2Constraint> MakeConstraint(btRigidBody& own, btRigidBody& other,
                                                                  const btTransform& frameOwn,
                                                                  const btTransform& frameOther) const override;
    void Configure(btGeneric6DofSpring2Constraint& constraint) const override;
    void BeforeSubstep(btGeneric6DofSpring2Constraint& constraint, float h) const override;
    bool LinearLocked() const override;
    bool AngularLocked() const override;
};

}  // namespace engine
