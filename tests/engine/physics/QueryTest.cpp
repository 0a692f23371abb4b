/*
 * Casts rays through a fixed row of colliders and compares the nearest reported hit with a table,
 * one row per case. SetUp builds the same scene for each row, and the row varies origin, reach,
 * layer mask and trigger handling. Two separate tests check that new colliders can be found
 * without a frame in between and that bodies follow a changed gravity vector.
 */
#include <gmock/gmock.h>

#include "PhysicsFixture.h"
#include "engine/core/Log.h"
#include "engine/physics/RaycastHit.h"

namespace engine::test {
namespace {

struct RayCase {
    const char* name;
    glm::vec3 origin;
    float maxDistance;
    LayerMask mask;
    QueryTriggerInteraction triggers;
    const char* expected;  // nullptr: no hit
    // Measured from the origin to the surface that is hit; unused when no hit is expected.
    float distance;
};

// Along +x: a trigger (layer 16) at 3, a wall (layer 0) at 5, a ball (layer 0, a body) at 7, a wall on the
// ammunition layer (9) at 10; each 1 unit thick, the ball of radius 0.5.
class RaycastTable : public PhysicsFixture, public ::testing::WithParamInterface<RayCase> {
protected:
    void SetUp() override {
        // Keeps the ball, the only object with a body, at x = 7 where the table expects it.
        physics.SetGravity({0, 0, 0});
        Box(Object("Trigger", {3, 0, 0}), {1, 1, 1}, true).gameObject().SetLayer(16);
        Box(Object("Wall", {5, 0, 0}), {1, 1, 1});
        GameObject& ball = Object("Ball", {7, 0, 0});
        Body(ball);
        Sphere(ball, 0.5f);
        Box(Object("Far", {10, 0, 0}), {1, 1, 1}).gameObject().SetLayer(9);
    }
};

TEST_P(RaycastTable, FindsTheNearestColliderItMayReport) {
    const RayCase& c = GetParam();
    RaycastHit hit;
    const bool found = physics.Raycast(c.origin, {1, 0, 0}, c.maxDistance, c.mask, &hit, c.triggers);
    if (!c.expected) {
        EXPECT_FALSE(found);
        // A miss leaves nothing in the hit to compare, so the remaining checks are skipped.
        return;
    }
    ASSERT_TRUE(found);
    EXPECT_EQ(hit.collider->gameObject().Name(), c.expected);
    EXPECT_NEAR(hit.distance, c.distance, 1e-3f);
    // The ray runs along +x, so the hit point is the origin moved by the distance, and the face it
    // enters looks back along -x.
    EXPECT_NEAR(hit.point.x, c.origin.x + c.distance, 1e-3f);
    EXPECT_NEAR(hit.normal.x, -1, 1e-3f);
    EXPECT_EQ(hit.rigidbody != nullptr, std::string(c.expected) == "Ball");
}

constexpr float kInf = std::numeric_limits<float>::infinity();
constexpr auto kCollide = QueryTriggerInteraction::Collide;
constexpr auto kIgnore = QueryTriggerInteraction::Ignore;

INSTANTIATE_TEST_SUITE_P(
    Cases, RaycastTable,
    ::testing::Values(RayCase{"AllLayersMeetTheTriggerFirst", {0, 0, 0}, kInf, LayerMask::All(), kCollide, "Trigger", 2.5f},
                      RayCase{"TriggersIgnored", {0, 0, 0}, kInf, LayerMask::All(), kIgnore, "Wall", 4.5f},
                      RayCase{"MaskSkipsLayers", {0, 0, 0}, kInf, LayerMask::Of({9}), kCollide, "Far", 9.5f},
                      RayCase{"BoundedDistanceStopsShort", {0, 0, 0}, 4.4f, LayerMask::Of({0}), kCollide, nullptr, 0},
                      RayCase{"BoundedDistanceReaches", {0, 0, 0}, 4.6f, LayerMask::Of({0}), kCollide, "Wall", 4.5f},
                      RayCase{"StartInsideIsNotReported", {5, 0, 0}, kInf, LayerMask::Of({0}), kCollide, "Ball", 1.5f},
                      RayCase{"NothingPastTheLast", {11, 0, 0}, kInf, LayerMask::All(), kCollide, nullptr, 0}),
    [](const ::testing::TestParamInfo<RayCase>& row) { return std::string(row.param.name); });

using QueryTest = PhysicsFixture;

TEST_F(QueryTest, ObjectsMadeThisFrameAreFoundAtOnce) {
    // No frame is run before the ray, and the size is set after the collider was added, so the
    // query has to pick up both by itself.
    Box(Object("Wall", {0, 0, 5}), {1, 1, 1});
    EXPECT_TRUE(physics.Raycast({0, 0, 0}, {0, 0, 1}));
}

TEST_F(QueryTest, GravityIsAVectorThatBodiesFollow) {
    EXPECT_EQ(physics.Gravity(), glm::vec3(0, -9.81f, 0));
    physics.SetGravity({2, 0, 0});
    GameObject& ball = Object("Ball", {0, 0, 0});
    Rigidbody& rb = Body(ball);
    Sphere(ball, 0.1f);
    Frames(10);
    // Ten steps of 0.02 s make 0.2 s, so an acceleration of 2 gives 0.4. The tight tolerance also
    // demands that no drag applies by default.
    EXPECT_NEAR(rb.Velocity().x, 2 * 0.2f, 1e-4f);
    EXPECT_NEAR(rb.Velocity().y, 0, 1e-6f);
}

}  // namespace
}  // namespace engine::test
