#pragma once

namespace engine {
class GameObject;
}

namespace game {

// Movers and rotators set their object's pose from code every frame. Colliders there without a body of their
// own would be static colliders jumping from pose to pose: they push nothing, and a projectile could pass
// between two poses. This gives the object a kinematic Rigidbody (or makes the body it has kinematic), so it
// travels to each new pose during the fixed step and meets ropes, hostages and projectiles where it is drawn.
// An object without colliders, or one inside another object's body, is left as it is.
void MoveAsKinematicBody(engine::GameObject& object);

}  // namespace game
