#pragma once

#include <cstdint>
#include <vector>

#include "engine/core/Ref.h"

namespace engine {

class Joint;
class PhysicsWorld;

// A path of joints, each sharing a body with the next (a rope: anchor - link - link - ... - end), that
// the physics solves directly after Bullet's iterative solver in every substep:
//   - velocities: the anchors of all joints are made to move together exactly (one block-tridiagonal
//     solve, linear in the number of joints), together with every angular limit a joint is about to cross
//     in the substep (found again after each solve, at most three passes), so that a taut chain cannot be
//     driven through its limits;
//   - positions, after integration: the anchors are projected back together (Newton steps of the same
//     system until they meet within 0.01 mm, at most six, turning bodies a tenth as readily as their
//     inertia would, which keeps the steps nearly linear).
// A chain those six steps leave more than 1 mm apart (a long rope in a fast swing, a load beyond what the
// solve can hold) is strained for the next 50 substeps: its projection goes on for up to 32 steps, each shortened until it
// shrinks the gaps and given up when no part of it does (the chain then stays stretched, never torn
// apart), and a limit row that pulled instead of pushing is let go for the rest of its substep (held, the
// rows of a long swinging rope pumped energy into it until it tore).
// A chain therefore holds together with few solver iterations: at one substep per 0.02 s step, ropes of
// 0.1-unit, 0.5 kg links stay joined within micrometres under loads up to about 240 times a link's mass
// (120 kg); heavier loads want two substeps. Joints that hold all linear axes take part (a FixedJoint also
// holds its rotation); a missing, broken or other joint splits the chain there. The linear axes of a chain's
// ConfigurableJoints are left out of Bullet's solver, which keeps their angular limits and drives only.
// Lives as long as its owner keeps it; unregisters when destroyed.
class JointChain {
public:
    explicit JointChain(PhysicsWorld& physics);
    ~JointChain();
    JointChain(const JointChain&) = delete;
    JointChain& operator=(const JointChain&) = delete;

    void SetJoints(std::vector<Ref<Joint>> joints);
    const std::vector<Ref<Joint>>& Joints() const { return joints_; }

private:
    friend class PhysicsWorld;
    struct Row;
    struct BodyDelta;
    struct Frames;
    struct Scratch;
    // The rows and body changes of the solve under way. They are scratch (every field a solve reads, it set
    // first), so one buffer on the thread serves every chain: a level of many ropes then solves each in
    // memory the cache still holds, instead of reloading every chain's rows at every pass of every substep.
    static Scratch& SharedScratch();
    // Tells the joints whether they are this chain's, which their Bullet constraints follow.
    void Mark(bool inChain);
    // joints_ resolved into live_, again only once an object was destroyed since the last time.
    void Resolve();
    void SolveVelocities();
    void ProjectPositions();
    // Gathers the live point joints, their Jacobians and errors (velocity or position); false when
    // nothing is to be solved.
    bool Prepare(bool positions);
    // The next pass of a velocity solve over the rows Prepare found: false when no new limit came up.
    bool Refresh();
    static void Weigh(Row& row, int fromRow);
    static void VelocityRhs(Row& row);
    void Solve(bool positions);
    void Factor();
    template <int rows>
    static void FactorRow(Row& row, const Row* previous);
    void Substitute();
    void Apply(bool positions);
    // Puts the bodies of a position step at `fraction` of the step from where it started.
    void Move(double fraction);
    // Adds the angular limits this joint is about to cross (or held in an earlier pass), but for those
    // `released`; true when new.
    bool AddLimitRows(Row& row, uint8_t& held, uint8_t released) const;
    // The anchor gaps (and frame turns, for fixed joints) of the chain's joints, per axis: the largest and
    // the sum of squares, both infinite when a pose is not finite. Keeps the frames for the position step
    // (Prepare(true)), which always follows a PositionError on the same poses.
    struct Gaps {
        double worst = 0;
        double squares = 0;
    };
    Gaps PositionError() const;

    PhysicsWorld* physics_;
    std::vector<Ref<Joint>> joints_;
    std::vector<Joint*> live_;  // joints_ resolved: nullptr for those destroyed
    uint64_t resolvedAt_ = 0;   // ObjectTable::Unregistrations() when live_ was resolved
    bool resolved_ = false;
    std::vector<Row>& rows_;  // the first count_ are in use
    size_t count_ = 0;
    std::vector<BodyDelta>& deltas_;
    std::vector<Frames>& frames_;  // per joint, as the last PositionError found them
    std::vector<uint8_t> limits_;    // per joint: the limit axes held in this substep's velocity solve
    std::vector<uint8_t> released_;  // per joint: the limit axes let go in this substep, as they pulled
    int strained_ = 0;               // substeps left in which the chain is handled as strained
    bool added_ = false;
};

}  // namespace engine
