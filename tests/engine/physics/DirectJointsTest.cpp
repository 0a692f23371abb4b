#include <algorithm>

#include "PhysicsFixture.h"
#include "engine/physics/ConfigurableJoint.h"
#include "engine/physics/DirectJoints.h"

namespace engine::test {
namespace {

// A ragdoll as the hostages are built: a torso with four light limbs on joints that lock their linear axes,
// thrown hard at the floor.
class DirectJointsTest : public PhysicsFixture {
protected:
    GameObject& Figure(bool direct) {
        Box(Object("Floor", {0, -4, 0}), {20, 1, 2});
        GameObject& torso = Object("Torso", {0, 0, 0});
        Body(torso, 1.0f);
        Box(torso, {0.4f, 0.55f, 0.26f});
        const glm::vec3 at[] = {{-0.3f, 0, 0}, {0.3f, 0, 0}, {-0.1f, -0.5f, 0}, {0.1f, -0.5f, 0}};
        for (const glm::vec3& p : at) {
            GameObject& limb = Object("Limb", p, &torso.transform());
            Body(limb, 0.15f);
            Box(limb, {0.12f, 0.42f, 0.12f});
            auto& joint = limb.AddComponent<ConfigurableJoint>();
            joint.SetConnectedBody(torso.GetComponent<Rigidbody>());
            joint.SetAnchor({0, 0.2f, 0});
            joint.SetMotion(ConfigurableJointMotion::Locked, ConfigurableJointMotion::Locked,
                            ConfigurableJointMotion::Locked);
            joints_.push_back(&joint);
        }
        if (direct) torso.AddComponent<DirectJoints>();
        return torso;
    }
    // The widest a joint opens while the figure is flung down and sideways onto the floor.
    float WorstGapOfAThrow(GameObject& torso) {
        Frames(1);
        torso.GetComponent<Rigidbody>()->SetVelocity({9, -14, 0});
        torso.GetComponent<Rigidbody>()->SetAngularVelocity({0, 0, 12});
        float worst = 0;
        for (int i = 0; i < 60; ++i) {
            Frames(1);
            for (const ConfigurableJoint* j : joints_) {
                worst = std::max(worst, glm::length(j->WorldAnchor() - j->WorldConnectedAnchor()));
            }
        }
        return worst;
    }
    std::vector<ConfigurableJoint*> joints_;
};

TEST_F(DirectJointsTest, LimbsStayOnTheTorsoThroughAHardLanding) {
    EXPECT_LT(WorstGapOfAThrow(Figure(true)), 1e-3f);
}

TEST_F(DirectJointsTest, WithoutItBulletLetsTheLimbsDrift) {
    EXPECT_GT(WorstGapOfAThrow(Figure(false)), 5e-3f);
}

TEST_F(DirectJointsTest, TakesOnlyTheJointsBetweenBodiesOfItsTree) {
    GameObject& torso = Figure(false);
    // A rope's end made fast to the torso from outside: its joint sits in the tree, its other body does not.
    GameObject& outside = Object("Link", {0, 2, 0});
    Body(outside, 0.5f);
    GameObject& end = Object("End", {0, 0.3f, 0}, &torso.transform());
    Body(end, 0.1f);
    end.AddComponent<ConfigurableJoint>().SetConnectedBody(outside.GetComponent<Rigidbody>());
    DirectJoints& direct = torso.AddComponent<DirectJoints>();
    Frames(1);
    EXPECT_EQ(direct.JointCount(), 4u);
    torso.SetActive(false);
    EXPECT_EQ(direct.JointCount(), 0u);
    torso.SetActive(true);
    EXPECT_EQ(direct.JointCount(), 4u);
}

}  // namespace
}  // namespace engine::test
