/*
 * Runs the colour manager inside a small game world and checks which theme each attempt gets and
 * that its colours reach the wall, the mount, the block and the background. Launch builds the
 * world, then a test drives attempts through the game manager and reads back the chosen index or
 * the drawn colours. Theme works each colour out from the theme's index, so the expected colours
 * can be rebuilt from CurrentColorSet() alone. Launch has to come first in a test, as the world
 * and the pointers into it are null until then.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "game/core/GameManager.h"
#include "game/core/Level.h"
#include "game/core/LevelManager.h"
#include "game/props/Background.h"
#include "game/props/ColorManager.h"
#include "game/props/MountColor.h"
#include "game/props/NoReboundColor.h"
#include "game/props/WallColorChanger.h"
#include "support/Frame.h"
#include "support/ScratchRun.h"

namespace game::test {
namespace {

// A theme whose every colour says which theme and which field it is.
ColorSet Theme(int index) {
    // Red carries the theme and green the field: the wall of theme 1 is (0.2, 0.1, 0.5, 1). No two
    // fields or themes share a colour, so a painter that takes the wrong one fails the comparison.
    auto c = [index](int field) {
        return engine::Color{static_cast<float>(index + 1) / 10.0f, static_cast<float>(field) / 10.0f, 0.5f, 1.0f};
    };
    ColorSet set;
    set.Wall = c(1);
    set.ObjectMount = c(2);
    set.ReboundObject = c(3);
    set.Hostage = c(4);
    set.BackgroundTopColor = c(5);
    set.BackgroundBottomColor = c(6);
    set.TrajectoryColor = c(7);
    return set;
}

struct Themes {
    int count = 3;
    bool force = false;
    int32_t setNumber = 0;
    uint64_t seed = 1;
};

// The game manager, the level flow with one level template whose wall, mount and block take the theme,
// and the colour manager with a gradient background.
class ColorManagerTest : public ::testing::Test {
protected:
    // The world goes first, while the material and the other members its objects may use are still
    // alive.
    ~ColorManagerTest() override { world_.reset(); }

    // May be called more than once in a test: each call replaces the world and sets the pointers
    // below anew, so anything kept from the previous world is gone.
    void Launch(Themes themes = {}) {
        world_.reset();
        world_ = std::make_unique<engine::World>();
        world_->MakeCurrent();
        // Seeded before any object exists, so that random draws made while components wake or
        // start follow the seed too.
        world_->GetRandom().Seed(themes.seed);
        gradient_.shader = engine::MaterialShader::Gradient;
        {
            // Components added within the scope wake when it closes. By then the references
            // between the managers, the level list and the themes are all filled in.
            engine::World::ConstructionScope scope(*world_);
            engine::GameObject& managers = world_->CreateGameObject("Managers");
            game_ = &managers.AddComponent<GameManager>();
            levels_ = &managers.AddComponent<LevelManager>();
            levels_->levels = {&LevelTemplate()};
            levels_->levelParent = &world_->CreateGameObject("LevelParent");
            game_->levelManager = levels_;

            engine::GameObject& back = world_->CreateGameObject("Background");
            backdrop_ = &back.AddComponent<engine::MeshRenderer>();
            backdrop_->material = &gradient_;
            auto& background = back.AddComponent<Background>();
            background.renderer = backdrop_;

            colors_ = &world_->CreateGameObject("Colors").AddComponent<ColorManager>();
            // A theme's place in the list equals the index it was made from, which lets a test
            // pass CurrentColorSet() straight to Theme().
            for (int i = 0; i < themes.count; ++i) colors_->colorSet.push_back(Theme(i));
            colors_->forceColorSet = themes.force;
            colors_->setNumber = themes.setNumber;
            colors_->background = &background;
        }
        Frames(2);
    }
    // One more attempt: the level is played and the game returns to Main, then the new copy starts.
    void NextAttempt() {
        game_->SetCurrentGameState(GameState::Game);
        game_->PrepareGame();
        Frames(2);
    }
    // The theme of the launch, then of each further attempt.
    std::vector<int32_t> Choices(int attempts) {
        std::vector<int32_t> chosen{colors_->CurrentColorSet()};
        // The theme on show counts as the first attempt, so Choices(4) plays three more.
        std::vector<int32_t> more = NextChoices(attempts - 1);
        chosen.insert(chosen.end(), more.begin(), more.end());
        return chosen;
    }
    std::vector<int32_t> NextChoices(int attempts) {
        std::vector<int32_t> chosen;
        for (int i = 0; i < attempts; ++i) {
            NextAttempt();
            chosen.push_back(colors_->CurrentColorSet());
        }
        return chosen;
    }
    void Frames(int count) {
        for (int i = 0; i < count; ++i) world_->Tick(kFrame);
    }
    // Looks the part up afresh on each call, because a new attempt brings a new copy of the level.
    // The child has to exist and carry a renderer, as neither is checked.
    engine::Color Painted(const char* child) const {
        engine::Transform* t = levels_->CurrentLevelContainer()->transform().Find(child);
        return t->gameObject().GetComponent<engine::MeshRenderer>()->DrawnMaterial()->GetColor();
    }

    ScratchRun run_;
    engine::LogCapture capture_;
    // Shared by the launches of a test and assigned to the background's renderer. Painting has to
    // leave it untouched.
    engine::Material gradient_;
    std::unique_ptr<engine::World> world_;
    // These point into world_, which owns the objects, and hold until the next Launch.
    GameManager* game_ = nullptr;
    LevelManager* levels_ = nullptr;
    ColorManager* colors_ = nullptr;
    engine::MeshRenderer* backdrop_ = nullptr;

private:
    Level& LevelTemplate() {
        engine::GameObject& root = world_->CreateTemplateObject("Level0");
        Level& level = root.AddComponent<Level>();
        auto part = [&](const char* name) -> engine::MeshRenderer& {
            return world_->CreateTemplateObject(name, &root.transform()).AddComponent<engine::MeshRenderer>();
        };
        // The wall's painter is given no renderer, while the mount's and the block's are handed
        // theirs through a field.
        part("Wall").gameObject().AddComponent<WallColorChanger>();
        engine::MeshRenderer& mount = part("Mount");
        mount.gameObject().AddComponent<MountColor>().renderer = &mount;
        engine::MeshRenderer& block = part("Block");
        block.gameObject().AddComponent<NoReboundColor>().renderer = &block;
        return level;
    }
};

// With three themes the first three picks have to be a permutation of 0, 1 and 2. The fourth opens
// a new bag, so any index in range will do. Several seeds make it unlikely that a plain random
// pick passes by luck.
TEST_F(ColorManagerTest, EveryAttemptGetsTheNextThemeOfTheBag) {
    for (uint64_t seed : {1u, 2u, 3u, 4u}) {
        SCOPED_TRACE(::testing::Message() << "seed " << seed);
        Launch({.seed = seed});
        const std::vector<int32_t> chosen = Choices(4);
        EXPECT_EQ(std::set<int32_t>(chosen.begin(), chosen.begin() + 3), (std::set<int32_t>{0, 1, 2}));
        EXPECT_THAT(chosen[3], ::testing::AllOf(::testing::Ge(0), ::testing::Le(2)));
    }
}

TEST_F(ColorManagerTest, TheLevelAndTheBackgroundShowTheCurrentTheme) {
    Launch();
    // Four rounds go one past the first bag of three, so a refilled bag is painted too.
    for (int attempt = 0; attempt < 4; ++attempt) {
        SCOPED_TRACE(::testing::Message() << "attempt " << attempt);
        const ColorSet expected = Theme(colors_->CurrentColorSet());
        EXPECT_EQ(Painted("Wall"), expected.Wall);
        EXPECT_EQ(Painted("Mount"), expected.ObjectMount);
        EXPECT_EQ(Painted("Block"), expected.ReboundObject);
        const engine::Material* shown = backdrop_->DrawnMaterial();
        // The ends are crossed: for theme 0 the material's top colour is the theme's bottom one,
        // (0.1, 0.6, 0.5, 1), and its bottom colour is the theme's top one, (0.1, 0.5, 0.5, 1).
        EXPECT_EQ(shown->GetColor(engine::Material::kTopColor), expected.BackgroundBottomColor);
        EXPECT_EQ(shown->GetColor(engine::Material::kBottomColor), expected.BackgroundTopColor);
        NextAttempt();
    }
    EXPECT_FALSE(gradient_.HasColor(engine::Material::kTopColor)) << "the shared material was painted";
}

TEST_F(ColorManagerTest, ARetryAfterALossLooksDifferent) {
    // With two themes the bag holds just the other one after the first pick, so the retry has to
    // differ whatever the seed.
    Launch({.count = 2});
    const int32_t first = colors_->CurrentColorSet();
    game_->SetCurrentGameState(GameState::Game);
    game_->SetCurrentGameState(GameState::Losing);
    EXPECT_EQ(colors_->CurrentColorSet(), first) << "only Main changes the theme";
    game_->PrepareGame();
    Frames(2);
    EXPECT_NE(colors_->CurrentColorSet(), first);
    EXPECT_EQ(Painted("Wall"), Theme(colors_->CurrentColorSet()).Wall);
}

TEST_F(ColorManagerTest, AForcedThemeInTheListIsUsedEveryTime) {
    Launch({.force = true, .setNumber = 1});
    EXPECT_THAT(Choices(5), ::testing::Each(1));
    EXPECT_TRUE(colors_->forceColorSet);
}

// Both launches use seed 8 and take three picks before the recorded four. The two lists agree only
// if the forced attempts also used up picks 1 to 3; a bag that stood still would give its first
// picks in afterForce.
TEST_F(ColorManagerTest, TheBagMovesOnWhileAThemeIsForced) {
    Launch({.force = true, .setNumber = 1, .seed = 8});
    Choices(3);
    colors_->forceColorSet = false;
    const std::vector<int32_t> afterForce = NextChoices(4);
    Launch({.seed = 8});
    Choices(3);
    const std::vector<int32_t> unforced = NextChoices(4);
    EXPECT_EQ(afterForce, unforced);
}

TEST_F(ColorManagerTest, AForcedThemeOutsideTheListIsDropped) {
    // 3 is the first index past a list of three, 5 lies further out and -1 before it. Each has to
    // clear the flag during the launch, after which the bag deals all three themes as usual.
    for (int32_t setNumber : {3, 5, -1}) {
        SCOPED_TRACE(::testing::Message() << "setNumber " << setNumber);
        Launch({.force = true, .setNumber = setNumber});
        EXPECT_FALSE(colors_->forceColorSet);
        const std::vector<int32_t> chosen = Choices(3);
        EXPECT_EQ(std::set<int32_t>(chosen.begin(), chosen.end()), (std::set<int32_t>{0, 1, 2}));
    }
}

TEST_F(ColorManagerTest, OneThemeIsAlwaysChosen) {
    Launch({.count = 1});
    EXPECT_THAT(Choices(4), ::testing::Each(0));
}

TEST_F(ColorManagerTest, WithoutThemesTheLevelIsStillPainted) {
    Launch({.count = 0});
    EXPECT_TRUE(capture_.Contains("no colour themes"));
    const engine::Color wall = colors_->ColorSet().Wall;
    // If the fallback were white, a wall left unpainted in white could pass the next check.
    EXPECT_NE(wall, engine::Color::White());
    EXPECT_EQ(Painted("Wall"), wall);
    NextAttempt();
    EXPECT_EQ(Painted("Wall"), wall);
}

TEST_F(ColorManagerTest, APainterWithoutItsRendererNamesItsObject) {
    Launch();
    // Added to a running world with its renderer field unset, so the message has to come from the
    // painter itself within one frame.
    engine::GameObject& lonely = world_->CreateGameObject("LonelyMount");
    lonely.AddComponent<MountColor>();
    Frames(1);
    EXPECT_TRUE(capture_.Contains("MountColor on \"LonelyMount\": the renderer is missing"));
}

TEST_F(ColorManagerTest, ASecondManagerRemovesItsObject) {
    Launch();
    // The reference turns false once its object is destroyed. That shows the whole object went,
    // not just the extra component, while Instance() still gives the first manager.
    engine::Ref<engine::GameObject> second = &world_->CreateGameObject("Second");
    second->AddComponent<ColorManager>();
    Frames(1);
    EXPECT_FALSE(second);
    EXPECT_EQ(ColorManager::Instance(), colors_);
}

}  // namespace
}  // namespace game::test
