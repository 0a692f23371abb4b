#pragma once

#include <cstdint>
#include <vector>

#include "engine/core/Ref.h"

namespace engine {

class Joint;
class PhysicsWorld;

// A path of joints, each sharing a body with the next (a rope: anchor - link - link - ... - end), that
// the physics solves directly after Bullet's iterative solver in every substep: the velocities at all
// anchors are made to agree exactly (one block-tridiagonal solve, linear in the number of joints), and
// after integration the positions are projected back onto the joints (Newton steps of the same system
// until the anchors meet, at most four). A chain therefore holds together under heavy loads with few solver iterations.
// Joints that hold all linear axes take part (a FixedJoint also holds its rotation); a missing, broken or
// other joint splits the chain there. Lives as long as its owner keeps it; unregisters when destroyed.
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
    void SolveVelocities();
    void ProjectPositions();
    // Gathers the live point joints, their Jacobians and errors (velocity or position); false when
    // nothing is to be solved.
    bool Prepare(bool positions);
    void Solve(bool positions);
    void Factor();
    void Substitute();
    void Apply(bool positions);
    // Adds the angular limits this joint is about to cross (or held in an earlier pass); true when new.
    bool AddLimitRows(Row& row, uint8_t& held) const;
    // The largest anchor gap (or frame turn, for fixed joints) of the chain's joints, per axis.
    double PositionError() const;

    PhysicsWorld* physics_;
    std::vector<Ref<Joint>> joints_;
    std::vector<Row> rows_;  // the first count_ are in use
    size_t count_ = 0;
    std::vector<BodyDelta> deltas_;
    std::vector<uint8_t> limits_;  // per joint: the limit axes held in this substep's velocity solve
    bool added_ = false;
};

}  // namespace engine
