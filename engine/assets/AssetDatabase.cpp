/*
 * Turns JSON files into scenes, templates and data assets, and caches the last two by normalized
 * path. A top-level call goes through Guarded, opens a session, builds its file and closes the
 * session. DocumentBuilder makes the objects and calls back into LoadTemplate and LoadAsset for
 * the files a document names, so loads nest. Files touched on the way collect in sessionFiles_,
 * and those whose references can wait go into waiting_. When the outermost session closes, waiting
 * references are resolved, failures spread to the users of failed files, and every touched file
 * ends up Loaded or Failed.
 */
#include "engine/assets/AssetDatabase.h"

#include <algorithm>
#include <unordered_map>

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include "engine/assets/AssetFile.h"
#include "engine/assets/DocumentBuilder.h"
#include "engine/core/Log.h"
#include "engine/core/Paths.h"
#include "engine/core/World.h"

namespace engine {
namespace {

// Templates inside templates inside templates: deeper chains than this are taken as runaway content.
constexpr size_t kMaxTemplateNesting = 32;
constexpr const char* kSceneList = "build.json";

// The requesting file's line says just this much; the reasons stand in the lines of the file that
// failed.
std::string CannotLoad(std::string_view path) { return fmt::format("cannot load \"{}\"", path); }

}  // namespace

AssetDatabase::AssetDatabase(World& world) : world_(world) {}

AssetDatabase::~AssetDatabase() = default;

std::filesystem::path AssetDatabase::AssetDir() const { return assetDir_ ? *assetDir_ : Paths::AssetDir(); }

void AssetDatabase::SetAssetDir(const std::filesystem::path& dir) {
    assetDir_ = dir;
    templates_.clear();
    assets_.clear();
    // An empty optional means "not read yet", which differs from an empty list: the next
    // ReadSceneList reads build.json again from the new folder.
    scenes_.reset();
}

void AssetDatabase::Report(std::string line) {
    // Logging comes first because the move below leaves the line without its text.
    if (logErrors_) Log::Error("{}", line);
    errors_.push_back(std::move(line));
}

// The file is opened by its full path but labelled with the relative one, which is what error
// lines show.
std::optional<nlohmann::json> AssetDatabase::ReadDocument(const std::string& path) {
    std::vector<std::string> lines;
    auto document = ReadAssetJson(AssetDir() / path, path, lines);
    for (std::string& line : lines) Report(std::move(line));
    return document;
}

// The normalized spelling is also the cache key, so "a/../templates/x.json" and "templates/x.json"
// share one entry.
std::optional<std::string> AssetDatabase::PathOrError(std::string_view relativePath) {
    auto path = NormalizeAssetPath(relativePath);
    if (!path) Report(ErrorLine(relativePath, "", "not a path inside the asset folder"));
    return path;
}

// Runs the body of a top-level call and returns its result, or reports the exception, settles the
// interrupted session and returns the given failure value.
template <typename R, typename F>
R AssetDatabase::Guarded(std::string_view relativePath, R failed, F&& body) {
    // The builder catches what field decoding throws; this is for the rest (memory exhaustion, the file
    // system), so that no exception leaves the loader and no file stays half loaded.
    try {
        return body();
    } catch (const std::exception& e) {
        Report(ErrorLine(relativePath, "", fmt::format("cannot be loaded: {}", e.what())));
    } catch (...) {
        Report(ErrorLine(relativePath, "", "cannot be loaded: unexpected failure"));
    }
    // Anything short of Loaded counts as half done, even Resolved, since its dependencies were not
    // checked yet. Failing it here releases its builder and objects, and later requests find a
    // Failed entry instead of an unfinished one.
    for (const FileKey& file : sessionFiles_) {
        if (file.isTemplate) {
            if (TemplateEntry& e = templates_[file.path]; e.stage != Stage::Loaded) FailTemplate(e);
        } else if (AssetEntry& e = assets_[file.path]; e.stage != Stage::Loaded) {
            FailAsset(e);
        }
    }
    sessionFiles_.clear();
    waiting_.clear();
    inProgress_.clear();
    // With a depth left above zero, the next outermost CloseSession would return early and its
    // files would stay unsettled.
    sessionDepth_ = 0;
    return failed;
}

bool AssetDatabase::LoadScene(std::string_view relativePath) {
    return Guarded(relativePath, false, [&] { return BuildScene(relativePath, true); });
}

bool AssetDatabase::ValidateScene(std::string_view relativePath) {
    return Guarded(relativePath, false, [&] { return BuildScene(relativePath, false); });
}

// Builds and resolves the scene inside one session. With live false the objects are destroyed even
// on success, so just the verdict and the error lines remain.
bool AssetDatabase::BuildScene(std::string_view relativePath, bool live) {
    const auto path = PathOrError(relativePath);
    if (!path) return false;
    const auto document = ReadDocument(*path);
    if (!document) return false;
    // Open until the builder is done: nothing wakes before every object and reference is in place, and a
    // failed scene is destroyed before anything woke.
    World::ConstructionScope scope(world_);
    DocumentBuilder builder(*this, *path, live);
    try {
        OpenSession();
        builder.BuildScene(*document);
        builder.ResolveReferences();
        // The scene's references are resolved before this point, as closing goes through the
        // dependencies its builder recorded. Closing can still make the scene fail, so Failed() is
        // read after it.
        CloseSession(&builder);
    } catch (...) {
        // The construction scope is still open here, so the half-built objects go before any of
        // them could wake. Guarded then reports the exception and cleans up the session.
        builder.DestroyObjects();
        throw;
    }
    const bool ok = !builder.Failed();
    if (!ok || !live) builder.DestroyObjects();
    return ok;
}

GameObject* AssetDatabase::Template(std::string_view relativePath) {
    return Guarded(relativePath, static_cast<GameObject*>(nullptr), [&]() -> GameObject* {
        const auto path = PathOrError(relativePath);
        if (!path) return nullptr;
        OpenSession();
        // Asked for as a copy, so the references are resolved at once and a template still in
        // progress is refused as a cycle.
        LoadTemplate(*path, true);
        CloseSession(nullptr);
        // A failure's reasons are in the file's own lines (or, for a file already known broken, earlier ones).
        const auto it = templates_.find(*path);
        // The outcome is read from the map and not from LoadTemplate, because closing the session
        // can still fail a template that was built and resolved, when a file it uses has failed.
        return it == templates_.end() || it->second.stage == Stage::Failed ? nullptr : it->second.root.Get();
    });
}

DataAsset* AssetDatabase::Asset(std::string_view relativePath) {
    return Guarded(relativePath, static_cast<DataAsset*>(nullptr), [&]() -> DataAsset* {
        const auto path = PathOrError(relativePath);
        if (!path) return nullptr;
        OpenSession();
        LoadAsset(*path);
        CloseSession(nullptr);
        const auto it = assets_.find(*path);
        return it == assets_.end() || it->second.stage == Stage::Failed ? nullptr : it->second.asset.get();
    });
}

// Lists the templates in progress from the first mention of path onwards. With a, b and c in
// progress and b requested again, the text is "template cycle: b -> c -> b".
std::string AssetDatabase::CycleThrough(const std::string& path) const {
    std::string chain;
    auto it = std::find(inProgress_.begin(), inProgress_.end(), path);
    for (; it != inProgress_.end(); ++it) chain += *it + " -> ";
    return fmt::format("template cycle: {}{}", chain, path);
}

// Returns the template's root, or null with the problem for the requesting file's line. An entry's
// stage and forCopy together decide whether a cached root will do, its references must be resolved
// first, or the request closes a cycle.
AssetDatabase::TemplateLookup AssetDatabase::LoadTemplate(const std::string& path, bool forCopy) {
    if (auto it = templates_.find(path); it != templates_.end()) {
        TemplateEntry& e = it->second;
        // While building, the root is known to the builder only (and may not exist yet).
        GameObject* root = e.builder ? e.builder->Root() : e.root.Get();
        switch (e.stage) {
            case Stage::Failed: return {nullptr, CannotLoad(path)};
            case Stage::Building:
            case Stage::Resolving:
                // A reference needs just the address of the root, which stays the same while the
                // rest is filled in. A copy taken now would miss what is not built or resolved
                // yet.
                if (!forCopy && root) return {root, {}};
                return {nullptr, CycleThrough(path)};
            case Stage::Built:
                if (!forCopy) return {root, {}};
                // The path stays in waiting_, but CloseSession passes over it because its stage is
                // no longer Built.
                ResolveTemplate(path, e);
                if (e.stage == Stage::Failed) return {nullptr, CannotLoad(path)};
                return {root, {}};
            case Stage::Resolved: return {root, {}};
            case Stage::Loaded:
                if (root) return {root, {}};
                // The erase ends the life of e and of the iterator; the code below makes a fresh
                // entry.
                templates_.erase(it);  // destroyed by someone since; build it again
                break;
        }
    }
    // Counts the templates being built or resolved around this one: with 32 in progress, the next
    // is refused. No entry is made, so the same file can still load from a shallower place.
    if (inProgress_.size() >= kMaxTemplateNesting) {
        return {nullptr, fmt::format("templates nested more than {} deep", kMaxTemplateNesting)};
    }
    const auto document = ReadDocument(path);
    // The new entry starts as Building. Nested loads may add entries while e is in use, which is
    // fine because a std::map keeps references to its elements valid on insertion.
    TemplateEntry& e = templates_[path];
    sessionFiles_.push_back({true, path});
    if (!document) {
        e.stage = Stage::Failed;
        return {nullptr, CannotLoad(path)};
    }
    // The builder is stored before it runs, so that a nested request for this same path can find
    // its root through the entry.
    e.builder = std::make_unique<DocumentBuilder>(*this, path, false);
    inProgress_.push_back(path);
    // The file name without folder and extension goes along: "templates/arrow.json" passes
    // "arrow".
    e.builder->BuildTemplate(*document, std::filesystem::path(path).stem().string());
    inProgress_.pop_back();
    e.root.Reset(e.builder->Root());
    e.stage = Stage::Built;
    // A broken file still resolves its references now, so that one pass lists all its problems.
    if (forCopy || e.builder->Failed() || !e.root) ResolveTemplate(path, e);
    else waiting_.push_back({true, path});
    if (e.stage == Stage::Failed) return {nullptr, CannotLoad(path)};
    return {e.root.Get(), {}};
}

// Needs an entry that still has its builder. The stage and inProgress_ are set first, so a copy of
// this template requested while resolving is reported as a cycle.
void AssetDatabase::ResolveTemplate(const std::string& path, TemplateEntry& entry) {
    entry.stage = Stage::Resolving;
    inProgress_.push_back(path);
    entry.builder->ResolveReferences();
    inProgress_.pop_back();
    if (entry.builder->Failed() || !entry.root) FailTemplate(entry);
    else entry.stage = Stage::Resolved;
}

// Returns the object even while its references are unresolved, which lets two assets refer to each
// other. A file that failed before gives null without being read again.
DataAsset* AssetDatabase::LoadAsset(const std::string& path) {
    if (auto it = assets_.find(path); it != assets_.end()) {
        return it->second.stage == Stage::Failed ? nullptr : it->second.asset.get();
    }
    const auto document = ReadDocument(path);
    AssetEntry& e = assets_[path];
    sessionFiles_.push_back({false, path});
    if (!document) {
        e.stage = Stage::Failed;
        return nullptr;
    }
    e.builder = std::make_unique<DocumentBuilder>(*this, path, false);
    e.asset = e.builder->BuildDataAsset(*document);
    e.stage = Stage::Built;
    // The object exists from here on, so assets may refer to each other; the references resolve later.
    waiting_.push_back({false, path});
    return e.asset.get();
}

// The entry itself stays, marked Failed, so later requests are answered without another read. The
// builder has to destroy the objects before it is released.
void AssetDatabase::FailTemplate(TemplateEntry& entry) {
    if (entry.builder) entry.builder->DestroyObjects();
    entry.builder.reset();
    entry.root.Reset();
    entry.stage = Stage::Failed;
}

void AssetDatabase::FailAsset(AssetEntry& entry) {
    entry.asset.reset();
    entry.builder.reset();
    entry.stage = Stage::Failed;
}

void AssetDatabase::OpenSession() { ++sessionDepth_; }

// A file with no entry counts as failed too.
bool AssetDatabase::FileFailed(const FileKey& file) const {
    if (file.isTemplate) {
        auto it = templates_.find(file.path);
        return it == templates_.end() || it->second.stage == Stage::Failed;
    }
    auto it = assets_.find(file.path);
    return it == assets_.end() || it->second.stage == Stage::Failed;
}

// Works in order: resolve what waits, fail the direct users of failed files, follow those failures
// to further users, then settle the session's files. A nested call just lowers the depth and
// leaves this to the outermost one.
void AssetDatabase::CloseSession(DocumentBuilder* scene) {
    if (--sessionDepth_ > 0) return;
    // Resolving may load more files, which wait in turn.
    while (!waiting_.empty()) {
        // Copied, because pop_front destroys the element and resolving may add to the queue.
        const FileKey file = waiting_.front();
        waiting_.pop_front();
        if (file.isTemplate) {
            TemplateEntry& e = templates_[file.path];
            // A copy may have resolved it already, in which case nothing is left to do.
            if (e.stage == Stage::Built) ResolveTemplate(file.path, e);
        } else if (AssetEntry& e = assets_[file.path]; e.stage == Stage::Built) {
            e.stage = Stage::Resolving;
            e.builder->ResolveReferences();
            if (e.builder->Failed() || !e.asset) FailAsset(e);
            else e.stage = Stage::Resolved;
        }
    }
    // A file that uses a failed file fails too, through any chain of uses. The users of each file are
    // indexed, so that a chain of files costs its length and not its square.
    auto usesFailedFile = [this](DocumentBuilder& builder) {
        // No early return, so that every use of a failed file gets its own line.
        bool failed = false;
        for (const DocumentBuilder::Dependency& use : builder.Dependencies()) {
            if (!FileFailed(use.file)) continue;
            builder.ReportUnusable(use);
            failed = true;
        }
        return failed;
    };
    // The prefix keeps a template and a data asset at the same path apart.
    auto keyOf = [](const FileKey& file) { return (file.isTemplate ? "t:" : "a:") + file.path; };
    // A user is an index into sessionFiles_, or sessionFiles_.size() for the scene.
    const size_t sceneUser = sessionFiles_.size();
    std::unordered_map<std::string, std::vector<size_t>> users;
    // Gives null for a user that has already failed. A file therefore fails at most once here, and
    // the loop below ends even when files refer to each other in a circle.
    auto builderOf = [&](size_t user) -> DocumentBuilder* {
        if (user == sceneUser) return scene && !scene->Failed() ? scene : nullptr;
        const FileKey& file = sessionFiles_[user];
        if (file.isTemplate) {
            TemplateEntry& e = templates_[file.path];
            return e.stage == Stage::Resolved ? e.builder.get() : nullptr;
        }
        AssetEntry& e = assets_[file.path];
        return e.stage == Stage::Resolved ? e.builder.get() : nullptr;
    };
    auto failUser = [&](size_t user) {
        if (user == sceneUser) return;  // the scene's own lines make it fail
        const FileKey& file = sessionFiles_[user];
        if (file.isTemplate) FailTemplate(templates_[file.path]);
        else FailAsset(assets_[file.path]);
    };
    std::deque<std::string> failedFiles;
    // One pass is not enough by itself. Say a uses b, b uses c, and c is broken: a is looked at
    // first and passes, then b fails and is queued, and the loop below comes back to a through
    // users.
    for (size_t user = 0; user <= sceneUser; ++user) {
        DocumentBuilder* builder = builderOf(user);
        if (!builder) continue;
        // Must come before the failure check, since failUser destroys the builder that owns this
        // list.
        for (const DocumentBuilder::Dependency& use : builder->Dependencies()) users[keyOf(use.file)].push_back(user);
        if (usesFailedFile(*builder)) {
            failUser(user);
            if (user != sceneUser) failedFiles.push_back(keyOf(sessionFiles_[user]));
        }
    }
    while (!failedFiles.empty()) {
        const auto it = users.find(failedFiles.front());
        failedFiles.pop_front();
        if (it == users.end()) continue;
        for (const size_t user : it->second) {
            DocumentBuilder* builder = builderOf(user);
            if (!builder || !usesFailedFile(*builder)) continue;
            failUser(user);
            if (user != sceneUser) failedFiles.push_back(keyOf(sessionFiles_[user]));
        }
    }
    for (const FileKey& file : sessionFiles_) {
        if (file.isTemplate) {
            TemplateEntry& e = templates_[file.path];
            // Still Resolved here means that no file it uses has failed. The builder goes either
            // way, and from now on the root is read from the entry.
            if (e.stage == Stage::Resolved) e.stage = Stage::Loaded;
            e.builder.reset();
        } else {
            AssetEntry& e = assets_[file.path];
            if (e.stage == Stage::Resolved) e.stage = Stage::Loaded;
            e.builder.reset();
        }
    }
    sessionFiles_.clear();
    inProgress_.clear();
}

void AssetDatabase::ReportWrongAssetType(std::string_view path, const DataAsset& asset, const TypeInfo& expected) {
    Report(ErrorLine(path, "", fmt::format("is a {}, not a {}", asset.Type().Name(), expected.Name())));
}

void AssetDatabase::ReadSceneList() {
    if (scenes_) return;
    // Set before reading, so a missing or malformed build.json leaves an empty list and its
    // problems are reported once, not on every call.
    scenes_.emplace();
    const auto document = ReadDocument(kSceneList);
    if (!document) return;
    auto report = [this](std::string_view pointer, std::string_view message) {
        Report(ErrorLine(kSceneList, pointer, message));
    };
    if (!document->is_object()) {
        report("", fmt::format("expected {{\"scenes\": [paths]}}, found {}", document->type_name()));
        return;
    }
    // An unknown key is reported, but the scenes are still read.
    for (const auto& [key, value] : document->items()) {
        if (key != "scenes") report("/" + key, "unknown key (expected scenes)");
    }
    const auto list = document->find("scenes");
    if (list == document->end()) {
        report("", "missing \"scenes\"");
        return;
    }
    if (!list->is_array()) {
        report("/scenes", fmt::format("expected an array of scene paths, found {}", list->type_name()));
        return;
    }
    size_t index = 0;
    // For ["scenes/a.json", 7, "scenes/b.json"], with both files present, the list becomes
    // "scenes/a.json", "", "scenes/b.json", and the error points at /scenes/1.
    for (const nlohmann::json& entry : *list) {
        const std::string pointer = fmt::format("/scenes/{}", index++);
        std::optional<std::string> path;
        std::error_code ec;
        if (!entry.is_string()) {
            report(pointer, fmt::format("expected a scene path, found {}", entry.type_name()));
        } else if (path = NormalizeAssetPath(entry.get_ref<const std::string&>()); !path) {
            report(pointer, fmt::format("\"{}\" is not a path inside the asset folder", entry.get<std::string>()));
        } else if (!std::filesystem::is_regular_file(AssetDir() / *path, ec)) {
            report(pointer, fmt::format("no scene file \"{}\"", *path));
            path.reset();
        }
        // Broken entries keep their place, so the build indexes after them stay right.
        scenes_->push_back(path.value_or(""));
    }
}

// A broken entry inside the range also gives "", without a new line, as it was reported when the
// list was read.
std::string AssetDatabase::ScenePath(int buildIndex) {
    ReadSceneList();
    if (buildIndex < 0 || static_cast<size_t>(buildIndex) >= scenes_->size()) {
        Report(ErrorLine(kSceneList, "/scenes",
                         fmt::format("no scene with build index {} ({} listed)", buildIndex, scenes_->size())));
        return {};
    }
    return (*scenes_)[static_cast<size_t>(buildIndex)];
}

// Broken entries count as well, so this is the upper bound for build indexes.
int AssetDatabase::SceneCount() {
    ReadSceneList();
    return static_cast<int>(scenes_->size());
}

// The database is looked up on each call and not captured. An empty path makes the load fail
// without trying a file, its reason having been reported already.
void InstallSceneLoader(World& world) {
    world.SetSceneLoader([](World& w, int buildIndex) {
        AssetDatabase& assets = w.Service<AssetDatabase>();
        const std::string path = assets.ScenePath(buildIndex);
        return !path.empty() && assets.LoadScene(path);
    });
}

}  // namespace engine
