#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace ropeshot::test {

// The shipped level files and their committed winning scripts, as the end-to-end tests find them.
inline const std::filesystem::path kAssets = ROPESHOT_ASSET_DIR;
inline const std::filesystem::path kLevels = kAssets / "levels";
inline const std::filesystem::path kScripts = std::filesystem::path(ROPESHOT_E2E_DIR) / "levels";

// "level-03"
std::string LevelName(int number);
// The level as templates name it, relative to the assets ("levels/level-03.json").
std::string LevelTemplate(int number);
std::filesystem::path ScriptFile(int number);
// The number of the level file that holds the level `idea`, the name of the function that builds it in
// tools/assetgen/levels.py ("pendulum"), as tests/e2e/level-order.json says: a level keeps its idea when a new
// order gives it another number. -1 (and a failure) when no level holds it.
int LevelNumber(const std::string& idea);
// The numbers of the level files, in order.
std::vector<int> LevelNumbers();
// The templates of one of the game scene's LevelManager lists, in order ("levels/level-03.json", ...).
std::vector<std::string> SceneList(const char* field);
// Where the scene's level list holds that level file; -1 when it does not.
int ListIndex(int level);

nlohmann::json ReadJson(const std::filesystem::path& file);
// The "state" values of a report's events, in order.
std::vector<std::string> States(const nlohmann::json& report);

}  // namespace ropeshot::test
