#pragma once

#include <array>
#include <cstring>
#include <functional>
#include <memory>
#include <type_traits>
#include <utility>
#include <vector>

#include "engine/core/Object.h"
#include "engine/core/Ref.h"

namespace engine {

// Identifies one subscription for removal: an (object, member function) pair or a caller-chosen key.
struct HandlerKey {
    const void* object = nullptr;
    std::array<unsigned char, 2 * sizeof(void*)> function{};

    template <typename T, typename M>
    static HandlerKey Of(const T* object, M member) {
        static_assert(sizeof(M) <= sizeof(HandlerKey::function));
        HandlerKey key;
        key.object = object;
        std::memcpy(key.function.data(), &member, sizeof(M));
        return key;
    }
    static HandlerKey Of(const void* object, int tag) {
        HandlerKey key;
        key.object = object;
        std::memcpy(key.function.data(), &tag, sizeof(tag));
        return key;
    }
    friend bool operator==(const HandlerKey&, const HandlerKey&) = default;
};

// A multicast event raised synchronously in subscription order. The same handler added twice runs twice;
// Remove takes away one subscription (the last added of that key). A raise works on the list as it was
// when the raise began: handlers added or removed by a handler take effect from the next raise.
// A handler bound to an engine object is skipped once that object has been destroyed.
template <typename... Args>
class Event {
public:
    using Handler = std::function<void(Args...)>;

    template <typename T>
    void Add(T* object, void (T::*member)(Args...)) {
        Handler fn = [object, member](Args... args) { (object->*member)(std::forward<Args>(args)...); };
        AddEntry(HandlerKey::Of(object, member), std::move(fn), LivenessOf(object));
    }
    template <typename T>
    void Remove(T* object, void (T::*member)(Args...)) {
        Remove(HandlerKey::Of(object, member));
    }
    void Add(const HandlerKey& key, Handler fn) { AddEntry(key, std::move(fn), {}); }
    void Remove(const HandlerKey& key) {
        auto& list = *handlers_;
        for (size_t i = list.size(); i-- > 0;) {
            if (list[i].key == key) {
                auto copy = std::make_shared<List>(list);
                copy->erase(copy->begin() + static_cast<std::ptrdiff_t>(i));
                handlers_ = std::move(copy);
                return;
            }
        }
    }
    void Clear() { handlers_ = std::make_shared<List>(); }
    size_t Count() const { return handlers_->size(); }
    bool Empty() const { return handlers_->empty(); }

    void Invoke(Args... args) const {
        const std::shared_ptr<const List> snapshot = handlers_;
        for (const Entry& e : *snapshot) {
            if (e.liveness && !ObjectTable::IsAlive(e.liveness)) continue;
            e.fn(args...);
        }
    }
    void operator()(Args... args) const { Invoke(args...); }

private:
    struct Entry {
        HandlerKey key;
        Handler fn;
        ObjectId liveness;
    };
    using List = std::vector<Entry>;

    template <typename T>
    static ObjectId LivenessOf(T* object) {
        if constexpr (std::is_base_of_v<Object, T>) return static_cast<const Object*>(object)->Id();
        else return {};
    }
    void AddEntry(const HandlerKey& key, Handler fn, ObjectId liveness) {
        auto copy = std::make_shared<List>(*handlers_);
        copy->push_back({key, std::move(fn), liveness});
        handlers_ = std::move(copy);
    }

    // Copy-on-write, so a raise in progress keeps iterating the list it started with.
    std::shared_ptr<const List> handlers_ = std::make_shared<List>();
};

}  // namespace engine
