#include <fstream>

#include <gtest/gtest.h>

#include "e2e/TestFolder.h"
#include "tools/LevelTable.h"

namespace ropeshot::tools {
namespace {

const std::filesystem::path kScripts = std::filesystem::path(ROPESHOT_E2E_DIR) / "levels";

// The message of the LevelError `f` throws; empty when it throws none.
template <typename F>
std::string ErrorOf(F&& f) {
    try {
        f();
    } catch (const LevelError& e) {
        return e.what();
    }
    return "";
}

TEST(LevelTable, MarkdownHasOneRowPerLevelInOrder) {
    LevelRow easy{"levels/level-01.json", 40, 30, 2, 1, 2.5, {1, 12, 15, 0, true}, {}};
    LevelRow hard{"levels/level-02.json", 40, 0, 10, 3, 7.25, {3, 30, 41, 1, false}, {Shot{}, Shot{}}};
    const std::string text = TableMarkdown({easy, hard}, "40 single drags");
    EXPECT_NE(text.find("shares of 40 single drags"), std::string::npos) << text;
    const auto first = text.find("| 1 | levels/level-01.json | T | 30 (75.0 %) | 2 (5.0 %) | 0 | 1 | 2.5 | 1 | 12 | 15 |\n");
    const auto second = text.find("| 2 | levels/level-02.json | K | 0 (0.0 %) | 10 (25.0 %) | 2 | 3 | 7.2 | 3 | 30 | 41 |\n");
    ASSERT_NE(first, std::string::npos) << text;
    ASSERT_NE(second, std::string::npos) << text;
    EXPECT_LT(first, second);
}

// A shipped level measured for real: its committed script wins and the grid's throws are all played.
TEST(LevelTable, RowOfAShippedLevel) {
    test::TestFolder dir("level-table");
    TrialSetup setup;
    setup.level = "levels/level-01.json";
    setup.scratch = dir.Path();
    const std::vector<Shot> grid{{1.0, {0, 0}, {0, -1.5f}, 0.5}, {1.0, {0, 0}, {1.5f, 0}, 0.5}};
    const LevelRow row = MeasureRow(setup, kScripts / "level-01.script.json", grid, 2);
    EXPECT_EQ(row.grid, 2);
    EXPECT_LE(row.gridWins + row.gridLosses, 2);
    EXPECT_TRUE(row.stuckThrows.empty());
    EXPECT_EQ(row.scriptShots, static_cast<int>(ReadScript(kScripts / "level-01.script.json").size()));
    EXPECT_GT(row.scriptSeconds, 0.0);
    EXPECT_GE(row.size.ropes, 1);
    EXPECT_GT(row.size.links, row.size.ropes);
    EXPECT_GE(row.size.bodies, row.size.links);
    EXPECT_TRUE(row.size.tutorial);
    EXPECT_EQ(row.size.keys, 0);
}

TEST(LevelTable, ErrorsNameTheFileAndTheFault) {
    test::TestFolder dir("level-table");
    TrialSetup setup;
    setup.scratch = dir.Path();

    setup.level = "levels/no-such-level.json";
    const std::string missing = ErrorOf([&] { MeasureLevel(setup); });
    EXPECT_EQ(missing.rfind("levels/no-such-level.json: cannot be built: ", 0), 0u) << missing;
    EXPECT_NE(missing.find("no such file"), std::string::npos) << missing;

    const auto broken = dir / "broken.script.json";
    std::ofstream(broken) << R"({"events": [{"t": 1, "drag": {"from": [0, 0]}}]})";
    const std::string unreadable = ErrorOf([&] { ReadScript(broken); });
    EXPECT_EQ(unreadable.rfind(broken.string() + ": ", 0), 0u) << unreadable;
    EXPECT_NE(ErrorOf([&] { ReadScript(dir / "absent.script.json"); }).find("cannot read the script"),
              std::string::npos);

    // No throw at all leaves level 1 undecided: its script no longer wins.
    setup.level = "levels/level-01.json";
    setup.settle = 1.0;
    const auto idle = dir / "idle.script.json";
    std::ofstream(idle) << R"({"events": []})";
    const std::string lost = ErrorOf([&] { MeasureRow(setup, idle, {}, 1); });
    EXPECT_EQ(lost.rfind("levels/level-01.json: the script " + idle.string() + " no longer wins: ", 0), 0u) << lost;
    EXPECT_NE(lost.find("undecided"), std::string::npos) << lost;
}

}  // namespace
}  // namespace ropeshot::tools
