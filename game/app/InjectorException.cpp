/*
 * Turns a missing type into a readable error message, demangling the compiler's name for it.
 */
#include "game/app/InjectorException.h"

#include <cstdlib>
#include <memory>

#include <cxxabi.h>

namespace game {

std::string FullTypeName(std::type_index type) {
    int status = 0;
    // The demangler allocates its result with malloc, hence std::free as the deleter. On failure
    // the raw name is returned instead.
    std::unique_ptr<char, decltype(&std::free)> demangled(abi::__cxa_demangle(type.name(), nullptr, nullptr, &status),
                                                          &std::free);
    return status == 0 && demangled ? std::string(demangled.get()) : std::string(type.name());
}

InjectorException::InjectorException(std::type_index missingType)
    : std::runtime_error(FullTypeName(missingType) + " is not at container") {}

}  // namespace game
