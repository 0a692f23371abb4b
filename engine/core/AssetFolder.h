#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace engine {

// Where the game's read-only files are (build.json, scenes, templates, levels, audio): the folder
// ROPESHOT_ASSETS names; else, for a program run from the build tree it was compiled in, the source tree's
// assets/; else the data folder installed beside the program (<prefix>/share/ropeshot for
// <prefix>/bin/ropeshot), found through the program's own location so that an install works in any prefix
// or DESTDIR. A program that cannot tell where it is (the browser build) uses the compiled-in folder.
class AssetFolder {
public:
    static constexpr const char* kEnvironment = "ROPESHOT_ASSETS";
    // What marks a folder as the game's data: its scene list.
    static constexpr const char* kMarkerFile = "build.json";

    // What the search starts from.
    struct Start {
        std::string environment;                  // the value of ROPESHOT_ASSETS, empty when unset
        std::filesystem::path executable;         // the running program, empty when unknown
        std::filesystem::path buildTree;          // the build folder the program was compiled in
        std::filesystem::path sourceAssets;       // the source tree's assets/
        std::filesystem::path installedRelative;  // from the program's folder to the installed data
    };

    enum class Reason { Environment, SourceTree, Installed, CompiledIn };

    // The one place the search chose, why, and whether the game's data is there.
    struct Search {
        std::filesystem::path folder;
        Reason reason = Reason::CompiledIn;
        std::filesystem::path executable;  // the program the installed folder is beside
        bool found = false;

        // The lines telling a player what is missing, where the game looked and how to point it elsewhere.
        std::string Explain() const;
    };

    // The start of this process: the environment, /proc/self/exe and the folders the build compiled in.
    static Start ForThisProgram();
    static Search Find(const Start& start);
    static bool Holds(const std::filesystem::path& folder);
};

}  // namespace engine
