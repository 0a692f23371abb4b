#include <fstream>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "e2e/LevelFiles.h"
#include "e2e/TestFolder.h"
#include "tools/LevelTable.h"

namespace ropeshot::tools {
namespace {

using test::kScripts;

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
    LevelRow easy{"levels/level-01.json", 40, 30, 2, 1, 2.5, {1, 12, 15, 0, true}, {{45.0, 1.25, true}}, {}};
    LevelRow hard{"levels/level-02.json", 40, 0, 10, 3, 7.25, {3, 30, 41, 1, false},
                  {{90.0, 2.5, false}, {1.41, 0.125, false}, {10.0, 0.5, false}}, {{Shot{}}, {Shot{}, Shot{}}}};
    const std::string text = TableMarkdown({easy, hard}, "40 single drags");
    EXPECT_NE(text.find("shares of 40 single drags"), std::string::npos) << text;
    // Aim bits: log2(180 / 45) + log2(2.5 / 1.25) = 3; 1 + 0 + (7 + 4.3) + (4.2 + 2.3) = 18.8, the narrowest the
    // second throw.
    const auto first = text.find(
        "| 1 | levels/level-01.json | T | 30 (75.0 %) | 2 (5.0 %) | 1 | 2.5 | 45.00 deg x 1.25 + | 3.0 | 0 | 1 | 12 | 15 |\n");
    const auto second = text.find(
        "| 2 | levels/level-02.json | K | 0 (0.0 %) | 10 (25.0 %) | 3 | 7.2 | 1.41 deg x 0.12 | 18.8 | 2 | 3 | 30 | 41 |\n");
    ASSERT_NE(first, std::string::npos) << text;
    ASSERT_NE(second, std::string::npos) << text;
    EXPECT_LT(first, second);
}

// What --only keeps of the levels it does not measure: every figure, read back from the rows file; a file of
// another grid, or a broken one, is refused with its name.
TEST(LevelTable, RowsReadBackAsWritten) {
    test::TestFolder dir("level-table");
    LevelRow row{"levels/level-07.json", 40, 3, 5, 2, 6.5, {2, 40, 52, 1, false}, {{3.5, 0.25, false}, {20.0, 1.5, true}},
                 {{Shot{1.0, {0, 0}, {-1.0f, -2.0f}, 0.5}}}};
    const auto file = dir / "levels.json";
    std::ofstream(file) << RowsJson({row}, "40 single drags").dump();

    const auto rows = ReadRows(file, "40 single drags");
    ASSERT_EQ(rows.size(), 1u);
    const LevelRow& back = rows.at("levels/level-07.json");
    EXPECT_EQ(TableMarkdown({back}, "g"), TableMarkdown({row}, "g"));
    EXPECT_EQ(back.size.keys, 1);
    ASSERT_EQ(back.stuckThrows.size(), 1u);
    EXPECT_EQ(back.stuckThrows[0][0].to, row.stuckThrows[0][0].to);

    const std::string other = ErrorOf([&] { ReadRows(file, "1001 single drags"); });
    EXPECT_EQ(other.rfind(file.string() + ": measured on another grid", 0), 0u) << other;
    std::ofstream(file) << R"({"grid": "40 single drags", "levels": [{"level": 3}]})";
    EXPECT_EQ(ErrorOf([&] { ReadRows(file, "40 single drags"); }).rfind(file.string() + ": ", 0), 0u);
}

TEST(AimWindow, EdgeLiesHalfwayToTheFirstMiss) {
    const std::vector<double> offsets{0.25, 0.5, 1.0, 2.0};
    struct Case {
        std::vector<bool> wins;
        double bound;
        double edge;
    } cases[] = {
        {{false, false, false, false}, -1, 0.125},  // only the own aim wins
        {{true, true, false, true}, -1, 0.75},      // a win beyond the first miss is another patch
        {{true, true, true, true}, -1, 2.0},        // open: as far as tried
        {{true, true, true, true}, 2.3, 2.3},       // up to the longest drag there is
    };
    for (const Case& c : cases) EXPECT_DOUBLE_EQ(WindowEdge(offsets, c.wins, c.bound), c.edge);

    const Shot drag{1.0, {0.5f, 0.5f}, {0.5f, -1.5f}, 0.5};
    EXPECT_NEAR(LaunchDegrees(drag), 90.0, 1e-9);
    EXPECT_NEAR(DragLength(drag), 2.0, 1e-9);
    const Shot aimed = Aimed(drag, 180.0, 1.0);
    EXPECT_NEAR(aimed.to.x, 1.5f, 1e-6);
    EXPECT_NEAR(aimed.to.y, 0.5f, 1e-6);
    EXPECT_EQ(aimed.t, drag.t);
}

// Shipped levels measured for real, with one offset a side: the committed script wins, the grid's throws are all
// played (the script's own drag among them wins), every throw of the script gets a window around its aim.
TEST(LevelTable, RowsOfShippedLevels) {
    test::TestFolder dir("level-table");
    TrialSetup setup;
    setup.scratch = dir.Path();
    setup.settle = 10.0;  // the game gives up on a freed hostage after 6 s
    const AimOffsets offsets{{0.25}, {0.02}};
    const Shot away{1.0, {0, 0}, {1.5f, 0}, 0.5};

    setup.level = "levels/level-01.json";
    const LevelRow first = MeasureRow(setup, kScripts / "level-01.script.json", {away, {1.0, {0, 0}, {0, -1.5f}, 0.5}},
                                      2, offsets);
    EXPECT_EQ(first.grid, 2);
    EXPECT_EQ(first.gridWins, 0);
    EXPECT_TRUE(first.stuckThrows.empty());
    EXPECT_EQ(first.scriptShots, 1);
    EXPECT_GT(first.scriptSeconds, 0.0);
    EXPECT_GE(first.size.ropes, 1);
    EXPECT_GT(first.size.links, first.size.ropes);
    EXPECT_GE(first.size.bodies, first.size.links);
    EXPECT_TRUE(first.size.tutorial);
    EXPECT_EQ(first.size.keys, 0);
    ASSERT_EQ(first.aims.size(), 1u);
    EXPECT_GE(first.aims[0].degrees, 0.25);
    EXPECT_GE(first.aims[0].length, 0.02);

    // The bomb over the shelf: a key, one throw.
    const int shelf = test::LevelNumber("bomb_on_shelf");
    setup.level = test::LevelTemplate(shelf);
    const auto script = test::ScriptFile(shelf);
    const LevelRow keyed = MeasureRow(setup, script, {ReadScript(script).front(), away}, 2, offsets);
    EXPECT_EQ(keyed.gridWins, 1);
    EXPECT_EQ(keyed.size.keys, 1);
    EXPECT_FALSE(keyed.size.tutorial);
    EXPECT_EQ(keyed.aims.size(), 1u);

    // Two hostages at two heights: two throws.
    const int heights = test::LevelNumber("two_heights");
    setup.level = test::LevelTemplate(heights);
    const LevelRow twice = MeasureRow(setup, test::ScriptFile(heights), {away}, 2, offsets);
    EXPECT_EQ(twice.scriptShots, 2);
    ASSERT_EQ(twice.aims.size(), 2u);
    EXPECT_GT(twice.AimBits(), 0.0);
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
