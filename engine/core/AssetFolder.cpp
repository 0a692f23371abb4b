/*
 * Chooses the one folder the game's data is read from and words the message for when it is not
 * there. ForThisProgram gathers the facts about the process into a Start, Find turns a Start into
 * a Search and tests the chosen folder with Holds, and Explain puts that Search into words. Find
 * reads no environment itself, so it can be run on a Start filled in by hand.
 */
#include "engine/core/AssetFolder.h"

#include <cstdlib>

#include <fmt/format.h>

namespace engine {
namespace {

// Compares whole path elements, so /build2 is not inside /build: the relative path from there
// begins with "..". The folder is resolved first because /proc/self/exe gives a path with its
// links already resolved.
bool Inside(const std::filesystem::path& file, const std::filesystem::path& folder) {
    if (folder.empty()) return false;
    std::error_code ec;
    const std::filesystem::path root = std::filesystem::weakly_canonical(folder, ec);
    if (ec) return false;
    const std::filesystem::path relative = file.lexically_relative(root);
    return !relative.empty() && *relative.begin() != "..";
}

// Read once: the program does not move while it runs.
const std::filesystem::path& ThisExecutable() {
    static const std::filesystem::path executable = [] {
        std::error_code ec;
        std::filesystem::path p = std::filesystem::read_symlink("/proc/self/exe", ec);
        // An empty path stands for "unknown" and leads Find to the compiled-in folder.
        return ec ? std::filesystem::path() : p;
    }();
    return executable;
}

}  // namespace

AssetFolder::Start AssetFolder::ForThisProgram() {
    Start start;
    // getenv gives null for an unset variable, which a string cannot be assigned from. A variable
    // set to nothing ends up the same as an unset one.
    if (const char* v = std::getenv(kEnvironment)) start.environment = v;
    start.executable = ThisExecutable();
    start.buildTree = ROPESHOT_BUILD_TREE;
    start.sourceAssets = ROPESHOT_ASSET_DIR;
    start.installedRelative = ROPESHOT_INSTALLED_ASSETS;
    return start;
}

AssetFolder::Search AssetFolder::Find(const Start& start) {
    Search search;
    search.executable = start.executable;
    // A named folder wins even when it holds no data: the search does not fall back to another,
    // and Explain then names the folder the player set.
    if (!start.environment.empty()) {
        search.folder = start.environment;
        search.reason = Reason::Environment;
    } else if (start.executable.empty()) {
        search.folder = start.sourceAssets;
        search.reason = Reason::CompiledIn;
    } else if (Inside(start.executable, start.buildTree)) {
        search.folder = start.sourceAssets;
        search.reason = Reason::SourceTree;
    } else {
        // With ../share/ropeshot as the relative part, /usr/bin/ropeshot leads to
        // /usr/share/ropeshot; normalizing removes the "..", which keeps the message readable.
        search.folder = (start.executable.parent_path() / start.installedRelative).lexically_normal();
        search.reason = Reason::Installed;
    }
    search.found = Holds(search.folder);
    return search;
}

bool AssetFolder::Holds(const std::filesystem::path& folder) {
    std::error_code ec;
    // With the error code, a folder that cannot be looked into counts as not holding the data
    // instead of throwing.
    return std::filesystem::is_regular_file(folder / kMarkerFile, ec);
}

std::string AssetFolder::Search::Explain() const {
    std::string where;
    std::string advice;
    switch (reason) {
        case Reason::Environment:
            where = fmt::format("{}, named by {}", folder.string(), kEnvironment);
            advice = fmt::format("Set {} to the folder that holds the game's data, or unset it to use the installed "
                                 "data.",
                                 kEnvironment);
            break;
        case Reason::Installed:
            where = fmt::format("{}, where the data is installed beside {}", folder.string(), executable.string());
            advice = fmt::format("Reinstall the game, or set {} to the folder that holds its data, for example\n"
                                 "  {}=/usr/share/ropeshot {}",
                                 kEnvironment, kEnvironment, executable.filename().string());
            break;
        case Reason::SourceTree:
        // Both reasons chose sourceAssets, so they share one wording.
        case Reason::CompiledIn:
            where = fmt::format("{}, the source tree this program was built from", folder.string());
            advice = fmt::format("Restore the folder, or set {} to the folder that holds the game's data.",
                                 kEnvironment);
            break;
    }
    return fmt::format("cannot find the game's data (a folder holding {}).\nLooked in {}.\n{}\n", kMarkerFile, where,
                       advice);
}

}  // namespace engine
