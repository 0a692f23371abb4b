#pragma once

#include <functional>
#include <initializer_list>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/assets/AssetDatabase.h"
#include "engine/core/FieldReader.h"
#include "engine/core/Ref.h"

namespace engine {

class Component;
class DataAsset;
class GameObject;
class Transform;
class TypeInfo;

// Builds the objects of one document (a scene, a template or a data asset), then resolves its references
// once every object exists. It carries on after an error so that one pass reports every problem of the
// file; the caller throws the result away when Failed(). Internal to the asset loader.
class DocumentBuilder final : public FieldReader {
public:
    // live: scene objects in the world (woken when the caller's construction scope closes); otherwise
    // template storage.
    DocumentBuilder(AssetDatabase& database, std::string file, bool live);
    ~DocumentBuilder() override;

    void BuildScene(const nlohmann::json& document);
    void BuildTemplate(const nlohmann::json& document, std::string_view defaultName);
    std::unique_ptr<DataAsset> BuildDataAsset(const nlohmann::json& document);
    void ResolveReferences();

    bool Failed() const { return errorCount_ > 0; }
    GameObject* Root() const;
    void DestroyObjects();

    // Each use of another file (a copy of a template, a reference to a template or a data asset), kept so
    // that this file fails, with a line at that place, when the other file turns out broken.
    struct Dependency {
        std::string pointer;
        AssetDatabase::FileKey file;
    };
    const std::vector<Dependency>& Dependencies() const { return dependencies_; }
    void ReportUnusable(const Dependency& use);

    void Error(std::string_view message) override;
    void ReadReference(const nlohmann::json& value, const TypeInfo& expected,
                       std::function<void(Object*)> assign) override;

private:
    enum class RefKind { Id, Template, Asset };
    struct PendingReference {
        std::string path;
        RefKind kind;
        std::string name;  // the id, or the normalised file path
        const TypeInfo* component = nullptr;
        const TypeInfo* expected = nullptr;
        std::function<void(Object*)> assign;
    };
    struct IdEntry {
        Ref<GameObject> object;  // empty when the entry could not be built; its error is already reported
        std::string path;
    };
    struct OverrideState;

    void Guarded(const std::function<void()>& step);
    // Counts objects about to be built against the file's limit; false, with one error line for the file,
    // once the limit would be passed.
    bool Budget(size_t objects);
    void ErrorAt(const std::string& path, std::string_view message);
    void UnknownKey(const char* expected);
    // Decodes with the field codec; false when it reported an error.
    template <typename V>
    bool ReadValue(const nlohmann::json& value, V& out);

    GameObject* BuildEntry(const nlohmann::json& entry, Transform* parent, std::string_view defaultName);
    GameObject* BuildPlainEntry(const nlohmann::json& entry, Transform* parent, std::string_view defaultName);
    GameObject* BuildInstanceEntry(const nlohmann::json& entry, Transform* parent);
    void BuildComponent(const nlohmann::json& entry, GameObject& owner);
    // target is null when the instance could not be made: the overrides are still checked.
    void ApplyOverrides(const nlohmann::json& overrides, GameObject* target, OverrideState& state, bool instanceRoot);
    void ApplyFieldOverrides(const nlohmann::json& fields, GameObject* target, OverrideState& state);
    void ApplyChildOverrides(const nlohmann::json& children, GameObject* target, OverrideState& state);
    // name, id, active, layer, position, rotation, scale; false for any other key. Inside an instance
    // (state given) renames wait in the state.
    bool ReadSharedKey(std::string_view key, const nlohmann::json& value, GameObject* target, OverrideState* state);
    void RegisterId(const nlohmann::json& value, GameObject* target);
    // Calls read for each element of the array object[key], if there is one.
    void ForEachElement(const nlohmann::json& object, const char* key, const char* expected,
                        const std::function<void(const nlohmann::json&)>& read);
    void ReportOtherKeys(const nlohmann::json& object, std::initializer_list<std::string_view> known,
                         const char* expected);
    // The entry's "type": a registered type derived from base that can be created.
    const TypeInfo* ReadTypeKey(const nlohmann::json& entry, const TypeInfo& base, std::string_view kind);
    // A registered type derived from base; creatable also rules out abstract types.
    const TypeInfo* ReadTypeName(const nlohmann::json& value, const TypeInfo& base, std::string_view kind,
                                 bool creatable);

    GameObject& Create(std::string_view name, Transform* parent);
    GameObject& Copy(const GameObject& original, Transform* parent);

    void Resolve(const PendingReference& reference);
    void CheckComponents();
    Object* PickFromObject(GameObject& object, const PendingReference& reference, const std::string& label);

    AssetDatabase& database_;
    std::string file_;
    bool live_;
    std::vector<Ref<GameObject>> roots_;
    std::map<std::string, IdEntry, std::less<>> ids_;
    std::vector<PendingReference> pending_;
    // Components this file made or overrode, with their places, for their CheckFields once references are in.
    std::vector<std::pair<Ref<Component>, std::string>> checks_;
    std::vector<Dependency> dependencies_;
    size_t errorCount_ = 0;
    size_t built_ = 0;
    bool overBudget_ = false;
};

}  // namespace engine
