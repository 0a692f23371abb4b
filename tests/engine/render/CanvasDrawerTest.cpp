/*
 * Checks the vertices, indices and batches that CanvasDrawer makes from a tree of UI elements,
 * without drawing them. The fixture holds a world with one canvas; a test adds elements under it,
 * calls Build and examines the DrawList. The screen is half the reference canvas, so sizes given
 * in canvas units come out halved in pixels. The sprite tests also put a small asset folder on
 * disk and point the process-wide asset path at it.
 */
#include <cmath>
#include <filesystem>
#include <ostream>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <stb_image_write.h>
#include <unistd.h>

#include "engine/core/Log.h"
#include "engine/core/Paths.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/render/CanvasDrawer.h"
#include "engine/render/DrawList.h"
#include "engine/render/RenderSystem.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

namespace engine {
namespace {

// Area of the triangles of a batch, in screen pixels.
float Area(const DrawList& list) {
    float area = 0;
    // Adding 2 to i, rather than taking 2 from the unsigned size, keeps an empty list from
    // wrapping round to a huge bound.
    for (size_t i = 0; i + 2 < list.canvasIndices.size(); i += 3) {
        const glm::vec2 a = list.canvasVertices[list.canvasIndices[i]].position;
        const glm::vec2 b = list.canvasVertices[list.canvasIndices[i + 1]].position;
        const glm::vec2 c = list.canvasVertices[list.canvasIndices[i + 2]].position;
        // Half the cross product of two edges; the absolute value makes the winding irrelevant. A
        // 200 x 200 quad gives two triangles of 20000 each.
        area += std::abs((b.x - a.x) * (c.y - a.y) - (c.x - a.x) * (b.y - a.y)) / 2;
    }
    return area;
}

class CanvasDrawerTest : public ::testing::Test {
protected:
    CanvasDrawerTest() {
        world.MakeCurrent();
        world.Service<Input>().SetScreenSize({540, 960});  // half the reference canvas
        canvas.AddComponent<Canvas>();
    }
    // A centred element of the given canvas size.
    GameObject& Element(glm::vec2 size, GameObject* parent = nullptr) {
        // Without a parent the element hangs directly under the canvas. Elements are drawn in the
        // order they are made here, which the batch tests rely on.
        GameObject& go = world.CreateGameObject("E", &(parent ? *parent : canvas).transform());
        auto& rt = go.AddComponent<RectTransform>();
        rt.SetSizeDelta(size);
        return go;
    }
    // Every call refills the same list, so a reference from an earlier call shows the newest build
    // and vertex references must not be kept across calls.
    const DrawList& Build() {
        list.Clear();
        drawer.Build(list);
        return list;
    }

    // The world must stay declared first: the canvas and the drawer below are initialised from it,
    // before the constructor's body runs.
    World world;
    GameObject& canvas = world.CreateGameObject("Canvas");
    CanvasDrawer& drawer = world.Service<CanvasDrawer>();
    DrawList list;
};

TEST_F(CanvasDrawerTest, RoundedRectangleCoversItsScreenRectangle) {
    auto& image = Element({400, 200}).AddComponent<Image>();
    image.SetCornerRadius(500);
    image.SetColor(Color{0.2f, 0.4f, 0.6f, 0.8f});
    const DrawList& out = Build();
    // The two triangles share their corners: four vertices, six indices. Vertex 0 is the low
    // corner and vertex 2 the one opposite.
    ASSERT_EQ(out.canvasVertices.size(), 4u);
    ASSERT_EQ(out.canvasBatches.size(), 1u);
    EXPECT_EQ(out.canvasBatches[0].texture, nullptr);
    EXPECT_EQ(out.canvasBatches[0].indexCount, 6u);
    const CanvasVertex& v = out.canvasVertices[0];
    EXPECT_EQ(v.position, glm::vec2(270 - 100, 480 - 50));
    EXPECT_EQ(out.canvasVertices[2].position, glm::vec2(270 + 100, 480 + 50));
    // Positions are in pixels, but halfSize, local and radius stay in canvas units: 400 x 200
    // gives a half size of (200, 100), while on screen it reaches only 100 and 50 pixels from the
    // centre.
    EXPECT_EQ(v.halfSize, glm::vec2(200, 100));
    EXPECT_EQ(v.local, glm::vec2(-200, -100));
    EXPECT_FLOAT_EQ(v.radius, 100.0f);  // clamped to half the shorter side
    EXPECT_EQ(v.mode, static_cast<float>(CanvasMode::Shape));
    EXPECT_EQ(v.color, glm::vec4(0.2f, 0.4f, 0.6f, 0.8f));
}

TEST_F(CanvasDrawerTest, GroupAlphaMultipliesAndZeroDrawsNothing) {
    GameObject& panel = Element({100, 100});
    auto& group = panel.AddComponent<CanvasGroup>();
    group.SetAlpha(0.5f);
    Element({50, 50}, &panel).AddComponent<Image>().SetColor(Color{1, 1, 1, 0.8f});
    // The group's 0.5 times the image's own 0.8. At a group alpha of zero the child adds no
    // vertices at all, rather than invisible ones.
    EXPECT_FLOAT_EQ(Build().canvasVertices[0].color.a, 0.4f);
    group.SetAlpha(0.0f);
    EXPECT_TRUE(Build().canvasVertices.empty());
}

struct FillCase {
    const char* name;
    FillMethod method;
    // The meaning depends on the method: 0 and 1 are left and right for Horizontal, bottom and top
    // for Vertical; for Radial360, 0 starts at the bottom and 2 at the top.
    int origin;
    bool clockwise;
    float amount;
    float share;     // of the full area
    glm::vec2 side;  // every vertex on this side of the centre (0 = either)
};
void PrintTo(const FillCase& c, std::ostream* os) {
    *os << c.name;
}

class ImageFill : public CanvasDrawerTest, public ::testing::WithParamInterface<FillCase> {};

TEST_P(ImageFill, ShowsTheFilledShare) {
    const FillCase& c = GetParam();
    auto& image = Element({400, 400}).AddComponent<Image>();
    image.SetFillMethod(c.method);
    image.SetFillOrigin(c.origin);
    image.SetFillClockwise(c.clockwise);
    image.SetFillAmount(c.amount);
    const DrawList& out = Build();
    // The 400 x 400 image covers 200 x 200 pixels, so a quarter must cover 10000; the tolerance is
    // one square pixel.
    EXPECT_NEAR(Area(out), 200.0f * 200.0f * c.share, 1.0f);
    for (const CanvasVertex& v : out.canvasVertices) {
        const glm::vec2 fromCentre = v.position - glm::vec2(270, 480);
        // Multiplying by the sign turns both directions into one test: an x of -60 with side -1
        // gives 60 and passes.
        if (c.side.x != 0) {
            EXPECT_GE(fromCentre.x * c.side.x, -1e-3f);
        }
        if (c.side.y != 0) {
            EXPECT_GE(fromCentre.y * c.side.y, -1e-3f);
        }
        // The corner cut belongs to the whole image, not to the visible part.
        EXPECT_EQ(v.halfSize, glm::vec2(200, 200));
    }
}

// Clockwise from the bottom sweeps to the left first, so that quarter lies lower left and its
// counter-clockwise twin lower right. The area alone could not tell the two apart.
INSTANTIATE_TEST_SUITE_P(
    Fills, ImageFill,
    ::testing::Values(
        FillCase{"LeftQuarter", FillMethod::Horizontal, 0, true, 0.25f, 0.25f, {0, 0}},
        FillCase{"FromTheRight", FillMethod::Horizontal, 1, true, 0.5f, 0.5f, {1, 0}},
        FillCase{"FromTheBottom", FillMethod::Vertical, 0, true, 0.5f, 0.5f, {0, -1}},
        FillCase{"FromTheTop", FillMethod::Vertical, 1, true, 0.5f, 0.5f, {0, 1}},
        FillCase{"PieHalfFromTheTop", FillMethod::Radial360, 2, true, 0.5f, 0.5f, {1, 0}},
        FillCase{"PieQuarterClockwise", FillMethod::Radial360, 0, true, 0.25f, 0.25f, {-1, -1}},
        FillCase{"PieQuarterCounterClockwise", FillMethod::Radial360, 0, false, 0.25f, 0.25f, {1, -1}},
        FillCase{"PieThreeQuartersFromTheLeft", FillMethod::Radial360, 3, true, 0.75f, 0.75f, {0, 0}},
        FillCase{"Empty", FillMethod::Radial360, 0, true, 0.0f, 0.0f, {0, 0}},
        FillCase{"Full", FillMethod::Radial360, 0, true, 1.0f, 1.0f, {0, 0}}),
    [](const ::testing::TestParamInfo<FillCase>& param) { return std::string(param.param.name); });

// Each mode draws with a program of its own: a batch is a run of elements of one mode, in drawing order.
TEST_F(CanvasDrawerTest, TextSitsInItsRectangleInABatchOfItsMode) {
    Element({600, 200}).AddComponent<Image>();
    Element({500, 100}).AddComponent<Image>();
    auto& text = Element({600, 200}).AddComponent<Text>();
    text.SetText("Магазин");
    text.SetFontSize(80);
    Element({100, 100}).AddComponent<Image>();
    const DrawList& out = Build();
    ASSERT_EQ(out.canvasBatches.size(), 3u);
    const CanvasMode modes[] = {CanvasMode::Shape, CanvasMode::Glyph, CanvasMode::Shape};
    // Two images of 6 indices merge into the first batch, then come seven letters, then the last
    // image. The letters are counted as characters, although each takes two bytes in UTF-8.
    const uint32_t counts[] = {12, 7 * 6, 6};
    uint32_t next = 0;
    for (size_t b = 0; b < 3; ++b) {
        const CanvasBatch& batch = out.canvasBatches[b];
        EXPECT_EQ(batch.mode, modes[b]) << b;
        EXPECT_EQ(batch.texture, modes[b] == CanvasMode::Glyph ? &drawer.Fonts().Texture() : nullptr) << b;
        // Batches must follow each other without gaps or overlap: they start at 0, 12 and 54, and
        // end at 60.
        EXPECT_EQ(batch.firstIndex, next) << b;
        EXPECT_EQ(batch.indexCount, counts[b]) << b;
        for (uint32_t i = batch.firstIndex; i < batch.firstIndex + batch.indexCount; ++i)
            EXPECT_EQ(out.canvasVertices[out.canvasIndices[i]].mode, static_cast<float>(modes[b]));
        next += batch.indexCount;
    }
    EXPECT_EQ(next, static_cast<uint32_t>(out.canvasIndices.size()));
    EXPECT_EQ(out.canvasVertices.size(), 4u * (2 + 7 + 1));
    // The two images before the text own vertices 0 to 7, and the 7 * 4 glyph vertices follow. The
    // text's rectangle is 300 x 100 pixels, hence the bounds of 150 and 50 around the centre.
    for (size_t i = 8; i < 36; ++i) {
        const CanvasVertex& v = out.canvasVertices[i];
        EXPECT_EQ(v.mode, static_cast<float>(CanvasMode::Glyph));
        EXPECT_GT(v.position.x, 270 - 150);
        EXPECT_LT(v.position.x, 270 + 150);
        EXPECT_GT(v.position.y, 480 - 50);
        EXPECT_LT(v.position.y, 480 + 50);
    }
}

class SpriteTest : public CanvasDrawerTest {
protected:
    // One folder per process: ctest runs the cases of this suite side by side.
    static std::filesystem::path Folder() {
        return std::filesystem::temp_directory_path() / ("ropeshot-sprite-test-" + std::to_string(getpid()));
    }
    static void SetUpTestSuite() {
        std::filesystem::create_directories(Folder() / "sprites");
        // One red and one blue RGBA pixel side by side; the 8 passed to the writer is the length
        // of a row in bytes.
        const unsigned char pixels[2 * 1 * 4] = {255, 0, 0, 255, 0, 0, 255, 255};
        stbi_write_png((Folder() / "sprites" / "pair.png").string().c_str(), 2, 1, 4, pixels, 8);
        // This file exists but cannot be decoded, a different failure from the name \"absent\",
        // which has no file.
        std::FILE* broken = std::fopen((Folder() / "sprites" / "broken.png").string().c_str(), "wb");
        std::fputs("not a picture", broken);
        std::fclose(broken);
        Paths::SetAssetDir(Folder());
    }
    static void TearDownTestSuite() {
        // The asset folder is shared by the whole process, so it goes back to the real one before
        // the temporary files vanish.
        Paths::SetAssetDir(ROPESHOT_ASSET_DIR);
        std::error_code ec;
        std::filesystem::remove_all(Folder(), ec);
    }
};

TEST_F(SpriteTest, PicturesBreakBatchesAndKeepTheirProportions) {
    auto& first = Element({600, 200}).AddComponent<Text>();
    first.SetText("A");
    auto& image = Element({400, 400}).AddComponent<Image>();
    image.SetSprite("pair");
    image.SetPreserveAspect(true);
    Element({10, 10}).AddComponent<Text>().SetText("B");
    const DrawList& out = Build();
    ASSERT_EQ(out.canvasBatches.size(), 3u);
    // Both texts use the same font texture, but the picture lies between them in drawing order, so
    // they cannot join into one batch.
    EXPECT_EQ(out.canvasBatches[0].texture, out.canvasBatches[2].texture);
    ASSERT_NE(out.canvasBatches[1].texture, nullptr);
    EXPECT_EQ(out.canvasBatches[1].texture->Width(), 2);
    // A 2:1 picture fitted into a 400 x 400 rectangle (half size on this screen): 200 x 100 pixels.
    const CanvasVertex& lo = out.canvasVertices[4];
    // The letter \"A\" takes vertices 0 to 3, so the picture's low and high corners are 4 and 6.
    const CanvasVertex& hi = out.canvasVertices[6];
    EXPECT_EQ(hi.position - lo.position, glm::vec2(200, 100));
    // The low corner gets v = 1, because the picture's first row is its top while screen y grows
    // upwards.
    EXPECT_EQ(lo.uv, glm::vec2(0, 1));
    EXPECT_EQ(hi.uv, glm::vec2(1, 0));
    EXPECT_EQ(lo.mode, static_cast<float>(CanvasMode::Sprite));
}

TEST_F(SpriteTest, BrokenOrMissingPictureIsReportedOnceAndDrawnPlain) {
    LogCapture log;
    auto& broken = Element({100, 100}).AddComponent<Image>();
    broken.SetSprite("broken");
    Element({100, 100}).AddComponent<Image>().SetSprite("absent");
    Build();
    // The second build meets the same bad sprites again; the count must stay at one error for
    // each, not rise to four.
    const DrawList& out = Build();
    EXPECT_EQ(log.Count(LogLevel::Error), 2u);
    EXPECT_TRUE(log.Contains("sprites/broken.png"));
    EXPECT_TRUE(log.Contains("sprites/absent.png"));
    ASSERT_EQ(out.canvasVertices.size(), 8u);
    EXPECT_EQ(out.canvasVertices[0].mode, static_cast<float>(CanvasMode::Shape));
}

}  // namespace
}  // namespace engine
