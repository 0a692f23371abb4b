#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include <nlohmann/json_fwd.hpp>

namespace engine {

class Object;
class FieldReader;
class CopyContext;

// Type-erased operations on one kind of field value. One declaration per field serves loading from JSON,
// copying templates (with reference remapping) and validation.
struct FieldOps {
    std::string (*typeName)();
    void (*copy)(const void* src, void* dst, const CopyContext& context);
    void (*read)(const nlohmann::json& value, void* dst, FieldReader& reader);
};

struct FieldInfo {
    std::string name;
    const FieldOps* ops;
    std::function<void*(void*)> address;  // owner (already cast to the declaring type) -> field
};

enum class TypeKind { Object, Struct };

// Run-time description of an engine object type or a plain record type: name, base, factory and fields.
// Object types make one with ENGINE_TYPE in the class and ENGINE_DEFINE_TYPE in its source file.
class TypeInfo {
public:
    template <typename T>
    static TypeInfo Make(std::string_view name);

    const std::string& Name() const { return name_; }
    const TypeInfo* Base() const { return base_; }
    TypeKind Kind() const { return kind_; }
    bool IsA(const TypeInfo& other) const;
    bool IsAbstract() const { return !factory_; }
    std::unique_ptr<Object> Create() const;

    // Fields declared by this type only; FindField searches the base chain too.
    const std::vector<FieldInfo>& OwnFields() const { return fields_; }
    const FieldInfo* FindField(std::string_view name) const;
    // Calls fn(field, owner) for every field from the root base down; owner is cast for each level.
    void ForEachField(Object& object, const std::function<void(const FieldInfo&, void*)>& fn) const;
    void ForEachField(void* record, const std::function<void(const FieldInfo&, void*)>& fn) const;

    // Copies every declared field (objects: the whole base chain).
    void CopyFields(const Object& from, Object& to, const CopyContext& context) const;
    // Reads a JSON object of fields; unknown names and wrong values are reported to the reader.
    void ReadFields(const nlohmann::json& value, Object& object, FieldReader& reader) const;
    void ReadFields(const nlohmann::json& value, void* record, FieldReader& reader) const;

private:
    void ReadFieldsImpl(const nlohmann::json& value, const std::function<void*(const TypeInfo&)>& owner,
                        FieldReader& reader) const;

    std::string name_;
    const TypeInfo* base_ = nullptr;
    TypeKind kind_ = TypeKind::Object;
    std::unique_ptr<Object> (*factory_)() = nullptr;
    void* (*ownerOf_)(Object*) = nullptr;
    std::vector<FieldInfo> fields_;
};

template <typename V>
const FieldOps& OpsFor();

// The argument of a type's `static void DeclareFields(FieldList<T>& f)`: f("name", &T::member)...
template <typename T>
class FieldList {
public:
    explicit FieldList(std::vector<FieldInfo>& fields) : fields_(fields) {}

    template <typename V>
    FieldList& operator()(std::string_view name, V T::*member) {
        fields_.push_back({std::string(name), &OpsFor<V>(),
                           [member](void* owner) -> void* { return &(static_cast<T*>(owner)->*member); }});
        return *this;
    }

private:
    std::vector<FieldInfo>& fields_;
};

template <typename T>
concept HasDeclaredFields = requires(FieldList<T>& f) { T::DeclareFields(f); };

// Plain records (skin setups, settings rows) declare fields the same way and are read as JSON objects.
template <typename S>
const TypeInfo& RecordType();

template <typename T>
TypeInfo TypeInfo::Make(std::string_view name) {
    TypeInfo info;
    info.name_ = name;
    if constexpr (std::is_base_of_v<Object, T>) {
        info.kind_ = TypeKind::Object;
        if constexpr (!std::is_same_v<T, Object>) info.base_ = &T::Super::StaticType();
        if constexpr (!std::is_abstract_v<T> && std::is_default_constructible_v<T>) {
            info.factory_ = []() -> std::unique_ptr<Object> { return std::make_unique<T>(); };
        }
        info.ownerOf_ = [](Object* o) -> void* { return static_cast<T*>(o); };
    } else {
        info.kind_ = TypeKind::Struct;
    }
    if constexpr (HasDeclaredFields<T>) {
        FieldList<T> list(info.fields_);
        T::DeclareFields(list);
    }
    return info;
}

template <typename S>
const TypeInfo& RecordType() {
    static const TypeInfo info = TypeInfo::Make<S>(S::kTypeName);
    return info;
}

// Every concrete object type that files may name is registered here by name (see RegisterEngineTypes
// and the game's own registration), so loading never depends on static initialisers.
class TypeRegistry {
public:
    static void Register(const TypeInfo& type);
    template <typename T>
    static void Register() {
        Register(T::StaticType());
    }
    static const TypeInfo* Find(std::string_view name);
    static std::vector<const TypeInfo*> All();
};

}  // namespace engine

#define ENGINE_TYPE(Class, BaseClass)                                               \
public:                                                                             \
    using Super = BaseClass;                                                        \
    static const ::engine::TypeInfo& StaticType();                                  \
    const ::engine::TypeInfo& Type() const override { return Class::StaticType(); } \
                                                                                    \
private:

#define ENGINE_DEFINE_TYPE(Class)                                                          \
    const ::engine::TypeInfo& Class::StaticType() {                                        \
        static const ::engine::TypeInfo info = ::engine::TypeInfo::Make<Class>(#Class);    \
        return info;                                                                       \
    }
