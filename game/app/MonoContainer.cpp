/*
 * Lets a scene object act as a container by forwarding to one it owns. Awake calls Init, which
 * installs if needed and then initialises the owned container. Install creates that container
 * before anything else, because until then lookups find nothing and bindings, initializables and
 * top containers are logged and dropped.
 */
#include "game/app/MonoContainer.h"

#include <exception>

#include <fmt/format.h>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/TypeDefinition.h"
#include "game/app/AMonoInstaller.h"
#include "game/app/ASOInstaller.h"
#include "game/app/ComponentRegistration.h"
#include "game/app/Container.h"
#include "game/app/InjectorException.h"
#include "game/app/SceneContainer.h"

namespace game {

ENGINE_DEFINE_TYPE(MonoContainer)

void MonoContainer::DeclareFields(engine::FieldList<MonoContainer>& f) {
    // Scene files set these fields by the quoted names, so changing a string breaks the link with
    // scenes that use it.
    f("_monoInstallers", &MonoContainer::_monoInstallers)("_monoComponents", &MonoContainer::_monoComponents)(
        "_soInstallers", &MonoContainer::_soInstallers)("_soComponents", &MonoContainer::_soComponents)(
        "_useCustomTopContainer", &MonoContainer::_useCustomTopContainer)("_topContainer",
                                                                          &MonoContainer::_topContainer);
}

std::string MonoContainer::Label() const { return fmt::format("{} ({})", gameObject().Name(), Type().Name()); }

void MonoContainer::Awake() {
    try {
        Init();
    } catch (const std::exception& e) {
        engine::Log::Error("{}: the container did not start: {}", Label(), e.what());
    }
}

void MonoContainer::Init() {
    if (!_installed) Install();
    // Safe to repeat with the plain container, whose own flag makes a second call do nothing once
    // the first has succeeded.
    _container->Init();
}

void MonoContainer::Install() {
    if (_installed) return;
    CreateContainer();
    // Bound ahead of the installers so that they can already look it up, and can replace it by
    // binding the same type.
    Bind<engine::GameObject>(gameObject());
    const std::string label = Label();
    InstallEach(_monoInstallers, label, "_monoInstallers", *this);
    InstallEach(_soInstallers, label, "_soInstallers", *this);
    RegisterEach(_monoComponents, label, "_monoComponents", *this);
    RegisterEach(_soComponents, label, "_soComponents", *this);
    // The container made by CreateContainer below has no installers of its own, so for it this
    // call only sets its installed flag.
    _container->Install();
    // Reached only if no step above threw. Otherwise the next Install creates a fresh container,
    // and the partly filled one is discarded with its bindings.
    _installed = true;
}

void MonoContainer::CreateContainer() {
    // With the custom flag set there is no fallback to the scene container, even if the reference
    // is empty. The choice is made once: changing the two fields later does not affect a container
    // already created.
    IContainer* top = _useCustomTopContainer ? _topContainer.Get() : SceneContainer::Instance();
    _container = std::make_unique<Container>(top);
}

void* MonoContainer::Component(std::type_index type) {
    // Before CreateContainer nothing is bound here and there is no chain to ask.
    if (!_container) throw InjectorException(type);
    return _container->Component(type);
}

bool MonoContainer::TryGetComponent(std::type_index type, void*& component) {
    if (!_container) {
        component = nullptr;
        return false;
    }
    return _container->TryGetComponent(type, component);
}

void MonoContainer::Bind(std::type_index type, Binding binding) {
    if (!_container) {
        engine::Log::Error("{}: {} bound before the container exists; the binding is dropped", Label(),
                           FullTypeName(type));
        // The binding was passed by value, so its share of any owned service is released on
        // return.
        return;
    }
    _container->Bind(type, std::move(binding));
}

void MonoContainer::RegisterInitializable(IInitializable& initializable) {
    if (!_container) {
        engine::Log::Error("{}: an initializable registered before the container exists is dropped", Label());
        return;
    }
    _container->RegisterInitializable(initializable);
}

void MonoContainer::SetTopContainer(IContainer* container) {
    if (!_container) {
        engine::Log::Error("{}: the top container set before the container exists is dropped", Label());
        return;
    }
    _container->SetTopContainer(container);
}

}  // namespace game
