/*
 * Checks the aiming preview through its public calls: a row of dots is made for an object spawned
 * from a template, kept hidden, then laid along a ballistic curve while the preview is enabled.
 * Each test gets its preview from one helper, then drives Enable, ShowTrajectory and SetColor and
 * reads the dots back. The order matters: the tests that look for movement enable the preview
 * before they show a trajectory.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "AimFixture.h"
#include "engine/assets/AssetDatabase.h"
#include "engine/core/GameObject.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "game/gameplay/TrajectoryRenderer.h"

namespace game::test {
namespace {

class TrajectoryTest : public AssetWorldTest {
protected:
    // The count is set after the spawn but before the first frame, since the dots found afterwards
    // number what dotsCount held when that frame ran. Each call spawns another preview.
    TrajectoryRenderer& Preview(int dots) {
        engine::GameObject& go = Spawn("templates/player/trajectory.json");
        auto& preview = *go.GetComponent<TrajectoryRenderer>();
        preview.dotsCount = dots;
        Frames(1);
        return preview;
    }
};

TEST_F(TrajectoryTest, DotsAreMadeOnceHiddenAndShrinkFromFullSizeTowardsSevenTenths) {
    TrajectoryRenderer& preview = Preview(20);
    ASSERT_EQ(preview.Dots().size(), 20u);
    EXPECT_EQ(preview.transform().ChildCount(), 20u);
    for (size_t i = 0; i < preview.Dots().size(); ++i) {
        const engine::GameObject& dot = *preview.Dots()[i];
        EXPECT_FALSE(dot.ActiveSelf());
        EXPECT_EQ(dot.transform().Parent(), &preview.transform());
        // The divisor is the count, not the last index, so 0.7 is approached but not reached: dot
        // 10 has 0.85 and dot 19 has 0.715.
        EXPECT_FLOAT_EQ(dot.transform().LocalScale().x, 1.0f - 0.3f * static_cast<float>(i) / 20.0f);
    }
    EXPECT_FALSE(preview.IsShown());
}

TEST_F(TrajectoryTest, NoDotsForACountOfZeroOrLess) {
    EXPECT_TRUE(Preview(0).Dots().empty());
    EXPECT_TRUE(Preview(-3).Dots().empty());
}

TEST_F(TrajectoryTest, HiddenPreviewMovesNoDot) {
    TrajectoryRenderer& preview = Preview(12);
    const glm::vec3 before = preview.Dots()[5]->transform().Position();
    preview.ShowTrajectory({1, 2, 0}, {10, 3, 0});
    EXPECT_EQ(preview.Dots()[5]->transform().Position(), before);
}

TEST_F(TrajectoryTest, DotsFollowTheClosedBallisticCurveUnderThePhysicsGravityAtZMinusOne) {
    TrajectoryRenderer& preview = Preview(24);
    const glm::vec3 gravity = world_.Service<engine::PhysicsWorld>().Gravity();
    ASSERT_FLOAT_EQ(gravity.y, -9.81f);
    preview.Enable(true);
    const glm::vec3 origin{-2.0f, 1.0f, 0.3f};
    const glm::vec3 force{10.0f, 0.0f, 0.0f};
    preview.ShowTrajectory(origin, force);
    for (size_t i = 0; i < preview.Dots().size(); ++i) {
        // Dots are 0.05 s apart, so the last of 24 stands at 1.15 s.
        const float t = 0.05f * static_cast<float>(i);
        const glm::vec3 expected = origin + force * t + gravity * t * t * 0.5f;
        const glm::vec3 dot = preview.Dots()[i]->transform().Position();
        EXPECT_TRUE(preview.Dots()[i]->ActiveInHierarchy());
        EXPECT_NEAR(dot.x, expected.x, 1e-4f) << i;
        EXPECT_NEAR(dot.y, expected.y, 1e-4f) << i;
        // The origin's z of 0.3 must not leak into the dots.
        EXPECT_FLOAT_EQ(dot.z, -1.0f) << i;
    }
    // The worked example: t = 0.5 s, 5 units right and 1.226 below the launch point.
    EXPECT_NEAR(preview.Dots()[10]->transform().Position().x - origin.x, 5.0f, 1e-4f);
    // Half of -9.81 times 0.25 is -1.22625, hence the wider tolerance.
    EXPECT_NEAR(preview.Dots()[10]->transform().Position().y - origin.y, -1.226f, 1e-3f);
}

TEST_F(TrajectoryTest, AimingCreatesNoObjects) {
    TrajectoryRenderer& preview = Preview(16);
    preview.Enable(true);
    const size_t children = preview.transform().ChildCount();
    for (int frame = 0; frame < 30; ++frame) {
        preview.ShowTrajectory({0, 0, 0}, {static_cast<float>(frame), 5, 0});
        Frames(1);
    }
    // Hiding and showing again must reuse the dots too, not only repeated aiming.
    preview.Enable(false);
    preview.Enable(true);
    EXPECT_EQ(preview.transform().ChildCount(), children);
}

TEST_F(TrajectoryTest, ColourSetWhileHiddenIsTheSharedDotColourAtTheNextAim) {
    TrajectoryRenderer& preview = Preview(4);
    const engine::Color colour = engine::Color::FromRgba8(0x2F8A66FFu);
    preview.SetColor(colour);
    ASSERT_NE(preview.dotMaterial.Get(), nullptr);
    EXPECT_EQ(preview.dotMaterial->GetColor(), colour);
    preview.Enable(true);
    for (const auto& dot : preview.Dots()) {
        const auto* renderer = dot->GetComponentInChildren<engine::MeshRenderer>();
        ASSERT_NE(renderer, nullptr);
        // Compared by address: a copy of the material with an equal colour would fail.
        EXPECT_EQ(renderer->DrawnMaterial(), preview.dotMaterial.Get());
    }
}

}  // namespace
}  // namespace game::test
