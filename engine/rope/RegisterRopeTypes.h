#pragma once

namespace engine {

// Registers RopePhysics with the type registry, so files can name it.
void RegisterRopeTypes();

}  // namespace engine
