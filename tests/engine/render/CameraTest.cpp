/*
 * Checks the camera's mapping between world, viewport and screen, and which camera counts as the
 * main one. The fixture gives a 540 x 960 screen and builds cameras in a shared world; the tests
 * project points whose pixels can be worked out by hand, or send points to the screen and back
 * through the inverse calls. Screen points carry the depth along the camera's forward axis in z,
 * which is what makes the way back possible.
 */
#include <ostream>
#include <string>

#include <gtest/gtest.h>

#include <glm/geometric.hpp>
#include <glm/gtx/norm.hpp>

#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/render/Camera.h"

namespace engine {
namespace {

// Distance from a point to the line of a ray.
float DistanceToRay(const Ray& ray, const glm::vec3& p) {
    const glm::vec3 d = p - ray.origin;
    // Takes away the part of d along the ray and measures the rest, which is right only for a unit
    // direction. With direction +z and d = (3, 4, 5) the rest is (3, 4, 0), so 5. Points behind
    // the origin count as on the line too.
    return glm::length(d - ray.direction * glm::dot(d, ray.direction));
}

class CameraTest : public ::testing::Test {
protected:
    CameraTest() {
        world.MakeCurrent();
        world.Service<Input>().SetScreenSize({540, 960});
    }
    Camera& MakeCamera(glm::vec3 position, glm::vec3 euler = {0, 0, 0}) {
        GameObject& go = world.CreateGameObject("Camera");
        go.transform().SetPosition(position);
        go.transform().SetEulerAngles(euler);
        return go.AddComponent<Camera>();
    }
    World world;
};

TEST_F(CameraTest, FrameIsLeftHandedLookingDownPlusZ) {
    Camera& camera = MakeCamera({0, 0, -10});
    const glm::vec3 centre = camera.WorldToScreenPoint({0, 0, 0});
    EXPECT_NEAR(centre.x, 270.0f, 1e-3f);
    EXPECT_NEAR(centre.y, 480.0f, 1e-3f);
    EXPECT_NEAR(centre.z, 10.0f, 1e-4f);
    // +x is to the right of the screen, +y up, and a point further along +z is further away.
    EXPECT_GT(camera.WorldToScreenPoint({1, 0, 0}).x, centre.x);
    EXPECT_GT(camera.WorldToScreenPoint({0, 1, 0}).y, centre.y);
    EXPECT_GT(camera.WorldToScreenPoint({0, 0, 5}).z, centre.z);
    // The top edge of the view at distance d is d * tan(fov / 2) above the axis.
    const float top = 10.0f * std::tan(glm::radians(30.0f));
    // With the default 60 degree vertical field of view, top is 5.77 at distance 10, which must
    // land on the upper screen edge.
    EXPECT_NEAR(camera.WorldToScreenPoint({0, top, 0}).y, 960.0f, 1e-2f);
}

TEST_F(CameraTest, TurnedCameraLooksAlongItsTransformForward) {
    Camera& camera = MakeCamera({0, 0, 0}, {0, 90, 0});
    const glm::vec3 p = camera.WorldToScreenPoint({7, 0, 0});
    EXPECT_NEAR(p.x, 270.0f, 1e-3f);
    EXPECT_NEAR(p.z, 7.0f, 1e-4f);
    // A point behind the camera is told by its negative depth.
    EXPECT_LT(camera.WorldToScreenPoint({-7, 0, 0}).z, 0.0f);
}

struct Pose {
    const char* name;
    glm::vec3 position;
    glm::vec3 euler;
    float fov;
    bool orthographic;
    glm::vec2 screen;
    // Origin and size as fractions of the screen; poses that leave it out draw on all of it.
    glm::vec4 rect{0, 0, 1, 1};
};
// Found by googletest through the argument's namespace, so a failure shows the pose's name and not
// its raw bytes.
void PrintTo(const Pose& c, std::ostream* os) {
    *os << c.name;
}

class CameraRoundTrip : public CameraTest, public ::testing::WithParamInterface<Pose> {};

TEST_P(CameraRoundTrip, ScreenAndWorldPointsMapBack) {
    const Pose& pose = GetParam();
    world.Service<Input>().SetScreenSize(pose.screen);
    Camera& camera = MakeCamera(pose.position, pose.euler);
    camera.fieldOfView = pose.fov;
    camera.orthographic = pose.orthographic;
    camera.orthographicSize = 8.0f;
    camera.rect = pose.rect;
    for (const glm::vec3 local :
         {glm::vec3(0, 0, 12), glm::vec3(3, -2, 5), glm::vec3(-4, 6, 20), glm::vec3(1, 1, 1)}) {
        // Starting from camera space makes local.z the expected depth in every pose. Some points
        // fall off the screen, such as (1, 1, 1) at 60 degrees, and must map back all the same.
        const glm::vec3 point = camera.transform().TransformPoint(local);
        const glm::vec3 screen = camera.WorldToScreenPoint(point);
        EXPECT_NEAR(screen.z, local.z, 1e-3f);
        const glm::vec3 back = camera.ScreenToWorldPoint(screen);
        // The allowed error grows with the distance from the camera: 0.012 for the point 12 units
        // ahead.
        EXPECT_LT(glm::distance(back, point), 1e-3f * glm::length(local))
            << "local " << local.x << "," << local.y;
        const Ray ray = camera.ScreenPointToRay({screen.x, screen.y});
        EXPECT_NEAR(glm::length(ray.direction), 1.0f, 1e-5f);
        EXPECT_LT(DistanceToRay(ray, point), 1e-3f * glm::length(local));
        EXPECT_GT(glm::dot(ray.direction, camera.transform().Forward()), 0.0f);
        // A ray starts on the near plane, not at the camera's position.
        EXPECT_NEAR(camera.WorldToScreenPoint(ray.origin).z, camera.nearClipPlane, 1e-4f);
    }
}

// The last pose draws into a 270 x 480 pixel view whose origin is at (135, 480), so a mapping that
// forgot either the offset or the size would fail there.
INSTANTIATE_TEST_SUITE_P(
    Poses, CameraRoundTrip,
    ::testing::Values(Pose{"Straight", {0, 0, -10}, {0, 0, 0}, 60, false, {540, 960}},
                      Pose{"Turned", {2, 5, -14}, {15, -20, 0}, 40, false, {1080, 1920}},
                      Pose{"Rolled", {0, 3, -8}, {0, 0, 30}, 75, false, {1920, 1080}},
                      Pose{"Orthographic", {1, 1, -10}, {10, 5, 0}, 60, true, {540, 960}},
                      Pose{"AboveABanner", {2, 5, -14}, {15, -20, 0}, 60, false, {1080, 1920}, {0, 0.1f, 1, 0.9f}},
                      Pose{"OrthographicInACorner", {1, 1, -10}, {10, 5, 0}, 60, true, {540, 960},
                           {0.25f, 0.5f, 0.5f, 0.5f}}),
    [](const ::testing::TestParamInfo<Pose>& param) { return std::string(param.param.name); });

// A camera drawing above a strip at the bottom keeps its vertical field of view in what is left.
TEST_F(CameraTest, RectPlacesTheViewInItsPartOfTheScreen) {
    Camera& camera = MakeCamera({0, 0, -10});
    camera.rect = {0, 0.1f, 1, 0.9f};
    EXPECT_NEAR(camera.PixelOrigin().y, 96.0f, 1e-3f);
    EXPECT_NEAR(camera.PixelSize().y, 864.0f, 1e-3f);
    // The view is shorter but as wide as before, so the aspect rises from 0.5625 to 0.625 while
    // the vertical angle stays.
    EXPECT_NEAR(camera.Aspect(), 540.0f / 864.0f, 1e-6f);
    const glm::vec3 centre = camera.WorldToScreenPoint({0, 0, 0});
    EXPECT_NEAR(centre.x, 270.0f, 1e-3f);
    EXPECT_NEAR(centre.y, 96.0f + 432.0f, 1e-3f);
    const float top = 10.0f * std::tan(glm::radians(30.0f));
    EXPECT_NEAR(camera.WorldToScreenPoint({0, top, 0}).y, 960.0f, 1e-2f);
    EXPECT_NEAR(camera.WorldToScreenPoint({0, -top, 0}).y, 96.0f, 1e-2f);
    // Viewport coordinates count from the camera's own rect: its lower edge is 0 here, though it
    // is pixel 96 on the screen.
    EXPECT_NEAR(camera.WorldToViewportPoint({0, -top, 0}).y, 0.0f, 1e-5f);
}

TEST_F(CameraTest, RayThroughCentreIsTheForwardAxis) {
    Camera& camera = MakeCamera({1, 2, -3}, {20, 30, 0});
    const Ray ray = camera.ScreenPointToRay({270, 480});
    EXPECT_LT(glm::distance(ray.direction, camera.transform().Forward()), 1e-5f);
    // Along the axis the distance equals the depth, so the origin lies exactly the near distance
    // of 0.3 ahead.
    EXPECT_LT(glm::distance(ray.origin, camera.transform().Position() + camera.transform().Forward() * 0.3f),
              1e-4f);
}

TEST_F(CameraTest, MainIsTheFirstEnabledCamera) {
    EXPECT_EQ(Camera::Main(), nullptr);
    Camera& first = MakeCamera({0, 0, -10});
    Camera& second = MakeCamera({0, 0, -20});
    EXPECT_EQ(Camera::Main(), &first);
    first.gameObject().SetActive(false);
    EXPECT_EQ(Camera::Main(), &second);
    first.gameObject().SetActive(true);
    // Switching the first camera back on puts it behind the second in the order, so the main
    // camera does not jump back.
    EXPECT_EQ(Camera::Main(world), &second);
    second.SetEnabled(false);
    EXPECT_EQ(Camera::Main(world), &first);
}

}  // namespace
}  // namespace engine
