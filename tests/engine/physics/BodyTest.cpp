/*
 * Runs small physics scenes and compares where bodies end up with figures worked out from the 0.02
 * s step. A test builds objects through the fixture's helpers, advances with Frames, and then
 * reads transforms, body getters, ray hits or the log filled by probes. The sums rely on one frame
 * being one fixed step. Many tests turn gravity off so that a single cause accounts for the
 * motion, and changes made between frames are judged after the next one.
 */
#include <cmath>
#include <functional>

#include <gmock/gmock.h>

#include "PhysicsFixture.h"

namespace engine::test {
namespace {

using BodyTest = PhysicsFixture;

// The body takes its declared fields when it is enabled and through its setters; a field written directly
// afterwards would reach Bullet only when something else happens to rebuild the body. Every field is its
// own row; where asserts are off the write is simply missed, which is harmless here.
TEST_F(BodyTest, AFieldWrittenAfterEnablingNamesTheSetter) {
    struct Case {
        const char* field;
        std::function<void(Rigidbody&)> write;
    };
    const Case cases[] = {
        {"mass", [](Rigidbody& rb) { rb.mass = 3; }},
        {"drag", [](Rigidbody& rb) { rb.drag = 1; }},
        {"angularDrag", [](Rigidbody& rb) { rb.angularDrag = 1; }},
        {"sleepThreshold", [](Rigidbody& rb) { rb.sleepThreshold = 0; }},
        {"useGravity", [](Rigidbody& rb) { rb.useGravity = false; }},
        {"isKinematic", [](Rigidbody& rb) { rb.isKinematic = true; }},
        {"constraints", [](Rigidbody& rb) { rb.constraints = RigidbodyConstraints::FreezeRotation; }},
        {"collisionDetectionMode",
         [](Rigidbody& rb) { rb.collisionDetectionMode = CollisionDetectionMode::ContinuousDynamic; }},
    };
    GameObject& ball = Object("Ball", {0, 0, 0});
    Rigidbody& rb = Body(ball);
    Sphere(ball, 0.1f);
    Frames(1);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.field);
        // In a debug build the statement runs in a child process that is expected to die with this
        // message, so the parent's body stays unchanged for the next row. With NDEBUG it runs in
        // this process and no death is expected. The frame belongs inside the statement, since the
        // write alone is a plain assignment.
        EXPECT_DEBUG_DEATH(
            {
                c.write(rb);
                Frames(1);
            },
            "use its setter");
    }
}

TEST_F(BodyTest, FieldsWrittenBeforeEnablingOrThroughSettersAreTaken) {
    GameObject& ball = Object("Ball", {0, 0, 0});
    Rigidbody* rb = nullptr;
    {
        // The two direct writes have to happen before this scope closes and the body is enabled.
        // The pointer is declared outside the block because the rest of the test still needs it.
        World::ConstructionScope scope(world);
        rb = &Body(ball);
        rb->mass = 3;
        rb->isKinematic = true;
        Sphere(ball, 0.1f);
    }
    Frames(1);
    // The setters replace the values given at construction: mass 3 becomes 2 and kinematic becomes
    // dynamic.
    rb->SetMass(2);
    rb->SetIsKinematic(false);
    rb->SetUseGravity(false);
    rb->SetEnabled(false);
    // Drag may be written directly here because the body is disabled; enabling it again reads the
    // field.
    rb->drag = 1;
    rb->SetEnabled(true);
    Frames(2);
    EXPECT_FLOAT_EQ(rb->Mass(), 2);
    EXPECT_FLOAT_EQ(rb->Drag(), 1);
    EXPECT_FALSE(rb->IsKinematic());
}

TEST_F(BodyTest, FallsAlongTheDiscreteBallisticPath) {
    GameObject& ball = Object("Ball", {0, 10, 0});
    Rigidbody& rb = Body(ball);
    rb.SetAngularDrag(0);
    Sphere(ball, 0.1f);
    Frames(50);
    // Semi-implicit Euler: v += g h, then x += v h.
    const float h = Time::kFixedDeltaTime;
    const float g = physics.Gravity().y;
    // After n steps the speed is g h n, so the fall is g h h (1 + 2 + ... + 50), and that sum is
    // 50 * 51 / 2 = 1275. With g = -9.81 this is about 5.0, against 4.905 for the continuous
    // formula, which the tolerance would reject.
    EXPECT_NEAR(ball.transform().Position().y, 10.0f + g * h * h * 50 * 51 / 2, 1e-3f);
    EXPECT_NEAR(rb.Velocity().y, g * h * 50, 1e-3f);
}

TEST_F(BodyTest, RestsOnAStaticFloorAndReportsOneCollision) {
    GameObject& floor = Object("Floor", {0, -0.5f, 0});
    Box(floor, {10, 1, 10});
    Probe(floor);
    GameObject& box = Object("Box", {0, 1, 0});
    Body(box);
    Box(box, {0.5f, 0.5f, 0.5f});
    Probe(box);
    Frames(150);
    // The floor is 1 high and centred at -0.5, so its top is at 0 and a box 0.5 high rests with
    // its centre at 0.25.
    EXPECT_NEAR(box.transform().Position().y, 0.25f, 0.02f);
    // The box lies on the floor for most of the 150 frames, yet each side logs the touch once.
    EXPECT_THAT(log, ::testing::UnorderedElementsAre("Floor.Collision:Box", "Box.Collision:Floor"));
}

struct ForceCase {
    ForceMode mode;
    glm::vec3 expectedVelocity;  // after one step, mass 2, argument (4, 0, 0)
};

class ForceModeTest : public PhysicsFixture, public ::testing::WithParamInterface<ForceCase> {};

TEST_P(ForceModeTest, ChangesVelocityAsTheModeSays) {
    physics.SetGravity({0, 0, 0});
    GameObject& go = Object("Body", {0, 0, 0});
    Rigidbody& rb = Body(go, 2.0f);
    Sphere(go, 0.5f);
    Frames(1);
    rb.AddForce({4, 0, 0}, GetParam().mode);
    Frames(1);
    EXPECT_NEAR(rb.Velocity().x, GetParam().expectedVelocity.x, 1e-5f);
    // Continuous modes act for one step only.
    Frames(1);
    // A force left in the accumulator would be applied again here and double the value, 0.04 to
    // 0.08 in the Force row.
    EXPECT_NEAR(rb.Velocity().x, GetParam().expectedVelocity.x, 1e-5f);
}

// Force and Impulse divide by the mass of 2, Force and Acceleration multiply by the step: 4 / 2 *
// 0.02 = 0.04, 4 * 0.02 = 0.08, 4 / 2 = 2, and 4 unchanged.
INSTANTIATE_TEST_SUITE_P(Modes, ForceModeTest,
                         ::testing::Values(ForceCase{ForceMode::Force, {4.0f / 2 * 0.02f, 0, 0}},
                                           ForceCase{ForceMode::Acceleration, {4.0f * 0.02f, 0, 0}},
                                           ForceCase{ForceMode::Impulse, {2, 0, 0}},
                                           ForceCase{ForceMode::VelocityChange, {4, 0, 0}}));

TEST_F(BodyTest, FrozenAxesNeitherMoveNorTurn) {
    physics.SetGravity({0, 0, 0});
    GameObject& go = Object("Body", {0, 0, 0});
    Rigidbody& rb = Body(go);
    Box(go, {1, 1, 1});
    rb.SetConstraints(RigidbodyConstraints::FreezePositionX | RigidbodyConstraints::FreezeRotation);
    // The push has an x part that must be swallowed and a y part that must not. At 5 m/s for ten
    // steps y reaches about 1, well above the 0.5 asked for below.
    rb.AddForce({5, 5, 0}, ForceMode::VelocityChange);
    rb.AddTorque({0, 0, 3}, ForceMode::VelocityChange);
    Frames(10);
    EXPECT_FLOAT_EQ(go.transform().Position().x, 0);
    EXPECT_GT(go.transform().Position().y, 0.5f);
    EXPECT_NEAR(glm::angle(go.transform().Rotation()), 0, 1e-5f);
}

TEST_F(BodyTest, DragSlowsByTheReciprocalLaw) {
    physics.SetGravity({0, 0, 0});
    GameObject& go = Object("Body", {0, 0, 0});
    Rigidbody& rb = Body(go);
    Sphere(go, 0.5f);
    rb.SetDrag(2);
    rb.SetVelocity({1, 0, 0});
    Frames(10);
    // Each step divides the speed by 1 + drag * h = 1.04, which gives 0.6756 after ten steps.
    // Exponential decay would give 0.6703 and fail the tolerance, so this pins the formula and not
    // just the slowing.
    EXPECT_NEAR(rb.Velocity().x, std::pow(1.0f / (1.0f + 2 * 0.02f), 10.0f), 1e-3f);
}

TEST_F(BodyTest, CodeMovingADynamicBodyTeleportsItAndKeepsItsVelocity) {
    physics.SetGravity({0, 0, 0});
    GameObject& go = Object("Body", {0, 0, 0});
    Rigidbody& rb = Body(go);
    Sphere(go, 0.5f);
    rb.SetVelocity({1, 0, 0});
    Frames(5);
    go.transform().SetPosition({10, 0, 0});
    Frames(1);
    // The step starts from the new position and adds one step of the old velocity, 10 + 1 * 0.02.
    // The jump itself must not be turned into speed.
    EXPECT_NEAR(go.transform().Position().x, 10.02f, 1e-4f);
    EXPECT_NEAR(rb.Velocity().x, 1, 1e-5f);
}

TEST_F(BodyTest, KinematicBodyRidesWithTheMovingObjectItIsParentedTo) {
    physics.SetGravity({0, 0, 0});
    // A stuck arrow sits inside the wood: its layer must not touch the wood's, as in the game's matrix.
    physics.IgnoreLayerCollision(0, 13);
    GameObject& wood = Object("Log", {0, 0, 0});
    Rigidbody& woodBody = Body(wood, 5.0f);
    Box(wood, {2, 0.5f, 0.5f});
    woodBody.SetVelocity({0, 2, 0});
    woodBody.SetAngularVelocity({0, 0, 1});
    GameObject& arrow = Object("Arrow", {0.5f, 0.2f, 0});
    arrow.SetLayer(13);
    Rigidbody& arrowBody = Body(arrow);
    Box(arrow, {0.6f, 0.05f, 0.05f});
    Frames(1);
    // The arrow has been a dynamic body for one frame; it is attached first and made kinematic
    // after. The local position is taken once both are done, as the pose that has to hold from
    // then on.
    arrow.transform().SetParent(&wood.transform());
    arrowBody.SetIsKinematic(true);
    const glm::vec3 local = arrow.transform().LocalPosition();
    Frames(25);
    // 26 steps at 2 m/s carry the wood to about 1.04.
    EXPECT_GT(wood.transform().Position().y, 0.9f);
    // The kinematic arrow follows its transform, which its parent carries; Bullet's pose lags one step.
    EXPECT_NEAR(glm::length(arrowBody.Position() - wood.transform().TransformPoint(local)), 0, 0.06f);
    EXPECT_NEAR(glm::length(arrow.transform().LocalPosition() - local), 0, 1e-5f);
}

TEST_F(BodyTest, KinematicBodyPushesWithTheVelocityOfItsMotion) {
    physics.SetGravity({0, 0, 0});
    GameObject& paddle = Object("Paddle", {0, 0, 0});
    Rigidbody& paddleBody = Body(paddle, 1, true);
    Box(paddle, {0.2f, 2, 2});
    GameObject& ball = Object("Ball", {0.5f, 0, 0});
    Rigidbody& ballBody = Body(ball);
    Sphere(ball, 0.2f);
    for (int i = 1; i <= 10; ++i) {
        // 0.05 per step of 0.02 s is 2.5 m/s. The paddle's face is 0.1 ahead of its centre and the
        // ball's near side is at 0.3, so they meet around the fourth move and the ball has to
        // leave at over 2 m/s.
        paddle.transform().SetPosition({0.05f * static_cast<float>(i), 0, 0});
        Frames(1);
    }
    EXPECT_GT(ballBody.Velocity().x, 2.0f);
    EXPECT_NEAR(paddleBody.Position().x, 0.5f, 1e-5f);
}

TEST_F(BodyTest, DeactivatedBodyLeavesTheSimulationAndKeepsItsVelocity) {
    physics.SetGravity({0, 0, 0});
    GameObject& go = Object("Body", {0, 0, 0});
    Rigidbody& rb = Body(go);
    Sphere(go, 0.5f);
    rb.SetVelocity({1, 0, 0});
    Frames(1);
    EXPECT_EQ(physics.SimulatedBodyCount(), 1u);
    go.SetActive(false);
    Frames(10);
    EXPECT_EQ(physics.SimulatedBodyCount(), 0u);
    // Read while inactive: the body moved 0.02 in its one active frame and must not have drifted
    // during the ten that followed.
    const float x = go.transform().Position().x;
    go.transform().SetPosition({5, 0, 0});
    go.SetActive(true);
    Frames(1);
    EXPECT_NEAR(x, 0.02f, 1e-5f);
    // Moved while inactive, it resumes from 5 with the velocity it had, 5 + 1 * 0.02.
    EXPECT_NEAR(go.transform().Position().x, 5.02f, 1e-5f);
    EXPECT_NEAR(rb.Velocity().x, 1, 1e-5f);
}

TEST_F(BodyTest, ChildCollidersFormOneCompoundBody) {
    GameObject& floor = Object("Floor", {0, -0.5f, 0});
    Box(floor, {10, 1, 10});
    GameObject& body = Object("Dumbbell", {0, 2, 0});
    Rigidbody& rb = Body(body);
    GameObject& left = Object("Left", {-1, 2, 0}, &body.transform());
    Sphere(left, 0.25f);
    GameObject& right = Object("Right", {1, 2, 0}, &body.transform());
    Sphere(right, 0.25f);
    Frames(1);
    // The child has no body of its own, so its collider belongs to the one on the parent.
    EXPECT_EQ(left.GetComponent<SphereCollider>()->AttachedRigidbody(), &rb);
    Frames(150);
    // Resting on both spheres, level.
    EXPECT_NEAR(left.transform().Position().y, 0.25f, 0.02f);
    EXPECT_NEAR(right.transform().Position().y, 0.25f, 0.02f);
    // Two equal spheres at -1 and 1 balance at x = 0.
    EXPECT_NEAR(rb.WorldCenterOfMass().x, 0, 1e-3f);
}

TEST_F(BodyTest, ChildColliderMovedByCodeMovesWithinItsBody) {
    physics.SetGravity({0, 0, 0});
    GameObject& body = Object("Body", {0, 0, 0});
    Body(body);
    GameObject& part = Object("Part", {0, 0, 0}, &body.transform());
    SphereCollider& sphere = Sphere(part, 0.2f);
    Frames(1);
    part.transform().SetLocalPosition({1, 0, 0});
    Frames(1);
    // The ray down at x = 1 has to hit the moved sphere, and the one at x = 0 has to miss, which
    // shows that the old shape is gone and not merely joined by a second one.
    EXPECT_TRUE(physics.Raycast({1, 2, 0}, {0, -1, 0}, 5));
    EXPECT_FALSE(physics.Raycast({0, 2, 0}, {0, -1, 0}, 5));
    EXPECT_NEAR(sphere.Bounds().Center().x, 1, 1e-4f);
}

TEST_F(BodyTest, KinematicMovePositionTravelsDuringTheNextStep) {
    GameObject& go = Object("Mover", {0, 0, 0});
    Rigidbody& rb = Body(go, 1, true);
    Box(go, {0.5f, 0.5f, 0.5f});
    Frames(1);
    rb.MovePosition({1, 0, 0});
    rb.MoveRotation(glm::angleAxis(0.5f, glm::vec3(0, 0, 1)));
    // The request alone moves nothing; the pose changes during the step that follows.
    EXPECT_NEAR(go.transform().Position().x, 0, 1e-6f);
    Frames(1);
    EXPECT_NEAR(go.transform().Position().x, 1, 1e-5f);
    EXPECT_NEAR(rb.Position().x, 1, 1e-5f);
    EXPECT_NEAR(glm::angle(go.transform().Rotation()), 0.5f, 1e-4f);
    Frames(3);
    // The target is used up by one step. If the velocity of that move lived on, the body would
    // travel another 1 in each further frame.
    EXPECT_NEAR(go.transform().Position().x, 1, 1e-5f);
}

TEST_F(BodyTest, RestingBodyFallsAsleepAndAForceWakesIt) {
    GameObject& floor = Object("Floor", {0, -0.5f, 0});
    Box(floor, {10, 1, 10});
    GameObject& box = Object("Box", {0, 0.25f, 0});
    Rigidbody& rb = Body(box);
    Box(box, {0.5f, 0.5f, 0.5f});
    // 200 frames are 4 s of lying still, and the box starts exactly at its resting height.
    Frames(200);
    EXPECT_TRUE(rb.IsSleeping());
    rb.AddForce({0, 5, 0}, ForceMode::VelocityChange);
    // Checked before any frame runs: the force itself has to wake the body, or the step would pass
    // over it.
    EXPECT_FALSE(rb.IsSleeping());
    Frames(5);
    EXPECT_GT(box.transform().Position().y, 0.5f);
    // With a threshold of 0 the body must stay awake. The hop lasts about 1 s of these 6, so it
    // lies at rest for long enough to have slept otherwise.
    rb.SetSleepThreshold(0);
    Frames(300);
    EXPECT_FALSE(rb.IsSleeping());
}

TEST_F(BodyTest, BoundsFollowTheShape) {
    GameObject& go = Object("Box", {1, 2, 3});
    go.transform().SetLocalScale({2, 1, 1});
    Box(go, {1, 1, 1});
    Frames(1);
    const Bounds b = go.GetComponent<BoxCollider>()->Bounds();
    // The size of 1 is doubled by the object's x scale, so the box reaches 1 either side of its
    // centre at x = 1.
    EXPECT_NEAR(b.min.x, 0, 1e-4f);
    EXPECT_NEAR(b.max.x, 2, 1e-4f);
    EXPECT_NEAR(b.Center().y, 2, 1e-4f);
}

}  // namespace
}  // namespace engine::test
