#pragma once

#include <memory>
#include <typeindex>
#include <vector>

#include "engine/assets/DataAsset.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/TypeInfo.h"
#include "game/app/IContainer.h"

namespace game {

class AMonoInstaller;
class ASOInstaller;

// A scene component that owns a container, fills it from the installers and self-registering components
// its scene lists, and initialises it when created. Every IContainer operation but Install and Init is
// forwarded to the owned container, so installers handed this container bind into the owned one.
//
// Inside this class and those derived from it, `Component` names the container lookup; the engine's
// component base is spelled engine::Component.
class MonoContainer : public engine::Component, public IContainer {
    ENGINE_TYPE(MonoContainer, engine::Component)

public:
    static void DeclareFields(engine::FieldList<MonoContainer>& f);

    // Runs Init. A set-up error (an entry that is not an IComponent, a type bound nowhere) is logged as
    // one error line naming this object, not thrown into the frame; the container stays uninstalled or
    // uninitialised.
    void Awake() override;

    void Install() override;
    void Init() override;
    virtual void CreateContainer();

    using IContainer::Bind;
    using IContainer::Component;
    using IContainer::TryGetComponent;
    void* Component(std::type_index type) override;
    void Bind(std::type_index type, Binding binding) override;
    void RegisterInitializable(IInitializable& initializable) override;
    void SetTopContainer(IContainer* container) override;
    bool TryGetComponent(std::type_index type, void*& component) override;

    const std::vector<engine::Ref<AMonoInstaller>>& MonoInstallers() const { return _monoInstallers; }
    void SetMonoInstallers(std::vector<engine::Ref<AMonoInstaller>> installers) {
        _monoInstallers = std::move(installers);
    }
    const std::vector<engine::Ref<engine::Component>>& MonoComponents() const { return _monoComponents; }
    void SetMonoComponents(std::vector<engine::Ref<engine::Component>> components) {
        _monoComponents = std::move(components);
    }
    bool UseCustomTopContainer() const { return _useCustomTopContainer; }

    // The remaining editor fields, for containers built in code (scene files set them by name).
    void SetSOInstallers(std::vector<engine::Ref<ASOInstaller>> installers) { _soInstallers = std::move(installers); }
    void SetSOComponents(std::vector<engine::Ref<engine::DataAsset>> components) {
        _soComponents = std::move(components);
    }
    void SetCustomTopContainer(bool use, MonoContainer* top) {
        _useCustomTopContainer = use;
        _topContainer.Reset(top);
    }

    bool Installed() const { return _installed; }

protected:
    // A label for error lines: the object's name and this container's type.
    std::string Label() const;

    std::vector<engine::Ref<AMonoInstaller>> _monoInstallers;
    std::vector<engine::Ref<engine::Component>> _monoComponents;
    std::vector<engine::Ref<ASOInstaller>> _soInstallers;
    std::vector<engine::Ref<engine::DataAsset>> _soComponents;
    bool _useCustomTopContainer = false;
    engine::Ref<MonoContainer> _topContainer;
    std::unique_ptr<IContainer> _container;
    bool _installed = false;
};

}  // namespace game
