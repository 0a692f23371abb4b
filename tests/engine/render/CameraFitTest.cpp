/*
 * Checks that a CameraFit beside a Camera frames a given world rectangle on screens of many
 * shapes. Each test sets the screen size on the world's Input service, fills in the fit's area and
 * ticks the world; the fitting happens in that tick, so results are read after it. A perspective
 * camera is fitted by moving it, an orthographic one by changing its size.
 */
#include <algorithm>

#include <gtest/gtest.h>

#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/render/Camera.h"
#include "engine/render/CameraFit.h"

namespace engine {
namespace {

struct Shape {
    const char* name;
    glm::vec2 screen;
};

class CameraFitTest : public ::testing::TestWithParam<Shape> {
protected:
    CameraFitTest() { world.MakeCurrent(); }
    CameraFit& MakeFit(glm::vec4 area, float depth) {
        GameObject& go = world.CreateGameObject("Camera");
        go.transform().SetPosition({0, 0, -10});
        camera = &go.AddComponent<Camera>();
        CameraFit& fit = go.AddComponent<CameraFit>();
        // The area holds low x, low y, high x, high y, unlike Camera::rect, which holds an origin
        // and a size.
        fit.area = area;
        fit.depth = depth;
        return fit;
    }
    World world;
    Camera* camera = nullptr;
};

// The area's corners land inside the screen, and the area reaches two opposite edges: all of it, as large
// as it goes.
TEST_P(CameraFitTest, KeepsTheWholeAreaInViewAndFillsOneDirection) {
    const glm::vec2 screen = GetParam().screen;
    world.Service<Input>().SetScreenSize(screen);
    const glm::vec4 area{-5.5f, -9.0f, 5.5f, 10.0f};
    MakeFit(area, -0.5f);
    world.Tick(0.02f);

    const glm::vec3 low = camera->WorldToScreenPoint({area.x, area.y, -0.5f});
    const glm::vec3 high = camera->WorldToScreenPoint({area.z, area.w, -0.5f});
    constexpr float kPixel = 0.5f;
    EXPECT_GE(low.x, -kPixel);
    EXPECT_GE(low.y, -kPixel);
    EXPECT_LE(high.x, screen.x + kPixel);
    EXPECT_LE(high.y, screen.y + kPixel);
    const bool fillsWidth = std::abs(low.x) < kPixel && std::abs(high.x - screen.x) < kPixel;
    const bool fillsHeight = std::abs(low.y) < kPixel && std::abs(high.y - screen.y) < kPixel;
    // The area is 11 wide and 19 high, a ratio of 0.579. At 1080 x 1920 the aspect is 0.5625, so
    // the width is the tight direction; on the 3:4 tablet it is 0.75, so the height is.
    EXPECT_TRUE(fillsWidth || fillsHeight) << low.x << " " << low.y << " " << high.x << " " << high.y;
    // Centred on the area.
    const glm::vec3 centre = camera->WorldToScreenPoint({0.0f, 0.5f, -0.5f});
    EXPECT_NEAR(centre.x, screen.x / 2, kPixel);
    EXPECT_NEAR(centre.y, screen.y / 2, kPixel);
}

// The name becomes part of the test's name, where googletest accepts no spaces or punctuation such
// as a colon.
INSTANTIATE_TEST_SUITE_P(Shapes, CameraFitTest,
                         ::testing::Values(Shape{"Portrait9x22", {900, 2200}}, Shape{"Phone20x9", {1080, 2400}},
                                           Shape{"Reference", {1080, 1920}}, Shape{"Tablet3x4", {1536, 2048}},
                                           Shape{"Square", {800, 800}}, Shape{"Landscape16x9", {1920, 1080}},
                                           Shape{"Landscape21x9", {2520, 1080}}),
                         [](const auto& shape) { return std::string(shape.param.name); });

// The width limits all three fits of this square area. Their aspects are 0.5625, 0.45 and, with
// the rect 2160 pixels high, 0.5; the lower the aspect, the further back the camera must stand.
TEST(CameraFit, PlacesTheCameraOnlyWhenTheFitChanges) {
    World world;
    world.MakeCurrent();
    world.Service<Input>().SetScreenSize({1080, 1920});
    GameObject& go = world.CreateGameObject("Camera");
    Camera& camera = go.AddComponent<Camera>();
    CameraFit& fit = go.AddComponent<CameraFit>();
    fit.area = {-4, -4, 4, 4};
    world.Tick(0.02f);
    const glm::vec3 fitted = go.transform().Position();

    // A shake in between fits stays.
    go.transform().SetPosition(fitted + glm::vec3(0.3f, 0.0f, 0.0f));
    // Neither the area, the screen nor the rect has changed, so this tick must not write the
    // position.
    world.Tick(0.02f);
    EXPECT_FLOAT_EQ(go.transform().Position().x, fitted.x + 0.3f);

    // A taller screen pulls the camera back; a rect shortened under it (a banner below) fits again, and as
    // the area still fills the width there the camera comes nearer.
    world.Service<Input>().SetScreenSize({1080, 2400});
    world.Tick(0.02f);
    const float tall = go.transform().Position().z;
    EXPECT_LT(tall, fitted.z);
    camera.rect = {0.0f, 0.1f, 1.0f, 0.9f};
    world.Tick(0.02f);
    EXPECT_GT(go.transform().Position().z, tall);
}

TEST(CameraFit, OrthographicCameraTakesTheSize) {
    World world;
    world.MakeCurrent();
    world.Service<Input>().SetScreenSize({1000, 2000});
    GameObject& go = world.CreateGameObject("Camera");
    go.transform().SetPosition({0, 0, -3});
    Camera& camera = go.AddComponent<Camera>();
    camera.orthographic = true;
    CameraFit& fit = go.AddComponent<CameraFit>();
    fit.area = {0, 0, 8, 6};
    // Half the height is only 3, but the width needs 4 / 0.5 = 8, and the larger wins.
    world.Tick(0.02f);
    EXPECT_FLOAT_EQ(camera.orthographicSize, 8.0f);  // half of 8 wide at aspect 0.5
    EXPECT_FLOAT_EQ(go.transform().Position().x, 4.0f);
    EXPECT_FLOAT_EQ(go.transform().Position().z, -3.0f);
}

}  // namespace
}  // namespace engine
