/*
 * Starts the built game as a separate process through the shell and judges it by its exit code,
 * its two output streams and the files it leaves behind. Run passes its arguments to RunProgram,
 * which builds one quoted command line, sends both streams to files in the fixture's scratch
 * folder and reads them back once the process has ended. Tests that need earlier progress put it
 * in the data folder first, by writing the store or by playing a few frames in-process, and finish
 * that before the executable opens the same folder.
 */
#include <sys/wait.h>

#include <cstdlib>
#include <fstream>
#include <sstream>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "HeadlessRun.h"
#include "LevelFiles.h"
#include "TestFolder.h"
#include "app/Runner.h"
#include "engine/store/KeyValueStore.h"
#include "engine/store/Prefs.h"

namespace ropeshot {
namespace {

// The exit code is the one the shell passes on, so a program killed by a signal commonly shows as
// 128 plus the signal number, such as 139 for a segmentation fault. It is -1 when the shell itself
// did not exit normally, which matches no expected code.
struct ProcessOutcome {
    int exitCode;
    std::string out;
    std::string err;
};

using test::Slurp;

// Makes the shell take s as one literal word. Nothing can be escaped inside single quotes, so each
// quote in s closes the string, adds an escaped quote and opens it again: it's becomes 'it'\''s'.
// An empty s still gives '', an argument of its own.
std::string Quote(const std::string& s) {
    std::string q = "'";
    for (char c : s) q += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return q + "'";
}

// The built executable, as a user or a tool starts it.
class ExecutableTest : public testing::Test {
protected:
    ProcessOutcome Run(const std::vector<std::string>& args, const std::string& environment = "") const {
        return RunProgram(ROPESHOT_EXECUTABLE, args, environment);
    }

    // From the scratch folder, outside the source and build trees.
    ProcessOutcome RunProgram(const std::filesystem::path& program, const std::vector<std::string>& args,
                       const std::string& environment = "") const {
        // The environment text goes in unquoted because the shell has to interpret it:
        // ROPESHOT_ASSETS='...' sets a variable for this one command, and timeout 60 runs the
        // program as its own argument. Callers therefore quote the values inside it. With && the
        // program does not start when the folder cannot be entered.
        std::string command = "cd " + Quote(dir_.string()) + " && " + environment + " " + Quote(program.string());
        for (const auto& a : args) command += " " + Quote(a);
        // std::system returns only a status, so the streams go through files. The shell opens them
        // after the cd, which means dir_ has to be an absolute path, and truncates them, so a
        // second run in the same test does not see the text of the first.
        command += " >" + Quote((dir_ / "stdout").string()) + " 2>" + Quote((dir_ / "stderr").string());
        // Blocks until the command ends; a program that hangs holds up the test unless the
        // environment text puts a timeout in front of it.
        const int status = std::system(command.c_str());
        return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, Slurp(dir_ / "stdout"), Slurp(dir_ / "stderr")};
    }

    // The temporary stream is closed at the end of its statement, so the text is in the file
    // before the path is handed to a program. The string_view carries its length, so NUL bytes are
    // written too.
    std::filesystem::path WriteFile(const std::string& name, std::string_view text) const {
        std::ofstream(dir_ / name) << text;
        return dir_ / name;
    }

    // Has to stay above dir_, which is initialised from it: members are built in the order of
    // their declaration.
    const test::TestFolder folder_{"exe"};
    const std::filesystem::path dir_ = folder_.Path();
};

TEST_F(ExecutableTest, HeadlessRunWritesItsReport) {
    const auto report = dir_ / "report.json";
    const ProcessOutcome r = Run({"--headless", "--seconds", "1", "--seed", "3", "--data-dir", (dir_ / "data").string(),
                           "--report", report.string()});
    ASSERT_EQ(r.exitCode, 0) << r.err;
    const auto json = nlohmann::json::parse(Slurp(report));
    // One simulated second at 50 frames a second.
    EXPECT_EQ(json["frames"], 50);
    EXPECT_NEAR(json["sim_seconds"].get<double>(), 1.0, 1e-3);
    // The wall time differs from run to run, so only its presence is checked.
    for (const char* key : {"events", "statistics", "store", "wall_seconds"}) EXPECT_TRUE(json.contains(key)) << key;
    EXPECT_TRUE(std::filesystem::exists(dir_ / "data" / Runner::kStoreFileName));
    EXPECT_TRUE(std::filesystem::exists(dir_ / "data" / Runner::kLogFileName));
}

// Help and version end with 0 and write to stdout. A flag value that cannot be used ends with 2
// and names the flag on stderr, which keeps it apart from the 1 given for unusable files.
TEST_F(ExecutableTest, HelpVersionAndBadFlags) {
    const ProcessOutcome help = Run({"--help"});
    EXPECT_EQ(help.exitCode, 0);
    EXPECT_NE(help.out.find("--headless"), std::string::npos);

    const ProcessOutcome version = Run({"--version"});
    EXPECT_EQ(version.exitCode, 0);
    EXPECT_EQ(version.out, std::string("ropeshot ") + ROPESHOT_VERSION + "\n");

    const ProcessOutcome bad = Run({"--fps", "none"});
    EXPECT_EQ(bad.exitCode, 2);
    EXPECT_NE(bad.err.find("--fps"), std::string::npos) << bad.err;
}

TEST_F(ExecutableTest, CheckAssetsPassesOnTheShippedAssetsAndFailsOnBrokenOnes) {
    const ProcessOutcome ok = Run({"--check-assets"});
    EXPECT_EQ(ok.exitCode, 0) << ok.err;
    // Searching backwards from position 0 can match only at the start, so this is a starts-with
    // test; the text after the parenthesis is left open.
    EXPECT_EQ(ok.out.rfind("assets OK (", 0), 0u) << ok.out;

    const std::string broken = std::string(ROPESHOT_TEST_DATA_DIR) + "/e2e/broken-assets";
    const ProcessOutcome bad = Run({"--check-assets"}, "ROPESHOT_ASSETS=" + Quote(broken));
    // One run has to name both the scene with the unknown component and the unsupported sound, so
    // the check must go on after its first finding.
    EXPECT_EQ(bad.exitCode, 1);
    EXPECT_NE(bad.err.find("scenes/init.json"), std::string::npos) << bad.err;
    EXPECT_NE(bad.err.find("NoSuchComponent"), std::string::npos) << bad.err;
    EXPECT_NE(bad.err.find("audio/eight_bit.wav: only 16-bit PCM is supported"), std::string::npos) << bad.err;
}

// The shipped assets with a physics.json the run would refuse: the asset check refuses it too.
TEST_F(ExecutableTest, CheckAssetsReadsThePhysicsSettingsAsARunDoes) {
    const auto assets = dir_ / "assets";
    std::filesystem::create_directories(assets);
    for (const auto& entry : std::filesystem::directory_iterator(ROPESHOT_ASSET_DIR)) {
        // physics.json is left out of the links because the test writes its own: writing through a
        // link would change the shipped file.
        if (entry.path().filename() != "physics.json") {
            std::filesystem::create_symlink(entry.path(), assets / entry.path().filename());
        }
    }
    std::ofstream(assets / "physics.json") << R"({"substeps": 0})";
    const ProcessOutcome bad = Run({"--check-assets"}, "ROPESHOT_ASSETS=" + Quote(assets.string()));
    EXPECT_EQ(bad.exitCode, 1);
    // Compares all of stderr, so a second message would fail the test too.
    EXPECT_EQ(bad.err, "physics.json: /substeps: 0 is outside 1..16\n");
}

// The executable linked into a prefix of its own, as an install puts it: it reads the data installed beside
// it, never the source tree it was built from, and without that data says where it looked.
TEST_F(ExecutableTest, AnInstalledProgramFindsItsDataBesideItOrSaysWhereItLooked) {
    const auto prefix = dir_ / "prefix";
    const auto program = prefix / "bin" / "ropeshot";
    std::filesystem::create_directories(program.parent_path());
    std::error_code ec;
    // A hard link has no target path that could lead back to the build tree. It cannot cross file
    // systems; the error then lands in ec instead of being thrown, and the program is copied.
    std::filesystem::create_hard_link(ROPESHOT_EXECUTABLE, program, ec);
    if (ec) std::filesystem::copy_file(ROPESHOT_EXECUTABLE, program);
    const std::string data = (dir_ / "data").string();

    // Has to run before the share folder is made below, while the prefix holds nothing but the
    // program.
    const ProcessOutcome missing = RunProgram(program, {"--headless", "--seconds", "0.2", "--data-dir", data});
    EXPECT_EQ(missing.exitCode, 1);
    EXPECT_NE(missing.err.find("cannot find the game's data"), std::string::npos) << missing.err;
    EXPECT_NE(missing.err.find((prefix / "share" / "ropeshot").string()), std::string::npos) << missing.err;
    EXPECT_NE(missing.err.find("ROPESHOT_ASSETS="), std::string::npos) << missing.err;
    EXPECT_EQ(RunProgram(program, {"--check-assets"}).exitCode, 1) << "the check has nothing to check";

    // The variable now names a folder without assets, and the message has to say that the variable
    // chose it.
    const ProcessOutcome named = RunProgram(program, {"--check-assets"}, "ROPESHOT_ASSETS=" + Quote(data));
    EXPECT_EQ(named.exitCode, 1);
    EXPECT_NE(named.err.find(data + ", named by ROPESHOT_ASSETS"), std::string::npos) << named.err;

    const ProcessOutcome pointed = RunProgram(program, {"--check-assets"}, "ROPESHOT_ASSETS=" + Quote(ROPESHOT_ASSET_DIR));
    EXPECT_EQ(pointed.exitCode, 0) << pointed.err;

    std::filesystem::create_directories(prefix / "share");
    // From here on the program in prefix/bin finds its data in prefix/share/ropeshot, the folder
    // the first message named.
    std::filesystem::create_directory_symlink(ROPESHOT_ASSET_DIR, prefix / "share" / "ropeshot");
    const ProcessOutcome installed = RunProgram(program, {"--headless", "--seconds", "0.2", "--data-dir", data});
    EXPECT_EQ(installed.exitCode, 0) << installed.err;
    const ProcessOutcome checked = RunProgram(program, {"--check-assets"});
    EXPECT_EQ(checked.exitCode, 0) << checked.err;
    EXPECT_EQ(checked.out.rfind("assets OK (", 0), 0u) << checked.out;
}

TEST_F(ExecutableTest, BrokenInputStopsTheRunWithExitOne) {
    // A tap takes an element's name, so the number 3 is refused. The message gives the file and
    // then the path inside it: the first event is /events/0.
    const auto script = WriteFile("s.json", R"({"events": [{"t": 0, "tap": 3}]})");
    const ProcessOutcome badScript =
        Run({"--headless", "--seconds", "1", "--data-dir", (dir_ / "data").string(), "--script", script.string()});
    EXPECT_EQ(badScript.exitCode, 1);
    EXPECT_NE(badScript.err.find(script.string() + ": /events/0/tap: expected the name of an interface element"),
              std::string::npos)
        << badScript.err;

    const std::string broken = std::string(ROPESHOT_TEST_DATA_DIR) + "/e2e/broken-assets";
    const ProcessOutcome badScene = Run({"--headless", "--seconds", "1", "--data-dir", (dir_ / "data").string()},
                                 "ROPESHOT_ASSETS=" + Quote(broken));
    EXPECT_EQ(badScene.exitCode, 1);
    EXPECT_NE(badScene.err.find("NoSuchComponent"), std::string::npos) << badScene.err;
}

// Each kind of bad input ends the run as the README says, with the message naming what is wrong; none
// crashes, hangs (each run is given 60 seconds) or passes.
TEST_F(ExecutableTest, BadInputEndsTheRunWithTheDocumentedExitCode) {
    const std::string data = (dir_ / "data").string();
    const std::string assets = ROPESHOT_ASSET_DIR;
    struct Case {
        const char* name;
        std::vector<std::string> args;
        int exitCode;
        std::string inMessage;
    };
    // Flag values that cannot be used expect 2, unusable files expect 1. 1e999 is beyond the
    // largest double, about 1.8e308, and 18446744073709551616 is one more than a 64-bit seed can
    // hold. The length 16 covers 14 characters of valid JSON, the NUL and the x; without it the
    // string would end at the NUL.
    const Case cases[] = {
        {"number_out_of_range", {"--script", WriteFile("big.json", R"({"events": [{"t": 1e999, "up": true}]})").string()},
         1, "/events/0/t: number 1e999 is out of range"},
        {"endless_script", {"--script", "/dev/zero"}, 1, "/dev/zero: cannot be read: not a regular file"},
        {"nul_and_garbage", {"--script", WriteFile("nul.json", std::string("{\"events\": []}\0x", 16)).string()}, 1,
         "a NUL byte"},
        {"seconds_nan", {"--seconds", "nan"}, 2, "--seconds"},
        {"seconds_minus_nan", {"--seconds", "-nan"}, 2, "--seconds"},
        {"seed_2_to_64", {"--seed", "18446744073709551616"}, 2, "--seed"},
        {"seed_10_to_30", {"--seed", "1000000000000000000000000000000"}, 2, "--seed"},
        {"level_is_a_scene", {"--level", assets + "/scenes/game.json"}, 1, "scenes/game.json: missing \"root\""},
        {"level_is_a_data_asset", {"--level", assets + "/data/vibro-settings-installer.json"}, 1,
         "data/vibro-settings-installer.json: missing \"root\""},
        {"level_without_level", {"--level", assets + "/templates/ui/chest-screen.json"}, 1,
         "has no Level component"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The case's flags follow the common ones, so the cases about seconds give --seconds
        // twice: a valid 0.2 first, then the value that has to be refused.
        std::vector<std::string> args{"--headless", "--seconds", "0.2", "--data-dir", data};
        args.insert(args.end(), c.args.begin(), c.args.end());
        // When the time runs out, timeout exits with 124, which is neither of the expected codes,
        // so a hang fails its case.
        const ProcessOutcome r = Run(args, "timeout 60");
        EXPECT_EQ(r.exitCode, c.exitCode) << r.err;
        EXPECT_NE(r.err.find(c.inMessage), std::string::npos) << r.err;
    }
}

TEST_F(ExecutableTest, AWinThatCannotBeSavedExitsWithOne) {
    const auto data = dir_ / "data";
    std::filesystem::create_directories(data);
    // A link that points to itself: opening the store through it fails whatever rights the user
    // has, while the folder around it stays usable.
    std::filesystem::create_symlink(data / Runner::kStoreFileName, data / Runner::kStoreFileName);
    const std::string level = std::string(ROPESHOT_ASSET_DIR) + "/levels/level-01.json";
    const std::string script = std::string(ROPESHOT_E2E_DIR) + "/levels/level-01.script.json";
    const ProcessOutcome r = Run({"--headless", "--seed", "1", "--seconds", "6", "--data-dir", data.string(), "--level", level,
                           "--script", script},
                          "timeout 120");
    EXPECT_EQ(r.exitCode, 1) << r.err;
    // Without this, an exit code of 1 could come from a script that no longer wins the level.
    EXPECT_NE(r.err.find("Analytics - LevelWin"), std::string::npos) << "the level was not won: " << r.err;
    EXPECT_NE(r.err.find("cannot be saved"), std::string::npos) << r.err;
}

TEST_F(ExecutableTest, ProgressSurvivesTheNextRun) {
    const auto data = dir_ / "data";
    {
        RunOptions o = test::HeadlessRun(data, std::nullopt);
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
    const ProcessOutcome second =
        Run({"--headless", "--seconds", "0.1", "--data-dir", data.string(), "--report", report.string()});
    ASSERT_EQ(second.exitCode, 0) << second.err;
    const auto json = nlohmann::json::parse(Slurp(report));
    EXPECT_EQ(json["statistics"]["Coins"], 12);
    EXPECT_EQ(json["statistics"]["Level"], 4);
    EXPECT_EQ(json["store"]["Coins"], 12);
}


TEST_F(ExecutableTest, AThrowThroughTheKeyOfAKeyLevelCollectsIt) {
    // An install that has come to the bomb over the shelf, a key level, with no key held; the drag sends the
    // arrow up through the key.
    const int number = test::LevelNumber("bomb_on_shelf");
    // LevelNumber gives -1 for an unknown idea, and -1 % 3 is -1, so that case stops here as well.
    ASSERT_EQ(number % 3, 0) << "the key shows on every third level only";
    const auto data = dir_ / "data";
    std::filesystem::create_directories(data);
    {
        auto store = engine::KeyValueStore::Open(data / Runner::kStoreFileName);
        ASSERT_NE(store, nullptr);
        store->SetInt("Level", number);
        ASSERT_TRUE(store->Save());
    }
    const auto report = dir_ / "report.json";
    const std::string level = (test::kAssets / test::LevelTemplate(number)).string();
    const std::string script = std::string(ROPESHOT_E2E_DIR) + "/bomb_on_shelf.key.json";
    const ProcessOutcome r = Run({"--headless", "--seed", "1", "--seconds", "4", "--data-dir", data.string(), "--level", level,
                           "--script", script, "--report", report.string()});
    ASSERT_EQ(r.exitCode, 0) << r.err;
    const auto json = nlohmann::json::parse(Slurp(report));
    std::vector<std::string> keyLines;
    for (const auto& e : json["events"]) {
        if (e.contains("log") && e["log"].get<std::string>().starts_with("Key ")) keyLines.push_back(e["log"]);
    }
    // Comparing the whole list also catches a wrong order or a key that is collected twice.
    EXPECT_EQ(keyLines, (std::vector<std::string>{"Key available", "Key collected"}));
    // Stays -1 when the key is not collected, which no pickup time equals. The times are compared
    // exactly, so sound and log line must carry the same time.
    double collectedAt = -1;
    std::vector<double> pickups;
    for (const auto& e : json["events"]) {
        if (e.contains("log") && e["log"] == "Key collected") collectedAt = e["t"].get<double>();
        if (e.contains("sound") && e["sound"] == "key_pickup") pickups.push_back(e["t"].get<double>());
    }
    EXPECT_EQ(pickups, std::vector<double>{collectedAt}) << "the pickup sounds as the key is collected";
    EXPECT_NE(r.err.find("Key collected"), std::string::npos) << "in the platform log";
    EXPECT_EQ(json["statistics"]["Keys"], 1);
    EXPECT_EQ(json["store"]["Keys"], 1);
}

}  // namespace
}  // namespace ropeshot
