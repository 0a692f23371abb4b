/*
 * Drives sequences through whole frames of the fixture's world and reads the results from
 * transforms, a captured float, the calls list and the log. The tests build a sequence in one
 * frame, tick the world, then compare positions at chosen times with values worked out by hand.
 * They cover placement, looping, death of a target, completing and killing by key, and additions
 * that are refused.
 */
#include "TweenFixture.h"
#include "engine/core/Log.h"

namespace engine::test {
namespace {

using ::testing::ElementsAre;

class TweenSequences : public TweenFixture {};

// Timeline: x of t runs 0 to 0.2 and y, joined to it, 0 to 0.4. The callback sits at 0.4, the
// interval lasts until 0.6 and x of o runs 0.6 to 0.8. The inserted z runs 0.1 to 0.2 and adds no
// length, which gives the 0.8 below.
TEST_F(TweenSequences, AppendJoinInsertIntervalsAndCallbacks) {
    GameObject& other = world.CreateGameObject("Other");
    Transform& o = other.transform();
    Sequence s = Tweens::NewSequence(world);
    s.Append(Tweens::LocalMoveX(t, 1.0f, 0.2f).SetEase(Ease::Linear))
        .Join(Tweens::LocalMoveY(t, 1.0f, 0.4f).SetEase(Ease::Linear))
        .AppendCallback(
            [&] { calls.push_back("after y at " + std::to_string(world.GetTime().TimeSeconds())); })
        .AppendInterval(0.2f)
        .Append(Tweens::LocalMoveX(o, 1.0f, 0.2f).SetEase(Ease::Linear))
        .Insert(0.1f, Tweens::LocalMoveZ(o, 1.0f, 0.1f).SetEase(Ease::Linear))
        .OnComplete([&] { calls.push_back("done"); });
    EXPECT_FLOAT_EQ(s.Duration(), 0.8f);

    Seconds(0.1f);
    EXPECT_NEAR(t.LocalPosition().x, 0.5f, 1e-4f);
    EXPECT_NEAR(t.LocalPosition().y, 0.25f, 1e-4f);
    // The inserted tween begins at just this moment, so z has not moved yet.
    EXPECT_FLOAT_EQ(o.LocalPosition().z, 0.0f);
    Seconds(0.1f);
    EXPECT_NEAR(t.LocalPosition().x, 1.0f, 1e-4f);
    EXPECT_NEAR(o.LocalPosition().z, 1.0f, 1e-4f);  // inserted at 0.1, over by 0.2
    Seconds(0.2f);
    EXPECT_NEAR(t.LocalPosition().y, 1.0f, 1e-4f);
    ASSERT_EQ(calls.size(), 1u);
    // "after y at " is 11 characters, so 16 keep the time to three decimals and leave out the
    // digits where summed float frame times may differ.
    EXPECT_EQ(calls[0].substr(0, 16), "after y at 0.400");
    Seconds(0.2f);
    EXPECT_FLOAT_EQ(o.LocalPosition().x, 0.0f);  // still in the interval
    Seconds(0.1f);
    EXPECT_NEAR(o.LocalPosition().x, 0.5f, 1e-4f);
    Seconds(0.1f);
    EXPECT_FLOAT_EQ(o.LocalPosition().x, 1.0f);
    // The wildcard stands for the timed entry checked above; the match also proves that each
    // callback ran once and in this order.
    EXPECT_THAT(calls, ElementsAre(::testing::_, "done"));
    EXPECT_FALSE(s.IsActive());
}

TEST_F(TweenSequences, EndlessPulseRestartsFromTheTop) {
    // The losing screen's label: opacity to 0 over 1 s, back to 1 over 1 s, for ever.
    float alpha = 1.0f;
    auto get = [&] { return alpha; };
    auto set = [&](const float& a) { alpha = a; };
    int laps = 0;
    Tweens::NewSequence(world)
        .Append(Tweens::To<float>(world, get, set, 0.0f, 1.0f))
        .Append(Tweens::To<float>(world, get, set, 1.0f, 1.0f))
        .AppendCallback([&] { ++laps; })
        .SetLoops(-1);
    // One lap lasts 2 s. OutQuad(0.5) is 0.75, so alpha is 0.25 halfway through the fade out and
    // 0.75 halfway through the fade in. The last half second carries the lap to its end, where the
    // callback counts it.
    for (int lap = 0; lap < 3; ++lap) {
        Seconds(0.5f);
        EXPECT_NEAR(alpha, 1.0f - OutQuad(0.5f), 1e-4f) << lap;
        Seconds(0.5f);
        EXPECT_NEAR(alpha, 0.0f, 1e-4f) << lap;
        Seconds(0.5f);
        EXPECT_NEAR(alpha, OutQuad(0.5f), 1e-4f) << lap;
        Seconds(0.5f);
    }
    EXPECT_EQ(laps, 3);
}

// A lap is 0.4 s: 0.2 of waiting, then 0.2 of movement. At 0.3 s x is halfway in time, 0.75 with
// the default ease. At 0.5 s the second lap is 0.1 s old and x must already be back at 0, although
// its tween has not begun again. At 0.8 s both laps are over.
TEST_F(TweenSequences, RestartPutsTweensBackToTheirStart) {
    Tweens::NewSequence(world).AppendInterval(0.2f).Append(Tweens::LocalMoveX(t, 1.0f, 0.2f)).SetLoops(2);
    Seconds(0.3f);
    EXPECT_NEAR(t.LocalPosition().x, OutQuad(0.5f), 1e-4f);
    Seconds(0.2f);  // second lap, still in the opening interval
    EXPECT_FLOAT_EQ(t.LocalPosition().x, 0.0f);
    Seconds(0.3f);
    EXPECT_FLOAT_EQ(t.LocalPosition().x, 1.0f);
}

TEST_F(TweenSequences, KilledWholeWhenAnObjectOfItDies) {
    GameObject& coin = world.CreateGameObject("Coin");
    bool completed = false;
    Tweens::NewSequence(world)
        .Append(Tweens::LocalMoveX(t, 1.0f, 0.2f))
        .Append(Tweens::LocalMoveX(coin.transform(), 1.0f, 0.2f))
        .OnComplete([&] { completed = true; });
    Seconds(0.1f);
    // The coin's own tween would start only at 0.2 s. Its death must still end the sequence now,
    // so x of t stops short of 1 and OnComplete is not called.
    Destroy(coin);
    Seconds(1.0f);
    EXPECT_FALSE(completed);
    EXPECT_LT(t.LocalPosition().x, 1.0f);
    EXPECT_EQ(world.Service<TweenSystem>().ActiveCount(), 0u);
}

TEST_F(TweenSequences, CompleteRunsTheRestAndKillByTargetMatchesTheSequence) {
    Sequence s = Tweens::NewSequence(world);
    s.Append(Tweens::LocalMoveX(t, 1.0f, 0.2f))
        .AppendCallback([&] { calls.push_back("callback"); })
        .Append(Tweens::LocalMoveY(t, 1.0f, 0.2f));
    s.SetTarget(&box);
    // Tweens inside a sequence are steered by it only.
    EXPECT_FALSE(Tweens::IsTweening(t));
    Seconds(0.1f);
    // The count is 1 because the sequence is matched as a whole, not its two tweens. x is under
    // way and y has not begun, yet both must reach their ends.
    EXPECT_EQ(world.Service<TweenSystem>().Complete(&box), 1);
    EXPECT_EQ(t.LocalPosition(), glm::vec3(1, 1, 0));
    EXPECT_TRUE(calls.empty());  // no callbacks unless asked

    Sequence again = Tweens::NewSequence(world);
    again.Append(Tweens::LocalMoveZ(t, 1.0f, 0.2f)).AppendCallback([&] { calls.push_back("callback"); });
    again.SetTarget(&box);
    // Passing true completes the sequence before removing it and runs its callbacks, even though
    // no frame has passed since it was made.
    EXPECT_EQ(world.Service<TweenSystem>().Kill(&box, true), 1);
    EXPECT_THAT(calls, ElementsAre("callback"));
}

TEST_F(TweenSequences, RejectsWhatCannotBePlaced) {
    LogCapture log;
    Tween endless = Tweens::LocalMoveX(t, 1.0f, 0.2f).SetLoops(-1);
    Tween placed = Tweens::LocalMoveY(t, 1.0f, 0.2f);
    Sequence first = Tweens::NewSequence(world);
    // The endless tween has no length, so nothing could follow it. It is refused with a warning
    // and only the second tween counts towards the 0.2 s.
    first.Append(endless).Append(placed);
    EXPECT_FLOAT_EQ(first.Duration(), 0.2f);
    Sequence second = Tweens::NewSequence(world);
    // This tween already belongs to the first sequence, and a tween can be placed only once, so
    // the second one stays empty.
    second.Append(placed);
    EXPECT_FLOAT_EQ(second.Duration(), 0.0f);
    first.Append(first);
    EXPECT_FLOAT_EQ(first.Duration(), 0.2f);
    EXPECT_TRUE(log.Contains("loops for ever"));
    // One warning for each refusal: the endless tween, the tween placed twice, and the sequence
    // added to itself.
    EXPECT_EQ(log.Count(LogLevel::Warning), 3u);
}

// A sequence starts counting in the frame it is made; what is added later would land at a time it has
// already passed. Where asserts are off the late additions are made, which is harmless here.
TEST_F(TweenSequences, AddingToASequenceAfterItsFrameNamesTheFix) {
    Sequence s = Tweens::NewSequence(world);
    s.Append(Tweens::LocalMoveX(t, 1.0f, 0.2f));
    Frames(1);
    // With asserts on, the statement runs in a child process, so the sequence here is unchanged by
    // it. The two patterns check different parts of the message.
    EXPECT_DEBUG_DEATH(s.Append(Tweens::LocalMoveY(t, 1.0f, 0.2f)), "add all in the frame it is made");
    EXPECT_DEBUG_DEATH(s.AppendInterval(0.1f), "or make a new one");
    // An old handle stays a safe no-op, as everywhere.
    s.Kill();
    Frames(1);
    s.Append(Tweens::LocalMoveY(t, 1.0f, 0.2f));
}

}  // namespace
}  // namespace engine::test
