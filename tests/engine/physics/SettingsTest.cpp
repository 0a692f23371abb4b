/*
 * Checks how physics settings are read from JSON, both as text through Parse and from disk through
 * Load. Each call returns a result that tests false on failure and adds its complaints to a list
 * of errors, prefixed with the file's name. The cases cover a complete valid text, a table of
 * broken ones with their exact messages, paths that must not be read as settings, and the game's
 * own file.
 */
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include <gmock/gmock.h>

#include "engine/physics/PhysicsSettings.h"

namespace engine {
namespace {

TEST(PhysicsSettings, ReadsEveryKey) {
    std::vector<std::string> errors;
    // Pairs may mix names and numbers: "Rope" is looked up in the layers of the same text, so [13,
    // "Rope"] means layers 13 and 16.
    const auto s = PhysicsSettings::Parse(R"({"gravity": [0, -5, 1], "substeps": 3, "solverIterations": 20,
        "sleepThreshold": 0.01, "layers": {"Rope": 16, "Wreck": 13}, "ignoredPairs": [["Rope", "Rope"], [13, "Rope"]]})",
                                          "p.json", errors);
    // Stops here on failure, before the result is dereferenced, and prints the collected errors.
    ASSERT_TRUE(s) << ::testing::PrintToString(errors);
    EXPECT_EQ(s->gravity, glm::vec3(0, -5, 1));
    EXPECT_EQ(s->substeps, 3);
    EXPECT_EQ(s->solverIterations, 20);
    EXPECT_FLOAT_EQ(s->sleepThreshold, 0.01f);
    EXPECT_FALSE(s->LayersCollide(16, 16));
    // Asked in the opposite order to the file's [13, "Rope"]: an ignored pair works both ways.
    EXPECT_FALSE(s->LayersCollide(16, 13));
    // Only the listed combinations are excluded. Layer 13 still meets itself, and layer 0, which
    // the file does not mention, meets 16.
    EXPECT_TRUE(s->LayersCollide(13, 13));
    EXPECT_TRUE(s->LayersCollide(0, 16));
    // The mask used for a layer has to agree with the answers LayersCollide gives for its pairs.
    EXPECT_FALSE(s->CollisionMask(16).Contains(13));
    EXPECT_EQ(s->LayerNamed("Wreck"), 13);
}

struct BadFile {
    const char* text;
    const char* error;
};

class BrokenSettings : public ::testing::TestWithParam<BadFile> {};

TEST_P(BrokenSettings, NameTheFileThePlaceAndTheProblem) {
    std::vector<std::string> errors;
    // The path is only a label for the messages here; the content comes from the text.
    EXPECT_FALSE(PhysicsSettings::Parse(GetParam().text, "assets/physics.json", errors));
    // The message must match to the letter, but further errors beside it are allowed.
    EXPECT_THAT(errors, ::testing::Contains(::testing::StrEq(GetParam().error)));
}

// The large numbers fail at different stages. 1e999 does not fit a double and is refused with its
// line and column, while 1e39 fits a double but not a float, whose largest value is about 3.4e38.
// 18446744073709551615 is 2^64 - 1, which would turn into -1 in a signed 64-bit integer, so the
// message must show it unchanged. For "[]" the problem is the root, whose path is empty, hence the
// two colons in a row.
INSTANTIATE_TEST_SUITE_P(
    Cases, BrokenSettings,
    ::testing::Values(BadFile{"{", "assets/physics.json: line 1, column 2: syntax error while parsing object key - "
                                   "unexpected end of input; expected string literal"},
                      BadFile{R"({"substeps": 1e999})",
                              "assets/physics.json: /substeps: number 1e999 is out of range (line 1, column 14)"},
                      BadFile{R"({"substeps": 18446744073709551615})",
                              "assets/physics.json: /substeps: 18446744073709551615 is outside 1..16"},
                      BadFile{R"({"gravity": [0, -1e39, 0]})", "assets/physics.json: /gravity: expected [x, y, z] numbers"},
                      BadFile{R"({"sleepThreshold": 1e39})",
                              "assets/physics.json: /sleepThreshold: expected a number of at least 0"},
                      BadFile{"[]", "assets/physics.json: : expected an object, found array"},
                      BadFile{R"({"gravity": [0, 1]})", "assets/physics.json: /gravity: expected [x, y, z] numbers"},
                      BadFile{R"({"substeps": 0})", "assets/physics.json: /substeps: 0 is outside 1..16"},
                      BadFile{R"({"solverIterations": "many"})",
                              "assets/physics.json: /solverIterations: expected an integer, found string"},
                      BadFile{R"({"ignoredPairs": [["Rope", 3]]})",
                              "assets/physics.json: /ignoredPairs/0/0: unknown layer name \"Rope\""},
                      BadFile{R"({"ignoredPairs": [[1, 40]]})", "assets/physics.json: /ignoredPairs/0/1: 40 is outside 0..31"},
                      BadFile{R"({"ignoredPairs": [[1]]})", "assets/physics.json: /ignoredPairs/0: expected a pair [layer, layer]"},
                      BadFile{R"({"gravityy": [0, 0, 0]})", "assets/physics.json: /gravityy: unknown setting"}));

TEST(PhysicsSettings, WhatIsNotAFileOfBoundedSizeIsAnErrorNamingIt) {
    // The process id keeps test runs at the same time apart; clearing the directory first removes
    // leftovers of an earlier run with the same id, on which mkfifo would fail.
    const auto dir = std::filesystem::temp_directory_path() / ("physics-settings-" + std::to_string(getpid()));
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    ASSERT_EQ(mkfifo((dir / "fifo.json").c_str(), 0600), 0);
    // 5 * 1048576 spaces and two braces make the 5242882 bytes named below. The stream is a
    // temporary, so the file is flushed and closed before Load looks at it.
    std::ofstream(dir / "big.json") << "{" << std::string(5u << 20, ' ') << "}";
    const std::pair<std::filesystem::path, std::string> cases[] = {
        {"/nonexistent/physics.json", "no such file"},
        // Opening a FIFO waited for a writer that never came.
        {dir / "fifo.json", "not a regular file"},
        {dir / "big.json", "5242882 bytes, over the limit of 4194304 bytes for this kind of file"},
    };
    for (const auto& [file, problem] : cases) {
        std::vector<std::string> errors;
        EXPECT_FALSE(PhysicsSettings::Load(file, errors));
        // Exactly one error is allowed: a refused file must not go on to be parsed and add a
        // syntax error.
        EXPECT_THAT(errors, ::testing::ElementsAre(file.string() + ": " + problem));
    }
    std::filesystem::remove_all(dir);
}

TEST(PhysicsSettings, TheGamesFileKeepsStuckArrowsAndRopesApart) {
    std::vector<std::string> errors;
    // Reads the real asset, so an edit there that changes these pairs or the gravity fails this
    // test.
    const auto s = PhysicsSettings::Load(std::string(ROPESHOT_ASSET_DIR) + "/physics.json", errors);
    ASSERT_TRUE(s) << ::testing::PrintToString(errors);
    EXPECT_FALSE(s->LayersCollide(13, 16));
    EXPECT_FALSE(s->LayersCollide(16, 16));
    // Guards against excluding too much: layer 16 must still collide with layers 9 and 14.
    EXPECT_TRUE(s->LayersCollide(9, 16));
    EXPECT_TRUE(s->LayersCollide(14, 16));
    EXPECT_EQ(s->gravity, glm::vec3(0, -9.81f, 0));
}

}  // namespace
}  // namespace engine
