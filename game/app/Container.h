#pragma once

#include <typeindex>
#include <unordered_map>
#include <utility>
#include <vector>

#include "engine/core/ObjectId.h"
#include "game/app/IContainer.h"

namespace game {

class IInstaller;

// The plain container: bindings in the order their types were first bound, installers given at
// construction, initializables in registration order. Main thread only.
class Container final : public IContainer {
public:
    Container() = default;
    explicit Container(std::vector<IInstaller*> installers);
    explicit Container(IContainer* topContainer);

    using IContainer::Bind;
    using IContainer::Component;
    using IContainer::TryGetComponent;

    void Install() override;
    // Stops at the first error, which propagates; Init may then be called again.
    void Init() override;
    void* Component(std::type_index type) override;
    void Bind(std::type_index type, Binding binding) override;
    void RegisterInitializable(IInitializable& initializable) override;
    void SetTopContainer(IContainer* container) override;
    bool TryGetComponent(std::type_index type, void*& component) override;

    bool Installed() const { return _installed; }
    bool Initialized() const { return _initialized; }
    // Types bound here (not up the chain), in iteration order.
    std::vector<std::type_index> BoundTypes() const;

private:
    // Null for a type not bound here or bound to an engine object since destroyed.
    const Binding* Find(std::type_index type) const;
    IContainer* Top() const;

    std::vector<std::pair<std::type_index, Binding>> _components;
    std::unordered_map<std::type_index, size_t> slots_;  // type -> position in _components
    std::vector<IInstaller*> _installers;
    std::vector<IInitializable*> _initializables;
    bool _installed = false;
    bool _initialized = false;
    IContainer* _topContainer = nullptr;
    engine::ObjectId topObject_{};  // set when the top container is an engine object
};

}  // namespace game
