#pragma once

#include <string>
#include <string_view>

#include "engine/core/ObjectId.h"

namespace engine {

class TypeInfo;

// The base of everything that Ref can point at: game objects, components and data assets.
class Object {
public:
    Object();
    virtual ~Object();
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;

    ObjectId Id() const { return id_; }
    const std::string& Name() const { return name_; }
    void SetName(std::string_view name) { name_ = name; }

    static const TypeInfo& StaticType();
    virtual const TypeInfo& Type() const = 0;
    bool IsA(const TypeInfo& type) const;

private:
    ObjectId id_;
    std::string name_;
};

}  // namespace engine
