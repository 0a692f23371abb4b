#pragma once

#include <filesystem>

namespace engine {

// Where the game keeps its files: save data in $XDG_DATA_HOME/ropeshot, settings in
// $XDG_CONFIG_HOME/ropeshot, logs in $XDG_STATE_HOME/ropeshot (relative XDG values are ignored, as the XDG
// base directory rules say; the browser build's folders are in UserFolders.web.cpp). An override
// (--data-dir) puts all three in one folder.
class Paths {
public:
    static std::filesystem::path DataDir();
    static std::filesystem::path ConfigDir();
    static std::filesystem::path StateDir();
    static void SetOverride(const std::filesystem::path& dir);
    static void ClearOverride();

    // The read-only game files (scenes, templates, levels): the folder set here, else AssetFolder's choice.
    static std::filesystem::path AssetDir();
    static void SetAssetDir(const std::filesystem::path& dir);
};

}  // namespace engine
