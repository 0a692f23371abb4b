#include <cmath>

#include <gmock/gmock.h>

#include "PhysicsFixture.h"

namespace engine::test {
namespace {

// A projectile of radius 0.05 fired across a link-sized trigger (a 0.1 cube) at every speed the aiming
// allows and from every direction in the aiming plane and out of it, at the 50 Hz step: it must enter the
// trigger exactly once, whatever fraction of the link its path crosses.
struct Shot {
    float speed;
    float azimuthDegrees;
    float elevationDegrees;
    float offset;  // miss distance of the centre line from the link's centre, across the path
};

void PrintTo(const Shot& s, std::ostream* os) {
    *os << s.speed << " u/s, azimuth " << s.azimuthDegrees << ", elevation " << s.elevationDegrees << ", offset "
        << s.offset;
}

std::vector<Shot> Shots() {
    std::vector<Shot> shots;
    for (float speed : {1.0f, 5.0f, 12.0f, 20.0f, 26.0f, 30.0f}) {
        for (float azimuth = 0; azimuth < 360; azimuth += 15) {
            for (float elevation : {-50.0f, 0.0f, 35.0f}) {
                for (float offset : {0.0f, 0.06f, 0.095f}) shots.push_back({speed, azimuth, elevation, offset});
            }
        }
    }
    return shots;
}

glm::vec3 Direction(const Shot& s) {
    const float a = glm::radians(s.azimuthDegrees), e = glm::radians(s.elevationDegrees);
    return {std::cos(e) * std::cos(a), std::cos(e) * std::sin(a), std::sin(e)};
}

class TunnellingTable : public PhysicsFixture, public ::testing::WithParamInterface<Shot> {};

TEST_P(TunnellingTable, FastSmallBodyEntersALinkSizedTriggerOnce) {
    physics.SetGravity({0, 0, 0});
    const Shot& shot = GetParam();
    GameObject& link = Object("Link", {0, 0, 0});
    Box(link, {0.1f, 0.1f, 0.1f}, true);
    Probe(link);
    const glm::vec3 dir = Direction(shot);
    // Across the path, perpendicular to it; the sphere's surface still grazes the cube at 0.095.
    const glm::vec3 side = glm::normalize(glm::cross(dir, std::abs(dir.z) < 0.9f ? glm::vec3(0, 0, 1) : glm::vec3(1, 0, 0)));
    // Start far enough out that the whole crossing happens in flight, at an odd phase of the step.
    const glm::vec3 start = -dir * (0.37f + shot.speed * 0.031f) + side * shot.offset;
    GameObject& ball = Object("Ball", start);
    Rigidbody& rb = Body(ball, 0.1f);
    Sphere(ball, 0.05f);
    rb.SetVelocity(dir * shot.speed);
    Frames(static_cast<int>(4 + 1.5f / 0.02f / std::max(shot.speed, 1.0f) * 3));
    EXPECT_EQ(log, (std::vector<std::string>{"Link.Trigger:Ball"}));
    EXPECT_GT(glm::dot(ball.transform().Position(), dir), 0.1f) << "the ball flew on through the trigger";
}

INSTANTIATE_TEST_SUITE_P(Shots, TunnellingTable, ::testing::ValuesIn(Shots()));

class WallTable : public PhysicsFixture, public ::testing::WithParamInterface<float> {};

// The same projectile against a solid wall as thin as a link: it stops at the wall and reports the hit.
TEST_P(WallTable, FastSmallBodyNeverPassesAThinWall) {
    physics.SetGravity({0, 0, 0});
    GameObject& wall = Object("Wall", {0, 0, 0});
    Box(wall, {0.1f, 2, 2});
    Probe(wall);
    GameObject& ball = Object("Ball", {-0.83f, 0, 0});
    Rigidbody& rb = Body(ball, 0.1f);
    Sphere(ball, 0.05f);
    rb.SetVelocity({GetParam(), 0, 0});
    Frames(30);
    EXPECT_LT(ball.transform().Position().x, 0.0f);
    EXPECT_EQ(log, (std::vector<std::string>{"Wall.Collision:Ball"}));
}

// A body of two shapes is not swept by Bullet; the physics sweeps it itself.
TEST_P(WallTable, FastCompoundBodyNeverPassesAThinWall) {
    physics.SetGravity({0, 0, 0});
    GameObject& wall = Object("Wall", {0, 0, 0});
    Box(wall, {0.1f, 2, 2});
    Probe(wall);
    GameObject& dart = Object("Dart", {-0.9f, 0, 0});
    Rigidbody& rb = Body(dart, 0.1f);
    Object("Tip", {-0.85f, 0, 0}, &dart.transform()).AddComponent<SphereCollider>().SetRadius(0.05f);
    Object("Tail", {-0.95f, 0, 0}, &dart.transform()).AddComponent<SphereCollider>().SetRadius(0.05f);
    rb.SetVelocity({GetParam(), 0, 0});
    Frames(30);
    EXPECT_LT(dart.transform().Position().x, 0.0f);
    EXPECT_THAT(log, ::testing::ElementsAre(::testing::StartsWith("Wall.Collision:")));
}

INSTANTIATE_TEST_SUITE_P(Speeds, WallTable, ::testing::Values(5.0f, 10.0f, 20.0f, 30.0f));

}  // namespace
}  // namespace engine::test
