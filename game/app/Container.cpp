/*
 * Keeps bindings in a vector and a map from type to vector position, so lookup is direct while
 * iteration follows first-bind order. Init runs Install if that has not happened, injects the
 * bindings, then runs the initializables. A lookup tries the local binding first and goes to the
 * top container when there is none or it has lapsed.
 */
#include "game/app/Container.h"

#include "engine/core/Object.h"
#include "game/app/IInitializable.h"
#include "game/app/IInstaller.h"
#include "game/app/InjectorException.h"

namespace game {

Container::Container(std::vector<IInstaller*> installers) : _installers(std::move(installers)) {}

Container::Container(IContainer* topContainer) { SetTopContainer(topContainer); }

void Container::Install() {
    if (!_installed) {
        for (IInstaller* installer : _installers) installer->Install(*this);
    }
    // Set after the loop, so an installer that throws leaves it false and the next call runs the
    // installers again from the first.
    _installed = true;
}

void Container::Init() {
    if (!_installed) Install();
    if (_initialized) return;
    // Counts taken first: what an injection or an initializable adds is not part of this start-up.
    const size_t bound = _components.size();
    for (size_t i = 0; i < bound; ++i) {
        const Binding& binding = _components[i].second;
        if (!binding.Lapsed() && binding.inject) binding.inject(*this);
    }
    const size_t initializables = _initializables.size();
    for (size_t i = 0; i < initializables; ++i) _initializables[i]->Init();
    _initialized = true;
}

const Binding* Container::Find(std::type_index type) const {
    auto it = slots_.find(type);
    if (it == slots_.end()) return nullptr;
    const Binding& binding = _components[it->second].second;
    return binding.Lapsed() ? nullptr : &binding;
}

IContainer* Container::Top() const {
    // The id is checked before the pointer is handed out, because the pointer dangles once an
    // engine object is destroyed. A top container that is not an engine object has no id to check
    // and must outlive this one.
    if (topObject_ && !engine::ObjectTable::IsAlive(topObject_)) return nullptr;
    return _topContainer;
}

void* Container::Component(std::type_index type) {
    if (const Binding* binding = Find(type)) return binding->component;
    if (IContainer* top = Top()) return top->Component(type);
    throw InjectorException(type);
}

bool Container::TryGetComponent(std::type_index type, void*& component) {
    if (const Binding* binding = Find(type)) {
        component = binding->component;
        return true;
    }
    if (IContainer* top = Top()) return top->TryGetComponent(type, component);
    component = nullptr;
    return false;
}

void Container::Bind(std::type_index type, Binding binding) {
    // A new type takes the next position; a type bound before keeps its own. Binding A, B, then A
    // again leaves A at 0 with the new binding and B at 1.
    auto [it, added] = slots_.try_emplace(type, _components.size());
    if (added) _components.emplace_back(type, std::move(binding));
    else _components[it->second].second = std::move(binding);
}

void Container::RegisterInitializable(IInitializable& initializable) { _initializables.push_back(&initializable); }

void Container::SetTopContainer(IContainer* container) {
    _topContainer = container;
    // The cast crosses from the container interface to the engine object the same instance may
    // also be. Null, or a plain container, gives an empty id.
    const auto* object = dynamic_cast<const engine::Object*>(container);
    topObject_ = object ? object->Id() : engine::ObjectId{};
}

std::vector<std::type_index> Container::BoundTypes() const {
    std::vector<std::type_index> types;
    types.reserve(_components.size());
    for (const auto& entry : _components) types.push_back(entry.first);
    return types;
}

}  // namespace game
