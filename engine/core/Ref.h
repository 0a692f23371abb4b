#pragma once

#include <cassert>
#include <cstddef>
#include <type_traits>

#include "engine/core/Object.h"
#include "engine/core/ObjectId.h"

namespace engine {

// A weak handle to an engine object: tests false once its target has been destroyed (deleted at the
// end of the frame of its Destroy). T must derive from Object.
template <typename T>
class Ref {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(T* target) { Reset(target); }
    Ref(T& target) { Reset(&target); }
    template <typename U>
        requires std::is_convertible_v<U*, T*>
    Ref(const Ref<U>& other) {
        Reset(other.Get());
    }

    T* Get() const { return ptr_ && ObjectTable::IsAlive(id_) ? ptr_ : nullptr; }
    // Only on a Ref that tests true (debug builds assert it).
    T* operator->() const { return Checked(); }
    T& operator*() const { return *Checked(); }
    explicit operator bool() const { return Get() != nullptr; }
    ObjectId Id() const { return id_; }

    void Reset(T* target = nullptr);

    template <typename U>
    friend bool operator==(const Ref& a, const Ref<U>& b) {
        return a.Get() == b.Get();
    }
    friend bool operator==(const Ref& a, std::nullptr_t) { return a.Get() == nullptr; }
    friend bool operator==(const Ref& a, const T* b) { return a.Get() == b; }

private:
    T* Checked() const {
        T* target = Get();
        // Never set, or its target destroyed.
        assert(target && "dereferencing an empty Ref: test it first, or use Get(), which gives nullptr");
        return target;
    }

    T* ptr_ = nullptr;
    ObjectId id_{};
};

template <typename T>
void Ref<T>::Reset(T* target) {
    ptr_ = target;
    id_ = target ? static_cast<const Object*>(target)->Id() : ObjectId{};
}

}  // namespace engine
