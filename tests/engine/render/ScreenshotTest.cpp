// Renders a small scene through the real window and OpenGL renderer (under Xvfb in CI) and checks the
// picture by regions: not pixel for pixel, but that each colour shows where the scene puts it.
#include <cstdlib>
#include <filesystem>
#include <ostream>
#include <string>

#include <SDL.h>
#include <gtest/gtest.h>

#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/render/Camera.h"
#include "engine/render/CanvasDrawer.h"
#include "engine/render/GlRenderer.h"
#include "engine/render/Light.h"
#include "engine/render/Material.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/SdlWindow.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

namespace engine {
namespace {

constexpr Color kTop = Color::FromRgba8(0x5a8dd6ffu);
constexpr Color kBottom = Color::FromRgba8(0xf7d488ffu);
constexpr Color kRed = Color::FromRgba8(0xe03030ffu);
constexpr Color kGreen = Color::FromRgba8(0x3cb371ffu);

struct Rgb {
    int r, g, b;
};

Rgb PixelAt(const ScreenPixels& p, double fx, double fy) {
    const int x = std::clamp(static_cast<int>(fx * p.width), 0, p.width - 1);
    const int y = std::clamp(static_cast<int>(fy * p.height), 0, p.height - 1);
    const uint8_t* c = p.At(x, y);
    return {c[0], c[1], c[2]};
}

bool Near(Rgb a, const Color& c, int tolerance) {
    return std::abs(a.r - static_cast<int>(c.r * 255)) <= tolerance &&
           std::abs(a.g - static_cast<int>(c.g * 255)) <= tolerance &&
           std::abs(a.b - static_cast<int>(c.b * 255)) <= tolerance;
}

// Pixels in the box (fractions of the picture, from the top left) matching a test.
template <typename Test>
int Count(const ScreenPixels& p, double x0, double y0, double x1, double y1, Test test) {
    int n = 0;
    for (int y = static_cast<int>(y0 * p.height); y < static_cast<int>(y1 * p.height); ++y) {
        for (int x = static_cast<int>(x0 * p.width); x < static_cast<int>(x1 * p.width); ++x) {
            const uint8_t* c = p.At(x, y);
            n += test(Rgb{c[0], c[1], c[2]});
        }
    }
    return n;
}

struct WindowCase {
    const char* name;
    int width;
    int height;
};
void PrintTo(const WindowCase& c, std::ostream* os) {
    *os << c.name;
}

class ScreenshotTest : public ::testing::TestWithParam<WindowCase> {
protected:
    void SetUp() override {
        if (!std::getenv("DISPLAY")) GTEST_SKIP() << "no display: run under xvfb-run";
        WindowSettings settings;
        settings.width = GetParam().width;
        settings.height = GetParam().height;
        ASSERT_TRUE(window.Init(settings, "ScreenshotTest"));
        ASSERT_TRUE(renderer.Init());
        world.MakeCurrent();
        window.PollEvents(world.Service<Input>());
        world.Service<RenderSystem>().SetBackend(&renderer);
        world.Service<CanvasDrawer>();
        BuildScene();
    }
    void TearDown() override {
        world.Service<RenderSystem>().SetBackend(nullptr);
        renderer.Shutdown();
        window.Shutdown();
    }

    MeshRenderer& Renderer(std::string_view name, PrimitiveMesh mesh, Material& material) {
        GameObject& go = world.CreateGameObject(name);
        go.AddComponent<MeshFilter>().mesh = mesh;
        auto& r = go.AddComponent<MeshRenderer>();
        r.SetSharedMaterial(&material);
        return r;
    }

    // A gradient backdrop, a red box in the middle of the view, a caption at the top and a green rounded
    // panel at the bottom of the canvas.
    void BuildScene() {
        GameObject& cameraObject = world.CreateGameObject("Camera");
        cameraObject.transform().SetPosition({0, 0, -10});
        cameraObject.AddComponent<Camera>();
        Transform& light = world.CreateGameObject("Light").transform();
        light.gameObject().AddComponent<Light>();
        light.LookAt({0.35f, -0.75f, 0.55f});  // from the upper left, behind the viewer

        gradient.shader = MaterialShader::Gradient;
        gradient.SetColor(Material::kTopColor, kTop);
        gradient.SetColor(Material::kBottomColor, kBottom);
        Renderer("Background", PrimitiveMesh::Quad, gradient);
        red.color = kRed;
        box = &Renderer("Box", PrimitiveMesh::Box, red);
        box->transform().SetLocalScale({3, 3, 3});
        box->transform().SetEulerAngles({0, 0, 0});

        GameObject& canvasObject = world.CreateGameObject("Canvas");
        canvasObject.AddComponent<Canvas>();
        auto element = [&](std::string_view name, glm::vec2 anchor, glm::vec2 position,
                           glm::vec2 size) -> GameObject& {
            GameObject& go = world.CreateGameObject(name, &canvasObject.transform());
            auto& rt = go.AddComponent<RectTransform>();
            rt.SetAnchors(anchor, anchor);
            rt.SetAnchoredPosition(position);
            rt.SetSizeDelta(size);
            return go;
        };
        auto& caption = element("Caption", {0.5f, 1.0f}, {0, -200}, {1000, 200}).AddComponent<Text>();
        caption.SetText("LEVEL 7 Уровень");
        caption.SetFontSize(110);
        caption.SetBold(true);
        caption.SetColor(Color::White());
        auto& panel = element("Panel", {0.5f, 0.0f}, {0, 250}, {800, 300}).AddComponent<Image>();
        panel.SetColor(kGreen);
        panel.SetCornerRadius(100);
        auto& label = element("PanelLabel", {0.5f, 0.0f}, {0, 250}, {800, 300}).AddComponent<Text>();
        label.SetText("Tap to play");
        label.SetFontSize(72);
        label.SetColor(Color::FromRgba8(0x1b3a2aff));
    }

    ScreenPixels Shoot(std::string_view file) {
        world.Tick(0.02f);
        ScreenPixels pixels = renderer.ReadPixels();
        window.Swap();
        const auto dir = std::filesystem::path(ROPESHOT_TEST_OUTPUT_DIR);
        WritePng(dir / (std::string(file) + "_" + GetParam().name + ".png"), pixels);
        return pixels;
    }

    SdlWindow window;
    GlRenderer renderer;
    World world;
    Material gradient;
    Material red;
    MeshRenderer* box = nullptr;
};

TEST_P(ScreenshotTest, ColoursAppearWhereTheSceneDrawsThem) {
    const ScreenPixels p = Shoot("scene");
    ASSERT_EQ(p.width, GetParam().width);
    ASSERT_EQ(p.height, GetParam().height);
    // The backdrop runs from its top colour to its bottom colour.
    EXPECT_TRUE(Near(PixelAt(p, 0.05, 0.005), kTop, 6));
    EXPECT_TRUE(Near(PixelAt(p, 0.05, 0.995), kBottom, 6));
    // The box: lit red facing the camera in the middle of the view.
    const Rgb centre = PixelAt(p, 0.5, 0.5);
    EXPECT_GT(centre.r, 150);
    EXPECT_LT(centre.g, 70);
    EXPECT_LT(centre.b, 70);
    // The caption: white glyphs at the top centre and not elsewhere along that strip's sides.
    auto white = [](Rgb c) { return c.r > 235 && c.g > 235 && c.b > 235; };
    const int captionInk = Count(p, 0.1, 0.06, 0.9, 0.14, white);
    EXPECT_GT(captionInk, p.width * p.height / 400);
    EXPECT_EQ(Count(p, 0.0, 0.2, 1.0, 0.3, white), 0);
    // The panel: green in its middle, rounded away at its corner, with dark text on it.
    EXPECT_TRUE(Near(PixelAt(p, 0.5 - 0.3, 1.0 - 250.0 / 1920.0), kGreen, 4));
    const double panelLeft = 0.5 - 400.0 / 1080.0;
    const double panelTop = 1.0 - 400.0 / 1920.0;
    EXPECT_FALSE(Near(PixelAt(p, panelLeft + 0.004, panelTop + 0.003), kGreen, 30));
    auto dark = [](Rgb c) { return c.r < 80 && c.g < 100 && c.b < 80; };
    EXPECT_GT(Count(p, 0.3, 1.0 - 300.0 / 1920.0, 0.7, 1.0 - 200.0 / 1920.0, dark), 50);
}

TEST_P(ScreenshotTest, FadedAndHiddenRenderersLetTheBackdropThrough) {
    box->GetMaterial().SetColor(kRed.WithAlpha(0.5f));
    ScreenPixels p = Shoot("faded");
    const Rgb half = PixelAt(p, 0.5, 0.5);
    const Rgb behind = PixelAt(p, 0.05, 0.5);
    // Blended halfway between the lit red and the backdrop behind it.
    EXPECT_GT(half.r, behind.r - 40);
    EXPECT_GT(half.b, 40);
    EXPECT_LT(half.g, behind.g);

    box->gameObject().SetActive(false);
    p = Shoot("hidden");
    EXPECT_LT(std::abs(PixelAt(p, 0.5, 0.5).r - PixelAt(p, 0.05, 0.5).r), 6);
}

// Confetti tumbling in the middle of the view, and above it a firework: sparks flown out and burst into
// glowing spots that brighten what lies behind them.
TEST_P(ScreenshotTest, ParticlesDrawOverTheScene) {
    box->gameObject().SetActive(false);
    GameObject& go = world.CreateGameObject("Confetti");
    auto& confetti = go.AddComponent<ParticleSystem>();
    confetti.bursts = {{0.0f, 200}};
    confetti.radius = 2.5f;
    confetti.startSpeed = {0.0f, 0.0f};
    confetti.startSize = {0.5f, 0.5f};
    confetti.startLifetime = {5.0f, 5.0f};
    confetti.startRotation = {0.0f, 360.0f};
    confetti.renderMode = ParticleRenderMode::Confetti;
    confetti.palette = {Color::FromRgba8(0xff00ffffu)};
    confetti.Play();

    GameObject& rocket = world.CreateGameObject("Firework");
    rocket.transform().SetPosition({0, 3.0f, 0});
    auto& firework = rocket.AddComponent<ParticleSystem>();
    firework.bursts = {{0.0f, 6}};
    firework.radius = 0.0f;
    firework.startSpeed = {5.0f, 5.0f};
    firework.startLifetime = {0.4f, 0.4f};
    firework.startSize = {0.15f, 0.15f};
    firework.deathBurst = 40;
    firework.deathSpeed = {2.0f, 3.0f};
    firework.deathLifetime = {1.5f, 1.5f};
    firework.deathSize = {0.18f, 0.18f};
    firework.gravity = 0.15f;
    firework.drag = 1.5f;
    firework.additive = true;
    firework.palette = {Color::FromRgba8(0xffd24aff), Color::FromRgba8(0x7df9ffff)};
    firework.simulationSpace = ParticleSpace::World;
    firework.Play();
    for (int i = 0; i < 45; ++i) world.Tick(0.02f);

    const ScreenPixels p = Shoot("particles");
    auto magenta = [](Rgb c) { return c.r > 110 && c.g < 60 && c.b > 110; };
    EXPECT_GT(Count(p, 0.25, 0.35, 0.75, 0.65, magenta), 500);
    // The top of the backdrop is a mid blue; only added light makes it this bright.
    auto glowing = [](Rgb c) { return c.r + c.g + c.b > 600; };
    EXPECT_GT(Count(p, 0.0, 0.0, 1.0, 0.3, glowing), 100);
}

// Flat pastel colours must read as solid shapes: the side facing the light brighter, the far side dimmer
// but still clearly its own colour, never muddy.
TEST_P(ScreenshotTest, LitShapesKeepTheirColourOnTheShadedSide) {
    box->gameObject().SetActive(false);
    Material pastel;
    pastel.color = Color::FromRgba8(0xf4a7b9ffu);
    const PrimitiveMesh shapes[] = {PrimitiveMesh::Sphere, PrimitiveMesh::Capsule, PrimitiveMesh::Cylinder,
                                    PrimitiveMesh::Box};
    for (int i = 0; i < 4; ++i) {
        MeshRenderer& r = Renderer("Shape", shapes[i], pastel);
        r.transform().SetPosition({i % 2 ? 1.6f : -1.6f, i < 2 ? 1.8f : -1.8f, 0});
        r.transform().SetEulerAngles({20, 35, 0});
        r.transform().SetLocalScale(glm::vec3(i == 0 ? 2.4f : 1.4f));
    }
    const ScreenPixels p = Shoot("shapes");
    // The light comes from the upper left: on the sphere (upper left of the view) compare its upper left
    // and lower right.
    const Rgb lit = PixelAt(p, 0.161, 0.292);
    const Rgb shaded = PixelAt(p, 0.346, 0.396);
    EXPECT_GT(lit.r + lit.g + lit.b, shaded.r + shaded.g + shaded.b + 60);
    EXPECT_GT(shaded.r, 0.55 * 0xf4);
    EXPECT_GT(shaded.r, shaded.g);  // still pink
    EXPECT_GT(shaded.r, shaded.b);
}

// The picture follows the window through desktop fullscreen (the virtual X server has no window manager
// to honour it), back to the window and an ordinary resize: it is the size of the drawable and a marker
// in the canvas's top-right corner shows in the picture's top-right corner.
TEST_P(ScreenshotTest, PictureFillsTheDrawableAfterFullscreenAndResize) {
    constexpr Color kMarker = Color::FromRgba8(0xff00ffffu);
    GameObject& marker = world.CreateGameObject("Marker", &world.Find("Canvas")->transform());
    auto& rt = marker.AddComponent<RectTransform>();
    rt.SetAnchors({1, 1}, {1, 1});
    rt.SetPivot({1, 1});
    rt.SetSizeDelta({160, 160});
    marker.AddComponent<Image>().SetColor(kMarker);

    Input& input = world.Service<Input>();
    auto settle = [&](glm::ivec2 size) {
        for (int i = 0; i < 150 && window.DrawableSize() != size; ++i) {
            window.PollEvents(input);
            SDL_Delay(20);
        }
        window.PollEvents(input);
        // Software GL sizes its back buffer anew at a swap, so the loop's first frame after a change is
        // drawn at the old size; the picture is of the next.
        world.Tick(0.02f);
        window.Swap();
    };
    auto check = [&](std::string_view file, glm::ivec2 size) {
        settle(size);
        const ScreenPixels p = Shoot(file);
        ASSERT_EQ(p.width, size.x) << file;
        ASSERT_EQ(p.height, size.y) << file;
        EXPECT_EQ(input.ScreenSize(), glm::vec2(size));
        const uint8_t* corner = p.At(p.width - 12, 12);
        EXPECT_TRUE(Near({corner[0], corner[1], corner[2]}, kMarker, 4)) << file;
        EXPECT_TRUE(Near(PixelAt(p, 0.05, 0.995), kBottom, 6)) << file;
    };

    SDL_Rect display{};
    ASSERT_EQ(SDL_GetDisplayBounds(0, &display), 0);
    window.SetFullscreen(true);
    ASSERT_TRUE(window.Fullscreen());
    check("fullscreen", {display.w, display.h});
    window.SetFullscreen(false);
    check("windowed", {GetParam().width, GetParam().height});
    SDL_SetWindowSize(SDL_GL_GetCurrentWindow(), 720, 1280);
    check("resized", {720, 1280});
    EXPECT_EQ(window.Settings().width, 720);
}

INSTANTIATE_TEST_SUITE_P(Sizes, ScreenshotTest,
                         ::testing::Values(WindowCase{"Default", 540, 960}, WindowCase{"Large", 1080, 1920}),
                         [](const ::testing::TestParamInfo<WindowCase>& param) {
                             return std::string(param.param.name);
                         });

}  // namespace
}  // namespace engine
