// Each ad format of the stand-in through the real window and OpenGL renderer (under Xvfb in CI), at the
// phone shapes and a landscape desktop: the pictures land in the test's output folder, and the checks read
// them by regions.
#include <cstdlib>
#include <filesystem>
#include <ostream>
#include <string>

#include <gtest/gtest.h>

#include "ServicesFixture.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/render/Camera.h"
#include "engine/render/CanvasDrawer.h"
#include "engine/render/GlRenderer.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/Screenshot.h"
#include "engine/render/SdlWindow.h"
#include "engine/services/AdMediationStandIn.h"
#include "engine/services/Services.h"

namespace engine {
namespace {

constexpr Color kBackground = Color::FromRgba8(0x6fc3a0ffu);

struct Rgb {
    int r, g, b;
};

// The pixel at (x, y) pixels from the top left.
Rgb At(const ScreenPixels& p, int x, int y) {
    const uint8_t* c = p.At(std::clamp(x, 0, p.width - 1), std::clamp(y, 0, p.height - 1));
    return {c[0], c[1], c[2]};
}

bool Near(Rgb a, const Color& c, int tolerance = 8) {
    return std::abs(a.r - static_cast<int>(c.r * 255)) <= tolerance &&
           std::abs(a.g - static_cast<int>(c.g * 255)) <= tolerance &&
           std::abs(a.b - static_cast<int>(c.b * 255)) <= tolerance;
}

struct WindowCase {
    const char* name;
    int width;
    int height;
};
void PrintTo(const WindowCase& c, std::ostream* os) { *os << c.name; }

class AdScreenshotTest : public test::ServicesFixture, public ::testing::WithParamInterface<WindowCase> {
protected:
    void SetUp() override {
        if (!std::getenv("DISPLAY")) GTEST_SKIP() << "no display: run under xvfb-run";
        test::ServicesFixture::SetUp();
        WriteSettings(R"({"ads": {"load_seconds": 0.1, "rewarded_first_seconds": 0.1}})");
        WindowSettings settings;
        settings.width = GetParam().width;
        settings.height = GetParam().height;
        ASSERT_TRUE(window.Init(settings, "AdScreenshotTest"));
        ASSERT_TRUE(renderer.Init());
        world = std::make_unique<World>();
        world->MakeCurrent();
        window.PollEvents(world->Service<Input>());
        world->Service<RenderSystem>().SetBackend(&renderer);
        world->Service<CanvasDrawer>();
        GameObject& camera = world->CreateGameObject("Camera");
        camera.AddComponent<Camera>().backgroundColor = kBackground;
        ads = dynamic_cast<AdMediationStandIn*>(&Services::Of(*world).GetAds());
        ads->SetPlayerPresent(true);
        ads->Init("key");
        ads->LoadInterstitial();
        ads->LoadBanner(BannerSize::Adaptive, BannerPosition::Bottom);
        Run(0.2f);
        ads->DisplayBanner();
    }
    void TearDown() override {
        if (world) {
            world->Service<RenderSystem>().SetBackend(nullptr);
            world.reset();
        }
        renderer.Shutdown();
        window.Shutdown();
        test::ServicesFixture::TearDown();
    }

    // Frames without drawing, which under a software renderer costs most of the time.
    void Run(float seconds) {
        world->Service<RenderSystem>().SetBackend(nullptr);
        for (float t = 0; t < seconds; t += 0.02f) world->Tick(0.02f);
        world->Service<RenderSystem>().SetBackend(&renderer);
    }
    ScreenPixels Shoot(std::string_view file) {
        world->Tick(0.02f);
        ScreenPixels pixels = renderer.ReadPixels();
        window.Swap();
        WritePng(std::filesystem::path(ROPESHOT_TEST_OUTPUT_DIR) / (std::string(file) + "_" + GetParam().name + ".png"),
                 pixels);
        return pixels;
    }

    SdlWindow window;
    GlRenderer renderer;
    std::unique_ptr<World> world;
    AdMediationStandIn* ads = nullptr;
};

TEST_P(AdScreenshotTest, BannerIsALightStripAcrossTheBottom) {
    const ScreenPixels p = Shoot("ad_banner");
    const int height = static_cast<int>(ads->BannerHeightInPixels());
    ASSERT_GT(height, 40);
    const Color strip = Color::FromRgba8(0xfbfbf8ffu);
    // Its far right end (clear of the text), just inside its top rule, and the game just above it.
    EXPECT_TRUE(Near(At(p, p.width - 4, p.height - height / 2), strip));
    EXPECT_TRUE(Near(At(p, 4, p.height - height / 2), strip));
    EXPECT_FALSE(Near(At(p, p.width / 2, p.height - height + 1), strip));
    EXPECT_TRUE(Near(At(p, p.width - 4, p.height - height - 3), kBackground));
}

TEST_P(AdScreenshotTest, FullScreenAdsHideTheGameBehindAMarkedPanel) {
    for (const bool rewarded : {false, true}) {
        SCOPED_TRACE(rewarded ? "rewarded" : "interstitial");
        if (rewarded) ads->ShowRewardedVideo("default");
        else ads->ShowInterstitial("default");
        Run(1.0f);
        const ScreenPixels p = Shoot(rewarded ? "ad_rewarded" : "ad_interstitial");
        const Color panel = Color::FromRgba8(0x121826ffu);
        const Color mark = Color::FromRgba8(0xffd23fffu);
        // Nothing of the game shows: the panel's colour in the corners below the mark, the banner included.
        EXPECT_TRUE(Near(At(p, 2, p.height - 2), panel));
        EXPECT_TRUE(Near(At(p, p.width - 2, p.height / 2), panel));
        // The yellow test mark across the top.
        EXPECT_TRUE(Near(At(p, 3, 3), mark));
        EXPECT_TRUE(Near(At(p, p.width - 3, 3), mark));
        // The ad's card in the middle, in its format's colour.
        const Color card = Color::FromRgba8(rewarded ? 0x7a3fd1ffu : 0x2f6fdfffu);
        const double scale = std::min(p.width / 1080.0, p.height / 1920.0);
        EXPECT_TRUE(Near(At(p, p.width / 2 - static_cast<int>(420 * scale), p.height / 2), card));
        ads->CloseByPlayer();
        ads->LoadInterstitial();
        Run(0.2f);
    }
}

INSTANTIATE_TEST_SUITE_P(Sizes, AdScreenshotTest,
                         ::testing::Values(WindowCase{"Phone", 1080, 1920}, WindowCase{"TallPhone", 1080, 2400},
                                           WindowCase{"Landscape", 1920, 1080}),
                         [](const ::testing::TestParamInfo<WindowCase>& param) { return std::string(param.param.name); });

}  // namespace
}  // namespace engine
