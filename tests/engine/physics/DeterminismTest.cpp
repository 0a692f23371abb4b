#include <gmock/gmock.h>

#include "PhysicsFixture.h"
#include "engine/physics/ConfigurableJoint.h"

namespace engine::test {
namespace {

GameObject& Make(World& world, const char* name, const glm::vec3& at) {
    GameObject& go = world.CreateGameObject(name);
    go.transform().SetPosition(at);
    return go;
}

void Floor(World& world) { Make(world, "Floor", {0, -0.5f, 0}).AddComponent<BoxCollider>().SetSize({20, 1, 20}); }

// A stack of boxes, a pendulum with limits and a drive, a trigger, and a few projectiles whose launch comes
// from the world's random source: contacts, joints, triggers and friction all feed the state.
void Scene(World& world) {
    for (int i = 0; i < 5; ++i) {
        GameObject& box = Make(world, "Box", {0.03f * static_cast<float>(i), 0.25f + 0.5f * static_cast<float>(i), 0});
        box.AddComponent<Rigidbody>();
        box.AddComponent<BoxCollider>().SetSize({0.5f, 0.5f, 0.5f});
    }
    GameObject& bob = Make(world, "Bob", {2, 2, 0});
    bob.AddComponent<Rigidbody>().SetMass(3);
    bob.AddComponent<BoxCollider>().SetSize({0.2f, 1, 0.2f});
    auto& joint = bob.AddComponent<ConfigurableJoint>();
    joint.SetAnchor({0, 0.5f, 0});
    joint.SetMotion(ConfigurableJointMotion::Locked, ConfigurableJointMotion::Locked, ConfigurableJointMotion::Locked);
    joint.SetAngularMotion(ConfigurableJointMotion::Limited, ConfigurableJointMotion::Limited,
                           ConfigurableJointMotion::Limited);
    joint.SetAngularZLimit(60);
    joint.SetAngularDrive({5, 0.5f, 2});
    Make(world, "Zone", {1, 0.5f, 0}).AddComponent<BoxCollider>().SetIsTrigger(true);
    Random& random = world.GetRandom();
    for (int i = 0; i < 4; ++i) {
        GameObject& shot = Make(world, "Shot", {-3, 0.3f + 0.4f * static_cast<float>(i), random.Range(-0.1f, 0.1f)});
        auto& body = shot.AddComponent<Rigidbody>();
        body.SetMass(0.2f);
        shot.AddComponent<SphereCollider>().SetRadius(0.08f);
        body.AddForce({random.Range(4.0f, 9.0f), random.Range(0.0f, 2.0f), 0}, ForceMode::VelocityChange);
    }
}

uint64_t RunScene(World& world, uint64_t seed, int frames = 150) {
    world.GetRandom().Seed(seed);
    Scene(world);
    for (int i = 0; i < frames; ++i) world.Tick(Time::kFixedDeltaTime);
    return world.Service<PhysicsWorld>().StateHash();
}

void DestroyAll(World& world, const std::vector<GameObject*>& keep = {}) {
    for (GameObject* go : world.RootObjects()) {
        if (std::find(keep.begin(), keep.end(), go) == keep.end()) world.Destroy(*go);
    }
    world.Tick(0);
}

TEST(Determinism, SameSceneAndSeedGiveTheSameStateInFreshWorlds) {
    uint64_t first, second, other;
    {
        World world;
        Floor(world);
        first = RunScene(world, 7);
    }
    {
        World world;
        Floor(world);
        second = RunScene(world, 7);
    }
    {
        World world;
        Floor(world);
        other = RunScene(world, 8);
    }
    EXPECT_EQ(first, second);
    EXPECT_NE(first, other);
}

TEST(Determinism, AReusedWorldRunsAsAFreshOne) {
    uint64_t fresh;
    {
        World world;
        Floor(world);
        fresh = RunScene(world, 7);
    }
    World world;
    Floor(world);
    RunScene(world, 3, 90);
    // The level is gone and built again, floor and all: Bullet starts over once nothing is left.
    DestroyAll(world);
    Floor(world);
    EXPECT_EQ(RunScene(world, 7), fresh);
}

TEST(Determinism, ResetSimulationRestartsAWorldThatKeptSomeObjects) {
    uint64_t fresh;
    {
        World world;
        Floor(world);
        fresh = RunScene(world, 7);
    }
    World world;
    Floor(world);
    GameObject* floor = world.Find("Floor");
    RunScene(world, 3, 90);
    DestroyAll(world, {floor});
    Scene(world);
    world.Service<PhysicsWorld>().ResetSimulation();
    // Same seed, same draws: rebuild the scene's random launches.
    DestroyAll(world, {floor});
    world.Service<PhysicsWorld>().ResetSimulation();
    EXPECT_EQ(RunScene(world, 7), fresh);
}

// The scene built in the input phase of a frame, before that frame's fixed step, as a level is built when a
// button is pressed; with `before`, it replaces a scene that has run for a while, destroyed in the same
// handler, so both exist until the frame ends.
uint64_t BuildBeforeTheStep(World& world, const std::function<void()>& before = {}) {
    if (before) before();
    bool built = false;
    const int key = world.AddPhaseHandler(FramePhase::Input, [&](float) {
        if (built) return;
        built = true;
        for (GameObject* go : world.RootObjects()) world.Destroy(*go);
        Floor(world);
        world.GetRandom().Seed(7);
        Scene(world);
    });
    for (int i = 0; i < 150; ++i) world.Tick(Time::kFixedDeltaTime);
    world.RemovePhaseHandler(key);
    return world.Service<PhysicsWorld>().StateHash();
}

TEST(Determinism, ASceneReplacedInTheFrameOfItsSuccessorLeavesNoTraceInIt) {
    uint64_t fresh;
    {
        World world;
        fresh = BuildBeforeTheStep(world);
    }
    World world;
    const uint64_t replacing = BuildBeforeTheStep(world, [&] {
        Floor(world);
        RunScene(world, 3, 90);
    });
    // The old scene leaves the simulation at its Destroy: it shares no step with the new one in the same
    // place, and Bullet starts afresh for the new one.
    EXPECT_EQ(replacing, fresh);
}

TEST(Determinism, DestroyTakesCollidersOutOfQueriesAtOnce) {
    World world;
    GameObject& wall = Make(world, "Wall", {0, 0, 5});
    wall.AddComponent<BoxCollider>().SetSize({4, 4, 1});
    auto& physics = world.Service<PhysicsWorld>();
    ASSERT_TRUE(physics.Raycast({0, 0, 0}, {0, 0, 1}));
    world.Destroy(wall);
    EXPECT_FALSE(physics.Raycast({0, 0, 0}, {0, 0, 1}));
    world.Tick(0);
    EXPECT_FALSE(physics.Raycast({0, 0, 0}, {0, 0, 1}));

    // A collider destroyed on its own goes as soon.
    GameObject& other = Make(world, "Other", {0, 0, 5});
    auto& box = other.AddComponent<BoxCollider>();
    box.SetSize({4, 4, 1});
    ASSERT_TRUE(physics.Raycast({0, 0, 0}, {0, 0, 1}));
    world.Destroy(box);
    EXPECT_FALSE(physics.Raycast({0, 0, 0}, {0, 0, 1}));
}

}  // namespace
}  // namespace engine::test
