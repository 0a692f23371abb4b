/*
 * Feeds JSON text to the physics components' own field tables and checks what arrives, then copies
 * the configured object and lets the copy simulate. Reading goes through each type's
 * StaticType().ReadFields, which writes straight into a component and hands its complaints to a
 * FieldReader. The Reader here stores them, so one test can demand none and the other an exact
 * set.
 */
#include <gmock/gmock.h>
#include <nlohmann/json.hpp>

#include "PhysicsFixture.h"
#include "engine/core/FieldReader.h"
#include "engine/physics/ConfigurableJoint.h"
#include "engine/physics/FixedJoint.h"
#include "engine/physics/RegisterPhysicsTypes.h"

namespace engine::test {
namespace {

// Collects errors; references are not part of these cases.
class Reader : public FieldReader {
public:
    std::vector<std::string> errors;
    // Path() is the place of the value being read, so an entry has the form "/masss: Rigidbody has
    // no field ...", which the last test matches.
    void Error(std::string_view message) override { errors.push_back(Path() + ": " + std::string(message)); }
    void ReadReference(const nlohmann::json&, const TypeInfo&, std::function<void(Object*)>) override {}
};

using FieldsTest = PhysicsFixture;

TEST_F(FieldsTest, FilesNameEveryPhysicsTypeAndItsSettings) {
    RegisterPhysicsTypes();
    for (const char* name : {"Rigidbody", "BoxCollider", "SphereCollider", "CapsuleCollider", "ConfigurableJoint", "FixedJoint"}) {
        EXPECT_NE(TypeRegistry::Find(name), nullptr) << name;
    }
    // The template stays out of the simulation: the body count of 1 at the end is the copy's
    // alone, although two objects carry a Rigidbody by then.
    GameObject& go = world.CreateTemplateObject("Arrow");
    auto& body = go.AddComponent<Rigidbody>();
    auto& box = go.AddComponent<BoxCollider>();
    auto& joint = go.AddComponent<ConfigurableJoint>();
    Reader reader;
    Rigidbody::StaticType().ReadFields(nlohmann::json::parse(R"({"mass": 0.2, "drag": 0.5, "isKinematic": true,
        "constraints": "FreezeRotation", "collisionDetectionMode": "ContinuousSpeculative"})"), body, reader);
    BoxCollider::StaticType().ReadFields(nlohmann::json::parse(R"({"size": [0.6, 0.05, 0.05], "center": [0.1, 0, 0],
        "isTrigger": true})"), box, reader);
    // The drive names only two of its settings; a nested object may leave some out without an
    // error.
    ConfigurableJoint::StaticType().ReadFields(nlohmann::json::parse(R"({"anchor": [0, 1, 0], "breakForce": 9999,
        "xMotion": "Locked", "angularZMotion": "Limited", "angularZLimit": 30, "solverIterations": 3,
        "angularDrive": {"positionSpring": 5, "maximumForce": 2}})"), joint, reader);
    EXPECT_THAT(reader.errors, ::testing::IsEmpty());
    EXPECT_FLOAT_EQ(body.Mass(), 0.2f);
    EXPECT_TRUE(body.IsKinematic());
    EXPECT_EQ(body.Constraints(), RigidbodyConstraints::FreezeRotation);
    EXPECT_EQ(body.CollisionDetectionMode(), CollisionDetectionMode::ContinuousSpeculative);
    // Exact comparison holds because the parsed numbers narrow to the same floats as these
    // literals.
    EXPECT_EQ(box.Size(), glm::vec3(0.6f, 0.05f, 0.05f));
    EXPECT_TRUE(box.IsTrigger());
    EXPECT_FLOAT_EQ(joint.BreakForce(), 9999);
    EXPECT_EQ(joint.angularZMotion, ConfigurableJointMotion::Limited);
    EXPECT_FLOAT_EQ(joint.angularDrive.positionSpring, 5);
    EXPECT_EQ(joint.SolverIterations(), 3);

    // Copies keep every declared setting and come alive in the simulation.
    GameObject& copy = world.Instantiate(go);
    const auto* copiedBody = copy.GetComponent<Rigidbody>();
    ASSERT_NE(copiedBody, nullptr);
    EXPECT_EQ(copiedBody->CollisionDetectionMode(), CollisionDetectionMode::ContinuousSpeculative);
    EXPECT_EQ(copy.GetComponent<BoxCollider>()->Center(), glm::vec3(0.1f, 0, 0));
    EXPECT_EQ(copy.GetComponent<ConfigurableJoint>()->angularZLimit, 30);
    Frames(1);
    EXPECT_EQ(physics.SimulatedBodyCount(), 1u);
}

TEST_F(FieldsTest, WrongValuesAreReportedWithTheirPlace) {
    GameObject& go = world.CreateTemplateObject("Body");
    auto& body = go.AddComponent<Rigidbody>();
    Reader reader;
    // One value outside the enum and one unknown key: both must be reported, so reading has to go
    // on after the first problem.
    Rigidbody::StaticType().ReadFields(nlohmann::json::parse(R"({"collisionDetectionMode": "Sometimes", "masss": 1})"), body,
                                       reader);
    // The first message is matched only by its start, which leaves the text after the bad value
    // free; the second must match in full.
    EXPECT_THAT(reader.errors, ::testing::UnorderedElementsAre(
                                   ::testing::StartsWith("/collisionDetectionMode: unknown value \"Sometimes\""),
                                   "/masss: Rigidbody has no field \"masss\""));
}

}  // namespace
}  // namespace engine::test
