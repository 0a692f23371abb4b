#pragma once

#include <deque>
#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "engine/assets/DataAsset.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"

namespace engine {

class DocumentBuilder;
class World;

// Loads scenes, templates and data assets from JSON files under the asset folder (docs/assets.md gives the
// format). A world service: world.Service<AssetDatabase>(). Paths are relative to the asset folder
// ("templates/arrow.json"). Templates and data assets load once and stay cached for the life of the world.
//
// Every problem becomes one error line "file: /json/pointer: message" (file relative to the asset folder),
// or "file: message" for a whole file, or "file: line L, column C: message" for JSON syntax. Each line is
// written to the log as an error and kept in Errors(); a file reports all its problems in one pass.
class AssetDatabase {
public:
    explicit AssetDatabase(World& world);
    ~AssetDatabase();
    AssetDatabase(const AssetDatabase&) = delete;
    AssetDatabase& operator=(const AssetDatabase&) = delete;

    // Paths::AssetDir() unless set. Setting it forgets the cached scene list, templates and data assets
    // (objects already built from them stay where they are).
    std::filesystem::path AssetDir() const;
    void SetAssetDir(const std::filesystem::path& dir);

    // Adds the scene's objects to the world: all of them exist, references resolved, before the first Awake
    // (then Awake/OnEnable in hierarchy order). On any error nothing is created and false is returned.
    // world.LoadScene(buildIndex) unloads the active scene first; this does not.
    bool LoadScene(std::string_view relativePath);
    // Checks a scene without waking anything: built in template storage, then destroyed.
    bool ValidateScene(std::string_view relativePath);

    // The root of a template, built in template storage (never woken; copy it with world.Instantiate), or
    // nullptr when the file is broken. Loaded once; a broken file is not retried.
    GameObject* Template(std::string_view relativePath);

    // A data asset, loaded once and owned by this database, or nullptr when the file is broken.
    DataAsset* Asset(std::string_view relativePath);
    // The same, typed; a data asset of another type is an error and gives nullptr.
    template <typename T>
    T* AssetAs(std::string_view relativePath);

    // The scene list, build.json: {"scenes": ["scenes/init.json", ...]}; an entry's index is its build index.
    // ScenePath gives "" (and an error line) for an index the list does not have.
    std::string ScenePath(int buildIndex);
    int SceneCount();

    // Every error line reported since construction or the last ClearErrors().
    const std::vector<std::string>& Errors() const { return errors_; }
    void ClearErrors() { errors_.clear(); }
    // Error lines go to the log unless turned off (the asset check prints them itself).
    void SetLogErrors(bool log) { logErrors_ = log; }

private:
    friend class DocumentBuilder;

    // A file's way through a load: objects built (Building), then waiting for its references (Built),
    // resolving them (Resolving), done but still depending on files of the same load (Resolved), and
    // finally Loaded or Failed once the top-level call that touched it settles.
    enum class Stage { Building, Built, Resolving, Resolved, Loaded, Failed };
    struct TemplateEntry {
        Stage stage = Stage::Building;
        Ref<GameObject> root;
        std::unique_ptr<DocumentBuilder> builder;  // until the file settles
    };
    struct AssetEntry {
        Stage stage = Stage::Building;
        std::unique_ptr<DataAsset> asset;
        std::unique_ptr<DocumentBuilder> builder;
    };
    struct FileKey {
        bool isTemplate;
        std::string path;
    };
    struct TemplateLookup {
        GameObject* root = nullptr;
        std::string problem;  // why root is null, for the requesting file's error line
    };

    void Report(std::string line);
    template <typename R, typename F>
    R Guarded(std::string_view relativePath, R failed, F&& body);
    std::optional<std::string> PathOrError(std::string_view relativePath);
    std::optional<nlohmann::json> ReadDocument(const std::string& path);
    bool BuildScene(std::string_view relativePath, bool live);

    // A copy needs the template's references resolved; a reference needs only its root, so a template may
    // refer to itself and to templates that refer back to it.
    TemplateLookup LoadTemplate(const std::string& path, bool forCopy);
    void ResolveTemplate(const std::string& path, TemplateEntry& entry);
    // The asset object, made and given its values; its own references resolve later in the same load.
    DataAsset* LoadAsset(const std::string& path);
    void FailTemplate(TemplateEntry& entry);
    void FailAsset(AssetEntry& entry);

    // Top-level calls open a session; the outermost one, on closing, resolves what waits, fails every file
    // that uses a failed file (each such use gets its own line) and settles every file it touched.
    void OpenSession();
    void CloseSession(DocumentBuilder* scene);
    bool FileFailed(const FileKey& file) const;
    std::string CycleThrough(const std::string& path) const;

    void ReadSceneList();
    void ReportWrongAssetType(std::string_view path, const DataAsset& asset, const TypeInfo& expected);

    World& world_;
    std::optional<std::filesystem::path> assetDir_;
    std::vector<std::string> errors_;
    bool logErrors_ = true;

    std::map<std::string, TemplateEntry, std::less<>> templates_;
    std::map<std::string, AssetEntry, std::less<>> assets_;
    int sessionDepth_ = 0;
    std::vector<FileKey> sessionFiles_;
    std::deque<FileKey> waiting_;  // Built files whose references are still to resolve
    std::vector<std::string> inProgress_;  // templates building or resolving, outermost first

    std::optional<std::vector<std::string>> scenes_;
};

// Makes world.LoadScene(buildIndex) load the scene that build.json lists at that index.
void InstallSceneLoader(World& world);

template <typename T>
T* AssetDatabase::AssetAs(std::string_view relativePath) {
    DataAsset* asset = Asset(relativePath);
    if (!asset) return nullptr;
    if (T* typed = dynamic_cast<T*>(asset)) return typed;
    ReportWrongAssetType(relativePath, *asset, T::StaticType());
    return nullptr;
}

}  // namespace engine
