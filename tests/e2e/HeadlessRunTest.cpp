/*
 * Plays the shipped scenes for two simulated seconds inside the test process, then shuts the
 * runner down and reads the report back from its file.
 */
#include <fstream>

#include <gtest/gtest.h>

#include "HeadlessRun.h"
#include "TestFolder.h"
#include "app/Runner.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"

namespace ropeshot {
namespace {

// The shipped scenes, headless, in-process.
class HeadlessRunTest : public testing::Test {
protected:
    RunOptions Headless() const { return test::HeadlessRun(dir_); }

    const test::TestFolder folder_{"e2e-headless"};
    // Made by the run.
    const std::filesystem::path dir_ = folder_ / "data";
};

TEST_F(HeadlessRunTest, BothScenesLoadAndTwoSecondsRunWithoutErrors) {
    // Made before the runner, so errors logged during its start-up count too.
    engine::LogCapture log;
    RunOptions o = Headless();
    o.seconds = 2;
    o.report = dir_ / "report.json";
    Runner runner(o);
    // The frames below need a runner that has started, so a failure ends the test here.
    ASSERT_TRUE(runner.Init());
    EXPECT_EQ(runner.World().ActiveSceneIndex(), 0);
    // The init scene's start-up hands over to the game scene at the end of the first frame.
    runner.Frame(1.0f / 50);
    EXPECT_EQ(runner.World().ActiveSceneIndex(), 1);
    while (!runner.Finished()) runner.Frame(1.0f / 50);
    EXPECT_EQ(runner.World().ActiveSceneIndex(), 1);
    EXPECT_EQ(runner.Shutdown(), 0);
    EXPECT_EQ(log.Count(engine::LogLevel::Error), 0u);

    std::ifstream in(*o.report);
    ASSERT_TRUE(in);
    const auto report = nlohmann::json::parse(in);
    // The single frame above and 99 from the loop: 2 s at 50 frames a second.
    EXPECT_EQ(report["frames"], 100);
    EXPECT_NEAR(report["sim_seconds"].get<double>(), 2.0, 1e-3);
    EXPECT_TRUE(report["wall_seconds"].is_number());
    EXPECT_TRUE(report["events"].is_array());
    EXPECT_TRUE(report["store"].is_object());
    // The data folder starts without a store, so these are the values of a fresh install.
    EXPECT_EQ(report["statistics"]["Level"], 1);
    EXPECT_EQ(report["statistics"]["Coins"], 0);
    EXPECT_EQ(report["statistics"]["Keys"], 0);
}

}  // namespace
}  // namespace ropeshot
