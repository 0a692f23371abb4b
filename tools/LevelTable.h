#pragma once

#include <filesystem>
#include <map>
#include <stdexcept>
#include <string>
#include <vector>

#include "tools/AimWindow.h"
#include "tools/LevelTrial.h"

#include <nlohmann/json_fwd.hpp>

namespace ropeshot::tools {

// A level that cannot be measured: the message starts with the file at fault and says what went wrong.
struct LevelError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// What a level holds once it is built, before the first throw.
struct LevelSize {
    int ropes = 0;
    int links = 0;   // rope links, each a body of its own
    int bodies = 0;  // every rigid body of the level, the links included
    int keys = 0;
    bool tutorial = false;
};

// One line of the difficulty table.
struct LevelRow {
    std::string level;
    int grid = 0;         // single drags played
    int gridWins = 0;     // of them, those that won the level
    int gridLosses = 0;   // those that lost a hostage
    int scriptShots = 0;  // throws of the committed winning script
    double scriptSeconds = 0;
    LevelSize size;
    std::vector<AimWindow> aims;                 // of each throw of the committed script
    std::vector<std::vector<Shot>> stuckThrows;  // the soft-locks, to replay

    double WinShare() const { return Share(gridWins); }
    double LossShare() const { return Share(gridLosses); }
    double Share(int count) const { return grid > 0 ? static_cast<double>(count) / grid : 0.0; }
    // How precisely a player must aim to win as the script does: for each throw, the halvings of the grid's
    // directions (180 degrees) down to its direction window and of its drag lengths (2.5 units) down to its
    // length window, summed over the throws.
    double AimBits() const;
    // The throw with the fewest aim bits; nullptr without throws.
    const AimWindow* NarrowestAim() const;
};

// Reads an input script of drags; LevelError names the file.
std::vector<Shot> ReadScript(const std::filesystem::path& file);

// Builds the level headless and counts its ropes, links and bodies; LevelError when it cannot be built.
LevelSize MeasureLevel(const TrialSetup& setup);

// The whole row: the size, the committed script played (LevelError when it no longer wins), the aim window of
// each of its throws and every drag of `grid` played as a single throw.
LevelRow MeasureRow(TrialSetup setup, const std::filesystem::path& script, const std::vector<Shot>& grid, int workers,
                    const AimOffsets& offsets = {});

// Every figure of the rows, to be read back by ReadRows, with the grid they were measured on.
nlohmann::json RowsJson(const std::vector<LevelRow>& rows, const std::string& gridText);
// The rows of a file RowsJson wrote, by level, when they were measured on `gridText`; LevelError names the file
// when it cannot be read or was measured on another grid.
std::map<std::string, LevelRow> ReadRows(const std::filesystem::path& file, const std::string& gridText);

// The table as markdown, one row per level in the order given (the game's order, numbered from 1); `gridText`
// says which drags the grid holds.
std::string TableMarkdown(const std::vector<LevelRow>& rows, const std::string& gridText);

}  // namespace ropeshot::tools
