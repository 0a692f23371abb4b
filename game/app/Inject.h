#pragma once

#include <functional>
#include <type_traits>
#include <typeindex>
#include <vector>

#include "engine/core/Object.h"
#include "engine/core/ObjectId.h"

namespace game {

// The marker of a field the container fills: a member `Inject<T> name;` listed in the class's
//   public: static void DeclareInjections(game::InjectList<Self>& f) { f(&Self::name); }
// The container fills it with the component bound under exactly T. A field of an engine object type reads
// empty once that object has been destroyed.
template <typename T>
class Inject {
public:
    using Type = T;

    T* Get() const {
        if constexpr (std::is_base_of_v<engine::Object, T>) {
            return target_ && engine::ObjectTable::IsAlive(id_) ? target_ : nullptr;
        } else {
            return target_;
        }
    }
    T* operator->() const { return Get(); }
    T& operator*() const { return *Get(); }
    explicit operator bool() const { return Get() != nullptr; }

    void Set(T* target) {
        target_ = target;
        if constexpr (std::is_base_of_v<engine::Object, T>) {
            id_ = target ? static_cast<const engine::Object*>(target)->Id() : engine::ObjectId{};
        }
    }

private:
    T* target_ = nullptr;
    engine::ObjectId id_{};
};

// One injectable field as the container sees it: the type to ask for, and how to store the answer.
struct InjectableField {
    std::type_index type;
    // owner points at the class that collected the field; value at a component of `type`.
    std::function<void(void* owner, void* value)> assign;
};

// The argument of DeclareInjections: f(&Self::field)... in declaration order.
template <typename C>
class InjectList {
public:
    explicit InjectList(std::vector<InjectableField>& out) : out_(out) {}

    template <typename T>
    InjectList& operator()(Inject<T> C::*member) {
        out_.push_back({std::type_index(typeid(T)), [member](void* owner, void* value) {
                            (static_cast<C*>(owner)->*member).Set(static_cast<T*>(value));
                        }});
        return *this;
    }

private:
    std::vector<InjectableField>& out_;
};

}  // namespace game
