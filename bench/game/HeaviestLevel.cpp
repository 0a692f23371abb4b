/*
 * Picks the largest level from a JSON table in one pass, keeping the best size so far and the
 * number taken from that row's file name. Unusable rows are passed over, while a malformed one
 * ends the search with an error.
 */
#include "HeaviestLevel.h"

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <fstream>

#include <nlohmann/json.hpp>

namespace bench {

std::optional<int> HeaviestLevel(std::string& error) {
    const std::filesystem::path table = ROPESHOT_LEVEL_TABLE;
    std::ifstream in(table);
    // With exceptions turned off, a missing or malformed file gives a discarded value, which the
    // next test catches.
    const auto doc = nlohmann::json::parse(in, nullptr, false);
    if (doc.is_discarded() || !doc.contains("levels") || !doc["levels"].is_array()) {
        error = table.string() + ": not a levels table (scripts/levels-table.sh writes it)";
        return std::nullopt;
    }
    std::optional<int> heaviest;
    std::pair<int, int> most{-1, -1};
    try {
        for (const auto& row : doc["levels"]) {
            const std::string file = row.value("level", std::string());
            const std::string stem = std::filesystem::path(file).stem().string();
            const std::pair<int, int> size{row.value("bodies", -1), row.value("links", -1)};
            const std::string digits = stem.rfind("level-", 0) == 0 ? stem.substr(6) : std::string();
            const bool numbered =
                !digits.empty() && std::all_of(digits.begin(), digits.end(),
                                               [](unsigned char c) { return std::isdigit(c) != 0; });
            // Pairs compare bodies first, then links: (40, 12) beats (40, 10), but (39, 99) does
            // not. On a tie the earlier row stays, and a row with neither number ties with the
            // starting pair.
            if (!numbered || size <= most) continue;
            // Tested before most is updated, so a row whose file is gone cannot shadow a smaller
            // level that exists.
            if (!std::filesystem::exists(std::filesystem::path(ROPESHOT_ASSET_DIR) / file)) continue;
            most = size;
            heaviest = std::stoi(digits);
        }
    } catch (const std::exception& e) {
        error = table.string() + ": a row is not one of the table's: " + e.what();
        return std::nullopt;
    }
    if (!heaviest) error = table.string() + ": no row names a level file of assets/levels with its bodies";
    return heaviest;
}

}  // namespace bench
