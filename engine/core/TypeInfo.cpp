/*
 * Looks up and applies the field tables that describe types at run time, and maps type names to
 * those descriptions. A table holds just its own type's fields, so searches climb from the most
 * derived type towards the root base. A field's address is worked out from a pointer to the
 * declaring type, so an object is cast anew for each level, while a plain record is passed as it
 * is. The actual reading and copying is left to the field's ops.
 */
#include "engine/core/TypeInfo.h"

#include <map>

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include "engine/core/FieldReader.h"
#include "engine/core/Object.h"

namespace engine {

bool TypeInfo::IsA(const TypeInfo& other) const {
    for (const TypeInfo* t = this; t; t = t->base_) {
        // Compares addresses, which relies on one TypeInfo instance per type.
        if (t == &other) return true;
    }
    return false;
}

std::unique_ptr<Object> TypeInfo::Create() const { return factory_ ? factory_() : nullptr; }

const FieldInfo* TypeInfo::FindField(std::string_view name) const {
    // If a derived type and a base declare the same name, the derived field wins.
    for (const TypeInfo* t = this; t; t = t->base_) {
        for (const FieldInfo& f : t->fields_) {
            if (f.name == name) return &f;
        }
    }
    return nullptr;
}

void TypeInfo::ForEachField(Object& object, const std::function<void(const FieldInfo&, void*)>& fn) const {
    if (base_) base_->ForEachField(object, fn);
    if (fields_.empty()) return;
    void* owner = ownerOf_(&object);
    for (const FieldInfo& f : fields_) fn(f, owner);
}

void TypeInfo::ForEachField(void* record, const std::function<void(const FieldInfo&, void*)>& fn) const {
    for (const FieldInfo& f : fields_) fn(f, record);
}

void TypeInfo::CopyFields(const Object& from, Object& to, const CopyContext& context) const {
    for (const TypeInfo* t = this; t; t = t->base_) {
        if (t->fields_.empty()) continue;
        // The cast is there because ownerOf_ takes a mutable pointer; the source is handed to copy
        // as const.
        void* src = t->ownerOf_(const_cast<Object*>(&from));
        void* dst = t->ownerOf_(&to);
        for (const FieldInfo& f : t->fields_) f.ops->copy(f.address(src), f.address(dst), context);
    }
}

void TypeInfo::ReadFieldsImpl(const nlohmann::json& value,
                              const std::function<void*(const TypeInfo&)>& ownerFor, FieldReader& reader) const {
    if (!value.is_object()) {
        reader.Error(fmt::format("expected an object of {} fields, found {}", name_, value.type_name()));
        return;
    }
    for (const auto& [key, fieldValue] : value.items()) {
        const FieldInfo* field = nullptr;
        // Remembered because the field's address needs the owner cast to this type, not to the
        // most derived one.
        const TypeInfo* declaring = nullptr;
        for (const TypeInfo* t = this; t && !field; t = t->base_) {
            for (const FieldInfo& f : t->fields_) {
                if (f.name == key) {
                    field = &f;
                    declaring = t;
                    break;
                }
            }
        }
        // Pushed before the check, so an unknown name is reported under its own key too. One bad
        // field does not stop the others from being read.
        reader.Push(key);
        if (!field) {
            reader.Error(fmt::format("{} has no field \"{}\"", name_, key));
        } else {
            field->ops->read(fieldValue, field->address(ownerFor(*declaring)), reader);
        }
        reader.Pop();
    }
}

void TypeInfo::ReadFields(const nlohmann::json& value, Object& object, FieldReader& reader) const {
    ReadFieldsImpl(value, [&object](const TypeInfo& t) { return t.ownerOf_(&object); }, reader);
}

void TypeInfo::ReadFields(const nlohmann::json& value, void* record, FieldReader& reader) const {
    ReadFieldsImpl(value, [record](const TypeInfo&) { return record; }, reader);
}

namespace {
// Built on first use, so registering does not depend on the order of static initialisers.
std::map<std::string, const TypeInfo*, std::less<>>& Registry() {
    static std::map<std::string, const TypeInfo*, std::less<>> registry;
    return registry;
}
}  // namespace

// Keeps a pointer, so the description must outlive its use here; registering a name again replaces
// the earlier entry.
void TypeRegistry::Register(const TypeInfo& type) { Registry()[type.Name()] = &type; }

const TypeInfo* TypeRegistry::Find(std::string_view name) {
    auto it = Registry().find(name);
    return it == Registry().end() ? nullptr : it->second;
}

std::vector<const TypeInfo*> TypeRegistry::All() {
    std::vector<const TypeInfo*> all;
    for (const auto& [name, type] : Registry()) all.push_back(type);
    return all;
}

}  // namespace engine
