/*
 * Builds ropes of jointed rigid links and checks how they are laid out, hold loads, get cut, get
 * rebuilt and get copied. A test gives a RopePhysics its two end objects and its links per unit,
 * calls Regenerate to create the links, then ticks the world in fixed steps and reads poses and
 * WorstJointGap. Most ropes here have ten links per unit, so a link is about 0.1 long and the
 * recurring limit of 0.025 is a quarter of it.
 */
#include <cmath>
#include <functional>
#include <ostream>
#include <utility>

#include <gmock/gmock.h>

#include "engine/core/Log.h"
#include "engine/core/TypeDefinition.h"
#include "engine/core/World.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/ConfigurableJoint.h"
#include "engine/physics/FixedJoint.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/rope/RopePhysics.h"

namespace engine::test {

// Marks the links made from a template, to see that copies carry the template's own components.
class LinkModel : public Component {
    ENGINE_TYPE(LinkModel, Component)
};
ENGINE_DEFINE_TYPE(LinkModel)

namespace {

struct CountCase {
    float length;
    float perUnit;
    int links;
};

class LinkCount : public ::testing::TestWithParam<CountCase> {};

TEST_P(LinkCount, IsTheProductRoundedHalfToEven) {
    EXPECT_EQ(RopePhysics::LinkCountFor(GetParam().length, GetParam().perUnit), GetParam().links);
}

// Ties go to the even number: 0.25 * 10 = 2.5 gives 2, while 0.35 * 10 = 3.5 gives 4. The result
// is at least one link, so 0.05 * 10 = 0.5 gives 1, as does a length of zero.
INSTANTIATE_TEST_SUITE_P(Cases, LinkCount,
                         ::testing::Values(CountCase{2.0f, 8, 16}, CountCase{2.0f, 10, 20}, CountCase{0.25f, 10, 2},
                                           CountCase{0.35f, 10, 4}, CountCase{0.45f, 10, 4}, CountCase{0.55f, 10, 6},
                                           CountCase{0.65f, 10, 6}, CountCase{0.15f, 10, 2}, CountCase{1.25f, 2, 2},
                                           CountCase{0.31f, 10, 3}, CountCase{0.38f, 10, 4}, CountCase{0.05f, 10, 1},
                                           CountCase{0.0f, 10, 1}));

class RopeTest : public ::testing::Test {
protected:
    World world;
    PhysicsWorld& physics = world.Service<PhysicsWorld>();

    GameObject& Object(const char* name, const glm::vec3& at, Transform* parent = nullptr) {
        GameObject& go = world.CreateGameObject(name, parent);
        // Sets the world position after parenting, so children are also given in world
        // coordinates.
        go.transform().SetPosition(at);
        return go;
    }
    // A capsule load whose top carries the rope's end point.
    GameObject& Load(const glm::vec3& top, float mass, const glm::quat& rotation = glm::quat(1, 0, 0, 0)) {
        GameObject& load = Object("Load", top);
        // The body's centre lies half the capsule's height below the top, along its own turned
        // axis. With the top at y = 1 and no rotation the centre is at 0.7.
        load.transform().SetPositionAndRotation(top - rotation * glm::vec3(0, 0.3f, 0), rotation);
        auto& body = load.AddComponent<Rigidbody>();
        body.SetMass(mass);
        // A zero threshold keeps the load from falling asleep, so it stays in the simulation while
        // it hangs almost still.
        body.SetSleepThreshold(0);
        auto& capsule = load.AddComponent<CapsuleCollider>();
        capsule.SetRadius(0.2f);
        capsule.SetHeight(0.6f);
        // The rope is tied to this child, which has no body of its own, and so pulls on the load
        // off its centre.
        Object("End", top, &load.transform());
        return load;
    }
    RopePhysics& Rope(GameObject& start, GameObject& end, float perUnit = 10) {
        GameObject& go = Object("Rope", {0, 0, 0});
        auto& rope = go.AddComponent<RopePhysics>();
        rope.startObject = &start;
        rope.endObject = &end;
        rope.linksPerUnit = perUnit;
        // The ends and the density must be set before this call, as the links are built from them
        // here.
        rope.Regenerate();
        return rope;
    }
    void Frames(int n) {
        // One fixed step per tick, so a test's course depends on the number of frames and not on
        // the clock.
        for (int i = 0; i < n; ++i) world.Tick(Time::kFixedDeltaTime);
    }
};

TEST_F(RopeTest, LinksAreTheRopesChildrenInOrderEachHeldToTheOneBefore) {
    GameObject& anchor = Object("Anchor", {0, 3, 0});
    GameObject& load = Load({0, 1, 0}, 2);
    RopePhysics& rope = Rope(anchor, load.transform().Find("End")->gameObject());
    // Two units at ten links per unit.
    ASSERT_EQ(rope.LinkCount(), 20);
    EXPECT_NEAR(rope.LinkLength(), 0.1f, 1e-5f);
    const Transform& self = rope.transform();
    ASSERT_EQ(self.ChildCount(), 20u);
    // The anchor had no body: it gets a kinematic one, so the rope follows it.
    Rigidbody* anchorBody = anchor.GetComponent<Rigidbody>();
    ASSERT_NE(anchorBody, nullptr);
    EXPECT_TRUE(anchorBody->IsKinematic());
    // The chain is followed by body: link 0 is held to the anchor and the others to the link
    // before them.
    const Rigidbody* previous = anchorBody;
    for (int i = 0; i < 20; ++i) {
        GameObject& link = self.GetChild(static_cast<size_t>(i)).gameObject();
        EXPECT_EQ(rope.Links()[static_cast<size_t>(i)].Get(), &link);
        EXPECT_EQ(link.Name(), "Link " + std::to_string(i));
        // A link's position is its centre, half a link below its upper joint: link 0 is at 2.95
        // and link 19 at 1.05.
        EXPECT_NEAR(glm::distance(link.transform().Position(), glm::vec3(0, 3 - 0.1f * (static_cast<float>(i) + 0.5f), 0)), 0, 1e-5f);
        const auto* body = link.GetComponent<Rigidbody>();
        ASSERT_NE(body, nullptr);
        EXPECT_FLOAT_EQ(body->Mass(), 0.5f);
        const auto* box = link.GetComponent<BoxCollider>();
        ASSERT_NE(box, nullptr);
        EXPECT_NEAR(glm::distance(box->Size(), glm::vec3(0.1f)), 0, 1e-5f);
        const auto* joint = link.GetComponent<ConfigurableJoint>();
        ASSERT_NE(joint, nullptr);
        EXPECT_EQ(joint->ConnectedBody(), previous);
        EXPECT_EQ(joint->xMotion, ConfigurableJointMotion::Locked);
        EXPECT_EQ(joint->angularYMotion, ConfigurableJointMotion::Limited);
        // The joint sits at the link's upper end, at y = 3 for link 0 and 1.1 for link 19.
        EXPECT_NEAR(glm::distance(link.transform().TransformPoint(joint->Anchor()), glm::vec3(0, 3 - 0.1f * static_cast<float>(i), 0)), 0, 1e-5f);
        // The last link carries a second joint, which fixes it to the end object.
        EXPECT_EQ(link.GetComponent<FixedJoint>() != nullptr, i == 19);
        previous = body;
    }
    // "End" has no Rigidbody, so the rope is tied to the body of its parent, the load.
    EXPECT_EQ(self.GetChild(19).gameObject().GetComponent<FixedJoint>()->ConnectedBody(), load.GetComponent<Rigidbody>());
}

TEST_F(RopeTest, ChainAndLianaOfTwoUnitsHaveSixteenAndTwentyLinks) {
    GameObject& a = Object("A", {0, 3, 0});
    GameObject& b = Object("B", {0, 1, 0});
    b.AddComponent<Rigidbody>();
    EXPECT_EQ(Rope(a, b, 8).LinkCount(), 16);
    EXPECT_EQ(Rope(a, b, 10).LinkCount(), 20);
}

TEST_F(RopeTest, RegeneratingReplacesTheLinks) {
    GameObject& a = Object("A", {0, 3, 0});
    GameObject& b = Object("B", {0, 2, 0});
    RopePhysics& rope = Rope(a, b);
    // A Ref tests false once its object is deleted, so it can tell whether the old link is gone.
    const Ref<GameObject> old = rope.Links()[0];
    rope.linksPerUnit = 5;
    rope.Regenerate();
    // Outside a frame the old links are deleted at once, so the Ref is already empty here.
    EXPECT_FALSE(old);
    EXPECT_EQ(rope.LinkCount(), 5);
    EXPECT_EQ(rope.transform().ChildCount(), 5u);
}

// A component that runs `act` once, from its Update.
class OnUpdate : public Component {
    ENGINE_TYPE(OnUpdate, Component)
public:
    std::function<void()> act;
    void Update() override {
        // The function is moved out of `act` before it is called, so later updates find it empty.
        if (auto once = std::exchange(act, nullptr)) once();
    }
};
ENGINE_DEFINE_TYPE(OnUpdate)

// During a frame a hook of an old link may be running, so the old links are not deleted under it: they
// leave the rope and the simulation at once and are deleted at the end of the frame.
TEST_F(RopeTest, RegeneratingDuringAFrameRetiresTheOldLinksAtItsEnd) {
    GameObject& a = Object("A", {0, 3, 0});
    GameObject& b = Object("B", {0, 2, 0});
    RopePhysics& rope = Rope(a, b);
    const Ref<GameObject> old = rope.Links()[0];
    // Runs a frame first, so that the bodies are in the simulation when they are counted.
    Frames(1);
    ASSERT_EQ(physics.SimulatedBodyCount(), 12u);  // ten links and the two kinematic ends
    // The rope is rebuilt from inside another component's Update, in the middle of a tick.
    Object("Host", {0, 0, 0}).AddComponent<OnUpdate>().act = [&] {
        rope.linksPerUnit = 5;
        rope.Regenerate();
        // The old link still exists but is inactive and no longer a child of the rope, so child
        // indices and names match the new links from 0 on.
        EXPECT_TRUE(old);
        EXPECT_FALSE(old->ActiveInHierarchy());
        EXPECT_EQ(rope.transform().ChildCount(), 5u);
        EXPECT_EQ(rope.transform().GetChild(0).gameObject().Name(), "Link 0");
        EXPECT_EQ(&rope.transform().GetChild(0).gameObject(), rope.Links()[0].Get());
    };
    Frames(1);
    // The tick has ended, and the old links were deleted with it.
    EXPECT_FALSE(old);
    Frames(1);
    // Five new links and the two kinematic ends; a retired link left in the simulation would raise
    // the count.
    EXPECT_EQ(physics.SimulatedBodyCount(), 7u);
    EXPECT_LT(rope.WorstJointGap(), 1e-3f);
}

TEST_F(RopeTest, MissingEndIsReportedAndBuildsNothing) {
    LogCapture capture;
    GameObject& go = Object("Rope", {0, 0, 0});
    auto& rope = go.AddComponent<RopePhysics>();
    // The end object stays unset, which is enough for Regenerate to log an error and build no
    // links.
    rope.startObject = &Object("A", {0, 1, 0});
    rope.Regenerate();
    EXPECT_EQ(rope.LinkCount(), 0);
    EXPECT_TRUE(capture.Contains("rope \"Rope\": the start and end objects must be set"));
}

// Item of the rope's contract: links of 0.1 hold together while they swing with the heaviest body a level
// hangs on them, well within a quarter of a link.
TEST_F(RopeTest, HoldsAHeavyLoadWhileSwingingWithinAQuarterLink) {
    // The rope is laid out straight but 45 degrees aside, so the load swings down as soon as the
    // world ticks.
    const glm::quat tilt = glm::angleAxis(glm::radians(45.0f), glm::vec3(0, 0, 1));
    GameObject& anchor = Object("Anchor", {0, 5, 0});
    const glm::vec3 top = glm::vec3(0, 5, 0) + tilt * glm::vec3(0, -2.5f, 0);
    GameObject& load = Load(top, 40, tilt);
    RopePhysics& rope = Rope(anchor, load.transform().Find("End")->gameObject());
    float worst = 0, lowest = 10;
    for (int i = 0; i < 400; ++i) {
        Frames(1);
        worst = std::max(worst, rope.WorstJointGap());
        lowest = std::min(lowest, load.transform().Position().y);
    }
    EXPECT_LT(worst, 0.1f / 4);
    // The load's centre is 2.5 + 0.3 = 2.8 from the anchor. It starts near y = 3.02 and reaches
    // about 2.2 at the bottom of the swing.
    EXPECT_LT(lowest, 2.3f);  // it did swing down through the bottom
}

TEST_F(RopeTest, HostageOnTwoRopesHangsWithinAQuarterLink) {
    GameObject& left = Object("Left", {-1, 4, 0});
    GameObject& right = Object("Right", {1, 4, 0});
    GameObject& body = Object("Hostage", {0, 1.5f, 0});
    auto& rb = body.AddComponent<Rigidbody>();
    rb.SetMass(30);
    body.AddComponent<BoxCollider>().SetSize({0.6f, 1, 0.3f});
    // Both ends sit on the top face of the box, at 1.5 + 0.5 = 2, a quarter unit to either side of
    // its middle.
    GameObject& leftEnd = Object("LeftEnd", {-0.25f, 2, 0}, &body.transform());
    GameObject& rightEnd = Object("RightEnd", {0.25f, 2, 0}, &body.transform());
    RopePhysics& a = Rope(left, leftEnd);
    RopePhysics& b = Rope(right, rightEnd);
    // A sideways push loads the two ropes unequally, so they are tested in motion and not just at
    // rest.
    rb.SetVelocity({2, 0, 0});
    float worst = 0;
    for (int i = 0; i < 300; ++i) {
        Frames(1);
        worst = std::max({worst, a.WorstJointGap(), b.WorstJointGap()});
    }
    EXPECT_LT(worst, 0.1f / 4);
    EXPECT_NEAR(body.transform().Position().y, 1.5f, 0.3f);
}

TEST_F(RopeTest, WithoutItsDirectSolveTheRopeStillHangsItsLoad) {
    // The direct solve takes the links' linear axes out of Bullet's solver; once the rope's component is
    // off they must be Bullet's again, or the load falls through.
    GameObject& anchor = Object("Anchor", {0, 5, 0});
    GameObject& load = Load({0, 3, 0}, 2);
    RopePhysics& rope = Rope(anchor, load.transform().Find("End")->gameObject());
    Frames(10);
    // The rope has run for ten frames with the direct solve on, so this tests handing the axes
    // back in mid-simulation.
    rope.SetEnabled(false);
    // Bullet alone needs many iterations to hold links.
    for (const Ref<GameObject>& link : rope.Links()) link->GetComponent<ConfigurableJoint>()->SetSolverIterations(100);
    Frames(100);
    // The load's centre stays 0.3 below the rope's end at y = 3. The limits are looser here than
    // with the direct solve on.
    EXPECT_NEAR(load.transform().Position().y, 3 - 0.3f, 0.1f);
    EXPECT_LT(rope.WorstJointGap(), 0.1f);
}

TEST_F(RopeTest, DestroyingALinksJointCutsTheRopeThere) {
    GameObject& anchor = Object("Anchor", {0, 5, 0});
    GameObject& load = Load({0, 3, 0}, 5);
    RopePhysics& rope = Rope(anchor, load.transform().Find("End")->gameObject());
    Frames(10);
    GameObject& struck = *rope.Links()[8];
    // Link 8's joint holds it to link 7, so links 0 to 7 stay on the anchor and the rest go down
    // with the load.
    world.Destroy(*struck.GetComponent<ConfigurableJoint>());
    Frames(30);
    // The lower piece (the struck link, the rest, the load) falls; the upper one still hangs.
    EXPECT_LT(load.transform().Position().y, 1.5f);
    EXPECT_LT(struck.transform().Position().y, 3.5f);
    // Link 7's centre is 7.5 links, or 0.75, below the anchor.
    EXPECT_NEAR(rope.Links()[7]->transform().Position().y, 5 - 0.75f, 0.02f);
    // The destroyed joint must not count, or the gap would be the distance that the lower piece
    // has fallen.
    EXPECT_LT(rope.WorstJointGap(), 0.025f);
    const TubeMesh mesh = rope.BuildTubeMesh(8);
    // An 8-sided cap takes 8 triangles of 3 indices, so four caps make 96. An uncut rope would
    // have half of that.
    EXPECT_EQ(mesh.sectionIndices.size(), 2u * 2u * 8u * 3u);  // two pieces, two caps each
}

TEST_F(RopeTest, FollowsAStartObjectThatIsCarriedAround) {
    GameObject& platform = Object("Platform", {0, 5, 0});
    GameObject& anchor = Object("Anchor", {0, 5, 0}, &platform.transform());
    GameObject& load = Load({0, 4, 0}, 1);
    RopePhysics& rope = Rope(anchor, load.transform().Find("End")->gameObject());
    for (int i = 1; i <= 50; ++i) {
        // Moves 0.02 per frame, one unit in all. The anchor is moved through its parent and not
        // directly, which the rope must notice as well.
        platform.transform().SetPosition({0.02f * static_cast<float>(i), 5, 0});
        Frames(1);
    }
    const GameObject& first = *rope.Links()[0];
    // The point where the first link is held, in world space; it should stay on the anchor.
    const glm::vec3 top = first.transform().TransformPoint(first.GetComponent<ConfigurableJoint>()->Anchor());
    // The 0.03 leaves room for the anchor being moved ahead of the simulation, as it travels 0.02
    // in a frame.
    EXPECT_NEAR(glm::distance(top, anchor.transform().Position()), 0, 0.03f);
    EXPECT_GT(load.transform().Position().x, 0.3f);
}

TEST_F(RopeTest, LinkedObjectsAreTurnedAndOffsetCopiesOfTheTemplate) {
    GameObject& model = world.CreateTemplateObject("ChainLink");
    model.AddComponent<LinkModel>();
    GameObject& a = Object("A", {0, 2, 0});
    GameObject& b = Object("B", {0, 1, 0});
    b.AddComponent<Rigidbody>();
    GameObject& go = Object("Chain", {0, 0, 0});
    auto& rope = go.AddComponent<RopePhysics>();
    rope.kind = RopeKind::LinkedObjects;
    rope.linkTemplate = &model;
    // Degrees added from one link to the next, so link i is turned by 90 * i about the rope's
    // axis.
    rope.linkTwist = 90;
    // A fraction of the link's length: -0.25 * 0.125 shifts the object by about 0.031 down the
    // rope.
    rope.linkOffset = -0.25f;
    rope.linksPerUnit = 8;
    rope.startObject = &a;
    rope.endObject = &b;
    rope.Regenerate();
    ASSERT_EQ(rope.LinkCount(), 8);
    const float spacing = 1.0f / 8;
    for (int i = 0; i < 8; ++i) {
        const GameObject& link = *rope.Links()[static_cast<size_t>(i)];
        EXPECT_NE(link.GetComponent<LinkModel>(), nullptr);
        const glm::vec3 centre(0, 2 - spacing * (static_cast<float>(i) + 0.5f), 0);
        // The object sits a quarter link along its own axis (up the rope) below the link's centre.
        EXPECT_NEAR(glm::distance(link.transform().Position(), centre - glm::vec3(0, 0.25f * spacing, 0)), 0, 1e-5f);
        // The collider makes up for the offset, so the physical link stays centred although the
        // object's origin has moved.
        EXPECT_NEAR(glm::distance(link.GetComponent<BoxCollider>()->Bounds().Center(), centre), 0, 1e-5f);
        const glm::quat expected = glm::angleAxis(glm::radians(90.0f * static_cast<float>(i)), glm::vec3(0, 1, 0));
        // A quaternion and its negative are the same rotation, and link 4's full turn of 360
        // degrees can yield either, so the sign is dropped.
        EXPECT_NEAR(std::abs(glm::dot(link.transform().Rotation(), expected)), 1, 1e-5f);
    }
    // Linked objects draw themselves, so this kind has no tube.
    EXPECT_TRUE(rope.BuildTubeMesh().positions.empty());
}

TEST_F(RopeTest, ACopyOfAGeneratedRopeHasItsOwnLinks) {
    GameObject& root = world.CreateTemplateObject("Level");
    GameObject& anchor = world.CreateTemplateObject("Anchor", &root.transform());
    anchor.transform().SetPosition({0, 3, 0});
    GameObject& end = world.CreateTemplateObject("End", &root.transform());
    end.transform().SetPosition({0, 2, 0});
    end.AddComponent<Rigidbody>();
    end.AddComponent<BoxCollider>().SetSize({0.3f, 0.3f, 0.3f});
    GameObject& ropeObject = world.CreateTemplateObject("Rope", &root.transform());
    auto& rope = ropeObject.AddComponent<RopePhysics>();
    rope.startObject = &anchor;
    rope.endObject = &end;
    // The links are built inside the template, so the copy below must bring its own along and not
    // build them anew.
    rope.Regenerate();
    ASSERT_EQ(rope.LinkCount(), 10);

    GameObject& copy = world.Instantiate(root);
    // The component's references to its links and ends must be redirected to the copied objects.
    auto* copied = copy.GetComponentInChildren<RopePhysics>();
    ASSERT_NE(copied, nullptr);
    ASSERT_EQ(copied->LinkCount(), 10);
    for (const auto& link : copied->Links()) {
        ASSERT_TRUE(link);
        // A reference that still led to the original would show here as a template, and on the
        // next line as lying outside the copied rope.
        EXPECT_FALSE(link->IsTemplate());
        EXPECT_TRUE(link->transform().IsChildOf(copied->transform()));
    }
    Frames(100);
    EXPECT_LT(copied->WorstJointGap(), 0.025f);
    // The copied end hangs from the copied anchor. Were its rope tied to something else, a hundred
    // frames would let it drop well away from y = 2.
    EXPECT_NEAR(copy.transform().Find("End")->Position().y, 2, 0.05f);
}

TEST_F(RopeTest, SwingingRopesRepeatExactly) {
    // Builds the same scene in the given world and returns a hash of the physics state after 200
    // steps.
    auto run = [](World& w) {
        const glm::quat tilt = glm::angleAxis(glm::radians(30.0f), glm::vec3(0, 0, 1));
        GameObject& anchor = w.CreateGameObject("Anchor");
        anchor.transform().SetPosition({0, 3, 0});
        GameObject& load = w.CreateGameObject("Load");
        // The load's centre is 1.3 from the anchor and its "End" child is 0.3 back up the same
        // tilted axis, which leaves a rope of one unit, ten links.
        load.transform().SetPositionAndRotation(glm::vec3(0, 3, 0) + tilt * glm::vec3(0, -1.3f, 0), tilt);
        load.AddComponent<Rigidbody>().SetMass(8);
        load.AddComponent<CapsuleCollider>().SetRadius(0.2f);
        GameObject& end = w.CreateGameObject("End", &load.transform());
        end.transform().SetLocalPosition({0, 0.3f, 0});
        auto& rope = w.CreateGameObject("Rope").AddComponent<RopePhysics>();
        rope.startObject = &anchor;
        rope.endObject = &end;
        rope.Regenerate();
        for (int i = 0; i < 200; ++i) w.Tick(Time::kFixedDeltaTime);
        return w.Service<PhysicsWorld>().StateHash();
    };
    World a, b;
    // The hashes must match exactly, with no tolerance, so any dependence on memory addresses or
    // on state shared between worlds would show up.
    EXPECT_EQ(run(a), run(b));
}

// A rope of `links` 0.1-unit, 0.5 kg links laid out 45 degrees aside, carrying `load` kg: it swings down
// through its lowest point, is cut in the middle, and the two pieces swing and fall on.
struct LoadCase {
    int links;
    float load;
    // Within a quarter link at every frame; else only finite and stretched no more than `stretch` of its
    // length between the anchor and the load.
    bool holds;
};

void PrintTo(const LoadCase& c, std::ostream* os) {
    *os << c.links << " links, " << c.load << " kg";
}

// RopeTest already derives from ::testing::Test, so the parameter comes in through
// WithParamInterface and not TestWithParam, which would bring in a second Test base.
class RopeLoad : public RopeTest, public ::testing::WithParamInterface<LoadCase> {
protected:
    static constexpr float kStretch = 2.0f;

    // The largest distance between the two sides of any joint, or infinity once a pose is not finite.
    static float Gap(const RopePhysics& rope, const GameObject& load) {
        // The poses are tested separately because std::max(worst, NaN) returns worst, which would
        // hide a broken pose. Infinity stays in the running maximum to the end.
        for (const Ref<GameObject>& link : rope.Links()) {
            const glm::vec3 p = link->transform().Position();
            if (!std::isfinite(p.x) || !std::isfinite(p.y) || !std::isfinite(p.z)) return INFINITY;
        }
        const glm::vec3 p = load.transform().Position();
        if (!std::isfinite(p.x) || !std::isfinite(p.y) || !std::isfinite(p.z)) return INFINITY;
        return rope.WorstJointGap();
    }
};

TEST_P(RopeLoad, HoldsOrStretchesThroughASwingAndACut) {
    const LoadCase c = GetParam();
    const float length = 0.1f * static_cast<float>(c.links);
    const glm::quat tilt = glm::angleAxis(glm::radians(45.0f), glm::vec3(0, 0, 1));
    // The anchor is at the origin, so the length of a position is its distance from the anchor.
    GameObject& anchor = Object("Anchor", {0, 0, 0});
    GameObject& load = Load(tilt * glm::vec3(0, -length, 0), c.load, tilt);
    RopePhysics& rope = Rope(anchor, load.transform().Find("End")->gameObject());
    ASSERT_EQ(rope.LinkCount(), c.links);
    // `lowest` starts at the anchor's height and the load starts below it, so the swing loop is
    // sure to run its first frame.
    float worst = 0, farthest = 0, lowest = 0;
    const auto frame = [&] {
        Frames(1);
        // The worst values are gathered over the swing and also over the frames after the cut.
        worst = std::max(worst, Gap(rope, load));
        farthest = std::max(farthest, glm::length(load.transform().Position()));
        lowest = std::min(lowest, load.transform().Position().y);
    };
    // Down through the bottom of the swing: until the load has risen a tenth of a link from its lowest.
    for (int i = 0; i < 400 && load.transform().Position().y < lowest + 0.01f; ++i) frame();
    // The load's centre starts at about 0.71 of its distance from the anchor, so 0.9 of the rope's
    // length can't be met without swinging down. For 25 links it starts at -1.98 and has to pass
    // -2.25.
    EXPECT_LT(lowest, -0.9f * length) << "it did not swing down through the bottom";
    // Cuts at the middle link: for 25 links that is link 12, leaving links 0 to 11 on the anchor.
    world.Destroy(*rope.Links()[static_cast<size_t>(c.links / 2)]->GetComponent<ConfigurableJoint>());
    for (int i = 0; i < 25; ++i) frame();
    // Has to come before the stretch check, since `farthest` would also ignore a NaN position and
    // could pass.
    ASSERT_TRUE(std::isfinite(worst)) << "a pose went non-finite";
    if (c.holds) {
        EXPECT_LT(worst, 0.1f / 4);
    } else {
        // For 25 links the limit is 2 * (2.5 + 0.6) = 6.2 from the anchor, where the 0.6 is the
        // height of the capsule.
        EXPECT_LT(farthest, kStretch * (length + 0.6f)) << "torn apart rather than stretched";
    }
}

// The table varies rope length and load separately and then together. At 5000 kg the load is 10000
// times as heavy as a link, and there the rope may stretch but not fly apart.
INSTANTIATE_TEST_SUITE_P(Table, RopeLoad,
                         ::testing::Values(LoadCase{320, 5, true}, LoadCase{640, 5, true},
                                           LoadCase{25, 40, true}, LoadCase{25, 120, true},
                                           LoadCase{320, 120, true}, LoadCase{25, 5000, false}));

}  // namespace
}  // namespace engine::test
