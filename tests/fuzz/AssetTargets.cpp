#include <fstream>
#include <memory>

#include <fmt/format.h>

#include "app/Registration.h"
#include "engine/assets/AssetDatabase.h"
#include "engine/core/ObjectId.h"
#include "engine/core/World.h"
#include "fuzz/FuzzTargets.h"

namespace fuzz {
namespace {

// The shipped asset folder with levels/ and scenes/ of its own, where the damaged files go beside copies of
// the real ones; the rest are links to the real folders.
std::filesystem::path MakeAssetFolder() {
    namespace fs = std::filesystem;
    const fs::path real = ROPESHOT_ASSET_DIR;
    const fs::path dir = ScratchDir() / "assets";
    fs::create_directories(dir);
    for (const auto& entry : fs::directory_iterator(real)) {
        const fs::path name = entry.path().filename();
        if (name == "levels" || name == "scenes") {
            fs::copy(entry.path(), dir / name, fs::copy_options::recursive | fs::copy_options::overwrite_existing);
        } else if (!fs::exists(fs::symlink_status(dir / name))) {
            fs::create_symlink(entry.path(), dir / name);
        }
    }
    return dir;
}

struct AssetWorld {
    size_t objectsBefore = engine::ObjectTable::LiveCount();
    engine::World world;
    engine::AssetDatabase& assets = world.Service<engine::AssetDatabase>();
    // Each damaged file gets a path of its own: the database keeps what it loaded for the life of the world,
    // and the files the levels use are loaded once for all the inputs.
    int serial = 0;

    AssetWorld() {
        static const std::filesystem::path dir = [] {
            ropeshot::RegisterAllTypes();
            return MakeAssetFolder();
        }();
        assets.SetAssetDir(dir);
        assets.SetLogErrors(false);
    }
};

// Never destroyed at exit, where the object table it uses may already be gone; EndAssetWorld ends it.
std::unique_ptr<AssetWorld>& Current() {
    static auto* current = new std::unique_ptr<AssetWorld>();
    if (!*current) *current = std::make_unique<AssetWorld>();
    return *current;
}

std::string WriteDamaged(AssetWorld& w, const char* folder, std::string_view text) {
    const std::string path = fmt::format("{}/fuzz-{}.json", folder, w.serial++);
    std::ofstream(w.assets.AssetDir() / path, std::ios::binary | std::ios::trunc)
        .write(text.data(), static_cast<std::streamsize>(text.size()));
    return path;
}

std::vector<std::string> NewLines(const engine::AssetDatabase& assets, size_t from) {
    return {assets.Errors().begin() + static_cast<std::ptrdiff_t>(from), assets.Errors().end()};
}

void CheckOutcome(bool loaded, const std::vector<std::string>& lines, const std::string& path,
                  std::vector<std::string>& broken) {
    CheckReportable(lines, broken);
    if (!loaded && !NamesFile(lines, path)) broken.push_back(path + " failed without a line naming it");
    if (loaded && !lines.empty()) broken.push_back(path + " loaded with faults: " + lines.front());
}

}  // namespace

JsonVocabulary LevelVocabulary() {
    JsonVocabulary v;
    v.tokens = {"\"root\"", "\"template\"", "\"components\"", "\"children\"", "\"fields\"", "\"type\"",
                "\"Level\"", "\"templates/gameplay/hostage.json\"", "\"templates/player/player.json\"",
                "\"levels/level-01.json\"", "\"objects\"", "\"id\""};
    v.keys = {"root",  "name",   "id",   "layer", "active", "position", "rotation", "scale", "components",
              "children", "template", "fields", "type", "enabled", "objects", "Level", "Hostage", "Rope", ""};
    v.values = {"templates/gameplay/hostage.json",
                {{"template", "templates/player/player.json"}},
                {{"template", "levels/level-01.json"}},
                {{"asset", "data/vibro-settings-installer.json"}},
                {{"type", "Level"}},
                {{"type", "Rope"}, {"fields", {{"length", 1e39}}}},
                {0, 1e39, 0},
                32,
                nlohmann::json(100, {{"template", "templates/gameplay/hostage.json"}})};
    return v;
}

std::vector<std::string> CheckLevel(std::string_view text) {
    AssetWorld& w = *Current();
    std::vector<std::string> broken;
    const std::string path = WriteDamaged(w, "levels", text);
    const size_t from = w.assets.Errors().size();
    engine::GameObject* root = w.assets.Template(path);
    CheckOutcome(root != nullptr, NewLines(w.assets, from), path, broken);
    if (root) {
        // A copy, as the level flow makes one, without waking it: the level's behaviour needs the game scene.
        engine::GameObject& copy = w.world.CopyIntoTemplateStorage(*root);
        w.world.DestroyImmediate(copy);
        w.world.DestroyImmediate(*root);
    }
    return broken;
}

std::vector<std::string> CheckScene(std::string_view text) {
    AssetWorld& w = *Current();
    std::vector<std::string> broken;
    const std::string path = WriteDamaged(w, "scenes", text);
    const size_t from = w.assets.Errors().size();
    const bool valid = w.assets.ValidateScene(path);
    CheckOutcome(valid, NewLines(w.assets, from), path, broken);
    return broken;
}

std::vector<std::string> EndAssetWorld() {
    std::unique_ptr<AssetWorld>& w = Current();
    const size_t before = w->objectsBefore;
    w.reset();
    const size_t after = engine::ObjectTable::LiveCount();
    if (after == before) return {};
    return {fmt::format("{} objects outlived their world", after - before)};
}

}  // namespace fuzz
