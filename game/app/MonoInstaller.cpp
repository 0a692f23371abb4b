/*
 * Hands the two declared lists to RegisterEach, components before data assets, with the game
 * object's name and the field's name as labels for each batch.
 */
#include "game/app/MonoInstaller.h"

#include "engine/core/GameObject.h"
#include "engine/core/TypeDefinition.h"
#include "game/app/ComponentRegistration.h"

namespace game {

ENGINE_DEFINE_TYPE(MonoInstaller)

void MonoInstaller::Install(IContainer& container) {
    const std::string& owner = gameObject().Name();
    RegisterEach(_monoBehaviours, owner, "_monoBehaviours", container);
    RegisterEach(_scriptableObjects, owner, "_scriptableObjects", container);
}

}  // namespace game
