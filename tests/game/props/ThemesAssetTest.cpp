/*
 * Loads colour themes through the asset database and measures whether figures, ropes and paths
 * stand out from what lies behind them. The fixture registers the prop types and makes the world
 * current before it points the database at the assets. Contrast is worked out from luminance, and
 * each pairing has its own minimum. The last test switches to another asset directory to see how a
 * bad theme is reported.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <set>
#include <string>

#include "engine/assets/AssetDatabase.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "game/props/ColorThemes.h"
#include "game/props/PropsTypes.h"

namespace game::test {
namespace {

// Relative luminance and contrast ratio as the web's accessibility guidelines define them, on sRGB values.
double Luminance(const engine::Color& c) {
    auto channel = [](float v) {
        const double x = v;
        return x <= 0.03928 ? x / 12.92 : std::pow((x + 0.055) / 1.055, 2.4);
    };
    // The weights add up to 1, so white gives 1 and black 0. Alpha plays no part.
    return 0.2126 * channel(c.r) + 0.7152 * channel(c.g) + 0.0722 * channel(c.b);
}

// The lighter colour goes on top, so argument order does not matter. Black against white gives
// 1.05 / 0.05 = 21, equal colours give 1.
double Contrast(const engine::Color& a, const engine::Color& b) {
    const double la = Luminance(a), lb = Luminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

// The darkest and the lightest of the figures' and ropes' own looks: every theme must carry both.
constexpr engine::Color kDarkFigure = engine::Color::FromRgba8(0x2B2D42FFu);
constexpr engine::Color kRope = engine::Color::FromRgba8(0x5A3E2BFFu);

class ThemesAssetTest : public ::testing::Test {
protected:
    void SetUp() override {
        RegisterPropsTypes();
        world_.MakeCurrent();
        database_ = &world_.Service<engine::AssetDatabase>();
        database_->SetAssetDir(ROPESHOT_ASSET_DIR);
    }

    engine::World world_;
    engine::AssetDatabase* database_ = nullptr;
};

TEST_F(ThemesAssetTest, TheAuthoredThemesLoadAndKeepFiguresAndRopesLegible) {
    const ColorThemes* themes = database_->AssetAs<ColorThemes>("data/themes/themes.json");
    ASSERT_NE(themes, nullptr);
    EXPECT_THAT(database_->Errors(), ::testing::IsEmpty());
    ASSERT_GE(themes->colorSet.size(), 6u);
    std::set<std::string> names;
    for (const ColorSet& theme : themes->colorSet) {
        SCOPED_TRACE(theme.Name);
        EXPECT_TRUE(names.insert(theme.Name).second) << "two themes of one name";
        // Both ends of the gradient are tested, since a colour can stand out from one and fade
        // into the other.
        for (const engine::Color& back : {theme.BackgroundTopColor, theme.BackgroundBottomColor}) {
            EXPECT_GE(Contrast(kDarkFigure, back), 7.0);
            EXPECT_GE(Contrast(kRope, back), 4.5);
            EXPECT_GE(Contrast(theme.Hostage, back), 3.0) << "saved figures";
            EXPECT_GE(Contrast(theme.TrajectoryColor, back), 2.5) << "the dotted path";
            // Contrast ignores alpha, so its ratios describe the backdrop only while that is
            // opaque.
            EXPECT_EQ(back.a, 1.0f);
        }
        EXPECT_GE(Contrast(kDarkFigure, theme.Wall), 4.5) << "figures in front of walls";
        EXPECT_GE(Contrast(kRope, theme.ObjectMount), 1.5) << "ropes at their mounts";
        // A pastel backdrop: light, and the two ends close enough to read as one sky.
        EXPECT_GE(Luminance(theme.BackgroundTopColor), 0.45);
        EXPECT_GE(Luminance(theme.BackgroundBottomColor), 0.45);
        // Luminances of 0.60 and 0.45 give 0.65 / 0.50 = 1.3 and pass; 0.65 and 0.45 give 1.4 and
        // fail.
        EXPECT_LE(Contrast(theme.BackgroundTopColor, theme.BackgroundBottomColor), 1.35);
    }
}

TEST_F(ThemesAssetTest, ABrokenThemeNamesTheFileAndTheField) {
    engine::LogCapture capture;
    database_->SetAssetDir(std::string(ROPESHOT_TEST_DATA_DIR) + "/props");
    // One bad field rejects the whole asset. The error's index counts from zero, so 1 is the
    // second theme.
    EXPECT_EQ(database_->AssetAs<ColorThemes>("data/themes/broken.json"), nullptr);
    EXPECT_THAT(database_->Errors(),
                ::testing::Contains(::testing::HasSubstr("data/themes/broken.json: /fields/colorSet/1/Wall:")));
}

}  // namespace
}  // namespace game::test
