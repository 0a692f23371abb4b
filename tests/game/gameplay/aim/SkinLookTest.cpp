/*
 * Checks what the player wears, holds and throws for each skin value, and how its body follows an
 * aim. A test picks a skin on the customization manager and then spawns the player, and the frame
 * inside SpawnPlayer lets the player dress itself before anything is read. The remaining tests
 * steer the player directly through EnableAiming, SetDirection, Shoot and EnableDance, and read
 * back the animator flags and transforms. Poses are read after whole frames, because the player
 * applies them while the world ticks.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <set>
#include <utility>

#include <glm/geometric.hpp>
#include <glm/gtc/quaternion.hpp>

#include "AimFixture.h"
#include "engine/anim/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/core/TypeDefinition.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "game/base/Constants.h"
#include "game/gameplay/Ammunition.h"
#include "game/gameplay/Arrow.h"
#include "game/gameplay/Hammer.h"
#include "game/gameplay/Player.h"
#include "game/gameplay/Shuriken.h"
#include "game/meta/CustomizationManager.h"

namespace game::test {
namespace {

using AmmunitionType = Enums::Customization::AmmunitionType;
using PlayerType = Enums::Customization::PlayerType;

// Runs a call once inside the next frame's updates, where the aiming calls the player.
class CallInUpdate : public engine::Component {
    ENGINE_TYPE(CallInUpdate, engine::Component)
public:
    std::function<void()> call;
    void Update() override {
        // The exchange empties the member before the function runs, so later frames do nothing and
        // a function that stores a new call does not have it wiped afterwards.
        if (call) std::exchange(call, nullptr)();
    }
};
ENGINE_DEFINE_TYPE(CallInUpdate)

class SkinLookTest : public AssetWorldTest {
protected:
    // Set the skin on customization_ before calling this, since the choice is made by the time the
    // function returns.
    Player& SpawnPlayer() {
        Player& player = *Spawn("templates/player/player.json", {-3, -4, 0}).GetComponent<Player>();
        Frames(1);
        return player;
    }
};

class PlayerSkinTest : public SkinLookTest, public ::testing::WithParamInterface<int> {};

TEST_P(PlayerSkinTest, WearsItsOwnClothAndColourOnly) {
    customization_->playerType = static_cast<PlayerType>(GetParam());
    Player& player = SpawnPlayer();
    const CustomPlayerSetup* setup = player.ChosenSetup();
    ASSERT_NE(setup, nullptr);
    EXPECT_EQ(static_cast<int>(setup->PlayerType), GetParam());
    ASSERT_FALSE(setup->ClothItems.empty());
    // Setups may share a cloth item, so the chosen setup's items are collected first and skipped
    // when the other setups are checked for being off.
    std::set<const engine::GameObject*> own;
    for (const auto& item : setup->ClothItems) {
        ASSERT_TRUE(item);
        EXPECT_TRUE(item->ActiveInHierarchy()) << item->Name();
        own.insert(item.Get());
    }
    for (const CustomPlayerSetup& other : player.customPlayerSetups) {
        for (const auto& item : other.ClothItems) {
            // Without this test an item listed by two setups would have to be both on and off.
            if (!own.contains(item.Get())) {
                EXPECT_FALSE(item->ActiveSelf()) << item->Name();
            }
        }
    }
    ASSERT_TRUE(player.meshRenderer);
    EXPECT_EQ(player.meshRenderer->GetMaterial().GetColor(), setup->DummyColor);
    for (const auto& part : player.bodyRenderers) EXPECT_EQ(part->GetMaterial().GetColor(), setup->DummyColor);
}

INSTANTIATE_TEST_SUITE_P(EveryPlayerSkin, PlayerSkinTest, ::testing::Range(0, 7));

TEST_F(SkinLookTest, EveryPlayerSkinHasItsOwnColour) {
    Player& player = SpawnPlayer();
    // The size ties the authored setups to the range 0 to 6 that the suite above runs through.
    ASSERT_EQ(player.customPlayerSetups.size(), 7u);
    const auto& setups = player.customPlayerSetups;
    for (size_t i = 0; i < setups.size(); ++i) {
        // Starting at i + 1 compares each pair once and leaves out comparing a colour with itself,
        // which would fail.
        for (size_t j = i + 1; j < setups.size(); ++j) EXPECT_NE(setups[i].DummyColor, setups[j].DummyColor) << i << " " << j;
    }
}

class AmmunitionSkinTest : public SkinLookTest, public ::testing::WithParamInterface<int> {};

TEST_P(AmmunitionSkinTest, ShowsOnlyItsWeaponAndThrowsItsOwnProjectile) {
    customization_->ammunitionType = static_cast<AmmunitionType>(GetParam());
    Player& player = SpawnPlayer();
    Ammunition* weapon = player.Ammunition();
    ASSERT_NE(weapon, nullptr);
    const CustomAmmunitionSetup* setup = weapon->CustomAmmunitionSetup();
    ASSERT_NE(setup, nullptr);
    EXPECT_EQ(static_cast<int>(setup->AmmunitionType), GetParam());
    ASSERT_TRUE(setup->ShootPos);
    EXPECT_EQ(weapon->ShootPos(), &setup->ShootPos->transform());
    // The loop takes references because the chosen setup is recognised by its address below. With
    // copies, no element would match.
    for (const CustomAmmunitionSetup& other : weapon->customAmmunitionSetups) {
        for (const auto& item : other.OtherItems) {
            ASSERT_TRUE(item);
            EXPECT_EQ(item->ActiveSelf(), &other == setup) << item->Name();
        }
    }
    ASSERT_NE(player.animator.Get(), nullptr);
    // A misspelt animation name in the authored data would otherwise go unnoticed until the flag
    // is set in play.
    EXPECT_TRUE(player.animator->HasParameter(setup->AimAnimName));
    EXPECT_TRUE(player.animator->HasParameter(setup->ShootAnimName));

    engine::GameObject* projectile = weapon->Shoot({1, 1, 0});
    ASSERT_NE(projectile, nullptr);
    EXPECT_EQ(projectile->Layer(), Constants::GameConst::LAYER_AMMUNATION_ID);
    const auto* body = projectile->GetComponent<engine::Rigidbody>();
    ASSERT_NE(body, nullptr);
    // Discrete detection could let a fast projectile pass through thin targets between steps.
    EXPECT_NE(body->CollisionDetectionMode(), engine::CollisionDetectionMode::Discrete);
    // Adding up ones and zeros shows both errors at once: 0 is a projectile without behaviour, 2
    // or more is one that mixes kinds.
    const int behaviours = (projectile->GetComponent<Arrow>() ? 1 : 0) + (projectile->GetComponent<Shuriken>() ? 1 : 0) +
                           (projectile->GetComponent<Hammer>() ? 1 : 0);
    EXPECT_EQ(behaviours, 1);
    // Each kind of projectile leaves with its own sound.
    const char* sound = projectile->GetComponent<Hammer>()     ? "throw_hammer"
                        : projectile->GetComponent<Shuriken>() ? "throw_shuriken"
                                                               : "throw_arrow";
    // Comparing the whole journal also proves that the throw made no second sound.
    EXPECT_EQ(run_.Journal("sound"), std::vector<nlohmann::json>{sound});
}

INSTANTIATE_TEST_SUITE_P(EveryAmmunitionSkin, AmmunitionSkinTest, ::testing::Range(0, 9));

TEST_F(SkinLookTest, AimMirrorsToTheLeftAndTheRootNeverMoves) {
    Player& player = SpawnPlayer();
    // Place and scale are remembered before aiming, since the aim flips the scale and the test
    // later pushes the root away.
    const glm::vec3 home = player.transform().Position();
    const glm::vec3 scale = player.transform().LocalScale();
    const std::string aim = player.Ammunition()->CustomAmmunitionSetup()->AimAnimName;
    player.EnableAiming(true);
    // The argument is a point to look at and not a unit vector. This one lies far to the left of
    // the player at x = -3.
    player.SetDirection({-50, 10, 0});
    Frames(2);
    EXPECT_TRUE(player.animator->GetBool(aim));
    EXPECT_FLOAT_EQ(player.transform().LocalScale().x, -scale.x);
    player.SetDirection({50, 10, 0});
    Frames(1);
    // The whole scale is compared, so turning back must undo the mirroring and leave y and z
    // untouched.
    EXPECT_EQ(player.transform().LocalScale(), scale);
    // The chest looks at the target while aiming.
    const engine::Transform& chest = player.aimChest->transform();
    const glm::vec3 toTarget = glm::normalize(glm::vec3(50, 10, 0) - chest.Position());
    EXPECT_GT(glm::dot(chest.Forward(), toTarget), 0.999f);
    // The root is pushed off its place by hand, and within one frame the player has to put it back
    // exactly.
    player.transform().SetPosition(home + glm::vec3(1, 1, 0));
    Frames(1);
    EXPECT_EQ(player.transform().Position(), home);
}

TEST_F(SkinLookTest, ShotLeavesTheThrowPoseOnForOneFrameAndTheDanceEndsAnAim) {
    Player& player = SpawnPlayer();
    const CustomAmmunitionSetup& setup = *player.Ammunition()->CustomAmmunitionSetup();
    player.EnableAiming(true);
    Frames(2);
    // Calling Shoot from inside an update puts it at the same point of the frame as a real
    // release. Called between frames, it could have its pose cleared in the very next one, and the
    // check would miss it.
    world_.CreateGameObject("Caller").AddComponent<CallInUpdate>().call = [&] { player.Shoot({2, 2, 0}); };
    Frames(1);
    EXPECT_TRUE(player.animator->GetBool(setup.ShootAnimName));
    EXPECT_TRUE(player.animator->GetBool(setup.AimAnimName));
    // The pose flags last for a single frame: the next one drops both the throw and the aim.
    Frames(1);
    EXPECT_FALSE(player.animator->GetBool(setup.ShootAnimName));
    EXPECT_FALSE(player.animator->GetBool(setup.AimAnimName));
    EXPECT_FALSE(player.Aiming());

    // Aiming is switched on again so that the dance has something to interrupt.
    player.EnableAiming(true);
    Frames(1);
    player.EnableDance();
    EXPECT_FALSE(player.Aiming());
    EXPECT_TRUE(player.animator->GetBool(Player::kComplete));
    // Layer 1 is faded out completely, so it no longer overrides the dance on the base layer.
    EXPECT_FLOAT_EQ(player.animator->GetLayerWeight(1), 0.0f);
    // The animator needs some frames to change state, and 30 of them are 0.6 s.
    Frames(30);
    EXPECT_TRUE(player.animator->IsInState("Dance"));
}

// The chest, which carries the shoot points, turns fully to the aim as it always has, so every throw leaves
// from where it did; the drawn body leans at most maxLean, and the string hand holds the arrow where it leaves.
TEST_F(SkinLookTest, SteepAimsLeanLittleAndTheStringHandHoldsTheShootPoint) {
    Player& player = SpawnPlayer();
    ASSERT_TRUE(player.lean && player.reachArm && player.reachShootPos);
    // The hand checks below are meaningful just for a weapon that shoots from the point the arm
    // reaches for, so the default weapon must be one.
    ASSERT_EQ(player.Ammunition()->ShootPos(), &player.reachShootPos->transform());
    const glm::vec3 chestHome = player.aimChest->transform().Position();
    const struct {
        float degrees;  // of the aim, from the right, anticlockwise
    } aims[] = {{0}, {30}, {60}, {80}, {-30}, {100}, {150}};
    for (const auto& aim : aims) {
        SCOPED_TRACE(aim.degrees);
        const float a = glm::radians(aim.degrees);
        // Targets lie on a circle of 50 units around the resting chest, so far out that small
        // movements of the chest barely change the angle.
        const glm::vec3 target = chestHome + 50.0f * glm::vec3(std::cos(a), std::sin(a), 0.0f);
        player.EnableAiming(true);
        player.SetDirection(target);
        Frames(2);
        const engine::Transform& chest = player.aimChest->transform();
        // Aiming to the left mirrors the root, and the chest looks at the target's mirror image.
        glm::vec3 lookAt = target;
        // Reflects x about the root: with the root at -3, a target at -40 becomes 2 * -3 + 40 =
        // 34.
        if (target.x < player.transform().Position().x) lookAt.x = 2.0f * player.transform().Position().x - target.x;
        EXPECT_GT(glm::dot(chest.Forward(), glm::normalize(lookAt - chest.Position())), 0.999f);
        // Taking the arcsine of the sine folds aims to the left onto their height above the
        // horizon: 150 degrees becomes 30, 100 becomes 80 and -30 stays.
        const float elevation = glm::degrees(std::asin(std::sin(a)));
        // The lean is the angle between the body's up axis and the vertical. Rounding can push the
        // component slightly past 1, where acos would return NaN, hence the clamp.
        const float lean = glm::degrees(std::acos(std::clamp(player.lean->transform().Up().y, -1.0f, 1.0f)));
        EXPECT_LE(lean, player.maxLean + 0.5f);
        // A flat aim must not tilt the body, so the lean is also bounded by the steepness of the
        // aim. At 0 degrees just the half degree of tolerance remains.
        EXPECT_LE(lean, std::abs(elevation) + 0.5f);
        // The hand, reachLength down the arm, seen on the plane of the throws (the arm is beside the chest).
        const glm::vec3 hand = player.reachArm->transform().TransformPoint({0.0f, -player.reachLength, 0.0f});
        const glm::vec3 shoot = player.reachShootPos->transform().Position();
        const float reach = glm::length(glm::vec2(shoot - player.reachArm->transform().Position()));
        // Within arm's length the hand must be within 0.02 of the shoot point. Beyond it the gap
        // may be as large as the missing length: a distance of 1.0 and an arm of 0.8 allow 0.22.
        EXPECT_LT(glm::length(glm::vec2(hand - shoot)), std::max(0.02f, reach - player.reachLength + 0.02f));
    }
    player.EnableAiming(false);
    Frames(1);
    // The quaternion lists w first, so this is no rotation at all. The comparison is exact because
    // ending the aim resets the pose instead of easing towards it.
    EXPECT_EQ(player.lean->transform().LocalRotation(), glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
    EXPECT_EQ(player.reachArm->transform().LocalScale(), glm::vec3(1.0f));
}

}  // namespace
}  // namespace game::test
