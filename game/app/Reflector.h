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
//
// C++ cannot list a class's fields from its run-time type alone, so a class becomes known by its run-time
// type when it is first bound, injected or asked for as itself. A class that is injected through a
// reference to its base before any of that happens must be registered (Register<C>(), from the library's
// Register...Types()).
class Reflector {
public:
    using Fields = std::vector<InjectableField>;

    template <typename C>
    static const Fields& FieldsOf();
    template <typename C>
    static void Register() {
        FieldsOf<C>();
    }
    // The fields already found for a class by its run-time type, or nullptr when it has not been asked yet.
    static const Fields* Cached(std::type_index type);
    // How many classes have been examined; discovery happens once per class.
    static size_t CachedClassCount();
    // One error line, once per run-time class, for an injection through a base reference of a class that
    // is not known yet; the fields of the base are filled.
    static void ReportUnknownClass(std::type_index runTime, std::type_index declared);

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
