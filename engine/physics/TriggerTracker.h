#pragma once

// Trigger overlaps for PhysicsWorld; internal to the physics folder.

#include <cstdint>
#include <unordered_set>
#include <utility>
#include <vector>

#include <BulletCollision/BroadphaseCollision/btDbvt.h>
#include <BulletCollision/NarrowPhaseCollision/btGjkEpaPenetrationDepthSolver.h>
#include <BulletCollision/NarrowPhaseCollision/btVoronoiSimplexSolver.h>

class btBroadphaseInterface;
class btConvexShape;
class btTransform;

namespace engine {

class Collider;
struct PhysicsSettings;

// Triggers are not part of Bullet's world. After each step every collider that moves with a body is swept
// from its start pose to its end pose against the triggers whose swept boxes it meets, and every trigger
// on a body against the static solid colliders; a pair counts as touching for the step when the shapes
// meet at any moment of the motion (conservative advancement on the exact shapes, so a small fast body
// cannot skip a thin trigger). Pairs touching now that did not touch in the previous step are new.
class TriggerTracker {
public:
    // `statics`: the broadphase of Bullet's world, which holds the static solid colliders.
    TriggerTracker(const PhysicsSettings& settings, btBroadphaseInterface& statics);
    ~TriggerTracker();
    TriggerTracker(const TriggerTracker&) = delete;
    TriggerTracker& operator=(const TriggerTracker&) = delete;

    void Add(Collider& trigger);
    void Remove(Collider& trigger);
    // Forgets the pairs of a collider that leaves the simulation, so it enters afresh when it returns.
    void Forget(const Collider& collider);

    // Colliders' start and end poses must be current. Appends the new pairs in a deterministic order.
    void Detect(const std::vector<Collider*>& colliders, std::vector<std::pair<Collider*, Collider*>>& entered);

    // The nearest trigger on a layer of `layers` met by the segment from `from` to `to`, at `fraction` of it.
    Collider* RayTest(const btVector3& from, const btVector3& to, uint32_t layers, float& fraction, btVector3& normal);

    // Whether two convex shapes meet while moving from poses a0, b0 to a1, b1 (linear motion, constant
    // turn rate).
    bool TouchDuringMotion(const btConvexShape& a, const btTransform& a0, const btTransform& a1,
                           const btConvexShape& b, const btTransform& b0, const btTransform& b1);

    static int LayerOf(const Collider& c);

private:
    struct PairHash {
        size_t operator()(const std::pair<uint64_t, uint64_t>& p) const {
            return std::hash<uint64_t>()(p.first * 0x9e3779b97f4a7c15ull ^ p.second);
        }
    };
    using PairSet = std::unordered_set<std::pair<uint64_t, uint64_t>, PairHash>;

    float Distance(const btConvexShape& a, const btTransform& ta, const btConvexShape& b, const btTransform& tb);
    void Consider(Collider& a, Collider& b);
    btDbvtVolume SweptVolume(const Collider& c) const;

    const PhysicsSettings& settings_;
    btBroadphaseInterface& statics_;
    btDbvt tree_;
    btVoronoiSimplexSolver simplex_;
    btGjkEpaPenetrationDepthSolver depth_;
    std::vector<btDbvtNode*> leaves_;  // by trigger slot
    std::vector<int> freeSlots_;
    PairSet touching_;
    PairSet now_;
    std::vector<std::pair<Collider*, Collider*>> candidates_;
    std::vector<btDbvtVolume> volumes_;  // swept boxes of this step, by collider index
    std::vector<Collider*> found_;
};

}  // namespace engine
