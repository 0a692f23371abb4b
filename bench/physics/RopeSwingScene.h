#pragma once

#include <memory>

// The rope-swing scene of the physics benchmarks: `ropes` ropes hanging from static anchors 1 unit apart at
// height 5, each laid out tilted 45 degrees so that it swings; `links` links each, 0.1 x 0.1 x 0.1 boxes
// of mass 0.5 whose collisions give no contact response, joined to the previous link (the first to the
// anchor) with no linear freedom and angular limits of +-1 rad; the last link holds a capsule (radius 0.2,
// height 0.6, mass 5) by a fixed joint; gravity (0, -9.81, 0), no sleeping, no damping, 50 Hz.
namespace bench {

constexpr float kLinkLength = 0.1f;
constexpr float kTilt = 0.785398163f;  // 45 degrees
constexpr float kAngleLimit = 1.0f;    // radians
constexpr float kStep = 0.02f;

class RopeSwingScene {
public:
    virtual ~RopeSwingScene() = default;
    virtual void Tick() = 0;
    // The largest distance between the two pivots of any joint now.
    virtual float WorstGap() const = 0;
};

// Built through the engine: RopePhysics ropes in a World stepped by World::Tick.
std::unique_ptr<RopeSwingScene> MakeEngineScene(int ropes, int links, int solverIterations, bool directSolve);
// Built directly on Bullet, one step per tick, `solverIterations` on every joint of a rope.
std::unique_ptr<RopeSwingScene> MakeBulletScene(int ropes, int links, int solverIterations);

}  // namespace bench
