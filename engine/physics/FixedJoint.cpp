/*
 * Supplies the base joint with a Bullet constraint that locks all six degrees of freedom between
 * its two bodies.
 */
#include "engine/physics/FixedJoint.h"

#include <BulletDynamics/ConstraintSolver/btFixedConstraint.h>

#include "engine/core/TypeDefinition.h"

namespace engine {

ENGINE_DEFINE_TYPE(FixedJoint)

FixedJoint::FixedJoint() = default;
FixedJoint::~FixedJoint() = default;

std::unique_ptr<btGeneric6DofSpring2Constraint> FixedJoint::MakeConstraint(btRigidBody& own, btRigidBody& other,
                                                                          const btTransform& frameOwn,
                                                                          const btTransform& frameOther) const {
    return std::make_unique<btFixedConstraint>(own, other, frameOwn, frameOther);
}

// Nothing is left to set: the btFixedConstraint constructor already puts both limits of each axis
// at zero.
void FixedJoint::Configure(btGeneric6DofSpring2Constraint& /*constraint*/) const {}

}  // namespace engine
