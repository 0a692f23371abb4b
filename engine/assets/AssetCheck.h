#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace engine {

// Loads every .json file under assetDir in a scratch world and returns every error line (empty when all is
// well): scenes/ as scenes (built in template storage, so no component wakes), templates/ and levels/ as
// templates, data/ as data assets, build.json as the scene list; any other file is checked as JSON only.
// Types must be registered first. Nothing is written to the log; the caller prints the lines.
std::vector<std::string> CheckAssets(const std::filesystem::path& assetDir);

}  // namespace engine
