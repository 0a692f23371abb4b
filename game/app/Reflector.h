#pragma once

#include <cstddef>
#include <type_traits>
#include <typeindex>
#include <vector>

#include "game/app/Inject.h"

namespace game {

template <typename C>
concept DeclaresOwnInjections = requires(InjectList<C>& list) { C::DeclareInjections(list); };

template <typename C>
concept HasInjectionBase = requires { typename C::Super; } &&
                           std::is_base_of_v<typename C::Super, C> && !std::is_same_v<typename C::Super, C>;

// Finds the injectable fields of a class once and keeps them for the rest of the process: the fields the
// class declares itself, then those of its base classes (followed through `Super`, as engine types name
// their base). Main thread only.
class Reflector {
public:
    using Fields = std::vector<InjectableField>;

    template <typename C>
    static const Fields& FieldsOf();
    // The fields already found for a class by its run-time type, or nullptr when it has not been asked yet.
    static const Fields* Cached(std::type_index type);
    // How many classes have been examined; discovery happens once per class.
    static size_t CachedClassCount();

private:
    template <typename C>
    static void Collect(Fields& out);
    static const Fields& Store(std::type_index type, Fields fields);
    static Fields& ReusableList();
};

template <typename C>
const Reflector::Fields& Reflector::FieldsOf() {
    if (const Fields* cached = Cached(std::type_index(typeid(C)))) return *cached;
    Fields& scratch = ReusableList();
    Collect<C>(scratch);
    Fields fields(scratch.begin(), scratch.end());
    scratch.clear();
    return Store(std::type_index(typeid(C)), std::move(fields));
}

template <typename C>
void Reflector::Collect(Fields& out) {
    if constexpr (DeclaresOwnInjections<C>) {
        InjectList<C> list(out);
        C::DeclareInjections(list);
    }
    if constexpr (HasInjectionBase<C>) {
        using Base = typename C::Super;
        const size_t first = out.size();
        Collect<Base>(out);
        // The base's fields take a pointer to the base; the owner handed in is a C.
        for (size_t i = first; i < out.size(); ++i) {
            out[i].assign = [assign = std::move(out[i].assign)](void* owner, void* value) {
                assign(static_cast<Base*>(static_cast<C*>(owner)), value);
            };
        }
    }
}

}  // namespace game
