/*
 * Checks the values tweens write over time: when they read their start, how delay, loops, time
 * scale and relative ends shift them, and the paths of punches, rotations and colours. The tests
 * make a tween, tick the fixture's world in frames of 0.02 s and compare the result with a formula
 * or a hand worked number. Linear ease is set in many of them so that the expected value is simply
 * the share of time passed.
 */
#include <glm/gtc/quaternion.hpp>

#include "TweenFixture.h"
#include "engine/core/FieldCodec.h"
#include "engine/core/TypeDefinition.h"

namespace engine::test {
namespace {

class TweenTiming : public TweenFixture {};

TEST_F(TweenTiming, MoveFollowsTheDefaultEaseFromTheMomentItWasMade) {
    t.SetPosition({1, 2, 3});
    Tweens::Move(t, {5, 2, -1}, 1.0f);
    // Sixty frames are 1.2 s for a 1 s move, so the last ten check that it rests at the end. At
    // frame 25 u is 0.5, the ease gives 0.75 and x is 1 + 4 * 0.75 = 4. y is the same at both ends
    // and is not compared.
    for (int frame = 1; frame <= 60; ++frame) {
        world.Tick(kFrame);
        const float u = std::min(static_cast<float>(frame) * kFrame / 1.0f, 1.0f);
        const glm::vec3 expected =
            glm::vec3(1, 2, 3) + (glm::vec3(5, 2, -1) - glm::vec3(1, 2, 3)) * OutQuad(u);
        ASSERT_NEAR(t.Position().x, expected.x, 1e-4f) << "frame " << frame;
        ASSERT_NEAR(t.Position().z, expected.z, 1e-4f) << "frame " << frame;
    }
}

// Made inside a frame (as game code does from Update), a tween starts at that frame's game time.
class StartsInUpdate : public Component {
    ENGINE_TYPE(StartsInUpdate, Component)
public:
    // Update runs each frame; without this flag every frame would start another tween on the same
    // transform.
    bool done = false;
    void Update() override {
        if (done) return;
        done = true;
        Tweens::MoveY(transform(), 10.0f, 0.5f).SetEase(Ease::Linear);
    }
};
ENGINE_DEFINE_TYPE(StartsInUpdate)

TEST_F(TweenTiming, MadeDuringUpdateCountsFromThatFrame) {
    box.AddComponent<StartsInUpdate>();
    world.Tick(kFrame);  // made here: nothing moves yet
    EXPECT_FLOAT_EQ(t.Position().y, 0.0f);
    Frames(5);
    // Five frames after the one that made it, 0.1 s of 0.5 s have passed, so y is 2. Counting the
    // first frame as well would give 2.4.
    EXPECT_NEAR(t.Position().y, 10.0f * 5 * kFrame / 0.5f, 1e-4f);
    Frames(20);
    EXPECT_FLOAT_EQ(t.Position().y, 10.0f);
}

TEST_F(TweenTiming, NamedEaseDelayAndStartReadAfterTheDelay) {
    auto tween = Tweens::LocalMoveX(t, 4.0f, 0.4f).SetEase(Ease::InCubic).SetDelay(0.2f);
    Seconds(0.1f);
    t.SetLocalPosition({2, 0, 0});  // moved during the delay: the tween starts from here
    Seconds(0.1f);
    EXPECT_FLOAT_EQ(t.LocalPosition().x, 2.0f);
    Seconds(0.2f);
    // The start is read when the delay ends, so the path is 2 to 4 and its middle in time is 2.25.
    // A start read on creation would give 0.5 here.
    EXPECT_NEAR(t.LocalPosition().x, 2.0f + 2.0f * 0.125f, 1e-4f);  // in-cubic at one half
    Seconds(0.2f);
    EXPECT_FLOAT_EQ(t.LocalPosition().x, 4.0f);
    EXPECT_FALSE(tween.IsActive());
}

TEST_F(TweenTiming, RestartAndYoyoLoops) {
    int completed = 0;
    Tweens::LocalMoveX(t, 1.0f, 0.5f).SetEase(Ease::Linear).SetLoops(3).OnComplete([&] { ++completed; });
    Seconds(0.6f);
    EXPECT_NEAR(t.LocalPosition().x, 0.2f, 1e-4f);  // second loop, from the start again
    Seconds(0.8f);
    EXPECT_NEAR(t.LocalPosition().x, 0.8f, 1e-4f);  // third loop
    EXPECT_EQ(completed, 0);
    Seconds(0.2f);
    EXPECT_FLOAT_EQ(t.LocalPosition().x, 1.0f);
    EXPECT_EQ(completed, 1);
    Seconds(1.0f);
    EXPECT_EQ(completed, 1);

    GameObject& other = world.CreateGameObject("Other");
    // Yoyo plays the second loop backwards, so after an even number of loops the object is back at
    // its start.
    Tweens::LocalMoveX(other.transform(), 1.0f, 0.5f).SetEase(Ease::Linear).SetLoops(2, LoopType::Yoyo);
    Seconds(0.6f);
    EXPECT_NEAR(other.transform().LocalPosition().x, 0.8f, 1e-4f);  // on the way back
    Seconds(0.4f);
    EXPECT_NEAR(other.transform().LocalPosition().x, 0.0f, 1e-4f);  // ends where it started
}

TEST_F(TweenTiming, FollowsTheWorldTimeScaleUnlessUnscaled) {
    GameObject& other = world.CreateGameObject("Other");
    Tweens::LocalMoveX(t, 1.0f, 1.0f).SetEase(Ease::Linear);
    Tweens::LocalMoveX(other.transform(), 1.0f, 1.0f).SetEase(Ease::Linear).SetUnscaled();
    world.GetTime().SetTimeScale(0.5f);
    // Twenty frames are 0.4 s of unscaled time and 0.2 s at half speed, hence the two values. At
    // scale 0 the scaled tween then stands still.
    Frames(20);
    EXPECT_NEAR(t.LocalPosition().x, 0.2f, 1e-4f);
    EXPECT_NEAR(other.transform().LocalPosition().x, 0.4f, 1e-4f);
    world.GetTime().SetTimeScale(0.0f);
    Frames(20);
    EXPECT_NEAR(t.LocalPosition().x, 0.2f, 1e-4f);
}

TEST_F(TweenTiming, FromValuesAndRelativeEnds) {
    // From a given value, applied at once (the next frame is not awaited).
    t.SetLocalScale(glm::vec3(1));
    // From with a value replaces the start: the scale runs from 1.1 to 1. Halfway the ease gives
    // 0.75, so it is 1.025.
    Tweens::Scale(t, 1.0f, 0.2f).From(1.1f);
    EXPECT_FLOAT_EQ(t.LocalScale().x, 1.1f);
    Seconds(0.1f);
    EXPECT_NEAR(t.LocalScale().y, 1.1f - 0.1f * OutQuad(0.5f), 1e-5f);
    Seconds(0.1f);
    EXPECT_FLOAT_EQ(t.LocalScale().z, 1.0f);

    // From the given value back to the current one.
    Tweens::Scale(t, 0.0f, 0.2f).From();
    EXPECT_FLOAT_EQ(t.LocalScale().x, 0.0f);
    Seconds(0.2f);
    EXPECT_FLOAT_EQ(t.LocalScale().x, 1.0f);

    t.SetPosition({1, 1, 0});
    // With a relative end the vector is an offset, so (1, 1, 0) moves by (0, 2, 0) to (1, 3, 0).
    Tweens::Move(t, {0, 2, 0}, 0.2f).SetRelative();
    Seconds(0.2f);
    EXPECT_EQ(t.Position(), glm::vec3(1, 3, 0));
}

TEST_F(TweenTiming, PunchFollowsItsWaveAndReturnsExactly) {
    const glm::vec3 punch{1, 0.5f, 0};
    t.SetLocalScale(glm::vec3(2));
    const float duration = 0.4f;
    Tweens::PunchScale(t, punch, duration, 10, 0.5f);
    const int lobes = Tweens::PunchLobes(duration, 10);
    EXPECT_EQ(lobes, 4);
    bool wentPast = false;
    for (int frame = 1; frame < 20; ++frame) {
        world.Tick(kFrame);
        const float u = static_cast<float>(frame) * kFrame / duration;
        float s = std::sin(std::numbers::pi_v<float> * static_cast<float>(lobes) * u);
        // The wave is a sine that fades out with 1 - u, and elasticity scales only the lobes below
        // rest. At frame 3, u is 0.15 and x about 2.81; at frame 8, u is 0.4 and the halved
        // negative lobe gives about 1.71.
        if (s < 0) s *= 0.5f;
        ASSERT_NEAR(t.LocalScale().x, 2.0f + punch.x * s * (1 - u), 1e-4f) << "frame " << frame;
        wentPast = wentPast || t.LocalScale().x < 2.0f;
    }
    EXPECT_TRUE(wentPast);
    // The loop stops at frame 19, so these two frames cross the end at 0.4 s. The comparison is
    // exact because rounding left over from one punch would add up over many.
    Frames(2);
    EXPECT_EQ(t.LocalScale(), glm::vec3(2));

    // Elasticity 0 never goes past the start.
    Tweens::PunchRotation(t, {0, 0, 30}, duration, 10, 0.0f);
    float lowest = 1;
    for (int frame = 0; frame < 25; ++frame) {
        world.Tick(kFrame);
        // Angles just below zero read as nearly 360, so anything from 180 up is counted as
        // negative. A 30 degree punch cannot reach 180 the other way.
        lowest = std::min(lowest, t.LocalEulerAngles().z < 180 ? t.LocalEulerAngles().z : -1.0f);
    }
    EXPECT_GE(lowest, 0.0f);
    // A quaternion and its negative are the same rotation, so the absolute dot product with the
    // identity is compared with 1.
    EXPECT_NEAR(glm::abs(glm::dot(t.LocalRotation(), glm::quat(1, 0, 0, 0))), 1.0f, 1e-6f);
}

TEST_F(TweenTiming, RotationsTakeTheShortWayOrSpinThroughAngles) {
    t.SetLocalEulerAngles({0, 0, 350});
    Tweens::LocalRotate(t, {0, 0, 10}, 0.2f).SetEase(Ease::Linear);
    Seconds(0.1f);
    EXPECT_NEAR(glm::angle(t.LocalRotation()), 0.0f, 1e-3f);  // through 0, not through 180
    Seconds(0.1f);

    t.SetLocalEulerAngles({0, 0, 0});
    // As a rotation 720 degrees equals the start, so the short way would not move at all; this
    // mode interpolates the angle itself. At 0.1 s it is 72, and at 0.6 s it is 432, which reads
    // as 72 again.
    Tweens::LocalRotate(t, {0, 0, 720}, 1.0f, RotateMode::Beyond360).SetEase(Ease::Linear);
    Seconds(0.1f);
    EXPECT_NEAR(t.LocalEulerAngles().z, 72.0f, 1e-2f);
    Seconds(0.5f);
    EXPECT_NEAR(t.LocalEulerAngles().z, 72.0f, 1e-2f);  // one turn further
}

TEST_F(TweenTiming, MaterialColourThroughASetter) {
    Color property{0.2f, 0.4f, 0.6f, 1.0f};
    Tweens::Color(
        world, [&] { return property; }, [&](const Color& c) { property = c; }, Color{1, 1, 1, 0}, 0.5f)
        .SetEase(Ease::Linear);
    Seconds(0.2f);
    // 0.2 s of 0.5 s is 0.4 of the way: red is 0.2 + 0.8 * 0.4 and alpha 1 - 0.4.
    EXPECT_NEAR(property.r, 0.52f, 1e-5f);
    EXPECT_NEAR(property.a, 0.6f, 1e-5f);

    Color faded{0.3f, 0.3f, 0.3f, 1.0f};
    Tweens::Fade(
        world, [&] { return faded; }, [&](const Color& c) { faded = c; }, 0.0f, 0.5f);
    Seconds(0.2f);
    // The fade must read the colour afresh before each write; a copy kept from its start would put
    // red back to 0.3.
    faded.r = 0.9f;  // another writer: the fade only owns alpha
    Seconds(0.3f);
    EXPECT_EQ(faded, (Color{0.9f, 0.3f, 0.3f, 0.0f}));
}

}  // namespace
}  // namespace engine::test
