#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "fuzz/JsonMutator.h"

namespace asset_test {

// The fixture set of the robustness tests (tests/data/assets/fuzz): relative path and text of each file.
struct FixtureFile {
    std::string path;
    std::string text;
};
std::vector<FixtureFile> ReadFuzzFixtures();
// The words of the asset format and of the fixture set, for the mutations.
fuzz::JsonVocabulary AssetVocabulary();

// Loads the fixture set in `dir` the way the game would (the scene, every template copied, every data asset,
// a frame run, the asset check) and returns what broke the loader's promises, whatever the input: a failed
// load names its file in an error line, a failed scene leaves nothing behind, error lines survive a JSON
// report, no object outlives its world.
std::vector<std::string> LoadEverything(const std::filesystem::path& dir, bool runAssetCheck);

}  // namespace asset_test
