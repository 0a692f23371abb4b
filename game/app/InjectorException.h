#pragma once

#include <stdexcept>
#include <string>
#include <typeindex>

namespace game {

// A type that is bound nowhere in the container chain: "<full type name> is not at container".
class InjectorException : public std::runtime_error {
public:
    explicit InjectorException(std::type_index missingType);
    explicit InjectorException(const std::string& message) : std::runtime_error(message) {}
};

// The type's name as C++ spells it with its namespaces ("game::VibroSettings").
std::string FullTypeName(std::type_index type);

}  // namespace game
