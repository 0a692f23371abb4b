/*
 * Checks the list of items the UI system hands over for drawing: which elements are in it, in what
 * order, with what opacity, and where they land on the screen. The tests build elements with the
 * fixture, collect the list without ticking the world, and compare it with hand worked values.
 */
#include "UiFixture.h"

namespace engine::test {
namespace {

class UiDrawList : public UiFixture {
protected:
    std::vector<UiDrawItem> Collect() {
        std::vector<UiDrawItem> items;
        world.Service<UiSystem>().CollectDrawItems(items);
        return items;
    }
    static std::string NameOf(const UiDrawItem& item) {
        // An item without an image is taken to carry a text. The cast gives both branches one
        // pointer type.
        const Component* c = item.image ? static_cast<const Component*>(item.image) : item.text;
        return c->gameObject().Name() + (item.image ? ":image" : ":text");
    }
};

TEST_F(UiDrawList, HierarchyOrderWithGroupAlphaMultiplied) {
    RectTransform& screen = Element("Screen", {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0});
    screen.gameObject().AddComponent<Image>();
    screen.gameObject().AddComponent<CanvasGroup>().SetAlpha(0.5f);
    RectTransform& panel =
        Element("Panel", {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {400, 400}, &screen.gameObject());
    panel.gameObject().AddComponent<CanvasGroup>().SetAlpha(0.5f);
    panel.gameObject().AddComponent<Image>();
    panel.gameObject().AddComponent<Text>().SetText("Gift unlocked!");
    RectTransform& late = Element("Late", {0, 0}, {0, 0}, {0, 0}, {0, 0}, {10, 10});
    late.gameObject().AddComponent<Image>();
    RectTransform& hidden = Element("Hidden", {0, 0}, {0, 0}, {0, 0}, {0, 0}, {10, 10});
    hidden.gameObject().AddComponent<Image>();
    hidden.gameObject().AddComponent<CanvasGroup>().SetAlpha(0);
    RectTransform& off = Element("Off", {0, 0}, {0, 0}, {0, 0}, {0, 0}, {10, 10});
    off.gameObject().AddComponent<Image>().SetEnabled(false);

    const std::vector<UiDrawItem> items = Collect();
    std::vector<std::string> names;
    for (const UiDrawItem& item : items) names.push_back(NameOf(item));
    EXPECT_THAT(names, ::testing::ElementsAre("Screen:image", "Panel:image", "Panel:text", "Late:image"));
    EXPECT_FLOAT_EQ(items[0].alpha, 0.5f);
    EXPECT_FLOAT_EQ(items[1].alpha, 0.25f);
    EXPECT_FLOAT_EQ(items[3].alpha, 1.0f);
}

TEST_F(UiDrawList, MapsTheElementFrameToScreenPixels) {
    // Switched off before the second canvas is made, so that the test works with the 540 by 960
    // one.
    canvasObject->SetActive(false);
    MakeCanvas({540, 960});
    RectTransform& badge = Element("Badge", {1, 1}, {1, 1}, {1, 1}, {-20, -20}, {200, 100});
    badge.gameObject().AddComponent<Image>().SetCornerRadius(16);
    badge.transform().SetLocalScale({2, 2, 1});
    const std::vector<UiDrawItem> items = Collect();
    ASSERT_EQ(items.size(), 1u);
    const UiDrawItem& item = items[0];
    EXPECT_FLOAT_EQ(item.pixelsPerUnit, 0.5f);
    // The rectangle is measured from the pivot in unscaled canvas units. With the pivot at the top
    // right corner the element lies wholly at negative coordinates, and the scale of 2 appears
    // only in toScreen.
    EXPECT_EQ(item.rect, (Rect{{-200, -100}, {0, 0}}));
    // The pivot (top right corner) sits 20 canvas units from the corner of the canvas: 10 pixels.
    const glm::vec2 pivot = glm::vec2(item.toScreen * glm::vec3(0, 0, 1));
    EXPECT_NEAR(pivot.x, 530, 1e-3f);
    EXPECT_NEAR(pivot.y, 950, 1e-3f);
    // Canvas scale and Transform scale together: 200 units * 2 * 0.5 px.
    const glm::vec2 farCorner = glm::vec2(item.toScreen * glm::vec3(item.rect.min, 1));
    // From the pivot at (530, 950), 200 * 2 * 0.5 = 200 pixels to the left and 100 * 2 * 0.5 = 100
    // down.
    EXPECT_NEAR(farCorner.x, 330, 1e-3f);
    EXPECT_NEAR(farCorner.y, 850, 1e-3f);
}

}  // namespace
}  // namespace engine::test
