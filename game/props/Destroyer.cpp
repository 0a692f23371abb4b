/*
 * Destroys the object of each collider that enters, unless that object itself is on the hostage
 * layer; its parents' layers are not looked at.
 */
#include "game/props/Destroyer.h"

#include "engine/core/GameObject.h"
#include "engine/core/TypeDefinition.h"
#include "engine/core/World.h"
#include "engine/physics/Collider.h"
#include "game/base/Constants.h"

namespace game {

ENGINE_DEFINE_TYPE(Destroyer)

void Destroyer::OnTriggerEnter(engine::Collider& other) {
    if (other.gameObject().Layer() == Constants::GameConst::LAYER_HOSTAGE_ID) return;
    world().Destroy(other.gameObject());
}

}  // namespace game
