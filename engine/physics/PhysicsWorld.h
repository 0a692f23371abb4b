#pragma once

#include <cstdint>
#include <limits>
#include <memory>
#include <vector>

#include <glm/vec3.hpp>

#include "engine/core/LayerMask.h"
#include "engine/physics/PhysicsSettings.h"
#include "engine/physics/PhysicsTypes.h"
#include "engine/physics/RaycastHit.h"

namespace engine {

class Collider;
class Joint;
class JointChain;
class Rigidbody;
class World;
struct BulletWorld;
class TriggerTracker;

// The physics of one world, on Bullet: world.Service<PhysicsWorld>(). It hooks the FixedStep phase; each
// fixed step it
//   1. brings the simulation up to date with the scene: bodies, colliders and joints enabled or disabled
//      since the last step, layer, trigger, size and parenting changes, transforms moved by code (dynamic
//      bodies are teleported, kinematic bodies travel to their transform's pose);
//   2. steps Bullet `Substeps()` times (1 by default; the joint chains of ropes are solved exactly each
//      substep, so ropes hold together without more), checking joint break limits after each substep;
//      a fast body is swept against solid colliders (by Bullet for a body of one shape, by the world for
//      a body of several), so it stops at a thin wall instead of passing it;
//   3. writes the poses of dynamic bodies to their transforms;
//   4. finds trigger overlaps by sweeping every collider of a moving body from its pose at the start of the
//      step to its pose at the end against every trigger (so fast small bodies cannot skip a thin trigger);
//   5. delivers, in this order, OnJointBreak, OnTriggerEnter and OnCollisionEnter for pairs new in this
//      step to the components of both colliders' objects and of their bodies' objects. Events are
//      collected first and delivered after the step: a callback may destroy or deactivate anything; an
//      event is skipped for a receiving object that has been destroyed or deactivated meanwhile, and
//      altogether when the other collider has been disabled or its object destroyed or deactivated.
// Bodies and static colliders filter by the layer collision matrix of assets/physics.json. The simulation
// is deterministic: the same scene built in the same order gives bit-identical states; when the last body
// and collider leave, Bullet's caches are rebuilt so a world that is reused starts afresh.
class PhysicsWorld {
public:
    explicit PhysicsWorld(World& world);
    ~PhysicsWorld();
    PhysicsWorld(const PhysicsWorld&) = delete;
    PhysicsWorld& operator=(const PhysicsWorld&) = delete;

    World& GetWorld() const { return world_; }

    glm::vec3 Gravity() const { return settings_.gravity; }
    void SetGravity(const glm::vec3& gravity);
    int Substeps() const { return settings_.substeps; }
    void SetSubsteps(int substeps);
    // Iterations of the constraint solver for contacts and for joints that do not set their own.
    int SolverIterations() const { return settings_.solverIterations; }
    void SetSolverIterations(int iterations);
    const PhysicsSettings& Settings() const { return settings_; }
    // Replaces every setting, the layer matrix included.
    void SetSettings(const PhysicsSettings& settings);
    bool GetIgnoreLayerCollision(int a, int b) const { return !settings_.LayersCollide(a, b); }
    void IgnoreLayerCollision(int a, int b, bool ignore = true);

    // The nearest collider on a layer in `mask` that the ray from `origin` along `direction` meets within
    // `maxDistance`. Colliders the ray starts inside are not reported.
    bool Raycast(const glm::vec3& origin, const glm::vec3& direction,
                 float maxDistance = std::numeric_limits<float>::infinity(), LayerMask mask = LayerMask::All(),
                 RaycastHit* hit = nullptr, QueryTriggerInteraction triggers = QueryTriggerInteraction::Collide);

    // One fixed step of `dt` seconds: what the FixedStep handler runs.
    void Step(float dt);
    // Rebuilds Bullet from the bodies, colliders and joints now simulated, in their order, dropping every
    // cache Bullet keeps between steps (contacts, broadphase tree).
    void ResetSimulation();
    // A hash of the pose and velocity bits of every simulated body, in registration order.
    uint64_t StateHash() const;
    size_t SimulatedBodyCount() const;

private:
    // The components that join the simulation register with the parts below.
    friend class Rigidbody;
    friend class Collider;
    friend class Joint;
    friend class JointChain;

    // The parts of the work above, one internal file pair each (with TriggerTracker.h, step 4's sweep).
    // They are nested so that they reach the components' simulation state through the components'
    // friendship with PhysicsWorld.
    class SceneSync;      // SceneSync.h: registration, and step 1
    class StepRunner;     // StepRunner.h: steps 2 and 3, the substeps, joint breaks and poses written back
    class CompoundSweep;  // CompoundSweep.h: step 2's sweep of fast bodies of several shapes
    class StepEvents;     // StepEvents.h: step 5, the events of one fixed step, collected and delivered
    class Queries;        // Queries.h: rays, the state hash and the body count

    void ApplyWorldSettings();
    // New Bullet objects and trigger tracker, free of every cache (contacts, broadphase tree, trigger pairs).
    void RenewBullet();

    World& world_;
    PhysicsSettings settings_;
    // What the parts share: the registered objects in registration order (the order that keeps the
    // simulation deterministic), and Bullet's objects with the triggers, which live outside them.
    std::vector<Rigidbody*> bodies_;
    std::vector<Collider*> colliders_;
    std::vector<Joint*> joints_;
    std::vector<JointChain*> chains_;
    std::unique_ptr<StepRunner> step_;  // made before Bullet's objects, which call back into it
    std::unique_ptr<BulletWorld> bullet_;
    std::unique_ptr<TriggerTracker> triggers_;
    std::unique_ptr<SceneSync> sync_;
    std::unique_ptr<CompoundSweep> sweep_;
    std::unique_ptr<StepEvents> events_;
    std::unique_ptr<Queries> queries_;
    int phaseKey_ = 0;
};

}  // namespace engine
