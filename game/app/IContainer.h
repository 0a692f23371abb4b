#pragma once

#include <functional>
#include <memory>
#include <type_traits>
#include <typeindex>

#include "engine/core/Object.h"
#include "engine/core/ObjectId.h"
#include "game/app/Reflector.h"

namespace game {

class IContainer;
class IInitializable;

// One component as a container holds it.
struct Binding {
    // A pointer to the component as the type it is bound under.
    void* component = nullptr;
    // Set for services made for the container (an installer's `new`): the container keeps them alive.
    std::shared_ptr<void> owner;
    // Set for engine objects: the binding lapses, and reads as absent, once the object is destroyed.
    engine::ObjectId object{};
    // Fills the component's injectable fields, found from its run-time class.
    std::function<void(IContainer&)> inject;

    bool Lapsed() const { return object && !engine::ObjectTable::IsAlive(object); }
};

// A container of components bound by type, chained to a top container that answers what it lacks. The
// typed operations are templates over the virtual core below; every lookup is by the exact type a
// component was bound under.
class IContainer {
public:
    virtual ~IContainer() = default;

    // Runs the registered installers once.
    virtual void Install() = 0;
    // Injects every bound component, then initialises every registered initializable; once.
    virtual void Init() = 0;

    // The component bound under T, searched up the chain; InjectorException when none is.
    template <typename T>
    T& Component() {
        return *static_cast<T*>(Component(std::type_index(typeid(T))));
    }
    virtual void* Component(std::type_index type) = 0;

    // Binds under T, replacing what T held. Engine objects and anything else the caller keeps alive.
    template <typename T, typename U>
        requires std::is_convertible_v<U*, T*>
    void Bind(U& component) {
        Bind(std::type_index(typeid(T)), MakeBinding<T>(component, {}));
    }
    // Binds a service the container keeps alive.
    template <typename T, typename U>
        requires std::is_convertible_v<U*, T*>
    void Bind(std::shared_ptr<U> component) {
        U& target = *component;
        Bind(std::type_index(typeid(T)), MakeBinding<T>(target, std::move(component)));
    }
    virtual void Bind(std::type_index type, Binding binding) = 0;

    // Inject(obj) fills the injectable fields of obj's run-time class; Inject<T>(obj) those declared by T
    // (and T's bases). A field whose type is bound nowhere raises InjectorException and leaves the fields
    // after it unset.
    template <typename As = void, typename U>
    void Inject(U& obj);

    virtual void RegisterInitializable(IInitializable& initializable) = 0;
    // The container asked when a lookup fails here; an engine object that is destroyed stops being asked.
    virtual void SetTopContainer(IContainer* container) = 0;

    // The non-failing lookup: false, and component set to nullptr, when T is bound nowhere in the chain.
    template <typename T>
    bool TryGetComponent(T*& component) {
        void* found = nullptr;
        const bool ok = TryGetComponent(std::type_index(typeid(T)), found);
        component = ok ? static_cast<T*>(found) : nullptr;
        return ok;
    }
    virtual bool TryGetComponent(std::type_index type, void*& component) = 0;

private:
    template <typename T, typename U>
    static Binding MakeBinding(U& component, std::shared_ptr<void> owner);
    void InjectFields(void* owner, const Reflector::Fields& fields);
};

template <typename T, typename U>
Binding IContainer::MakeBinding(U& component, std::shared_ptr<void> owner) {
    Binding binding;
    binding.component = static_cast<T*>(&component);
    binding.owner = std::move(owner);
    if constexpr (std::is_base_of_v<engine::Object, U>) {
        binding.object = static_cast<const engine::Object&>(component).Id();
    }
    // Known by its class from now on, so that Inject through a base reference still finds its fields.
    Reflector::FieldsOf<U>();
    binding.inject = [target = &component](IContainer& container) { container.Inject(*target); };
    return binding;
}

template <typename As, typename U>
void IContainer::Inject(U& obj) {
    if constexpr (!std::is_void_v<As>) {
        static_assert(std::is_convertible_v<U*, As*>, "Inject<T>(obj) needs obj to be a T");
        InjectFields(static_cast<As*>(&obj), Reflector::FieldsOf<As>());
    } else {
        if constexpr (std::is_polymorphic_v<U>) {
            const std::type_index runTime(typeid(obj));
            if (runTime != std::type_index(typeid(U))) {
                if (const Reflector::Fields* fields = Reflector::Cached(runTime)) {
                    InjectFields(dynamic_cast<void*>(&obj), *fields);
                    return;
                }
                Reflector::ReportUnknownClass(runTime, std::type_index(typeid(U)));
            }
        }
        InjectFields(static_cast<void*>(&obj), Reflector::FieldsOf<U>());
    }
}

}  // namespace game
