/*
 * Turns parsed JSON into game objects with components, or into a data asset, in two passes. A
 * Build call walks the document, creates objects and reads their fields; references met on the way
 * are queued with their place, because an id may be declared further down. ResolveReferences must
 * follow: it looks the queued targets up, hands them to their assign callbacks and then runs the
 * components' own field checks. Push and Pop bracket nested values so that Path() names the place
 * an error belongs to. Errors are counted, not thrown, so the caller has to ask Failed() before
 * using the result.
 */
#include "engine/assets/DocumentBuilder.h"

#include <algorithm>
#include <filesystem>
#include <unordered_map>

#include <fmt/format.h>

#include "engine/assets/AssetDatabase.h"
#include "engine/assets/AssetFile.h"
#include "engine/assets/DataAsset.h"
#include "engine/core/Component.h"
#include "engine/core/FieldCodec.h"
#include "engine/core/GameObject.h"
#include "engine/core/LayerMask.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"

namespace engine {
namespace {

// Past this many lines a file is clearly not worth reading further; the count still fails the load.
constexpr size_t kMaxErrorLines = 1000;

// Objects (game objects and components, copies of templates included) one file may build, and components
// one object entry may hold: some 75 and 16 times what the largest shipped files use. Past them a file
// within the size limit could still take minutes to load or to play.
constexpr size_t kMaxObjectsPerFile = 100'000;
constexpr size_t kMaxComponentsPerObject = 64;

// Game objects and components in the tree below an object, itself included.
size_t CountObjects(const GameObject& root) {
    size_t count = 0;
    // An explicit stack instead of recursion, so a deep hierarchy costs heap and not call stack. A
    // root whose Components() has two entries, with one child whose list is empty, counts 1 + 2
    // and then 1 + 0: 4 in all.
    std::vector<const Transform*> open{&root.transform()};
    while (!open.empty()) {
        const Transform* t = open.back();
        open.pop_back();
        count += 1 + t->gameObject().Components().size();
        open.insert(open.end(), t->Children().begin(), t->Children().end());
    }
    return count;
}

// These lists are message text; which keys are accepted is decided by ReadSharedKey and its
// callers, so a new key has to be added in both places.
constexpr const char* kEntryKeys = "name, id, layer, active, position, rotation, scale, components, children";
constexpr const char* kInstanceKeys = "template, name, id, layer, active, position, rotation, scale, fields, children";
constexpr const char* kOverrideKeys = "name, id, layer, active, position, rotation, scale, fields, children";

}  // namespace

// Bookkeeping for a single instance entry. BuildInstanceEntry makes a fresh one per copy and the
// nested child overrides share it, so the once-per-component rule holds across the whole copied
// tree.
struct DocumentBuilder::OverrideState {
    // A second read of the same fields would leave the first read's pending references pointing into
    // storage the second read replaced; so each component is overridden once per instance.
    std::map<const Component*, std::string> components;
    // Renames wait until every child path of the instance is looked up by the template's own names.
    std::vector<std::pair<Ref<GameObject>, std::string>> names;
    // The first child of each name, per object, made on first use: a scan per override would cost the
    // square of an instance's children.
    std::unordered_map<const Transform*, std::unordered_map<std::string, Transform*>> childrenByName;

    // Transform::Find through the index.
    Transform* Find(Transform& from, std::string_view path) {
        // Takes one segment per turn: "arm/hand" looks up "arm" below from, then "hand" below
        // that. An empty path yields from itself, which is why ApplyChildOverrides rejects empty
        // paths beforehand.
        Transform* at = &from;
        while (!path.empty()) {
            const size_t slash = path.find('/');
            // The first visit to an object inserts an empty index, and made says it still has to
            // be filled; later visits reuse it. Names are therefore those at the first visit, so
            // nothing may rename or add children while overrides are being applied.
            auto [index, made] = childrenByName.try_emplace(at);
            if (made) {
                // try_emplace leaves an existing entry alone, so among siblings of the same name
                // the first wins and the others cannot be reached by path.
                for (Transform* child : at->Children()) index->second.try_emplace(child->gameObject().Name(), child);
            }
            const auto found = index->second.find(std::string(path.substr(0, slash)));
            if (found == index->second.end()) return nullptr;
            at = found->second;
            path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
        }
        return at;
    }
};

DocumentBuilder::DocumentBuilder(AssetDatabase& database, std::string file, bool live)
    : database_(database), file_(std::move(file)), live_(live) {}

DocumentBuilder::~DocumentBuilder() = default;

void DocumentBuilder::Error(std::string_view message) { ErrorAt(Path(), message); }

void DocumentBuilder::ErrorAt(const std::string& path, std::string_view message) {
    // Counted even when no longer listed, since Failed() and ReadValue depend on the number. Error
    // 1000 is the last one listed, error 1001 produces the closing notice, and later ones report
    // nothing.
    ++errorCount_;
    if (errorCount_ <= kMaxErrorLines) {
        database_.Report(ErrorLine(file_, path, message));
    } else if (errorCount_ == kMaxErrorLines + 1) {
        database_.Report(ErrorLine(file_, "", fmt::format("more errors; only the first {} are listed", kMaxErrorLines)));
    }
}

void DocumentBuilder::ReportUnusable(const Dependency& use) {
    // Uses the stored pointer, because the walk that found this dependency is over and Path() no
    // longer stands there.
    ErrorAt(use.pointer, fmt::format("cannot load \"{}\"", use.file.path));
}

bool DocumentBuilder::Budget(size_t objects) {
    if (overBudget_) return false;
    // Subtracting keeps the test free of overflow: built_ never passes the limit, so the
    // difference cannot wrap, whereas built_ + objects could. With 99,990 built, a request for 10
    // is granted and one for 11 refused.
    if (objects <= kMaxObjectsPerFile - built_) {
        built_ += objects;
        return true;
    }
    // The refusal sticks. Even a request that would still fit is turned down from here on, which
    // keeps the file to one error line about its size.
    overBudget_ = true;
    Error(fmt::format("the file builds more than {} objects (game objects and components); nothing more is built",
                      kMaxObjectsPerFile));
    return false;
}

void DocumentBuilder::UnknownKey(const char* expected) { Error(fmt::format("unknown key (expected {})", expected)); }

// Turns an exception into an ordinary error of this file. The throw skips the Pop calls still due,
// so Path() names the value that was being read. The rest of the step is abandoned.
void DocumentBuilder::Guarded(const std::function<void()>& step) {
    try {
        step();
    } catch (const std::exception& e) {
        Error(fmt::format("cannot be read: {}", e.what()));
    } catch (...) {
        Error("cannot be read: unexpected failure");
    }
}

template <typename V>
bool DocumentBuilder::ReadValue(const nlohmann::json& value, V& out) {
    // Success is judged by whether the codec added to the error count, so a codec has to report a
    // bad value through Error for the callers to notice it. On false, out should not be used.
    const size_t before = errorCount_;
    FieldCodec<V>::Read(value, out, *this);
    return errorCount_ == before;
}

GameObject* DocumentBuilder::Root() const { return roots_.empty() ? nullptr : roots_.front().Get(); }

void DocumentBuilder::DestroyObjects() {
    World& world = database_.world_;
    // Goes from the last root made to the first, and skips a root whose Ref no longer yields an
    // object.
    for (auto it = roots_.rbegin(); it != roots_.rend(); ++it) {
        if (GameObject* go = it->Get()) world.DestroyImmediate(*go);
    }
    roots_.clear();
    // The ids go too, as their entries refer to the objects just destroyed.
    ids_.clear();
}

GameObject& DocumentBuilder::Create(std::string_view name, Transform* parent) {
    World& world = database_.world_;
    GameObject& go = live_ ? world.CreateGameObject(name, parent) : world.CreateTemplateObject(name, parent);
    // Only parentless objects are recorded; Root() and DestroyObjects() work from this list, so a
    // root left out would survive a failed load.
    if (!parent) roots_.emplace_back(&go);
    return go;
}

GameObject& DocumentBuilder::Copy(const GameObject& original, Transform* parent) {
    World& world = database_.world_;
    // Same split as in Create: live objects go into the scene, others into template storage. The
    // whole tree below original comes along, which is why the caller charges Budget for the tree
    // and not for one object.
    GameObject& go = live_ ? world.Instantiate(original, parent) : world.CopyIntoTemplateStorage(original, parent);
    if (!parent) roots_.emplace_back(&go);
    return go;
}

void DocumentBuilder::BuildScene(const nlohmann::json& document) {
    Guarded([&] {
        if (!document.is_object()) {
            detail::ReportWrongType(*this, "a scene {\"objects\": [...]}", document);
            return;
        }
        // Has to be reported here, because ForEachElement treats an absent key as an empty list.
        if (!document.contains("objects")) Error("missing \"objects\"");
        ForEachElement(document, "objects", "an array of object entries",
                       [&](const nlohmann::json& entry) { BuildEntry(entry, nullptr, "GameObject"); });
        ReportOtherKeys(document, {"objects"}, "objects");
    });
}

// defaultName applies to a plain root entry without a usable "name"; it is not passed on when the
// root is itself an instance of another template.
void DocumentBuilder::BuildTemplate(const nlohmann::json& document, std::string_view defaultName) {
    Guarded([&] {
        if (!document.is_object()) {
            detail::ReportWrongType(*this, "a template {\"root\": entry}", document);
            return;
        }
        if (auto it = document.find("root"); it == document.end()) {
            Error("missing \"root\"");
        } else {
            Push("root");
            BuildEntry(*it, nullptr, defaultName);
            Pop();
        }
        ReportOtherKeys(document, {"root"}, "root");
    });
}

std::unique_ptr<DataAsset> DocumentBuilder::BuildDataAsset(const nlohmann::json& document) {
    std::unique_ptr<DataAsset> asset;
    Guarded([&] {
        if (!document.is_object()) {
            detail::ReportWrongType(*this, "a data asset {\"type\": name, \"fields\": {...}}", document);
            return;
        }
        // Looked up before the loop because the fields cannot be decoded without it, and
        // nlohmann's default object iterates in key order, which puts "fields" ahead of "type".
        const TypeInfo* type = ReadTypeKey(document, DataAsset::StaticType(), "data asset");
        if (type) {
            // The cast relies on ReadTypeKey having checked that the type derives from DataAsset.
            // Ownership passes straight from the created object's pointer to asset.
            asset.reset(static_cast<DataAsset*>(type->Create().release()));
            asset->SetAssetPath(file_);
            // The file name without folder and extension: "data/vibro.json" gives "vibro".
            asset->SetName(std::filesystem::path(file_).stem().string());
        }
        for (const auto& [key, value] : document.items()) {
            if (key == "type") continue;
            Push(key);
            // Without a usable type the fields cannot be decoded, but a value that is not an
            // object is still reported, so the author sees it in the same run as the type error.
            if (key != "fields") UnknownKey("type, fields");
            else if (asset) type->ReadFields(value, *asset, *this);
            else if (!value.is_object()) detail::ReportWrongType(*this, "an object of fields", value);
            Pop();
        }
    });
    // May be non-null although errors were reported; Failed() tells, not the pointer.
    return asset;
}

GameObject* DocumentBuilder::BuildEntry(const nlohmann::json& entry, Transform* parent, std::string_view defaultName) {
    if (!entry.is_object()) {
        detail::ReportWrongType(*this, "an object entry", entry);
        return nullptr;
    }
    // The mere presence of the key decides. A "template" of the wrong kind is reported as a bad
    // template path and does not fall back to a plain entry.
    if (entry.contains("template")) return BuildInstanceEntry(entry, parent);
    return BuildPlainEntry(entry, parent, defaultName);
}

GameObject* DocumentBuilder::BuildPlainEntry(const nlohmann::json& entry, Transform* parent,
                                             std::string_view defaultName) {
    // Charged before anything is created. A refusal drops the entry with everything below it,
    // since its components and children are not visited.
    if (!Budget(1)) return nullptr;
    const auto nameIt = entry.find("name");
    // The name is needed at creation, ahead of the key loop. One that is not a string gives way to
    // the default here without a message; the loop below reads the key again and reports it.
    const bool named = nameIt != entry.end() && nameIt->is_string();
    GameObject& go = Create(named ? nameIt->get_ref<const std::string&>() : std::string(defaultName), parent);
    for (const auto& [key, value] : entry.items()) {
        // Left until the loop is done, so that name, layer, active state and transform are set
        // before components are added, and components before children, whatever the order in the
        // file.
        if (key == "components" || key == "children") continue;
        Push(key);
        if (!ReadSharedKey(key, value, &go, nullptr)) UnknownKey(kEntryKeys);
        Pop();
    }
    // An oversized list is refused whole, with one error and no component built: 64 entries pass,
    // 65 do not.
    if (const auto components = entry.find("components");
        components != entry.end() && components->is_array() && components->size() > kMaxComponentsPerObject) {
        Push("components");
        Error(fmt::format("{} components; an object holds at most {}", components->size(), kMaxComponentsPerObject));
        Pop();
    } else {
        ForEachElement(entry, "components", "an array of components",
                       [&](const nlohmann::json& component) { BuildComponent(component, go); });
    }
    ForEachElement(entry, "children", "an array of object entries",
                   [&](const nlohmann::json& child) { BuildEntry(child, &go.transform(), "GameObject"); });
    return &go;
}

void DocumentBuilder::BuildComponent(const nlohmann::json& entry, GameObject& owner) {
    if (!entry.is_object()) {
        detail::ReportWrongType(*this, "a component {\"type\": name, \"fields\": {...}}", entry);
        return;
    }
    const TypeInfo* type = ReadTypeKey(entry, Component::StaticType(), "component");
    // The budget is charged only for a valid type, so misspelt names do not use it up. A null
    // component does not end the method: the remaining keys are still checked.
    Component* component = type && Budget(1) ? owner.AddComponent(*type) : nullptr;
    // Remembers the entry's own place, since CheckComponents runs long after this path has been
    // popped.
    if (component) checks_.emplace_back(component, Path());
    for (const auto& [key, value] : entry.items()) {
        if (key == "type") continue;
        Push(key);
        if (key == "enabled") {
            bool enabled = true;
            // ReadValue comes first in the condition so that a malformed value is reported even
            // when there is no component to apply it to.
            if (ReadValue(value, enabled) && component) component->SetEnabled(enabled);
        } else if (key == "fields") {
            if (component) type->ReadFields(value, *component, *this);
            else if (!value.is_object()) detail::ReportWrongType(*this, "an object of fields", value);
        } else {
            UnknownKey("type, enabled, fields");
        }
        Pop();
    }
}

GameObject* DocumentBuilder::BuildInstanceEntry(const nlohmann::json& entry, Transform* parent) {
    GameObject* copy = nullptr;
    Push("template");
    // Dereferenced without a test: BuildEntry comes here only when the key exists.
    const nlohmann::json& source = *entry.find("template");
    if (!source.is_string()) {
        detail::ReportWrongType(*this, "a template path", source);
    } else if (auto path = NormalizeAssetPath(source.get_ref<const std::string&>()); !path) {
        Error(fmt::format("\"{}\" is not a path inside the asset folder", source.get_ref<const std::string&>()));
    } else if (AssetDatabase::TemplateLookup found = database_.LoadTemplate(*path, true); found.root) {
        // The whole tree is charged before copying. A template that counts 40 takes 40 from the
        // budget per instance, so many small entries cannot multiply a large template unnoticed.
        if (Budget(CountObjects(*found.root))) {
            copy = &Copy(*found.root, parent);
            // Recorded while "template" is still pushed, so a later failure of that file is
            // reported at this key.
            dependencies_.push_back({Path(), {true, *path}});
        }
    } else {
        Error(found.problem);
    }
    Pop();
    OverrideState state;
    // Runs even if copy is null, to report mistakes in the overrides along with the one in the
    // template.
    ApplyOverrides(entry, copy, state, true);
    // Has to stay behind ApplyOverrides, whose child lookups go by the template's names.
    for (auto& [object, name] : state.names) {
        if (GameObject* go = object.Get()) go->SetName(name);
    }
    return copy;
}

void DocumentBuilder::ApplyOverrides(const nlohmann::json& overrides, GameObject* target, OverrideState& state,
                                     bool instanceRoot) {
    for (const auto& [key, value] : overrides.items()) {
        // Already consumed by BuildInstanceEntry. Further down, in the overrides of a child, the
        // same key is reported as unknown: an override cannot swap a child for another template.
        if (instanceRoot && key == "template") continue;
        Push(key);
        if (key == "fields") ApplyFieldOverrides(value, target, state);
        else if (key == "children") ApplyChildOverrides(value, target, state);
        else if (!ReadSharedKey(key, value, target, &state)) UnknownKey(instanceRoot ? kInstanceKeys : kOverrideKeys);
        Pop();
    }
}

void DocumentBuilder::ApplyFieldOverrides(const nlohmann::json& fields, GameObject* target, OverrideState& state) {
    if (!fields.is_object()) {
        detail::ReportWrongType(*this, "an object of component type names to fields", fields);
        return;
    }
    for (const auto& [typeName, values] : fields.items()) {
        Push(typeName);
        // Abstract types are allowed, since the name selects an existing component and creates
        // nothing.
        const TypeInfo* type = ReadTypeName(typeName, Component::StaticType(), "component", false);
        Component* component = type && target ? target->GetComponent(*type) : nullptr;
        // An error is raised here only when both type and object are known but do not fit
        // together. If either is null its own error is already out, and the next branch merely
        // checks the shape of the values.
        if (type && target && !component) {
            Error(fmt::format("\"{}\" has no {} component", target->Name(), type->Name()));
        } else if (!component) {
            if (!values.is_object()) detail::ReportWrongType(*this, "an object of fields", values);
        } else if (auto done = state.components.find(component); done != state.components.end()) {
            // Two keys can lead to the same component, for instance a base type's name and the
            // derived type's name, so the record goes by component and not by key.
            Error(fmt::format("this {} is already overridden at {}", component->Type().Name(), done->second));
        } else {
            state.components.emplace(component, Path());
            // An override may upset what the template's component had right, so the copy is
            // checked again once references are in.
            checks_.emplace_back(component, Path());
            // The component's own type: a base type's name may select it, and its fields are all open.
            component->Type().ReadFields(values, *component, *this);
        }
        Pop();
    }
}

void DocumentBuilder::ApplyChildOverrides(const nlohmann::json& children, GameObject* target, OverrideState& state) {
    if (!children.is_object()) {
        detail::ReportWrongType(*this, "an object of child paths to overrides", children);
        return;
    }
    for (const auto& [childPath, overrides] : children.items()) {
        Push(childPath);
        GameObject* child = nullptr;
        // Find would answer an empty path with the target itself, turning a child override into a
        // second override of its parent.
        if (childPath.empty()) {
            Error("a child path must name a child");
        } else if (target) {
            if (Transform* t = state.Find(target->transform(), childPath)) child = &t->gameObject();
            else Error(fmt::format("\"{}\" has no child \"{}\"", target->Name(), childPath));
        }
        // A child that was not found goes on as null, so its overrides are still checked. The
        // state is handed down: "arm/hand" and a "hand" nested under "arm" reach the same object
        // and fall under the same once-only rule.
        if (!overrides.is_object()) detail::ReportWrongType(*this, "an object of overrides", overrides);
        else ApplyOverrides(overrides, child, state, false);
        Pop();
    }
}

// The result says whether the key is known, not whether its value was good: a bad value is
// reported here and still gives true, or the caller would add an unknown-key error. target may be
// null, in which case values are decoded for their errors and then dropped.
bool DocumentBuilder::ReadSharedKey(std::string_view key, const nlohmann::json& value, GameObject* target,
                                    OverrideState* state) {
    if (key == "name") {
        std::string name;
        if (!ReadValue(value, name) || !target) return true;
        // With a state the rename is queued for BuildInstanceEntry to apply; a plain entry has no
        // paths to protect and is renamed at once.
        if (state) state->names.emplace_back(target, std::move(name));
        else target->SetName(name);
    } else if (key == "id") {
        RegisterId(value, target);
    } else if (key == "active") {
        bool active = true;
        if (ReadValue(value, active) && target) target->SetActive(active);
    } else if (key == "layer") {
        int layer = 0;
        if (!ReadValue(value, layer)) return true;
        if (layer < 0 || layer >= kLayerCount) Error(fmt::format("layer must be 0..{}, found {}", kLayerCount - 1, layer));
        else if (target) target->SetLayer(layer);
    } else if (key == "position") {
        glm::vec3 position{0.0f};
        if (ReadValue(value, position) && target) target->transform().SetLocalPosition(position);
    } else if (key == "rotation") {
        // The identity rotation: glm's constructor takes w first.
        glm::quat rotation{1.0f, 0.0f, 0.0f, 0.0f};
        if (ReadValue(value, rotation) && target) target->transform().SetLocalRotation(rotation);
    } else if (key == "scale") {
        glm::vec3 scale{1.0f};
        // A single number scales all axes alike, so 2 means (2, 2, 2); anything else is read as a
        // vector.
        if (value.is_number()) {
            float uniform = 1.0f;
            if (!ReadValue(value, uniform)) return true;
            scale = glm::vec3(uniform);
        } else if (!ReadValue(value, scale)) {
            return true;
        }
        if (target) target->transform().SetLocalScale(scale);
    } else {
        return false;
    }
    return true;
}

void DocumentBuilder::RegisterId(const nlohmann::json& value, GameObject* target) {
    if (!value.is_string()) {
        detail::ReportWrongType(*this, "an id string", value);
        return;
    }
    const std::string& id = value.get_ref<const std::string&>();
    if (id.empty()) {
        Error("an id must not be empty");
        return;
    }
    // Registered even when target is null, so that Resolve can tell an entry that failed to build
    // from an id nobody declared. On a duplicate the first entry stays, and references resolve to
    // it. The map covers this document alone: ids written in a template's own file are not visible
    // here.
    auto [it, inserted] = ids_.try_emplace(id, IdEntry{Ref<GameObject>(target), Path()});
    if (!inserted) Error(fmt::format("duplicate id \"{}\" (first at {})", id, it->second.path));
}

void DocumentBuilder::ForEachElement(const nlohmann::json& object, const char* key, const char* expected,
                                     const std::function<void(const nlohmann::json&)>& read) {
    const auto it = object.find(key);
    // An absent key counts as an empty list; a caller that requires it has to check for itself.
    if (it == object.end()) return;
    Push(key);
    if (!it->is_array()) {
        detail::ReportWrongType(*this, expected, *it);
    } else {
        for (size_t i = 0; i < it->size(); ++i) {
            // The index becomes part of the path, giving places such as /objects/0/components/2.
            Push(i);
            read((*it)[i]);
            Pop();
        }
    }
    Pop();
}

void DocumentBuilder::ReportOtherKeys(const nlohmann::json& object, std::initializer_list<std::string_view> known,
                                      const char* expected) {
    for (const auto& [key, value] : object.items()) {
        // known decides what passes, while expected is only the text of the message; the two have
        // to be kept in step.
        if (std::find(known.begin(), known.end(), key) != known.end()) continue;
        Push(key);
        UnknownKey(expected);
        Pop();
    }
}

const TypeInfo* DocumentBuilder::ReadTypeKey(const nlohmann::json& entry, const TypeInfo& base, std::string_view kind) {
    const auto it = entry.find("type");
    if (it == entry.end()) {
        // Reported at the entry, as there is no key to point to; errors in the name itself are
        // reported at "type".
        Error("missing \"type\"");
        return nullptr;
    }
    Push("type");
    const TypeInfo* type = ReadTypeName(*it, base, kind, true);
    Pop();
    return type;
}

const TypeInfo* DocumentBuilder::ReadTypeName(const nlohmann::json& value, const TypeInfo& base,
                                              std::string_view kind, bool creatable) {
    if (!value.is_string()) {
        detail::ReportWrongType(*this, "a type name", value);
        return nullptr;
    }
    const std::string& name = value.get_ref<const std::string&>();
    // The tests build on one another: the name must be registered, then derive from base, then be
    // concrete if an object is to be made from it. The first that fails gives the single error,
    // and null tells the caller it has been reported.
    const TypeInfo* type = TypeRegistry::Find(name);
    if (!type) {
        Error(fmt::format("unknown {} type \"{}\"", kind, name));
    } else if (!type->IsA(base)) {
        Error(fmt::format("\"{}\" is not a {} type", name, kind));
    } else if (creatable && type->IsAbstract()) {
        Error(fmt::format("\"{}\" is abstract and cannot be created", name));
    } else {
        return type;
    }
    return nullptr;
}

void DocumentBuilder::ReadReference(const nlohmann::json& value, const TypeInfo& expected,
                                    std::function<void(Object*)> assign) {
    // Path and expected type are captured now, because the lookup happens in ResolveReferences,
    // after the walk has left this place. expected is kept as a pointer, so the type must outlive
    // the queue.
    PendingReference reference{Path(), RefKind::Id, {}, nullptr, &expected, std::move(assign)};
    if (value.is_string()) {
        // A bare string is short for {"id": ...} without a component; the expected type alone then
        // decides what is picked from the object.
        reference.name = value.get<std::string>();
        if (reference.name.empty()) {
            Error("an id must not be empty");
            return;
        }
        pending_.push_back(std::move(reference));
        return;
    }
    if (!value.is_object()) {
        detail::ReportWrongType(*this, "a reference (an id, {\"template\": path} or {\"asset\": path})", value);
        return;
    }
    int named = 0;
    bool ok = true;
    for (const auto& [key, v] : value.items()) {
        Push(key);
        if (key == "id" || key == "template" || key == "asset") {
            // Counted before the value is checked, so {"id": 5} gets one error about its kind and
            // not a second one claiming that no target is named.
            ++named;
            if (!v.is_string()) {
                detail::ReportWrongType(*this, key == "id" ? "an id string" : "a path", v);
                ok = false;
            } else if (key == "id") {
                reference.kind = RefKind::Id;
                reference.name = v.get<std::string>();
                if (reference.name.empty()) {
                    Error("an id must not be empty");
                    ok = false;
                }
            } else if (auto path = NormalizeAssetPath(v.get_ref<const std::string&>())) {
                reference.kind = key == "template" ? RefKind::Template : RefKind::Asset;
                // Stores the normalised spelling, so different ways of writing one path reach the
                // database as the same name.
                reference.name = *path;
            } else {
                Error(fmt::format("\"{}\" is not a path inside the asset folder", v.get_ref<const std::string&>()));
                ok = false;
            }
        } else if (key == "component") {
            // An abstract type will do, since it selects a component that already exists.
            reference.component = ReadTypeName(v, Component::StaticType(), "component", false);
            ok = ok && reference.component;
        } else {
            UnknownKey("id, template, asset, component");
            ok = false;
        }
        Pop();
    }
    // Judged after the loop because keys come in any combination: "component" alone gives 0, "id"
    // together with "asset" gives 2, and both are refused.
    if (named != 1) {
        Error("a reference names exactly one of \"id\", \"template\" or \"asset\"");
    } else if (reference.component && reference.kind == RefKind::Asset) {
        Error("\"component\" selects a component of an object; a data asset has none");
    } else if (ok) {
        // Queued only if all keys were good; otherwise assign is not called for this reference.
        pending_.push_back(std::move(reference));
    }
}

void DocumentBuilder::ResolveReferences() {
    Guarded([&] {
        // One guard spans the loop, so an exception leaves the remaining references unresolved. It
        // also counts as an error, so Failed() is true.
        for (const PendingReference& reference : pending_) Resolve(reference);
    });
    pending_.clear();
    // Comes after the assignments, so that a component's check sees its references filled in.
    CheckComponents();
}

void DocumentBuilder::CheckComponents() {
    Guarded([&] {
        std::vector<std::string> problems;
        for (const auto& [component, path] : checks_) {
            const Component* c = component.Get();
            // The component may have gone since it was queued; the Ref then yields null and there
            // is nothing to check.
            if (!c) continue;
            problems.clear();
            c->CheckFields(problems);
            for (const std::string& problem : problems) ErrorAt(path, problem);
        }
    });
    checks_.clear();
}

void DocumentBuilder::Resolve(const PendingReference& reference) {
    Object* target = nullptr;
    switch (reference.kind) {
        case RefKind::Id: {
            // Works because the whole document has been walked by now; an id declared after its
            // use is found just like one declared before.
            auto it = ids_.find(reference.name);
            if (it == ids_.end()) {
                ErrorAt(reference.path, fmt::format("no object with id \"{}\" in this file", reference.name));
                return;
            }
            GameObject* object = it->second.object.Get();
            if (!object) return;  // the entry itself failed and said why
            target = PickFromObject(*object, reference, fmt::format("object \"{}\"", reference.name));
            break;
        }
        case RefKind::Template: {
            const AssetDatabase::TemplateLookup found = database_.LoadTemplate(reference.name, false);
            if (!found.root) {
                ErrorAt(reference.path, found.problem);
                return;
            }
            // Noted as soon as the template is found, before the pick below can fail, so this file
            // is tied to the other one either way.
            dependencies_.push_back({reference.path, {true, reference.name}});
            target = PickFromObject(*found.root, reference, fmt::format("template \"{}\"", reference.name));
            break;
        }
        case RefKind::Asset: {
            DataAsset* asset = database_.LoadAsset(reference.name);
            // Noted even if the type turns out wrong below: the file was used, whatever came of
            // it.
            if (asset) dependencies_.push_back({reference.path, {false, reference.name}});
            if (!asset) {
                ErrorAt(reference.path, fmt::format("cannot load \"{}\"", reference.name));
            } else if (!asset->IsA(*reference.expected)) {
                ErrorAt(reference.path, fmt::format("\"{}\" is a {}, not a {}", reference.name, asset->Type().Name(),
                                                    reference.expected->Name()));
            } else {
                target = asset;
            }
            break;
        }
    }
    // assign never receives null; after an error the field keeps what it had.
    if (target) reference.assign(target);
}

Object* DocumentBuilder::PickFromObject(GameObject& object, const PendingReference& reference,
                                        const std::string& label) {
    const TypeInfo& expected = *reference.expected;
    if (reference.component) {
        // The named type has to derive from what the field expects, or assign would be handed an
        // object of the wrong type.
        if (!reference.component->IsA(expected)) {
            ErrorAt(reference.path, fmt::format("{} is not a {}", reference.component->Name(), expected.Name()));
            return nullptr;
        }
        Component* c = object.GetComponent(*reference.component);
        if (!c) ErrorAt(reference.path, fmt::format("{} has no {} component", label, reference.component->Name()));
        return c;
    }
    // True if the field expects GameObject or one of its bases, so a field open to both kinds gets
    // the object itself; naming "component" is the way to get a component instead.
    if (GameObject::StaticType().IsA(expected)) return &object;
    // A field of a component type needs no "component" key: the expected type serves as the search
    // type.
    if (expected.IsA(Component::StaticType())) {
        Component* c = object.GetComponent(expected);
        if (!c) ErrorAt(reference.path, fmt::format("{} has no {} component", label, expected.Name()));
        return c;
    }
    // Reached for expected types that are neither, such as a data asset type given an object's id.
    ErrorAt(reference.path, fmt::format("{} is a game object, not a {}", label, expected.Name()));
    return nullptr;
}

}  // namespace engine
