/*
 * Destroys the other object of a collision through the world, after checking that the collision
 * names one, since the pointer is dereferenced.
 */
#include "game/props/ObjectDestroyer.h"

#include "engine/core/GameObject.h"
#include "engine/core/TypeDefinition.h"
#include "engine/core/World.h"
#include "engine/physics/Collision.h"

namespace game {

ENGINE_DEFINE_TYPE(ObjectDestroyer)

void ObjectDestroyer::OnCollisionEnter(const engine::Collision& collision) {
    if (collision.gameObject) world().Destroy(*collision.gameObject);
}

}  // namespace game
