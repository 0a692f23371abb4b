/*
 * Checks the JSON files below an asset folder and returns the problems as text. The files are
 * listed in sorted order, then the first folder of each path decides which AssetDatabase call, or
 * plain JSON read, it goes through. The database gathers errors in its own list, and what is new
 * there is copied out after each file, so the report follows the file order.
 */
#include "engine/assets/AssetCheck.h"

#include <algorithm>

#include <fmt/format.h>

#include "engine/assets/AssetDatabase.h"
#include "engine/assets/AssetFile.h"
#include "engine/core/World.h"

namespace engine {
namespace {

// Returns paths relative to dir with forward slashes on every platform, which the folder tests in
// CheckAssets rely on. If listing fails midway, the files found so far are kept and the failure is
// added to errors.
std::vector<std::string> JsonFilesUnder(const std::filesystem::path& dir, std::vector<std::string>& errors) {
    std::vector<std::string> files;
    std::error_code ec;
    auto it = std::filesystem::recursive_directory_iterator(
        dir, std::filesystem::directory_options::skip_permission_denied, ec);
    for (; !ec && it != std::filesystem::recursive_directory_iterator(); it.increment(ec)) {
        if (it->path().extension() == ".json" && it->is_regular_file(ec)) {
            files.push_back(it->path().lexically_relative(dir).generic_string());
        }
    }
    if (ec) errors.push_back(fmt::format("{}: cannot list the folder: {}", dir.string(), ec.message()));
    // Directory iteration has no specified order; sorting keeps the report the same from run to
    // run.
    std::sort(files.begin(), files.end());
    return files;
}

}  // namespace

std::vector<std::string> CheckAssets(const std::filesystem::path& assetDir) {
    std::error_code ec;
    if (!std::filesystem::is_directory(assetDir, ec)) return {fmt::format("{}: no such folder", assetDir.string())};
    std::vector<std::string> listing;
    const std::vector<std::string> files = JsonFilesUnder(assetDir, listing);

    // One database for every file, so a template used by many scenes is loaded, and reported, once.
    World scratch;
    AssetDatabase& assets = scratch.Service<AssetDatabase>();
    assets.SetLogErrors(false);
    assets.SetAssetDir(assetDir);
    std::vector<std::string> errors = listing;
    size_t taken = 0;
    auto takeNewErrors = [&] {
        // Copies only entries from index taken onwards: with 3 taken and 5 present, the last two.
        // This relies on the database's list only growing between calls.
        errors.insert(errors.end(), assets.Errors().begin() + static_cast<std::ptrdiff_t>(taken), assets.Errors().end());
        taken = assets.Errors().size();
    };
    // The scene list first: the game cannot start without it, present or not.
    for (int i = 0; i < assets.SceneCount(); ++i) {
        const std::string scene = assets.ScenePath(i);
        // Scenes under scenes/ are left to the loop below, which would otherwise validate them a
        // second time.
        if (!scene.empty() && !scene.starts_with("scenes/")) assets.ValidateScene(scene);
    }
    takeNewErrors();
    for (const std::string& file : files) {
        // For a file at the top level find gives npos, so folder becomes the whole file name,
        // matches no folder below and gets the plain JSON read.
        const std::string folder = file.substr(0, file.find('/'));
        if (file == "build.json") continue;
        if (folder == "scenes") {
            assets.ValidateScene(file);
        } else if (folder == "templates" || folder == "levels") {
            assets.Template(file);
        } else if (folder == "data") {
            assets.Asset(file);
        } else {
            // Writes straight into errors, bypassing the database's list, so taken stays correct.
            ReadAssetJson(assetDir / file, file, errors);
        }
        takeNewErrors();
    }
    return errors;
}

}  // namespace engine
