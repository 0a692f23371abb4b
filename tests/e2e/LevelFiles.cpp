/*
 * Translates between level numbers, names, files and list positions for the end-to-end tests. The
 * lookups read their JSON anew through ReadJson, which records a test failure for a file it cannot
 * open.
 */
#include "LevelFiles.h"

#include <algorithm>
#include <fstream>

#include <fmt/format.h>
#include <gtest/gtest.h>

namespace ropeshot::test {

// Pads to two digits: 3 gives level-03, 12 gives level-12.
std::string LevelName(int number) { return fmt::format("level-{:02}", number); }
std::string LevelTemplate(int number) { return "levels/" + LevelName(number) + ".json"; }
std::filesystem::path ScriptFile(int number) { return kScripts / (LevelName(number) + ".script.json"); }

int LevelNumber(const std::string& idea) {
    const auto index = ReadJson(kScripts.parent_path() / "level-order.json");
    const auto& ideas = index.value("levels", nlohmann::json::array());
    for (std::size_t i = 0; i < ideas.size(); ++i) {
        // Positions count from 0 and levels from 1, so the first idea is level 1.
        if (ideas[i] == idea) return static_cast<int>(i) + 1;
    }
    ADD_FAILURE() << "no level holds the idea " << idea << " (tests/e2e/level-order.json)";
    return -1;
}

std::vector<int> LevelNumbers() {
    std::vector<int> numbers;
    for (const auto& entry : std::filesystem::directory_iterator(kLevels)) {
        const std::string stem = entry.path().stem().string();
        // Skips the six characters of the prefix: level-03 leaves 03, read as 3.
        if (stem.rfind("level-", 0) == 0) numbers.push_back(std::stoi(stem.substr(6)));
    }
    // A directory is listed in no particular order.
    std::sort(numbers.begin(), numbers.end());
    return numbers;
}

std::vector<std::string> SceneList(const char* field) {
    std::vector<std::string> templates;
    const auto scene = ReadJson(kAssets / "scenes" / "game.json");
    for (const auto& object : scene["objects"]) {
        for (const auto& component : object.value("components", nlohmann::json::array())) {
            if (component["type"] != "LevelManager") continue;
            for (const auto& entry : component["fields"][field]) templates.push_back(entry["template"].get<std::string>());
        }
    }
    return templates;
}

int ListIndex(int level) {
    const auto list = SceneList("levels");
    const auto found = std::find(list.begin(), list.end(), LevelTemplate(level));
    // Counts from 0, so level 1 at the head of the list gives 0.
    return found == list.end() ? -1 : static_cast<int>(found - list.begin());
}

nlohmann::json ReadJson(const std::filesystem::path& file) {
    std::ifstream in(file);
    EXPECT_TRUE(in) << file;
    // An unopened file gives an empty object, but malformed JSON throws.
    return in ? nlohmann::json::parse(in) : nlohmann::json::object();
}

std::vector<std::string> States(const nlohmann::json& report) {
    std::vector<std::string> states;
    for (const auto& e : report["events"]) {
        if (e.contains("state")) states.push_back(e["state"].get<std::string>());
    }
    return states;
}

}  // namespace ropeshot::test
