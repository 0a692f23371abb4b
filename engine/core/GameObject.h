#pragma once

#include <memory>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

#include "engine/core/Object.h"
#include "engine/core/Transform.h"
#include "engine/core/TypeInfo.h"

namespace engine {

class Component;
class World;

// Where a root object belongs: a loaded scene (its build index), the objects kept across scene loads,
// or template storage (never simulated, drawn or updated; only copied).
enum class ObjectHome { Scene, Persistent, Template };

// A component class that declares its own type (ENGINE_TYPE): the engine's type chain, which follows the
// class's bases, then answers what dynamic_cast would, at a fraction of the cost.
template <typename T>
concept OwnEngineType = std::is_base_of_v<Component, T> &&
                        std::is_same_v<decltype(&T::Type), const TypeInfo& (T::*)() const>;

// A node of the scene tree: a transform, a layer, an active flag and components.
class GameObject final : public Object {
    ENGINE_TYPE(GameObject, Object)

public:
    GameObject(World& world, std::string_view name, ObjectHome home);
    ~GameObject() override;

    World& world() const { return world_; }
    Transform& transform() { return transform_; }
    const Transform& transform() const { return transform_; }

    int Layer() const { return layer_; }
    void SetLayer(int layer);
    bool ActiveSelf() const { return activeSelf_; }
    bool ActiveInHierarchy() const;
    // Deactivating runs OnDisable and stops routines for this object and its descendants; physics and
    // drawing components leave the simulation and the picture from their OnDisable.
    void SetActive(bool active);

    ObjectHome Home() const;
    int SceneIndex() const;
    bool IsTemplate() const { return Home() == ObjectHome::Template; }
    bool IsDestroyed() const { return destroyed_; }

    template <typename T, typename... Args>
    T& AddComponent(Args&&... args) {
        static_assert(std::is_base_of_v<Component, T>);
        auto component = std::make_unique<T>(std::forward<Args>(args)...);
        T& ref = *component;
        Attach(std::move(component));
        return ref;
    }
    // By type name from the registry; nullptr for an abstract or unknown type.
    Component* AddComponent(const TypeInfo& type);

    template <typename T>
    T* GetComponent() const {
        if constexpr (OwnEngineType<T>) {
            return static_cast<T*>(GetComponent(T::StaticType()));
        } else {
            for (const auto& c : components_) {
                if (auto* t = dynamic_cast<T*>(c.get())) return t;
            }
        }
        return nullptr;
    }
    Component* GetComponent(const TypeInfo& type) const;
    template <typename T>
    void GetComponents(std::vector<T*>& out) const {
        if constexpr (OwnEngineType<T>) {
            const TypeInfo& type = T::StaticType();
            for (const auto& c : components_) {
                if (ComponentIsA(*c, type)) out.push_back(static_cast<T*>(c.get()));
            }
        } else {
            for (const auto& c : components_) {
                if (auto* t = dynamic_cast<T*>(c.get())) out.push_back(t);
            }
        }
    }
    template <typename T>
    T* GetComponentInChildren(bool includeInactive = false) const;
    template <typename T>
    std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const;
    template <typename T>
    T* GetComponentInParent() const;

    const std::vector<std::unique_ptr<Component>>& Components() const { return components_; }

private:
    friend class World;
    friend class Transform;
    void Attach(std::unique_ptr<Component> component);
    static bool ComponentIsA(const Component& component, const TypeInfo& type);

    World& world_;
    Transform transform_;
    std::vector<std::unique_ptr<Component>> components_;
    int layer_ = 0;
    bool activeSelf_ = true;
    bool destroyed_ = false;
    bool dying_ = false;
    bool wakeQueued_ = false;  // listed for the closing construction scope  // its OnDisable/OnDestroy pass has begun; deleted before that pass returns
    ObjectHome home_;  // meaningful on roots; children belong where their root does
    int sceneIndex_ = 0;
};

template <typename T>
T* GameObject::GetComponentInChildren(bool includeInactive) const {
    if (!includeInactive && !ActiveInHierarchy()) return nullptr;
    if (T* t = GetComponent<T>()) return t;
    for (Transform* child : transform_.Children()) {
        if (T* t = child->gameObject().GetComponentInChildren<T>(includeInactive)) return t;
    }
    return nullptr;
}

template <typename T>
std::vector<T*> GameObject::GetComponentsInChildren(bool includeInactive) const {
    std::vector<T*> out;
    auto visit = [&](const GameObject& go, auto& self) -> void {
        if (!includeInactive && !go.ActiveInHierarchy()) return;
        go.GetComponents<T>(out);
        for (Transform* child : go.transform_.Children()) self(child->gameObject(), self);
    };
    visit(*this, visit);
    return out;
}

template <typename T>
T* GameObject::GetComponentInParent() const {
    for (const Transform* t = &transform_; t; t = t->Parent()) {
        if (T* found = t->gameObject().GetComponent<T>()) return found;
    }
    return nullptr;
}

}  // namespace engine
