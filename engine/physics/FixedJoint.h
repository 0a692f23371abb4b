#pragma once

#include "engine/physics/Joint.h"

namespace engine {

// Holds two bodies in their relative pose at the moment the joint joined the simulation.
class FixedJoint : public Joint {
    ENGINE_TYPE(FixedJoint, Joint)

public:
    FixedJoint();
    ~FixedJoint() override;

protected:
    std::unique_ptr<btGeneric6DofSpring2Constraint> MakeConstraint(btRigidBody& own, btRigidBody& other,
                                                                  const btTransform& frameOwn,
                                                                  const btTransform& frameOther) const override;
    void Configure(btGeneric6DofSpring2Constraint& constraint) const override;
    bool LinearLocked() const override { return true; }
    bool AngularLocked() const override { return true; }
};

}  // namespace engine
