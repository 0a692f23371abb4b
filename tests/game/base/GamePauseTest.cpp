/*
 * Shows that a pause stops everything driven by game time while frames go on. The fixture puts a
 * falling body, a tween, a waiting routine and a timed destruction into one world. The single test
 * lets them run briefly, pauses, compares them with values taken before the pause, then resumes
 * and expects each to go on.
 */
#include "game/base/GamePause.h"

#include <gtest/gtest.h>

#include "engine/audio/Audio.h"
#include "engine/core/TypeDefinition.h"
#include "engine/core/World.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "engine/tween/Tweens.h"
#include "support/Frame.h"

namespace game::test {
namespace {

// Counts its Updates and finishes a routine after half a second of game time.
class Waiter : public engine::Component {
    ENGINE_TYPE(Waiter, engine::Component)
public:
    bool waited = false;
    int updates = 0;
    void Start() override { StartRoutine(Wait()); }
    // Counts frames and not game time, so it keeps rising during a pause.
    void Update() override { ++updates; }

private:
    engine::Routine Wait() {
        co_await engine::Wait{0.5f};
        waited = true;
    }
};
ENGINE_DEFINE_TYPE(Waiter)

// Everything that runs on game time, in one world: a falling body, a tween, a routine, a timed destruction.
class GamePauseTest : public ::testing::Test {
protected:
    GamePauseTest() {
        // Requested first, so the physics service exists before the collider and the body are
        // added.
        world_.Service<engine::PhysicsWorld>();
        falling_.AddComponent<engine::SphereCollider>();
        falling_.AddComponent<engine::Rigidbody>();
        engine::Tweens::Move(tweened_.transform(), {10, 0, 0}, 1.0f).SetEase(engine::Ease::Linear);
        world_.Destroy(doomed_, 0.5f);
    }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) world_.Tick(kFrame);
    }

    // Must stay the first member: the references below are initialised from it in order of
    // declaration.
    engine::World world_;
    engine::GameObject& falling_ = world_.CreateGameObject("Falling");
    engine::GameObject& tweened_ = world_.CreateGameObject("Tweened");
    engine::GameObject& doomed_ = world_.CreateGameObject("Doomed");
    // Turns false once the object is destroyed, when the plain reference above may no longer be
    // used.
    engine::Ref<engine::GameObject> doomedRef_{&doomed_};
    Waiter& waiter_ = world_.CreateGameObject("Waiter").AddComponent<Waiter>();
    GamePause& pause_ = GamePause::Of(world_);
};

TEST_F(GamePauseTest, WhilePausedNothingThatRunsOnGameTimeMovesAndAllGoesOnAfter) {
    // A scale other than 1 shows that resuming restores the earlier value and does not just reset
    // it.
    world_.GetTime().SetTimeScale(0.8f);
    // Must stay under half a second of game time, so the routine and the destruction are still
    // pending at the pause.
    Frames(5);
    const glm::vec3 fallAt = falling_.transform().Position();
    const glm::vec3 tweenAt = tweened_.transform().Position();
    const double clock = world_.GetTime().TimeSeconds();
    ASSERT_LT(fallAt.y, 0.0f) << "falling before the pause";
    ASSERT_GT(tweenAt.x, 0.0f);

    std::vector<bool> heard;
    pause_.OnPausedChanged.Add(engine::HandlerKey::Of(&heard, 0), [&](bool p) { heard.push_back(p); });
    pause_.SetPaused(true);
    // A repeated pause must change nothing: the handler hears a single true, and the remembered
    // scale stays 0.8.
    pause_.SetPaused(true);
    EXPECT_TRUE(engine::Audio::Of(world_).GamePaused());
    const int updates = waiter_.updates;
    Frames(100);
    EXPECT_EQ(falling_.transform().Position(), fallAt);
    EXPECT_EQ(tweened_.transform().Position(), tweenAt);
    EXPECT_EQ(world_.GetTime().TimeSeconds(), clock);
    EXPECT_FALSE(waiter_.waited);
    EXPECT_TRUE(doomedRef_);
    EXPECT_EQ(waiter_.updates, updates + 100) << "frames still run: the interface answers";

    pause_.SetPaused(false);
    EXPECT_EQ(world_.GetTime().TimeScale(), 0.8f) << "the time scale from before the pause";
    EXPECT_FALSE(engine::Audio::Of(world_).GamePaused());
    // With the first 5 frames this makes 45 at scale 0.8, worth 36 full frames, which must exceed
    // the half second both waits need.
    Frames(40);
    EXPECT_LT(falling_.transform().Position().y, fallAt.y);
    EXPECT_GT(tweened_.transform().Position().x, tweenAt.x);
    EXPECT_TRUE(waiter_.waited);
    EXPECT_FALSE(doomedRef_);
    EXPECT_EQ(heard, (std::vector<bool>{true, false}));
}

}  // namespace
}  // namespace game::test
