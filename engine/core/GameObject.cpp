/*
 * Implements a scene-tree node that owns its components and derives its effective state from its
 * ancestors. Activity is worked out along the parent chain on each query, and home and scene index
 * are read from the root, so moving an object under another parent needs no update of its
 * descendants.
 */
#include "engine/core/GameObject.h"

#include "engine/core/Component.h"
#include "engine/core/Log.h"
#include "engine/core/TypeDefinition.h"
#include "engine/core/World.h"

namespace engine {

ENGINE_DEFINE_TYPE(GameObject)

GameObject::GameObject(World& world, std::string_view name, ObjectHome home)
    : world_(world), transform_(*this), home_(home) {
    SetName(name);
}

GameObject::~GameObject() {
    // Components go first, newest first, while the transform they may read is still whole.
    while (!components_.empty()) components_.pop_back();
}

void GameObject::SetLayer(int layer) {
    if (layer < 0 || layer >= 32) {
        Log::Error("layer {} of \"{}\" is outside 0..31", layer, Name());
        return;
    }
    layer_ = layer;
}

bool GameObject::ActiveInHierarchy() const {
    for (const Transform* t = &transform_; t; t = t->Parent()) {
        if (!t->gameObject().activeSelf_) return false;
    }
    return true;
}

void GameObject::SetActive(bool active) {
    if (active == activeSelf_) return;
    ++world_.hierarchyChanges_;
    const bool parentActive = !transform_.Parent() || transform_.Parent()->gameObject().ActiveInHierarchy();
    activeSelf_ = active;
    // Under an inactive parent only the own flag changes, since the effective state stays
    // inactive. The flag is set before the call so that ActiveInHierarchy already gives the new
    // answer.
    if (parentActive) world_.ActivationChanged(*this, active);
}

ObjectHome GameObject::Home() const {
    const Transform* t = &transform_;
    while (t->Parent()) t = t->Parent();
    return t->gameObject().home_;
}

int GameObject::SceneIndex() const {
    const Transform* t = &transform_;
    while (t->Parent()) t = t->Parent();
    return t->gameObject().sceneIndex_;
}

Component* GameObject::AddComponent(const TypeInfo& type) {
    // Checked before Create because the static_cast below does no checking of its own.
    if (!type.IsA(Component::StaticType())) return nullptr;
    std::unique_ptr<Object> made = type.Create();
    if (!made) return nullptr;
    auto* component = static_cast<Component*>(made.release());
    Attach(std::unique_ptr<Component>(component));
    return component;
}

Component* GameObject::GetComponent(const TypeInfo& type) const {
    for (const auto& c : components_) {
        if (c->IsA(type)) return c.get();
    }
    return nullptr;
}

bool GameObject::ComponentIsA(const Component& component, const TypeInfo& type) { return component.IsA(type); }

void GameObject::Attach(std::unique_ptr<Component> component) {
    Component& c = *component;
    // The world is told last, when c can reach its object and is in the list. Moving the
    // unique_ptr does not move the component, so c stays valid.
    c.owner_ = this;
    components_.push_back(std::move(component));
    world_.OnComponentAttached(c);
}

}  // namespace engine
