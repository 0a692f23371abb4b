/*
 * Maps the declared joint settings onto Bullet's 6-DoF spring constraint. Setters store values and
 * mark either the frames dirty, when the axes change, or just the settings. Configure writes
 * limits and the uncapped drive; BeforeSubstep then rewrites stiffness and damping when the drive
 * has a finite force cap. Fields hold degrees while Bullet takes radians, and the spring calls
 * number the angular axes 3 to 5.
 */
#include "engine/physics/ConfigurableJoint.h"

#include <algorithm>
#include <cmath>

#include <BulletDynamics/ConstraintSolver/btGeneric6DofSpring2Constraint.h>
#include <BulletDynamics/Dynamics/btRigidBody.h>
#include <glm/gtc/matrix_transform.hpp>

#include "engine/core/TypeDefinition.h"
#include "engine/physics/BulletConvert.h"

namespace engine {

ENGINE_DEFINE_TYPE(ConfigurableJoint)

namespace {
constexpr float kDegrees = 3.14159265f / 180.0f;
// Bullet's XYZ Euler decomposition cannot hold the middle angle at a right angle.
constexpr float kMaxYLimit = 89.0f;

// Lower above upper frees an axis in Bullet's 6-DoF constraint.
void Range(ConfigurableJointMotion motion, float lo, float hi, btScalar& lower, btScalar& upper) {
    // Limited sorts its ends, so 30 and -10 become [-10, 30]; Locked pins the axis at zero.
    switch (motion) {
        case ConfigurableJointMotion::Locked: lower = upper = 0; break;
        case ConfigurableJointMotion::Limited: lower = std::min(lo, hi), upper = std::max(lo, hi); break;
        case ConfigurableJointMotion::Free: lower = 1, upper = -1; break;
    }
}
}  // namespace

ConfigurableJoint::ConfigurableJoint() = default;
ConfigurableJoint::~ConfigurableJoint() = default;

void ConfigurableJoint::SetMotion(ConfigurableJointMotion x, ConfigurableJointMotion y, ConfigurableJointMotion z) {
    xMotion = x, yMotion = y, zMotion = z;
    MarkSettingsDirty();
}
void ConfigurableJoint::SetAngularMotion(ConfigurableJointMotion x, ConfigurableJointMotion y,
                                         ConfigurableJointMotion z) {
    angularXMotion = x, angularYMotion = y, angularZMotion = z;
    MarkSettingsDirty();
}
void ConfigurableJoint::SetLinearLimit(float limit) {
    linearLimit = std::abs(limit);
    MarkSettingsDirty();
}
void ConfigurableJoint::SetAngularXLimits(float lowDegrees, float highDegrees) {
    // Stored in the order given, since Range sorts them when Configure runs.
    lowAngularXLimit = lowDegrees, highAngularXLimit = highDegrees;
    MarkSettingsDirty();
}
void ConfigurableJoint::SetAngularYLimit(float degrees) {
    angularYLimit = std::abs(degrees);
    MarkSettingsDirty();
}
void ConfigurableJoint::SetAngularZLimit(float degrees) {
    angularZLimit = std::abs(degrees);
    MarkSettingsDirty();
}
void ConfigurableJoint::SetAngularDrive(const JointDrive& drive) {
    angularDrive = drive;
    MarkSettingsDirty();
}
void ConfigurableJoint::SetAxes(const glm::vec3& primary, const glm::vec3& secondary) {
    // The axes define the constraint's frame, so new limits alone would not apply them.
    axis = primary, secondaryAxis = secondary;
    MarkFramesDirty();
}

// Builds an orthonormal frame from two axes that may be unnormalized, skewed, parallel or zero, by
// removing from the second its part along the first.
glm::quat ConfigurableJoint::FrameRotation() const {
    const float axisLength = glm::length(axis);
    const glm::vec3 x = axisLength > 1e-6f ? axis / axisLength : glm::vec3(1, 0, 0);
    // With axis (1, 0, 0) and secondaryAxis (1, 1, 0) the dot product is 1, leaving y = (0, 1, 0).
    glm::vec3 y = secondaryAxis - x * glm::dot(secondaryAxis, x);
    if (glm::length(y) < 1e-6f) {
        // A zero or parallel secondary axis leaves nothing to normalize. Y replaces it unless x
        // already points nearly along Y, where Z is used so that a usable remainder is left.
        y = std::abs(x.y) < 0.9f ? glm::vec3(0, 1, 0) : glm::vec3(0, 0, 1);
        y -= x * glm::dot(y, x);
    }
    y = glm::normalize(y);
    // The cross product completes a right-handed basis, which quat_cast needs to give a pure
    // rotation.
    return glm::quat_cast(glm::mat3(x, y, glm::cross(x, y)));
}

std::unique_ptr<btGeneric6DofSpring2Constraint> ConfigurableJoint::MakeConstraint(btRigidBody& own,
                                                                                  btRigidBody& other,
                                                                                  const btTransform& frameOwn,
                                                                                  const btTransform& frameOther) const {
    // This rotation order makes Y the middle angle, the one that kMaxYLimit restricts.
    return std::make_unique<btGeneric6DofSpring2Constraint>(own, other, frameOwn, frameOther, RO_XYZ);
}

void ConfigurableJoint::Configure(btGeneric6DofSpring2Constraint& c) const {
    btVector3 lower, upper;
    // The public field may be negative even though SetLinearLimit stores a magnitude.
    const float l = std::abs(linearLimit);
    Range(xMotion, -l, l, lower[0], upper[0]);
    Range(yMotion, -l, l, lower[1], upper[1]);
    Range(zMotion, -l, l, lower[2], upper[2]);
    // All three linear axes must be locked; with one sliding axis the linear rows stay with Bullet
    // even when HeldByChain() is true.
    if (HeldByChain() && LinearLocked()) {
        // The chain's direct solve holds the anchors exactly; Bullet's solver keeps only the angular rows.
        lower = btVector3(1, 1, 1);
        upper = btVector3(0, 0, 0);
    }
    c.setLinearLowerLimit(lower);
    c.setLinearUpperLimit(upper);
    // A limit of 120 degrees becomes 89 here; the field keeps its value.
    const float ylimit = std::min(std::abs(angularYLimit), kMaxYLimit);
    // lower and upper are reused for the angles, so the linear limits must already have been
    // handed to the constraint.
    Range(angularXMotion, lowAngularXLimit * kDegrees, highAngularXLimit * kDegrees, lower[0], upper[0]);
    Range(angularYMotion, -ylimit * kDegrees, ylimit * kDegrees, lower[1], upper[1]);
    Range(angularZMotion, -std::abs(angularZLimit) * kDegrees, std::abs(angularZLimit) * kDegrees, lower[2], upper[2]);
    c.setAngularLowerLimit(lower);
    c.setAngularUpperLimit(upper);
    const bool drive = angularDrive.positionSpring > 0 || angularDrive.positionDamper > 0;
    for (int i = 3; i < 6; ++i) {
        // Called with false as well, so that removing the drive switches off springs enabled
        // earlier.
        c.enableSpring(i, drive);
        if (!drive) continue;
        // The last argument lets Bullet reduce values too stiff for its time step to stay stable.
        c.setStiffness(i, angularDrive.positionSpring, true);
        c.setDamping(i, angularDrive.positionDamper, true);
        // Angle zero is the rest pose, where the two joint frames line up.
        c.setEquilibriumPoint(i, 0);
    }
}

void ConfigurableJoint::BeforeSubstep(btGeneric6DofSpring2Constraint& c, float /*h*/) const {
    const JointDrive& d = angularDrive;
    // Without a finite cap or any drive, the values written by Configure stand.
    if (!std::isfinite(d.maximumForce) || (d.positionSpring <= 0 && d.positionDamper <= 0)) return;
    // Bullet's spring has no force cap: soften it for this substep so that it pulls with at most the cap.
    c.calculateTransforms();
    // The angles and axes read below are current only because calculateTransforms() has just run.
    const btVector3 relative = c.getRigidBodyB().getAngularVelocity() - c.getRigidBodyA().getAngularVelocity();
    for (int i = 0; i < 3; ++i) {
        const float angle = std::abs(c.getAngle(i));
        const float speed = std::abs(relative.dot(c.getAxis(i)));
        // Spring 100 with cap 20 at 0.5 rad is softened to 20 / 0.5 = 40, which pulls with 40 *
        // 0.5 = 20. Near zero the division is skipped, as the angle may be 0.
        const float k = angle > 1e-6f ? std::min(d.positionSpring, d.maximumForce / angle) : d.positionSpring;
        // Same idea for speed: damper 10 with cap 20 at 4 rad/s drops to 5.
        const float damping = speed > 1e-6f ? std::min(d.positionDamper, d.maximumForce / speed) : d.positionDamper;
        // Computed afresh from the declared drive each time, so full stiffness returns as the
        // angle shrinks.
        c.setStiffness(3 + i, k, true);
        c.setDamping(3 + i, damping, true);
    }
}

bool ConfigurableJoint::LinearLocked() const {
    // Configure relies on this before giving up Bullet's linear rows, so one Limited or Free axis
    // must make it false.
    return xMotion == ConfigurableJointMotion::Locked && yMotion == ConfigurableJointMotion::Locked &&
           zMotion == ConfigurableJointMotion::Locked;
}

bool ConfigurableJoint::AngularLocked() const {
    // Only the motion mode counts: a Limited axis with a zero range is not reported as locked.
    return angularXMotion == ConfigurableJointMotion::Locked && angularYMotion == ConfigurableJointMotion::Locked &&
           angularZMotion == ConfigurableJointMotion::Locked;
}

}  // namespace engine
