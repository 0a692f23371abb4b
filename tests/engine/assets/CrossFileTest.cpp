/*
 * Checks that files referring to one another in a loop load, or fail, the same way whichever of
 * them is requested first. The fixture writes the player, the settings and a scene; a test then
 * writes its own level file, calls LoadFirst to set the order, and afterwards asks for all the
 * files and compares the outcome. The level decides the result: an intact one must give fully
 * linked objects, a broken one must bring down what depends on it.
 */
#include <algorithm>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "engine/assets/AssetFixture.h"

namespace asset_test {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

// The settings name the level template; the level holds a copy of the player; the player refers to the
// settings. Legitimate content with a loop of references through a copy, whichever file is asked for first.
constexpr const char* kPlayer =
    R"({"root": {"components": [{"type": "Probe", "fields": {"settings": {"asset": "data/game.json"}}}]}})";
constexpr const char* kGame = R"({"type": "Settings", "fields": {"prefab": {"template": "templates/level.json"}}})";
constexpr const char* kLevel = R"({"root": {"components": [{"type": "Probe", "fields": {"label": "level"}}],
    "children": [{"template": "templates/player.json", "name": "Player"}]}})";

// The file LoadFirst requests before the test looks at anything else.
enum class First { Player, Game, Level, Scene };

class CrossFileTest : public AssetFixture, public ::testing::WithParamInterface<First> {
protected:
    // The base SetUp must run first, since it creates the folder these files go into. The level is
    // left out here because the two tests need different versions of it.
    void SetUp() override {
        AssetFixture::SetUp();
        Write("templates/player.json", kPlayer);
        Write("data/game.json", kGame);
        Write("scenes/s.json", R"({"objects": [{"template": "templates/player.json"},
            {"components": [{"type": "Probe", "fields": {"prefab": {"template": "templates/level.json"}}}]}]})");
    }

    // Results are ignored on purpose: only the order of loading matters here, and the tests
    // request the files again to judge them.
    void LoadFirst() {
        switch (GetParam()) {
            case First::Player: Assets().Template("templates/player.json"); break;
            case First::Game: Assets().Asset("data/game.json"); break;
            case First::Level: Assets().Template("templates/level.json"); break;
            case First::Scene: Assets().LoadScene("scenes/s.json"); break;
        }
    }
};

TEST_P(CrossFileTest, AReferenceLoopThroughACopyLoadsWhicheverFileComesFirst) {
    Write("templates/level.json", kLevel);
    LoadFirst();
    engine::GameObject* player = Assets().Template("templates/player.json");
    engine::GameObject* level = Assets().Template("templates/level.json");
    Settings* game = Assets().AssetAs<Settings>("data/game.json");
    ASSERT_THAT(Assets().Errors(), IsEmpty());
    // Stops the test before the pointers are dereferenced below.
    ASSERT_TRUE(player && level && game);

    // Compares addresses, so a second instance of the level with equal content would fail.
    EXPECT_EQ(game->prefab.Get(), level);
    EXPECT_EQ(player->GetComponent<Probe>()->settings.Get(), game);
    // The level's child is a copy of the player under the name the level gives it. Its settings
    // must be linked as well, though following the references from the player leads through the
    // settings and the level back to the player itself.
    engine::Transform* copy = level->transform().Find("Player");
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->gameObject().GetComponent<Probe>()->settings.Get(), game);
}

TEST_P(CrossFileTest, AFileThatUsesAFileFoundBrokenLaterFailsToo) {
    // Only the level has a fault of its own, an unknown field. The settings fail through the
    // level, the player through the settings, and the scene through the player.
    Write("templates/level.json", R"({"root": {"components": [{"type": "Probe", "fields": {"nope": 1}}],
        "children": [{"template": "templates/player.json"}]}})");
    LoadFirst();
    EXPECT_EQ(Assets().Template("templates/player.json"), nullptr);
    EXPECT_EQ(Assets().Asset("data/game.json"), nullptr);
    EXPECT_EQ(Assets().Template("templates/level.json"), nullptr);
    EXPECT_FALSE(Assets().LoadScene("scenes/s.json"));
    // A scene that fails to load must leave no objects behind in the world.
    EXPECT_THAT(RootNames(), IsEmpty());

    // Each broken file once, and each use of one by its own line.
    const std::vector<std::string>& errors = Assets().Errors();
    auto count = [&errors](const std::string& line) { return std::count(errors.begin(), errors.end(), line); };
    EXPECT_EQ(count("templates/level.json: /root/components/0/fields/nope: Probe has no field \"nope\""), 1);
    EXPECT_EQ(count("data/game.json: /fields/prefab: cannot load \"templates/level.json\""), 1);
    EXPECT_EQ(count("templates/player.json: /root/components/0/fields/settings: cannot load \"data/game.json\""), 1);
    // At least one, not exactly one: in the SceneFirst order the scene is requested twice, by
    // LoadFirst and again above, so its line may repeat.
    EXPECT_GE(count("scenes/s.json: /objects/0/template: cannot load \"templates/player.json\""), 1);
}

// Supplies the suffix of the test name, so a failure shows which order caused it. The final return
// is reached only by a value outside the enumerators.
std::string OrderName(const ::testing::TestParamInfo<First>& order) {
    switch (order.param) {
        case First::Player: return "PlayerFirst";
        case First::Game: return "GameFirst";
        case First::Level: return "LevelFirst";
        case First::Scene: return "SceneFirst";
    }
    return "";
}

INSTANTIATE_TEST_SUITE_P(Orders, CrossFileTest,
                         ::testing::Values(First::Player, First::Game, First::Level, First::Scene), OrderName);

}  // namespace
}  // namespace asset_test
