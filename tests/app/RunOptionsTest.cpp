/*
 * Pins down how ParseCommandLine turns arguments into either RunOptions or an exit code with text.
 * The first tests cover the defaults and accepted flags, the next one --help and --version, which
 * exit with 0 and write to `out`, and the last a table of refused command lines, which exit with
 * kExitBadFlags and write only to `err`. Nothing is run or opened for writing here; the tests read
 * just the returned CommandLine.
 */
#include <gtest/gtest.h>

#include "app/RunOptions.h"

namespace ropeshot {
namespace {

// --level and --script refuse a path that doesn't exist, so the accepting test needs a real one.
// The test compares only the path, so the content doesn't matter.
std::string ExistingFile() { return ROPESHOT_TEST_SOURCE_FILE; }

TEST(RunOptions, DefaultsWithoutFlags) {
    const CommandLine c = ParseCommandLine(std::vector<std::string>{});
    ASSERT_FALSE(c.exitCode);
    const RunOptions& o = c.options;
    EXPECT_FALSE(o.headless);
    EXPECT_EQ(o.fps, 50);
    EXPECT_FALSE(o.fixedFrames);
    // These options have an unset state of their own, so a value like seed 0 can be told from no
    // flag at all.
    EXPECT_FALSE(o.dataDir || o.seed || o.level || o.script || o.seconds || o.report || o.screenshot ||
                 o.screenshotAt);
    EXPECT_FALSE(o.checkAssets);
    EXPECT_EQ(o.windowMode, WindowMode::Default);
}

TEST(RunOptions, ReadsEveryFlag) {
    // The seed is 2^64 - 1, the largest an unsigned 64-bit number holds; the table of bad flags
    // tries the next one up.
    const CommandLine c = ParseCommandLine({"--headless", "--data-dir", "/tmp/d", "--seed", "18446744073709551615",
                                            "--fps", "30", "--level", ExistingFile(), "--script", ExistingFile(),
                                            "--seconds", "2.5", "--report", "out/r.json"});
    ASSERT_FALSE(c.exitCode) << c.err;
    const RunOptions& o = c.options;
    EXPECT_TRUE(o.headless);
    EXPECT_EQ(o.dataDir, std::filesystem::path("/tmp/d"));
    EXPECT_EQ(o.seed, 18446744073709551615ull);
    EXPECT_EQ(o.fps, 30);
    // No argument above names fixedFrames; it is off by default and follows from the flags given.
    EXPECT_TRUE(o.fixedFrames);
    EXPECT_EQ(o.level, std::filesystem::path(ExistingFile()));
    EXPECT_EQ(o.script, std::filesystem::path(ExistingFile()));
    EXPECT_EQ(o.seconds, 2.5);
    EXPECT_EQ(o.report, std::filesystem::path("out/r.json"));
}

TEST(RunOptions, WindowFlags) {
    // --at is valid only along with --screenshot; the bad flags include it alone.
    const CommandLine shot = ParseCommandLine({"--screenshot", "a.png", "--at", "1.5", "--fullscreen"});
    ASSERT_FALSE(shot.exitCode) << shot.err;
    EXPECT_EQ(shot.options.screenshot, std::filesystem::path("a.png"));
    EXPECT_EQ(shot.options.screenshotAt, 1.5);
    EXPECT_EQ(shot.options.windowMode, WindowMode::Fullscreen);
    EXPECT_EQ(ParseCommandLine({"--windowed"}).options.windowMode, WindowMode::Windowed);
    // Zero is an ordinary seed, unlike for --fps and --seconds, where it is refused.
    EXPECT_EQ(ParseCommandLine({"--seed", "0"}).options.seed, 0u);
    EXPECT_TRUE(ParseCommandLine({"--check-assets"}).options.checkAssets);
}

TEST(RunOptions, HelpAndVersionExitCleanlyOnStandardOutput) {
    const CommandLine help = ParseCommandLine({"--help"});
    EXPECT_EQ(help.exitCode, 0);
    EXPECT_NE(help.out.find("--headless"), std::string::npos);
    EXPECT_NE(help.out.find("--script FILE"), std::string::npos);
    EXPECT_TRUE(help.err.empty());

    const CommandLine version = ParseCommandLine({"--version"});
    EXPECT_EQ(version.exitCode, 0);
    EXPECT_EQ(version.out, VersionText() + "\n");
    EXPECT_EQ(VersionText(), std::string("ropeshot ") + ROPESHOT_VERSION);
}

// A refused command line and a piece of text its error message must contain.
struct BadFlags {
    std::vector<std::string> args;
    const char* inMessage;
};

// Several numbers would look valid if read carelessly: 4294967346 is 2^32 + 50 and wraps to 50 in
// 32 bits, 18446744073709551616 is 2^64 and wraps to 0, 1e999 overflows a double to infinity and
// 1e-999 underflows to zero. For flags that clash or need each other the expected text is one of
// the flags involved, so "--at 2" alone must mention --screenshot.
TEST(RunOptions, BadFlagsExitWithTwoAndSayWhy) {
    const BadFlags cases[] = {
        {{"--bogus"}, "--bogus"},
        {{"--fps", "0"}, "--fps"},
        {{"--fps", "fast"}, "--fps"},
        {{"--seed", "-1"}, "--seed"},
        // Numbers the flag cannot hold, or only by reading them loosely: never clamped or guessed at.
        {{"--seed", "18446744073709551616"}, "--seed"},
        {{"--seed", "1000000000000000000000000000000"}, "--seed"},
        {{"--seed", "0x10"}, "--seed"},
        {{"--seed", "+5"}, "--seed"},
        {{"--seed", "1e3"}, "--seed"},
        {{"--fps", "1e2"}, "--fps"},
        {{"--fps", "0x20"}, "--fps"},
        {{"--fps", "4294967346"}, "--fps"},
        {{"--seconds", "nan"}, "--seconds"},
        {{"--seconds", "-nan"}, "--seconds"},
        {{"--seconds", "inf"}, "--seconds"},
        {{"--seconds", "1e999"}, "--seconds"},
        {{"--seconds", "0x1p3"}, "--seconds"},
        {{"--seconds", "0x10"}, "--seconds"},
        {{"--seconds", "1e-999"}, "--seconds"},
        {{"--seconds", "1.5.2"}, "--seconds"},
        {{"--seconds", "2e"}, "--seconds"},
        {{"--seconds", " 2"}, "--seconds"},
        {{"--seconds", "2 "}, "--seconds"},
        {{"--screenshot", "a.png", "--at", "nan"}, "--at"},
        {{"--seconds", "0"}, "--seconds"},
        {{"--seconds"}, "--seconds"},
        {{"--script", "/no/such/script.json"}, "/no/such/script.json"},
        {{"--level", "/no/such/level.json"}, "/no/such/level.json"},
        {{"--at", "2"}, "--screenshot"},
        {{"--headless", "--screenshot", "a.png"}, "--headless"},
        {{"--fullscreen", "--windowed"}, "--windowed"},
        {{"stray"}, "stray"},
    };
    for (const auto& c : cases) {
        const CommandLine r = ParseCommandLine(c.args);
        EXPECT_EQ(r.exitCode, kExitBadFlags) << c.args[0];
        EXPECT_NE(r.err.find(c.inMessage), std::string::npos) << c.args[0] << ": " << r.err;
        // Errors must stay off standard output, where a script might take them for results.
        EXPECT_TRUE(r.out.empty()) << c.args[0];
    }
}

}  // namespace
}  // namespace ropeshot
