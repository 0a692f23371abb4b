#pragma once

// Steps 2 and 3 of PhysicsWorld's fixed step: Bullet's substeps with the joint chains and the break checks
// woven into them, then the poses written back; internal to the physics folder.

#include <vector>

#include "engine/physics/BulletWorld.h"
#include "engine/physics/PhysicsWorld.h"

namespace engine {

class PhysicsWorld::StepRunner final : public SubstepListener {
public:
    StepRunner(PhysicsWorld& physics, float substepTime) : physics_(physics), substepTime_(substepTime) {}

    // True while Bullet steps: the scene is not synced then, and the step does not start again.
    bool Stepping() const { return stepping_; }
    float SubstepTime() const { return substepTime_; }
    // The length of the coming substeps; the bodies' damping, which depends on it, follows.
    void SetSubstepTime(float h);
    // Steps Bullet `count` substeps, then takes the joints that broke out of Bullet and clears the forces
    // of the step.
    void RunSubsteps(int count);
    // Dynamic bodies' poses, and kinematic bodies moved by MovePosition or MoveRotation, to their transforms;
    // every collider on a body gets its pose at the end of the step, for the trigger sweep.
    void WriteBack();

    void AfterSolve() override;
    void AfterSubstep(float h) override;

private:
    // Kinematic bodies to their place along the step, forces, joint drives; in the first substep, first the
    // poses set by code.
    void BeginSubstep(int index, int count, float h);
    void CheckBreaks(float h);
    void BreakJoint(Joint& joint, float force);

    PhysicsWorld& physics_;
    float substepTime_;
    bool stepping_ = false;
    // The bodies parents first, kept while no body joins or leaves and the tree keeps its shape (a body that
    // left may linger in it until the next write, which sorts afresh).
    std::vector<Rigidbody*> writeOrder_;
    uint64_t orderBodies_ = 0;
    uint64_t orderTree_ = 0;
};

}  // namespace engine
