/*
 * Creates a small moving body for physics tests. It is fully set up inside a construction scope
 * and gets its velocity only after the scope has closed.
 */
#include "support/Thrown.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"

namespace game::test {

engine::Rigidbody& ThrowSphere(engine::World& world, const glm::vec3& from, const glm::vec3& velocity, int layer) {
    // Declared outside the block because it is needed after the scope ends; the world owns the
    // body, so the returned reference lasts only as long as its object.
    engine::Rigidbody* body = nullptr;
    {
        engine::World::ConstructionScope scope(world);
        engine::GameObject& go = world.CreateGameObject("Thrown");
        go.SetLayer(layer);
        go.transform().SetPosition(from);
        body = &go.AddComponent<engine::Rigidbody>();
        body->mass = 0.2f;
        body->useGravity = false;
        body->collisionDetectionMode = engine::CollisionDetectionMode::ContinuousSpeculative;
        go.AddComponent<engine::SphereCollider>().SetRadius(0.05f);
    }
    body->SetVelocity(velocity);
    return *body;
}

}  // namespace game::test
