#pragma once

// Part of step 2 of PhysicsWorld's fixed step: fast bodies of several shapes stopped at what they would
// pass in a substep; internal to the physics folder.

#include "engine/physics/PhysicsWorld.h"

namespace engine {

// Bullet sweeps only bodies of one convex shape against fast motion; after each substep this gives every
// dynamic body of several solid shapes the same swept-sphere clamp (the sphere of its CCD radius, from
// where it began the substep to where it ended it).
class PhysicsWorld::CompoundSweep {
public:
    explicit CompoundSweep(PhysicsWorld& physics) : physics_(physics) {}
    void Run();

private:
    PhysicsWorld& physics_;
};

}  // namespace engine
