/*
 * Checks which contact hooks fire, for whom, and what they are told. Most scenes are rows of a
 * table: a row builds its objects, the shared test runs its frames, and the names logged by the
 * probes must match the expected list exactly. The tests after the table cover what a single log
 * cannot show: the contents of a collision, a layer changed between frames, and a body switched
 * off and on inside a trigger.
 */
#include <functional>

#include <gmock/gmock.h>

#include "PhysicsFixture.h"

namespace engine::test {
namespace {

// One row: a small scene, how many frames it runs, and the contact hooks it must produce (in any order).
struct ContactCase {
    const char* name;
    // Takes the base fixture because the table class is declared further down and itself needs
    // this struct. The rows cast back to that class, which is valid because Build passes the table
    // fixture itself.
    std::function<void(PhysicsFixture&)> build;
    int frames;
    std::vector<std::string> expected;
};

class ContactTable : public PhysicsFixture, public ::testing::WithParamInterface<ContactCase> {
public:
    void Build() { GetParam().build(*this); }
    // Scene helpers exposed to the rows.
    using PhysicsFixture::Body;
    using PhysicsFixture::Box;
    using PhysicsFixture::Object;
    using PhysicsFixture::Probe;
    using PhysicsFixture::Sphere;
    using PhysicsFixture::physics;
    using PhysicsFixture::world;

    // Starts with its lower side at 0.8, clear of the floor's top at 0, so a solid touch takes
    // about 0.4 s or 20 frames to happen.
    GameObject& FallingBall(const glm::vec3& at = {0, 1, 0}) {
        GameObject& ball = Object("Ball", at);
        Body(ball);
        Sphere(ball, 0.2f);
        Probe(ball);
        return ball;
    }
    GameObject& Floor() {
        GameObject& floor = Object("Floor", {0, -0.5f, 0});
        Box(floor, {4, 1, 4});
        Probe(floor);
        return floor;
    }
    // The box is 0.4 high and a trigger, so it spans 0.2 above and below the given point and lets
    // bodies pass.
    GameObject& Zone(const char* name, const glm::vec3& at) {
        GameObject& zone = Object(name, at);
        Box(zone, {1, 0.4f, 1}, true);
        Probe(zone);
        return zone;
    }
};

TEST_P(ContactTable, DeliversExactlyTheNewPairs) {
    Build();
    Frames(GetParam().frames);
    // Order is free but the count is not: a missing hook, an additional one or a repeated one
    // fails the row.
    EXPECT_THAT(log, ::testing::UnorderedElementsAreArray(GetParam().expected));
}

using T = ContactTable;

// The last argument names each test after its row. GoogleTest requires these names to be unique
// and made of letters, digits and underscores, so a new row needs such a name.
INSTANTIATE_TEST_SUITE_P(
    Cases, ContactTable,
    ::testing::Values(
        ContactCase{"SolidOnSolidOncePerTouch",
                    [](PhysicsFixture& f) {
                        auto& scene = static_cast<T&>(f);
                        // The 120 frames go on long after the landing, so a resting contact that
                        // reported again would add entries.
                        scene.Floor();
                        scene.FallingBall();
                    },
                    120,
                    {"Floor.Collision:Ball", "Ball.Collision:Floor"}},
        ContactCase{"TriggerAndFallingBody",
                    [](PhysicsFixture& f) {
                        auto& scene = static_cast<T&>(f);
                        // The zone covers -0.2 to 0.2 and there is no floor, so the ball falls in
                        // and out again within the 60 frames.
                        scene.Zone("Zone", {0, 0, 0});
                        scene.FallingBall();
                    },
                    60,
                    {"Zone.Trigger:Ball", "Ball.Trigger:Zone"}},
        ContactCase{"KinematicBodyThroughTrigger",
                    [](PhysicsFixture& f) {
                        auto& scene = static_cast<T&>(f);
                        scene.Zone("Zone", {0, 0, 0});
                        GameObject& mover = scene.Object("Mover", {-2, 0, 0});
                        scene.Body(mover, 1, true);
                        scene.Box(mover, {0.2f, 0.2f, 0.2f});
                        scene.Probe(mover);
                        // A one-frame jump right across the zone still enters it.
                        scene.world.Tick(Time::kFixedDeltaTime);
                        // The zone spans -0.5 to 0.5, so the mover touches it neither at -2 nor at
                        // 2. The tick before this line lets the body take its starting place;
                        // without it there would be no motion between the two to sweep.
                        mover.transform().SetPosition({2, 0, 0});
                    },
                    2,
                    {"Zone.Trigger:Mover", "Mover.Trigger:Zone"}},
        ContactCase{"KinematicAgainstStaticGivesNothing",
                    [](PhysicsFixture& f) {
                        auto& scene = static_cast<T&>(f);
                        scene.Floor();
                        // The mover's underside is at -0.05, inside the floor, so the shapes do
                        // overlap and the silence comes from the pairing of kinematic with static.
                        GameObject& mover = scene.Object("Mover", {0, 0.2f, 0});
                        scene.Body(mover, 1, true);
                        scene.Box(mover, {0.5f, 0.5f, 0.5f});
                        scene.Probe(mover);
                    },
                    10,
                    {}},
        ContactCase{"FilteredLayersPassThrough",
                    [](PhysicsFixture& f) {
                        auto& scene = static_cast<T&>(f);
                        // The pair of layers covers the zone and the floor alike, so the ball
                        // neither triggers the one nor lands on the other.
                        scene.physics.IgnoreLayerCollision(9, 16);
                        scene.Zone("Zone", {0, 0, 0}).SetLayer(16);
                        scene.Floor().SetLayer(16);
                        scene.FallingBall().SetLayer(9);
                    },
                    60,
                    {}},
        ContactCase{"DeactivatedObjectTakesNoPart",
                    [](PhysicsFixture& f) {
                        auto& scene = static_cast<T&>(f);
                        // The zone sits on the ball's starting point, so an active ball would be
                        // reported at once.
                        scene.Zone("Zone", {0, 1, 0});
                        scene.FallingBall().SetActive(false);
                    },
                    30,
                    {}},
        ContactCase{"DeactivatedInACallbackMissesTheRest",
                    [](PhysicsFixture& f) {
                        auto& scene = static_cast<T&>(f);
                        GameObject& a = scene.Zone("ZoneA", {0, 1, 0});
                        scene.Zone("ZoneB", {0, 1, 0});
                        GameObject& ball = scene.FallingBall();
                        // ball is itself a reference, so the capture refers to the object and
                        // remains usable after this builder has returned. Both zones overlap the
                        // ball from the start; once ZoneA's hook has switched it off, neither
                        // ZoneB nor the ball's own probe may log.
                        a.GetComponent<ContactProbe>()->onEvent = [&ball](ContactProbe&, const std::string&) {
                            ball.SetActive(false);
                        };
                    },
                    5,
                    {"ZoneA.Trigger:Ball"}},
        ContactCase{"DestroyedInACallbackMissesTheRest",
                    [](PhysicsFixture& f) {
                        auto& scene = static_cast<T&>(f);
                        GameObject& a = scene.Zone("ZoneA", {0, 1, 0});
                        scene.Zone("ZoneB", {0, 1, 0});
                        GameObject& ball = scene.FallingBall();
                        a.GetComponent<ContactProbe>()->onEvent = [&ball](ContactProbe&, const std::string&) {
                            // The same overlap, with the object destroyed during delivery instead
                            // of switched off. The pairs still waiting must drop it, and the
                            // longer run shows that nothing arrives later.
                            Destroy(ball);
                        };
                    },
                    30,
                    {"ZoneA.Trigger:Ball"}},
        ContactCase{"ChildColliderAlsoTellsItsBody",
                    [](PhysicsFixture& f) {
                        auto& scene = static_cast<T&>(f);
                        scene.Floor();
                        // The body sits on the carrier and the collider on the child. Both of them
                        // hear of the floor, while the floor hears only of the child, whose
                        // collider it touched.
                        GameObject& carrier = scene.Object("Carrier", {0, 1, 0});
                        scene.Body(carrier);
                        scene.Probe(carrier);
                        GameObject& shell = scene.Object("Shell", {0, 1, 0}, &carrier.transform());
                        scene.Sphere(shell, 0.2f);
                        scene.Probe(shell);
                    },
                    60,
                    {"Floor.Collision:Shell", "Shell.Collision:Floor", "Carrier.Collision:Floor"}}),
    [](const ::testing::TestParamInfo<ContactCase>& row) { return std::string(row.param.name); });

using ContactTest = PhysicsFixture;

TEST_F(ContactTest, CollisionDescribesTheOtherSide) {
    Object("Floor", {0, -0.5f, 0}).AddComponent<BoxCollider>().SetSize({4, 1, 4});
    GameObject& ball = Object("Ball", {0, 1, 0});
    Body(ball);
    Sphere(ball, 0.2f);
    struct Recorder : ContactProbe {
        Collision last;
        // Overrides the probe's own hook and keeps the latest collision, so the fields can be
        // examined after the frames have run.
        void OnCollisionEnter(const Collision& c) override { last = c; }
    };
    auto& recorder = ball.AddComponent<Recorder>();
    Frames(40);
    // An assertion that stops the test, since the lines below dereference the object and would
    // crash if no collision had come.
    ASSERT_NE(recorder.last.collider, nullptr);
    EXPECT_EQ(recorder.last.gameObject->Name(), "Floor");
    // The floor has a collider but no body, so this side is null and users of the hook have to
    // expect that.
    EXPECT_EQ(recorder.last.rigidbody, nullptr);
    // The floor is still; the ball came down at about sqrt(2 g h) for a drop of 0.8.
    EXPECT_NEAR(recorder.last.relativeVelocity.y, std::sqrt(2 * 9.81f * 0.8f), 0.3f);
    ASSERT_FALSE(recorder.last.contacts.empty());
    // The normal points from the floor towards the ball that receives the hook.
    EXPECT_GT(recorder.last.contacts[0].normal.y, 0.9f);
    EXPECT_NEAR(recorder.last.contacts[0].point.y, 0, 0.02f);
}

TEST_F(ContactTest, LayerChangeAtRunTimeTakesEffect) {
    // A stuck arrow moves to the wreck layer and stops reporting the rope link it touches.
    physics.IgnoreLayerCollision(13, 16);
    GameObject& link = Object("Link", {0, 0, 0});
    link.SetLayer(16);
    Box(link, {0.1f, 0.1f, 0.1f}, true);
    Probe(link);
    GameObject& arrow = Object("Arrow", {0.3f, 0, 0});
    arrow.SetLayer(9);
    Body(arrow, 1, true);
    Box(arrow, {0.05f, 0.05f, 0.05f});
    Frames(1);
    arrow.SetLayer(13);
    // The arrow is moved onto the link while its layer is ignored, so the overlap must pass
    // without an entry.
    arrow.transform().SetPosition({0, 0, 0});
    Frames(2);
    EXPECT_TRUE(log.empty());
    // Moved away before the layer changes back, so that the next move makes a fresh touch. Only
    // the link carries a probe, hence the single entry below.
    arrow.transform().SetPosition({0.3f, 0, 0});
    Frames(1);
    arrow.SetLayer(9);
    arrow.transform().SetPosition({0, 0, 0});
    Frames(2);
    EXPECT_THAT(log, ::testing::UnorderedElementsAre("Link.Trigger:Arrow"));
}

TEST_F(ContactTest, ReenablingInsideATriggerEntersAgain) {
    GameObject& zone = Object("Zone", {0, 0, 0});
    Box(zone, {1, 1, 1}, true);
    Probe(zone);
    GameObject& body = Object("Body", {0, 0, 0});
    Body(body, 1, true);
    Sphere(body, 0.1f);
    Frames(3);
    body.SetActive(false);
    // This frame lets the world see the body gone. The zone then treats its return as a new entry,
    // though the body never moved, while the three frames of staying inside on either side add one
    // entry each time.
    Frames(1);
    body.SetActive(true);
    Frames(3);
    EXPECT_EQ(log, (std::vector<std::string>{"Zone.Trigger:Body", "Zone.Trigger:Body"}));
}

}  // namespace
}  // namespace engine::test
