#pragma once

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Ref.h"

namespace engine {
class Collider;
class ConfigurableJoint;
class Rigidbody;
}  // namespace engine

namespace game {

// Added by Rope to each of its links: turns the link's box collider into a trigger and reports whatever
// may cut the rope there. A projectile (ammunition layer) also pushes the link along its own velocity; a
// destroyer cuts without pushing; anything else passes through unnoticed.
class RopeCollisionHandler : public engine::Component {
    ENGINE_TYPE(RopeCollisionHandler, engine::Component)

public:
    static constexpr float kPushPerVelocity = 10.0f;

    // Raised with the link's joint when something that may cut the rope enters the link, while the link
    // still has its joint.
    engine::Event<engine::ConfigurableJoint*> OnJointCollision;

    engine::ConfigurableJoint* ConfigurableJoint() const { return configurableJoint.Get(); }

    void Start() override;
    void OnTriggerEnter(engine::Collider& other) override;

private:
    engine::Ref<engine::ConfigurableJoint> configurableJoint;
    engine::Ref<engine::Collider> collider;
    engine::Ref<engine::Rigidbody> rigidbody;
};

}  // namespace game
