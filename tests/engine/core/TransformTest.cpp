/*
 * Checks a transform hierarchy: world values derived from local ones, reparenting, aiming, Euler
 * conversion, lookup by path and sibling order. A three-level chain is built afresh for each
 * fixture test, and its world values are compared with matrices multiplied up from the local
 * values alone, so an error in the cached world values cannot hide in the expected result.
 * Rotations are compared as quaternions without regard to sign, points by distance.
 */
#include <glm/gtc/matrix_transform.hpp>
#include <gtest/gtest.h>

#include "Probe.h"
#include "engine/core/FieldCodec.h"
#include "engine/core/Log.h"

namespace engine::test {
namespace {

constexpr float kEps = 1e-4f;

// Returns an AssertionResult so that a failed EXPECT_TRUE prints both points. It also compares
// scales and Euler angles, where the distance is in those units.
testing::AssertionResult NearPoint(const glm::vec3& a, const glm::vec3& b) {
    if (glm::distance(a, b) < kEps) return testing::AssertionSuccess();
    return testing::AssertionFailure() << "(" << a.x << ", " << a.y << ", " << a.z << ") vs (" << b.x << ", " << b.y
                                       << ", " << b.z << ")";
}
// The same rotation, whatever the sign of the quaternion.
testing::AssertionResult SameRotation(const glm::quat& a, const glm::quat& b) {
    // For unit quaternions the dot is the cosine of half the angle between them, and q and -q are
    // the same rotation, hence the abs. A limit of 0.9999 lets through about 1.6 degrees.
    if (std::abs(glm::dot(a, b)) > 1 - kEps) return testing::AssertionSuccess();
    return testing::AssertionFailure() << "rotations differ, dot " << glm::dot(a, b);
}

// The world matrix of a chain, built independently from the local values.
glm::mat4 Oracle(const Transform& t) {
    // Read right to left: a point is scaled, then rotated, then moved. Another order would give a
    // different matrix as soon as two of the parts are not identity.
    glm::mat4 local = glm::translate(glm::mat4(1), t.LocalPosition()) * glm::mat4_cast(t.LocalRotation()) *
                      glm::scale(glm::mat4(1), t.LocalScale());
    // Recurses to the root, so each ancestor multiplies from the left.
    return t.Parent() ? Oracle(*t.Parent()) * local : local;
}

class TransformTest : public WorldTest {
protected:
    // root (moved, yawed 90, scale 2) > mid (moved, pitched 30) > leaf
    TransformTest()
        : root(world.CreateGameObject("root").transform()),
          mid(world.CreateGameObject("mid", &root).transform()),
          leaf(world.CreateGameObject("leaf", &mid).transform()) {
        root.SetLocalPosition({1, 2, 3});
        root.SetLocalEulerAngles({0, 90, 0});
        root.SetLocalScale({2, 2, 2});
        mid.SetLocalPosition({0, 1, 0});
        mid.SetLocalEulerAngles({30, 0, 0});
        leaf.SetLocalPosition({0, 0, 1});
    }
    // Members are initialised in this order, whatever the initialiser list says. mid is created
    // under root and leaf under mid, so reordering these would take the address of an unbound
    // reference.
    Transform& root;
    Transform& mid;
    Transform& leaf;
};

TEST_F(TransformTest, WorldValuesFollowTheChainAndRoundTrip) {
    EXPECT_TRUE(NearPoint(leaf.Position(), glm::vec3(Oracle(leaf)[3])));
    // (1, 0, 0) scaled is (2, 0, 0), turned is (0, 0, -2), and moved by (1, 2, 3) is (1, 2, 1).
    EXPECT_TRUE(NearPoint(root.TransformPoint({1, 0, 0}), {1, 2, 1})) << "yaw 90 turns +x to -z, scale 2";
    EXPECT_TRUE(NearPoint(leaf.LossyScale(), {2, 2, 2}));
    // The rotation part of the matrix still carries root's scale of 2; dividing by it leaves a
    // unit direction.
    EXPECT_TRUE(NearPoint(leaf.Forward(), glm::mat3(Oracle(leaf)) * glm::vec3(0, 0, 1) / 2.0f));

    for (const glm::vec3 target : {glm::vec3(5, -1, 2), glm::vec3(0), glm::vec3(-3, 4, 10)}) {
        leaf.SetPosition(target);
        EXPECT_TRUE(NearPoint(leaf.Position(), target));
        EXPECT_TRUE(NearPoint(leaf.InverseTransformPoint(leaf.TransformPoint(target)), target));
    }
    const glm::quat r = QuatFromEulerDegrees({10, 20, 30});
    leaf.SetRotation(r);
    EXPECT_TRUE(SameRotation(leaf.Rotation(), r));
    EXPECT_TRUE(NearPoint(leaf.EulerAngles(), {10, 20, 30}));
    leaf.SetPositionAndRotation({1, 1, 1}, r);
    EXPECT_TRUE(NearPoint(leaf.Position(), {1, 1, 1}));
    EXPECT_TRUE(SameRotation(leaf.Rotation(), r));
    EXPECT_TRUE(NearPoint(leaf.Position(), glm::vec3(Oracle(leaf)[3])));

    // The position was read just above, so a world value cached then would now be stale. Only a
    // difference in the version is required, not a particular step.
    const uint64_t before = leaf.Version();
    root.SetLocalPosition({0, 0, 0});
    EXPECT_NE(leaf.Version(), before) << "a change above moves the version of everything below";
    EXPECT_TRUE(NearPoint(leaf.Position(), glm::vec3(Oracle(leaf)[3]))) << "cached world values are refreshed";
}

TEST_F(TransformTest, SetParentKeepsTheWorldPoseOrTheLocalValues) {
    GameObject& other = world.CreateGameObject("other");
    other.transform().SetPositionAndRotation({-4, 0, 2}, QuatFromEulerDegrees({0, 0, 45}));
    // The new parent's uneven scale forces the leaf's local scale to change if its world scale is
    // to stay at 2.
    other.transform().SetLocalScale({1, 4, 1});

    const glm::vec3 p = leaf.Position();
    const glm::quat r = leaf.Rotation();
    leaf.SetParent(&other.transform());
    EXPECT_TRUE(NearPoint(leaf.Position(), p));
    EXPECT_TRUE(SameRotation(leaf.Rotation(), r));
    EXPECT_TRUE(NearPoint(leaf.LossyScale(), {2, 2, 2})) << "the world scale stays too";

    const glm::vec3 local = leaf.LocalPosition();
    // With false the local values stay as they are, so the leaf jumps to wherever root puts them.
    leaf.SetParent(&root, false);
    EXPECT_EQ(leaf.LocalPosition(), local);
    EXPECT_TRUE(NearPoint(leaf.Position(), root.TransformPoint(local)));

    leaf.SetParent(nullptr);
    EXPECT_EQ(leaf.Parent(), nullptr);
    EXPECT_EQ(world.RootObjects().back(), &leaf.gameObject());

    LogCapture log;
    // mid is still a child of root here, so this would close a loop. The call must leave root
    // without a parent and log the refusal; the capture has to exist before the call.
    root.SetParent(&mid);
    EXPECT_EQ(root.Parent(), nullptr);
    EXPECT_TRUE(log.Contains("under its own descendant"));
}

TEST_F(TransformTest, LookAtTurnsForwardToTheTargetKeepingUpUp) {
    // The targets lie to the side, behind and steeply above. A horizontal right vector together
    // with an up vector pointing upwards rules out both roll and an upside-down result.
    for (const glm::vec3 target : {glm::vec3(10, 2, 3), glm::vec3(1, 2, -5), glm::vec3(1, 9, 3.5f)}) {
        leaf.LookAt(target);
        EXPECT_TRUE(NearPoint(leaf.Forward(), glm::normalize(target - leaf.Position())));
        EXPECT_GT(leaf.Up().y, 0.0f);
        EXPECT_NEAR(glm::dot(leaf.Right(), glm::vec3(0, 1, 0)), 0.0f, kEps) << "no roll";
    }
    // Forward is now parallel to the world up axis, so their cross product gives no right vector.
    // Only the forward direction is checked, as roll has no natural value here.
    leaf.LookAt(leaf.Position() + glm::vec3(0, 5, 0));
    EXPECT_TRUE(NearPoint(leaf.Forward(), {0, 1, 0})) << "straight up still works";
}

TEST(Euler, AnglesApplyZThenXThenYAndRoundTrip) {
    // +x turned 90 about z is +y, then 90 about x is +z: the order is z, x, y (yaw outermost).
    EXPECT_TRUE(NearPoint(QuatFromEulerDegrees({90, 0, 90}) * glm::vec3(1, 0, 0), {0, 0, 1}));
    EXPECT_TRUE(NearPoint(QuatFromEulerDegrees({0, 90, 0}) * glm::vec3(0, 0, 1), {1, 0, 0}));
    EXPECT_TRUE(NearPoint(QuatFromEulerDegrees({90, 0, 0}) * glm::vec3(0, 0, 1), {0, -1, 0}));
    // None of the pitches is 90 or 270, where yaw and roll turn about the same axis and the angles
    // could not be recovered one by one. 300 counts as -60, still inside that limit.
    for (const glm::vec3 e : {glm::vec3(0), glm::vec3(10, 20, 30), glm::vec3(80, 350, 5), glm::vec3(300, 45, 190),
                              glm::vec3(0, 180, 0), glm::vec3(45, 0, 270)}) {
        const glm::vec3 back = EulerDegreesFromQuat(QuatFromEulerDegrees(e));
        EXPECT_TRUE(SameRotation(QuatFromEulerDegrees(back), QuatFromEulerDegrees(e)));
        for (int i = 0; i < 3; ++i) {
            EXPECT_GE(back[i], 0.0f);
            EXPECT_LT(back[i], 360.0f);
            EXPECT_NEAR(std::fmod(back[i] - e[i] + 720.0f, 360.0f), 0.0f, 1e-2f) << i;
        }
    }
}

TEST_F(TransformTest, FindAndSiblingOrder) {
    EXPECT_EQ(root.Find("mid/leaf"), &leaf);
    EXPECT_EQ(root.Find("mid"), &mid);
    EXPECT_EQ(root.Find(""), &root);
    EXPECT_EQ(root.Find("leaf"), nullptr) << "direct children only, unless a path says more";
    EXPECT_EQ(root.Find("mid/nope"), nullptr);

    Transform& b = world.CreateGameObject("b", &root).transform();
    Transform& c = world.CreateGameObject("c", &root).transform();
    // mid already holds index 0. Moving c first gives c, mid, b; moving it last and then to 1
    // gives mid, c, b.
    EXPECT_EQ(b.SiblingIndex(), 1u);
    c.SetAsFirstSibling();
    EXPECT_EQ(root.GetChild(0).gameObject().Name(), "c");
    EXPECT_EQ(mid.SiblingIndex(), 1u);
    c.SetAsLastSibling();
    c.SetSiblingIndex(1);
    std::vector<std::string> names;
    for (Transform* t : root.Children()) names.push_back(t->gameObject().Name());
    EXPECT_EQ(names, (std::vector<std::string>{"mid", "c", "b"}));
    // An index past the end is clamped to the last place, 2 of three children.
    c.SetSiblingIndex(99);
    EXPECT_EQ(c.SiblingIndex(), 2u);
    EXPECT_EQ(&leaf.Root(), &root);
    EXPECT_TRUE(leaf.IsChildOf(root));
    EXPECT_FALSE(root.IsChildOf(leaf));
}

}  // namespace
}  // namespace engine::test
