#pragma once

namespace engine {

// Registers Rigidbody, the colliders and the joints with the type registry, so files can name them.
void RegisterPhysicsTypes();

}  // namespace engine
