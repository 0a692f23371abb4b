#include <sys/wait.h>

#include <cstdlib>
#include <fstream>
#include <sstream>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "app/Runner.h"
#include "engine/store/KeyValueStore.h"
#include "engine/store/Prefs.h"

namespace ropeshot {
namespace {

struct Outcome {
    int exitCode;
    std::string out;
    std::string err;
};

std::string Slurp(const std::filesystem::path& file) {
    std::ifstream in(file);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

std::string Quote(const std::string& s) {
    std::string q = "'";
    for (char c : s) q += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return q + "'";
}

// The built executable, as a user or a tool starts it.
class ExecutableTest : public testing::Test {
protected:
    void SetUp() override {
        dir_ = std::filesystem::path(testing::TempDir()) /
               ("exe-" + std::string(testing::UnitTest::GetInstance()->current_test_info()->name()));
        std::filesystem::remove_all(dir_);
        std::filesystem::create_directories(dir_);
    }

    Outcome Run(const std::vector<std::string>& args, const std::string& environment = "") const {
        std::string command = environment + " " + Quote(ROPESHOT_EXECUTABLE);
        for (const auto& a : args) command += " " + Quote(a);
        command += " >" + Quote((dir_ / "stdout").string()) + " 2>" + Quote((dir_ / "stderr").string());
        const int status = std::system(command.c_str());
        return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, Slurp(dir_ / "stdout"), Slurp(dir_ / "stderr")};
    }

    std::filesystem::path WriteFile(const std::string& name, std::string_view text) const {
        std::ofstream(dir_ / name) << text;
        return dir_ / name;
    }

    std::filesystem::path dir_;
};

TEST_F(ExecutableTest, HeadlessRunWritesItsReport) {
    const auto report = dir_ / "report.json";
    const Outcome r = Run({"--headless", "--seconds", "1", "--seed", "3", "--data-dir", (dir_ / "data").string(),
                           "--report", report.string()});
    ASSERT_EQ(r.exitCode, 0) << r.err;
    const auto json = nlohmann::json::parse(Slurp(report));
    EXPECT_EQ(json["frames"], 50);
    EXPECT_NEAR(json["sim_seconds"].get<double>(), 1.0, 1e-3);
    for (const char* key : {"events", "statistics", "store", "wall_seconds"}) EXPECT_TRUE(json.contains(key)) << key;
    EXPECT_TRUE(std::filesystem::exists(dir_ / "data" / Runner::kStoreFileName));
    EXPECT_TRUE(std::filesystem::exists(dir_ / "data" / Runner::kLogFileName));
}

TEST_F(ExecutableTest, HelpVersionAndBadFlags) {
    const Outcome help = Run({"--help"});
    EXPECT_EQ(help.exitCode, 0);
    EXPECT_NE(help.out.find("--headless"), std::string::npos);

    const Outcome version = Run({"--version"});
    EXPECT_EQ(version.exitCode, 0);
    EXPECT_EQ(version.out, std::string("ropeshot ") + ROPESHOT_VERSION + "\n");

    const Outcome bad = Run({"--fps", "none"});
    EXPECT_EQ(bad.exitCode, 2);
    EXPECT_NE(bad.err.find("--fps"), std::string::npos) << bad.err;
}

TEST_F(ExecutableTest, CheckAssetsPassesOnTheShippedAssetsAndFailsOnBrokenOnes) {
    const Outcome ok = Run({"--check-assets"});
    EXPECT_EQ(ok.exitCode, 0) << ok.err;
    EXPECT_EQ(ok.out.rfind("assets OK (", 0), 0u) << ok.out;

    const std::string broken = std::string(ROPESHOT_TEST_DATA_DIR) + "/e2e/broken-assets";
    const Outcome bad = Run({"--check-assets"}, "ROPESHOT_ASSETS=" + Quote(broken));
    EXPECT_EQ(bad.exitCode, 1);
    EXPECT_NE(bad.err.find("scenes/init.json"), std::string::npos) << bad.err;
    EXPECT_NE(bad.err.find("NoSuchComponent"), std::string::npos) << bad.err;
}

TEST_F(ExecutableTest, BrokenInputStopsTheRunWithExitOne) {
    const auto script = WriteFile("s.json", R"({"events": [{"t": 0, "tap": 3}]})");
    const Outcome badScript =
        Run({"--headless", "--seconds", "1", "--data-dir", (dir_ / "data").string(), "--script", script.string()});
    EXPECT_EQ(badScript.exitCode, 1);
    EXPECT_NE(badScript.err.find(script.string() + ": /events/0/tap: expected the name of an interface element"),
              std::string::npos)
        << badScript.err;

    const std::string broken = std::string(ROPESHOT_TEST_DATA_DIR) + "/e2e/broken-assets";
    const Outcome badScene = Run({"--headless", "--seconds", "1", "--data-dir", (dir_ / "data").string()},
                                 "ROPESHOT_ASSETS=" + Quote(broken));
    EXPECT_EQ(badScene.exitCode, 1);
    EXPECT_NE(badScene.err.find("NoSuchComponent"), std::string::npos) << badScene.err;
}

TEST_F(ExecutableTest, ProgressSurvivesTheNextRun) {
    const auto data = dir_ / "data";
    {
        RunOptions o;
        o.headless = true;
        o.dataDir = data;
        Runner first(o);
        ASSERT_TRUE(first.Init());
        first.Frame(0.02f);
        // Written without a save of its own, as the game does with some keys: closing saves it.
        engine::Prefs::SetInt("Coins", 12);
        engine::Prefs::SetInt("Level", 4);
        first.Frame(0.02f);
        ASSERT_EQ(first.Shutdown(), 0);
    }
    const auto report = dir_ / "report.json";
    const Outcome second =
        Run({"--headless", "--seconds", "0.1", "--data-dir", data.string(), "--report", report.string()});
    ASSERT_EQ(second.exitCode, 0) << second.err;
    const auto json = nlohmann::json::parse(Slurp(report));
    EXPECT_EQ(json["statistics"]["Coins"], 12);
    EXPECT_EQ(json["statistics"]["Level"], 4);
    EXPECT_EQ(json["store"]["Coins"], 12);
}


TEST_F(ExecutableTest, AThrowThroughTheKeyOfTheThirdLevelCollectsIt) {
    // An install that has come to level 3, a key level, with no key held; the drag sends the arrow up
    // through the key.
    const auto data = dir_ / "data";
    std::filesystem::create_directories(data);
    {
        auto store = engine::KeyValueStore::Open(data / Runner::kStoreFileName);
        ASSERT_NE(store, nullptr);
        store->SetInt("Level", 3);
        ASSERT_TRUE(store->Save());
    }
    const auto report = dir_ / "report.json";
    const std::string level = std::string(ROPESHOT_ASSET_DIR) + "/levels/level-03.json";
    const std::string script = std::string(ROPESHOT_E2E_DIR) + "/level-03.key.json";
    const Outcome r = Run({"--headless", "--seed", "1", "--seconds", "4", "--data-dir", data.string(), "--level", level,
                           "--script", script, "--report", report.string()});
    ASSERT_EQ(r.exitCode, 0) << r.err;
    const auto json = nlohmann::json::parse(Slurp(report));
    std::vector<std::string> keyLines;
    for (const auto& e : json["events"]) {
        if (e.contains("log") && e["log"].get<std::string>().starts_with("Key ")) keyLines.push_back(e["log"]);
    }
    EXPECT_EQ(keyLines, (std::vector<std::string>{"Key available", "Key collected"}));
    EXPECT_NE(r.err.find("Key collected"), std::string::npos) << "in the platform log";
    EXPECT_EQ(json["statistics"]["Keys"], 1);
    EXPECT_EQ(json["store"]["Keys"], 1);
}

}  // namespace
}  // namespace ropeshot
