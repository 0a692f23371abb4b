/*
 * Tests what game code can do to a running tween: kill, complete, pause, destroy its target or
 * hold its handle too long. Each test starts tweens on the fixture's box or a second object,
 * advances whole frames, acts, and then often runs on to show that nothing more is written. Unless
 * a test sets another ease, halfway in time means 0.75 of the way, as the default curve is
 * OutQuad.
 */
#include "TweenFixture.h"

namespace engine::test {
namespace {

using ::testing::ElementsAre;

class TweenControl : public TweenFixture {};

// Every row stops the same one second tween at 0.5 s, when x is 0.75. A plain kill leaves it
// there; the others jump to 1. OnComplete runs only when true is passed, both for Kill and for
// Complete.
TEST_F(TweenControl, KillStopsWhereItIsCompleteJumpsToTheEnd) {
    struct Case {
        const char* name;
        std::function<int(Transform&)> stop;
        float expectedX;
        bool completeCallback;
    };
    const Case cases[] = {
        {"kill", [](Transform& x) { return Tweens::Kill(x); }, 0.75f, false},
        {"kill completing", [](Transform& x) { return Tweens::Kill(x, true); }, 1.0f, true},
        {"complete", [](Transform& x) { return Tweens::Complete(x); }, 1.0f, false},
        {"complete with callbacks", [](Transform& x) { return Tweens::Complete(x, true); }, 1.0f, true},
    };
    for (const Case& c : cases) {
        // The rows share one transform, so x must be back at 0 before the next tween reads its
        // start.
        t.SetLocalPosition({});
        bool completed = false;
        int updates = 0;
        Tweens::LocalMoveX(t, 1.0f, 1.0f).OnComplete([&] { completed = true; }).OnUpdate([&] { ++updates; });
        Seconds(0.5f);
        const int updatesBefore = updates;
        EXPECT_EQ(c.stop(t), 1) << c.name;
        EXPECT_NEAR(t.LocalPosition().x, c.expectedX, 1e-4f) << c.name;
        EXPECT_EQ(completed, c.completeCallback) << c.name;
        EXPECT_FALSE(Tweens::IsTweening(t)) << c.name;
        // Where callbacks were not asked for, the jump to the end must not call OnUpdate either.
        if (!c.completeCallback) {
            EXPECT_EQ(updates, updatesBefore) << c.name;
        }
        Seconds(1.0f);
        EXPECT_NEAR(t.LocalPosition().x, c.expectedX, 1e-4f) << c.name;
    }
}

TEST_F(TweenControl, TargetsAreKeptApart) {
    GameObject& other = world.CreateGameObject("Other");
    Tweens::LocalMoveX(t, 1.0f, 1.0f);
    Tweens::LocalMoveX(other.transform(), 1.0f, 1.0f);
    EXPECT_EQ(Tweens::Kill(other.transform()), 1);
    Seconds(1.0f);
    EXPECT_FLOAT_EQ(t.LocalPosition().x, 1.0f);
    EXPECT_FLOAT_EQ(other.transform().LocalPosition().x, 0.0f);
    // The tween on t finished by itself at 1 s, so there is nothing left to count.
    EXPECT_EQ(Tweens::Kill(t), 0);
}

TEST_F(TweenControl, CompleteLeavesEndlessLoopsRunning) {
    Tweens::LocalMoveX(t, 1.0f, 1.0f).SetLoops(-1);
    // An endless loop has no end to jump to, so Complete skips it and does not count it. Kill
    // removes it even when asked to complete.
    EXPECT_EQ(Tweens::Complete(t), 0);
    EXPECT_TRUE(Tweens::IsTweening(t));
    EXPECT_EQ(Tweens::Kill(t, true), 1);
    EXPECT_FALSE(Tweens::IsTweening(t));
}

TEST_F(TweenControl, SecondPunchAfterCompletingTheFirstStartsFromRest) {
    t.SetLocalScale(glm::vec3(1));
    Tweens::PunchScale(t, glm::vec3(1), 0.33f);
    Seconds(0.06f);
    EXPECT_NE(t.LocalScale(), glm::vec3(1));
    // A punch returns to the scale it started from. Without completing the first one, the second
    // would take the displaced scale as its rest and leave the box at the wrong size.
    Tweens::Complete(t);
    EXPECT_EQ(t.LocalScale(), glm::vec3(1));
    Tweens::PunchScale(t, glm::vec3(1), 0.33f);
    Seconds(0.5f);
    EXPECT_EQ(t.LocalScale(), glm::vec3(1));
}

TEST_F(TweenControl, DestroyedTargetStopsSilently) {
    bool completed = false;
    Tweens::LocalMoveX(t, 1.0f, 0.5f).OnComplete([&] { completed = true; });
    Seconds(0.1f);
    // The key is taken while the box is alive. After the next tick t and box refer to a deleted
    // object, so the rest of the test uses only the key and the service.
    const void* key = Tweens::TargetOf(t);
    Destroy(box);
    world.Tick(kFrame);  // deleted at the end of this frame
    // Completing by the dead target's key must not write through the tween's setter.
    EXPECT_FALSE(world.Service<TweenSystem>().IsTweening(key));
    world.Service<TweenSystem>().Complete(key, true);
    Seconds(1.0f);
    EXPECT_FALSE(completed);
    EXPECT_EQ(world.Service<TweenSystem>().ActiveCount(), 0u);
}

TEST_F(TweenControl, HandlesOutliveTheirTweens) {
    Tween tween = Tweens::LocalMoveX(t, 1.0f, 0.1f);
    EXPECT_TRUE(tween.IsActive());
    Seconds(0.2f);
    EXPECT_FALSE(tween.IsActive());
    // A new tween may take the old one's slot; the old handle must not reach it.
    Tween next = Tweens::LocalMoveY(t, 1.0f, 1.0f);
    tween.Kill();
    // Had this delay reached the new tween, y could not arrive at 1 within the second that
    // follows.
    tween.SetDelay(5);
    EXPECT_TRUE(next.IsActive());
    Seconds(1.0f);
    EXPECT_FLOAT_EQ(t.LocalPosition().y, 1.0f);
    // A handle that was never given a tween is inactive, and killing it does nothing.
    EXPECT_FALSE(Tween{}.IsActive());
    Tween{}.Kill();
}

TEST_F(TweenControl, CallbacksMayStartKillAndCompleteTweens) {
    // A chain made from completion callbacks, and a tween killing itself from its own update.
    Tweens::LocalMoveX(t, 1.0f, 0.2f).OnComplete([&] {
        calls.push_back("first");
        Tweens::LocalMoveX(t, 2.0f, 0.2f).OnComplete([&] { calls.push_back("second"); });
    });
    // The first tween ends at 0.2 s and the one its callback starts at about 0.4 s, so half a
    // second covers both.
    Seconds(0.5f);
    EXPECT_THAT(calls, ElementsAre("first", "second"));
    EXPECT_FLOAT_EQ(t.LocalPosition().x, 2.0f);

    // Declared before the tween is made because the lambda captures it by reference; it is
    // assigned before the first tick can call the lambda.
    Tween self;
    int updates = 0;
    self = Tweens::LocalMoveY(t, 1.0f, 1.0f).OnUpdate([&] {
        if (++updates == 3) self.Kill();
    });
    Seconds(1.0f);
    EXPECT_EQ(updates, 3);
    EXPECT_FALSE(self.IsActive());

    // Completing every tween of a target from a callback of a tween of another.
    GameObject& other = world.CreateGameObject("Other");
    Tweens::LocalMoveZ(t, 5.0f, 1.0f);
    // This one ends at 0.1 s and completes the tween on t from inside the system's own update.
    // Left alone, z would be only 1.8 at 0.2 s, since OutQuad(0.2) is 0.36.
    Tweens::LocalMoveZ(other.transform(), 1.0f, 0.1f).OnComplete([&] { Tweens::Complete(t); });
    Seconds(0.2f);
    EXPECT_FLOAT_EQ(t.LocalPosition().z, 5.0f);
}

TEST_F(TweenControl, PauseHoldsTheClock) {
    Tween tween = Tweens::LocalMoveX(t, 1.0f, 1.0f).SetEase(Ease::Linear);
    Seconds(0.2f);
    tween.Pause();
    Seconds(0.5f);
    // The 0.5 s spent paused do not count: x stays at 0.2, and 0.2 s after Play it is 0.4 rather
    // than 0.9.
    EXPECT_NEAR(t.LocalPosition().x, 0.2f, 1e-4f);
    tween.Play();
    Seconds(0.2f);
    EXPECT_NEAR(t.LocalPosition().x, 0.4f, 1e-4f);
}

}  // namespace
}  // namespace engine::test
