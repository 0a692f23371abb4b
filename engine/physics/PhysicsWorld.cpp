/*
 * Owns what the physics parts share (settings, the lists of registered components and Bullet's
 * objects) and hands the work on to those parts, each built with a reference to this object. A
 * fixed step flows from the scene into Bullet and back: sync, substeps, poses, triggers, events.
 * Settings live in settings_ and are copied into Bullet from there, so a change has to reach both
 * places. Components point back here through physics_, which the destructor clears.
 */
#include "engine/physics/PhysicsWorld.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/physics/BulletConvert.h"
#include "engine/physics/BulletWorld.h"
#include "engine/physics/Collider.h"
#include "engine/physics/CompoundSweep.h"
#include "engine/physics/Joint.h"
#include "engine/physics/JointChain.h"
#include "engine/physics/Queries.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SceneSync.h"
#include "engine/physics/StepEvents.h"
#include "engine/physics/StepRunner.h"
#include "engine/physics/TriggerTracker.h"

namespace engine {

PhysicsWorld::PhysicsWorld(World& world) : world_(world) {
    std::vector<std::string> errors;
    if (auto loaded = PhysicsSettings::Load(PhysicsSettings::DefaultFile(), errors)) {
        settings_ = *loaded;
    } else {
        for (const std::string& e : errors) Log::Error("{}", e);
        Log::Error("physics: using the built-in settings (gravity, iterations, every layer colliding)");
    }
    // Only a starting value, since Step sets the substep time afresh on each run. With a fixed
    // step of 0.02 s and 2 substeps it is 0.01 s.
    const float substep = world.GetTime().FixedDeltaTime() / static_cast<float>(settings_.substeps);
    step_ = std::make_unique<StepRunner>(*this, substep);
    // Needs step_, which BulletWorld is built on, and the loaded settings_.
    RenewBullet();
    sync_ = std::make_unique<SceneSync>(*this);
    sweep_ = std::make_unique<CompoundSweep>(*this);
    events_ = std::make_unique<StepEvents>(*this);
    queries_ = std::make_unique<Queries>(*this);
    // Registered last, so the handler finds every part built; the key lets the destructor
    // unregister it.
    phaseKey_ = world.AddPhaseHandler(FramePhase::FixedStep, [this](float dt) { Step(dt); });
}

PhysicsWorld::~PhysicsWorld() {
    // The handler captured this object, so it goes first.
    world_.RemovePhaseHandler(phaseKey_);
    // Objects go before services, so this only matters for components outliving their world's objects.
    for (Joint* j : joints_) {
        sync_->DropConstraint(*j);
        j->physics_ = nullptr;
    }
    for (Rigidbody* b : bodies_) {
        // Bullet's world holds a plain pointer to the body, which the Rigidbody owns and which
        // outlives bullet_; it has to be taken out while both exist.
        if (b->inBullet_) bullet_->world.removeRigidBody(b->body_.get());
        b->inBullet_ = false;
        b->physics_ = nullptr;
    }
    for (Collider* c : colliders_) {
        sync_->DropStatic(*c);
        c->physics_ = nullptr;
    }
    for (JointChain* chain : chains_) chain->physics_ = nullptr;
}

void PhysicsWorld::ApplyWorldSettings() {
    bullet_->world.setGravity(bullet::ToBt(settings_.gravity));
    bullet_->world.getSolverInfo().m_numIterations = settings_.solverIterations;
}

void PhysicsWorld::RenewBullet() {
    bullet_ = std::make_unique<BulletWorld>(*step_);
    ApplyWorldSettings();
    triggers_ = std::make_unique<TriggerTracker>(settings_, bullet_->broadphase);
    // Slots belong to the tracker just replaced, so none may carry over to the new one.
    for (Collider* c : colliders_) c->triggerSlot_ = -1;
}

void PhysicsWorld::SetGravity(const glm::vec3& gravity) {
    settings_.gravity = gravity;
    bullet_->world.setGravity(bullet::ToBt(gravity));
    // Bullet only updates bodies that are awake.
    for (Rigidbody* b : bodies_) {
        if (b->body_) b->ApplyMaterial();
    }
}

// At least 1, because Step divides by this count; the new value takes effect at the next Step.
void PhysicsWorld::SetSubsteps(int substeps) { settings_.substeps = std::clamp(substeps, 1, 16); }

void PhysicsWorld::SetSolverIterations(int iterations) {
    settings_.solverIterations = std::clamp(iterations, 1, 255);
    ApplyWorldSettings();
}

void PhysicsWorld::SetSettings(const PhysicsSettings& settings) {
    settings_ = settings;
    ApplyWorldSettings();
    // ApplyWorldSettings changes only Bullet's world; this call also gives each existing body,
    // asleep or not, the new gravity.
    SetGravity(settings_.gravity);
    // Layer filters live on Bullet's objects: rebuild them.
    for (Rigidbody* b : bodies_) b->MarkDirty();
    for (Collider* c : colliders_) sync_->DropStatic(*c);
    sync_->MarkStructureDirty();
}

void PhysicsWorld::IgnoreLayerCollision(int a, int b, bool ignore) {
    // Goes through SetSettings so that the filters are rebuilt. Each call therefore marks all
    // bodies dirty and drops all static colliders; several layer changes are cheaper as one
    // SetSettings.
    PhysicsSettings s = settings_;
    s.SetLayersCollide(a, b, !ignore);
    SetSettings(s);
}

void PhysicsWorld::Step(float dt) {
    // Ignores a call made while substeps are running, and a step of no or negative length.
    if (step_->Stepping() || dt <= 0) return;
    const int count = settings_.substeps;
    sync_->Sync();                                       // 1
    // A step of 0.02 s with 4 substeps gives 0.005 s each.
    step_->SetSubstepTime(dt / static_cast<float>(count));
    events_->BeginStep();
    step_->RunSubsteps(count);                           // 2
    step_->WriteBack();                                  // 3
    events_->CollectTriggers();                          // 4
    // Last, so callbacks see the poses already written back.
    events_->Deliver();                                  // 5
}

void PhysicsWorld::ResetSimulation() { sync_->ResetSimulation(); }

bool PhysicsWorld::Raycast(const glm::vec3& origin, const glm::vec3& direction, float maxDistance, LayerMask mask,
                           RaycastHit* hit, QueryTriggerInteraction triggers) {
    // Brings in scene changes made since the last step, so the ray meets colliders where their
    // transforms are now.
    sync_->Sync();
    return queries_->Raycast(origin, direction, maxDistance, mask, hit, triggers);
}

uint64_t PhysicsWorld::StateHash() const { return queries_->StateHash(); }

size_t PhysicsWorld::SimulatedBodyCount() const { return queries_->SimulatedBodyCount(); }

}  // namespace engine
