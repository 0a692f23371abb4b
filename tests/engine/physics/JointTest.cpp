/*
 * Hangs, kicks and loads small bodies on fixed and configurable joints and checks when the joints
 * hold, break, limit, drive or let go. Most tests build a scene with the fixture's helpers, run a
 * number of frames, then read positions, the joint's reported force or the break entries a probe
 * wrote to the log. The thresholds come from simple mechanics: a 2 kg body weighs 19.62 N, and 25
 * frames of 0.02 s let a free body fall about 1.2 units.
 */
#include <cmath>

#include <gmock/gmock.h>

#include "PhysicsFixture.h"
#include "engine/physics/ConfigurableJoint.h"
#include "engine/physics/FixedJoint.h"

namespace engine::test {
namespace {

class JointTest : public PhysicsFixture {
protected:
    // A 2 kg ball hanging 1 unit below the world point (0, 0, 0) on a joint of the given type.
    template <typename J>
    J& Hang(GameObject& ball, float breakForce = std::numeric_limits<float>::infinity()) {
        // With no connected body set, the joint ties the ball to the world. The anchor is local to
        // the ball, so a ball at (0, -1, 0) with anchor (0, 1, 0) hangs from the origin. The
        // default infinite break force means it does not break under load.
        Body(ball, 2.0f);
        Sphere(ball, 0.1f);
        auto& joint = ball.AddComponent<J>();
        joint.SetAnchor({0, 1, 0});
        joint.SetBreakForce(breakForce);
        return joint;
    }
    // Leaves the angular axes as they are, so the body can still turn about its anchor unless a
    // test restricts that too.
    static void LockLinear(ConfigurableJoint& j) {
        j.SetMotion(ConfigurableJointMotion::Locked, ConfigurableJointMotion::Locked, ConfigurableJointMotion::Locked);
    }
    // Leaves a pattern in the stack the next calls will use, so that a value they read uninitialised is not
    // zero by chance.
    [[gnu::noinline]] static void DirtyStack() {
        // Volatile keeps the compiler from dropping writes that are never read. Four bytes of 0x7f
        // read as a float give about 3.4e38, far over any break force used here, so a stray read
        // would break the joint and show up in the log.
        volatile unsigned char junk[64 * 1024];
        for (auto& b : junk) b = 0x7f;
    }
};

TEST_F(JointTest, BreaksAboveItsBreakForceAndIsDestroyedAfterTellingItsObject) {
    GameObject& ball = Object("Ball", {0, -1, 0});
    Probe(ball);
    Joint& joint = Hang<FixedJoint>(ball, 15.0f);  // the ball weighs 19.6 N
    // Taken while the joint lives; it must turn empty once the joint is destroyed, where the plain
    // reference would dangle.
    const Ref<Joint> ref(&joint);
    Frames(1);
    ASSERT_EQ(log.size(), 1u);
    EXPECT_THAT(log[0], ::testing::StartsWith("Ball.Break:"));
    // The probe logs the force cut to a whole number after the colon: "Ball.Break:19" yields 19.
    // It must be at least the limit that was exceeded.
    EXPECT_GE(std::stoi(log[0].substr(log[0].find(':') + 1)), 15);
    EXPECT_FALSE(ref);
    Frames(25);
    EXPECT_LT(ball.transform().Position().y, -1.2f);
}

// Bullet solves no constraint of a sleeping island and so leaves its feedback alone: the break check must
// see no force there, not what the memory held.
TEST_F(JointTest, AJointOfASleepingBodyFeelsNoForceAndHolds) {
    // Without gravity the joint carries no load; the ball's weight of 19.6 N would break a 1 N
    // joint at once.
    physics.SetGravity({0, 0, 0});
    GameObject& ball = Object("Ball", {0, -1, 0});
    Probe(ball);
    Joint& joint = Hang<FixedJoint>(ball, 1.0f);
    Frames(2);
    ball.GetComponent<Rigidbody>()->Sleep();
    for (int i = 0; i < 5; ++i) {
        // Repeated before each frame, because every frame writes over the same stretch of stack
        // again.
        DirtyStack();
        Frames(1);
    }
    EXPECT_TRUE(ball.GetComponent<Rigidbody>()->IsSleeping());
    EXPECT_TRUE(log.empty());
    EXPECT_TRUE(joint.IsActive());
    EXPECT_EQ(joint.CurrentForce(), glm::vec3(0.0f));
}

TEST_F(JointTest, HoldsBelowItsBreakForceAndReportsTheForce) {
    GameObject& ball = Object("Ball", {0, -1, 0});
    Probe(ball);
    Joint& joint = Hang<FixedJoint>(ball, 25.0f);
    // Time to settle, so that the force read below is the steady weight and not the first steps'
    // correction.
    Frames(30);
    EXPECT_TRUE(log.empty());
    EXPECT_NEAR(ball.transform().Position().y, -1, 1e-3f);
    EXPECT_NEAR(glm::length(joint.CurrentForce()), 2 * 9.81f, 0.5f);
}

// A 2 kg bar 2 units long held level at one end: 19.6 N at 1 unit is 19.6 N m about the anchor.
// (A bar, not a small ball at arm's length: an iterative solver cannot hold a light body far from its
// anchor.)
TEST_F(JointTest, BreaksAboveItsBreakTorque) {
    // The bar's centre is at x = 1 and the anchor at -1 along it, which puts the held end at x =
    // 0. The z offset keeps the two bars from touching.
    auto holdLevel = [this](const char* name, float z, float breakTorque) -> Joint& {
        GameObject& bar = Object(name, {1, 0, z});
        Probe(bar);
        Body(bar, 2.0f);
        Box(bar, {2, 0.2f, 0.2f});
        auto& joint = bar.AddComponent<FixedJoint>();
        joint.SetAnchor({-1, 0, 0});
        joint.SetBreakTorque(breakTorque);
        return joint;
    };
    // The load of about 19.6 N m lies between the two limits: 25 holds and 12 gives way. The weak
    // joint's reference is not kept, since breaking destroys the joint.
    Joint& strong = holdLevel("Strong", 0, 25);
    holdLevel("Weak", 2, 12);
    Frames(10);
    EXPECT_EQ(log.size(), 1u);
    EXPECT_THAT(log, ::testing::ElementsAre(::testing::StartsWith("Weak.Break:")));
    EXPECT_NEAR(glm::length(strong.CurrentTorque()), 2 * 9.81f, 1.5f);
}

TEST_F(JointTest, DestroyingTheJointFreesTheBodies) {
    GameObject& ball = Object("Ball", {0, -1, 0});
    // No break force is given, so only the Destroy below can release the ball.
    Joint& joint = Hang<FixedJoint>(ball);
    Frames(10);
    EXPECT_NEAR(ball.transform().Position().y, -1, 1e-3f);
    Destroy(joint);
    Frames(25);
    EXPECT_LT(ball.transform().Position().y, -1.2f);
}

TEST_F(JointTest, LockedLinearMotionKeepsThePendulumOnItsCircle) {
    GameObject& ball = Object("Ball", {1, 0, 0});
    auto& joint = Hang<ConfigurableJoint>(ball);
    // Replaces the anchor set by Hang: the ball starts level with the pivot, and -1 along x again
    // lands on the origin. The distance from the origin is therefore the pendulum's length.
    joint.SetAnchor({-1, 0, 0});
    LockLinear(joint);
    float lowest = 0;
    for (int i = 0; i < 100; ++i) {
        Frames(1);
        EXPECT_NEAR(glm::length(ball.transform().Position()), 1.0f, 0.02f);
        lowest = std::min(lowest, ball.transform().Position().y);
    }
    // Shows that the ball did swing through the bottom; one that merely stayed in place would pass
    // the length check.
    EXPECT_LT(lowest, -0.95f);
}

TEST_F(JointTest, AngularLimitStopsTheSwing) {
    // A rod hanging from its top end, kicked hard enough to swing over the top if it were free.
    GameObject& rod = Object("Rod", {0, -0.5f, 0});
    Rigidbody& body = Body(rod, 2.0f);
    Box(rod, {0.1f, 1, 0.1f});
    auto& joint = rod.AddComponent<ConfigurableJoint>();
    joint.SetAnchor({0, 0.5f, 0});
    LockLinear(joint);
    joint.SetAngularMotion(ConfigurableJointMotion::Locked, ConfigurableJointMotion::Locked,
                           ConfigurableJointMotion::Limited);
    joint.SetAngularZLimit(30);
    body.SetAngularVelocity({0, 0, 8});
    float widest = 0;
    for (int i = 0; i < 60; ++i) {
        Frames(1);
        // The rod starts unrotated, so the angle of its rotation is the swing itself, in radians
        // and without a sign.
        widest = std::max(widest, glm::angle(rod.transform().Rotation()));
    }
    // The lower bound proves the swing got near the 30 degree limit, the upper one leaves 4
    // degrees for overshoot.
    EXPECT_GT(glm::degrees(widest), 25.0f);
    EXPECT_LT(glm::degrees(widest), 34.0f);
}

TEST_F(JointTest, DriveSpringPullsBackOnlyAsHardAsItsMaximumForceAllows) {
    physics.SetGravity({0, 0, 0});
    // Returns the widest and the final angle in radians after a kick of 2 rad/s. The wheel is
    // removed immediately, so that the next call's wheel, built in the same place, does not
    // collide with it.
    auto turnAfterKick = [this](float maximumForce) {
        GameObject& wheel = Object("Wheel", {0, 0, 0});
        Rigidbody& rb = Body(wheel);
        Box(wheel, {1, 1, 1});
        auto& joint = wheel.AddComponent<ConfigurableJoint>();
        LockLinear(joint);
        joint.SetAngularDrive({50, 1, maximumForce});
        Frames(1);
        rb.SetAngularVelocity({0, 0, 2});
        float widest = 0;
        for (int i = 0; i < 100; ++i) {
            Frames(1);
            widest = std::max(widest, glm::angle(wheel.transform().Rotation()));
        }
        const float last = glm::angle(wheel.transform().Rotation());
        world.DestroyImmediate(wheel);
        return std::make_pair(widest, last);
    };
    const auto [stiffWidest, stiffLast] = turnAfterKick(std::numeric_limits<float>::infinity());
    EXPECT_LT(stiffWidest, 0.6f);
    EXPECT_LT(stiffLast, 0.2f);
    // A 1 kg unit cube has an inertia of about 1/6, so a torque of 0.05 slows it by only 0.3 rad/s
    // each second. In 2 s it turns about 3.4 rad, well past the bound, however stiff the spring
    // is.
    const auto [weakWidest, weakLast] = turnAfterKick(0.05f);
    EXPECT_GT(weakWidest, 1.5f);
    (void)weakLast;
}

TEST_F(JointTest, ConnectedBodyGoneLeavesTheJointHoldingNothing) {
    physics.SetGravity({0, 0, 0});
    GameObject& post = Object("Post", {0, 0, 0});
    Body(post, 1, true);
    Box(post, {0.2f, 0.2f, 0.2f});
    GameObject& ball = Object("Ball", {0, -1, 0});
    auto& joint = Hang<FixedJoint>(ball);
    joint.SetConnectedBody(post.GetComponent<Rigidbody>());
    Frames(2);
    EXPECT_TRUE(joint.IsActive());
    world.Destroy(post);
    Frames(1);
    // The joint is switched off, not destroyed, so the reference stays usable after its connected
    // body is gone.
    EXPECT_FALSE(joint.IsActive());
    // With gravity off, 1 unit/s for 10 frames of 0.02 s carries a free ball to about -1.2.
    ball.GetComponent<Rigidbody>()->SetVelocity({0, -1, 0});
    Frames(10);
    EXPECT_LT(ball.transform().Position().y, -1.15f);
}

TEST_F(JointTest, ReactivatedBodyIsJoinedAgainInItsRestPose) {
    GameObject& post = Object("Post", {0, 0, 0});
    Body(post, 1, true);
    GameObject& ball = Object("Ball", {0, -1, 0});
    auto& joint = Hang<FixedJoint>(ball);
    joint.SetConnectedBody(post.GetComponent<Rigidbody>());
    Frames(2);
    post.SetActive(false);
    Frames(10);
    EXPECT_FALSE(joint.IsActive());
    const float fallen = ball.transform().Position().y;
    EXPECT_LT(fallen, -1.05f);
    // The ball goes back before the post returns, so both are in the pose they were first joined
    // in when the joint becomes active again.
    ball.transform().SetPosition({0, -1, 0});
    post.SetActive(true);
    Frames(10);
    EXPECT_TRUE(joint.IsActive());
    EXPECT_NEAR(ball.transform().Position().y, -1, 1e-3f);
}

}  // namespace
}  // namespace engine::test
