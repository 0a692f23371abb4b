#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include <nlohmann/json_fwd.hpp>

namespace engine {

class Object;
class TypeInfo;

// What field decoding needs from whoever is loading: where in the document it is (a JSON pointer, for
// error lines), where to report a bad value, and how references to other objects get resolved.
class FieldReader {
public:
    virtual ~FieldReader() = default;

    void Push(std::string_view key);
    void Push(size_t index);
    void Pop() { path_.pop_back(); }
    // The JSON pointer of the value being read, "" for the document root.
    std::string Path() const;

    virtual void Error(std::string_view message) = 0;
    // A reference field: the loader resolves `value` (an id, a template or a data asset) once every object
    // of the document exists, checks it against `expected` and then calls assign.
    virtual void ReadReference(const nlohmann::json& value, const TypeInfo& expected,
                               std::function<void(Object*)> assign) = 0;

private:
    std::vector<std::string> path_;
};

// Maps each object of a copied tree to its copy; references to anything outside the tree stay as they are.
class CopyContext {
public:
    Object* Remap(Object* original) const {
        auto it = map.find(original);
        return it == map.end() ? original : it->second;
    }
    std::unordered_map<const Object*, Object*> map;
};

}  // namespace engine
