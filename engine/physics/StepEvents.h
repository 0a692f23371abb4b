#pragma once

// Step 5 of PhysicsWorld's fixed step: the pairs that began touching, the trigger entries and the joint
// breaks of one fixed step, collected during it and delivered after it; internal to the physics folder.

#include <cstdint>
#include <unordered_set>
#include <utility>

#include "engine/physics/EventQueue.h"
#include "engine/physics/PhysicsWorld.h"

namespace engine {

class PhysicsWorld::StepEvents {
public:
    explicit StepEvents(PhysicsWorld& physics) : physics_(physics) {}

    void BeginStep() { contactsNow_.clear(); }
    // After each substep: contact pairs that touch now and did not in the previous step.
    void CollectContacts();
    void AddBreak(Joint& joint, float force) { queue_.AddBreak(joint, force); }
    // After the poses are written: the trigger pairs that TriggerTracker finds new in this step.
    void CollectTriggers();
    // What this step touched becomes the previous step's; then every event goes out.
    void Deliver();
    // Bullet's world was made afresh: no pair touched before.
    void ForgetContacts();

private:
    struct PairHash {
        size_t operator()(const std::pair<uint64_t, uint64_t>& p) const {
            return std::hash<uint64_t>()(p.first * 0x9e3779b97f4a7c15ull ^ p.second);
        }
    };
    using PairSet = std::unordered_set<std::pair<uint64_t, uint64_t>, PairHash>;

    PhysicsWorld& physics_;
    EventQueue queue_;
    PairSet contactsBefore_;  // collider pairs touching in the previous step, by serial
    PairSet contactsNow_;
};

}  // namespace engine
