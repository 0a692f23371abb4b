/*
 * Loads the fixture set through a real World and returns a line for each promise that was broken,
 * so an empty result means success. ReadFuzzFixtures supplies the sound texts and AssetVocabulary
 * the words for mutating them. LoadEverything then takes a directory laid out with the same
 * relative paths. Those paths are written out in several places here and have to stay in step.
 */
#include "engine/assets/LoadHarness.h"

#include <fstream>
#include <iterator>

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include "engine/assets/AssetCheck.h"
#include "engine/assets/AssetDatabase.h"
#include "engine/core/World.h"

namespace asset_test {
namespace {

// Relative to the fixture directory. LoadEverything asks for the scene, the templates and the data
// files by these same names.
const char* const kFixtureFiles[] = {"build.json", "scenes/level.json", "templates/figure.json",
                                     "templates/pair.json", "data/settings.json", "data/more.json"};

// Looks for the file at the start of a line, as in "data/more.json: ...". A line about another
// file that merely mentions this one does not count.
bool NamesFile(const std::vector<std::string>& errors, const std::string& file) {
    const std::string prefix = file + ": ";
    for (const std::string& line : errors) {
        if (line.starts_with(prefix)) return true;
    }
    return false;
}

}  // namespace

std::vector<FixtureFile> ReadFuzzFixtures() {
    std::vector<FixtureFile> files;
    for (const char* path : kFixtureFiles) {
        // Binary mode keeps the bytes as they are on disk, without newline translation. A file
        // that does not open gives an empty text.
        std::ifstream in(std::filesystem::path(ROPESHOT_TEST_DATA_DIR) / "assets/fuzz" / path, std::ios::binary);
        files.push_back({path, std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>())});
    }
    return files;
}

fuzz::JsonVocabulary AssetVocabulary() {
    fuzz::JsonVocabulary v;
    // Tokens are raw pieces of JSON text, so the strings among them carry their own quotes.
    v.tokens = {"\"objects\"", "\"root\"", "\"template\"", "\"templates/pair.json\"", "\"templates/figure.json\"",
                "\"scenes/level.json\"", "\"data/settings.json\"", "\"asset\"", "\"id\"", "\"anchor\"",
                "\"component\"", "\"fields\"", "\"children\"", "\"type\"", "\"Probe\""};
    // The last three keys are awkward in error paths, which separate their steps with slashes: an
    // empty key, one that holds a slash, and the tilde, which JSON Pointer uses for escaping.
    v.keys = {"name",  "id",    "layer", "active", "position",  "rotation", "scale", "components", "children",
              "template", "fields", "type", "enabled", "objects", "root", "asset", "component", "other", "chain",
              "target", "next",  "prefab", "", "a/b", "~"};
    // Whole values, mostly references in their various forms. Some do not fit where they point,
    // such as a scene named as a template, and one is an array of 5000 copies of "tip".
    v.values = {"anchor",
                "templates/pair.json",
                {{"template", "templates/pair.json"}},
                {{"template", "templates/figure.json"}, {"component", "Marker"}},
                {{"asset", "data/settings.json"}},
                {{"asset", "data/more.json"}},
                {{"id", "hand"}, {"component", "Probe"}},
                {{"template", "scenes/level.json"}},
                {{"id", "root"}},
                nlohmann::json::array({"anchor", "tip", "rope", "a", "b"}),
                nlohmann::json(5000, "tip"),
                {1, 2, 3}};
    return v;
}

// Each check adds its line and carries on, so one run can report several broken promises.
std::vector<std::string> LoadEverything(const std::filesystem::path& dir, bool runAssetCheck) {
    std::vector<std::string> broken;
    // Counted before the world exists, so objects that were already alive are not blamed on this
    // load.
    const size_t objectsBefore = engine::ObjectTable::LiveCount();
    {
        // The world lives in this inner block and is destroyed at its end, before the objects are
        // counted again.
        engine::World world;
        auto& assets = world.Service<engine::AssetDatabase>();
        assets.SetAssetDir(dir);
        // Errors() is still filled and is read below.
        assets.SetLogErrors(false);

        bool everythingLoaded = true;
        const bool loaded = assets.LoadScene("scenes/level.json");
        everythingLoaded = loaded;
        if (!loaded && !world.RootObjects().empty()) broken.push_back("a failed scene left objects behind");
        if (!loaded && !NamesFile(assets.Errors(), "scenes/level.json")) {
            broken.push_back("the scene failed without a line naming it");
        }
        for (const char* path : {"templates/figure.json", "templates/pair.json"}) {
            if (engine::GameObject* root = assets.Template(path)) {
                // Two copies are made from the one stored template, and both are in the world when
                // the frame runs.
                world.Instantiate(*root);
                world.Instantiate(*root);
            } else {
                everythingLoaded = false;
                if (!NamesFile(assets.Errors(), path)) {
                    broken.push_back(fmt::format("{} failed without a line naming it", path));
                }
            }
        }
        for (const char* path : {"data/settings.json", "data/more.json"}) {
            if (assets.Asset(path)) continue;
            everythingLoaded = false;
            if (!NamesFile(assets.Errors(), path)) {
                broken.push_back(fmt::format("{} failed without a line naming it", path));
            }
        }
        // The frame runs even after a failed load, with whatever did get into the world.
        world.Tick(0.02f);
        // A copy, so the lines of the asset check can be appended without touching the database's
        // own list.
        std::vector<std::string> lines = assets.Errors();
        if (runAssetCheck) {
            const std::vector<std::string> checked = engine::CheckAssets(dir);
            // Works one way only: the check may complain about files that loaded, but it may not
            // stay silent when one failed.
            if (checked.empty() && !everythingLoaded) broken.push_back("the asset check passed a file that fails to load");
            lines.insert(lines.end(), checked.begin(), checked.end());
        }
        for (const std::string& line : lines) {
            if (line.find(": ") == std::string::npos) broken.push_back("an error line without a file: " + line);
            // By default dump throws on a string that is not valid UTF-8, so an error line that
            // quotes malformed input bytes shows up here.
            try {
                (void)nlohmann::json(line).dump();
            } catch (const std::exception&) {
                broken.push_back("an error line that a JSON report cannot hold");
            }
        }
    }
    if (engine::ObjectTable::LiveCount() != objectsBefore) {
        broken.push_back(fmt::format("{} objects outlived their world",
                                     engine::ObjectTable::LiveCount() - objectsBefore));
    }
    return broken;
}

}  // namespace asset_test
