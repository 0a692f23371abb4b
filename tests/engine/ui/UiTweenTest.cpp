/*
 * Runs tweens on UI components by ticking the world in fixed 0.02 s steps, then compares fields
 * with the easing curve or the end values. It also covers how tweens end early, by being killed or
 * by losing their target.
 */
#include "UiFixture.h"
#include "engine/ui/UiTweens.h"

namespace engine::test {
namespace {

class UiTweens : public UiFixture {
protected:
    void Seconds(float s) {
        // Rounds instead of truncating, as a quotient such as 0.2 / 0.02 may fall just below 10
        // and lose a tick.
        for (int i = 0; i < static_cast<int>(std::lround(s / 0.02f)); ++i) world.Tick(0.02f);
    }
    static float OutQuad(float t) { return 1.0f - (1.0f - t) * (1.0f - t); }
};

TEST_F(UiTweens, FillFadeAndColourFollowTheDefaultEase) {
    RectTransform& bar = Element("Bar", {0, 0}, {1, 0}, {0.5f, 0}, {0, 100}, {-100, 40});
    auto& image = bar.gameObject().AddComponent<Image>();
    image.SetFillMethod(FillMethod::Horizontal);
    image.SetFillAmount(0.4f);
    auto& group = bar.gameObject().AddComponent<CanvasGroup>();
    auto& label = bar.gameObject().AddComponent<Text>();
    label.SetColor(Color::White());

    Tweens::Fill(image, 0.6f, 0.4f);
    Tweens::Fade(group, 0.0f, 0.4f);
    Tweens::Color(label, Color{0.5f, 0.5f, 0.5f, 1.0f}, 0.4f);
    Seconds(0.2f);
    // Halfway through, OutQuad(0.5) = 0.75, so the fill is 0.4 + 0.2 * 0.75 = 0.55, the alpha 0.25
    // and the green channel 0.625.
    EXPECT_NEAR(image.FillAmount(), 0.4f + 0.2f * OutQuad(0.5f), 1e-5f);
    EXPECT_NEAR(group.Alpha(), 1.0f - OutQuad(0.5f), 1e-5f);
    EXPECT_NEAR(label.GetColor().g, 1.0f - 0.5f * OutQuad(0.5f), 1e-5f);
    Seconds(0.2f);
    EXPECT_FLOAT_EQ(image.FillAmount(), 0.6f);
    EXPECT_FLOAT_EQ(group.Alpha(), 0.0f);

    // Killing by component leaves the transform's own tweens alone.
    Tweens::Fade(label, 0.0f, 1.0f);
    Tweens::Scale(bar.transform(), 2.0f, 1.0f);
    // The count is 1 because the label's colour tween has already finished, leaving the fade.
    EXPECT_EQ(Tweens::Kill(label), 1);
    EXPECT_TRUE(Tweens::IsTweening(bar.transform()));
}

TEST_F(UiTweens, PrizeMovesOutAndBackToItsPlaceAndSize) {
    RectTransform& viewer =
        Element("Viewer", {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {200, -300}, {300, 300});
    const glm::vec2 origPos = viewer.AnchoredPosition();
    const float origSize = viewer.Size().x;
    Tweens::AnchorPos(viewer, {0, 0}, 0.5f);
    Tweens::Size(viewer, {700, 700}, 1.0f);
    Seconds(1.0f);
    // Compared exactly: a finished tween must land on its end value, without accumulated rounding.
    EXPECT_EQ(viewer.AnchoredPosition(), glm::vec2(0, 0));
    EXPECT_EQ(viewer.Size(), glm::vec2(700, 700));
    Tweens::AnchorPos(viewer, origPos, 0.5f);
    Tweens::Size(viewer, {origSize, origSize}, 1.0f);
    Seconds(1.0f);
    EXPECT_EQ(viewer.AnchoredPosition(), origPos);
    EXPECT_EQ(viewer.Size().x, origSize);
}

TEST_F(UiTweens, DestroyedElementStopsItsTween) {
    RectTransform& coin = Element("Coin", {0, 0}, {0, 0}, {0.5f, 0.5f}, {100, 100}, {50, 50});
    bool arrived = false;
    Tweens::AnchorPosY(coin, 1500.0f, 1.0f).OnComplete([&] { arrived = true; });
    Seconds(0.2f);
    Destroy(coin.gameObject());
    // In total 1.2 s pass, beyond the tween's 1 s, so a surviving tween would have set the flag.
    Seconds(1.0f);
    EXPECT_FALSE(arrived);
}

}  // namespace
}  // namespace engine::test
