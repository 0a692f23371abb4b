/*
 * Hangs a hostage from one or two ropes, throws small fast bodies at the links and checks what a
 * cut changes: the joints, link masses, haptics, break effects and the hostage's list of ropes.
 * RopeCutTest keeps the current set-up in hanging_, which a test must fill before it asks for a
 * rope or a middle link. Tests that expect a cut first let 0.3 s pass, because nothing cuts in the
 * first 0.2 s after the set-up. The skin tests check instead how each rope type is built,
 * including a rope without its setup and the tube mesh.
 */
#include "game/gameplay/Rope.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "RopeScene.h"
#include "engine/core/Log.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/ConfigurableJoint.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/NullRenderer.h"
#include "engine/render/RenderSystem.h"
#include "engine/rope/RopePhysics.h"
#include "game/base/Constants.h"
#include "game/gameplay/Hostage.h"
#include "game/gameplay/RopeCollisionHandler.h"

namespace game::test {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;
using Layers = Constants::GameConst;
using RopeType = Enums::Customization::RopeType;

constexpr float kSpeed = kThrowSpeed;  // the fastest throw the aiming allows

// Links whose joint has been destroyed, by index.
std::vector<size_t> CutLinks(const Rope& rope) {
    // A destroyed joint keeps its slot and its reference tests false, so the indices collected
    // here still match those of Links().
    std::vector<size_t> out;
    for (size_t i = 0; i < rope.ConfigurableJoints().size(); ++i) {
        if (!rope.ConfigurableJoints()[i]) out.push_back(i);
    }
    return out;
}

float LinkMass(const Rope& rope, size_t index) {
    return rope.GetRope()->Links()[index]->GetComponent<engine::Rigidbody>()->Mass();
}

// A hostage hanging from two ropes in a V: rope 0 from (-1, 2.3) and rope 1 from (1, 2.3), both ending at
// the top of the body at (0, 0.3).
class RopeCutTest : public RopeScene {
protected:
    // The single frame lets the hostage start, since it reads its skin then and not as it wakes.
    // It also uses up 0.02 s of the time in which nothing cuts.
    void HangOnTwo() {
        hanging_ = Hang({0, 0, 0}, {{-1, 2.3f, 0}, {1, 2.3f, 0}});
        Frames(1);
    }
    // A throw into the screen through the middle link of rope `index`, where it hangs now.
    void ThrowThrough(int index, int layer = Layers::LAYER_AMMUNATION_ID) {
        ThrowAtLink(world_, RopeAt(static_cast<size_t>(index)), MiddleLink(index), layer);
    }
    // Integer division: a rope of 20 links gives index 10. Destroyed joints still count, so the
    // answer is the same before and after a cut.
    size_t MiddleLink(int index) const { return RopeAt(static_cast<size_t>(index)).ConfigurableJoints().size() / 2; }
    Rope& RopeAt(size_t index) const { return *hanging_.ropes[index]; }

    Hanging hanging_;
};

// After one cut the links split by index, which runs from the anchor down. With the cut at link
// 10, links 0 to 10 keep kLinkMass and links 11 onwards get kCutOffLinkMass, so the link that lost
// its joint still counts as part of the upper piece.
TEST_F(RopeCutTest, AFastSmallBodyThroughALinkCutsThatRopeOnceAndTellsItsHostage) {
    HangOnTwo();
    Seconds(0.3f);
    ThrowThrough(0);
    Frames(10);
    const std::vector<size_t> cut = CutLinks(RopeAt(0));
    ASSERT_EQ(cut.size(), 1u);
    EXPECT_TRUE(RopeAt(0).IsTorn());
    EXPECT_FALSE(RopeAt(1).IsTorn());
    EXPECT_THAT(CutLinks(RopeAt(1)), IsEmpty());
    // The rope drops its reference to the body when it tells the hostage, so a later cut of the
    // same rope has nobody left to tell.
    EXPECT_FALSE(RopeAt(0).attachableObject) << "the hostage is told only once";
    EXPECT_THAT(hanging_.hostage->UsedRopes(), ElementsAre(&RopeAt(1)));
    EXPECT_THAT(Haptics(), ElementsAre("light_impact"));
    EXPECT_EQ(BreakEffects(), 1u);
    EXPECT_EQ(cut[0], MiddleLink(0)) << "the link the throw went through";
    EXPECT_NE(hanging_.body->Constraints(), engine::RigidbodyConstraints::None) << "still held by the other rope";

    for (size_t i = 0; i < RopeAt(0).ConfigurableJoints().size(); ++i) {
        EXPECT_FLOAT_EQ(LinkMass(RopeAt(0), i), i > cut[0] ? Rope::kCutOffLinkMass : Rope::kLinkMass) << "link " << i;
    }
}

// Cuts the ropes one after the other. The height is read after the first cut, because the body
// settles differently once a single rope holds it. Free fall for 0.5 s covers about 0.5 * 9.81 *
// 0.25 = 1.2 units, so the 0.8 limit leaves room for drag from the loose ropes while still ruling
// out a body that is held.
TEST_F(RopeCutTest, TheLastRopeCutReleasesTheHostageWhichThenFallsFreely) {
    HangOnTwo();
    Seconds(0.3f);
    ThrowThrough(0);
    Seconds(0.3f);
    const float hangingHeight = hanging_.body->Position().y;
    ThrowThrough(1);
    Frames(3);
    EXPECT_THAT(hanging_.hostage->UsedRopes(), IsEmpty());
    EXPECT_EQ(hanging_.body->Constraints(), engine::RigidbodyConstraints::None);
    EXPECT_EQ(hanging_.foot->GetComponent<engine::Rigidbody>()->Constraints(), engine::RigidbodyConstraints::None);
    Seconds(0.5f);
    EXPECT_LT(hanging_.body->Position().y, hangingHeight - 0.8f) << "free fall covers 1.2 units in half a second";
    EXPECT_THAT(Haptics(), ElementsAre("light_impact", "light_impact"));
}

// The throw starts 0.1 below the anchor and flies straight down the rope. At 30 units a second it
// covers 0.6 units in a 0.02 s frame, so one step meets several links at once, and still a single
// joint may go.
TEST_F(RopeCutTest, OneSweepAlongManyLinksCutsOnce) {
    hanging_ = Hang({0, 0, 0}, {{0, 2.3f, 0}});
    Seconds(0.3f);
    Throw({0, 2.2f, 0}, {0, -kSpeed, 0}, Layers::LAYER_AMMUNATION_ID);
    Frames(5);
    EXPECT_EQ(CutLinks(RopeAt(0)).size(), 1u);
    EXPECT_THAT(Haptics(), ElementsAre("light_impact"));
    EXPECT_EQ(BreakEffects(), 1u);
}

TEST_F(RopeCutTest, ATornRopeIsCutAgainLaterWithoutTellingTheHostageAgain) {
    HangOnTwo();
    Seconds(0.3f);
    ThrowThrough(0);
    Seconds(0.3f);
    // The upper piece swings under its anchor at (-1, 2.3): a destroyer sweeping across at height 2 meets it.
    engine::Rigidbody& sweeper = Throw({-2.0f, 2.0f, 0}, {}, Layers::LAYER_DESTROYER_ID);
    // As a kinematic body the sweeper goes exactly where MovePosition sends it and is not slowed
    // by what it touches.
    sweeper.SetIsKinematic(true);
    for (int i = 1; i <= 20; ++i) {
        // Steps of 0.08 take it from x = -1.92 to -0.4 in 20 frames. That crosses the upper piece
        // at x = -1 and stops short of rope 1, which hangs from x = 1 and must stay whole.
        sweeper.MovePosition({-2.0f + 0.08f * static_cast<float>(i), 2.0f, 0});
        Frames(1);
    }
    EXPECT_EQ(CutLinks(RopeAt(0)).size(), 2u);
    EXPECT_THAT(Haptics(), ElementsAre("light_impact", "light_impact"));
    EXPECT_EQ(BreakEffects(), 2u);
    EXPECT_THAT(hanging_.hostage->UsedRopes(), ElementsAre(&RopeAt(1)));
    EXPECT_NE(hanging_.body->Constraints(), engine::RigidbodyConstraints::None);
}

struct LayerCase {
    int layer;
    // RopeLayerTest reads this as whether the layer cuts the rope. RopeGateTest, where nothing may
    // cut, reads it as whether the throw pushes the links.
    bool cuts;
};

class RopeLayerTest : public RopeCutTest, public ::testing::WithParamInterface<LayerCase> {};

// The same throw is repeated with just the layer changed, so a difference in the result comes from
// the layer alone. When nothing is cut the hostage must still list both ropes.
TEST_P(RopeLayerTest, OnlyAmmunitionAndDestroyersCut) {
    HangOnTwo();
    Seconds(0.3f);
    ThrowThrough(0, GetParam().layer);
    Frames(10);
    EXPECT_EQ(RopeAt(0).IsTorn(), GetParam().cuts);
    EXPECT_EQ(CutLinks(RopeAt(0)).size(), GetParam().cuts ? 1u : 0u);
    EXPECT_EQ(Haptics().size(), GetParam().cuts ? 1u : 0u);
    EXPECT_EQ(hanging_.hostage->UsedRopes().size(), GetParam().cuts ? 1u : 2u);
}

INSTANTIATE_TEST_SUITE_P(Layers, RopeLayerTest,
                         ::testing::Values(LayerCase{Layers::LAYER_AMMUNATION_ID, true},
                                           LayerCase{Layers::LAYER_DESTROYER_ID, true},
                                           LayerCase{Layers::LAYER_HOSTAGE_ID, false},
                                           LayerCase{Layers::LAYER_WOOD_ID, false},
                                           LayerCase{Layers::LAYER_ROCK_ID, false},
                                           LayerCase{Layers::LAYER_WRECK_ID, false},
                                           LayerCase{Layers::LAYER_BOMB_ID, false}, LayerCase{0, false}));

// Within 0.2 s of the set-up nothing cuts; a projectile still pushes the link along its flight, a destroyer
// does not.
class RopeGateTest : public RopeCutTest, public ::testing::WithParamInterface<LayerCase> {};

// One frame of set-up and four after the throw make 0.1 s, well inside the 0.2 s limit. Adding
// frames here could let the throw cut and void the test.
TEST_P(RopeGateTest, NothingCutsWithinTheFirstFifthOfASecond) {
    HangOnTwo();
    ThrowThrough(0, GetParam().layer);
    float fastest = 0;
    for (int i = 0; i < 4; ++i) {
        Frames(1);
        for (const auto& link : RopeAt(0).GetRope()->Links()) {
            // The peak is taken over every link and frame because a push fades as the joints pull
            // the link back. The throw flies along +z, a direction in which the hanging rope
            // hardly moves by itself.
            fastest = std::max(fastest, link->GetComponent<engine::Rigidbody>()->Velocity().z);
        }
    }
    EXPECT_FALSE(RopeAt(0).IsTorn());
    EXPECT_THAT(CutLinks(RopeAt(0)), IsEmpty());
    EXPECT_THAT(Haptics(), IsEmpty());
    EXPECT_EQ(BreakEffects(), 0u);
    if (GetParam().cuts) {
        EXPECT_GT(fastest, 0.5f) << "pushed along the projectile's flight";
    } else {
        EXPECT_LT(fastest, 0.05f);
    }
}

INSTANTIATE_TEST_SUITE_P(Layers, RopeGateTest,
                         ::testing::Values(LayerCase{Layers::LAYER_AMMUNATION_ID, true},
                                           LayerCase{Layers::LAYER_DESTROYER_ID, false}));

struct SkinCase {
    RopeType type;
    // Expected for a rope 2 units long: 2 * 10 = 20 for the tube skins and 2 * 8 = 16 for the
    // chain.
    int links;
};

class RopeSkinTest : public RopeScene, public ::testing::WithParamInterface<SkinCase> {};

// A rope 2 units long, straight above the body: chains have 8 links per unit, the tube skins 10.
TEST_P(RopeSkinTest, EachSkinBuildsItsLinks) {
    SetRopeType(GetParam().type);
    const Hanging hanging = Hang({0, 0, 0}, {{0, 2.3f, 0}});
    Frames(1);
    const Rope& rope = *hanging.ropes[0];
    ASSERT_NE(rope.CurrentSetup(), nullptr);
    EXPECT_EQ(rope.CurrentSetup()->RopeType, GetParam().type);
    const engine::RopePhysics& physics = *rope.GetRope();
    ASSERT_EQ(physics.LinkCount(), GetParam().links);
    EXPECT_EQ(rope.transform().ChildCount(), static_cast<size_t>(GetParam().links)) << "the links are the only children";
    EXPECT_EQ(rope.ConfigurableJoints().size(), static_cast<size_t>(GetParam().links));
    EXPECT_EQ(rope.RopeCollisionHandlers().size(), static_cast<size_t>(GetParam().links));
    for (const auto& ref : physics.Links()) {
        const engine::GameObject& link = *ref;
        EXPECT_EQ(link.Layer(), Layers::LAYER_ROPE_ID);
        // The links detect a hit as triggers, so a thrown body passes through them without
        // bouncing off.
        EXPECT_TRUE(link.GetComponent<engine::BoxCollider>()->IsTrigger());
        // A fast throw moves 0.6 units in one step, so checking overlaps just at the end of each
        // step could miss a thin link.
        EXPECT_EQ(link.GetComponent<engine::Rigidbody>()->CollisionDetectionMode(),
                  engine::CollisionDetectionMode::ContinuousSpeculative);
        EXPECT_FLOAT_EQ(link.GetComponent<engine::ConfigurableJoint>()->BreakForce(), Rope::kJointBreakLimit);
        EXPECT_NE(link.GetComponent<RopeCollisionHandler>(), nullptr);
        EXPECT_EQ(link.transform().Find("Ring") != nullptr, GetParam().type == RopeType::Chain)
            << "chain links are copies of the link template";
    }
    // The gap is measured once right after the build and again after half a second under the
    // hostage's weight, where a little more stretch is accepted.
    EXPECT_LT(physics.WorstJointGap(), 0.01f);
    Seconds(0.5f);
    EXPECT_LT(physics.WorstJointGap(), 0.02f) << "the rope holds the hostage";
    EXPECT_NEAR(hanging.body->Position().y, 0.0f, 0.1f);
}

INSTANTIATE_TEST_SUITE_P(Skins, RopeSkinTest,
                         ::testing::Values(SkinCase{RopeType::Rope, 20}, SkinCase{RopeType::Chain, 16},
                                           SkinCase{RopeType::ElectricWire, 20}, SkinCase{RopeType::Liana, 20}));

TEST_F(RopeScene, ARopeWithoutTheSelectedSkinIsReportedAndNotBuilt) {
    engine::LogCapture capture;
    SetRopeType(RopeType::Liana);
    Hanging hanging;
    {
        // The scope holds back the rope's waking until the block ends. The setup has to be removed
        // before that, because the rope picks its setup and builds its links as it wakes.
        engine::World::ConstructionScope scope(world_);
        hanging = Hang({0, 0, 0}, {{0, 2.3f, 0}});
        // The last setup is the one for Liana, the skin selected above.
        hanging.ropes[0]->customRopeSetups.pop_back();
    }
    EXPECT_EQ(hanging.ropes[0]->GetRope(), nullptr);
    EXPECT_TRUE(capture.Contains("no setup for rope skin 3"));
    EXPECT_THAT(hanging.hostage->UsedRopes(), IsEmpty());
}

// Nothing draws a headless frame, so the tube is not made there; once frames are drawn it is, every frame.
TEST_F(RopeScene, TheTubeIsMadeOnlyWhileFramesAreDrawn) {
    SetRopeType(RopeType::Rope);
    const Hanging hanging = Hang({0, 0, 0}, {{0, 2.3f, 0}});
    Frames(2);
    const auto& filter = *hanging.ropes[0]->GetComponent<engine::MeshFilter>();
    // Either state will do before drawing starts: no dynamic mesh yet, or one without vertices.
    EXPECT_TRUE(!filter.HasDynamicMesh() || filter.SharedMesh().positions.empty()) << "made with nothing drawing";
    engine::NullRenderer recording(true);
    auto& render = world_.Service<engine::RenderSystem>();
    render.SetBackend(&recording);
    Frames(1);
    // The renderer is a local and the world outlives it, so it must be detached before the test
    // returns.
    render.SetBackend(nullptr);
    ASSERT_TRUE(filter.HasDynamicMesh());
    EXPECT_FALSE(filter.SharedMesh().positions.empty());
}

}  // namespace
}  // namespace game::test
