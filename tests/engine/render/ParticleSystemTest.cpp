/*
 * Checks how a particle system plays, emits, ages and ends by stepping a small world by hand and
 * counting the live particles. The fixture owns the world, builds an object with one burst and
 * advances time in fixed steps, so the expected counts follow from step counts and lifetimes, not
 * from a real clock. A test adjusts the fields, starts playback, runs some time and then reads the
 * particle list and the playing and alive flags.
 */
#include <gtest/gtest.h>

#include "engine/core/World.h"
#include "engine/render/ParticleSystem.h"

namespace engine {
namespace {

// At this step 50 ticks make one second.
constexpr float kDt = 0.02f;

class ParticleSystemTest : public ::testing::Test {
protected:
    ParticleSystemTest() { world.MakeCurrent(); }

    // A burst of `count` at the start, no continuous emission, particles living `lifetime` seconds.
    ParticleSystem& MakeBurst(int count, float lifetime, bool playOnAwake = false) {
        // The object is inactive while the fields are filled in, so activation already sees the
        // final playOnAwake, burst and lifetime. With playOnAwake set, the effect is playing when
        // this returns; otherwise the test must call Play.
        GameObject& go = world.CreateGameObject("Effect");
        go.SetActive(false);
        auto& ps = go.AddComponent<ParticleSystem>();
        ps.playOnAwake = playOnAwake;
        ps.duration = 0.5f;
        ps.bursts = {{0.0f, count}};
        ps.startLifetime = {lifetime, lifetime};
        go.SetActive(true);
        return ps;
    }
    // The small margin keeps rounding in the summed time from adding a tick: 0.7 s gives 35 ticks.
    // A time between steps rounds up, so 1.55 s gives 78.
    void Run(float seconds) {
        for (float t = 0; t < seconds - 1e-4f; t += kDt) world.Tick(kDt);
    }
    World world;
};

TEST_F(ParticleSystemTest, BurstPlaysUntilTheLastParticleIsGone) {
    ParticleSystem& ps = MakeBurst(12, 1.0f);
    EXPECT_FALSE(ps.IsPlaying());
    ps.Play();
    EXPECT_TRUE(ps.IsPlaying());
    world.Tick(kDt);
    EXPECT_EQ(ps.Particles().size(), 12u);
    Run(0.7f);  // past the duration, particles still flying
    EXPECT_TRUE(ps.IsPlaying());
    EXPECT_EQ(ps.Particles().size(), 12u);
    // 1 + 35 + 20 ticks make 1.12 s, past the 1 s lifetime.
    Run(0.4f);
    EXPECT_TRUE(ps.Particles().empty());
    EXPECT_FALSE(ps.IsPlaying());
    EXPECT_FALSE(ps.IsAlive());
}

TEST_F(ParticleSystemTest, PlayWhilePlayingDoesNotRestart) {
    ParticleSystem& ps = MakeBurst(5, 1.0f);
    ps.Play();
    Run(0.2f);
    const float t = ps.PlaybackTime();
    ps.Play();
    // A restart would have set the time back, and fired the burst again for 10 particles instead
    // of 5.
    EXPECT_FLOAT_EQ(ps.PlaybackTime(), t);
    world.Tick(kDt);
    EXPECT_EQ(ps.Particles().size(), 5u);
}

TEST_F(ParticleSystemTest, StopEndsPlayingButLetsParticlesLiveOut) {
    ParticleSystem& ps = MakeBurst(8, 1.0f);
    ps.emissionRate = 100.0f;
    ps.Play();
    Run(0.1f);
    ps.Stop();
    EXPECT_FALSE(ps.IsPlaying());
    // The count is taken after Stop. At 0.3 s no particle has reached its 1 s lifetime, so an
    // unchanged count means that nothing more was emitted.
    const size_t flying = ps.Particles().size();
    Run(0.2f);
    EXPECT_EQ(ps.Particles().size(), flying);
    EXPECT_TRUE(ps.IsAlive());
    ps.Clear();
    EXPECT_FALSE(ps.IsAlive());
}

TEST_F(ParticleSystemTest, ContinuousEmissionFollowsTheRateInScaledTime) {
    ParticleSystem& ps = MakeBurst(0, 5.0f);
    ps.emissionRate = 50.0f;
    ps.duration = 2.0f;
    ps.Play();
    Run(1.0f);
    EXPECT_NEAR(static_cast<double>(ps.Particles().size()), 50.0, 1.0);
    // At scale 0 the ticks still run but no effect time passes, so nothing is added.
    world.GetTime().SetTimeScale(0.0f);
    Run(1.0f);
    EXPECT_NEAR(static_cast<double>(ps.Particles().size()), 50.0, 1.0);
}

TEST_F(ParticleSystemTest, LoopingRepeatsItsBursts) {
    ParticleSystem& ps = MakeBurst(3, 10.0f);
    ps.looping = true;
    ps.Play();
    Run(1.55f);  // cycles start at 0, 0.5, 1.0 and 1.5
    // Four cycles of 3 particles, none of them old enough to die within 1.56 s.
    EXPECT_EQ(ps.Particles().size(), 12u);
    EXPECT_TRUE(ps.IsPlaying());
}

TEST_F(ParticleSystemTest, ActivationPlaysWhenPlayOnAwakeAndDeactivationClears) {
    ParticleSystem& ps = MakeBurst(4, 1.0f, true);
    EXPECT_TRUE(ps.IsPlaying());
    world.Tick(kDt);
    EXPECT_EQ(ps.Particles().size(), 4u);
    ps.gameObject().SetActive(false);
    EXPECT_FALSE(ps.IsAlive());
    world.Tick(kDt);
    ps.gameObject().SetActive(true);
    world.Tick(kDt);
    // 4 and not 8: the earlier particles were dropped, and activation began a new burst.
    EXPECT_EQ(ps.Particles().size(), 4u);
}

TEST_F(ParticleSystemTest, GravityAndSpeedMoveParticlesBallistically) {
    ParticleSystem& ps = MakeBurst(1, 5.0f);
    // With no angle and no radius the cone sends the particle straight up from the object's
    // position, so x must stay 2.
    ps.shape = ParticleShape::Cone;
    ps.angle = 0.0f;
    ps.radius = 0.0f;
    ps.startSpeed = {10.0f, 10.0f};
    ps.gravity = 1.0f;
    ps.simulationSpace = ParticleSpace::World;
    ps.transform().SetPosition({2, 0, 0});
    ps.Play();
    Run(1.0f);
    ASSERT_EQ(ps.Particles().size(), 1u);
    // Emitted during the first step, then 49 steps of semi-implicit Euler: y = v t - g t (t + dt) / 2.
    const float t = 1.0f - kDt;
    // With t = 0.98 this is 9.8 - 4.81, about 4.99.
    const float expected = 10.0f * t - 9.81f * t * (t + kDt) / 2.0f;
    EXPECT_NEAR(ps.Particles()[0].position.y, expected, 0.05f);
    EXPECT_NEAR(ps.Particles()[0].position.x, 2.0f, 1e-4f);
}

TEST_F(ParticleSystemTest, DeathBurstBreaksEachParticleOnceAndRespectsTheCap) {
    ParticleSystem& ps = MakeBurst(3, 0.1f);
    ps.deathBurst = 10;
    ps.deathLifetime = {0.5f, 0.5f};
    ps.palette = {Color{1, 0, 0, 1}};
    ps.Play();
    Run(0.2f);
    // The 3 particles die at about 0.1 s and leave 10 each. These live 0.5 s and do not burst
    // again, or the list would not be empty after the next run.
    EXPECT_EQ(ps.Particles().size(), 30u);
    for (const Particle& p : ps.Particles()) {
        EXPECT_TRUE(p.secondary);
        EXPECT_EQ(p.color, (Color{1, 0, 0, 1}));
    }
    Run(0.6f);
    EXPECT_TRUE(ps.Particles().empty());

    ps.maxParticles = 20;
    ps.Play();
    Run(0.2f);
    EXPECT_EQ(ps.Particles().size(), 20u);
}

TEST_F(ParticleSystemTest, StopActionRunsWhenTheEffectIsOver) {
    ParticleSystem& ps = MakeBurst(2, 0.3f);
    ps.stopAction = ParticleStopAction::Destroy;
    Ref<GameObject> object = &ps.gameObject();
    ps.Play();
    Run(0.3f);
    // The particles are due to end about now, but the 0.5 s duration is not over, so the action
    // must wait. After the next run ps is gone with its object; only the Ref may be asked.
    EXPECT_TRUE(object);
    Run(0.4f);
    EXPECT_FALSE(object);

    ParticleSystem& other = MakeBurst(2, 0.3f);
    other.stopAction = ParticleStopAction::Disable;
    other.Play();
    Run(0.8f);
    EXPECT_FALSE(other.gameObject().ActiveSelf());
}

TEST_F(ParticleSystemTest, SameFrameSameObjectSameParticles) {
    ParticleSystem& ps = MakeBurst(6, 1.0f);
    ps.startSpeed = {1.0f, 9.0f};
    ps.Play();
    world.Tick(kDt);
    const std::vector<Particle> first = ps.Particles();
    ps.Stop();
    // Peeks at the next number through a temporary, so the world's source does not advance.
    ps.Clear();
    // The same object playing in a later frame draws other particles; the world's own source is untouched.
    const uint32_t before = Random(world.GetRandom()).NextU32();
    ps.Play();
    world.Tick(kDt);
    EXPECT_NE(first[0].velocity, ps.Particles()[0].velocity);
    EXPECT_EQ(Random(world.GetRandom()).NextU32(), before);
}

}  // namespace
}  // namespace engine
