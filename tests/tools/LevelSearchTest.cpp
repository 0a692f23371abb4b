#include <fstream>

#include <gtest/gtest.h>

#include "e2e/TestFolder.h"
#include "engine/core/Paths.h"
#include "tools/LevelSearch.h"
#include "tools/LevelTable.h"

namespace ropeshot::tools {
namespace {

// The easy level is the throw tests' one: a hostage on one rope over a landing, in an asset folder of the test's
// own, with a broken level beside it.
class LevelSearchTest : public testing::Test {
protected:
    void SetUp() override {
        previousAssets_ = engine::Paths::AssetDir();
        const auto assets = dir_ / "assets";
        easy_ = test::AssetsWithTestLevel(assets, previousAssets_,
                                          std::filesystem::path(ROPESHOT_TEST_DATA_DIR) / "e2e/levels/stranded.json");
        std::ofstream(assets / "test-levels/broken.json") << R"({"root": {"components": [{"type": "Level"}]})";
        engine::Paths::SetAssetDir(assets);
        setup_.scratch = dir_ / "trials";
    }
    void TearDown() override { engine::Paths::SetAssetDir(previousAssets_); }

    // A grid of a few throws, one worker: the search, not the level, is under test.
    static SearchOptions Small() {
        SearchOptions o;
        o.angleFrom = 60;
        o.angleTo = 80;
        o.angleStep = 10;
        o.lengths = {1.5, 2.5};
        o.starts = {1.0};
        o.gaps = {1.5};
        o.refineRounds = 1;
        o.refineTop = 2;
        o.maxShots = 2;
        o.maxTrials = 60;
        return o;
    }

    test::TestFolder dir_{"level-search"};
    std::filesystem::path previousAssets_;
    std::filesystem::path easy_;
    TrialSetup setup_;
};

TEST_F(LevelSearchTest, FindsAWinOfAnEasyLevelFromTheFileAlone) {
    setup_.level = easy_;
    const SearchResult found = LevelSearch(setup_, Small()).Run();
    ASSERT_TRUE(found.shots.has_value()) << "no win in " << found.trials << " trials";
    EXPECT_TRUE(found.outcome.won);
    EXPECT_FALSE(found.outcome.lost);
    EXPECT_LE(found.trials, Small().maxTrials);
    // The script found wins again when played on its own.
    EXPECT_TRUE(RunTrial(setup_, *found.shots).Reached());
}

TEST_F(LevelSearchTest, StopsAtTheBound) {
    setup_.level = easy_;
    SearchOptions o = Small();
    o.angleFrom = 0;  // flat throws pass under the rope
    o.angleTo = 10;
    o.maxTrials = 3;
    const SearchResult found = LevelSearch(setup_, o).Run();
    EXPECT_FALSE(found.shots.has_value());
    EXPECT_EQ(found.trials, 3);
}

TEST_F(LevelSearchTest, ALevelThatCannotBeBuiltIsNamedWithTheFault) {
    struct Case {
        const char* level;
        const char* fault;
    };
    const Case cases[] = {
        {"test-levels/broken.json", "syntax error"},
        {"test-levels/absent.json", "no such file"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.level);
        setup_.level = c.level;
        std::string message;
        try {
            LevelSearch(setup_, Small()).Run();
        } catch (const LevelError& e) {
            message = e.what();
        }
        EXPECT_EQ(message.rfind(std::string(c.level) + ": cannot be built: ", 0), 0u) << message;
        EXPECT_NE(message.find(c.fault), std::string::npos) << message;
    }
}

}  // namespace
}  // namespace ropeshot::tools
