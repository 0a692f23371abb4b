/*
 * Filters trigger entries on one link by layer and passes the link's joint to the subscribers of
 * OnJointCollision. Start caches the sibling components that the trigger callback then uses.
 */
#include "game/gameplay/RopeCollisionHandler.h"

#include "engine/core/TypeDefinition.h"
#include "engine/physics/Collider.h"
#include "engine/physics/ConfigurableJoint.h"
#include "engine/physics/Rigidbody.h"
#include "game/base/Constants.h"

namespace game {

ENGINE_DEFINE_TYPE(RopeCollisionHandler)

void RopeCollisionHandler::Start() {
    collider = GetComponent<engine::Collider>();
    rigidbody = GetComponent<engine::Rigidbody>();
    configurableJoint = GetComponent<engine::ConfigurableJoint>();
    if (engine::Collider* own = collider.Get()) own->SetIsTrigger(true);
}

void RopeCollisionHandler::OnTriggerEnter(engine::Collider& other) {
    const int layer = other.gameObject().Layer();
    if (layer == Constants::GameConst::LAYER_AMMUNATION_ID) {
        engine::Rigidbody* link = rigidbody.Get();
        const engine::Rigidbody* projectile = other.AttachedRigidbody();
        // A projectile moving at 6 units per second adds a force of 60 along its path, before the
        // cut is reported.
        if (link && projectile) link->AddForce(projectile->Velocity() * kPushPerVelocity);
    } else if (layer != Constants::GameConst::LAYER_DESTROYER_ID) {
        return;
    }
    // Once the joint is destroyed its reference reads empty, so a severed link can still be pushed
    // but reports nothing.
    if (engine::ConfigurableJoint* joint = configurableJoint.Get(); joint && !OnJointCollision.Empty()) {
        OnJointCollision.Invoke(joint);
    }
}

}  // namespace game
