/*
 * Plays whole aiming gestures against the game scene, from pointer down through drag to release,
 * and checks the game state, the dotted preview and the projectile that results. World points are
 * turned into screen points by the scene's camera, queued as pointer events and consumed by the
 * tick that follows, so a gesture helper costs one frame. Those frames count towards the hold time
 * that decides whether a release shoots. LaunchAimScene has to run first in a test, because it
 * creates the camera, path and gun manager that the helpers and checks use.
 */
#include <gtest/gtest.h>

#include <vector>

#include "AimFixture.h"
#include "engine/assets/AssetDatabase.h"
#include "engine/core/GameObject.h"
#include "engine/input/Input.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Camera.h"
#include "game/core/GameManager.h"
#include "game/core/Level.h"
#include "game/core/LevelManager.h"
#include "game/gameplay/Ammunition.h"
#include "game/gameplay/Arrow.h"
#include "game/gameplay/GunManager.h"
#include "game/gameplay/InputHandler.h"
#include "game/gameplay/Player.h"
#include "game/gameplay/TrajectoryRenderer.h"
#include "support/GameSceneTest.h"

namespace game::test {
namespace {

// The game scene of the core tests, with a camera, the dotted path and the authored player in every level,
// driven through real pointer events.
class AimingTest : public GameSceneTest {
protected:
    // Five of these steps make the quarter second that the release tests measure against.
    static constexpr float kStep = 0.05f;

    void LaunchAimScene() {
        RegisterTypesOnce();
        Setup setup;
        setup.levels = 2;
        setup.pool = 1;
        // The hook completes the scene before its first frame, so the input handler already has
        // its camera and path when updates begin.
        setup.beforeFirstFrame = [this] {
            auto& assets = world_->Service<engine::AssetDatabase>();
            assets.SetAssetDir(ROPESHOT_ASSET_DIR);
            const engine::GameObject* player = assets.Template("templates/player/player.json");
            // A fatal check in a lambda leaves just the lambda, so Launch still goes on after a
            // failure here.
            ASSERT_NE(player, nullptr);
            for (const auto& level : levelTemplates_) {
                // The player is added to the level templates rather than to a live level, so a
                // level created from a template brings its own player along.
                engine::GameObject& copy = world_->CopyIntoTemplateStorage(*player, &level->transform());
                copy.transform().SetLocalPosition({-3, -4, 0});
                level->player = copy.GetComponent<Player>();
            }
            engine::GameObject& view = world_->CreateGameObject("Camera");
            view.transform().SetPosition({0, 0, -12});
            input_->camera = &view.AddComponent<engine::Camera>();
            engine::GameObject& path = world_->Instantiate(*assets.Template("templates/player/trajectory.json"));
            trajectory_ = path.GetComponent<TrajectoryRenderer>();
            input_->trajectoryRenderer = trajectory_;
            gun_ = &world_->CreateGameObject("GunManager").AddComponent<GunManager>();
        };
        Launch(setup);
        Step(1);
    }

    void Step(int frames) {
        for (int i = 0; i < frames; ++i) world_->Tick(kStep);
    }
    glm::vec2 Screen(const glm::vec3& world) const {
        // The z of the projected point is dropped, since a pointer has no depth.
        const glm::vec3 p = input_->camera->WorldToScreenPoint(world);
        return {p.x, p.y};
    }
    engine::Input& Pointer() { return world_->Service<engine::Input>(); }
    void Press(const glm::vec3& at) {
        // The event is queued and not handled until the next tick, so the step is part of the
        // press. Without it the press and the following move would land in the same frame.
        Pointer().QueueDown(Screen(at));
        Step(1);
    }
    void DragTo(const glm::vec3& to) {
        Pointer().QueueMove(Screen(to));
        Step(1);
    }
    void Release() {
        Pointer().QueueUp();
        Step(1);
    }
    Player& LivePlayer() { return *Levels().CurrentLevelContainer()->Player(); }
    std::vector<Arrow*> Projectiles() {
        // The search starts at the current level's object, so a projectile parented anywhere else
        // would not be found.
        return Levels().CurrentLevelContainer()->gameObject().GetComponentsInChildren<Arrow>();
    }

    TrajectoryRenderer* trajectory_ = nullptr;
    GunManager* gun_ = nullptr;
};

TEST_F(AimingTest, ATapNeitherStartsTheGameNorAims) {
    LaunchAimScene();
    Press({0, 0, 0});
    // A move of 0.05 units still counts as a tap, while the 0.15 units of the next test count as a
    // drag.
    DragTo({0.05f, 0, 0});
    Release();
    EXPECT_EQ(Manager().CurrentGameState(), GameState::Main);
    EXPECT_FALSE(trajectory_->IsShown());
    EXPECT_TRUE(Projectiles().empty());
}

TEST_F(AimingTest, TheFirstRealDragStartsTheGameAndAimsInTheSameGesture) {
    LaunchAimScene();
    ASSERT_EQ(gun_->CurrentGun(), LivePlayer().Ammunition());
    Press({0, 0, 0});
    // One move both starts the game and shows the aim, so the player need not lift the finger and
    // press again.
    DragTo({-0.15f, 0, 0});
    EXPECT_EQ(Manager().CurrentGameState(), GameState::Game);
    EXPECT_TRUE(trajectory_->IsShown());
    EXPECT_TRUE(input_->TouchStarted());
    EXPECT_TRUE(LivePlayer().Aiming());
}

struct DragCase {
    // An offset from the press point, not a world position.
    glm::vec3 to;
    glm::vec3 direction;  // expected shootDirection
};

class DragTest : public AimingTest, public ::testing::WithParamInterface<DragCase> {};

TEST_P(DragTest, DirectionIsOppositeToTheDragClampedToThreeUnits) {
    LaunchAimScene();
    // The gesture starts away from the origin, so a direction computed from the absolute pointer
    // position would give wrong numbers.
    const glm::vec3 start{0.5f, 1.0f, 0.0f};
    Press(start);
    DragTo(start + GetParam().to);
    const glm::vec3 got = input_->ShootDirection();
    // The direction is minus twice the drag, after the drag is cut to 3 units. A drag of (-4, -3)
    // has length 5, is scaled by 3/5 to (-2.4, -1.8) and gives (4.8, 3.6).
    EXPECT_NEAR(got.x, GetParam().direction.x, 2e-3f);
    EXPECT_NEAR(got.y, GetParam().direction.y, 2e-3f);
    EXPECT_LE(glm::distance(input_->StartPos(), input_->EndPos()), 3.0f + 1e-4f);
    // The chest looks at the launch velocity times five.
    EXPECT_NEAR(LivePlayer().Target().x, got.x * 5 * 5, 0.05f);
}

INSTANTIATE_TEST_SUITE_P(Drags, DragTest,
                         ::testing::Values(DragCase{{-1, -1, 0}, {2, 2, 0}},     // down-left launches up-right
                                           DragCase{{-3, 0, 0}, {6, 0, 0}},      // the longest drag: 30 units/s
                                           DragCase{{-5, 0, 0}, {6, 0, 0}},      // a longer one aims the same
                                           DragCase{{-4, -3, 0}, {4.8f, 3.6f, 0}},
                                           DragCase{{0, 0.5f, 0}, {0, -1, 0}}));

TEST_F(AimingTest, APathOfDotsShowsTheLaunchFromTheShootPosition) {
    LaunchAimScene();
    Press({0, 0, 0});
    DragTo({-2, -1, 0});
    // The chest (and the shoot position on it) turns after the frame's updates; a held aim is steady.
    DragTo({-2, -1, 0});
    const glm::vec3 velocity = input_->ShootDirection() * Ammunition::kPower;
    const glm::vec3 origin = LivePlayer().Ammunition()->ShootPos()->Position();
    const glm::vec3 g = world_->Service<engine::PhysicsWorld>().Gravity();
    const auto& dots = trajectory_->Dots();
    // Guards the index 10 used below, which would otherwise read past the end of a short path.
    ASSERT_GT(dots.size(), 10u);
    // Dots are 0.05 s apart, so dot 10 marks half a second of flight. The drag of (-2, -1) gives
    // direction (4, 2).
    const float t = 0.5f;
    const glm::vec3 expected = origin + velocity * t + g * t * t * 0.5f;
    EXPECT_NEAR(dots[10]->transform().Position().x, expected.x, 1e-3f);
    EXPECT_NEAR(dots[10]->transform().Position().y, expected.y, 1e-3f);
    // The dots lie on their own plane at z = -1, whatever the depth of the shoot position.
    EXPECT_FLOAT_EQ(dots[10]->transform().Position().z, -1.0f);
}

TEST_F(AimingTest, AReleaseExactlyAQuarterSecondAfterAimingBeganFiresNothing) {
    LaunchAimScene();
    Press({0, 0, 0});
    DragTo({-1, -1, 0});
    // Four steps here and the one inside Release add up to 0.25 s. A hold of exactly that length
    // still fires nothing, so the limit is exclusive.
    Step(4);  // the release frame comes 5 steps of 0.05 s after the aim began
    Release();
    EXPECT_TRUE(Projectiles().empty());
    EXPECT_FALSE(trajectory_->IsShown());
    EXPECT_FALSE(LivePlayer().Aiming());
}

TEST_F(AimingTest, ALaterReleaseShootsWithTheAimedVelocityUnderTheLiveLevel) {
    LaunchAimScene();
    Press({0, 0, 0});
    DragTo({-1.5f, -1, 0});
    // Five steps and the one inside Release hold the aim for 0.3 s, just over the limit.
    Step(5);
    const glm::vec3 aimed = input_->ShootDirection() * Ammunition::kPower;
    // The shoot position is read before the release, because the player's pose may change once the
    // shot is made.
    const glm::vec3 origin = LivePlayer().Ammunition()->ShootPos()->Position();
    Release();
    const std::vector<Arrow*> shots = Projectiles();
    ASSERT_EQ(shots.size(), 1u);
    EXPECT_EQ(shots[0]->transform().Parent(), &Levels().CurrentLevelContainer()->transform());
    EXPECT_FLOAT_EQ(shots[0]->transform().Position().z, Ammunition::kFlightZ);
    EXPECT_FALSE(trajectory_->IsShown());
    // The shot has not moved yet at the end of the release frame, which is why the flight time
    // below is counted from here.
    EXPECT_NEAR(shots[0]->transform().Position().x, origin.x, 1e-4f);

    // It flies the previewed curve: the closed form under the physics gravity, to within the integrator's
    // per-step error.
    const glm::vec3 g = world_->Service<engine::PhysicsWorld>().Gravity();
    const double launched = world_->GetTime().TimeSeconds();
    Step(8);
    // The time is taken from the world's clock, so it matches what was simulated: 8 steps of 0.05
    // s are 0.4 s, in which a direction of 3 and a power of 5 carry the shot 6 units to the right.
    const float t = static_cast<float>(world_->GetTime().TimeSeconds() - launched);
    const glm::vec3 expected = origin + aimed * t + g * t * t * 0.5f;
    const glm::vec3 at = shots[0]->transform().Position();
    EXPECT_NEAR(at.x, expected.x, 0.05f);
    EXPECT_NEAR(at.y, expected.y, 0.1f);
    const glm::vec3 v = shots[0]->GetComponent<engine::Rigidbody>()->Velocity();
    EXPECT_NEAR(v.x, aimed.x, 1e-3f);
    // Gravity changes just the vertical speed, so x is held to a tight tolerance and y to a looser
    // one.
    EXPECT_NEAR(v.y, aimed.y + g.y * t, 0.05f);
}

// The preview and the throw share one launch formula: in flight the shot passes through the dots it was
// aimed with. Frames of one fixed step each make the flight time exact: dot 2k after 5k frames.
TEST_F(AimingTest, TheShotFliesThroughTheDotsItWasAimedWith) {
    LaunchAimScene();
    Press({0, 0, 0});
    DragTo({-2, -0.5f, 0});
    Step(5);
    std::vector<glm::vec3> previewed;
    // Positions are copied by value before the release, since the release hides the path and the
    // dots may change afterwards.
    for (const auto& dot : trajectory_->Dots()) previewed.push_back(dot->transform().Position());
    ASSERT_GT(previewed.size(), 8u);
    Release();
    const std::vector<Arrow*> shots = Projectiles();
    ASSERT_EQ(shots.size(), 1u);
    // The frames add up over the passes: dots 2, 4, 6 and 8 are compared after 5, 10, 15 and 20
    // frames, which is 0.1 to 0.4 s of flight.
    for (size_t dot = 2; dot <= 8; dot += 2) {
        Frames(5);
        const glm::vec3 at = shots[0]->transform().Position();
        EXPECT_NEAR(at.x, previewed[dot].x, 1e-3f) << "dot " << dot;
        // Within the integrator's per-step error, g t dt / 2.
        EXPECT_NEAR(at.y, previewed[dot].y, 0.05f) << "dot " << dot;
    }
}

TEST_F(AimingTest, LosingWhileTheFingerIsDownWithdrawsTheAimWithoutAShot) {
    LaunchAimScene();
    Press({0, 0, 0});
    DragTo({-1, -1, 0});
    // The hold is half a second by now, long enough for a release to shoot, so the missing shot
    // below is due to the loss and not to a short aim.
    Step(10);
    DamageHostage();
    Step(1);
    EXPECT_NE(Manager().CurrentGameState(), GameState::Game);
    EXPECT_FALSE(trajectory_->IsShown());
    EXPECT_EQ(input_->StartPos(), glm::vec3(0.0f));
    Release();
    EXPECT_TRUE(Projectiles().empty());
}

}  // namespace
}  // namespace game::test
