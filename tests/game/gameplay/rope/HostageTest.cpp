/*
 * Follows a hostage through its two ends, lost on a hazard or saved in a safe zone, and checks how
 * its ropes are registered. The first fixture builds a lone hostage in a small physics world and
 * either lets it fall or hands it contacts directly. The second hangs one in the live game level,
 * where a thrown object cuts it loose and a trigger reports it to the hostage manager. Reports,
 * haptics and the delayed removal of the root are what the tests observe.
 */
#include "game/gameplay/Hostage.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "RopeScene.h"
#include "engine/core/Paths.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Collision.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/ParticleSystem.h"
#include "game/base/Constants.h"
#include "game/core/GameManager.h"
#include "game/core/Level.h"
#include "game/core/LevelManager.h"
#include "game/gameplay/HostageDamageSetter.h"
#include "game/gameplay/HostageDetector.h"
#include "game/gameplay/HostageManager.h"
#include "game/gameplay/Rope.h"
#include "support/GameSceneTest.h"

namespace game::test {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;
using Layers = Constants::GameConst;

// The layer is what makes this box harmful; tests change it later to turn the same box into
// something harmless. The position is in world space even when a parent is given.
engine::BoxCollider& Hazard(engine::World& world, engine::Transform* parent, const glm::vec3& at) {
    engine::GameObject& go = world.CreateGameObject("Hazard", parent);
    go.SetLayer(Layers::LAYER_DESTROYER_ID);
    go.transform().SetPosition(at);
    auto& box = go.AddComponent<engine::BoxCollider>();
    box.SetSize({3, 0.2f, 2});
    return box;
}

class HostageTest : public RopeScene {
protected:
    // A hostage with no rope above a hazard; it drops onto it foot first.
    void DropOntoHazard() {
        // The foot's lower face starts at 1.0 - 0.45 - 0.1 = 0.45 and the hazard's top is at 0.1,
        // so the foot falls 0.35 units and touches before the body, whose lower face is at 0.7.
        hanging_ = Hang({0, 1.0f, 0}, {});
        engine::GameObject& effect = world_.CreateGameObject("HitEffect", &hanging_.hostage->transform());
        auto& particles = effect.AddComponent<engine::ParticleSystem>();
        // Not playing by itself means that a playing effect later can only have been started by
        // the damage.
        particles.playOnAwake = false;
        particles.duration = 2.0f;
        hanging_.hostage->particleSystem = &particles;
        hazard_ = &Hazard(world_, nullptr, {0, 0, 0});
        hanging_.hostage->OnHostageDamaged.Add(engine::HandlerKey::Of(this, 1), [this] { ++damageReports_; });
    }
    // A contact made by hand, so a test can choose which component receives it and how often,
    // independent of the simulation. It needs DropOntoHazard to have set the hazard.
    engine::Collision HazardContact() const {
        engine::Collision c;
        c.collider = hazard_;
        c.gameObject = &hazard_->gameObject();
        return c;
    }

    Hanging hanging_;
    engine::BoxCollider* hazard_ = nullptr;
    int damageReports_ = 0;
};

TEST_F(HostageTest, AFootOnAHazardLosesTheHostageWithoutAHapticOfItsOwn) {
    DropOntoHazard();
    // Taken before the fall, as the hostage that holds the pointer is soon removed.
    const engine::Ref<engine::ParticleSystem> effect = hanging_.hostage->particleSystem;
    // Stops at the first report, with 50 frames as the limit, so the checks below see the state
    // right after the hit and before the delayed removal.
    for (int i = 0; i < 50 && damageReports_ == 0; ++i) Frames(1);
    EXPECT_EQ(damageReports_, 1) << "SetDamage raises it once";
    EXPECT_THAT(Haptics(), IsEmpty());
    // The foot reports through its own component, and that path leaves the hostage's flag unset; a
    // contact of the main body sets it.
    EXPECT_FALSE(hanging_.hostage->Damaged());
    ASSERT_TRUE(effect);
    EXPECT_TRUE(effect->IsPlaying());
    EXPECT_EQ(effect->transform().Parent(), nullptr) << "the hit effect outlives the hostage";
    Seconds(0.12f);
    EXPECT_FALSE(hanging_.root) << "removed 0.1 s later";
    EXPECT_TRUE(effect);
}

TEST_F(HostageTest, TheMainBodyOnAHazardPlaysTheFailureHapticOnceHoweverOftenItTouches) {
    DropOntoHazard();
    Frames(1);
    Hostage& hostage = *hanging_.hostage;
    // After a single frame the foot is still in the air, so all reports come from these calls:
    // three contacts with two reports each make 6. The haptic must not repeat with them.
    for (int i = 0; i < 3; ++i) hostage.OnCollisionEnter(HazardContact());
    EXPECT_EQ(damageReports_, 6) << "raised by the contact and again by SetDamage";
    EXPECT_TRUE(hostage.Damaged());
    EXPECT_THAT(Haptics(), ElementsAre("failure"));
}

TEST_F(HostageTest, ContactsOnOtherLayersChangeNothing) {
    DropOntoHazard();
    Frames(1);
    for (int layer : {0, Layers::LAYER_AMMUNATION_ID, Layers::LAYER_WOOD_ID, Layers::LAYER_ROCK_ID, Layers::LAYER_BOMB_ID}) {
        hazard_->gameObject().SetLayer(layer);
        hanging_.hostage->OnCollisionEnter(HazardContact());
        // Both receivers are tried on each layer, since the body and the foot filter contacts
        // separately.
        hanging_.foot->GetComponent<HostageDamageSetter>()->OnCollisionEnter(HazardContact());
    }
    EXPECT_EQ(damageReports_, 0);
    // Longer than the 0.1 s removal delay, so a removal wrongly scheduled above would show, yet
    // too short for the foot to reach the box.
    Seconds(0.2f);
    EXPECT_TRUE(hanging_.root);
}

TEST_F(HostageTest, RemovingTheSameRopeTwiceRemovesItOnce) {
    const Hanging hanging = Hang({0, 0, 0}, {{-1, 2.3f, 0}, {1, 2.3f, 0}, {0, 2.3f, 0}});
    Frames(1);
    Hostage& hostage = *hanging.hostage;
    ASSERT_EQ(hostage.UsedRopes().size(), 3u);
    hostage.AddRope(hanging.ropes[0].Get());
    EXPECT_EQ(hostage.UsedRopes().size(), 3u) << "a rope is listed once";
    hostage.RemoveRope(hanging.ropes[0].Get());
    hostage.RemoveRope(hanging.ropes[0].Get());
    EXPECT_THAT(hostage.UsedRopes(), ElementsAre(hanging.ropes[1].Get(), hanging.ropes[2].Get()));
    // Two ropes still hold the hostage, so its body must keep its constraints.
    EXPECT_NE(hanging.body->Constraints(), engine::RigidbodyConstraints::None);
}

TEST_F(HostageTest, AHostageNoRopeRegisteredWithIgnoresRemoveRope) {
    const Hanging hanging = Hang({0, 0, 0}, {});
    Frames(1);
    // The rope list is empty before and after this call. Constraints still in place show that an
    // empty list alone does not free the body.
    hanging.hostage->RemoveRope(nullptr);
    EXPECT_NE(hanging.body->Constraints(), engine::RigidbodyConstraints::None);
}

// The whole game scene: a hostage hanging in the live level over a safe zone, counted by the tally.
class SafeZoneTest : public GameSceneTest {
protected:
    void SetUp() override {
        engine::Paths::SetAssetDir(ROPESHOT_ASSET_DIR);
        Launch({.hostages = 0});
        BeginAim();
        engine::Transform& level = Levels().CurrentLevelContainer()->transform();
        templates_ = MakeRopeTemplates(*world_);
        hanging_ = HangHostage(*world_, &level, templates_, {0, 0, 0}, {{0, 2.3f, 0}});
        engine::GameObject& zone = world_->CreateGameObject("SafeZone", &level);
        // The zone's top is at -1.75, well below the hanging foot, whose lower face is at about
        // -0.55. Only a fall can bring the hostage in.
        zone.transform().SetPosition({0, -2.0f, 0});
        auto& trigger = zone.AddComponent<engine::BoxCollider>();
        // Wide: the throw's push carries the falling hostage along its flight.
        trigger.SetSize({12, 0.5f, 2});
        trigger.SetIsTrigger(true);
        zone.AddComponent<HostageDetector>().hostageManager = &Hostages();
        // The level was launched with no hostages, so the manager has to collect them again now
        // that one hangs in it; the tests rely on a tally of 1.
        Hostages().Reset();
        // Lets the rope settle before the handlers are added, so the events list starts with what
        // the test itself causes.
        Seconds(0.3f);
        Hostages().OnHostageSaved.Add(engine::HandlerKey::Of(this, 1), [this] { events_.push_back("saved"); });
        Hostages().OnHostagesSaved.Add(engine::HandlerKey::Of(this, 2), [this] { events_.push_back("all saved"); });
    }

    RopeTemplates templates_;
    Hanging hanging_;
    std::vector<std::string> events_;
};

TEST_F(SafeZoneTest, AReleasedHostageFallingIntoASafeZoneIsCountedAndRemoved) {
    ASSERT_EQ(Hostages().LevelHostages().size(), 1u);
    Frames(20);
    EXPECT_THAT(events_, IsEmpty()) << "a hanging hostage stays in play";
    // Hits the link at index 10 from one unit to the left, flying right.
    ThrowAtLink(*world_, *hanging_.ropes[0], 10, Layers::LAYER_AMMUNATION_ID, {1, 0, 0});
    // Waits for both events, or 100 frames at most; the order is then checked too, the single save
    // before the completed tally.
    for (int i = 0; i < 100 && events_.size() < 2; ++i) Frames(1);
    EXPECT_THAT(events_, ElementsAre("saved", "all saved"));
    EXPECT_FALSE(hanging_.hostage) << "the Hostage component goes at once";
    EXPECT_EQ(Manager().CurrentGameState(), GameState::Complete);
    // A superset, as further haptics may be played along the way.
    EXPECT_THAT(Haptics(), ::testing::IsSupersetOf({"light_impact", "medium_impact", "success"}));
    Seconds(0.12f);
    EXPECT_FALSE(hanging_.root);
}

TEST_F(SafeZoneTest, ABodyPartOnTheHostageLayerChangesNothing) {
    // Starts 0.75 units above the zone's top and within its width, beside the hostage. It has the
    // hostage layer but no Hostage component, so the layer alone must not count as a save.
    Throw(*world_, {1.0f, -1.0f, 0}, {0, -10.0f, 0}, Layers::LAYER_HOSTAGE_ID);
    Frames(20);
    EXPECT_THAT(events_, IsEmpty());
    EXPECT_EQ(Hostages().LevelHostages().size(), 1u);
}

}  // namespace
}  // namespace game::test
