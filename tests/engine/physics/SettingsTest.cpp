#include <gmock/gmock.h>

#include "engine/physics/PhysicsSettings.h"

namespace engine {
namespace {

TEST(PhysicsSettings, ReadsEveryKey) {
    std::vector<std::string> errors;
    const auto s = PhysicsSettings::Parse(R"({"gravity": [0, -5, 1], "substeps": 3, "solverIterations": 20,
        "sleepThreshold": 0.01, "layers": {"Rope": 16, "Wreck": 13}, "ignoredPairs": [["Rope", "Rope"], [13, "Rope"]]})",
                                          "p.json", errors);
    ASSERT_TRUE(s) << ::testing::PrintToString(errors);
    EXPECT_EQ(s->gravity, glm::vec3(0, -5, 1));
    EXPECT_EQ(s->substeps, 3);
    EXPECT_EQ(s->solverIterations, 20);
    EXPECT_FLOAT_EQ(s->sleepThreshold, 0.01f);
    EXPECT_FALSE(s->LayersCollide(16, 16));
    EXPECT_FALSE(s->LayersCollide(16, 13));
    EXPECT_TRUE(s->LayersCollide(13, 13));
    EXPECT_TRUE(s->LayersCollide(0, 16));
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
    EXPECT_FALSE(PhysicsSettings::Parse(GetParam().text, "assets/physics.json", errors));
    EXPECT_THAT(errors, ::testing::Contains(::testing::StrEq(GetParam().error)));
}

INSTANTIATE_TEST_SUITE_P(
    Cases, BrokenSettings,
    ::testing::Values(BadFile{"{", "assets/physics.json: : not valid JSON"},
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

TEST(PhysicsSettings, MissingFileIsAnErrorNamingIt) {
    std::vector<std::string> errors;
    EXPECT_FALSE(PhysicsSettings::Load("/nonexistent/physics.json", errors));
    EXPECT_THAT(errors, ::testing::ElementsAre("/nonexistent/physics.json: cannot be read"));
}

TEST(PhysicsSettings, TheGamesFileKeepsStuckArrowsAndRopesApart) {
    std::vector<std::string> errors;
    const auto s = PhysicsSettings::Load(std::string(ROPESHOT_ASSET_DIR) + "/physics.json", errors);
    ASSERT_TRUE(s) << ::testing::PrintToString(errors);
    EXPECT_FALSE(s->LayersCollide(13, 16));
    EXPECT_FALSE(s->LayersCollide(16, 16));
    EXPECT_TRUE(s->LayersCollide(9, 16));
    EXPECT_TRUE(s->LayersCollide(14, 16));
    EXPECT_EQ(s->gravity, glm::vec3(0, -9.81f, 0));
}

}  // namespace
}  // namespace engine
