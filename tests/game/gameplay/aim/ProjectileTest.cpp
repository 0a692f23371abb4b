/*
 * Launches authored projectiles and bombs at plain boxes on chosen layers and checks what a hit
 * does: sticking, bouncing off, triggering a rope link, shrinking away or blowing up. Launch
 * spawns a template and gives it a starting velocity, then the fixed 0.02 s frames carry it into
 * the target. Engine refs watch the objects whose removal is expected, since a plain reference
 * would dangle after that. Frame counts are chosen to fall just before or just after the moment
 * under test, so a change in frame length or lifetime means working them out again.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "AimFixture.h"
#include "engine/core/GameObject.h"
#include "engine/core/TypeDefinition.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Rigidbody.h"
#include "game/base/Constants.h"
#include "game/gameplay/Arrow.h"
#include "game/gameplay/Bomb.h"
#include "game/gameplay/Hammer.h"
#include "game/gameplay/Shuriken.h"

namespace game::test {
namespace {

using Layers = Constants::GameConst;

// Counts trigger entries of projectiles, as a rope link's handler would see them.
class LinkProbe : public engine::Component {
    ENGINE_TYPE(LinkProbe, engine::Component)
public:
    int entries = 0;
    void OnTriggerEnter(engine::Collider&) override { ++entries; }
};
ENGINE_DEFINE_TYPE(LinkProbe)

class ProjectileTest : public AssetWorldTest {
protected:
    engine::GameObject& Launch(const std::string& path, const glm::vec3& from, const glm::vec3& velocity) {
        engine::GameObject& projectile = Spawn(path, from);
        // VelocityChange ignores mass, so a heavy spear and a light arrow leave with the same
        // given velocity.
        projectile.GetComponent<engine::Rigidbody>()->AddForce(velocity, engine::ForceMode::VelocityChange);
        return projectile;
    }
};

class StickingTest : public ProjectileTest, public ::testing::WithParamInterface<const char*> {};

TEST_P(StickingTest, SticksIntoMovingWoodRidesWithItOnTheWreckLayerAndGoesAfterFourSeconds) {
    engine::GameObject& wood = Block("Plank", Layers::LAYER_WOOD_ID, {3, 0, -0.5f}, {0.4f, 2, 1});
    auto& woodBody = wood.AddComponent<engine::Rigidbody>();
    // A kinematic body neither falls nor gives way to the hit, so the plank moves just when the
    // test moves it.
    woodBody.SetIsKinematic(true);
    engine::GameObject& projectile = Launch(GetParam(), {0, 0, -0.5f}, {25, 0, 0});
    engine::Ref<engine::GameObject> ref(&projectile);
    // At 25 units/s the projectile covers 0.5 units a frame and meets the plank's near face at x =
    // 2.8 within about six frames. The rest of the 15 give it time to settle.
    Frames(15);
    ASSERT_TRUE(ref);
    EXPECT_EQ(projectile.transform().Parent(), &wood.transform());
    // Leaving the ammunition layer is what ends the projectile's contact with things that react to
    // ammunition, such as rope links.
    EXPECT_EQ(projectile.Layer(), Layers::LAYER_WRECK_ID);
    auto* body = projectile.GetComponent<engine::Rigidbody>();
    EXPECT_TRUE(body->IsKinematic());
    EXPECT_EQ(body->CollisionDetectionMode(), engine::CollisionDetectionMode::ContinuousSpeculative);
    // One suite covers several kinds of projectile, and this check applies just to those with a
    // Shuriken component.
    if (auto* shuriken = projectile.GetComponent<Shuriken>()) {
        EXPECT_FALSE(shuriken->Rotated());
    }

    // Riding along means that the offset to the plank stays the same after the plank jumps two
    // units up.
    const glm::vec3 offset = projectile.transform().Position() - wood.transform().Position();
    wood.transform().SetPosition({3, 2, -0.5f});
    Frames(5);
    const glm::vec3 moved = projectile.transform().Position() - wood.transform().Position();
    EXPECT_NEAR(moved.x, offset.x, 1e-3f);
    EXPECT_NEAR(moved.y, offset.y, 1e-3f);

    // 20 frames have already passed, 15 in flight and 5 after the move. A lifetime of 4 s is 200
    // frames, so 182 more end two frames beyond it.
    Frames(static_cast<int>(Arrow::kLifetime / kFrame) - 20 + 2);
    EXPECT_FALSE(ref);
}

INSTANTIATE_TEST_SUITE_P(EverySticker, StickingTest,
                         ::testing::Values("templates/ammunition/arrow.json", "templates/ammunition/ice-arrow.json",
                                           "templates/ammunition/fire-arrow.json", "templates/ammunition/stick-arrow.json",
                                           "templates/ammunition/spear.json", "templates/ammunition/shuriken.json",
                                           "templates/ammunition/lightsaber.json"));

TEST_F(ProjectileTest, ArrowStrikingRockIsDeflectedAndStaysAmmunition) {
    Block("Rock", Layers::LAYER_ROCK_ID, {2, 0, -0.5f}, {0.4f, 2, 1});
    engine::GameObject& arrow = Launch("templates/ammunition/arrow.json", {0, 0, -0.5f}, {20, 0, 0});
    Frames(15);
    // Staying unparented, on the ammunition layer and dynamic is the opposite of what wood does to
    // the same arrow, so the rock's layer makes the difference.
    EXPECT_EQ(arrow.transform().Parent(), nullptr);
    EXPECT_EQ(arrow.Layer(), Layers::LAYER_AMMUNATION_ID);
    EXPECT_FALSE(arrow.GetComponent<engine::Rigidbody>()->IsKinematic());
}

TEST_F(ProjectileTest, AtTheFastestAimAThinLinkTriggerIsNeverSkipped) {
    for (const char* path : {"templates/ammunition/arrow.json", "templates/ammunition/shuriken.json",
                             "templates/ammunition/hammer.json", "templates/ammunition/american-football-ball.json"}) {
        // At 30 units/s a projectile moves 0.6 units a frame, fifteen times the link's thickness
        // of 0.04, so testing positions once per frame could step right over it.
        engine::GameObject& link = Block("Link", Layers::LAYER_ROPE_ID, {4, 0, -0.5f}, {0.04f, 0.3f, 0.3f});
        link.GetComponent<engine::BoxCollider>()->SetIsTrigger(true);
        auto& probe = link.AddComponent<LinkProbe>();
        engine::GameObject& projectile = Launch(path, {0, 0.1f, -0.5f}, {30, 0, 0});
        Frames(20);
        // Exactly one entry is expected: zero would mean the link was skipped, and two would mean
        // that one pass counted twice.
        EXPECT_EQ(probe.entries, 1) << path;
        world_.Destroy(link);
        world_.Destroy(projectile);
        // One frame after the destruction lets the world drop both objects before the next
        // projectile starts on the same line.
        Frames(1);
    }
}

TEST_F(ProjectileTest, StuckArrowNoLongerReachesARopeLink) {
    engine::GameObject& wood = Block("Plank", Layers::LAYER_WOOD_ID, {2, 0, -0.5f}, {0.4f, 2, 1});
    engine::GameObject& arrow = Launch("templates/ammunition/arrow.json", {0, 0, -0.5f}, {20, 0, 0});
    Frames(10);
    // If the arrow had missed the plank, the zero entries below would prove nothing, so the test
    // stops here.
    ASSERT_EQ(arrow.transform().Parent(), &wood.transform());
    engine::GameObject& link = Block("Link", Layers::LAYER_ROPE_ID, {4, 0, -0.5f}, {0.04f, 0.3f, 0.3f});
    link.GetComponent<engine::BoxCollider>()->SetIsTrigger(true);
    auto& probe = link.AddComponent<LinkProbe>();
    // The link is moved right onto the arrow, so the two overlap and a missing entry cannot be a
    // matter of distance.
    link.transform().SetPosition(arrow.transform().Position());
    Frames(3);
    EXPECT_EQ(probe.entries, 0);
}

TEST_F(ProjectileTest, HammerShrinksBetweenTwoAndThreeSecondsAndGoesAtThreeAndAHalf) {
    engine::GameObject& hammer = Launch("templates/ammunition/hammer.json", {0, 50, 0}, {0, 0, 0});
    // Without gravity, and high above anything else, the hammer hits nothing, so time alone drives
    // the shrinking.
    hammer.GetComponent<engine::Rigidbody>()->SetUseGravity(false);
    ASSERT_FLOAT_EQ(hammer.GetComponent<Hammer>()->destroyDuration, 2.0f);
    engine::Ref<engine::GameObject> ref(&hammer);
    // 99 frames are 1.98 s, just before shrinking starts at 2 s. The later checks fall at 125
    // frames (2.5 s), 152 (3.04 s) and 177 (3.54 s).
    Frames(99);
    EXPECT_FLOAT_EQ(hammer.transform().LocalScale().x, 1.0f);
    Frames(26);
    const float midway = hammer.transform().LocalScale().x;
    EXPECT_GT(midway, 0.0f);
    EXPECT_LT(midway, 1.0f);
    Frames(27);
    EXPECT_NEAR(hammer.transform().LocalScale().x, 0.0f, 1e-4f);
    // At zero size the object still exists, and it is removed about half a second later.
    ASSERT_TRUE(ref);
    Frames(25);
    EXPECT_FALSE(ref);
}

struct BombCase {
    int layer;
    bool blows;
    std::vector<std::string> sounds;  // what the journal hears
};

class BombTest : public ProjectileTest, public ::testing::WithParamInterface<BombCase> {};

TEST_P(BombTest, BlowsUpWoodRockAndDestroyersOnlyAndGoesAQuarterSecondLater) {
    const auto& [layer, blows, sounds] = GetParam();
    engine::GameObject& target = Block("Target", layer, {0, -1, 0}, {3, 0.5f, 1});
    engine::GameObject& bomb = Spawn("templates/props/bomb.json", {0, 0.5f, 0});
    engine::Ref<engine::GameObject> targetRef(&target), bombRef(&bomb);
    // The ref is taken while the explosion is still reachable through the bomb, so it can be
    // followed after it leaves the bomb.
    engine::Ref<engine::GameObject> explosion(bomb.GetComponent<Bomb>()->explosionParticleSystemContainer.Get());
    ASSERT_TRUE(explosion);
    EXPECT_FALSE(explosion->ActiveSelf());
    int frames = 0;
    // The loop ends on the frame the target is gone. For layers the bomb ignores it runs the full
    // 60 frames, 1.2 s, which gives the bomb time to fall on the target.
    while (targetRef && frames < 60) {
        Frames(1);
        ++frames;
    }
    std::vector<std::string> heard;
    for (const auto& sound : run_.Journal("sound")) heard.push_back(sound.get<std::string>());
    // Order counts: the blast is heard before the breaking. Targets that do not blow up must leave
    // the journal empty.
    EXPECT_EQ(heard, sounds);
    if (!blows) {
        EXPECT_TRUE(targetRef);
        EXPECT_TRUE(bombRef);
        EXPECT_FALSE(explosion->ActiveSelf());
        return;
    }
    ASSERT_FALSE(targetRef);
    ASSERT_TRUE(explosion);
    EXPECT_TRUE(explosion->ActiveSelf());
    // The explosion is moved out of the bomb, so it goes on playing when the bomb is removed.
    EXPECT_NE(explosion->transform().Parent(), &bomb.transform());
    // 11 frames after the blast are 0.22 s and the bomb is still there. Two more make 0.26 s, just
    // past the quarter second.
    Frames(11);
    EXPECT_TRUE(bombRef);
    Frames(2);
    EXPECT_FALSE(bombRef);
    // The explosion outlives the bomb but not for long: 53 frames after the blast, about 1.06 s,
    // it must be gone too.
    Frames(40);
    EXPECT_FALSE(explosion);
}

INSTANTIATE_TEST_SUITE_P(Layers, BombTest,
                         ::testing::Values(BombCase{Layers::LAYER_WOOD_ID, true, {"bomb_blast", "wood_break"}},
                                           BombCase{Layers::LAYER_ROCK_ID, true, {"bomb_blast", "rock_break"}},
                                           BombCase{Layers::LAYER_DESTROYER_ID, true, {"bomb_blast"}},
                                           BombCase{0, false, {}}, BombCase{Layers::LAYER_HOSTAGE_ID, false, {}}));

}  // namespace
}  // namespace game::test
