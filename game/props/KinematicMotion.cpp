/*
 * Makes sure that colliders moved from code belong to a kinematic body, adding one only where none
 * exists. The object's own body is tried first, then its ancestors, and last the colliders below
 * it.
 */
#include "game/props/KinematicMotion.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"

namespace game {

namespace {

// Whether a collider below `object` already has a body of its own between itself and `object`.
bool HasOwnBody(const engine::Collider& collider, const engine::GameObject& object) {
    // The walk stops before `object`, so a collider on `object` itself counts as having no body.
    for (const engine::Transform* t = &collider.transform(); t && t != &object.transform(); t = t->Parent()) {
        if (t->gameObject().GetComponent<engine::Rigidbody>()) return true;
    }
    return false;
}

}  // namespace

void MoveAsKinematicBody(engine::GameObject& object) {
    if (engine::Rigidbody* body = object.GetComponent<engine::Rigidbody>()) {
        body->SetIsKinematic(true);
        body->SetUseGravity(false);
        return;
    }
    for (const engine::Transform* t = object.transform().Parent(); t; t = t->Parent()) {
        if (t->gameObject().GetComponent<engine::Rigidbody>()) return;
    }
    bool loose = false;
    for (const engine::Collider* collider : object.GetComponentsInChildren<engine::Collider>(true)) {
        // One collider without a body is enough to need the new one; those with their own body do
        // not count.
        if (!HasOwnBody(*collider, object)) loose = true;
    }
    if (!loose) return;
    engine::Rigidbody& body = object.AddComponent<engine::Rigidbody>();
    body.SetIsKinematic(true);
    body.SetUseGravity(false);
}

}  // namespace game
