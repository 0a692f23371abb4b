/*
 * Drives UI elements that rest on a canvas group through showing, fading, touch blocking, clicks
 * and a pulsing text. A helper builds each element with its group wired in, the test calls the
 * element, and ticking the world lets timed changes run. Results are read back from the group, the
 * image or the text. Whatever is asserted without a tick in between has to take effect inside the
 * call itself.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <memory>

#include "engine/core/World.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/PointerHandlers.h"
#include "engine/ui/Text.h"
#include "game/ui/Button.h"
#include "game/ui/CanvasGroupBased.h"
#include "game/ui/LosingScreen.h"
#include "support/Frame.h"

namespace game::test {
namespace {

using ::testing::ElementsAre;

class ScreenFrameworkTest : public ::testing::Test {
protected:
    ScreenFrameworkTest() { world_.MakeCurrent(); }

    template <typename T>
    T& Element(const char* name) {
        // The scope lasts until the function returns, so canvasGroup is already set when
        // construction ends.
        engine::World::ConstructionScope scope(world_);
        engine::GameObject& go = world_.CreateGameObject(name);
        auto& group = go.AddComponent<engine::CanvasGroup>();
        T& element = go.AddComponent<T>();
        element.canvasGroup = &group;
        return element;
    }
    void Seconds(float seconds) {
        // Adding a half before the cast rounds to the nearest frame: a quotient of 12.99 runs 13
        // frames, not 12.
        for (int i = 0, n = static_cast<int>(seconds / kFrame + 0.5f); i < n; ++i) world_.Tick(kFrame);
    }
    static bool Touchable(const CanvasGroupBased& element) {
        return element.canvasGroup->BlocksRaycasts() && element.canvasGroup->Interactable();
    }

    engine::World world_;
};

TEST_F(ScreenFrameworkTest, EnableSwitchesVisibilityAndTouchesAtOnce) {
    auto& screen = Element<CanvasGroupBased>("Screen");
    std::vector<bool> raised;
    screen.OnEnableAll.Add(engine::HandlerKey::Of(this, 1), [&](bool shown) { raised.push_back(shown); });
    EXPECT_FALSE(screen.IsShown());
    // The screen already counts as not shown, yet this call must still raise the event: the list
    // checked at the end begins with false.
    screen.Enable(false);
    EXPECT_EQ(screen.canvasGroup->Alpha(), 0.0f);
    EXPECT_FALSE(screen.canvasGroup->BlocksRaycasts());
    EXPECT_FALSE(screen.canvasGroup->Interactable());
    screen.Enable(true);
    EXPECT_TRUE(screen.IsShown());
    EXPECT_EQ(screen.canvasGroup->Alpha(), 1.0f);
    EXPECT_TRUE(Touchable(screen));
    EXPECT_THAT(raised, ElementsAre(false, true));
}

TEST_F(ScreenFrameworkTest, ShowFadesButTakesTouchesAtOnce) {
    auto& screen = Element<CanvasGroupBased>("Screen");
    screen.Enable(false);
    screen.Show(true, 0.5f);
    EXPECT_TRUE(screen.IsShown());
    EXPECT_TRUE(Touchable(screen)) << "touchable while still transparent";
    // No tick has run since Show, so the fade has not moved yet although touches are already on.
    EXPECT_EQ(screen.canvasGroup->Alpha(), 0.0f);
    // 0.26 s is just past half of the fade, so alpha lies strictly between its ends. The second
    // wait makes 0.52 s, beyond the full 0.5 s.
    Seconds(0.26f);
    EXPECT_GT(screen.canvasGroup->Alpha(), 0.0f);
    EXPECT_LT(screen.canvasGroup->Alpha(), 1.0f);
    Seconds(0.26f);
    EXPECT_EQ(screen.canvasGroup->Alpha(), 1.0f);

    screen.Show(false, 0.5f);
    EXPECT_FALSE(Touchable(screen)) << "a screen fading out stops taking touches";
    Seconds(0.52f);
    EXPECT_EQ(screen.canvasGroup->Alpha(), 0.0f);
}

TEST_F(ScreenFrameworkTest, EnableInteractableLeavesVisibilityAlone) {
    auto& screen = Element<CanvasGroupBased>("Screen");
    screen.Enable(true);
    std::vector<bool> raised;
    screen.OnEnableInteractable.Add(engine::HandlerKey::Of(this, 1), [&](bool on) { raised.push_back(on); });
    screen.EnableInteractable(false);
    EXPECT_FALSE(Touchable(screen));
    // Visibility is checked apart from touches, because Enable changes both together and this call
    // must change only one.
    EXPECT_TRUE(screen.IsShown());
    EXPECT_EQ(screen.canvasGroup->Alpha(), 1.0f);
    EXPECT_THAT(raised, ElementsAre(false));
}

TEST_F(ScreenFrameworkTest, AButtonGreysOutAndGetsItsColourBack) {
    auto& button = Element<Button>("Button");
    // The alpha of 0.8 differs from the grey's 1.0, so the later comparison also proves that alpha
    // is restored.
    const engine::Color original{0.9f, 0.3f, 0.1f, 0.8f};
    button.gameObject().AddComponent<engine::Image>().SetColor(original);
    int clicks = 0;
    button.OnClick.Add(engine::HandlerKey::Of(this, 1), [&] { ++clicks; });
    button.OnPointerClick({});
    EXPECT_EQ(clicks, 0) << "clicks count from the button's first frame";
    world_.Tick(kFrame);
    button.OnPointerClick({});
    EXPECT_EQ(clicks, 1);

    auto* image = button.GetComponent<engine::Image>();
    button.SetInteractable(false);
    EXPECT_EQ(image->GetColor(), (engine::Color{0.5f, 0.5f, 0.5f, 1.0f}));
    // A disabled button swallows the click, so the count stays at 1 until it is interactable
    // again.
    button.OnPointerClick({});
    EXPECT_EQ(clicks, 1);
    button.SetInteractable(true);
    EXPECT_EQ(image->GetColor(), original);
    button.OnPointerClick({});
    EXPECT_EQ(clicks, 2);
}

TEST_F(ScreenFrameworkTest, TheLosingTextPulsesEveryTwoSeconds) {
    engine::Text* text = nullptr;
    {
        // Element opens and closes a scope of its own inside this one. The outer scope keeps
        // construction open until fadedText is assigned.
        engine::World::ConstructionScope scope(world_);
        auto& screen = Element<LosingScreen>("LosingScreen");
        text = &world_.CreateGameObject("TapText", &screen.transform()).AddComponent<engine::Text>();
        screen.fadedText = text;
    }
    world_.Tick(kFrame);
    for (int cycle = 0; cycle < 3; ++cycle) {
        // The text starts opaque, is transparent after one second and opaque after two. Repeating
        // this three times would reveal a period that drifts by more than the tolerance.
        Seconds(1.0f);
        EXPECT_NEAR(text->GetColor().a, 0.0f, 0.05f) << "cycle " << cycle;
        Seconds(1.0f);
        EXPECT_NEAR(text->GetColor().a, 1.0f, 0.05f) << "cycle " << cycle;
    }
}

}  // namespace
}  // namespace game::test
