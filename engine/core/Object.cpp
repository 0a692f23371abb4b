/*
 * Ties an object's life to its table slot: construction takes an id, and destruction retires it,
 * which empties every Ref.
 */
#include "engine/core/Object.h"

#include "engine/core/TypeDefinition.h"

namespace engine {

Object::Object() : id_(ObjectTable::Register(this)) {}

Object::~Object() { ObjectTable::Unregister(id_); }

const TypeInfo& Object::StaticType() {
    static const TypeInfo info = TypeInfo::Make<Object>("Object");
    return info;
}

bool Object::IsA(const TypeInfo& type) const { return Type().IsA(type); }

}  // namespace engine
