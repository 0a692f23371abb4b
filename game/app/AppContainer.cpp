/*
 * Makes the installed container the application-wide instance and gives it its own Container.
 */
#include "game/app/AppContainer.h"

#include "engine/core/TypeDefinition.h"
#include "engine/core/World.h"
#include "game/app/Container.h"

namespace game {

ENGINE_DEFINE_TYPE(AppContainer)

engine::Ref<AppContainer> AppContainer::_instance;

void AppContainer::Install() {
    // Set before the base install, so code run by that install can already use Instance().
    _instance.Reset(this);
    world().DontDestroyOnLoad(gameObject());
    MonoContainer::Install();
}

void AppContainer::CreateContainer() { _container = std::make_unique<Container>(_topContainer.Get()); }

}  // namespace game
