/*
 * Publishes the scene's container and chooses the parent container it is built on.
 */
#include "game/app/SceneContainer.h"

#include "engine/core/TypeDefinition.h"
#include "game/app/AppContainer.h"
#include "game/app/Container.h"

namespace game {

ENGINE_DEFINE_TYPE(SceneContainer)

engine::Ref<SceneContainer> SceneContainer::_instance;

void SceneContainer::Install() {
    // Set before the base install, so Instance() already returns this container while that runs.
    _instance.Reset(this);
    MonoContainer::Install();
}

void SceneContainer::CreateContainer() {
    // The flag alone decides: when it is set, AppContainer is not consulted even if _topContainer
    // is empty.
    IContainer* top = _useCustomTopContainer ? static_cast<IContainer*>(_topContainer.Get()) : AppContainer::Instance();
    _container = std::make_unique<Container>(top);
}

}  // namespace game
