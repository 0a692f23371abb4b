#pragma once

#include "engine/core/Component.h"

namespace game {

// A diagnostic aid for tuning joints: writes the break force of every joint of its object that breaks
// through the physics engine's limit to the log. Takes no part in play.
class JointForceChecker : public engine::Component {
    ENGINE_TYPE(JointForceChecker, engine::Component)

public:
    void OnJointBreak(float breakForce) override;

    static void DeclareFields(engine::FieldList<JointForceChecker>&) {}
};

}  // namespace game
