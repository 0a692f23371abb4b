/*
 * Checks how an image takes a named colour from the current theme. The lookup by name is tested on
 * a bare colour set. The scene tests then follow a change of game state through the manager's
 * choice of theme to the tint, which paints the image with its own alpha factor applied. The scene
 * is wired inside a construction scope and ticked once before the painted colour is read.
 */
#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/ui/Image.h"
#include "game/core/GameManager.h"
#include "game/props/ColorManager.h"
#include "game/ui/ThemeTint.h"

namespace game::test {
namespace {

TEST(ThemeTintTest, EveryThemeColourIsReachableByItsFieldName) {
    const std::pair<const char*, engine::Color ColorSet::*> rows[] = {
        {"Wall", &ColorSet::Wall},
        {"ObjectMount", &ColorSet::ObjectMount},
        {"ReboundObject", &ColorSet::ReboundObject},
        {"Hostage", &ColorSet::Hostage},
        {"RopeFirstColor", &ColorSet::RopeFirstColor},
        {"RopeSecondColor", &ColorSet::RopeSecondColor},
        {"BackgroundTopColor", &ColorSet::BackgroundTopColor},
        {"BackgroundBottomColor", &ColorSet::BackgroundBottomColor},
        {"TrajectoryColor", &ColorSet::TrajectoryColor},
    };
    const ColorSet set;
    // Addresses are compared rather than values, because a default set may hold the same colour in
    // several fields and a wrong match would go unnoticed.
    for (const auto& [name, member] : rows) EXPECT_EQ(ThemeTint::Find(set, name), &(set.*member)) << name;
    // The lookup is case-sensitive: a small first letter finds nothing.
    EXPECT_EQ(ThemeTint::Find(set, "trajectoryColor"), nullptr);
    EXPECT_EQ(ThemeTint::Find(set, "Name"), nullptr) << "the theme's name is not a colour";
}

// Two themes that differ in every painted colour; the manager alternates between them on each Main.
class ThemeTintSceneTest : public ::testing::Test {
protected:
    ThemeTintSceneTest() {
        world_.MakeCurrent();
        engine::World::ConstructionScope scope(world_);
        game_ = &world_.CreateGameObject("GameManager").AddComponent<GameManager>();
        colours_ = &world_.CreateGameObject("ColorManager").AddComponent<ColorManager>();
        ColorSet first, second;
        first.TrajectoryColor = engine::Color{0.8f, 0.2f, 0.1f, 1.0f};
        second.TrajectoryColor = engine::Color{0.1f, 0.4f, 0.9f, 0.5f};
        colours_->colorSet = {first, second};
        engine::GameObject& pill = world_.CreateGameObject("Pill");
        image_ = &pill.AddComponent<engine::Image>();
        // The tint's colorName keeps its default here, and Expected relies on that default being
        // TrajectoryColor.
        tint_ = &pill.AddComponent<ThemeTint>();
        tint_->alpha = 0.5f;
    }
    // Reads the manager's theme at the time of the call, so the result follows a theme change. The
    // second theme's alpha of 0.5 becomes 0.25.
    engine::Color Expected() const {
        engine::Color c = colours_->ColorSet().TrajectoryColor;
        c.a *= 0.5f;
        return c;
    }

    // Declared before the world, so it is destroyed after it and still exists while the world is
    // torn down.
    engine::LogCapture log_;
    engine::World world_;
    GameManager* game_ = nullptr;
    ColorManager* colours_ = nullptr;
    engine::Image* image_ = nullptr;
    ThemeTint* tint_ = nullptr;
};

TEST_F(ThemeTintSceneTest, PaintsTheCurrentThemeAtStartAndOnEveryReturnToMain) {
    world_.Tick(0.02f);
    EXPECT_EQ(image_->GetColor(), Expected());
    const engine::Color atStart = image_->GetColor();
    game_->SetCurrentGameState(GameState::Game);
    EXPECT_EQ(image_->GetColor(), atStart) << "only Main repaints";
    game_->SetCurrentGameState(GameState::Main);
    // Without this check, the next one would also pass if the manager had kept the old theme and
    // nothing had been repainted.
    EXPECT_NE(image_->GetColor(), atStart) << "the next theme";
    EXPECT_EQ(image_->GetColor(), Expected());
}

TEST_F(ThemeTintSceneTest, AnUnknownColourNameIsASetUpErrorAndPaintsNothing) {
    {
        engine::World::ConstructionScope scope(world_);
        engine::GameObject& label = world_.CreateGameObject("Label");
        auto& image = label.AddComponent<engine::Image>();
        // Gives the image a known colour, so that finding black again after the tick proves
        // nothing painted over it.
        image.SetColor(engine::Color::Black());
        label.AddComponent<ThemeTint>().colorName = "Accent";
    }
    // The error has to be there once the scope closes, before the first tick.
    EXPECT_TRUE(log_.Contains("ThemeTint on \"Label\": \"Accent\" is not a colour of a theme"));
    world_.Tick(0.02f);
    EXPECT_EQ(world_.Find("Label")->GetComponent<engine::Image>()->GetColor(), engine::Color::Black());
}

}  // namespace
}  // namespace game::test
