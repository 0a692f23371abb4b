/*
 * Checks how UI rectangles are derived: the canvas scale from the screen size, element rectangles
 * from anchors, pivot, position and size delta, and nested rectangles through parent transforms.
 * Elements are built on the fixture's 1080 by 1920 canvas and compared with figures worked out by
 * hand, while the tests that need another window size create worlds of their own. The last test
 * leaves geometry aside and feeds JSON through the components' type information, with a small
 * reader collecting the errors.
 */
#include <nlohmann/json.hpp>

#include <glm/gtc/quaternion.hpp>

#include "UiFixture.h"
#include "engine/core/FieldReader.h"
#include "engine/core/TypeInfo.h"

namespace engine::test {
namespace {

// Allows 1e-3 per edge, because rotations and fractional anchors leave float rounding behind.
void ExpectRect(const Rect& actual, const Rect& expected, const std::string& what) {
    EXPECT_NEAR(actual.min.x, expected.min.x, 1e-3f) << what;
    EXPECT_NEAR(actual.min.y, expected.min.y, 1e-3f) << what;
    EXPECT_NEAR(actual.max.x, expected.max.x, 1e-3f) << what;
    EXPECT_NEAR(actual.max.y, expected.max.y, 1e-3f) << what;
}

struct ScaleCase {
    glm::vec2 screen;
    float scale;
    glm::vec2 canvasSize;
};

// The expected factor is the smaller of width / 1080 and height / 1920, and the canvas size is the
// screen divided by it. For 1920x1080 that is min(1.778, 0.5625) = 0.5625, giving 3413.333 by 1920
// units, so the reference area fits on both axes.
TEST(CanvasScale, WholeReferenceAreaStaysVisible) {
    const ScaleCase cases[] = {
        {{1080, 1920}, 1.0f, {1080, 1920}},         {{540, 960}, 0.5f, {1080, 1920}},  // the default window
        {{800, 960}, 0.5f, {1600, 1920}},                                              // wider: extra width
        {{540, 1200}, 0.5f, {1080, 2400}},                                             // taller: extra height
        {{1920, 1080}, 0.5625f, {3413.333f, 1920}},                                    // landscape fullscreen
        {{2160, 3840}, 2.0f, {1080, 1920}},
    };
    for (const ScaleCase& c : cases) {
        // A fresh world per case pairs one canvas with one screen size.
        World world;
        world.Service<Input>().SetScreenSize(c.screen);
        auto& canvas = world.CreateGameObject("Canvas").AddComponent<Canvas>();
        const std::string what = std::to_string(c.screen.x) + "x" + std::to_string(c.screen.y);
        EXPECT_FLOAT_EQ(canvas.ScaleFactor(), c.scale) << what;
        EXPECT_NEAR(canvas.Size().x, c.canvasSize.x, 1e-2f) << what;
        EXPECT_NEAR(canvas.Size().y, c.canvasSize.y, 1e-2f) << what;
        EXPECT_EQ(canvas.CanvasToScreen(canvas.ScreenToCanvas({100, 200})), glm::vec2(100, 200)) << what;
    }
    // A screen without area must give 1, where the plain ratio would give 0.
    EXPECT_FLOAT_EQ(Canvas::ScaleFactorFor({0, 0}), 1.0f);
}

// canvasRect is the expected result on a 1080 by 1920 canvas with y growing upwards, so anchor y 1
// is the top edge at 1920.
struct RectCase {
    const char* name;
    glm::vec2 anchorMin, anchorMax, pivot, anchoredPosition, sizeDelta;
    Rect canvasRect;
};

class UiLayout : public UiFixture {};

// Size is the anchor span plus sizeDelta; the pivot point lies at its share of the anchor span,
// moved by anchoredPosition. For "left half, moved" the span is 540 by 1920, the pivot lands at x
// 270 + 30 = 300, and the rectangle runs from x 30 to 570.
TEST_F(UiLayout, RectangleFromAnchorsPivotPositionAndSize) {
    const RectCase cases[] = {
        {"centred", {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {100, 100}, {{490, 910}, {590, 1010}}},
        {"centred, offset",
         {0.5f, 0.5f},
         {0.5f, 0.5f},
         {0.5f, 0.5f},
         {10, -20},
         {100, 50},
         {{500, 915}, {600, 965}}},
        {"stretched with margins",
         {0, 0},
         {1, 1},
         {0.5f, 0.5f},
         {0, 0},
         {-20, -40},
         {{10, 20}, {1070, 1900}}},
        {"top-left corner", {0, 1}, {0, 1}, {0, 1}, {20, -30}, {200, 100}, {{20, 1790}, {220, 1890}}},
        {"bottom-right corner", {1, 0}, {1, 0}, {1, 0}, {-10, 10}, {50, 60}, {{1020, 10}, {1070, 70}}},
        {"top bar", {0, 1}, {1, 1}, {0.5f, 1}, {0, 0}, {0, 150}, {{0, 1770}, {1080, 1920}}},
        {"pivot off centre",
         {0.5f, 0.5f},
         {0.5f, 0.5f},
         {0, 0},
         {0, 0},
         {100, 100},
         {{540, 960}, {640, 1060}}},
        {"left half, moved", {0, 0}, {0.5f, 1}, {0.5f, 0.5f}, {30, 0}, {0, 0}, {{30, 0}, {570, 1920}}},
    };
    // The elements pile up as siblings under one canvas, but each is laid out from the canvas
    // alone, so earlier cases do not shift later ones.
    for (const RectCase& c : cases) {
        RectTransform& rt =
            Element(c.name, c.anchorMin, c.anchorMax, c.pivot, c.anchoredPosition, c.sizeDelta);
        ExpectRect(rt.CanvasRect(), c.canvasRect, c.name);
        EXPECT_NEAR(rt.Size().x, c.canvasRect.Width(), 1e-3f) << c.name;
        // The pivot sits at its share of the rectangle.
        const glm::vec2 pivotPoint = c.canvasRect.min + c.canvasRect.Size() * c.pivot;
        EXPECT_NEAR(rt.CanvasPosition().x, pivotPoint.x, 1e-3f) << c.name;
        EXPECT_NEAR(rt.CanvasPosition().y, pivotPoint.y, 1e-3f) << c.name;
    }
}

TEST_F(UiLayout, ChildrenFollowTheirParentRectangleAndTransform) {
    // A 400 square around (540, 960), covering 340..740 by 760..1160; the figures below build on
    // it.
    RectTransform& panel = Element("Panel", {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {400, 400});
    RectTransform& strip =
        Element("Strip", {0, 0.5f}, {1, 0.5f}, {0.5f, 0.5f}, {0, 0}, {0, 50}, &panel.gameObject());
    ExpectRect(strip.CanvasRect(), {{340, 935}, {740, 985}}, "strip in panel");

    // A plain object between passes the panel's rectangle on.
    GameObject& group = world.CreateGameObject("Group", &panel.transform());
    RectTransform& corner = Element("Corner", {1, 1}, {1, 1}, {1, 1}, {0, 0}, {40, 40}, &group);
    ExpectRect(corner.CanvasRect(), {{700, 1120}, {740, 1160}}, "corner through plain object");

    // The panel's Transform scales and rotates about its pivot, children included.
    panel.transform().SetLocalScale({2, 2, 1});
    // Doubling about (540, 960) turns the half size of 200 into 400, hence x 140..940 and y
    // 560..1360.
    ExpectRect(panel.CanvasRect(), {{140, 560}, {940, 1360}}, "scaled panel");
    ExpectRect(strip.CanvasRect(), {{140, 910}, {940, 1010}}, "strip in scaled panel");
    // The scale goes back to 1 first so that the turn is measured alone. The 400 by 50 strip then
    // stands 50 wide and 400 tall about the same centre.
    panel.transform().SetLocalScale({1, 1, 1});
    panel.transform().SetLocalEulerAngles({0, 0, 90});
    ExpectRect(strip.CanvasRect(), {{515, 760}, {565, 1160}}, "strip in turned panel");
}

TEST_F(UiLayout, ScreenRectScalesWithTheWindow) {
    // At 540x960 the scale is 0.5, so units and pixels differ. On the fixture's own screen they
    // are equal and a missing conversion would go unnoticed.
    World small;
    small.Service<Input>().SetScreenSize({540, 960});
    GameObject& root = small.CreateGameObject("Canvas");
    root.AddComponent<Canvas>();
    GameObject& go = small.CreateGameObject("Button", &root.transform());
    auto& rt = go.AddComponent<RectTransform>();
    rt.SetSizeDelta({200, 100});
    ExpectRect(rt.CanvasRect(), {{440, 910}, {640, 1010}}, "canvas units");
    ExpectRect(rt.ScreenRect(), {{220, 455}, {320, 505}}, "screen pixels");
    EXPECT_EQ(FindElementScreenCenter(small, "Button"), glm::vec2(270, 480));
}

TEST_F(UiLayout, PositionAndSizeSettersSolveForTheFields) {
    RectTransform& panel = Element("Panel", {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {-100, -100});
    // With a scaled and turned parent, the setter has to undo that transform to find the anchored
    // position; writing the coordinates straight into the field would miss the target.
    panel.transform().SetLocalScale({2, 2, 1});
    panel.transform().SetLocalEulerAngles({0, 0, 30});
    RectTransform& coin =
        Element("Coin", {0.2f, 0.8f}, {0.2f, 0.8f}, {0.5f, 0.5f}, {0, 0}, {50, 50}, &panel.gameObject());

    coin.SetCanvasPosition({123, 456});
    EXPECT_NEAR(coin.CanvasPosition().x, 123, 1e-2f);
    EXPECT_NEAR(coin.CanvasPosition().y, 456, 1e-2f);
    coin.SetScreenPosition({10, 20});
    EXPECT_NEAR(coin.ScreenPosition().x, 10, 1e-2f);
    EXPECT_NEAR(coin.ScreenPosition().y, 20, 1e-2f);

    // In x the anchors span 1080, so a size of 700 needs a delta of 700 - 1080 = -380. In y they
    // coincide, and the delta is the size itself.
    RectTransform& bar = Element("Bar", {0, 0.5f}, {1, 0.5f}, {0.5f, 0.5f}, {0, 0}, {-40, 30});
    bar.SetSize({700, 700});
    EXPECT_NEAR(bar.Size().x, 700, 1e-3f);
    EXPECT_NEAR(bar.Size().y, 700, 1e-3f);
    EXPECT_NEAR(bar.SizeDelta().x, 700 - 1080, 1e-3f);
}

// Keeps each error together with its field path, so a test can check where it was raised.
// References are ignored, as the JSON used here has none.
class Reader : public FieldReader {
public:
    std::vector<std::string> errors;
    void Error(std::string_view message) override { errors.push_back(Path() + ": " + std::string(message)); }
    void ReadReference(const nlohmann::json&, const TypeInfo&, std::function<void(Object*)>) override {}
};

TEST_F(UiLayout, ComponentsReadTheirDeclaredFields) {
    GameObject& go = world.CreateGameObject("Bar", &canvasObject->transform());
    auto& image = go.AddComponent<Image>();
    Reader reader;
    Image::StaticType().ReadFields(nlohmann::json::parse(R"({"color": "#FF000080", "fillMethod": "Radial360",
        "fillAmount": 0.25, "fillOrigin": 2, "cornerRadius": 24, "sprite": "gift", "raycastTarget": false})"),
                                   image, reader);
    EXPECT_TRUE(reader.errors.empty());
    EXPECT_EQ(image.GetFillMethod(), FillMethod::Radial360);
    EXPECT_FLOAT_EQ(image.FillAmount(), 0.25f);
    EXPECT_EQ(image.Sprite(), "gift");
    EXPECT_FALSE(image.RaycastTarget());
    // The last two hex digits of the colour are alpha: 0x80 is 128 out of 255.
    EXPECT_NEAR(image.GetColor().a, 128.0f / 255.0f, 1e-6f);

    auto& text = go.AddComponent<Text>();
    // The reader is reused, so the count below relies on the image having added no errors.
    // "Middle" is not an accepted alignment: it must yield one error, yet the valid text beside it
    // is still read.
    Text::StaticType().ReadFields(nlohmann::json::parse(R"({"text": "УРОВЕНЬ 7", "alignment": "Middle"})"),
                                  text, reader);
    EXPECT_EQ(text.GetText(), "УРОВЕНЬ 7");
    // ASSERT ends the test on a wrong count, since the next lines index errors[0].
    ASSERT_EQ(reader.errors.size(), 1u);
    EXPECT_NE(reader.errors[0].find("/alignment"), std::string::npos) << reader.errors[0];
    EXPECT_NE(reader.errors[0].find("MiddleCenter"), std::string::npos) << reader.errors[0];
}

}  // namespace
}  // namespace engine::test
