#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <sstream>

#include <gtest/gtest.h>

#include "app/Runner.h"
#include "engine/core/Log.h"
#include "engine/store/KeyValueStore.h"
#include "TestFolder.h"

namespace ropeshot {
namespace {

using test::Slurp;

// A fresh install wins its first level while the process is killed at one fdatasync after another (every
// sync of the run in turn). However the kill falls, the next launch finds the win kept whole or not at all
// (the level counter and the level index move together), and a win that was reported is kept.
TEST(WinDurabilityTest, AKillAtAnySyncKeepsTheWinWholeOrNotAtAllAndKeepsEveryReportedWin) {
    const auto dir = std::filesystem::path(testing::TempDir()) / ("win-durability-" + std::to_string(getpid()));
    const std::string script = std::string(ROPESHOT_E2E_DIR) + "/levels/level-01.script.json";
    auto run = [&](const std::string& environment) {
        std::filesystem::remove_all(dir / "data");
        std::filesystem::create_directories(dir / "data");
        // The sanitizers' runtime would otherwise refuse a library loaded ahead of it.
        const std::string command = "ASAN_OPTIONS=\"${ASAN_OPTIONS}:verify_asan_link_order=0\" LD_PRELOAD='" +
                                    std::string(ROPESHOT_SYNC_KILLER) + "' " + environment + " '" +
                                    ROPESHOT_EXECUTABLE + "' --headless --seed 1 --seconds 4 --data-dir '" +
                                    (dir / "data").string() + "' --script '" + script + "' 2>'" +
                                    (dir / "stderr").string() + "' >/dev/null";
        return std::system(command.c_str());
    };

    const int whole = run("ROPESHOT_SYNC_COUNT='" + (dir / "syncs").string() + "'");
    ASSERT_TRUE(WIFEXITED(whole) && WEXITSTATUS(whole) == 0) << Slurp(dir / "stderr");
    ASSERT_NE(Slurp(dir / "stderr").find("Analytics - LevelWin"), std::string::npos) << "the level was not won";
    const int syncs = std::atoi(Slurp(dir / "syncs").c_str());
    ASSERT_GT(syncs, 0);

    for (int at = 1; at <= syncs; ++at) {
        SCOPED_TRACE("killed at sync " + std::to_string(at) + " of " + std::to_string(syncs));
        const int status = run("ROPESHOT_KILL_AT_SYNC=" + std::to_string(at));
        // Killed itself, or seen through the shell, which exits with 128 + the signal.
        const bool killed = (WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) ||
                            (WIFEXITED(status) && WEXITSTATUS(status) == 128 + SIGKILL);
        ASSERT_TRUE(killed) << "status " << status;
        const bool reported = Slurp(dir / "stderr").find("Analytics - LevelWin") != std::string::npos;
        engine::LogCapture quiet;
        auto store = engine::KeyValueStore::Open(dir / "data" / Runner::kStoreFileName);
        const int32_t level = store->GetInt("Level", 1);
        const int32_t index = store->GetInt("CurrentLevelNumber", 0);
        const bool kept = level == 2 && index == 1;
        EXPECT_TRUE(kept || (level == 1 && index == 0)) << "half a win: Level " << level << ", index " << index;
        if (reported) {
            EXPECT_TRUE(kept) << "a reported win was lost";
        }
    }
}

}  // namespace
}  // namespace ropeshot
