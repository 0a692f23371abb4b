/*
 * Tests a tutorial in which a hand acts out a drag and a row of dots shows the throw it would
 * cause. The viewer takes the hand's offset from its start point, turns it into a launch velocity
 * and lays the dots along the resulting path from the shot's start. Dots are toggled by
 * ChangeShowState, and a moved hand reaches them on the next frame, so tests tick before reading
 * positions. The last tests cover a switcher that hides the whole tutorial when the game state
 * becomes Game.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <glm/geometric.hpp>

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/render/Camera.h"
#include "game/core/GameManager.h"
#include "game/ui/TutorialHand.h"
#include "game/ui/TutorialSwitcher.h"
#include "game/ui/TutorialViewer.h"
#include "support/Frame.h"

namespace game::test {
namespace {

// A tutorial as the level templates hold it: the viewer on the root with its three points and a hand.
class TutorialTest : public ::testing::Test {
protected:
    TutorialTest() {
        world_.MakeCurrent();
        engine::World::ConstructionScope scope(world_);
        dot_ = &world_.CreateTemplateObject("Dot");
        root_ = &world_.CreateGameObject("Tutorial");
        viewer_ = &root_->AddComponent<TutorialViewer>();
        // The shot starts at z -1 and the hand at z -2, so a path that took its depth from the
        // hand would be caught.
        shootStart_ = &Point("ShootStart", {-2.0f, 1.0f, -1.0f});
        handStart_ = &Point("HandStart", {-1.5f, 0.5f, -2.0f});
        // The hand sits exactly on its start point, which makes the drag zero until a test moves
        // it.
        hand_ = &Point("Hand", handStart_->transform().Position());
        viewer_->dotPrefab = dot_;
        viewer_->dotsCount = 10;
        viewer_->hand = hand_;
        viewer_->handStartPos = handStart_;
        viewer_->shootStartPos = shootStart_;
    }
    engine::GameObject& Point(const char* name, glm::vec3 position) {
        engine::GameObject& go = world_.CreateGameObject(name, &root_->transform());
        go.transform().SetPosition(position);
        return go;
    }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) world_.Tick(kFrame);
    }
    glm::vec3 Gravity() { return world_.Service<engine::PhysicsWorld>().Gravity(); }

    engine::World world_;
    engine::GameObject* dot_ = nullptr;
    engine::GameObject* root_ = nullptr;
    TutorialViewer* viewer_ = nullptr;
    engine::GameObject* shootStart_ = nullptr;
    engine::GameObject* handStart_ = nullptr;
    engine::GameObject* hand_ = nullptr;
};

TEST_F(TutorialTest, DotsShrinkAlongThePathAndStartHiddenAtTheHand) {
    Frames(1);
    // These sizes are asserted, not just expected, because the loop indexes up to 9.
    ASSERT_EQ(viewer_->Dots().size(), 10u);
    ASSERT_EQ(viewer_->Points().size(), 10u);
    for (size_t k = 0; k < 10; ++k) {
        const engine::GameObject& dot = *viewer_->Dots()[k];
        // Each dot is 0.03 smaller than the one before: the first has scale 1, the last 0.73.
        EXPECT_NEAR(dot.transform().LocalScale().x, 1.0f - 0.03f * static_cast<float>(k), 1e-5f)
            << "dot " << k;
        EXPECT_FALSE(dot.ActiveSelf());
        EXPECT_EQ(dot.transform().Position(), handStart_->transform().Position());
        EXPECT_EQ(dot.transform().Parent(), &root_->transform());
    }
}

TEST_F(TutorialTest, HandAtItsStartDropsTheDotsStraightDown) {
    Frames(1);
    // The dots start hidden, so one toggle shows them; the frame after it places them.
    viewer_->ChangeShowState();
    Frames(1);
    const glm::vec3 p0 = shootStart_->transform().Position();
    for (size_t i = 0; i < 10; ++i) {
        // Dots are 0.05 s of flight apart. With no launch velocity, the last one at 0.45 s has
        // moved by gravity times 0.10125.
        const float t = static_cast<float>(i) * 0.05f;
        glm::vec3 expected = p0 + Gravity() * (t * t * 0.5f);
        expected.z = p0.z;
        EXPECT_LT(glm::distance(viewer_->Dots()[i]->transform().Position(), expected), 1e-4f) << "dot " << i;
        EXPECT_TRUE(viewer_->Dots()[i]->ActiveSelf());
    }
}

// The hand's drag is a real one: launched opposite, at the touch multiplier times the power per unit.
TEST_F(TutorialTest, DraggingTheHandThrowsAsTheSameRealDragWould) {
    Frames(1);
    viewer_->ChangeShowState();
    const glm::vec3 drag{-1.0f, -0.5f, -0.3f};
    // This scene has no camera, so the hand's offset counts as it is, without projection.
    hand_->transform().SetPosition(handStart_->transform().Position() + drag);
    Frames(1);
    const glm::vec3 p0 = shootStart_->transform().Position();
    // The drag's z is dropped and the rest reversed and multiplied by 10, giving (10, 5, 0). By
    // 0.45 s that carries the last point 4.5 right and 2.25 up, before gravity.
    const glm::vec3 velocity = -glm::vec3(drag.x, drag.y, 0.0f) * 2.0f * 5.0f;
    const float t = 9 * 0.05f;
    glm::vec3 expected = p0 + velocity * t + Gravity() * (t * t * 0.5f);
    expected.z = p0.z;
    EXPECT_LT(glm::distance(viewer_->Points()[9], expected), 1e-4f);
    EXPECT_GT(viewer_->Points()[9].x, p0.x) << "a drag to the left throws to the right";
    EXPECT_EQ(viewer_->Points()[9].z, p0.z) << "the path lies in the plane of the shot's start";
}

// Seen through the camera, a hand nearer than the aiming plane drags further on it than it moves, and no
// drag counts beyond the longest one.
TEST_F(TutorialTest, TheDragIsWhatTheCameraSeesOnTheAimingPlaneUpToTheLongest) {
    {
        engine::World::ConstructionScope scope(world_);
        engine::GameObject& eye = world_.CreateGameObject("Camera");
        eye.transform().SetPosition({0.0f, 0.0f, -10.0f});
        eye.AddComponent<engine::Camera>();
    }
    Frames(1);
    const glm::vec3 from{0.0f, 0.0f, -2.0f};
    EXPECT_LT(glm::distance(viewer_->LaunchVelocityOfDrag(from, from + glm::vec3(-0.8f, 0.0f, 0.0f)),
                            glm::vec3(10.0f, 0.0f, 0.0f)),
              1e-4f)
        << "0.8 at 8 units from the camera is 1 at 10";
    // Six units at distance 8 would be 7.5 on the plane and a speed of 75. The result is 30, the
    // speed of a drag of 3 units at 10 per unit.
    EXPECT_NEAR(glm::length(viewer_->LaunchVelocityOfDrag(from, from + glm::vec3(0.0f, -6.0f, 0.0f))), 30.0f, 1e-3f);
}

TEST_F(TutorialTest, HiddenDotsGatherAtTheShotStartAndStayThere) {
    Frames(1);
    viewer_->ChangeShowState();
    // A frame with a real drag spreads the dots along a path first, so that finding them gathered
    // later is the work of hiding them.
    hand_->transform().SetPosition({-3.0f, -1.0f, -2.0f});
    Frames(1);
    viewer_->ChangeShowState();
    EXPECT_FALSE(viewer_->IsShown());
    // Moving the hand after hiding shows that later frames no longer lay the dots along its drag.
    hand_->transform().SetPosition({0.0f, -3.0f, -2.0f});
    Frames(3);
    for (const auto& dot : viewer_->Dots()) {
        EXPECT_FALSE(dot->ActiveSelf());
        EXPECT_EQ(dot->transform().Position(), shootStart_->transform().Position());
    }
}

TEST_F(TutorialTest, TheHandShowsTheDotsOnlyWhileItDrags) {
    engine::GameObject* dragEnd = nullptr;
    {
        engine::World::ConstructionScope scope(world_);
        dragEnd = &Point("DragEnd", {-3.0f, -1.5f, -2.0f});
        auto& animation = hand_->AddComponent<TutorialHand>();
        animation.viewer = viewer_;
        animation.dragEndPos = dragEnd;
    }
    // Press, drag, hold, release, return, rest: the dots show from the press to the release.
    const TutorialHand& animation = *hand_->GetComponent<TutorialHand>();
    // The durations are read from the component, so the sample times follow its defaults if those
    // change.
    const float pressEnd = animation.pressSeconds;
    const float releaseAt = pressEnd + animation.dragSeconds + animation.holdSeconds;
    // The press time counts twice because letting go takes as long as pressing.
    const float cycle = releaseAt + animation.pressSeconds + animation.returnSeconds + animation.restSeconds;
    std::vector<bool> shownAt;
    // The samples fall halfway through the press, in the drag, just before the release, after it,
    // and in the drag of the next cycle. The first expects no dots: they are not yet shown while
    // the press is under way.
    std::vector<float> times = {pressEnd * 0.5f, pressEnd + 0.3f, releaseAt - 0.1f, releaseAt + 0.3f,
                                cycle + pressEnd + 0.3f};
    float now = 0.0f;
    for (float t : times) {
        // The clock is never reset between samples, so the times must be in ascending order. Each
        // sample is taken about one frame after its nominal time.
        while (now < t + kFrame) {
            world_.Tick(kFrame);
            now += kFrame;
        }
        shownAt.push_back(viewer_->IsShown());
    }
    EXPECT_THAT(shownAt, ::testing::ElementsAre(false, true, true, false, true));
}

// The switcher needs the game manager; the manager's own scene references are left out here.
class TutorialSwitcherTest : public ::testing::Test {
protected:
    TutorialSwitcherTest() {
        world_.MakeCurrent();
        engine::World::ConstructionScope scope(world_);
        manager_ = &world_.CreateGameObject("GameManager").AddComponent<GameManager>();
        tutorial_ = &world_.CreateGameObject("Tutorial");
        tutorial_->AddComponent<TutorialSwitcher>();
    }

    engine::LogCapture log_;
    engine::World world_;
    GameManager* manager_ = nullptr;
    engine::GameObject* tutorial_ = nullptr;
};

TEST_F(TutorialSwitcherTest, TheFirstAimHidesTheTutorialForGood) {
    world_.Tick(kFrame);
    manager_->SetCurrentGameState(GameState::Losing);
    EXPECT_TRUE(tutorial_->ActiveSelf()) << "only Game hides it";
    manager_->SetCurrentGameState(GameState::Game);
    EXPECT_FALSE(tutorial_->ActiveSelf()) << "hidden at once, inside the state change";
    // Switched back on by hand, so that a second Game would hide it again if the switcher were
    // still subscribed.
    tutorial_->SetActive(true);
    // Going through Main makes the following Game a real change of state and not a repeat of the
    // current one.
    manager_->SetCurrentGameState(GameState::Main);
    manager_->SetCurrentGameState(GameState::Game);
    EXPECT_TRUE(tutorial_->ActiveSelf()) << "it unsubscribed on the first Game";
}

TEST_F(TutorialSwitcherTest, ADestroyedTutorialLeavesTheStateChangeAlone) {
    world_.Tick(kFrame);
    world_.Destroy(*tutorial_);
    // This frame lets the destruction finish before the state changes. A handler left behind would
    // then be called for an object that is gone.
    world_.Tick(kFrame);
    manager_->SetCurrentGameState(GameState::Game);
    EXPECT_EQ(manager_->CurrentGameState(), GameState::Game);
}

}  // namespace
}  // namespace game::test
